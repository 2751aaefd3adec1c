/*
 * Builds the full set of toolbar records for one document tab and hands them out as shared
 * pointers. In-class initialisers create each record, mainly through the static factories, so
 * buttons, menu entries and tabs exist before the constructor body runs; setupPropertys then
 * completes them. The mode lists and the right-side lists refer to these same records, so a change
 * to a record reaches each holder. The tab's view state is only borrowed through a weak pointer
 * and may be absent at any time.
 */
#pragma once

#include "base/ComponentProperty.h"
#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentDividerProperty.h"
#include "menus/ComponentMenuitemProperty.h"
#include "navigation/ComponentTabs.h"
#include "selects/ComponentDropdownTool.h"
#include "selects/ComponentSelectProperties.h"
#include "selects/ComponentSelectZoom.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "preferences/ZQPDFViewManager.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A forward declaration is enough because the type is only named as a reference parameter; a
// source file that calls into the view has to include its full definition.
class TPDFView;

using ZQToolbarItem = std::shared_ptr<ComponentProperty>;
using ZQToolbarItems = QList<ZQToolbarItem>;

// The zoom presets every zoom drop-down of the app offers.
class ZQPDFToolbarConfig {
public:
    // Thirteen new entries on every call; the fourth is a divider.
    static MenuItems zoomMenuItemProperties();
    // Zooms the view as the preset of that identifier says: fit width, fit height, actual size
    // or a fixed scale; false for an identifier that is no preset.
    static bool applyZoomPreset(TPDFView& view, const QString& identifier);
};

// Every item the main and secondary toolbars of one document tab can show, as the component
// records the toolbars build their views from; the lists of each mode; and the right-side items
// the user chose. The lists hold the manager's own records, so a record reached through two
// lists is one object.
class ZQPDFToolbarManager {
public:
    // An inline static member is defined here in the header and is still one object for the whole
    // program. The odd spelling is part of the value, so code that uses this text must match it
    // letter for letter.
    static inline const QString kValidRightPropertysKey = QStringLiteral("ToolBarValidRightPropertysKey");
    // This is not a product of identifier(): that would turn "Right" into
    // ZQPDFToolbar_Right_Identifier, without the final s.
    static inline const QString kRightIdentifiers = QStringLiteral("ZQPDFToolbar_Right_Identifiers");
    static inline const QString kAnchoredNoteColorKey = QStringLiteral("SKAnchoredNoteColor");

    using Button = std::shared_ptr<ComponentButtonProperty>;
    using Dropdown = std::shared_ptr<ComponentDropdownToolProperty>;
    using MenuItem = std::shared_ptr<ComponentMenuitemProperty>;
    using Tab = std::shared_ptr<ComponentTabsProperty>;

    // The in-class initialisers run before the body, in the order the fields are declared. Five of
    // them call appLocalizedString, so localised strings must be available before a manager is
    // created. A virtual call made from the constructor reaches this class's own version, since a
    // derived part does not exist yet.
    ZQPDFToolbarManager();
    // Virtual, so that deleting a derived manager through a pointer to this class also runs the
    // derived destructor.
    virtual ~ZQPDFToolbarManager() = default;
    // A member-wise copy would duplicate the pointers but not the records, so two tabs would share
    // the same buttons and their state. Each tab needs a manager constructed afresh. No move
    // operations are generated either.
    ZQPDFToolbarManager(const ZQPDFToolbarManager&) = delete;
    ZQPDFToolbarManager& operator=(const ZQPDFToolbarManager&) = delete;

    // The tab's view state; none until the tab's controller hands it over.
    std::shared_ptr<ZQPDFViewManager> pdfViewManager() const { return m_pdfViewManager.lock(); }
    // Only a weak reference is kept, so the caller must hold the view state for as long as it is
    // needed. Once the last owner lets go, pdfViewManager() returns null again, just as before the
    // first call; passing null here has the same effect.
    void setPdfViewManager(const std::shared_ptr<ZQPDFViewManager>& manager) { m_pdfViewManager = manager; }

    // The last step of construction: icons, the view-tool, zoom and share menus, and the
    // right-side items with the user's choice.
    virtual void setupPropertys();
    // The view-tool drop-down shows the icon of the view state's tool.
    virtual void reloadToolsPropertyImage();
    // The identifiers of the items of a tab, their menu entries among them; empty for a text
    // that is no tab.
    virtual QStringList itemProperties(const QString& tabIdentifier) const;
    // The records the secondary toolbar shows for a mode, or the page-edit items when the flag
    // is set, with the menus of their drop-downs set.
    virtual ZQToolbarItems secondaryItemProperties(ZQPDFToolsMode mode, bool pageEdit);
    // The form-field highlighting entry carries a tick while the kit highlights fields.
    virtual void reloadFormHighlightFieldsState();
    // The six markup buttons whose icons show the tool's colour are drawn again.
    virtual void reloadMarkupPropertyImages();

