/*
 * Shows the check box with the stored choice and writes each click back to the settings at once.
 * The panel's owner reads the result from `needOpen`.
 */
#include "shell/ZQSavePanelAccessoryController.h"

#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QCheckBox>
#include <QHBoxLayout>

ZQSavePanelAccessoryController::ZQSavePanelAccessoryController(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    m_openAutomaticButton = new QCheckBox(appLocalizedString(QStringLiteral("Open the document after saving")), this);
    layout->addWidget(m_openAutomaticButton);
    m_needOpen = orlo::SettingsStore::standard().value(kAutoOpenKey).toBool();
    m_openAutomaticButton->setChecked(m_needOpen);
    // `clicked` comes from the user and not from setChecked, so filling in the stored state above
    // writes nothing back.
    connect(m_openAutomaticButton, &QCheckBox::clicked, this, [this] { buttonClickedOpenAutomatic(); });
}

void ZQSavePanelAccessoryController::buttonClickedOpenAutomatic()
{
    m_needOpen = m_openAutomaticButton && m_openAutomaticButton->isChecked();
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(kAutoOpenKey, m_needOpen);
    store.synchronize();
}
