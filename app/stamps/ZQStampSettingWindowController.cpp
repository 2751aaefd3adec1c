/*
 * Builds and runs a settings sheet that edits private copies of three stored values and redraws a
 * preview after each edit. initData() loads the copies from the store. The checkbox, author field
 * and date list each change one copy and then call refresh(), which pushes the copies back into
 * the controls and renders the preview. Nothing reaches the store until create(), which writes all
 * three values and then tells the listener. Both ways out clear the keyboard focus before they end
 * the sheet.
 */
#include "stamps/ZQStampSettingWindowController.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQSheetChrome.h"
#include "widgets/ZQThemeFill.h"
#include "widgets/base/ZQBaseWindow.h"

#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "inputs/ComponentInputProperty.h"
#include "inputs/ComponentTextField.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelectProperties.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Two overloads, because the keys come both as literals and as QString date format names; the
// literals are read as Latin-1.
QString text(const QString& key) { return appLocalizedString(key); }
QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

}  // namespace

// The store is held by reference, so it has to outlive this controller.
ZQStampSettingWindowController::ZQStampSettingWindowController(ZQStampManager& store, QObject* parent)
    : ZQNBaseWindowController(parent), m_store(store)
{
}

ZQStampSettingWindowController::~ZQStampSettingWindowController() = default;

// Creates every control that refresh(), updateUILanguage() and updateUIThemeColor() dereference
// without a null check, so it has to run before any of them.
void ZQStampSettingWindowController::initContentView()
{
    auto* base = qobject_cast<ZQBaseWindow*>(window());
    // The controls go into the base window's content view when there is one, otherwise straight
    // into the window.
    QWidget* content = base && base->contentView() ? base->contentView() : window();
    window()->setWindowTitle(text("Dynamic Stamp Setting"));
    window()->resize(400, 330);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    titleLabel = new QLabel(content);
    layout->addWidget(titleLabel);
    preImage = new QLabel(content);
    // The object name is the selector used by the style sheet in updateUIThemeColor(); change both
    // together.
    preImage->setObjectName(QStringLiteral("dynamicStampPreview"));
    preImage->setAlignment(Qt::AlignCenter);
    preImage->setFixedHeight(110);
    layout->addWidget(preImage);

    auto* authorRow = new QHBoxLayout;
    authorCheckBox = new ComponentCheckBox(content);
    authorCheckBox->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::s, ComponentState::normal, false, false, text("Author:"), componentCheckboxType::unselected));
    authorCheckBox->setFixedSize(90, 24);
    authorCheckBox->setTarget(this, [this](ComponentCheckBox*) { checkBoxClicked(); });
    authorRow->addWidget(authorCheckBox);
    authorInput = new ComponentInput(content);
    authorInput->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::m, ComponentState::normal, false, QString(), false, false, false, false, std::nullopt,
        std::nullopt, QString(), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false));
    // As the delegate, this controller gets each text change through componentInputDidChanged(),
    // which keeps the author copy and the preview in step with the typing.
    authorInput->delegate = this;
    authorInput->setFixedHeight(32);
    authorRow->addWidget(authorInput, 1);
    layout->addLayout(authorRow);

    auto* dateRow = new QHBoxLayout;
    dateLabel = new QLabel(content);
    dateLabel->setFixedWidth(90);
    dateRow->addWidget(dateLabel);
    dateSelect = new ComponentSelect(content);
    dateSelect->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, QString(), std::nullopt, std::nullopt));
    MenuItems items;
    // Each entry shows the localized name but carries the raw format name as its identifier. The
    // selection handler stores that identifier, so the saved format does not depend on the
    // interface language.
    for (const QString& name : ZQStampManager::dateStyleArray())
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, text(name), name, QVariant()));
    dateSelect->updateMenuItemsArr(items);
    dateSelect->delegate = this;
    dateSelect->setFixedHeight(28);
    dateRow->addWidget(dateSelect, 1);
    layout->addLayout(dateRow);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Characters 27 and 13 are Escape and Return, given to Cancel and Create respectively.
    cancelButton = addSheetButton(content, buttons, componentButtonType::default_, text("Cancel"), QChar(27));
    createButton = addSheetButton(content, buttons, componentButtonType::primary, text("Create"), QChar(13));
    cancelButton->setTarget(this, [this](ComponentButton*) { cancel(); });
    createButton->setTarget(this, [this](ComponentButton*) { create(); });
    layout->addLayout(buttons);
}

// Overwrites edits left over from an earlier opening. An empty stored format is replaced by
// "yyyy-mm-dd" in the copy only; the store sees it once create() runs.
void ZQStampSettingWindowController::initData()
{
    window();
    needAuthor = m_store.dynamicStampNeedsAuthor();
    author = m_store.author();
    dateString = m_store.dateFormatterString().isEmpty() ? QStringLiteral("yyyy-mm-dd") : m_store.dateFormatterString();
    // The first dynamic stamp in list order serves as the preview sample, and null entries are
    // skipped. A sample already set is kept for later openings. If the store has no dynamic stamp,
    // stampObject stays null and refresh() leaves the preview label as it is.
    if (!stampObject)
        for (const auto& stamp : m_store.stamps())
            if (stamp && stamp->stampCategoryType() == kStampCategoryDynamic) {
                stampObject = stamp;
                break;
            }
    refresh();
}

