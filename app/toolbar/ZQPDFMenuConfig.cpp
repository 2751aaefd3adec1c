/*
 * Builds the entries of the page view's context menus as ComponentMenuitemProperty objects, each
 * with a looked-up text, an identifier and the data its handler will need. A caller hands a list
 * of identifiers to menuItemPropertys, which finds the maker for each in a table and returns the
 * entries with the height for the menu. The makers rest on a few helpers: entry builds one item,
 * header builds an item with its sub-entries, and subEntry finds one of those again so that it can
 * be ticked or greyed out. Ticks, greying and changing texts are read from the view, the user
 * defaults and the shared kit settings while the entry is built, so a menu shows the state of that
 * moment and has to be built again to show a newer one.
 */
#include "toolbar/ZQPDFMenuConfig.h"

#include "annotations/TPDFAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "shell/ZQPDFChangeNotification.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "preferences/UserDefaults.h"
#include "presentation/TPDFViewAutoFlow.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "text/TPDFSelection.h"
#include "widgets/ZQShortcutText.h"
#include "widgets/ZQToolbarImages.h"

#include <functional>
#include <vector>

namespace {

using Item = ZQPDFMenuConfig::Item;

// What an entry carries for the handler.
enum class Carry { none, event, view, pair };

// Puts the common prefix before a short name, so "Normal_Copy" becomes
// "PDFViewMenuIdentifier_Normal_Copy". Building, sub-entry lookup and the maker table all go
// through here, so the tables below hold only short names while callers of menuItemPropertys pass
// the full form. Names have to stay Latin-1 because of QLatin1String.
QString menuIdentifier(const char* name)
{
    return QStringLiteral("PDFViewMenuIdentifier_") + QLatin1String(name);
}

// Gives an entry its own copy of the mouse event. Qt's event object is only good while it is being
// delivered, but an entry may be chosen after that, so the caller's pointer must not be stored.
QVariant eventCopy(const QMouseEvent* event)
{
    // Without an event the variant stays invalid, which a handler can tell apart from a real
    // event.
    if (!event)
        return {};
    // clone() allocates a new event on the heap, and ZQMenuEvent takes it from here.
    return QVariant::fromValue(ZQMenuEvent(static_cast<QMouseEvent*>(event->clone())));
}

// A null view becomes an invalid variant instead of a valid one that holds a null pointer. The
// variant stores the bare pointer, so an entry does not keep the view alive.
QVariant viewObject(TPDFListView* view)
{
    return view ? QVariant::fromValue(view) : QVariant();
}

// Turns the carry kind into the variant stored in the entry. An argument that the kind does not
// call for is ignored, which is why many callers pass nullptr for the view.
QVariant carried(Carry carry, const QMouseEvent* event, TPDFListView* view)
{
    switch (carry) {
    case Carry::event:
        return eventCopy(event);
    case Carry::view:
        return viewObject(view);
    case Carry::pair:
        // Both keys are present even when the view or the event is null; the value under the key
        // is then an invalid variant. Handlers look the two up by these exact key strings.
        return QVariantMap{{QStringLiteral("Object"), viewObject(view)}, {QStringLiteral("theEvent"), eventCopy(event)}};
    // Leaves the switch for the empty variant below. With no default label, a compiler that checks
    // enum switches can point out a kind added later.
    case Carry::none:
        break;
    }
    return {};
}

// A new entry: the text looked up, the shortcut in this desktop's notation.
Item entry(const QString& identifier, const QString& text, const char16_t* shortcut, const QVariant& object)
{
    // Stays without a value when the shortcut is null or an empty literal, so an entry with no
    // shortcut differs from one with an empty text.
    std::optional<QString> keys;
    if (shortcut && *shortcut)
        keys = ZQShortcutText::nativeText(QString::fromUtf16(shortcut));
    // The text is translated here, so callers pass the untranslated key. A text that is already
    // translated, or that holds the user's own words, should not come this way;
    // searchTextItemPropertyWithTheEvent builds its item directly for that reason.
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, keys, appLocalizedString(text),
                                                       identifier, object);
}

// Short form for the single entries: it adds the identifier prefix and packs the event or the view
// according to the carry kind, then hands over to the overload above. The text is read as UTF-8.
Item entry(const char* name, const char* text, const char16_t* shortcut, Carry carry, const QMouseEvent* event,
           TPDFListView* view)
{
    return entry(menuIdentifier(name), QString::fromUtf8(text), shortcut, carried(carry, event, view));
}

// The chosen entry shows the check mark at its right.
void markChosen(const Item& item, bool chosen)
{
    // A false value leaves the item as it is and does not take an icon away, so this suits freshly
    // built entries and not the switching of an old one. The item must not be null when chosen is
    // true.
    if (chosen)
        item->righticon = ZQToolbarImages::named(ZQPDFMenuConfig::kSelectedImageName);
}

// One row of a sub-menu table. When text is null the other two members are not read, so a divider
// is written as three nulls. A null shortcut on a normal row means that none is shown.
struct Sub {
    const char* text;     // null: a divider
    const char16_t* shortcut;
    const char* name;
};