    // The nine right-side items in the order the customise menu offers them.
    const ZQToolbarItems& totalRightPropertys() const { return m_totalRightPropertys; }
    // The chosen right-side items; every change is stored at once.
    const ZQToolbarItems& validRightPropertys() const { return m_validRightPropertys; }
    // Replaces the whole choice. validRightPropertys() returns a reference to the member, so code
    // looping over it must take a copy first if the loop calls this or appendValidRightProperty.
    // Pass records from totalRightPropertys(): a new record with the same identifier would be a
    // separate object.
    void setValidRightPropertys(const ZQToolbarItems& items);
    // Adds to the choice instead of replacing it. Nothing is returned, so a caller that cares
    // about duplicates has to look in validRightPropertys() beforehand.
    void appendValidRightProperty(const ZQToolbarItem& item);
    // Being const, it leaves both lists as they are. Set and append store at once, so callers need
    // no extra call after them.
    void saveValidRightPropertys() const;

    // The icons of the markup buttons: a colour layer tinted with the tool's default colour
    // under an outline layer of the current appearance.
    static std::optional<QImage> highlightImage();
    // Static, because the picture depends on the default colour and the appearance at the moment
    // of the call, not on a manager. It is a snapshot: after either changes, the buttons need
    // reloadMarkupPropertyImages().
    static std::optional<QImage> underlineImage();
    static std::optional<QImage> wavelineImage();
    // Test the optional before reading it: value() on an empty one throws, and dereferencing it is
    // undefined behaviour.
    static std::optional<QImage> strikethroughImage();
    static std::optional<QImage> noteImage();
    static std::optional<QImage> penImage();
    // The default colours those icons take.
    static QColor markupDefaultColor(int64_t annotationType);
    // Notes and ink have functions of their own without a type argument; the type number is needed
    // only where one function serves several markup tools.
    static QColor noteDefaultColor();
    static QColor inkDefaultColor();

    // The full identifier of a middle part: "ZQPDFToolbar_" + middle + "_Identifier".
    static QString identifier(const QString& middle);

private:
    // An icon-only button without a text, else an icon with the text.
    static Button button(const QString& identifier, std::optional<QString> text, const QString& icon, bool keepPressed);
    // Takes the middle part where button() takes the full identifier, so a finished identifier
    // must not be passed here. For example, "undo" stands for ZQPDFToolbar_undo_Identifier.
    static Button iconButton(const QString& middle, const QString& icon, bool keepPressed);
    // The order is middle, text, icon. All three are strings, so swapping two of them still
    // compiles and shows up only on screen.
    static Button textButton(const QString& middle, const QString& text, const QString& icon, bool keepPressed);
    // Expects the full identifier, so callers wrap the middle part themselves:
    // identifier("PageEdit_Insert") gives ZQPDFToolbar_PageEdit_Insert_Identifier. Both trailing
    // flags default to true; the tool choice turns off only the arrow, and share turns off both.
    static Dropdown dropdown(const QString& identifier, std::optional<QString> text, const QString& icon,
                             bool showDropdown = true, bool arrow = true);
    // The last three strings are optional but positional. An entry that needs only a right-hand
    // icon must pass two empty strings first, as the form entries with tick_Green do.
    static MenuItem menuItem(const QString& middle, const QString& text, const QString& icon = QString(),
                             const QString& shortcut = QString(), const QString& rightIcon = QString());
    // The mode word and the title are independent and may differ: "Markup" is titled "Annotate"
    // and "PageEdit" is titled "Toolbar Page". Rewording a title must leave the mode word alone.
    static Tab tab(const QString& mode, const QString& title);
    // The colour layer goes underneath, so the outline stays visible on top of the tint. The
    // outline is named twice, once for the light and once for the dark appearance.
    static std::optional<QImage> composite(const QString& colourLayer, const QColor& color, const QString& light,
                                           const QString& dark);
    // Takes a single outline name where composite() wants a light and a dark one. The two names
    // are easily confused; the call with three arguments is this one.
    static std::optional<QImage> composed(const QString& colourLayer, const QColor& color, const QString& outlineName);
    void loadValidRightPropertys();

    // Weak, so that the toolbar does not keep a closed tab's view state alive and cannot form an
    // ownership cycle with it. Code that uses it has to lock it first and cope with null.
    std::weak_ptr<ZQPDFViewManager> m_pdfViewManager;

public:
    // --- fixed items of the main toolbar ---
    const std::shared_ptr<ComponentDividerProperty> dividerProperty =
        std::make_shared<ComponentDividerProperty>(dividerType::vertical, false, 1.0);
    // The identifier is given in full and does not follow the identifier() pattern: it has no
    // underscores, so identifier("ViewDisplay") would not match it.
    Button viewProperty = button(QStringLiteral("ZQPDFToolbarViewDisplayIdentifier"), std::nullopt, QString(), true);
    // A field without const can be pointed at another record, but a list that already holds the
    // old record keeps it. To change what a toolbar shows, change the record itself and not the
    // pointer.
    Button pageProperty = iconButton(QStringLiteral("PageEdit"), QString(), true);

