/*
 * Builds and keeps the records that describe the PDF toolbar: buttons, drop-downs, menu entries,
 * mode tabs and the zoom selector. Construction adds the pictures and menus that the record makers
 * leave out, then loads the stored right-side choice, which is written back to the user defaults
 * whenever it is set or extended. Rows and menus hold shared pointers to the same records, so a
 * refreshed picture or state reaches each list that holds the record. Second rows are assembled on
 * request from a mode, and a parallel method answers with identifiers alone. Markup pictures are
 * tinted with the default annotation colours and must be reloaded after a colour or appearance
 * change.
 */
#include "toolbar/ZQPDFToolbarManager.h"

#include "pdfview/TPDFViewFitting.h"
#include "view/TPDFView.h"

#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "config/TPDFKitConfig.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQShortcutText.h"
#include "widgets/ZQToolbarImages.h"
#include "tools/ZQLocalNumbers.h"

#include <QHash>

#include <array>
#include <mutex>
#include <utility>

namespace {

// An empty name stands for "no picture" and gives nullopt without a lookup, so the record makers
// below can pass an empty string for an icon the record does not have.
std::optional<QImage> image(const QString& name)
{
    return name.isEmpty() ? std::nullopt : ZQToolbarImages::named(name);
}

// The flag is read at the moment of the call. A picture composed earlier for the other appearance
// stays on its record until that picture is built again.
bool isDarkAppearance()
{
    return ComponentLibrary::shared()->isDarkMode;
}

// A new menu of entries and fresh dividers (null stands for a divider).
MenuItems menu(std::initializer_list<std::shared_ptr<ComponentMenuitemProperty>> entries)
{
    MenuItems items;
    // Entries are shared, not copied, so a later change to a record shows in the menu too. For
    // example {a, nullptr, b} gives three items: a, a new divider and b.
    for (const auto& entry : entries)
        items.append(entry ? entry : ComponentMenuitemProperty::divider());
    return items;
}

}  // namespace

// --- zoom presets ---

bool ZQPDFToolbarConfig::applyZoomPreset(TPDFView& view, const QString& identifier)
{
    // Factors, not percentages: the 25% preset is 0.25. The names must match those in
    // zoomMenuItemProperties() character for character, as text is the only link between the two
    // tables. A preset added to the menu alone would end in the false at the bottom of this
    // method.
    static const std::array<std::pair<const char*, double>, 9> scales = {{
        {"ZQPDFToolbar_Zoom_10_Identifier", 0.1}, {"ZQPDFToolbar_Zoom_25_Identifier", 0.25},
        {"ZQPDFToolbar_Zoom_50_Identifier", 0.5}, {"ZQPDFToolbar_Zoom_75_Identifier", 0.75},
        {"ZQPDFToolbar_Zoom_100_Identifier", 1.0}, {"ZQPDFToolbar_Zoom_150_Identifier", 1.5},
        {"ZQPDFToolbar_Zoom_200_Identifier", 2.0}, {"ZQPDFToolbar_Zoom_400_Identifier", 4.0},
        {"ZQPDFToolbar_Zoom_800_Identifier", 8.0},
    }};
    // The presets without a plain factor are tested ahead of the table. Fit to width is a lasting
    // setting of the view, switched on here, rather than a scale worked out once by this method.
    if (identifier == QLatin1String("ZQPDFToolbar_Zoom_AdapWidth_Identifier")) {
        view.setAutoScales(true);
        return true;
    }
    if (identifier == QLatin1String("ZQPDFToolbar_Zoom_AdapPage_Identifier")) {
        TPDFViewFitting::fitCurrentPageScale(view);
        return true;
    }
    // At a scale of 1.0 nothing is touched, and auto scaling stays as it was. From 1.5, say, the
    // factor becomes 1.0 and auto scaling is then switched off. Both cases return true, because
    // the result tells whether the identifier was recognised, not whether the view changed.
    if (identifier == QLatin1String("ZQPDFToolbar_Zoom_ActualSize_Identifier")) {
        if (view.scaleFactor() != 1.0) {
            view.setScaleFactor(1.0);
            view.setAutoScales(false);
        }
        return true;
    }
    // A linear search is enough for nine rows. "ZQPDFToolbar_Zoom_150_Identifier" reaches the 1.5
    // row and sets that factor. Unlike the actual-size branch, this one sets the factor even if
    // the view already has it, and makes no call about auto scaling.
    for (const auto& [name, scale] : scales) {
        if (identifier == QLatin1String(name)) {
            view.setScaleFactor(scale);
            return true;
        }
    }
    // Not a zoom preset. The view is unchanged, so a caller can go on to try the identifier
    // elsewhere.
    return false;
}