// Builds a parent entry and its children in table order. The parent and the children get separate
// objects: Zoom, for instance, gives the view to its children and nothing to the parent, while
// Font gives it to both. The parent itself never has a shortcut.
Item header(const char* name, const char* text, const QVariant& object, const std::vector<Sub>& subs,
            const QVariant& subObject)
{
    Item item = entry(menuIdentifier(name), QString::fromUtf8(text), nullptr, object);
    // Each row yields a new item, dividers included, while all normal rows receive the same
    // subObject.
    for (const Sub& sub : subs) {
        Item child = sub.text ? entry(menuIdentifier(sub.name), QString::fromUtf8(sub.text), sub.shortcut, subObject)
                              : ComponentMenuitemProperty::divider();
        // Parent and child are linked in both directions. Code that appends a child by hand, as
        // the AI menu does, has to set both links too.
        child->superProperty = item;
        item->subPropertys.append(child);
    }
    return item;
}

// Finds a direct child by its short name; children nested deeper are not searched. The result is
// null when no row has that name, and the callers below use it without a check, so a name given
// here must be spelled exactly as in the table passed to header.
Item subEntry(const Item& header, const char* name)
{
    for (const Item& child : header->subPropertys)
        if (child->identifier == menuIdentifier(name))
            return child;
    return nullptr;
}

// With no view the notes count as visible, so annotation entries stay enabled and the toggle
// offers to hide.
bool notesHidden(TPDFListView* view)
{
    return view && view->hideNotes();
}

// A markup or shape entry, greyed out while the view hides annotations.
Item annotationEntry(const char* name, const char* text, const char16_t* shortcut, const QMouseEvent* event,
                     TPDFListView* view)
{
    // The view is only needed for the greyed state, so it is not put into the entry: the handler
    // receives the event alone.
    Item item = entry(name, text, shortcut, Carry::event, event, nullptr);
    item->isDisabled = notesHidden(view);
    return item;
}

// Looks the page's index up in the document shown by the view. A missing view, page or document
// counts as no bookmark, so the caller then offers to add one.
bool hasBookmark(TPDFListView* view, const std::shared_ptr<TPDFPage>& page)
{
    if (!view || !page)
        return false;
    const std::shared_ptr<TPDFDocument> document = view->document();
    return document && document->bookmarkForPageIndex(page->pageIndexInteger());
}

// The first characters of a selection's text, with "..." when it was longer.
QString searchFragment(const QString& text)
{
    // The limit counts whole Unicode code points, not UTF-16 units, so a character outside the
    // basic plane, such as an emoji, is never cut in half. A text of 25 code points comes back
    // unchanged; one of 30 gives its first 25 plus three dots, 28 in all.
    constexpr qsizetype kLimit = 25;
    const QList<uint> characters = text.toUcs4();
    if (characters.size() <= kLimit)
        return text;
    // toUcs4 yields uint while fromUcs4 takes char32_t. Both hold one 32-bit code point, so the
    // cast only changes the pointer's type.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), kLimit) +
           QStringLiteral("...");
}

}  // namespace

// --- entries with sub-entries ---

Item ZQPDFMenuConfig::aiMenuItemPropertyWithTheEvent(Event)
{
    // The table ends with a divider because the window sub-menu is appended after it further down.
    // Without that append the menu would end in a divider.
    Item item = header("Normal_AITool", "AI Tools", {},
                       {{"AI Rewrite", nullptr, "Normal_AIRewrite"},
                        {"AI Proofread", nullptr, "Normal_AIProofread"},
                        {"AI Translate", nullptr, "Normal_AITranslate"},
                        {nullptr, nullptr, nullptr}},
                       {});
    // The same functions in the AI tools window, which keeps its conversation beside every tab.
    Item window = header("Normal_AIWindow", "In AI Tools Window", {},
                         {{"AI Summarize", nullptr, "Normal_AIWindowSummarize"},
                          {"AI Rewrite", nullptr, "Normal_AIWindowRewrite"},
                          {"AI Proofread", nullptr, "Normal_AIWindowProofread"},
                          {"AI Translate", nullptr, "Normal_AIWindowTranslate"}},
                         {});
    // The nested menu is itself a header, so it is linked to its parent by hand. Its children
    // share texts with the rows above, and only the "Normal_AIWindow" names let a handler tell the
    // two sets apart.
    window->superProperty = item;
    item->subPropertys.append(window);
    return item;
}

Item ZQPDFMenuConfig::viewModeMenuItemPropertyWithTheEvent(Event, View listView)
{
    Item item = header("Normal_ViewTools", "Tool Mode", {},
                       {{"Select", u"⌥1", "Normal_SelectTool"},
                        {"Scroll", u"⌥2", "Normal_MoveTool"},
                        {"Content Selection", u"⌥3", "Normal_TextTool"},
                        {"Magnify", u"⌥4", "Normal_MagnifyTool"},
                        {"Area Zoom", u"⌥5", "Normal_SelectZoomTool"}},
                       {});
    // The tick depends on the view's mode, so without a view the five tools are returned with none
    // ticked.
    if (!listView)
        return item;
    // The page view's tool modes of the view tools.
    static const std::vector<std::pair<int64_t, const char*>> byToolMode = {
        {4, "Normal_SelectTool"}, {1, "Normal_MoveTool"}, {3, "Normal_TextTool"},
        {2, "Normal_MagnifyTool"}, {5, "Normal_SelectZoomTool"}};
    // The mode numbers do not follow the order of the menu, hence the table: mode 3 ticks
    // "Normal_TextTool", and mode 4 ticks the first row. The numbers differ from each other, so at
    // most one row is ticked, and a mode that is not listed ticks none.
    for (const auto& [mode, name] : byToolMode)
        if (listView->toolMode() == mode)
            markChosen(subEntry(item, name), true);
    return item;
}

