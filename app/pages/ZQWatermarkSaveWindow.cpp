/*
 * Keeps the typed name in nameValue and the field in step, and closes with the name handed to
 * saveHandler or with nothing. A caller sets nameValue and saveHandler, then calls beginSheet,
 * which copies the name into the field. Each edit comes back through textChanged into nameValue
 * and refresh, which also decides whether Save is enabled.
 */
#include "pages/ZQWatermarkSaveWindow.h"

#include "controls/ComponentButton.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQSheetChrome.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ZQWatermarkSaveWindow::ZQWatermarkSaveWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZQWatermarkSaveWindow"));
    // The window is deleted when it closes, so a caller must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    m_titleLabel = new QLabel(appLocalizedString(QStringLiteral("Save as Template")), this);
    column->addWidget(m_titleLabel);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(appLocalizedString(QStringLiteral("Template Name")) + QLatin1Char(':'), this);
    nameLabel->setFont(ComponentLibrary::shared()->font(QStringLiteral("mac/body-m-regular")));
    m_nameInput = new QLineEdit(this);
    m_nameInput->setClearButtonEnabled(true);
    m_nameInput->setMinimumWidth(220);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_nameInput, 1);
    column->addLayout(nameRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancelButton = addSheetButton(this, buttons, componentButtonType::default_,
                                    appLocalizedString(QStringLiteral("Cancel")), QChar(0x1b));
    m_saveButton = addSheetButton(this, buttons, componentButtonType::primary,
                                  appLocalizedString(QStringLiteral("Save")), QChar('\r'));
    column->addLayout(buttons);
    for (ComponentButton* button : {m_cancelButton, m_saveButton})
        button->setTarget(this, [this](ComponentButton* sender) { buttonClicked(sender); });
    connect(m_nameInput, &QLineEdit::textChanged, this, [this](const QString& text) {
        nameValue = text;
        refresh();
    });
    paintSheetAndTitle(this, m_titleLabel);
}

// Does not block: the result comes through saveHandler. The name is selected so that typing
// replaces it.
void ZQWatermarkSaveWindow::beginSheet(const QString& title)
{
    m_titleLabel->setText(title);
    refresh();
    open();
    m_nameInput->setFocus();
    m_nameInput->selectAll();
}

void ZQWatermarkSaveWindow::refresh()
{
    // The comparison ends the loop: setText fires textChanged, which calls refresh again, and that
    // inner call finds both texts equal.
    if (m_nameInput->text() != nameValue)
        m_nameInput->setText(nameValue);
    // Only an empty name is refused; a single space is enough to enable Save.
    m_saveButton->properties()->isDisabled = nameValue.isEmpty();
    m_saveButton->reloadData();
}

void ZQWatermarkSaveWindow::buttonClicked(ComponentButton* sender)
{
    if (sender == m_saveButton) {
        if (nameValue.isEmpty())
            return;
        // Called before accept, while the sheet is still open.
        if (saveHandler)
            saveHandler(m_nameInput->text());
        accept();
    } else if (sender == m_cancelButton) {
        reject();
    }
}