MenuItems ZQPDFToolbarConfig::zoomMenuItemProperties()
{
    // The order of the rows is the order of the menu. A text of one space marks a divider, and the
    // identifier of such a row is never read, so these 13 rows give 12 items and one divider.
    static const std::array<std::pair<const char*, const char*>, 13> presets = {{
        {"Fit Width", "ZQPDFToolbar_Zoom_AdapWidth_Identifier"},
        {"Fit Height", "ZQPDFToolbar_Zoom_AdapPage_Identifier"},
        {"Actual Size", "ZQPDFToolbar_Zoom_ActualSize_Identifier"},
        {" ", ""},
        {"10%", "ZQPDFToolbar_Zoom_10_Identifier"},
        {"25%", "ZQPDFToolbar_Zoom_25_Identifier"},
        {"50%", "ZQPDFToolbar_Zoom_50_Identifier"},
        {"75%", "ZQPDFToolbar_Zoom_75_Identifier"},
        {"100%", "ZQPDFToolbar_Zoom_100_Identifier"},
        {"150%", "ZQPDFToolbar_Zoom_150_Identifier"},
        {"200%", "ZQPDFToolbar_Zoom_200_Identifier"},
        {"400%", "ZQPDFToolbar_Zoom_400_Identifier"},
        {"800%", "ZQPDFToolbar_Zoom_800_Identifier"},
    }};
    // Keyed by identifier rather than by position, so the rows above can be reordered without
    // moving a shortcut to the wrong item. Presets not named here show no shortcut.
    static const std::array<std::pair<const char*, const char16_t*>, 3> shortcuts = {{
        {"ZQPDFToolbar_Zoom_AdapWidth_Identifier", u"⌘1"},
        {"ZQPDFToolbar_Zoom_AdapPage_Identifier", u"⌘2"},
        {"ZQPDFToolbar_Zoom_ActualSize_Identifier", u"⌘0"},
    }};
    // The records are made anew at each call. A state set on an item of one returned menu is
    // therefore not seen in a menu returned by another call.
    MenuItems items;
    for (const auto& [text, identifier] : presets) {
        if (QLatin1String(text) == QLatin1String(" ")) {
            items.append(ComponentMenuitemProperty::divider());
            continue;
        }
        // Stays unset unless the identifier is found in the shortcut table. "Fit Width" finds its
        // row and gets the native form of ⌘1, while "10%" finds none and keeps nullopt.
        std::optional<QString> shortcut;
        for (const auto& [id, signs] : shortcuts)
            if (QLatin1String(id) == QLatin1String(identifier))
                shortcut = ZQShortcutText::nativeText(QString::fromUtf16(signs));
        // Only the title is localized. The identifier stays as written, which lets
        // applyZoomPreset() recognise the item in any language.
        items.append(std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt, std::nullopt, shortcut,
            appLocalizedString(QString::fromLatin1(text), QString()), QString::fromLatin1(identifier), QVariant()));
    }
    return items;
}

// --- record makers ---

QString ZQPDFToolbarManager::identifier(const QString& middle)
{
    // The one place that knows the prefix and suffix: "undo" becomes
    // "ZQPDFToolbar_undo_Identifier". Pass the middle part only, since a full identifier would be
    // wrapped a second time. Stored right-side choices hold these full texts, so a change to the
    // pattern would make them unrecognisable to loadValidRightPropertys().
    return QStringLiteral("ZQPDFToolbar_") + middle + QStringLiteral("_Identifier");
}

// Common maker behind iconButton() and textButton(). It expects a full identifier, already wrapped
// by its callers. Whether the text is present, not whether it is empty, decides the layout:
// nullopt gives an icon-only button, while an empty string still counts as text.
ZQPDFToolbarManager::Button ZQPDFToolbarManager::button(const QString& identifier, std::optional<QString> text,
                                                        const QString& icon, bool keepPressed)
{
    const bool onlyIcon = !text.has_value();
    return std::make_shared<ComponentButtonProperty>(componentButtonType::textGrayOpacity, ComponentSize::xs,
                                                     ComponentState::normal, false, onlyIcon, !onlyIcon, false,
                                                     std::move(text), image(icon), keepPressed, identifier);
}

// Wraps the middle part and passes no text, which is what makes button() choose the icon-only
// layout.
ZQPDFToolbarManager::Button ZQPDFToolbarManager::iconButton(const QString& middle, const QString& icon, bool keepPressed)
{
    return button(identifier(middle), std::nullopt, icon, keepPressed);
}

// Same path as iconButton(), but with a text present, so the button is made with the icon-only
// flag off and its opposite on.
ZQPDFToolbarManager::Button ZQPDFToolbarManager::textButton(const QString& middle, const QString& text,
                                                            const QString& icon, bool keepPressed)
{
    return button(identifier(middle), text, icon, keepPressed);
}

// Takes the full identifier, unlike menuItem() and tab(), which wrap a middle part themselves. The
// menu is not set here: drop-downs get theirs in setupPropertys() or when
// secondaryItemProperties() builds their row. Without the arrow flag the arrow picture is nullopt.
ZQPDFToolbarManager::Dropdown ZQPDFToolbarManager::dropdown(const QString& identifier, std::optional<QString> text,
                                                            const QString& icon, bool showDropdown, bool arrow)
{
    return std::make_shared<ComponentDropdownToolProperty>(
        ComponentState::normal, std::move(text), false, image(icon), showDropdown,
        arrow ? image(QStringLiteral("toolbar_arrowDown_fill")) : std::nullopt, identifier);
}

// Empty strings switch parts off: an empty icon or right icon gives no picture, and an empty
// shortcut gives nullopt instead of a blank shortcut text. A shortcut that is given goes through
// ZQShortcutText for its native form, as the zoom presets do.
ZQPDFToolbarManager::MenuItem ZQPDFToolbarManager::menuItem(const QString& middle, const QString& text,
                                                            const QString& icon, const QString& shortcut,
                                                            const QString& rightIcon)
{
    return std::make_shared<ComponentMenuitemProperty>(
        MenuItemType::item, false, false, false, ComponentState::normal, image(icon), image(rightIcon),
        shortcut.isEmpty() ? std::nullopt : std::optional<QString>(ZQShortcutText::nativeText(shortcut)), text,
        identifier(middle), QVariant());
}

// The mode is the middle part of the identifier. itemProperties() compares tab identifiers built
// by the same wrapping, so a mode text here has to agree with the one tested there for the tab to
// find its list.
ZQPDFToolbarManager::Tab ZQPDFToolbarManager::tab(const QString& mode, const QString& title)
{
    return std::make_shared<ComponentTabsProperty>(ComponentTabsType(1), ComponentState::normal, false, title,
                                                   identifier(mode));
}

// The selector starts with the text "100%" and takes separate pictures for minus and plus in their
// normal and "_dis" forms. The percent sign is added to the local number characters because it is
// part of the text shown. The preset menu is not attached here but in setupPropertys().
std::shared_ptr<ComponentSelectZoomProperty> ZQPDFToolbarManager::zoomSelect()
{
    return std::make_shared<ComponentSelectZoomProperty>(
        ComponentState::normal, false, QStringLiteral("100%"), image(QStringLiteral("toolbar_minus")),
        image(QStringLiteral("toolbar_minus_dis")), image(QStringLiteral("toolbar_zoom_dropdown")),
        image(QStringLiteral("toolbar_plus")), image(QStringLiteral("toolbar_plus_dis")), true,
        localNumberCharacters() + QLatin1Char('%'), QStringLiteral("%"));
}