Item ZQPDFMenuConfig::pageViewMenuItemPropertyWithTheEvent(Event, View listView)
{
    Item item = header("Normal_PageView", "PDF Display", {},
                       {{"Single Page", u"⌃⌘1", "Normal_Single"},
                        {"Single Page Continuous", u"⌃⌘2", "Normal_SingleContinuous"},
                        {"Two Pages", u"⌃⌘3", "Normal_TwoPages"},
                        {"Two Pages Continuous", u"⌃⌘4", "Normal_TwoPagesContinuous"},
                        {"Book Mode", nullptr, "Normal_BookMode"}},
                       viewObject(listView));
    // Single Page is the fallback, so one row is ticked even when there is no view.
    const char* chosen = "Normal_Single";
    if (listView) {
        // Book mode is tested before the scroll direction and only counts when two pages are shown
        // side by side. Direction 0 stands for the continuous layouts. Two-up without book and
        // with direction 0 thus ticks Two Pages Continuous, and any other direction ticks Two
        // Pages.
        if (listView->displayTwoUp())
            chosen = listView->displaysAsBook()            ? "Normal_BookMode"
                     : listView->displayDirection() == 0 ? "Normal_TwoPagesContinuous"
                                                         : "Normal_TwoPages";
        else
            chosen = listView->displayDirection() == 0 ? "Normal_SingleContinuous" : "Normal_Single";
    }
    markChosen(subEntry(item, chosen), true);
    return item;
}

Item ZQPDFMenuConfig::scaleViewMenuItemPropertyWithTheEvent(Event, View listView)
{
    // No zoom row is ticked, whatever the current scale. The view goes to the five children; the
    // parent carries nothing.
    return header("Normal_Scale", "Zoom", {},
                  {{"Fit Width", u"⌘1", "Normal_ScaleWidth"},
                   {"Fit Height", u"⌘2", "Normal_ScalePage"},
                   {"Actual Size", u"⌘0", "Normal_ScaleOrg"},
                   {"Zoom In", u"⌘+", "Normal_ScaleZoomIn"},
                   {"Zoom Out", u"⌘-", "Normal_ScaleZoomOut"}},
                  viewObject(listView));
}

Item ZQPDFMenuConfig::pageRotateMenuItemPropertyWithTheEvent(Event theEvent, View listView)
{
    // Both children need the view and the event, so they get the pair map. It is made once, so the
    // event is cloned a single time and the two rows share the result.
    return header("Normal_PageRotate", "Rotate Page", {},
                  {{"Rotate Left", u"⌘L", "Normal_RotateLeft"}, {"Rotate Right", u"⌘R", "Normal_RotateRight"}},
                  carried(Carry::pair, theEvent, listView));
}

Item ZQPDFMenuConfig::pageNumMenuItemPropertyWithTheEvent(Event, View listView)
{
    // The first four names lack the "Normal_" part that the other rows have, so their full
    // identifiers end in "PageNext", "PagePrevious", "PageFirst" and "PageLast". Handlers have to
    // match them in that form.
    return header("Normal_PageNum", "Page", {},
                  {{"Next Page", u"▶", "PageNext"},
                   {"Previous Page", u"◀", "PagePrevious"},
                   {"First", u"⌘▲", "PageFirst"},
                   {"Last", u"⌘▼", "PageLast"},
                   {nullptr, nullptr, nullptr},
                   {"Go To Page…", u"⌥⌘G", "Normal_EnterPageNum"},
                   {nullptr, nullptr, nullptr},
                   {"Forward", u"⌘[", "Normal_PageForward"},
                   {"Backward", u"⌘]", "Normal_PageBack"}},
                  viewObject(listView));
}

Item ZQPDFMenuConfig::sortAnnotationMenuItemPropertyWithTheEvent(Event, View listView)
{
    Item item = header("Normal_SortAnnotation", "Layer Order", {},
                       {{"Bring to Front", nullptr, "Normal_SortFirstAnnotation"},
                        {"Bring Forward", nullptr, "Normal_SortTopAnnotation"},
                        {"Send Backward", nullptr, "Normal_SortBottomAnnotation"},
                        {"Send to Back", nullptr, "Normal_SortLastAnnotation"}},
                       viewObject(listView));
    // Whether the first selected annotation is already on top, or at the bottom, of its page.
    bool top = true;
    // Both flags start as true, so with no view or no selected annotation all four rows are greyed
    // out.
    bool bottom = true;
    const TPDFListView::AnnotationList active = listView ? listView->activeAnnotations() : TPDFListView::AnnotationList();
    if (!active.empty()) {
        const std::shared_ptr<TPDFAnnotation>& first = active.front();
        const std::shared_ptr<TPDFPage> page = first->page();
        // Null when the annotation has no page or the page has no annotations. The two flags then
        // become false and the four rows stay enabled.
        const auto* list = page && page->annotations() && !page->annotations()->empty() ? &*page->annotations() : nullptr;
        // The page's list runs from bottom to top, so its last element is the front-most one. With
        // A, B, C on the page and C selected, top is true and bottom false: the two rows that
        // bring forward are greyed and the two that send back are not. A lone annotation is both,
        // which greys all four.
        top = list && list->back() == first;
        bottom = list && list->front() == first;
    }
    subEntry(item, "Normal_SortFirstAnnotation")->isDisabled = top;
    subEntry(item, "Normal_SortTopAnnotation")->isDisabled = top;
    subEntry(item, "Normal_SortBottomAnnotation")->isDisabled = bottom;
    subEntry(item, "Normal_SortLastAnnotation")->isDisabled = bottom;
    return item;
}

