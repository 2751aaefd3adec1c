/*
 * Builds and drives a toolbar strip: a centred row of items, a second row at the right edge, and a
 * more button that takes over what does not fit. The rows are made from shared records, and views,
 * menus and click handlers read and write those same records, so a changed state shows once its
 * view is reloaded. A click passes the delegate's permission, changes the sub-tool or the
 * continuous mode, and is then reported to the delegate. Geometry comes first from
 * relayoutItemViews, then layoutItems judges the overflow, then a timer fills the more menu; the
 * overflow test needs the fresh positions.
 */
#include "toolbar/ZQPDFSecToolbarController.h"

#include "controls/ComponentButton.h"
#include "navigation/ComponentDivider.h"
#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "selects/ComponentSelect.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQToolbarImages.h"
#include "widgets/ZQShortcutText.h"
#include "toolbar/ZQToolbarItem.h"

#include <QEvent>
#include <QLineEdit>

namespace {

// A click may rebuild the row it came from: the old item views leave the row at once and are
// deleted once the click has returned, so that neither the button nor its action goes mid-click.
void retireItemViews(QWidget* row)
{
    // The search returns a list of its own, so taking children out of the row inside the loop does
    // not disturb it. Direct children are enough, since nested widgets leave with their parents.
    for (QWidget* item : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        item->hide();
        // Without this the old views would still be found by the searches over the row until the
        // event loop deletes them, and would be laid out along with the new ones.
        item->setParent(nullptr);
        item->deleteLater();
    }
}
// These two buttons show a mode in their pressed look, not the chosen sub-tool, which is why
// refreshSelectedItem passes them over.
const QString kContinueIdentifier = QStringLiteral("ZQPDFToolbar_continue_Identifier");
const QString kEyeIdentifier = QStringLiteral("ZQPDFToolbar_eye_Identifier");

// Holds the whole identifier, unlike the tooltip and event tables below, which hold its middle
// part. An entry written in the short form would match nothing in keyEquivalent.
struct KeyEquivalent {
    const char* identifier;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Control + Command of the other platform is Meta + Ctrl here, Shift + Command Shift + Ctrl.
// Desktops may keep some Meta combinations for themselves.
const Qt::KeyboardModifiers kControlCommand = Qt::MetaModifier | Qt::ControlModifier;
const Qt::KeyboardModifiers kShiftCommand = Qt::ShiftModifier | Qt::ControlModifier;
// The signs shown in the tooltips are written out separately in kItemTooltips, so a changed key
// has to be changed there too. T and L occur twice but with different modifiers; two entries with
// the same key and modifiers would be ambiguous to Qt, and neither button would be clicked
// reliably.
const KeyEquivalent kKeyEquivalents[] = {
    {"ZQPDFToolbar_highlight_Identifier", Qt::Key_H, kControlCommand},
    {"ZQPDFToolbar_underline_Identifier", Qt::Key_U, kControlCommand},
    {"ZQPDFToolbar_waveline_Identifier", Qt::Key_V, kControlCommand},
    {"ZQPDFToolbar_strikethrough_Identifier", Qt::Key_S, kControlCommand},
    {"ZQPDFToolbar_text_Identifier", Qt::Key_T, kControlCommand},
    {"ZQPDFToolbar_note_Identifier", Qt::Key_N, kControlCommand},
    {"ZQPDFToolbar_pen_Identifier", Qt::Key_P, kControlCommand},
    {"ZQPDFToolbar_eraser_Identifier", Qt::Key_E, kControlCommand},
    {"ZQPDFToolbar_rectangle_Identifier", Qt::Key_R, kControlCommand},
    {"ZQPDFToolbar_circle_Identifier", Qt::Key_O, kControlCommand},
    {"ZQPDFToolbar_arrow_Identifier", Qt::Key_A, kControlCommand},
    {"ZQPDFToolbar_line_Identifier", Qt::Key_L, kControlCommand},
    {"ZQPDFToolbar_edit_text_Identifier", Qt::Key_T, kShiftCommand},
    {"ZQPDFToolbar_edit_image_Identifier", Qt::Key_I, kShiftCommand},
    {"ZQPDFToolbar_edit_link_Identifier", Qt::Key_L, kShiftCommand},
};

// The tooltips the language refresh gives the left buttons. `format`: the name, a space and the
// shortcut; `then`: the shortcut straight after the name; `text`: the name alone; `title`: the
// item's own title. The shortcut is written with the other desktop's signs and shown in this
// desktop's notation.
enum class TipForm { format, then, text, title };
// The form decides which pointers may be null: `format` and `then` come with both text and
// shortcut, `text` has no shortcut, and `title` has neither because the name is taken from the
// item. The shortcut is UTF-16 for the sake of its signs.
struct ItemTooltip {
    const char* middle;
    TipForm form;
    const char* text;
    const char16_t* shortcut;
};
// Matched on the whole middle part, so "rectangle" and "fill_rectangle" do not collide. The eye is
// missing because its tooltip depends on whether notes are hidden; itemTooltip answers it before
// it searches here. The texts are the English keys handed to appLocalizedString, so rewording one
// also changes which translation is looked up.
const ItemTooltip kItemTooltips[] = {
    {"highlight", TipForm::format, "Highlight", u"⌃⌘H"},
    {"underline", TipForm::format, "Underline", u"⌃⌘U"},
    {"waveline", TipForm::format, "Squiggly", u"⌃⌘V"},
    {"strikethrough", TipForm::format, "Strikethrough", u"⌃⌘S"},
    {"text", TipForm::format, "Text Note", u"⌃⌘T"},
    {"note", TipForm::format, "Anchored Note", u"⌃⌘N"},
    {"pen", TipForm::then, "Freehand", u"⌃⌘P"},
    {"eraser", TipForm::then, "Eraser", u"⌃⌘E"},
    {"rectangle", TipForm::then, "Rectangle", u"⌃⌘R"},
    {"circle", TipForm::then, "Oval", u"⌃⌘O"},
    {"arrow", TipForm::then, "Arrow", u"⌃⌘A"},
    {"line", TipForm::then, "Line", u"⌃⌘L"},
    {"stamp", TipForm::text, "Stamp", nullptr},
    {"sign", TipForm::text, "Signature", nullptr},
    {"measure", TipForm::text, "Measure", nullptr},
    {"edit_text", TipForm::then, "Add Text", u"⇧⌘T"},
    {"edit_image", TipForm::then, "Add Image", u"⇧⌘I"},
    {"edit_link", TipForm::then, "Add Link", u"⇧⌘L"},
    {"edit_crop", TipForm::text, "Crop Page", nullptr},
    {"form_text", TipForm::title, nullptr, nullptr},
    {"form_checkbox", TipForm::title, nullptr, nullptr},
    {"form_radio", TipForm::title, nullptr, nullptr},
    {"form_list", TipForm::title, nullptr, nullptr},
    {"form_dropdown", TipForm::title, nullptr, nullptr},
    {"form_OK", TipForm::title, nullptr, nullptr},
    {"form_digitalSign", TipForm::title, nullptr, nullptr},
    {"fill_tick", TipForm::text, "Add check mark", nullptr},
    {"fill_fork", TipForm::text, "Add X", nullptr},
    {"fill_rectangle", TipForm::text, "Add rectangle", nullptr},
    {"fill_line", TipForm::text, "Add line", nullptr},
    {"fill_dot", TipForm::text, "Add dot", nullptr},
    {"fill_date", TipForm::text, "Date", nullptr},
    {"fill_sign", TipForm::text, "Sign document by typing or drawing a signature", nullptr},
    {"convert_image", TipForm::title, nullptr, nullptr},
    {"convert_imageToPDF", TipForm::title, nullptr, nullptr},
    {"protect_redact", TipForm::text, "Mark for redaction", nullptr},
    {"protect_security", TipForm::title, nullptr, nullptr},
    {"protect_removeSecurity", TipForm::title, nullptr, nullptr},
    {"protect_digitalSign", TipForm::text, "Digital Signature", nullptr},
    {"protect_validate_signatures", TipForm::title, nullptr, nullptr},
    {"tools_OCR", TipForm::text, "Recognize text from Image-based or Scanned PDF with OCR", nullptr},
    {"tools_merge", TipForm::text, "Combine multiple documents into a new PDF, or borrow individual pages", nullptr},
    {"tools_TTS", TipForm::text, "Text-to-speech", nullptr},
    {"tools_batch", TipForm::title, nullptr, nullptr},
    {"tools_extractImage", TipForm::title, nullptr, nullptr},
    {"tools_AITools", TipForm::title, nullptr, nullptr},
    {"PageEdit_LeftRotate", TipForm::text, "Rotate Left", nullptr},
    {"PageEdit_RightRotate", TipForm::text, "Rotate Right", nullptr},
    {"PageEdit_Delete", TipForm::text, "Delete", nullptr},
    {"PageEdit_Reduce", TipForm::text, "Zoom Out", nullptr},
    {"PageEdit_Increase", TipForm::text, "Zoom In", nullptr},
};

// The usage event of each item: its key and value.
struct ItemEvent {
    // The same short form as in kItemTooltips: what identifierMiddle leaves of the full
    // identifier.
    const char* middle;
    const char* key;
    const char* value;
};
// Several items may share one value: the eight align and distribute buttons are all counted as
// Form_Align. An item without a row here sends no event. Keys and values are sent exactly as
// spelled and are read as Latin-1.
const ItemEvent kItemEvents[] = {
    {"highlight", "Markup", "Markup_Highlight"},
    {"underline", "Markup", "Markup_Underline"},
    {"waveline", "Markup", "Markup_Squigly"},
    {"strikethrough", "Markup", "Markup_Strikethrough"},
    {"text", "Markup", "Markup_TextBox"},
    {"note", "Markup", "Markup_Note"},
    {"pen", "Markup", "Markup_Freehand"},
    {"eraser", "Markup", "Markup_Eraser"},
    {"rectangle", "Markup", "Markup_ShapeRectangle"},
    {"circle", "Markup", "Markup_ShapeCircle"},
    {"arrow", "Markup", "Markup_ShapeArrow"},
    {"line", "Markup", "Markup_ShapeLine"},
    {"measure", "Markup", "Markup_Measure"},
    {"stamp", "Markup", "Markup_Stamp"},
    {"sign", "Markup", "Markup_Sign"},
    {"eye", "Markup", "Markup_HideAnnotation"},
    {"edit_text", "Edit", "Edit_AddText"},
    {"edit_image", "Edit", "Edit_AddImage"},
    {"edit_link", "Edit", "Edit_AddLink"},
    {"edit_addWatermark", "Edit", "Edit_Watermark"},
    {"edit_addBG", "Edit", "Edit_Background"},
    {"edit_addHF", "Edit", "Edit_Header&Footer"},
    {"edit_addBates", "Edit", "Edit_BatesNumber"},
    {"edit_crop", "Edit", "Edit_Crop"},
    {"form_text", "Form", "Form_TextField"},
    {"form_checkbox", "Form", "Form_CheckBox"},
    {"form_radio", "Form", "Form_Radio"},
    {"form_list", "Form", "Form_List"},
    {"form_dropdown", "Form", "Form_Dropdown"},
    {"form_OK", "Form", "Form_Button"},
    {"form_digitalSign", "Form", "Form_DigitalSign"},
    {"form_Align_Left", "Form", "Form_Align"},
    {"form_Align_Hori", "Form", "Form_Align"},
    {"form_Align_Right", "Form", "Form_Align"},
    {"form_Align_Top", "Form", "Form_Align"},
    {"form_Align_Vert", "Form", "Form_Align"},
    {"form_Align_Bottom", "Form", "Form_Align"},
    {"form_Distribute_Vert", "Form", "Form_Align"},
    {"form_Distribute_Hori", "Form", "Form_Align"},
    {"fill_tick", "Fill", "Fill_Tick"},
    {"fill_fork", "Fill", "Fill_Cross"},
    {"fill_rectangle", "Fill", "Fill_Square"},
    {"fill_line", "Fill", "Fill_Line"},
    {"fill_dot", "Fill", "Fill_Dot"},
    {"fill_date", "Fill", "Fill_Date"},
    {"fill_sign", "Fill", "Fill_Sign"},
    {"convert_word", "Convert", "Convert_ToWord"},
    {"convert_excel", "Convert", "Convert_ToExcel"},
    {"convert_ppt", "Convert", "Convert_ToPPT"},
    {"convert_image", "Convert", "Convert_ToImage"},
    {"convert_imageToPDF", "Convert", "Convert_ImagetoPDF"},
    {"convert_ocr", "Convert", "Convert_OCR"},
    {"convert_RTF", "Convert", "Convert_ToRTF"},
    {"convert_CSV", "Convert", "Convert_ToCSV"},
    {"convert_HTML", "Convert", "Convert_ToHTML"},
    {"convert_Text", "Convert", "Convert_ToText"},
    {"convert_Json", "Convert", "Convert_ToJson"},
    {"convert_Markdown", "Convert", "Convert_ToMarkdown"},
    {"protect_redact", "Protect", "Protect_Redact"},
    {"protect_security", "Protect", "Protect_Security"},
    {"protect_removeSecurity", "Protect", "Protect_RemoveSecurity"},
    {"protect_digitalSign", "Protect", "Protect_DigitalSignature"},
    {"protect_validate_signatures", "Protect", "Protect_ValidateSignature"},
    {"tools_ExtractText", "Tools", "Tools_AreaOCR"},
    {"tools_OCR", "Tools", "Tools_OCR"},
    {"tools_merge", "Tools", "Tools_Merge"},
    {"tools_compress", "Tools", "Tools_Compress"},
    {"tools_batch_compress", "Tools", "Tools_BatchCompress"},
    {"tools_compare", "Tools", "Tools_Compare"},
    {"tools_extractImage", "Tools", "Tools_ExtractImage"},
    {"tools_TTS", "Tools", "Tools_TTS"},
    {"tools_batch", "Tools", "Tools_Batch"},
    {"scan_extractText", "OCR", "OCR_AreaOCR"},
    {"scan_OCR", "OCR", "OCR_OCRFile"},
    {"scan_imageCorrection", "OCR", "OCR_Correction"},
    {"scan_imageEnhancement", "OCR", "OCR_ImageEnhancement"},
    {"PageEdit_Insert", "PageEdit", "PageEdit_Insert"},
};

// The middle part of an item identifier ("highlight" of "ZQPDFToolbar_highlight_Identifier").
QString identifierMiddle(const QString& identifier)
{
    static const QString head = QStringLiteral("ZQPDFToolbar_");
    static const QString tail = QStringLiteral("_Identifier");
    // The length test also rejects a head and tail that overlap. "ZQPDFToolbar_Identifier" starts
    // with the 13 characters of the head and ends with the 11 of the tail, but has 23 characters
    // in all, not more than 24, so it gives an empty result instead of a negative length below.
    if (!identifier.startsWith(head) || !identifier.endsWith(tail) || identifier.size() <= head.size() + tail.size())
        return QString();
    // For "ZQPDFToolbar_highlight_Identifier" this takes 33 - 13 - 11 = 9 characters from position
    // 13, which is "highlight".
    return identifier.mid(head.size(), identifier.size() - head.size() - tail.size());
}

// Rows without an English title (dividers, typed page ranges) keep their text.
void localizeRows(const MenuItems& rows)
{
    // The records are shared, so the new text reaches whoever else holds them although the list
    // itself is const. Just the top level is handled: rows nested in an entry's subPropertys are
    // not visited.
    for (const auto& entry : rows)
        if (entry && !entry->englishTitle.isEmpty())
            entry->text = appLocalizedString(entry->englishTitle);
}

// The tool mode a sub-tool belongs to, when it forces one.
std::optional<ZQPDFToolsMode> forcedMode(ZQPDFSubToolMode tool)
{
    // Works on the numeric values of the enumeration, with both ends of each range included.
    // Inserting or reordering sub-tools there moves them to another mode unless these limits
    // follow.
    const auto value = int64_t(tool);
    if (value >= 1 && value <= 15)
        return ZQPDFToolsMode::markup;
    if (value >= 20 && value <= 26)
        return ZQPDFToolsMode::form;
    if (value >= 27 && value <= 33)
        return ZQPDFToolsMode::fill;
    // Values 16 to 19 and those outside 1 to 33 force nothing, and selectSubTool then leaves the
    // tool mode as it is.
    return std::nullopt;
}
}  // namespace

// Makes the strip without a parent, so that the owner can place it where it likes; until then it
// belongs to this object. The two rows and the more button's box are children of the strip and go
// with it.
ZQPDFSecToolbarController::ZQPDFSecToolbarController() : m_view(new QWidget)
{
    m_view->setObjectName(QStringLiteral("ZQPDFSecToolbarView"));
    m_infoContendView = new QWidget(m_view);
    m_rightContendView = new QWidget(m_view);
    m_moreToolsBGView = new QWidget(m_view);
    m_moreToolsView = new ComponentDropdownTool(m_moreToolsBGView);
    auto more = std::make_shared<ComponentDropdownToolProperty>(ComponentState::normal, std::nullopt, false,
                                                                std::nullopt, true, std::nullopt, QString());
    more->leftIcon = ZQToolbarImages::named(QStringLiteral("form_more"));
    m_moreToolsView->setProperties(more);
    // Choices from the more menu arrive in the same callbacks as those from the dropdown tools of
    // the row, so both take the same path through componentDropdownToolDidClicked.
    m_moreToolsView->delegate = this;
    // Stays hidden until layoutItems finds an item that does not fit.
    m_moreToolsBGView->hide();
    updateUIThemeColor();
    // Starting a running single-shot timer begins its delay anew, so setUpHidePropertys runs once
    // after the last of several quick layouts.
    m_moreMenuTimer.setSingleShot(true);
    m_moreMenuTimer.setInterval(kMoreMenuDelayMs);
    connect(&m_moreMenuTimer, &QTimer::timeout, this, [this] { setUpHidePropertys(); });
    // The rows are placed from the strip's height, which a folded box leaves at nothing: each
    // new size places them again before the overflow pass.
    m_view->installEventFilter(new ZQToolbarLayoutWatcher(this, [this] {
        relayoutItemViews();
        layoutItems();
    }));
    // Presses on the strip itself, and those its items leave unanswered.
    auto* presses = new ZQToolbarEventWatcher(this, {QEvent::MouseButtonPress}, [this] { backgroundPressed(); });
    for (QWidget* strip : {m_view.data(), m_infoContendView, m_rightContendView})
        strip->installEventFilter(presses);
}

ZQPDFSecToolbarController::~ZQPDFSecToolbarController()
{
    // A strip that was put into another widget belongs to that widget and must not be deleted
    // here. The first test covers a strip that its parent has already destroyed.
    if (m_view && !m_view->parent())
        delete m_view.data();
}

ZQPDFSecToolbarControllerDelegate* ZQPDFSecToolbarController::toolbarDelegate() const
{
    // Gives null both when there is no delegate and when the object set does not implement this
    // interface, so the result has to be tested at each use.
    return dynamic_cast<ZQPDFSecToolbarControllerDelegate*>(delegate.data());
}

// Replaces the whole centred row. The records are kept as shared pointers, so a state written to
// one of them later, by this class or by its owner, still belongs to the item shown.
void ZQPDFSecToolbarController::updatePropertys(const ZQToolbarItems& items)
{
    m_propertys = items;
    reloadItemViews();
}

void ZQPDFSecToolbarController::updateRightPropertys(const ZQToolbarItems& items)
{
    m_rightPropertys = items;
    reloadRightItemViews();
}

// Compares the full identifier and returns nothing for an item without a shortcut. It is asked for
// the buttons of the centred row; those on the right get no shortcut.
std::optional<QKeySequence> ZQPDFSecToolbarController::keyEquivalent(const QString& identifier)
{
    for (const KeyEquivalent& entry : kKeyEquivalents)
        if (identifier == QLatin1String(entry.identifier))
            return QKeySequence(QKeyCombination(entry.modifiers, entry.key));
    return std::nullopt;
}

// Throws the old views away and makes one per record, with the concrete record type deciding the
// kind of view. Positions set here are a first pass: the closing updateUILanguage puts in the
// texts, then has everything placed again and the overflow judged.
void ZQPDFSecToolbarController::reloadItemViews()
{
    retireItemViews(m_infoContendView);
    const qreal h = m_view->height();
    qreal x = 0;
    for (const ZQToolbarItem& item : m_propertys) {
        QWidget* made = nullptr;
        if (const auto record = std::dynamic_pointer_cast<ComponentButtonProperty>(item)) {
            if (record->englishTitle)
                record->buttonText = appLocalizedString(*record->englishTitle);
            auto* button = new ComponentButton(m_infoContendView);
            button->setProperties(record);
            // A button with just an icon is a square of the item height; one with text takes the
            // width its record reports, which is why it is read after the record has been handed
            // over.
            const qreal width = record->onlyIcon ? kItemHeight : record->propertyInfo->viewWidth;
            // Centres the item in the strip: in one 44 high, y is 44 × 0.5 - 14 = 8. The 14 stands
            // for half of kItemHeight and has to change together with it.
            button->setGeometry(QRectF(x, h * 0.5 - 14, width, kItemHeight).toRect());
            // The record is read from the sender at the time of the click and not captured. The
            // layout runs afterwards because the click may have changed what is shown or how wide
            // it is.
            button->setTarget(this, [this](ComponentButton* sender) {
                itemClicked(sender->properties());
                layoutItems();
            });
            if (const auto key = keyEquivalent(record->identifier))
                button->contendButton->setShortcut(*key);
            made = button;
        } else if (const auto divider = std::dynamic_pointer_cast<ComponentDividerProperty>(item)) {
            auto* view = new ComponentDivider(m_infoContendView);
            // A line one pixel wide and 16 high, so 8 is half its height; in a strip 44 high it
            // starts at y = 14.
            view->setGeometry(QRectF(x, h * 0.5 - 8, 1, 16).toRect());
            view->setProperties(divider);
            made = view;
        } else if (const auto tool = std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item)) {
            if (tool->englishTitle)
                tool->text = appLocalizedString(*tool->englishTitle);
            if (tool->menuItemArr)
                localizeRows(*tool->menuItemArr);
            auto* view = new ComponentDropdownTool(m_infoContendView);
            view->setProperties(tool);
            // A tool narrower than the item height is widened to it, so a tool without text still
            // has a full square to click. relayoutItemViews applies the same minimum.
            view->setGeometry(QRectF(x, h * 0.5 - 14, std::max<qreal>(tool->propertyInfo->viewWidth, kItemHeight), kItemHeight).toRect());
            view->delegate = this;
            made = view;
        } else if (const auto select = std::dynamic_pointer_cast<ComponentSelectProperties>(item)) {
            auto* view = new ComponentSelect(m_infoContendView);
            if (select->englishPlaceholder)
                select->placeholder = appLocalizedString(*select->englishPlaceholder);
            view->setProperties(select);
            view->setGeometry(QRectF(x, h * 0.5 - 14, kSelectWidth, kItemHeight).toRect());
            if (select->menuItemArr) {
                localizeRows(*select->menuItemArr);
                view->updateMenuItemsArr(*select->menuItemArr);
            }
            view->delegate = this;
            made = view;
        }
        // A null record or one of another type makes no view and takes no room, not even the
        // spacing.
        if (!made)
            continue;
        made->show();
        x += made->width() + kItemSpacing;
        // After the loop this holds the width of the last item made. layoutItems keeps that much
        // free at the right end when it decides what overflows.
        m_lastPropertyWidth = made->width();
    }
    // Searches all levels, since the focus may be taken by a widget inside an item. Buttons that
    // accepted focus would pull the keyboard away from the page when clicked; line edits are left
    // out because they must be typed into.
    for (QWidget* widget : m_infoContendView->findChildren<QWidget*>())
        if (!qobject_cast<QLineEdit*>(widget) && widget->focusPolicy() != Qt::NoFocus)
            widget->setFocusPolicy(Qt::NoFocus);
    // Takes off the spacing added after the last item. With items 28 and 60 wide and a spacing of
    // 8, x ends at 104 and the row is 96 wide.
    m_propertysWidthValue = x - kItemSpacing;
    m_contendWidth = m_propertysWidthValue;
    m_contendLeft = m_view->width() * 0.5 - m_propertysWidthValue * 0.5;
    updateUILanguage();
}