// Constructing a manager also writes to the user defaults, since the set-up loads the right-side
// choice through setters that save it.
ZQPDFToolbarManager::ZQPDFToolbarManager()
{
    // The members above made every record; the set-up step gives them their menus and the
    // right-side choice.
    ZQPDFToolbarManager::setupPropertys();
}

// Returns shared pointers to the manager's own records, so a change made through the list changes
// the toolbar itself. Drop-downs and the entries of their menus stand side by side in one flat
// list. Records made on the spot, such as the zoom presets and the dividers from menu(), are not
// members and so do not appear.
ZQToolbarItems ZQPDFToolbarManager::allPropertys() const
{
    return {
        dividerProperty,
        viewProperty,
        pageProperty,
        page_pageInfo_Property,
        page_page_oddPage_Property,
        page_page_EvenPage_Property,
        page_page_PortraitPage_Property,
        page_page_LandscapePage_Property,
        page_page_AllPage_Property,
        page_page_CustomPage_Property,
        page_Insert_Property,
        page_Insert_File_Property,
        page_Insert_Blank_Property,
        page_Insert_Clip_Property,
        page_Insert_Scanner_Property,
        page_Extract_Property,
        page_Replace_Property,
        page_Split_Property,
        page_Reverse_Property,
        page_ReSize_Property,
        page_LeftRotate_Property,
        page_RightRotate_Property,
        page_Delete_Property,
        page_Reduce_Property,
        page_Increase_Property,
        toolsProperty,
        tools_selectProperty,
        tools_scrollProperty,
        tools_contentProperty,
        tools_magnifyProperty,
        tools_areaProperty,
        selectZoomProperty,
        markupMode_Property,
        editMode_Property,
        pageMode_Property,
        formMode_Property,
        fillMode_Property,
        convertMode_Property,
        protectMode_Property,
        toolsMode_Property,
        scanMode_Property,
        undoProperty,
        redoProperty,
        saveProperty,
        batchProperty,
        ttsProperty,
        pptProperty,
        printProperty,
        fileInfo_Property,
        shareProperty,
        share_PDF_Property,
        share_Flatted_Property,
        share_Original_Property,
        rightViewProperty,
        highlightProperty,
        UnderlineProperty,
        wavelineProperty,
        strikethroughProperty,
        textProperty,
        noteProperty,
        penProperty,
        eraserProperty,
        rectangleProperty,
        circleProperty,
        arrowProperty,
        lineProperty,
        measureProperty,
        stampProperty,
        signProperty,
        eyeProperty,
        continueProperty,
        edit_text_Property,
        edit_image_Property,
        edit_link_Property,
        edit_crop_Property,
        edit_watermark_Property,
        edit_watermark_add_Property,
        edit_watermark_remove_Property,
        edit_watermark_batchAdd_Property,
        edit_watermark_batchRemove_Property,
        edit_background_Property,
        edit_bg_add_Property,
        edit_bg_remove_Property,
        edit_bg_batchAdd_Property,
        edit_bg_batchRemove_Property,
        edit_headerfooter_Property,
        edit_hf_add_Property,
        edit_hf_remove_Property,
        edit_hf_batchAdd_Property,
        edit_hf_batchRemove_Property,
        edit_bates_Property,
        edit_bates_add_Property,
        edit_bates_remove_Property,
        edit_bates_batchAdd_Property,
        edit_bates_batchRemove_Property,
        form_text_Property,
        form_checkbox_Property,
        form_radio_Property,
        form_list_Property,
        form_dropdown_Property,
        form_OK_Property,
        form_digitalSign_Property,
        form_alignment_Property,
        form_more_Property,
        form_alignment_left_Property,
        form_alignment_Hori_Property,
        form_alignment_Right_Property,
        form_alignment_Top_Property,
        form_alignment_Vert_Property,
        form_alignment_Bottom_Property,
        form_alignment_Distribute_Vert_Property,
        form_alignment_Distribute_Hori_Property,
        form_Highlight_Fields_Property,
        form_ShowName_Property,
        form_ClearForm_Property,
        fill_tick_Property,
        fill_fork_Property,
        fill_rectangle_Property,
        fill_line_Property,
        fill_dot_Property,
        fill_date_Property,
        fill_sign_Property,
        convert_word_Property,
        convert_excel_Property,
        convert_ppt_Property,
        convert_image_Property,
        convert_others_Property,
        convert_imageToPDF_Property,
        convert_RTF_property,
        convert_CSV_property,
        convert_HTML_property,
        convert_Text_property,
        convert_Json_property,
        convert_Markdown_property,
        protect_redact_Property,
        protect_security_Property,
        protect_removeSecurity_Property,
        protect_digitalSign_Property,
        protect_validate_Property,
        tools_ExtractText_Property,
        tools_OCR_Property,
        tools_merge_Property,
        tools_compress_Property,
        tools_compress_compress_Property,
        tools_compress_batchCompress_Property,
        tools_compare_Property,
        tools_compare_Side_Property,
        tools_compare_Overlay_Property,
        tools_extractImage_Property,
        tools_TTS_Property,
        tools_batch_Property,
        tools_AITools_Property,
        scan_extractText_Property,
        scan_OCR_Property,
        scan_imageCorrection_Property,
        scan_imageEnhancement_Property,
    };
}

// --- set-up ---