Item ZQPDFMenuConfig::splitViewMenuItemPropertyWithTheEvent(Event, View listView)
{
    Item item = header("Split_ViewMode", "Split View", {},
                       {{"Vertical", nullptr, "Split_ViewVerticalMode"},
                        {"Horizontal", nullptr, "Split_ViewHorizontalMode"},
                        {"Single", nullptr, "Split_ViewSingleMode"}},
                       viewObject(listView));
    // Mode 2 is the vertical split and mode 1 the horizontal one. Any other value, and a missing
    // view, leaves the rows without a tick.
    if (listView) {
        markChosen(subEntry(item, "Split_ViewVerticalMode"), listView->viewSplitMode() == 2);
        markChosen(subEntry(item, "Split_ViewHorizontalMode"), listView->viewSplitMode() == 1);
    }
    return item;
}

Item ZQPDFMenuConfig::objectAlightPropertyWithTheEvent(Event, View listView)
{
    // Kept in a local vector, unlike the fixed tables of the other menus, because rows may be
    // added before the header is built.
    std::vector<Sub> subs = {{"Align Left", nullptr, "Normal_LeftAlight"},
                             {"Align Vertically", nullptr, "Normal_VerticallyAlight"},
                             {"Align Right", nullptr, "Normal_RightAlight"},
                             {nullptr, nullptr, nullptr},
                             {"Align Top", nullptr, "Normal_TopAlight"},
                             {"Align Horizontally", nullptr, "Normal_HorizontallyAlight"},
                             {"Align Bottom", nullptr, "Normal_BottomAlight"}};
    // Distributing needs three objects: annotations, else content-editing areas (which this
    // page view does not select yet).
    if (listView && listView->activeAnnotations().size() >= 3) {
        // The divider goes in first to set the distribute rows off from the aligning ones. With
        // three annotations selected the menu has ten rows, dividers included; with two it has the
        // seven above.
        subs.push_back({nullptr, nullptr, nullptr});
        subs.push_back({"Distribute Vertically", nullptr, "Normal_DistributeVertically"});
        subs.push_back({"Distribute Horizontally", nullptr, "Normal_DistributeHorizontally"});
    }
    return header("Normal_Aligning", "Align", viewObject(listView), subs, viewObject(listView));
}

Item ZQPDFMenuConfig::exportPropertyWithTheEvent(Event, View listView)
{
    return header("Normal_Export", "Export", viewObject(listView),
                  {{"JPG", nullptr, "Normal_ExportJPG"}, {"PNG", nullptr, "Normal_ExportPNG"}, {"PDF", nullptr, "Normal_ExportPDF"}},
                  viewObject(listView));
}

Item ZQPDFMenuConfig::editFontPropertyWithTheEvent(Event, View listView)
{
    // Parent and children all carry the view. Bold and Italic are not ticked here for the font in
    // use.
    return header("Edit_Font", "Font", viewObject(listView),
                  {{"Bold", u"⌘B", "Edit_FontBold"},
                   {"Italic", u"⌘I", "Edit_FontItalic"},
                   {nullptr, nullptr, nullptr},
                   {"Bigger", u"⌥⌘+", "Edit_FontZoomIn"},
                   {"Smaller", u"⌥⌘-", "Edit_FontZoomOut"},
                   {nullptr, nullptr, nullptr},
                   {"Font Color", u"⇧⌘C", "Edit_FontColor"}},
                  viewObject(listView));
}

Item ZQPDFMenuConfig::editFontNamePropertyWithTheEvent(Event, View listView)
{
    return header("Edit_FontName", "Default Style", viewObject(listView),
                  {{"H1 Headline", nullptr, "Edit_FontH1Name"},
                   {"H2 Title", nullptr, "Edit_FontH2Name"},
                   {"H3 Subtitle", nullptr, "Edit_FontH3Name"},
                   {"B1 Text", nullptr, "Edit_FontB1Name"},
                   {"B2 Small Text", nullptr, "Edit_FontB2Name"},
                   {"B3 Description", nullptr, "Edit_FontB3Name"}},
                  viewObject(listView));
}

Item ZQPDFMenuConfig::editFontAlighPropertyWithTheEvent(Event, View listView)
{
    return header("Edit_FontAlight", "Text Alignment", viewObject(listView),
                  {{"Align Left", u"⌘{", "Edit_FontLeftAlight"},
                   {"Center", u"⌘|", "Edit_FontCenterAlight"},
                   {"Align Right", u"⌘}", "Edit_FontRightAlight"},
                   {"Align Both Ends", nullptr, "Edit_FontJustAlight"}},
                  viewObject(listView));
}

// --- single entries ---