    // --- page editing ---
    std::shared_ptr<ComponentSelectProperties> page_pageInfo_Property = std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::xs, ComponentState::normal, false, false, false,
        QStringLiteral("e.g. 1,3-5,10"), std::nullopt, true, QString(), std::nullopt, std::nullopt);
    // Case matters in the middle part: oddPage starts with a small letter, while the other five
    // page choices start with a capital.
    MenuItem page_page_oddPage_Property = menuItem(QStringLiteral("PageEdit_page_oddPage"), QStringLiteral("Odd Pages Only"));
    MenuItem page_page_EvenPage_Property = menuItem(QStringLiteral("PageEdit_page_EvenPage"), QStringLiteral("Even Pages Only"));
    MenuItem page_page_PortraitPage_Property = menuItem(QStringLiteral("PageEdit_page_PortraitPage"), QStringLiteral("Portrait pages"));
    MenuItem page_page_LandscapePage_Property = menuItem(QStringLiteral("PageEdit_page_LandscapePage"), QStringLiteral("Landscape pages"));
    MenuItem page_page_AllPage_Property = menuItem(QStringLiteral("PageEdit_page_AllPage"), QStringLiteral("All Pages"));
    // Goes with free page input, for which the select record above gives the sample "1,3-5,10",
    // meaning pages 1, 3, 4, 5 and 10.
    MenuItem page_page_CustomPage_Property = menuItem(QStringLiteral("PageEdit_page_CustomPage"), QStringLiteral("Custom"));
    // Only the drop-down itself is made here. Its menu is attached later, when
    // secondaryItemProperties hands out the page-edit items.
    Dropdown page_Insert_Property = dropdown(identifier(QStringLiteral("PageEdit_Insert")), QStringLiteral("Insert"), QStringLiteral("pageEdit_insert"));
    MenuItem page_Insert_File_Property = menuItem(QStringLiteral("PageEdit_InsertFile"), QStringLiteral("From File"));
    MenuItem page_Insert_Blank_Property = menuItem(QStringLiteral("PageEdit_InsertBlank"), QStringLiteral("Blank Page"));
    MenuItem page_Insert_Clip_Property = menuItem(QStringLiteral("PageEdit_InsertClip"), QStringLiteral("From Clipboard"));
    MenuItem page_Insert_Scanner_Property = menuItem(QStringLiteral("PageEdit_InsertScanner"), QStringLiteral("From Scanner"));
    // This button and the other page-edit buttons below pass false for keepPressed: they start an
    // action and do not select a tool that stays on.
    Button page_Extract_Property = textButton(QStringLiteral("PageEdit_Extract"), QStringLiteral("Extract"), QStringLiteral("pageEdit_extract"), false);
    Button page_Replace_Property = textButton(QStringLiteral("PageEdit_Replace"), QStringLiteral("Replace"), QStringLiteral("pageEdit_replace"), false);
    Button page_Split_Property = textButton(QStringLiteral("PageEdit_Split"), QStringLiteral("Split"), QStringLiteral("pageEdit_split"), false);
    Button page_Reverse_Property = textButton(QStringLiteral("PageEdit_Reverse"), QStringLiteral("Reverse"), QStringLiteral("pageEdit_reverse"), false);
    Button page_ReSize_Property = textButton(QStringLiteral("PageEdit_ReSize"), QStringLiteral("Page Size"), QStringLiteral("pageEdit_reSize"), false);
    Button page_LeftRotate_Property = iconButton(QStringLiteral("PageEdit_LeftRotate"), QStringLiteral("pageEdit_rotateRight"), false);
    Button page_RightRotate_Property = iconButton(QStringLiteral("PageEdit_RightRotate"), QStringLiteral("pageEdit_rotateLeft"), false);
    Button page_Delete_Property = iconButton(QStringLiteral("PageEdit_Delete"), QStringLiteral("pageEdit_delete"), false);
    // Icon names need not follow the identifiers: Reduce uses pageEdit_zoomout and Increase uses
    // pageEdit_zoomin.
    Button page_Reduce_Property = iconButton(QStringLiteral("PageEdit_Reduce"), QStringLiteral("pageEdit_zoomout"), false);
    Button page_Increase_Property = iconButton(QStringLiteral("PageEdit_Increase"), QStringLiteral("pageEdit_zoomin"), false);

    // --- tool choice and zoom ---
    Dropdown toolsProperty = dropdown(QString(), std::nullopt, QStringLiteral("toolbar_Tools_select"), true, false);
    // Its icon is also the one toolsProperty starts with, so the drop-down shows Select until
    // reloadToolsPropertyImage() puts in the icon of the current tool. The title is looked up
    // once, at construction, and does not follow a later change of language by itself.
    MenuItem tools_selectProperty = menuItem(QStringLiteral("View_Select"), appLocalizedString(QStringLiteral("Select")), QStringLiteral("toolbar_Tools_select"), QStringLiteral("⌥1"));
    MenuItem tools_scrollProperty = menuItem(QStringLiteral("View_Scroll"), appLocalizedString(QStringLiteral("Scroll")), QStringLiteral("toolbar_Tools_scroll"), QStringLiteral("⌥2"));
    MenuItem tools_contentProperty = menuItem(QStringLiteral("View_ContentSelection"), appLocalizedString(QStringLiteral("Content Selection")), QStringLiteral("toolbar_Tools_content"), QStringLiteral("⌥3"));
    MenuItem tools_magnifyProperty = menuItem(QStringLiteral("View_Magnify"), appLocalizedString(QStringLiteral("Magnify")), QStringLiteral("toolbar_Tools_magnify"), QStringLiteral("⌥4"));
    // The shortcuts run from ⌥1 to ⌥5 in the order of these five records; a further tool needs one
    // that is still free.
    MenuItem tools_areaProperty = menuItem(QStringLiteral("View_AreaZoom"), appLocalizedString(QStringLiteral("Area Zoom")), QStringLiteral("toolbar_Tools_zoom"), QStringLiteral("⌥5"));
    // The factory is declared near the end of the class. Calling it here works because in-class
    // initialisers are compiled as if the class were already complete.
    std::shared_ptr<ComponentSelectZoomProperty> selectZoomProperty = zoomSelect();

    // --- mode tabs ---
    const Tab markupMode_Property = tab(QStringLiteral("Markup"), QStringLiteral("Annotate"));
    // The tab pointers are const, so a tab can be recognised by comparing pointers for the
    // manager's whole life. The record behind the pointer can still change its state.
    const Tab editMode_Property = tab(QStringLiteral("Edit"), QStringLiteral("Edit"));
    const Tab pageMode_Property = tab(QStringLiteral("PageEdit"), QStringLiteral("Toolbar Page"));
    const Tab formMode_Property = tab(QStringLiteral("Form"), QStringLiteral("Form"));
    const Tab fillMode_Property = tab(QStringLiteral("Fill"), QStringLiteral("Fill"));
    const Tab convertMode_Property = tab(QStringLiteral("Convert"), QStringLiteral("Convert"));
    const Tab protectMode_Property = tab(QStringLiteral("Protect"), QStringLiteral("Protect"));
    const Tab toolsMode_Property = tab(QStringLiteral("Tools"), QStringLiteral("Tools"));
    const Tab scanMode_Property = tab(QStringLiteral("Scan"), QStringLiteral("Scanned document"));

    // --- the right part of the main toolbar ---
    Button undoProperty = iconButton(QStringLiteral("undo"), QStringLiteral("toolbar_undo"), false);
    Button redoProperty = iconButton(QStringLiteral("redo"), QStringLiteral("toolbar_redo"), false);
    Button saveProperty = iconButton(QStringLiteral("save"), QStringLiteral("toolbar_save"), false);
    // Separate from tools_batch_Property, just as ttsProperty is from tools_TTS_Property: each has
    // its own identifier and state, so changing one leaves the other untouched.
    Button batchProperty = iconButton(QStringLiteral("batch"), QStringLiteral("toolbar_batch"), false);
    Button ttsProperty = iconButton(QStringLiteral("tts"), QStringLiteral("toolbar_TTS"), false);
    Button pptProperty = iconButton(QStringLiteral("ppt"), QStringLiteral("toolbar_ppt"), false);
    Button printProperty = iconButton(QStringLiteral("print"), QStringLiteral("toolbar_print"), false);
    Button fileInfo_Property = iconButton(QStringLiteral("fileInfo"), QStringLiteral("toolbar_fileInfo"), false);
    // Both display flags are off, yet the record is still a drop-down, and setupPropertys gives it
    // the share menu.
    Dropdown shareProperty = dropdown(identifier(QStringLiteral("share")), std::nullopt, QStringLiteral("toolbar_share"), false, false);
    MenuItem share_PDF_Property = menuItem(QStringLiteral("share_PDF"), QStringLiteral("Document"));
    // The field says Flatted but the identifier says share_Flattened, so search for the identifier
    // text and not for the field name.
    MenuItem share_Flatted_Property = menuItem(QStringLiteral("share_Flattened"), QStringLiteral("Flattened Copy"));
    MenuItem share_Original_Property = menuItem(QStringLiteral("share_Original"), QStringLiteral("Original PDF"));
    // The one button of this group that passes true for keepPressed; the others, such as undo and
    // print, pass false.
    Button rightViewProperty = iconButton(QStringLiteral("rightView"), QStringLiteral("toolbar_rightView"), true);

    // --- annotate ---
    const Button highlightProperty = iconButton(QStringLiteral("highlight"), QString(), true);
    // No icon name is given, as for highlight, waveline, strikethrough, note and pen, because the
    // picture is drawn by underlineImage(). A fixed name could not follow the tool's colour.
    const Button UnderlineProperty = iconButton(QStringLiteral("underline"), QString(), true);
    const Button wavelineProperty = iconButton(QStringLiteral("waveline"), QString(), true);
    const Button strikethroughProperty = iconButton(QStringLiteral("strikethrough"), QString(), true);
    // Has a fixed icon by name, so it is not among the six that reloadMarkupPropertyImages() draws
    // again.
    const Button textProperty = iconButton(QStringLiteral("text"), QStringLiteral("markup_text"), true);
    const Button noteProperty = iconButton(QStringLiteral("note"), QString(), true);
    const Button penProperty = iconButton(QStringLiteral("pen"), QString(), true);
    const Button eraserProperty = iconButton(QStringLiteral("eraser"), QStringLiteral("markup_erase"), true);
    const Button rectangleProperty = iconButton(QStringLiteral("rectangle"), QStringLiteral("markup_rectangle"), true);
    const Button circleProperty = iconButton(QStringLiteral("circle"), QStringLiteral("markup_oval"), true);
    const Button arrowProperty = iconButton(QStringLiteral("arrow"), QStringLiteral("markup_arrow"), true);
    const Button lineProperty = iconButton(QStringLiteral("line"), QStringLiteral("markup_line"), true);
    const Button measureProperty = iconButton(QStringLiteral("measure"), QStringLiteral("toolbar_measure"), true);
    const Button stampProperty = iconButton(QStringLiteral("stamp"), QStringLiteral("markup_stamp"), true);
    const Button signProperty = iconButton(QStringLiteral("sign"), QStringLiteral("markup_sign"), true);
    const Button eyeProperty = iconButton(QStringLiteral("eye"), QStringLiteral("markup_show"), true);
    // The one annotate button with keepPressed false; the tools before it pass true.
    const Button continueProperty = iconButton(QStringLiteral("continue"), QStringLiteral("annotation_continue_nor"), false);

    // --- edit ---
    const Button edit_text_Property = textButton(QStringLiteral("edit_text"), QStringLiteral("Add Text"), QStringLiteral("edit_text"), true);
    const Button edit_image_Property = textButton(QStringLiteral("edit_image"), QStringLiteral("Add Image"), QStringLiteral("edit_image"), true);
    const Button edit_link_Property = textButton(QStringLiteral("edit_link"), QStringLiteral("Link"), QStringLiteral("edit_link"), true);
    const Button edit_crop_Property = textButton(QStringLiteral("edit_crop"), QStringLiteral("Crop"), QStringLiteral("edit_crop"), true);
    // Watermark, background, header and footer, and Bates numbers repeat one scheme: a drop-down
    // followed by add, remove, batch add and batch remove entries. Declaring an entry does not
    // place it in a menu; that happens where the menus are set.
    const Dropdown edit_watermark_Property = dropdown(identifier(QStringLiteral("edit_Watermark")), QStringLiteral("Watermark"), QStringLiteral("edit_watermark"));
    MenuItem edit_watermark_add_Property = menuItem(QStringLiteral("edit_addWatermark"), QStringLiteral("Add Watermark"));
    MenuItem edit_watermark_remove_Property = menuItem(QStringLiteral("edit_removeWatermark"), QStringLiteral("Remove Watermark"));
    // The batch identifiers are not formed alike: edit_batch_AddWatermark has a second underscore
    // and edit_batchRemoveWatermark has not. The other three groups repeat this, so copy the text
    // and do not derive one from the other.
    MenuItem edit_watermark_batchAdd_Property = menuItem(QStringLiteral("edit_batch_AddWatermark"), QStringLiteral("Batch Add Watermarks"));
    MenuItem edit_watermark_batchRemove_Property = menuItem(QStringLiteral("edit_batchRemoveWatermark"), QStringLiteral("Batch Remove Watermarks"));
    const Dropdown edit_background_Property = dropdown(identifier(QStringLiteral("edit_BG")), QStringLiteral("Background"), QStringLiteral("edit_background"));
    MenuItem edit_bg_add_Property = menuItem(QStringLiteral("edit_addBG"), QStringLiteral("Add Background"));
    MenuItem edit_bg_remove_Property = menuItem(QStringLiteral("edit_removeBG"), QStringLiteral("Remove Background"));
    MenuItem edit_bg_batchAdd_Property = menuItem(QStringLiteral("edit_batch_AddBG"), QStringLiteral("Batch Add Background"));
    MenuItem edit_bg_batchRemove_Property = menuItem(QStringLiteral("edit_batchRemoveBG"), QStringLiteral("Batch Remove Background"));
    const Dropdown edit_headerfooter_Property = dropdown(identifier(QStringLiteral("edit_HF")), QStringLiteral("Header & Footer"), QStringLiteral("edit_headerfooter"));
    MenuItem edit_hf_add_Property = menuItem(QStringLiteral("edit_addHF"), QStringLiteral("Add Header & Footer"));
    MenuItem edit_hf_remove_Property = menuItem(QStringLiteral("edit_removeHF"), QStringLiteral("Remove Header & Footer"));
    MenuItem edit_hf_batchAdd_Property = menuItem(QStringLiteral("edit_batch_AddHF"), QStringLiteral("Batch Add Header & Footer"));
    MenuItem edit_hf_batchRemove_Property = menuItem(QStringLiteral("edit_batchRemoveHF"), QStringLiteral("Batch Remove Header & Footer"));
    const Dropdown edit_bates_Property = dropdown(identifier(QStringLiteral("edit_Bates")), QStringLiteral("Bates Numbers"), QStringLiteral("edit_bates"));
    MenuItem edit_bates_add_Property = menuItem(QStringLiteral("edit_addBates"), QStringLiteral("Add Bates Numbers"));
    MenuItem edit_bates_remove_Property = menuItem(QStringLiteral("edit_removeBates"), QStringLiteral("Remove Bates Numbers"));
    MenuItem edit_bates_batchAdd_Property = menuItem(QStringLiteral("edit_batch_AddBates"), QStringLiteral("Batch Add Bates Numbers"));
    MenuItem edit_bates_batchRemove_Property = menuItem(QStringLiteral("edit_batchRemoveBates"), QStringLiteral("Batch Remove Bates Numbers"));

    // --- form ---
    const Button form_text_Property = textButton(QStringLiteral("form_text"), QStringLiteral("Text Field"), QStringLiteral("form_text"), true);
    const Button form_checkbox_Property = textButton(QStringLiteral("form_checkbox"), QStringLiteral("Check Box"), QStringLiteral("form_checkbox"), true);
    const Button form_radio_Property = textButton(QStringLiteral("form_radio"), QStringLiteral("Radio Button"), QStringLiteral("form_radio"), true);
    const Button form_list_Property = textButton(QStringLiteral("form_list"), QStringLiteral("List"), QStringLiteral("form_listbox"), true);
    const Button form_dropdown_Property = textButton(QStringLiteral("form_dropdown"), QStringLiteral("Combo Box"), QStringLiteral("form_dropdown"), true);
    const Button form_OK_Property = textButton(QStringLiteral("form_OK"), QStringLiteral("Button"), QStringLiteral("form_OK"), true);
    // Shares its icon with protect_digitalSign_Property but has its own identifier, so a handler
    // can tell which mode the click came from.
    const Button form_digitalSign_Property = textButton(QStringLiteral("form_digitalSign"), QStringLiteral("Digital Signature"), QStringLiteral("protect_digitalSign"), true);
    const Dropdown form_alignment_Property = dropdown(QString(), std::nullopt, QStringLiteral("form_alignment"));
    const Dropdown form_more_Property = dropdown(identifier(QStringLiteral("form_More")), std::nullopt, QStringLiteral("form_more"));
    MenuItem form_alignment_left_Property = menuItem(QStringLiteral("form_Align_Left"), QStringLiteral("Align Left"), QStringLiteral("alignLeft"));
    MenuItem form_alignment_Hori_Property = menuItem(QStringLiteral("form_Align_Hori"), QStringLiteral("Align Vertically"), QStringLiteral("alignXCenter"));
    MenuItem form_alignment_Right_Property = menuItem(QStringLiteral("form_Align_Right"), QStringLiteral("Align Right"), QStringLiteral("alignRight"));
    MenuItem form_alignment_Top_Property = menuItem(QStringLiteral("form_Align_Top"), QStringLiteral("Align Top"), QStringLiteral("alignTop"));
    MenuItem form_alignment_Vert_Property = menuItem(QStringLiteral("form_Align_Vert"), QStringLiteral("Align Horizontally"), QStringLiteral("alignYCenter"));
    MenuItem form_alignment_Bottom_Property = menuItem(QStringLiteral("form_Align_Bottom"), QStringLiteral("Align Bottom"), QStringLiteral("alignBottom"));
    MenuItem form_alignment_Distribute_Vert_Property = menuItem(QStringLiteral("form_Distribute_Vert"), QStringLiteral("Distribute Horizontally"), QStringLiteral("alignHorizonal"));
    MenuItem form_alignment_Distribute_Hori_Property = menuItem(QStringLiteral("form_Distribute_Hori"), QStringLiteral("Distribute Vertically"), QStringLiteral("alignAverageVertical"));
    // The two empty strings fill the places of icon and shortcut, so that tick_Green lands in
    // rightIcon. The record therefore starts ticked, and reloadFormHighlightFieldsState() has to
    // run before the tick reflects the kit's real setting.
    MenuItem form_Highlight_Fields_Property = menuItem(QStringLiteral("form_HighlightFields"), QStringLiteral("Highlight Form Fields"), QString(), QString(), QStringLiteral("tick_Green"));
    MenuItem form_ShowName_Property = menuItem(QStringLiteral("form_ShowName"), QStringLiteral("Display Field Name"), QString(), QString(), QStringLiteral("tick_Green"));
    MenuItem form_ClearForm_Property = menuItem(QStringLiteral("form_ClearForm"), QStringLiteral("Reset Form"));

    // --- fill ---
    const Button fill_tick_Property = iconButton(QStringLiteral("fill_tick"), QStringLiteral("fill_tick"), true);
    const Button fill_fork_Property = iconButton(QStringLiteral("fill_fork"), QStringLiteral("fill_fork"), true);
    const Button fill_rectangle_Property = iconButton(QStringLiteral("fill_rectangle"), QStringLiteral("fill_rectangle"), true);
    const Button fill_line_Property = iconButton(QStringLiteral("fill_line"), QStringLiteral("fill_line"), true);
    const Button fill_dot_Property = iconButton(QStringLiteral("fill_dot"), QStringLiteral("fill_dot"), true);
    const Button fill_date_Property = iconButton(QStringLiteral("fill_date"), QStringLiteral("fill_date"), true);
    // Uses the icon of the annotate sign button, so replacing markup_sign changes both modes,
    // while the identifiers keep the two buttons apart.
    const Button fill_sign_Property = iconButton(QStringLiteral("fill_sign"), QStringLiteral("markup_sign"), true);

    // --- convert ---
    const Button convert_word_Property = textButton(QStringLiteral("convert_word"), QStringLiteral("To Word"), QStringLiteral("convert_word"), false);
    // The convert buttons pass false for keepPressed and act as commands, whereas those of the
    // protect group pass true.
    const Button convert_excel_Property = textButton(QStringLiteral("convert_excel"), QStringLiteral("To Excel"), QStringLiteral("convert_excel"), false);
    const Button convert_ppt_Property = textButton(QStringLiteral("convert_ppt"), QStringLiteral("To PPT"), QStringLiteral("convert_ppt"), false);
    const Button convert_image_Property = textButton(QStringLiteral("convert_image"), QStringLiteral("To Image"), QStringLiteral("convert_image"), false);
    const Dropdown convert_others_Property = dropdown(QString(), QStringLiteral("To Other"), QStringLiteral("form_more"));
    const Button convert_imageToPDF_Property = textButton(QStringLiteral("convert_imageToPDF"), QStringLiteral("Image To PDF"), QStringLiteral("convert_imageToPdf"), false);
    // This and the next five entries are further output formats, declared apart from the To Other
    // drop-down. Declaration order decides construction and the allPropertys() list, not the place
    // in a menu.
    MenuItem convert_RTF_property = menuItem(QStringLiteral("convert_RTF"), QStringLiteral("To RTF"), QStringLiteral("convert_rtf"));
    MenuItem convert_CSV_property = menuItem(QStringLiteral("convert_CSV"), QStringLiteral("To CSV"), QStringLiteral("convert_csv"));
    MenuItem convert_HTML_property = menuItem(QStringLiteral("convert_HTML"), QStringLiteral("To HTML"), QStringLiteral("convert_html"));
    MenuItem convert_Text_property = menuItem(QStringLiteral("convert_Text"), QStringLiteral("To Text"), QStringLiteral("convert_text"));
    // Case is part of the icon name: convert_Json and convert_Markdown have a capital, unlike
    // convert_rtf, convert_csv, convert_html and convert_text.
    MenuItem convert_Json_property = menuItem(QStringLiteral("convert_Json"), QStringLiteral("To Json"), QStringLiteral("convert_Json"));
    MenuItem convert_Markdown_property = menuItem(QStringLiteral("convert_Markdown"), QStringLiteral("To Markdown"), QStringLiteral("convert_Markdown"));

    // --- protect ---
    const Button protect_redact_Property = textButton(QStringLiteral("protect_redact"), QStringLiteral("Redact"), QStringLiteral("protect_redact"), true);
    const Button protect_security_Property = textButton(QStringLiteral("protect_security"), QStringLiteral("Set Passwords"), QStringLiteral("protect_security"), true);
    const Button protect_removeSecurity_Property = textButton(QStringLiteral("protect_removeSecurity"), QStringLiteral("Remove Passwords"), QStringLiteral("protect_security_remove"), true);
    const Button protect_digitalSign_Property = textButton(QStringLiteral("protect_digitalSign"), QStringLiteral("Digital Signature"), QStringLiteral("protect_digitalSign"), true);
    const Button protect_validate_Property = textButton(QStringLiteral("protect_validate_signatures"), QStringLiteral("Validate Signature"), QStringLiteral("protect_digitalSign_validate"), true);

    // --- tools ---
    const Button tools_ExtractText_Property = textButton(QStringLiteral("tools_ExtractText"), QStringLiteral("Extract Text from Selection"), QStringLiteral("tools_ExtractText"), true);
    // The only button of the tools group with keepPressed false; its counterpart in the scan group
    // does the same.
    const Button tools_OCR_Property = textButton(QStringLiteral("tools_OCR"), QStringLiteral("OCR"), QStringLiteral("tools_OCR"), false);
    const Button tools_merge_Property = textButton(QStringLiteral("tools_merge"), QStringLiteral("Merge"), QStringLiteral("tools_merge"), true);
    const Dropdown tools_compress_Property = dropdown(QString(), QStringLiteral("Compress"), QStringLiteral("tools_compress"));
    // This entry carries the middle part tools_compress, so ZQPDFToolbar_tools_compress_Identifier
    // means compressing the current document.
    MenuItem tools_compress_compress_Property = menuItem(QStringLiteral("tools_compress"), QStringLiteral("Current Document"));
    MenuItem tools_compress_batchCompress_Property = menuItem(QStringLiteral("tools_batch_compress"), QStringLiteral("Batch Compress"));
    // The identifiers of the two entries extend this one's middle part with _side and _Overlay, so
    // a test on the prefix would match all three; compare whole identifiers.
    const Dropdown tools_compare_Property = dropdown(identifier(QStringLiteral("tools_compare")), QStringLiteral("Compare"), QStringLiteral("tools_compare"));
    MenuItem tools_compare_Side_Property = menuItem(QStringLiteral("tools_compare_side"), QStringLiteral("Side-by-Side View"));
    MenuItem tools_compare_Overlay_Property = menuItem(QStringLiteral("tools_compare_Overlay"), QStringLiteral("Compare by File Overlay"));
    const Button tools_extractImage_Property = textButton(QStringLiteral("tools_extractImage"), QStringLiteral("Extract Images"), QStringLiteral("tools_extractImg"), true);
    const Button tools_TTS_Property = textButton(QStringLiteral("tools_TTS"), QStringLiteral("TTS"), QStringLiteral("tools_TTS"), true);
    const Button tools_batch_Property = textButton(QStringLiteral("tools_batch"), QStringLiteral("Batch"), QStringLiteral("tools_batch"), true);
    const Button tools_AITools_Property = textButton(QStringLiteral("tools_AITools"), QStringLiteral("AI Tools"), QStringLiteral("tools_AITools"), true);

    // --- scan ---
    const Button scan_extractText_Property = textButton(QStringLiteral("scan_extractText"), QStringLiteral("Extract Text from Selection"), QStringLiteral("tools_ExtractText"), true);
    // Has the same icon as tools_OCR_Property but is a separate record, so code that changes the
    // state of OCR must visit both.
    const Button scan_OCR_Property = textButton(QStringLiteral("scan_OCR"), QStringLiteral("Convert to editable PDF (OCR)"), QStringLiteral("tools_OCR"), false);
    const Button scan_imageCorrection_Property = textButton(QStringLiteral("scan_imageCorrection"), QStringLiteral("Image correction"), QStringLiteral("scan_imageCorrection"), true);
    // A record added here or in another section does not join allPropertys() by itself, since C++
    // cannot list the fields of a class; it has to be added there by hand.
    const Button scan_imageEnhancement_Property = textButton(QStringLiteral("scan_imageEnhancement"), QStringLiteral("Image enhancement"), QStringLiteral("scan_enhancement"), true);

    // Every record above, in declaration order.
    ZQToolbarItems allPropertys() const;

private:
    // Runs during construction, when the fields declared after selectZoomProperty do not exist
    // yet; being static, it has no manager whose unfinished fields it could read.
    static std::shared_ptr<ComponentSelectZoomProperty> zoomSelect();

    // Empty until construction fills it. It shares ownership of the records, so one of them lives
    // on while either a list or its field holds it.
    ZQToolbarItems m_totalRightPropertys;
    // Refers to the same records as the list above. Copying this QList is cheap and copies only
    // pointers, so a copy taken for a loop still reaches the live records.
    ZQToolbarItems m_validRightPropertys;
};