// Understands buttons and dividers; records of other types are passed over. Items sit at y = 0
// because placeViews centres the whole container in the strip, where the centred row instead spans
// the full height and centres each item.
void ZQPDFSecToolbarController::reloadRightItemViews()
{
    retireItemViews(m_rightContendView);
    qreal x = 0;
    for (const ZQToolbarItem& item : m_rightPropertys) {
        if (const auto record = std::dynamic_pointer_cast<ComponentButtonProperty>(item)) {
            auto* button = new ComponentButton(m_rightContendView);
            button->setProperties(record);
            const qreal width = record->onlyIcon ? kItemHeight : record->propertyInfo->viewWidth;
            button->setGeometry(QRectF(x, 0, width, kItemHeight).toRect());
            button->setTarget(this, [this](ComponentButton* sender) {
                itemClicked(sender->properties());
                layoutItems();
            });
            button->show();
            x += width + kItemSpacing;
        } else if (const auto divider = std::dynamic_pointer_cast<ComponentDividerProperty>(item)) {
            auto* view = new ComponentDivider(m_rightContendView);
            view->setGeometry(QRectF(x, kItemHeight * 0.5 - 8, 1, 16).toRect());
            view->setProperties(divider);
            view->show();
            x += 1 + kItemSpacing;
        }
    }
    // Keeps an empty row at width 0; without the limit the removed trailing spacing would make it
    // negative.
    m_rightWidth = std::max<qreal>(0, x - kItemSpacing);
    placeViews();
}