void ZQPDFToolbarManager::setupPropertys()
{
    // Pictures that the record makers take no argument for, such as the hover and normal variants,
    // are filled in from here on. The records must already exist, as each line writes through its
    // pointer without a check.
    viewProperty->icon = image(QStringLiteral("toolbar_View"));
    pageProperty->icon = image(QStringLiteral("toolbar_Page"));
    tools_ExtractText_Property->propertyInfo->leftIcon_hov = image(QStringLiteral("tools_ExtractText"));
    // The scan tab has its own records for text extraction and OCR but shows the same pictures as
    // the tools tab. Each pair is separate, so disabling one of them leaves the other enabled.
    scan_extractText_Property->propertyInfo->leftIcon_hov = image(QStringLiteral("tools_ExtractText"));
    tools_OCR_Property->propertyInfo->leftIcon_hov = image(QStringLiteral("tools_OCR"));
    scan_OCR_Property->propertyInfo->leftIcon_hov = image(QStringLiteral("tools_OCR"));
    scan_imageCorrection_Property->propertyInfo->leftIcon_hov = image(QStringLiteral("scan_imageCorrection"));
    scan_imageEnhancement_Property->propertyInfo->leftIcon_hov = image(QStringLiteral("scan_enhancement"));
    // Off until the tab has learnt that the model package holds the network it runs.
    scan_imageEnhancement_Property->isDisabled = true;

    // Gives the tools drop-down its first icon. Later changes of the view tool need this call
    // again, because the icon is stored on the record and does not follow the state by itself.
    reloadToolsPropertyImage();
    // The five entries stay attached for the life of the record unless replaced. They are the same
    // objects that allPropertys() returns, so a state set there shows in this menu.
    toolsProperty->menuItemArr = MenuItems{tools_selectProperty, tools_scrollProperty, tools_contentProperty,
                                           tools_magnifyProperty, tools_areaProperty};
    selectZoomProperty->menuItemArr = ZQPDFToolbarConfig::zoomMenuItemProperties();

    undoProperty->propertyInfo->leftIcon_nor = image(QStringLiteral("toolbar_undo"));
    redoProperty->propertyInfo->leftIcon_nor = image(QStringLiteral("toolbar_redo"));
    printProperty->propertyInfo->leftIcon_nor = image(QStringLiteral("toolbar_print"));
    fileInfo_Property->propertyInfo->leftIcon_nor = image(QStringLiteral("toolbar_fileInfo"));
    rightViewProperty->propertyInfo->leftIcon_nor = image(QStringLiteral("toolbar_rightView"));

    shareProperty->menuItemArr = MenuItems{share_PDF_Property, share_Flatted_Property, share_Original_Property};

    // The full range of right-side items on offer. The part of it that is chosen is kept apart in
    // m_validRightPropertys, which the next call fills from the user defaults.
    m_totalRightPropertys = {undoProperty, redoProperty, saveProperty, fileInfo_Property, batchProperty,
                             ttsProperty,  pptProperty,  printProperty, shareProperty};
    loadValidRightPropertys();
    // The markup pictures depend on stored colours and on the appearance, so they are composed
    // here rather than named when the buttons are made.
    reloadMarkupPropertyImages();
}

// --- the right-side choice ---

void ZQPDFToolbarManager::loadValidRightPropertys()
{
    // Tells a missing entry from an empty one. With no stored array the default set applies. With
    // an empty array the loop below does not run, the flag stays true and the choice stays empty,
    // so a user who removed all the items does not get them back.
    bool allTexts = userDefaultsHasArray(kValidRightPropertysKey);
    const QVariantList stored = userDefaultsArray(kValidRightPropertysKey);
    QStringList identifiers;
    for (const QVariant& element : stored) {
        // One element that is not a string discards the whole stored list, not just that element,
        // and the default set takes its place. Identifiers gathered up to then are dropped.
        if (element.typeId() != QMetaType::QString) {
            allTexts = false;
            break;
        }
        identifiers.append(element.toString());
    }
    if (!allTexts) {
        // The default set is saved at once, so the next load finds a valid array and no longer
        // comes through this branch.
        setValidRightPropertys({undoProperty, redoProperty, printProperty, shareProperty});
        return;
    }
    // This also overwrites the stored array with an empty one, so the identifiers must have been
    // read before it. Each append below saves again: a stored list of two known items leads to
    // three writes, the last of them complete. Identifiers that match no item vanish from storage
    // this way, and duplicates shrink to one.
    setValidRightPropertys({});
    // The loaded order is this fixed one, whatever order was stored.
    for (const Button& item : {undoProperty, redoProperty, saveProperty, batchProperty, ttsProperty, pptProperty,
                               printProperty, fileInfo_Property})
        if (identifiers.contains(item->identifier))
            appendValidRightProperty(item);
    // Share is tested after the loop and so always ends up last. A stored order of share, print,
    // undo is loaded as undo, print, share.
    if (identifiers.contains(shareProperty->identifier))
        appendValidRightProperty(shareProperty);
}

// Replaces the whole choice. Go through this method or appendValidRightProperty() rather than
// writing the member directly, or the stored list falls behind the one shown.
void ZQPDFToolbarManager::setValidRightPropertys(const ZQToolbarItems& items)
{
    m_validRightPropertys = items;
    saveValidRightPropertys();
}

// Adds at the end without looking for the item first, so a caller that must avoid duplicates has
// to check beforehand. The whole list is saved, not only the new item.
void ZQPDFToolbarManager::appendValidRightProperty(const ZQToolbarItem& item)
{
    m_validRightPropertys.append(item);
    saveValidRightPropertys();
}

void ZQPDFToolbarManager::saveValidRightPropertys() const
{
    QVariantList identifiers;
    // The common item type is cast to the two kinds whose identifier is read here. An item of
    // another kind leaves the id empty and is skipped, as is a button without an identifier, so it
    // would be missing after the next load.
    for (const ZQToolbarItem& item : m_validRightPropertys) {
        QString id;
        if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(item))
            id = button->identifier;
        else if (const auto tool = std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item))
            id = tool->identifier;
        if (!id.isEmpty())
            identifiers.append(id);
    }
    // Writes the array even when it is empty. That is what lets loadValidRightPropertys() tell an
    // emptied choice from one that was never stored.
    setUserDefaultsArray(identifiers, kValidRightPropertysKey);
}