Item ZQPDFMenuConfig::copyItemPropertyWithTheEvent(Event e) { return entry("Normal_Copy", "Copy", u"⌘C", Carry::event, e, nullptr); }
// Shows the same shortcut as the plain Copy entry; the two differ by identifier and text.
Item ZQPDFMenuConfig::copyTextItemPropertyWithTheEvent(Event e) { return entry("Normal_CopyText", "Copy Text", u"⌘C", Carry::event, e, nullptr); }
Item ZQPDFMenuConfig::cutPropertyWithTheEvent(Event e) { return entry("Normal_Cut", "Cut", u"⌘X", Carry::event, e, nullptr); }
// The identifier is spelled "Normal_Past" here and in the maker table. Changing it means changing
// both, along with every place that lists or handles it.
Item ZQPDFMenuConfig::pasteNumMenuItemPropertyWithTheEvent(Event e) { return entry("Normal_Past", "Paste", u"⌘V", Carry::event, e, nullptr); }
Item ZQPDFMenuConfig::deletePropertyWithTheEvent(Event e) { return entry("Normal_Delete", "Delete", u"⌫", Carry::event, e, nullptr); }
// Three entries share the text Select All and the same shortcut: this one, the form one below and
// "Edit_SelectAll". The identifier alone tells them apart. This one and the form one carry the
// pair, the third the view only.
Item ZQPDFMenuConfig::seletAllMenuItemPropertyWithTheEvent(Event e, View v) { return entry("Normal_SelectAllText", "Select All", u"⌘A", Carry::pair, e, v); }
Item ZQPDFMenuConfig::selectAllFormItemPropertyWithTheEvent(Event e, View v) { return entry("Normal_SelectAllForm", "Select All", u"⌘A", Carry::pair, e, v); }
Item ZQPDFMenuConfig::selectAllAnnoationItemPropertyWithTheEvent(Event e, View v) { return entry("Normal_SelectAllAnnotation", "Select All Annotations", u"⌥⌘A", Carry::pair, e, v); }

Item ZQPDFMenuConfig::showAnnoationItemPropertyWithTheEvent(Event e, View v)
{
    // The text names what a click will do, not the present state: while notes are hidden it reads
    // Show Annotations.
    return entry("Normal_ShowAnnotation", notesHidden(v) ? "Show Annotations" : "Hide Annotations", nullptr, Carry::view, e, v);
}

Item ZQPDFMenuConfig::addBookMenuItemPropertyWithTheEvent(Event e, View v, const std::shared_ptr<TPDFPage>& page)
{
    // A page passed in wins. Otherwise the page is looked up under the mouse, which needs both the
    // view and the event. The event's position is relative to the widget that received it and is
    // passed on unchanged, so it has to be in the view's own coordinates.
    std::shared_ptr<TPDFPage> target = page;
    if (!target && v && e)
        target = v->pageForPoint(e->position(), true);
    // Holds the shared pointer, so the page lives at least as long as the entry. With no page
    // found the object is invalid and the text below falls back to Add Bookmark.
    const QVariant object = target ? QVariant::fromValue(target) : QVariant();
    return entry(menuIdentifier("Normal_AddBook"),
                 hasBookmark(v, target) ? QStringLiteral("Remove Bookmark") : QStringLiteral("Add Bookmark"), nullptr, object);
}

Item ZQPDFMenuConfig::readerModeItemPropertyWithTheEvent(Event e)
{
    // A setting that was never stored counts as off. As with the annotation toggle, the text names
    // the action, so it says Read Mode Off while read mode is on.
    const bool reading = userDefaultsBool(kReadModeKey).value_or(false);
    return entry("Normal_ReadMode", reading ? "Read Mode Off" : "Read Mode On", nullptr, Carry::event, e, nullptr);
}

Item ZQPDFMenuConfig::scrollMenuItemPropertyWithTheEvent(Event e, View v)
{
    Item item = entry("Normal_AutoScroll", "Auto Scroll", nullptr, Carry::event, e, nullptr);
    // The null test has to come first because the view is dereferenced for the call.
    markChosen(item, v && isAutoFlowOn(*v));
    return item;
}

Item ZQPDFMenuConfig::hightLinkMenuItemPropertyWithTheEvent(Event e)
{
    Item item = entry("Normal_HightLink", "Highlight Links", nullptr, Carry::event, e, nullptr);
    // This setting and the form one below are read from the shared kit configuration, not from a
    // view, so the tick is the same for every document. That is why neither maker takes a view.
    markChosen(item, TPDFKitConfig::sharedInstance().enableLinkFieldHighlight());
    return item;
}

Item ZQPDFMenuConfig::hightFormMenuItemPropertyWithTheEvent(Event e)
{
    Item item = entry("Normal_HightForm", "Highlight Form Fields", nullptr, Carry::event, e, nullptr);
    markChosen(item, TPDFKitConfig::sharedInstance().enableFormFieldHighlight());
    return item;
}

Item ZQPDFMenuConfig::resetFormItemPropertyWithTheEvent(Event e, View v) { return entry("Normal_RestForm", "Reset Form", nullptr, Carry::view, e, v); }

Item ZQPDFMenuConfig::showFormNameItemPropertyWithTheEvent(Event e, View v)
{
    Item item = entry("Normal_ShowFormName", "Display Field Name", nullptr, Carry::view, e, v);
    markChosen(item, v && v->showFormFieldName());
    return item;
}

Item ZQPDFMenuConfig::searchItemPropertyWithTheEvent(Event e) { return entry("Normal_Search", "Search", u"⌘F", Carry::event, e, nullptr); }