// Places the existing views again from their records without making new ones, and brings tooltips
// and states up to date on the way. It does not decide what is hidden, so callers run layoutItems
// after it.
void ZQPDFSecToolbarController::relayoutItemViews()
{
    const qreal h = m_view->height();
    qreal x = 0;
    // The row order is the order of the children, which is the order in which reloadItemViews made
    // them. Raising one of these views would move it to the end of that list and so to the end of
    // the row.
    for (QWidget* child : m_infoContendView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* button = qobject_cast<ComponentButton*>(child)) {
            const auto record = button->properties();
            const qreal width = record->onlyIcon ? kItemHeight : record->propertyInfo->viewWidth;
            button->setGeometry(QRectF(x, h * 0.5 - 14, width, kItemHeight).toRect());
            // The eye takes its look from the view every time: pressed while notes are hidden,
            // normal otherwise or without a view. The state goes into the record before reloadData
            // below redraws the button.
            if (record->identifier == kEyeIdentifier) {
                const bool hidden = pdfView && pdfView->hideNotes();
                button->setToolTip(appLocalizedString(hidden ? QStringLiteral("Show") : QStringLiteral("Hide Annotations")));
                record->state = hidden ? ComponentState::pressed : ComponentState::normal;
            } else if (record->identifier == kContinueIdentifier) {
                refreshContinueItem(record->identifier);
            } else if (const auto reason = m_disabledReasons.constFind(record->identifier); reason != m_disabledReasons.constEnd()) {
                // A reason is shown while the record is disabled and the reason has text;
                // otherwise the usual tooltip comes back, or an empty one for an item without an
                // entry. Items with no stored reason are not touched. The eye and the continue
                // button are handled above, so a reason set for either has no effect here.
                button->setToolTip(record->isDisabled && !reason->isEmpty()
                                       ? appLocalizedString(*reason)
                                       : itemTooltip(record, notesHidden()).value_or(QString()));
            }
            button->reloadData();
            x += button->width() + kItemSpacing;
        } else if (auto* tool = qobject_cast<ComponentDropdownTool*>(child)) {
            tool->setProperties(tool->properties());
            const qreal width = std::max<qreal>(tool->properties()->propertyInfo->viewWidth, kItemHeight);
            tool->setGeometry(QRectF(x, h * 0.5 - 14, width, kItemHeight).toRect());
            x += width + kItemSpacing;
        } else if (auto* select = qobject_cast<ComponentSelect*>(child)) {
            select->reloadData();
            select->setGeometry(QRectF(x, h * 0.5 - 14, kSelectWidth, kItemHeight).toRect());
            x += kSelectWidth + kItemSpacing;
        } else if (qobject_cast<ComponentDivider*>(child)) {
            child->setGeometry(QRectF(x, h * 0.5 - 8, 1, 16).toRect());
            x += 1 + kItemSpacing;
        }
    }
    // The same sum as at the end of reloadItemViews, needed again because texts and so widths may
    // have changed. layoutItems then limits the left edge and the width to the strip.
    m_propertysWidthValue = x - kItemSpacing;
    m_contendWidth = m_propertysWidthValue;
    m_contendLeft = m_view->width() * 0.5 - m_propertysWidthValue * 0.5;
}