void ZQStampSettingWindowController::updateUIThemeColor()
{
    paintSheetAndTitle(window(), titleLabel);
    const QColor border = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBorder/4"));
    // The #dynamicStampPreview selector limits the frame to this label. QColor::name() yields
    // #rrggbb, so any alpha in the theme color is dropped.
    preImage->setStyleSheet(QStringLiteral("#dynamicStampPreview { background: rgb(246, 246, 246); border: 1px solid %1; "
                                           "border-radius: 8px; }")
                                .arg(border.name()));
}

void ZQStampSettingWindowController::updateUILanguage()
{
    titleLabel->setText(text("Dynamic Stamp Setting"));
    dateLabel->setText(text("Date") + u':');
    // The caption lives in the checkbox's properties, so it is changed there and then reloaded;
    // the two labels take their text directly.
    authorCheckBox->properties()->text = text("Author:");
    authorCheckBox->reloadData();
}

// Brings the preview and all controls in line with the copies. It is the common last step of
// loading and of every edit, so a handler only has to change its copy first.
void ZQStampSettingWindowController::refresh()
{
    if (stampObject) {
        // The detail line is built from the copies rather than the stored values, which is how the
        // preview can show settings that are not saved yet.
        const QString detail = m_store.getCustomNameAndDateString(dateString, author, needAuthor);
        m_preview = stampObject->stampPreImageWithSelfText(QStringLiteral("Custom"), detail);
        QPixmap shown = QPixmap::fromImage(m_preview);
        // Leaves 16 pixels free in each direction, with a floor of 200 for the width in case the
        // label is still narrow. The fixed height of 110 gives 94. With a label 360 wide the room
        // is 344 by 94, so a 400 by 100 picture shrinks to 344 by 86. Smaller pictures are not
        // enlarged.
        const QSize room(qMax(preImage->width() - 16, 200), preImage->height() - 16);
        if (!shown.isNull() && (shown.width() > room.width() || shown.height() > room.height()))
            shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        preImage->setPixmap(shown);
    }
    authorCheckBox->properties()->checkboxType =
        needAuthor ? componentCheckboxType::selected : componentCheckboxType::unselected;
    authorCheckBox->reloadData();
    // While the user types, author already equals the field's text, so the field is left alone and
    // the caret is not disturbed. The text is written only when author came from elsewhere, such
    // as initData().
    if (authorInput->inputField->text() != author) {
        authorInput->properties()->text = author;
        authorInput->reloadData();
        authorInput->inputField->setText(author);
    }
    dateSelect->properties()->text = text(dateString);
    dateSelect->reloadData();
}

void ZQStampSettingWindowController::checkBoxClicked()
{
    // Takes over the state the box holds when its target is called. Indeterminate leaves
    // needAuthor unchanged, and refresh() then sets the box back to one of the two plain states.
    switch (authorCheckBox->properties()->checkboxType) {
    case componentCheckboxType::unselected: needAuthor = false; break;
    case componentCheckboxType::selected: needAuthor = true; break;
    case componentCheckboxType::indeterminate: break;
    }
    refresh();
}

void ZQStampSettingWindowController::componentInputDidChanged(ComponentInput* input)
{
    author = input->inputField->text();
    refresh();
}

// The end of editing takes the same path as a change, so the final text is picked up even if no
// change was reported for it.
void ZQStampSettingWindowController::componentInputDidEndEditing(ComponentInput* input)
{
    componentInputDidChanged(input);
}

void ZQStampSettingWindowController::componentSelectDidSelectWithView(ComponentSelect*,
                                                                      std::shared_ptr<ComponentMenuitemProperty> item)
{
    // A missing item or an empty identifier selects "Default", not the "yyyy-mm-dd" that
    // initData() falls back to.
    dateString = item && !item->identifier.isEmpty() ? item->identifier : QStringLiteral("Default");
    refresh();
}

void ZQStampSettingWindowController::cancel()
{
    // Ends an edit in progress while the sheet still exists. This may still update the author
    // copy, but the store is not touched.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    endOwnSheet();
}

void ZQStampSettingWindowController::create()
{
    // An edit in progress ends first, so that its text is taken.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    m_store.setAuthor(author);
    m_store.setDynamicStampNeedsAuthor(needAuthor);
    m_store.setDateFormatterString(dateString);
    // Called after all three setters, so a listener that reads the store finds the new values, and
    // before the sheet ends.
    if (didUpdate)
        didUpdate(this);
    endOwnSheet();
}