// Shows the start of the selected text in the menu, for example Search "invoice". With no view, no
// selection or a selection without text, the quotes stay empty.
Item ZQPDFMenuConfig::searchTextItemPropertyWithTheEvent(Event, View v)
{
    QString fragment;
    if (v && v->currentSelection())
        fragment = v->currentSelection()->string().value_or(QString());
    // Only the word Search is translated; the selected text is added afterwards as it is.
    const QString text = appLocalizedString(QStringLiteral("Search")) + QStringLiteral(" \"") +
                         searchFragment(fragment) + QStringLiteral("\"");
    // Built without entry(), which would look the whole text up again, selection included. The
    // entry shows no shortcut and carries the view, from which a handler can read the full
    // selection instead of the shortened one.
    Item item = std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                            ComponentState::normal, std::nullopt, std::nullopt,
                                                            std::nullopt, text, menuIdentifier("Normal_SearchText"),
                                                            viewObject(v));
    return item;
}

Item ZQPDFMenuConfig::printPropertyWithTheEvent(Event e, View v) { return entry("Normal_Print", "Print", u"⌘P", Carry::view, e, v); }
Item ZQPDFMenuConfig::propertieItemPropertyWithTheEvent(Event e, View v) { return entry("Normal_Properties", "Properties...", u"⌘D", Carry::view, e, v); }
Item ZQPDFMenuConfig::hightMarkItemPropertyWithTheEvent(Event e, View v) { return annotationEntry("Normal_Hight", "Highlight", u"⌃⌘H", e, v); }
Item ZQPDFMenuConfig::underLineItemPropertyWithTheEvent(Event e, View v) { return annotationEntry("Normal_Underline", "Underline", u"⌃⌘U", e, v); }
Item ZQPDFMenuConfig::squigglyItemPropertyWithTheEvent(Event e, View v) { return annotationEntry("Normal_Squiggly", "Squiggly", u"⌃⌘V", e, v); }
// The key bound to strike-out is Control-Command-S; the entry shows that one.
Item ZQPDFMenuConfig::strikethroughItemPropertyWithTheEvent(Event e, View v) { return annotationEntry("Normal_StrikeOut", "Strikethrough", u"⌃⌘S", e, v); }
Item ZQPDFMenuConfig::squareItemPropertyWithTheEvent(Event e, View v) { return annotationEntry("Normal_Square", "Rectangle", u"⌃⌘R", e, v); }
Item ZQPDFMenuConfig::circleItemPropertyWithTheEvent(Event e, View v) { return annotationEntry("Normal_Circle", "Circle", u"⌃⌘O", e, v); }
Item ZQPDFMenuConfig::addOutlineItemPropertyWithTheEvent(Event e) { return entry("Normal_AddOutLine", "Add Outline Item", nullptr, Carry::event, e, nullptr); }
Item ZQPDFMenuConfig::ttsItemPropertyWithTheEvent(Event e) { return entry("Normal_TTS", "TTS", nullptr, Carry::event, e, nullptr); }
Item ZQPDFMenuConfig::showPopPropertyWithTheEvent(Event e) { return entry("Normal_ShowPopUI", "Display Floating Toolbar", nullptr, Carry::event, e, nullptr); }
// The view parameter goes unused, here and in the two makers below and above that leave it
// unnamed; the entry carries the event alone.
Item ZQPDFMenuConfig::linkReadPropertyWithTheEvent(Event e, View) { return entry("Normal_LinkReade", "Preview", nullptr, Carry::event, e, nullptr); }
Item ZQPDFMenuConfig::editContentPropertyWithTheEvent(Event e, View) { return entry("Normal_Content", "Edit Note", nullptr, Carry::event, e, nullptr); }
Item ZQPDFMenuConfig::redactPropertiesPropertyWithTheEvent(Event e, View v) { return entry("Normal_RedactProperties", "Properties...", nullptr, Carry::view, e, v); }
Item ZQPDFMenuConfig::redactApplyPropertyWithTheEvent(Event e, View v) { return entry("Redact_Apply", "Apply Redactions", nullptr, Carry::view, e, v); }
Item ZQPDFMenuConfig::redactMultiPagePropertyWithTheEvent(Event e, View v) { return entry("Redact_Multipage", "Repeat Mark Across Pages", nullptr, Carry::view, e, v); }
Item ZQPDFMenuConfig::redactDefaultPropertyWithTheEvent(Event e, View v) { return entry("Redact_Default", "Make Current Properties Default", nullptr, Carry::view, e, v); }
Item ZQPDFMenuConfig::applyToPagesPropertyWithTheEvent(Event e, View v) { return entry("Apply_ToPages", "Apply to Multiple Pages", nullptr, Carry::view, e, v); }
// The split view keeps its sync and bottom-bar flags itself once it is built; until then neither is on.
Item ZQPDFMenuConfig::splitSyncPropertyWithTheEvent(Event e, View v) { return entry("Split_Sync", "Sync Scroll and Zoom (Split View)", nullptr, Carry::view, e, v); }
Item ZQPDFMenuConfig::showBarPropertyWithTheEvent(Event e, View v) { return entry("Split_ShowBar", "Show Bottom Toolbar", nullptr, Carry::view, e, v); }
// Carries the event, while the other single "Edit_" entries that follow carry the view, so its
// handler must read a different type from the object.
Item ZQPDFMenuConfig::editPastPropertyWithTheEvent(Event e, View) { return entry("Edit_Paste", "Paste", u"⌘V", Carry::event, e, nullptr); }
Item ZQPDFMenuConfig::editPastNoStylePropertyWithTheEvent(Event e, View v) { return entry("Edit_NoStylePaste", "Paste Without Formatting", u"⇧⌘V", Carry::view, e, v); }
Item ZQPDFMenuConfig::editSelectAllPropertyWithTheEvent(Event e, View v) { return entry("Edit_SelectAll", "Select All", u"⌘A", Carry::view, e, v); }
Item ZQPDFMenuConfig::addTextPropertyWithTheEvent(Event e, View v) { return entry("Edit_AddText", "Add Text", u"⇧⌘T", Carry::view, e, v); }
Item ZQPDFMenuConfig::addImagePropertyWithTheEvent(Event e, View v) { return entry("Edit_AddImage", "Add Image", u"⇧⌘I", Carry::view, e, v); }
Item ZQPDFMenuConfig::addLinkPropertyWithTheEvent(Event e, View v) { return entry("Edit_AddLink", "Add Link", u"⇧⌘L", Carry::view, e, v); }
// Has the same text as a row of the Rotate Page menu but its own identifier, and it carries only
// the view where that row carries the pair.
Item ZQPDFMenuConfig::editRotateLeftPropertyWithTheEvent(Event e, View v) { return entry("Edit_RotateLeft", "Rotate Left", nullptr, Carry::view, e, v); }
Item ZQPDFMenuConfig::editRotateRightPropertyWithTheEvent(Event e, View v) { return entry("Edit_RotateRight", "Rotate Right", nullptr, Carry::view, e, v); }
Item ZQPDFMenuConfig::editHorizontalMirrorPropertyWithTheEvent(Event e, View v) { return entry("Edit_HorizontalMirror", "Flip Horizontal", nullptr, Carry::view, e, v); }
Item ZQPDFMenuConfig::editVerticalMirrorPropertyWithTheEvent(Event e, View v) { return entry("Edit_VerticalMirror", "Flip Vertical", nullptr, Carry::view, e, v); }
Item ZQPDFMenuConfig::editCropPropertyWithTheEvent(Event e, View v) { return entry("Edit_Crop", "Crop", nullptr, Carry::view, e, v); }
Item ZQPDFMenuConfig::editReplacePropertyWithTheEvent(Event e, View v) { return entry("Edit_Replace", "Replace", nullptr, Carry::view, e, v); }
Item ZQPDFMenuConfig::sureImagePropertyWithTheEvent(Event e, View v) { return entry("Edit_SureImage", "Confirm", nullptr, Carry::view, e, v); }
Item ZQPDFMenuConfig::restImagePropertyWithTheEvent(Event e, View v) { return entry("Edit_RestImage", "Reset", nullptr, Carry::view, e, v); }