// Puts the texts of the current language into the records first, since the widths used by the
// relayout depend on them, and then places the row and judges the overflow. Run on its own after a
// language change, it keeps the existing views.
void ZQPDFSecToolbarController::updateUILanguage()
{
    const bool hidden = notesHidden();
    for (QWidget* child : m_infoContendView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* button = qobject_cast<ComponentButton*>(child)) {
            const auto record = button->properties();
            record->buttonText = appLocalizedString(record->englishTitle.value_or(QString()));
            // Without a table entry the button keeps the tooltip it had.
            if (const auto tip = itemTooltip(record, hidden))
                button->setToolTip(*tip);
        } else if (auto* tool = qobject_cast<ComponentDropdownTool*>(child)) {
            const auto record = tool->properties();
            record->text = appLocalizedString(record->englishTitle.value_or(QString()));
            if (record->menuItemArr)
                localizeRows(*record->menuItemArr);
        } else if (auto* select = qobject_cast<ComponentSelect*>(child)) {
            const auto record = select->properties();
            record->placeholder = appLocalizedString(record->englishPlaceholder.value_or(QString()));
            // Goes through the rows the select view holds itself, not the list in its record, so
            // rows given to the view later are translated too.
            localizeRows(select->menuitemPropertys);
        }
    }
    refreshRightItems();
    relayoutItemViews();
    layoutItems();
}

