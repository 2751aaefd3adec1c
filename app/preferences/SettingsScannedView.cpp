/*
 * Shows one check box bound to the settingsScannedDocument setting. The setting flows to the box
 * through setUp, which rebuilds text and mark, or through reloadData, which changes the mark only;
 * a click flows back through checkboxAction into the setting and the store.
 */
#include "preferences/SettingsPanes.h"

#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "preferences/SettingsPaneParts.h"
#include "theme/ComponentLibrary.h"

#include "controls/ComponentCheckBox.h"

#include <QFontMetrics>
#include <QVBoxLayout>

SettingsScannedView::SettingsScannedView(QWidget* parent) : ZQWindowContentBaseView(parent)
{
    setObjectName(QStringLiteral("SettingsScannedView"));
}

void SettingsScannedView::initContentView()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 24);
    scannedCheckbox = SettingsPaneParts::checkBox(this, this, [this](ComponentCheckBox*) { checkboxAction(); });
    column->addWidget(scannedCheckbox);
    column->addStretch();
    setUp();
}

void SettingsScannedView::setUp()
{
    // Theme and language updates also call this, possibly before initContentView has made the box.
    if (!scannedCheckbox)
        return;
    SettingsPaneParts::setCheck(scannedCheckbox,
                                "Scanned document detected.The [Scanned Document] toolbar opened automatically.",
                                SettingsManager::sharedInstance().settingsScannedDocument, 590);
    // A text of more than one line makes the box as tall as the text and 590 wide.
    const QFont font = ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-regular"));
    const QString text = scannedCheckbox->properties()->text.value_or(QString());
    const int height = QFontMetrics(font).boundingRect(QRect(0, 0, 665, 100), Qt::TextWordWrap, text).height();
    // A measured height of 32, for example, gives a box 48 tall; at 16 or less the size from
    // setCheck stands.
    if (height > 16)
        scannedCheckbox->setFixedSize(590, height + 16);
}

// Needs the box from initContentView, as setOn does not check for a null box.
void SettingsScannedView::reloadData()
{
    SettingsPaneParts::setOn(scannedCheckbox, SettingsManager::sharedInstance().settingsScannedDocument);
}

void SettingsScannedView::checkboxAction()
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    // Copies the state the box shows instead of inverting the setting, so the two cannot drift
    // apart.
    settings.settingsScannedDocument = SettingsPaneParts::isOn(scannedCheckbox);
    orlo::SettingsStore::standard().setValue(SettingsManager::kScannedDocumentKey, settings.settingsScannedDocument);
    // Synchronizes on each click rather than waiting for the saveAll that runs when the window
    // closes.
    orlo::SettingsStore::standard().synchronize();
}