// --- whole menus ---

std::pair<MenuItems, double> ZQPDFMenuConfig::menuItemPropertys(const QStringList& identifiers,
                                                                 const QMouseEvent* theEvent, TPDFListView* listView,
                                                                 const std::shared_ptr<TPDFPage>& page)
{
    using Maker = std::function<Item(Event, View, const std::shared_ptr<TPDFPage>&)>;
    // Brings a maker that takes event and view to the common signature by dropping the page. The
    // function pointer is captured by value, as it must be: the table below is static and outlives
    // this local adapter.
    const auto withView = [](Item (*make)(Event, View)) -> Maker {
        return [make](Event e, View v, const std::shared_ptr<TPDFPage>&) { return make(e, v); };
    };
    const auto withEvent = [](Item (*make)(Event)) -> Maker {
        return [make](Event e, View, const std::shared_ptr<TPDFPage>&) { return make(e); };
    };
    // Filled on the first call and kept for later ones. Its order has no effect on the menu, which
    // follows the caller's list. A new entry needs a row here whose name equals the one its maker
    // uses, or the item found under one identifier would report another. Rows exist for whole
    // sub-menus, not for their children. The bookmark maker already has the full signature and
    // needs no adapter.
    static const std::vector<std::pair<const char*, Maker>> makers = {
        {"Normal_AITool", withEvent(&aiMenuItemPropertyWithTheEvent)},
        {"Normal_ViewTools", withView(&viewModeMenuItemPropertyWithTheEvent)},
        {"Normal_PageView", withView(&pageViewMenuItemPropertyWithTheEvent)},
        {"Normal_Scale", withView(&scaleViewMenuItemPropertyWithTheEvent)},
        {"Normal_PageRotate", withView(&pageRotateMenuItemPropertyWithTheEvent)},
        {"Normal_PageNum", withView(&pageNumMenuItemPropertyWithTheEvent)},
        {"Normal_SortAnnotation", withView(&sortAnnotationMenuItemPropertyWithTheEvent)},
        {"Split_ViewMode", withView(&splitViewMenuItemPropertyWithTheEvent)},
        {"Normal_Aligning", withView(&objectAlightPropertyWithTheEvent)},
        {"Normal_Export", withView(&exportPropertyWithTheEvent)},
        {"Edit_Font", withView(&editFontPropertyWithTheEvent)},
        {"Edit_FontName", withView(&editFontNamePropertyWithTheEvent)},
        {"Edit_FontAlight", withView(&editFontAlighPropertyWithTheEvent)},
        {"Normal_Copy", withEvent(&copyItemPropertyWithTheEvent)},
        {"Normal_CopyText", withEvent(&copyTextItemPropertyWithTheEvent)},
        {"Normal_Cut", withEvent(&cutPropertyWithTheEvent)},
        {"Normal_Past", withEvent(&pasteNumMenuItemPropertyWithTheEvent)},
        {"Normal_Delete", withEvent(&deletePropertyWithTheEvent)},
        {"Normal_SelectAllText", withView(&seletAllMenuItemPropertyWithTheEvent)},
        {"Normal_SelectAllForm", withView(&selectAllFormItemPropertyWithTheEvent)},
        {"Normal_SelectAllAnnotation", withView(&selectAllAnnoationItemPropertyWithTheEvent)},
        {"Normal_ShowAnnotation", withView(&showAnnoationItemPropertyWithTheEvent)},
        {"Normal_AddBook", &addBookMenuItemPropertyWithTheEvent},
        {"Normal_ReadMode", withEvent(&readerModeItemPropertyWithTheEvent)},
        {"Normal_AutoScroll", withView(&scrollMenuItemPropertyWithTheEvent)},
        {"Normal_HightLink", withEvent(&hightLinkMenuItemPropertyWithTheEvent)},
        {"Normal_HightForm", withEvent(&hightFormMenuItemPropertyWithTheEvent)},
        {"Normal_RestForm", withView(&resetFormItemPropertyWithTheEvent)},
        {"Normal_ShowFormName", withView(&showFormNameItemPropertyWithTheEvent)},
        {"Normal_Search", withEvent(&searchItemPropertyWithTheEvent)},
        {"Normal_SearchText", withView(&searchTextItemPropertyWithTheEvent)},
        {"Normal_Print", withView(&printPropertyWithTheEvent)},
        {"Normal_Properties", withView(&propertieItemPropertyWithTheEvent)},
        {"Normal_Hight", withView(&hightMarkItemPropertyWithTheEvent)},
        {"Normal_Underline", withView(&underLineItemPropertyWithTheEvent)},
        {"Normal_Squiggly", withView(&squigglyItemPropertyWithTheEvent)},
        {"Normal_StrikeOut", withView(&strikethroughItemPropertyWithTheEvent)},
        {"Normal_Square", withView(&squareItemPropertyWithTheEvent)},
        {"Normal_Circle", withView(&circleItemPropertyWithTheEvent)},
        {"Normal_AddOutLine", withEvent(&addOutlineItemPropertyWithTheEvent)},
        {"Normal_TTS", withEvent(&ttsItemPropertyWithTheEvent)},
        {"Normal_ShowPopUI", withEvent(&showPopPropertyWithTheEvent)},
        {"Normal_LinkReade", withView(&linkReadPropertyWithTheEvent)},
        {"Normal_Content", withView(&editContentPropertyWithTheEvent)},
        {"Normal_RedactProperties", withView(&redactPropertiesPropertyWithTheEvent)},
        {"Redact_Apply", withView(&redactApplyPropertyWithTheEvent)},
        {"Redact_Multipage", withView(&redactMultiPagePropertyWithTheEvent)},
        {"Redact_Default", withView(&redactDefaultPropertyWithTheEvent)},
        {"Apply_ToPages", withView(&applyToPagesPropertyWithTheEvent)},
        {"Split_Sync", withView(&splitSyncPropertyWithTheEvent)},
        {"Split_ShowBar", withView(&showBarPropertyWithTheEvent)},
        {"Edit_Paste", withView(&editPastPropertyWithTheEvent)},
        {"Edit_NoStylePaste", withView(&editPastNoStylePropertyWithTheEvent)},
        {"Edit_SelectAll", withView(&editSelectAllPropertyWithTheEvent)},
        {"Edit_AddText", withView(&addTextPropertyWithTheEvent)},
        {"Edit_AddImage", withView(&addImagePropertyWithTheEvent)},
        {"Edit_AddLink", withView(&addLinkPropertyWithTheEvent)},
        {"Edit_RotateLeft", withView(&editRotateLeftPropertyWithTheEvent)},
        {"Edit_RotateRight", withView(&editRotateRightPropertyWithTheEvent)},
        {"Edit_HorizontalMirror", withView(&editHorizontalMirrorPropertyWithTheEvent)},
        {"Edit_VerticalMirror", withView(&editVerticalMirrorPropertyWithTheEvent)},
        {"Edit_Crop", withView(&editCropPropertyWithTheEvent)},
        {"Edit_Replace", withView(&editReplacePropertyWithTheEvent)},
        {"Edit_SureImage", withView(&sureImagePropertyWithTheEvent)},
        {"Edit_RestImage", withView(&restImagePropertyWithTheEvent)},
    };

    MenuItems items;
    // Starts with 8 for the menu itself; a divider adds 8 and an entry 36. Copy, a divider and
    // Print thus give 8 + 36 + 8 + 36 = 88. The rows inside a sub-menu are not counted, only its
    // parent entry.
    double height = 8;
    for (const QString& identifier : identifiers) {
        // kSpace is a marker with no maker of its own, so it is handled before the table is
        // searched.
        if (identifier == kSpace) {
            items.append(ComponentMenuitemProperty::divider());
            height += 8;
            continue;
        }
        height += 36;
        for (const auto& [name, make] : makers) {
            if (identifier == menuIdentifier(name)) {
                // A new item is made on each pass, so an identifier listed twice gives two
                // separate entries. The search then stops at the first matching row.
                items.append(make(theEvent, listView, page));
                break;
            }
        }
    }
    return {items, height};
}