// --- appearance refreshes ---

void ZQPDFToolbarManager::reloadToolsPropertyImage()
{
    // The select picture is the fallback for two cases: there is no view manager, or its tool is
    // one that the switch does not name. The icon is therefore set on each path.
    QString name = QStringLiteral("toolbar_Tools_select");
    if (const std::shared_ptr<ZQPDFViewManager> state = pdfViewManager()) {
        switch (state->viewToolsType()) {
        case ZQPDFViewToolsType::scroll:
            name = QStringLiteral("toolbar_Tools_scroll");
            break;
        case ZQPDFViewToolsType::contentSelection:
            name = QStringLiteral("toolbar_Tools_content");
            break;
        case ZQPDFViewToolsType::magnify:
            name = QStringLiteral("toolbar_Tools_magnify");
            break;
        case ZQPDFViewToolsType::areaZoom:
            name = QStringLiteral("toolbar_Tools_zoom");
            break;
        default:
            break;
        }
    }
    toolsProperty->leftIcon = image(name);
}

// A tick on the right marks the highlighting as on, and nullopt removes it again. The record keeps
// the result, so the method must run after each change of the setting. It also runs each time the
// form row is built.
void ZQPDFToolbarManager::reloadFormHighlightFieldsState()
{
    form_Highlight_Fields_Property->righticon = TPDFKitConfig::sharedInstance().enableFormFieldHighlight()
                                                    ? image(QStringLiteral("tick_Green"))
                                                    : std::nullopt;
}

void ZQPDFToolbarManager::reloadMarkupPropertyImages()
{
    // Pairs each button with the function that composes its picture. The array copies the
    // pointers, not the records, so the loop below changes the members themselves. A new tinted
    // button needs a row here to take part in the refresh.
    const std::array<std::pair<Button, std::optional<QImage> (*)()>, 6> buttons = {{
        {highlightProperty, &highlightImage},
        {UnderlineProperty, &underlineImage},
        {wavelineProperty, &wavelineImage},
        {strikethroughProperty, &strikethroughImage},
        {noteProperty, &noteImage},
        {penProperty, &penImage},
    }};
    for (const auto& [item, builder] : buttons) {
        // Composed once and shared by the plain, hover and pressed icons, so the colour does not
        // change under the pointer. If the builder returns nullopt, all three are cleared.
        item->icon = builder();
        item->propertyInfo->leftIcon_hov = item->icon;
        item->propertyInfo->leftIcon_press = item->icon;
    }
}

// Serves highlight, underline, squiggly and strikeout. A stored value that is absent or cannot be
// read as a colour comes out as an invalid QColor, and the yellow (255, 229, 0) is used for
// whichever type was asked.
QColor ZQPDFToolbarManager::markupDefaultColor(int64_t annotationType)
{
    const QColor color =
        TPDFAnnotationDefaults::read(annotationType, QStringLiteral("color"), TPDFDefaultReader::Kind).value<QColor>();
    return color.isValid() ? color : QColor(255, 229, 0);
}

// Notes keep their colour under a key of their own in the user defaults instead of going through
// TPDFAnnotationDefaults. Without a stored colour the result is a light red, 255, 126, 126.
QColor ZQPDFToolbarManager::noteDefaultColor()
{
    return userDefaultsColor(kAnchoredNoteColorKey).value_or(QColor::fromRgbF(1.0f, 126 / 255.0f, 126 / 255.0f, 1.0f));
}

// Same reading and same validity test as markupDefaultColor(), but with a red fallback of 252, 31,
// 31, so a pen without a stored colour does not look like a highlighter.
QColor ZQPDFToolbarManager::inkDefaultColor()
{
    const QColor color = TPDFAnnotationDefaults::read(kCAnnotationTypeInk, QStringLiteral("color"),
                                                      TPDFDefaultReader::Kind)
                             .value<QColor>();
    return color.isValid() ? color : QColor::fromRgbF(252 / 255.0f, 31 / 255.0f, 31 / 255.0f, 1.0f);
}

// Returns the tinted layer with its outline, from the cache when possible. Only the outline has a
// dark form: the colour layer is the same in both appearances. The appearance is read at each
// call, and as the outline name is part of the key, switching between light and dark needs no
// clearing.
std::optional<QImage> ZQPDFToolbarManager::composite(const QString& colourLayer, const QColor& color,
                                                     const QString& light, const QString& dark)
{
    const QString& outlineName = isDarkAppearance() ? dark : light;
    // Every tab's toolbar shows the same few compositions: each is drawn once and its pixels
    // shared. The pictures never change, so a composition is known by its names and colour; the
    // few colours a user picks in a run stay well under the bound.
    static std::mutex lock;
    static QHash<QString, std::optional<QImage>> drawn;
    // The newline keeps the two names apart, so different pairs cannot run together into one key.
    // The colour enters as the hexadecimal form of its 64-bit value, alpha included, so two
    // colours that differ only in opacity get separate entries.
    const QString key = colourLayer + QLatin1Char('\n') + outlineName + QLatin1Char('\n') +
                        QString::number(color.rgba64(), 16);
    // Held through lookup, drawing and insertion, so two threads asking for the same picture do
    // not both draw it. The mutex is not recursive: composed() and what it calls must never come
    // back into composite().
    const std::lock_guard guard(lock);
    // A stored nullopt counts as found. A composition that failed once is thus not tried again
    // until the cache is cleared.
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    // With 256 entries held, the next new key empties the whole cache and is then stored alone.
    // Pictures already handed out survive, since each QImage keeps its own share of the pixels.
    if (drawn.size() >= 256)
        drawn.clear();
    // The result is copied out before the guard releases the lock, so the reference into the hash
    // is not used after another thread may change it.
    return *drawn.insert(key, composed(colourLayer, color, outlineName));
}