// The more button's box needs a fill of its own because it is raised over the end of the row and
// has to cover whatever lies beneath it.
void ZQPDFSecToolbarController::updateUIThemeColor()
{
    const QColor fill = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle"));
    for (QWidget* widget : {m_view.data(), m_moreToolsBGView}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, fill);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
}

// Without a page view the notes count as shown, so the eye then offers to hide them.
bool ZQPDFSecToolbarController::notesHidden() const
{
    return pdfView && pdfView->hideNotes();
}

// Distinguishes an item that has no tooltip rule, for which nothing is returned, from one whose
// tooltip happens to be empty. Callers use the difference to leave an existing tooltip alone.
std::optional<QString> ZQPDFSecToolbarController::itemTooltip(const ZQToolbarItem& item, bool notesHidden)
{
    const QString middle = identifierMiddle(toolbarItemIdentifier(item));
    if (middle == QLatin1String("eye"))
        return appLocalizedString(notesHidden ? QStringLiteral("Show") : QStringLiteral("Hide Annotations"));
    for (const ItemTooltip& entry : kItemTooltips) {
        if (middle != QLatin1String(entry.middle))
            continue;
        // The signs of the other desktop are converted here, at the time of use, so the table can
        // keep one spelling for each shortcut.
        const QString shortcut = entry.shortcut ? ZQShortcutText::bracketed(QString::fromUtf16(entry.shortcut)) : QString();
        const QString name = entry.text ? appLocalizedString(QString::fromUtf8(entry.text)) : QString();
        switch (entry.form) {
        case TipForm::format:
            return name + QLatin1Char(' ') + shortcut;
        case TipForm::then:
            return name + shortcut;
        case TipForm::text:
            return name;
        case TipForm::title: {
            // The title lives in the concrete record type, so both kinds that can carry one are
            // tried. It is the English key and is translated on return.
            std::optional<QString> title;
            if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(item))
                title = button->englishTitle;
            else if (const auto tool = std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item))
                title = tool->englishTitle;
            return appLocalizedString(title.value_or(QString()));
        }
        }
    }
    return std::nullopt;
}

// Looks up what to report for an item. For the eye, a click while the notes are hidden gives
// nothing, so hiding is counted and showing again is not.
std::optional<std::pair<QString, QString>> ZQPDFSecToolbarController::itemEvent(const QString& identifier, bool notesHidden)
{
    const QString middle = identifierMiddle(identifier);
    if (middle == QLatin1String("eye") && notesHidden)
        return std::nullopt;
    for (const ItemEvent& entry : kItemEvents)
        if (middle == QLatin1String(entry.middle))
            return std::pair{QString::fromLatin1(entry.key), QString::fromLatin1(entry.value)};
    return std::nullopt;
}

// Decides which items stay in the row and which move to the more menu. It reads the geometry left
// by the last placement and starts from scratch each time, so it may be called as often as needed.
void ZQPDFSecToolbarController::layoutItems()
{
    const qreal w = m_view->width();
    const qreal left = 0.5 * w - 0.5 * m_propertysWidthValue;
    // In a strip 600 wide a row of 400 starts at 100 and keeps its width. A row of 700 would start
    // at -50; it is put at 0 instead and its container cut to 600.
    m_contendLeft = left < 0 ? 0 : left;
    m_contendWidth = left <= 0 ? w : m_propertysWidthValue;
    m_hidePropertys.clear();
    m_moreToolsBGView->hide();
    for (QWidget* child : m_infoContendView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Adding 1 turns Qt's inclusive right edge into x plus width, and 10 is the tolerance.
        // With a strip 600 wide and a last item 40 wide the limit is 560: an item ending at 570
        // stays, one ending at 571 is hidden. The test looks at geometry, not visibility, so
        // hidden items come back when the strip grows.
        if (child->geometry().right() + 1 - 10 > w - m_lastPropertyWidth) {
            m_moreToolsBGView->show();
            child->hide();
            // Buttons and dropdown tools are collected for the more menu, in row order. A divider
            // or select that does not fit is hidden without an entry there.
            if (auto* button = qobject_cast<ComponentButton*>(child))
                m_hidePropertys.append(button->properties());
            else if (auto* tool = qobject_cast<ComponentDropdownTool*>(child))
                m_hidePropertys.append(tool->properties());
        } else {
            child->show();
        }
    }
    placeViews();
    // The more menu waits for the layout to settle: a burst of layouts builds it once.
    m_moreMenuTimer.start();
}

// Applies the stored offsets and widths to the containers without recomputing them, so those have
// to be current. In a strip 600 wide, a right row of 100 starts at 600 - 16 - 100 = 484 and the
// more button's box at 556.
void ZQPDFSecToolbarController::placeViews()
{
    const int h = m_view->height();
    m_infoContendView->setGeometry(QRectF(m_contendLeft, 0, m_contendWidth, h).toRect());
    m_rightContendView->setGeometry(QRectF(m_view->width() - 16 - m_rightWidth, h * 0.5 - 14, m_rightWidth, kItemHeight).toRect());
    m_moreToolsBGView->setGeometry(QRectF(m_view->width() - 44, h * 0.5 - 14, 44, kItemHeight).toRect());
    m_moreToolsView->setGeometry(QRect(8, 0, 28, int(kItemHeight)));
    // The box shares its place at the right end with the rows; on top, it stays visible and gets
    // the clicks.
    m_moreToolsBGView->raise();
}

// Turns the items collected by layoutItems into menu entries. The entries are copies of how the
// items look now, so a later change of state shows in the menu after the next layout.
void ZQPDFSecToolbarController::setUpHidePropertys()
{
    MenuItems entries;
    for (const ZQToolbarItem& item : m_hidePropertys) {
        if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(item)) {
            std::optional<QImage> icon = button->icon;
            // A pressed button shows its pressed icon in the menu if it has one, and its normal
            // icon otherwise. The entry's own state stays normal.
            if (button->state == ComponentState::pressed && button->propertyInfo->leftIcon_press)
                icon = button->propertyInfo->leftIcon_press;
            // The entry carries the button's identifier, and through it a choice in the menu
            // selects the same sub-tool as a click on the button would.
            auto entry = std::make_shared<ComponentMenuitemProperty>(
                MenuItemType::item, false, false, button->isDisabled, ComponentState::normal, icon, std::nullopt,
                std::nullopt, button->buttonText.value_or(QString()), button->identifier, QVariant());
            entries.append(entry);
        } else if (const auto tool = std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item)) {
            auto entry = std::make_shared<ComponentMenuitemProperty>(
                MenuItemType::item, false, false, false, ComponentState::normal, tool->leftIcon, std::nullopt,
                std::nullopt, tool->text.value_or(QString()), QString(), QVariant());
            // The submenu holds the tool's own row records, not copies, so translated texts and
            // changed states are common to both.
            if (tool->menuItemArr)
                entry->subPropertys = *tool->menuItemArr;
            entries.append(entry);
        }
    }
    // Replaces the whole list, also with an empty one, so no entry stays behind for an item that
    // fits again.
    m_moreToolsView->properties()->menuItemArr = entries;
}