// Does the drawing without the cache. It falls back in steps: outline alone without a colour
// layer, untinted layer with outline if the tint fails, bare layer if the overlay fails. The
// result is nullopt only when the colour layer is missing and the outline is missing too.
std::optional<QImage> ZQPDFToolbarManager::composed(const QString& colourLayer, const QColor& color,
                                                    const QString& outlineName)
{
    const std::optional<QImage> base = image(colourLayer);
    const std::optional<QImage> outline = image(outlineName);
    // Every builder shows the outline alone when its colour layer is missing.
    if (!base)
        return outline;
    const std::optional<QImage> tinted = ZQToolbarImages::tinted(*base, color);
    // Without its tint the layer shows in its own colour rather than not at all.
    if (const std::optional<QImage> combined = ZQToolbarImages::overlaying({tinted ? tinted : base, outline}))
        return combined;
    // Reached when the overlay gives nothing. The untinted layer is returned here even if the tint
    // had worked.
    return base;
}

// The "_base" picture takes the colour and the "_Cover" pictures are the outline. The underline,
// wavy line, strikethrough and pen builders use these suffixes the other way round, so do not copy
// the names from one builder to another by pattern.
std::optional<QImage> ZQPDFToolbarManager::highlightImage()
{
    return composite(QStringLiteral("markup_highlight_base"), markupDefaultColor(kCAnnotationTypeHighlight),
                     QStringLiteral("markup_highlight_Cover"), QStringLiteral("markup_highlight_Cover_Dark"));
}

// Here the "_Cover" picture is the tinted layer and "_base" is the outline, which alone has a dark
// form.
std::optional<QImage> ZQPDFToolbarManager::underlineImage()
{
    return composite(QStringLiteral("markup_underline_Cover"), markupDefaultColor(kCAnnotationTypeUnderline),
                     QStringLiteral("markup_underline_base"), QStringLiteral("markup_underline_base_Dark"));
}

// Picture names say "wavyline" while the colour is read under the squiggly annotation type. Both
// belong to the same button.
std::optional<QImage> ZQPDFToolbarManager::wavelineImage()
{
    return composite(QStringLiteral("markup_wavyline_Cover"), markupDefaultColor(kCAnnotationTypeSquiggly),
                     QStringLiteral("markup_wavyline_base"), QStringLiteral("markup_wavyline_base_Dark"));
}

// Tints the "_Cover" layer, as underline does, with the colour kept for strikeout annotations.
std::optional<QImage> ZQPDFToolbarManager::strikethroughImage()
{
    return composite(QStringLiteral("markup_strikethrough_Cover"), markupDefaultColor(kCAnnotationTypeStrikeOut),
                     QStringLiteral("markup_strikethrough_base"), QStringLiteral("markup_strikethrough_base_Dark"));
}

// Layered like highlight, with the colour on "_base", but the colour comes from the separate note
// setting rather than from markupDefaultColor().
std::optional<QImage> ZQPDFToolbarManager::noteImage()
{
    return composite(QStringLiteral("markup_note_base"), noteDefaultColor(), QStringLiteral("markup_note_Cover"),
                     QStringLiteral("markup_note_Cover_Dark"));
}

// Uses the ink colour, with the tinted layer in "_Cover" as for the line markups.
std::optional<QImage> ZQPDFToolbarManager::penImage()
{
    return composite(QStringLiteral("markup_pen_Cover"), inkDefaultColor(), QStringLiteral("markup_pen_base"),
                     QStringLiteral("markup_pen_base_Dark"));
}

// --- the items of each tab ---