// Searches the centred row before the right one and returns the first match, or null. A button
// hidden for lack of room is still found.
ComponentButton* ZQPDFSecToolbarController::buttonView(const QString& identifier) const
{
    for (auto* container : {m_infoContendView, m_rightContendView})
        for (auto* button : container->findChildren<ComponentButton*>(Qt::FindDirectChildrenOnly))
            if (button->properties()->identifier == identifier)
                return button;
    return nullptr;
}

// Tries the buttons of both rows before the dropdown tools, so a button wins if both bear the
// identifier. Selects and dividers are not searched, and the result is null for them.
QWidget* ZQPDFSecToolbarController::itemView(const QString& identifier) const
{
    if (ComponentButton* button = buttonView(identifier))
        return button;
    for (auto* container : {m_infoContendView, m_rightContendView})
        for (auto* tool : container->findChildren<ComponentDropdownTool*>(Qt::FindDirectChildrenOnly))
            if (tool->properties() && tool->properties()->identifier == identifier)
                return tool;
    return nullptr;
}

// Derives the pressed look of the buttons from the view manager's sub-tool, so at most the buttons
// with that identifier are pressed and any look left by a click is overwritten. Without a view
// manager they all go back to normal.
void ZQPDFSecToolbarController::refreshSelectedItem()
{
    const QString current = viewManager ? ZQPDFSubTool::identifier(viewManager->subToolMode()) : QString();
    for (auto* container : {m_infoContendView, m_rightContendView}) {
        for (auto* button : container->findChildren<ComponentButton*>(Qt::FindDirectChildrenOnly)) {
            const auto record = button->properties();
            if (record->identifier == kContinueIdentifier || record->identifier == kEyeIdentifier)
                continue;
            record->state = (!current.isEmpty() && record->identifier == current) ? ComponentState::pressed
                                                                                  : ComponentState::normal;
            button->reloadData();
        }
    }
}

void ZQPDFSecToolbarController::refreshRightItems()
{
    for (auto* button : m_rightContendView->findChildren<ComponentButton*>(Qt::FindDirectChildrenOnly)) {
        button->reloadData();
        const QString middle = identifierMiddle(button->properties()->identifier);
        // The tooltip is dereferenced without a test. That holds because both names have a row in
        // kItemTooltips; if one of those rows is removed, the check here has to go with it.
        if (middle == QLatin1String("PageEdit_Reduce") || middle == QLatin1String("PageEdit_Increase"))
            button->setToolTip(*itemTooltip(button->properties(), false));
    }
}

// Brings the continue item in line with the manager's state: disabled while continuing is not
// possible, pressed while it is on. A missing manager counts as enabled and not continuous.
void ZQPDFSecToolbarController::refreshContinueItem(const QString& identifier)
{
    ComponentButton* button = buttonView(identifier);
    std::shared_ptr<ComponentButtonProperty> record = button ? button->properties() : nullptr;
    // With no button in either row, the toolbar manager's shared record is updated instead, so
    // that a button made from it later starts with the right state.
    if (!record && toolbarManager && toolbarManager->continueProperty->identifier == identifier)
        record = toolbarManager->continueProperty;
    if (!record)
        return;
    const auto state = toolbarManager ? toolbarManager->pdfViewManager() : nullptr;
    QString tip;
    if (state && !state->markup_ContinueEnable()) {
        // Disabled, it keeps whatever look it had.
        record->isDisabled = true;
        record->keepPressState = false;
        tip = QStringLiteral("Select an annotation tool, then click to toggle Single or Continuous Annotation mode.");
    } else {
        record->isDisabled = false;
        record->keepPressState = true;
        const bool continuous = state && state->markup_isContinue();
        record->state = continuous ? ComponentState::pressed : ComponentState::normal;
        tip = continuous ? QStringLiteral("Click to switch to Single Annotation mode")
                         : QStringLiteral("Click to switch to Continuous Annotation mode");
    }
    if (button) {
        button->setToolTip(appLocalizedString(tip));
        button->reloadData();
    }
}

// Just stores the reason, as an English key; it shows after the next relayoutItemViews, and then
// while the item's record is disabled.
void ZQPDFSecToolbarController::setDisabledReason(const QString& identifier, const QString& reason)
{
    // An emptied reason is kept, so that the next relayout takes the reason's tooltip away.
    m_disabledReasons.insert(identifier, reason);
}

// Flips between single and continuous annotation and saves the new value at once. Without a
// manager nothing changes and nothing is saved. The caller refreshes the button afterwards.
void ZQPDFSecToolbarController::toggleContinue()
{
    const auto state = toolbarManager ? toolbarManager->pdfViewManager() : nullptr;
    if (!state)
        return;
    state->setMarkup_ContinueEnable(true);
    state->setMarkup_isContinue(!state->markup_isContinue());
    // Reads the value back from the manager, so the setting records what the manager really holds
    // after the change.
    orlo::SettingsStore::standard().setValue(ZQPDFViewManager::kMarkupIsContinueKey, state->markup_isContinue());
    orlo::SettingsStore::standard().synchronize();
}

// Takes the state of the notes as it is at the call. selectSubTool runs it before the delegate
// hears of the finished click, so for the eye it still sees the state from before the delegate
// reacts.
void ZQPDFSecToolbarController::trackItemEvent(const QString& identifier) const
{
    // The eye counts only while the page view is there to hide its notes.
    if (identifierMiddle(identifier) == QLatin1String("eye") && !pdfView)
        return;
    if (const auto event = itemEvent(identifier, notesHidden()))
        ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Subtbr"), event->first, event->second, 2);
}

// Applies a click to the view manager and then follows up in a fixed order: sub-tool, tool mode,
// event, continue item, button looks. The later steps read the sub-tool set by the first, so they
// cannot be moved ahead of it.
void ZQPDFSecToolbarController::selectSubTool(const QString& identifier)
{
    const ZQPDFSubToolMode tool = ZQPDFSubTool::fromIdentifier(identifier);
    if (viewManager) {
        // Clicking the active tool again switches it off: with highlight active, highlight gives
        // none and underline gives underline. An identifier that names no sub-tool also ends the
        // active one, except the continue button, which must leave the tool it applies to in
        // place.
        if (tool != ZQPDFSubToolMode::none)
            viewManager->setSubToolMode(tool == viewManager->subToolMode() ? ZQPDFSubToolMode::none : tool);
        else if (identifier != kContinueIdentifier)
            viewManager->setSubToolMode(ZQPDFSubToolMode::none);
        // Uses the sub-tool just set and changes the mode when it differs, which spares the
        // manager a needless change.
        if (const auto mode = forcedMode(viewManager->subToolMode()); mode && *mode != viewManager->toolMode())
            viewManager->setToolMode(*mode);
    }
    trackItemEvent(identifier);
    // In markup mode continuing is possible with a tool chosen, but not with the eraser. The
    // manager is told first because refreshContinueItem reads its answer. In other modes the
    // continue item is left as it was.
    if (viewManager && viewManager->toolMode() == ZQPDFToolsMode::markup) {
        const ZQPDFSubToolMode current = viewManager->subToolMode();
        viewManager->setMarkup_ContinueEnable(current != ZQPDFSubToolMode::none && current != ZQPDFSubToolMode::eraser);
        refreshContinueItem(kContinueIdentifier);
    }
    refreshSelectedItem();
}