QStringList ZQPDFToolbarManager::itemProperties(const QString& tabIdentifier) const
{
    // Wraps each middle part, so "View_Select" becomes "ZQPDFToolbar_View_Select_Identifier". It
    // serves entries written as literals here; the others are read from their records, so they
    // follow if a record's identifier changes.
    const auto ids = [](std::initializer_list<const char*> middles) {
        QStringList list;
        for (const char* middle : middles)
            list.append(identifier(QString::fromLatin1(middle)));
        return list;
    };
    // The tab is compared as a full identifier, not as the bare word "View". The tests exclude one
    // another, so their order does not affect the result.
    if (tabIdentifier == identifier(QStringLiteral("View")))
        return ids({"View_Select", "View_Scroll", "View_ContentSelection", "View_Magnify", "View_AreaZoom"});
    // The page range and insert drop-downs are represented by the entries of their menus, not by
    // their own identifiers. The increase and reduce items are listed as well, although
    // secondaryItemProperties() does not put them in the page row.
    if (tabIdentifier == identifier(QStringLiteral("PageEdit")))
        return {page_page_oddPage_Property->identifier, page_page_EvenPage_Property->identifier,
                page_page_PortraitPage_Property->identifier, page_page_LandscapePage_Property->identifier,
                page_page_AllPage_Property->identifier, page_page_CustomPage_Property->identifier,
                page_Insert_File_Property->identifier, page_Insert_Blank_Property->identifier,
                page_Insert_Clip_Property->identifier, page_Insert_Scanner_Property->identifier,
                page_Extract_Property->identifier, page_Replace_Property->identifier,
                page_Split_Property->identifier, page_Reverse_Property->identifier,
                page_ReSize_Property->identifier, page_LeftRotate_Property->identifier,
                page_RightRotate_Property->identifier, page_Delete_Property->identifier,
                page_Increase_Property->identifier, page_Reduce_Property->identifier};
    // This list closes with the identifier of the tab's own mode record, as do those for edit,
    // form, fill, convert, protect and tools. The view, page, right-side and scan lists have no
    // such entry.
    if (tabIdentifier == identifier(QStringLiteral("Markup")))
        return {highlightProperty->identifier, UnderlineProperty->identifier, wavelineProperty->identifier,
                strikethroughProperty->identifier, textProperty->identifier, noteProperty->identifier,
                penProperty->identifier, eraserProperty->identifier, rectangleProperty->identifier,
                circleProperty->identifier, arrowProperty->identifier, lineProperty->identifier,
                measureProperty->identifier, stampProperty->identifier, signProperty->identifier,
                eyeProperty->identifier, continueProperty->identifier, markupMode_Property->identifier};
    if (tabIdentifier == identifier(QStringLiteral("Edit")))
        return {identifier(QStringLiteral("edit_Watermark")), edit_watermark_add_Property->identifier,
                edit_watermark_remove_Property->identifier, edit_watermark_batchAdd_Property->identifier,
                edit_watermark_batchRemove_Property->identifier, identifier(QStringLiteral("edit_BG")),
                edit_bg_add_Property->identifier, edit_bg_remove_Property->identifier,
                edit_bg_batchAdd_Property->identifier, edit_bg_batchRemove_Property->identifier,
                identifier(QStringLiteral("edit_HF")), edit_hf_add_Property->identifier,
                edit_hf_remove_Property->identifier, edit_hf_batchAdd_Property->identifier,
                edit_hf_batchRemove_Property->identifier, identifier(QStringLiteral("edit_Bates")),
                edit_bates_add_Property->identifier, edit_bates_remove_Property->identifier,
                edit_bates_batchAdd_Property->identifier, edit_bates_batchRemove_Property->identifier,
                edit_text_Property->identifier, edit_image_Property->identifier, edit_link_Property->identifier,
                edit_watermark_Property->identifier, edit_background_Property->identifier,
                edit_headerfooter_Property->identifier, edit_bates_Property->identifier,
                edit_crop_Property->identifier, editMode_Property->identifier};
    // Joined from four parts in a fixed order: alignment entries, the buttons of the row, the
    // entries of the "more" menu, and last the mode. The literals in the first and third parts are
    // wrapped by ids().
    if (tabIdentifier == identifier(QStringLiteral("Form")))
        return ids({"form_Align_Left", "form_Align_Hori", "form_Align_Right", "form_Align_Top", "form_Align_Vert",
                    "form_Align_Bottom", "form_Distribute_Vert", "form_Distribute_Hori"}) +
               QStringList{form_text_Property->identifier, form_checkbox_Property->identifier,
                           form_radio_Property->identifier, form_list_Property->identifier,
                           form_dropdown_Property->identifier, form_OK_Property->identifier,
                           form_digitalSign_Property->identifier, form_alignment_Property->identifier,
                           form_more_Property->identifier} +
               ids({"form_HighlightFields", "form_ShowName", "form_ClearForm"}) +
               QStringList{formMode_Property->identifier};
    if (tabIdentifier == identifier(QStringLiteral("Fill")))
        return {fill_tick_Property->identifier, fill_fork_Property->identifier, fill_rectangle_Property->identifier,
                fill_line_Property->identifier, fill_dot_Property->identifier, fill_date_Property->identifier,
                fill_sign_Property->identifier, fillMode_Property->identifier};
    // The six further formats come first, one by one, then the items that stand directly in the
    // row. The drop-down that holds those formats is not itself in the list.
    if (tabIdentifier == identifier(QStringLiteral("Convert")))
        return {convert_RTF_property->identifier, convert_CSV_property->identifier, convert_HTML_property->identifier,
                convert_Text_property->identifier, convert_Markdown_property->identifier,
                convert_Json_property->identifier, convert_word_Property->identifier,
                convert_excel_Property->identifier, convert_ppt_Property->identifier,
                convert_image_Property->identifier, convert_imageToPDF_Property->identifier,
                convertMode_Property->identifier};
    if (tabIdentifier == identifier(QStringLiteral("Protect")))
        return ids({"protect_redact_Property", "protect_redact_Apply", "protect_redact_ApplySaveAs", "protect_redact_Exit",
                    "protect_redactWhite"}) +
               QStringList{protect_redact_Property->identifier, protect_security_Property->identifier,
                           protect_removeSecurity_Property->identifier, protect_digitalSign_Property->identifier,
                           protect_validate_Property->identifier, protectMode_Property->identifier};
    if (tabIdentifier == identifier(QStringLiteral("Tools")))
        return {tools_ExtractText_Property->identifier, tools_OCR_Property->identifier,
                tools_merge_Property->identifier, tools_compress_compress_Property->identifier,
                tools_compress_batchCompress_Property->identifier, tools_compare_Property->identifier,
                tools_compare_Side_Property->identifier, tools_compare_Overlay_Property->identifier,
                tools_extractImage_Property->identifier, tools_TTS_Property->identifier,
                tools_batch_Property->identifier, tools_AITools_Property->identifier, toolsMode_Property->identifier};
    // The right side is not a tab, so its key is the constant itself and is not passed through
    // identifier(). The list names a fixed range and does not depend on which items the user has
    // chosen to show.
    if (tabIdentifier == kRightIdentifiers)
        return ids({"undo", "redo", "save", "aiTools", "batch", "tts", "ppt", "print", "fileInfo", "share_PDF",
                    "share_Flattened", "share_Original"});
    if (tabIdentifier == identifier(QStringLiteral("Scan")))
        return {scan_extractText_Property->identifier, scan_OCR_Property->identifier,
                scan_imageCorrection_Property->identifier, scan_imageEnhancement_Property->identifier};
    // An unknown tab gives an empty list, not an error.
    return {};
}