// The common path for button clicks in both rows. The delegate may refuse the click before
// anything has changed; otherwise it is told at the end, when sub-tool, mode and looks are already
// in place.
void ZQPDFSecToolbarController::itemClicked(const ZQToolbarItem& property)
{
    ZQPDFSecToolbarControllerDelegate* target = toolbarDelegate();
    if (target && !target->zqPDFSecToolbarControllerDidItemClickedEnable(this, property)) {
        // A refused click may already have altered the button's look, so it is set back to match
        // the sub-tool that is still active.
        refreshSelectedItem();
        return;
    }
    const QString identifier = toolbarItemIdentifier(property);
    if (identifier == kContinueIdentifier) {
        toggleContinue();
        refreshContinueItem(identifier);
    } else {
        selectSubTool(identifier);
    }
    // The delegate is fetched anew, since the steps in between call into other objects and it may
    // be gone by now.
    if (auto* again = toolbarDelegate())
        again->zqPDFSecToolbarControllerDidItemClicked(this, property);
}

// A click on the tool itself, not on a row of its menu. The delegate is told without being asked
// for permission first. The insert tool reports two events, the one for its list being shown and
// its regular one from kItemEvents.
void ZQPDFSecToolbarController::componentDropdownToolDidClickedSelf(ComponentDropdownTool* tool)
{
    if (auto* target = toolbarDelegate())
        target->zqPDFSecToolbarControllerDidItemClicked(this, tool->properties());
    if (tool->properties()->identifier == QLatin1String("ZQPDFToolbar_PageEdit_Insert_Identifier"))
        ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Subtbr"), QStringLiteral("PageEdit"),
                                                         QStringLiteral("PageEdit_PageSelectDropdown_Exposure"), 2);
    trackItemEvent(tool->properties()->identifier);
}

void ZQPDFSecToolbarController::componentDropdownToolDidShowPopupView(ComponentDropdownTool* tool)
{
    if (auto* target = toolbarDelegate())
        target->zqPDFSecToolbarControllerDidItemClicked(this, tool->properties());
}

// Handles a row chosen in a dropdown tool or in the more menu. It follows itemClicked, but a
// refusal here returns without refreshing the buttons, because a menu row has left their looks as
// they were.
void ZQPDFSecToolbarController::componentDropdownToolDidClicked(ComponentDropdownTool*,
                                                                std::shared_ptr<ComponentMenuitemProperty> entry)
{
    if (!entry)
        return;
    // The row acts as a command, so the mark of being chosen is removed before the delegate sees
    // it and does not show when the menu opens again.
    entry->itemSelected = false;
    entry->state = ComponentState::normal;
    if (auto* target = toolbarDelegate(); target && !target->zqPDFSecToolbarControllerDidItemClickedEnable(this, entry))
        return;
    if (entry->identifier == kContinueIdentifier) {
        toggleContinue();
        refreshContinueItem(entry->identifier);
    }
    // Also runs after the continue entry. For that identifier, as long as it names no sub-tool,
    // the active one is kept, and the step goes on to update the continue item and the button
    // looks.
    selectSubTool(entry->identifier);
    if (auto* target = toolbarDelegate())
        target->zqPDFSecToolbarControllerDidItemClicked(this, entry);
    layoutItems();
}

void ZQPDFSecToolbarController::componentSelectDidShowGroupViewWithView(ComponentSelect* select)
{
    const auto pages = toolbarManager ? toolbarManager->page_pageInfo_Property : nullptr;
    // The page range select is recognised by its record being the very object the toolbar manager
    // holds, not by its identifier; a copy of that record would not be counted.
    if (select && select->properties() == pages)
        ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Subtbr"), QStringLiteral("PageEdit"),
                                                         QStringLiteral("PageEdit_PageSelectDropdown_Exposure"), 2);
}

// Unlike a row of a dropdown tool, this choice asks no permission and changes no sub-tool; it is
// cleaned of its selection marks and passed on, so acting on it is up to the delegate.
void ZQPDFSecToolbarController::componentSelectDidSelectWithView(ComponentSelect*,
                                                                 std::shared_ptr<ComponentMenuitemProperty> entry)
{
    if (!entry)
        return;
    entry->itemSelected = false;
    entry->state = ComponentState::normal;
    if (auto* target = toolbarDelegate())
        target->zqPDFSecToolbarControllerDidItemClicked(this, entry);
}

// This and the next two callbacks hand the select on unchanged, so that typed text is read and
// judged by the delegate. Nothing of the editing is kept here.
void ZQPDFSecToolbarController::componentSelectTextDidBeginEditing(ComponentSelect* select)
{
    if (auto* target = toolbarDelegate())
        target->zqPDFSecToolbarControllerDidSelectTextDidBeginEditing(this, select);
}

void ZQPDFSecToolbarController::componentSelectTextDidChange(ComponentSelect* select)
{
    if (auto* target = toolbarDelegate())
        target->zqPDFSecToolbarControllerDidSelectTextDidChange(this, select);
}

void ZQPDFSecToolbarController::componentSelectTextDidEndEditing(ComponentSelect* select)
{
    if (auto* target = toolbarDelegate())
        target->zqPDFSecToolbarControllerDidSelectTextDidEndEditing(this, select);
}

void ZQPDFSecToolbarController::backgroundPressed()
{
    // Gives the keyboard back to the page, which also ends typing in a field of the strip. The
    // windows are compared so that a press here does not move the focus inside another window.
    if (pdfView && m_view && m_view->window() && pdfView->window() == m_view->window())
        pdfView->setFocus(Qt::MouseFocusReason);
}