// Builds the second row for a mode. It is not a pure query: menus, some pictures and the form tick
// are written to the shared records on the way, which is why it is not const. Menus are replaced
// rather than extended, so repeated calls do not pile up entries.
ZQToolbarItems ZQPDFToolbarManager::secondaryItemProperties(ZQPDFToolsMode mode, bool pageEdit)
{
    // One divider record is used at several places in the same row, five times for markup. Code
    // that looks items up by pointer cannot tell these places apart, whereas the dividers inside
    // menus are separate records.
    const ZQToolbarItem divider = dividerProperty;
    // Page editing wins over the mode, which is ignored when this flag is set.
    if (pageEdit) {
        page_pageInfo_Property->menuItemArr =
            menu({page_page_oddPage_Property, page_page_EvenPage_Property, page_page_PortraitPage_Property,
                  page_page_LandscapePage_Property, page_page_AllPage_Property, nullptr, page_page_CustomPage_Property});
        page_Insert_Property->menuItemArr =
            menu({page_Insert_File_Property, page_Insert_Blank_Property, nullptr, page_Insert_Scanner_Property,
                  page_Insert_Clip_Property});
        return {page_pageInfo_Property, divider, page_Insert_Property, page_Extract_Property, page_Replace_Property,
                page_Split_Property, page_Reverse_Property, page_ReSize_Property, divider, page_LeftRotate_Property,
                page_RightRotate_Property, page_Delete_Property};
    }
    switch (mode) {
    case ZQPDFToolsMode::markup:
        // These state pictures are set when the markup row is requested, not in setupPropertys().
        // The tinted pictures of the other markup buttons are not renewed here; that takes
        // reloadMarkupPropertyImages().
        eyeProperty->propertyInfo->leftIcon_press = image(QStringLiteral("markup_hide"));
        continueProperty->propertyInfo->leftIcon_dis = image(QStringLiteral("annotation_continue_dis"));
        continueProperty->propertyInfo->leftIcon_press = image(QStringLiteral("annotation_continue_sel"));
        return {highlightProperty, UnderlineProperty, wavelineProperty, strikethroughProperty, divider, textProperty,
                noteProperty, divider, penProperty, eraserProperty, divider, rectangleProperty, circleProperty,
                arrowProperty, lineProperty, measureProperty, divider, stampProperty, signProperty, divider,
                continueProperty, eyeProperty};
    case ZQPDFToolsMode::edit:
        // The four menus of this mode share one layout: add and remove, a divider, then the two
        // batch forms, which makes five items each. The null in the list is what menu() turns into
        // the divider.
        edit_watermark_Property->menuItemArr =
            menu({edit_watermark_add_Property, edit_watermark_remove_Property, nullptr,
                  edit_watermark_batchAdd_Property, edit_watermark_batchRemove_Property});
        edit_background_Property->menuItemArr = menu(
            {edit_bg_add_Property, edit_bg_remove_Property, nullptr, edit_bg_batchAdd_Property, edit_bg_batchRemove_Property});
        edit_headerfooter_Property->menuItemArr = menu(
            {edit_hf_add_Property, edit_hf_remove_Property, nullptr, edit_hf_batchAdd_Property, edit_hf_batchRemove_Property});
        edit_bates_Property->menuItemArr = menu({edit_bates_add_Property, edit_bates_remove_Property, nullptr,
                                                 edit_bates_batchAdd_Property, edit_bates_batchRemove_Property});
        return {edit_text_Property,      edit_image_Property,        edit_link_Property,
                divider,                 edit_watermark_Property,    edit_background_Property,
                edit_headerfooter_Property, edit_bates_Property,     edit_crop_Property};
    case ZQPDFToolsMode::form:
        // Two dividers split the ten items into three groups: left, horizontal and right; top,
        // vertical and bottom; then the two ways to distribute.
        form_alignment_Property->menuItemArr =
            menu({form_alignment_left_Property, form_alignment_Hori_Property, form_alignment_Right_Property, nullptr,
                  form_alignment_Top_Property, form_alignment_Vert_Property, form_alignment_Bottom_Property, nullptr,
                  form_alignment_Distribute_Vert_Property, form_alignment_Distribute_Hori_Property});
        // Brings the tick up to date with the setting before the row is handed out. As the menu
        // holds the record itself, a later call of this method also reaches a menu that is already
        // built.
        reloadFormHighlightFieldsState();
        form_more_Property->menuItemArr = menu({form_Highlight_Fields_Property, form_ShowName_Property, form_ClearForm_Property});
        return {form_text_Property,  form_checkbox_Property,    form_radio_Property, form_list_Property,
                form_dropdown_Property, form_OK_Property,       form_digitalSign_Property, divider,
                form_alignment_Property, form_more_Property};
    case ZQPDFToolsMode::fill:
        return {fill_tick_Property, fill_fork_Property, fill_rectangle_Property, fill_line_Property,
                fill_dot_Property,  fill_date_Property, fill_sign_Property};
    case ZQPDFToolsMode::convert:
        // The formats without a button of their own in the row are gathered in this one menu.
        convert_others_Property->menuItemArr =
            menu({convert_RTF_property, convert_CSV_property, convert_HTML_property, convert_Text_property,
                  convert_Markdown_property, convert_Json_property});
        return {convert_word_Property, convert_excel_Property, convert_ppt_Property, convert_image_Property,
                convert_others_Property, divider, convert_imageToPDF_Property};
    case ZQPDFToolsMode::protect:
        return {protect_redact_Property, protect_security_Property, protect_removeSecurity_Property,
                protect_digitalSign_Property, protect_validate_Property};
    case ZQPDFToolsMode::tools:
        // The same picture serves hover and press, so the item looks alike in both states.
        tools_AITools_Property->propertyInfo->leftIcon_hov = image(QStringLiteral("tools_AITools"));
        tools_AITools_Property->propertyInfo->leftIcon_press = image(QStringLiteral("tools_AITools"));
        // Both entries are also members in their own right, and itemProperties() lists them for
        // the tools tab by their own identifiers.
        tools_compress_Property->menuItemArr = menu({tools_compress_compress_Property, tools_compress_batchCompress_Property});
        tools_compare_Property->menuItemArr = menu({tools_compare_Side_Property, tools_compare_Overlay_Property});
        // Last the AI tools, whose item opens the AI pane of the left side.
        return {tools_ExtractText_Property, tools_OCR_Property,         tools_merge_Property,
                tools_compress_Property,    tools_compare_Property,     tools_extractImage_Property,
                tools_TTS_Property,         tools_batch_Property,       tools_AITools_Property};
    case ZQPDFToolsMode::scan:
        return {scan_extractText_Property, scan_OCR_Property, scan_imageCorrection_Property,
                scan_imageEnhancement_Property};
    // A mode without a second row gives an empty list, and no record is changed.
    default:
        return {};
    }
}
