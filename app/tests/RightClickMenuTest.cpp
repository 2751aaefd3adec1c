// The right-click menu builder over a page view showing small documents with annotations and
// bookmarks: sizes and dividers, the marks, greyed entries and texts the view's state picks, and
// what the entries carry for the handler.

#include "AnnotationTestSupport.h"

#include "annotations/TPDFSquareAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "shell/ZQPDFChangeNotification.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "text/TPDFSelection.h"
#include "toolbar/ZQPDFMenuConfig.h"
#include "widgets/ZQShortcutText.h"
#include "widgets/ZQToolbarImages.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Item = ZQPDFMenuConfig::Item;

// Tests name entries by the short tail of their identifier. "Normal_Copy" becomes
// "PDFViewMenuIdentifier_Normal_Copy"; the match is case-sensitive, as the height table below
// shows.
QString menuId(const char* name)
{
    return QStringLiteral("PDFViewMenuIdentifier_") + QLatin1String(name);
}

// Runs the builder for a single identifier and hands back its item, or null when the builder made
// none. The callers that dereference the result directly rely on the name being known, so a new
// name is best checked with ASSERT_TRUE first.
Item build(const char* name, const QMouseEvent* event = nullptr, TPDFListView* view = nullptr,
           const std::shared_ptr<TPDFPage>& page = nullptr)
{
    const auto [items, height] = ZQPDFMenuConfig::menuItemPropertys({menuId(name)}, event, view, page);
    return items.size() == 1 ? items.front() : nullptr;
}

// Searches the direct children of a header only, and gives null when no child has the name. The
// header must not be null, since it is dereferenced at once.
Item sub(const Item& header, const char* name)
{
    for (const Item& child : header->subPropertys)
        if (child->identifier == menuId(name))
            return child;
    return nullptr;
}

// A mark is the presence of the right-hand icon; which image it holds is not looked at here. A
// null item counts as unmarked, so EXPECT_FALSE(isMarked(...)) also passes for an entry that was
// not built.
bool isMarked(const Item& item)
{
    return item && item->righticon.has_value();
}

// Collects the marked children in menu order, cut back to the short names that menuId() takes.
// Comparing the whole list therefore also catches a second mark that should not be there.
QStringList markedSubEntries(const Item& header)
{
    QStringList marked;
    for (const Item& child : header->subPropertys)
        if (isMarked(child))
            marked.append(child->identifier.mid(QStringLiteral("PDFViewMenuIdentifier_").size()));
    return marked;
}

// One flag per child in menu order, dividers included. A divider added to the sorting submenu
// would lengthen the list and break the four-element comparisons.
QList<bool> greyed(const Item& header)
{
    QList<bool> list;
    for (const Item& child : header->subPropertys)
        list.append(child->isDisabled);
    return list;
}

// Adds each comparison as 0 or 1, so the sum is the number of dividers at this level; submenus are
// not entered.
int dividers(const MenuItems& items)
{
    int count = 0;
    for (const Item& item : items)
        count += item->type == MenuItemType::divider;
    return count;
}

// Two pages, a bookmark on the first, three squares on the first page in stacking order.
struct MenuFixture : ::testing::Test {
    // Each test gets its own document and view, so bookmarks, selection and display modes set by
    // one test do not reach the next.
    std::shared_ptr<TPDFDocument> document = annotest::documentWithPage(300, 400);
    std::vector<std::shared_ptr<TPDFAnnotation>> squares;
    TPDFListView view;

    void SetUp() override
    {
        // Page indexes start at 0, so this second page is page(1). It gets neither a bookmark nor
        // an annotation here, which makes it the counterpart to the first page in the bookmark and
        // layer tests.
        document->insertPage(QSizeF(300, 400), 1);
        ASSERT_TRUE(document->addBookmark(QStringLiteral("First"), 0));
        // The squares stand at x = 20, 80 and 140, each 40 wide, so they do not overlap. The order
        // of creation is the stacking order: squares[0] is at the bottom and squares[2] on top.
        for (int i = 0; i < 3; ++i)
            squares.push_back(annotest::make<TPDFSquareAnnotation>(document, QRectF(20 + 60 * i, 20, 40, 40)));
        view.resize(400, 500);
        view.setDocument(document);
        view.show();
        // The view has to be on screen before a test turns page points into view points. A failed
        // assertion here ends SetUp, and the test body is then skipped. The rounds of event
        // processing after it let queued work run first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The read mode value lives in the settings store, outside the fixture, so it would outlast
    // the test if it stayed there.
    void TearDown() override { annotest::store().remove(ZQPDFMenuConfig::kReadModeKey); }
    std::shared_ptr<TPDFPage> page(uint64_t index) { return document->pageAtIndex(index); }
    // A right click at the view point.
    QMouseEvent clickAt(const QPointF& point)
    {
        // The event is built right in the return statement, so it is made in the caller's variable
        // without a copy; QMouseEvent has no public copy constructor in Qt 6. The point is in view
        // coordinates, and the global position is derived from it.
        return QMouseEvent(QEvent::MouseButtonPress, point, view.mapToGlobal(point), Qt::RightButton, Qt::RightButton,
                           Qt::NoModifier);
    }
};

}  // namespace

// The expected heights follow one sum: 8 for the menu itself, 36 for each identifier that is not a
// divider and 8 for each divider. Copy, divider and search give 8 + 36 + 8 + 36 = 88.
TEST(RightClickMenuTest, HeightsAndDividers)
{
    struct Case {
        const char* name;
        QStringList identifiers;
        QStringList made;  // "-" a divider
        double height;
    };
    const QString space = ZQPDFMenuConfig::kSpace;
    // An identifier that yields no item still adds its 36, hence 44 for the unknown one beside an
    // empty list. Dividers are kept as given, even doubled or at the ends: 8 + 3 * 8 + 36 = 68. A
    // header adds one row, whatever its submenu holds.
    const std::vector<Case> cases = {
        {"empty", {}, {}, 8},
        {"one divider", {space}, {"-"}, 16},
        {"copy, divider, search", {menuId("Normal_Copy"), space, menuId("Normal_Search")},
         {menuId("Normal_Copy"), "-", menuId("Normal_Search")}, 88},
        {"unknown", {menuId("Normal_Unknown")}, {}, 44},
        {"a sub-entry is no input", {menuId("Normal_ScaleWidth")}, {}, 44},
        {"two dividers in a row, at both ends", {space, space, menuId("Normal_Cut"), space},
         {"-", "-", menuId("Normal_Cut"), "-"}, 68},
        {"a header counts once", {menuId("Normal_PageNum")}, {menuId("Normal_PageNum")}, 44},
        {"case matters", {QStringLiteral("pdfviewmenuidentifier_normal_copy")}, {}, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [items, height] = ZQPDFMenuConfig::menuItemPropertys(c.identifiers, nullptr, nullptr);
        QStringList made;
        // Dividers are reduced to "-" so that one list comparison checks kind, identifier and
        // order together.
        for (const Item& item : items)
            made.append(item->type == MenuItemType::divider ? QStringLiteral("-") : item->identifier);
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(height, c.height);
    }
}

// Shortcuts are written in the table with Mac symbols and turned into the desktop's notation by
// the same helper for the comparison, so the table needs no second column per platform.
TEST(RightClickMenuTest, EntriesShowTheirTextAndShortcutInThisDesktopsNotation)
{
    struct Case {
        const char* name;
        const char* text;
        const char16_t* shortcut;  // null: none
    };
    const std::vector<Case> cases = {
        {"Normal_Copy", "Copy", u"⌘C"},
        {"Normal_Delete", "Delete", u"⌫"},
        {"Normal_SelectAllAnnotation", "Select All Annotations", u"⌥⌘A"},
        {"Normal_Hight", "Highlight", u"⌃⌘H"},
        // Shown with the key bound to it.
        {"Normal_StrikeOut", "Strikethrough", u"⌃⌘S"},
        {"Edit_NoStylePaste", "Paste Without Formatting", u"⇧⌘V"},
        {"Normal_Properties", "Properties...", u"⌘D"},
        {"Redact_Multipage", "Repeat Mark Across Pages", nullptr},
        {"Split_Sync", "Sync Scroll and Zoom (Split View)", nullptr},
        {"Normal_ReadMode", "Read Mode On", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Item item = build(c.name);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text, QString::fromUtf8(c.text));
        EXPECT_EQ(item->type, MenuItemType::item);
        // With neither view nor event an entry starts out plain: enabled, not selected and without
        // icons. One condition covers the four properties.
        EXPECT_FALSE(item->isDisabled || item->itemSelected || item->righticon || item->lefticon);
        // A null shortcut means that the optional must be empty, which is different from holding
        // an empty string.
        if (c.shortcut)
            EXPECT_EQ(item->keyEquivalent, ZQShortcutText::nativeText(QString::fromUtf16(c.shortcut)));
        else
            EXPECT_FALSE(item->keyEquivalent);
    }
    // The table runs its expected values through nativeText(), so an error in that helper could
    // cancel out. This literal pins down one result of the conversion itself.
    EXPECT_EQ(build("Normal_Copy")->keyEquivalent, QStringLiteral("Ctrl+C"));

    const Item pages = build("Normal_PageNum");
    // Nine children with the divider at index 4 means four entries on each side of it. The size is
    // asserted first because the next line indexes into the list.
    ASSERT_EQ(pages->subPropertys.size(), 9);
    EXPECT_EQ(pages->subPropertys[4]->type, MenuItemType::divider);
    EXPECT_EQ(sub(pages, "PageFirst")->keyEquivalent, QStringLiteral("Ctrl+Up"));
    EXPECT_EQ(sub(pages, "Normal_PageForward")->keyEquivalent, ZQShortcutText::nativeText(QStringLiteral("⌘[")));
    // This title ends in the single ellipsis character, while "Properties..." in the table above
    // has three full stops; the two must not be unified by accident.
    EXPECT_EQ(sub(pages, "Normal_EnterPageNum")->text, QStringLiteral("Go To Page…"));
    EXPECT_EQ(sub(build("Edit_FontAlight"), "Edit_FontCenterAlight")->keyEquivalent,
              ZQShortcutText::nativeText(QStringLiteral("⌘|")));
    // The child refers to its header through a weak pointer, so the two do not keep each other
    // alive. The lock succeeds here because the local variable holds the header; with a temporary
    // header it would be null once the statement ends.
    EXPECT_EQ(sub(pages, "PageNext")->superProperty.lock(), pages);
}

// The builder must cope with a null view, event and page. Entries that depend on the view then
// fall back to fixed values: annotations count as shown, the layer commands are greyed, and the
// single page entry is the marked display mode.
TEST(RightClickMenuTest, WithoutAViewTheDefaultsHold)
{
    EXPECT_EQ(build("Normal_ShowAnnotation")->text, QStringLiteral("Hide Annotations"));
    EXPECT_EQ(greyed(build("Normal_SortAnnotation")), (QList<bool>{true, true, true, true}));
    EXPECT_EQ(markedSubEntries(build("Normal_PageView")), QStringList{"Normal_Single"});
    EXPECT_TRUE(markedSubEntries(build("Normal_ViewTools")).isEmpty());
    EXPECT_TRUE(markedSubEntries(build("Split_ViewMode")).isEmpty());
    const Item align = build("Normal_Aligning");
    // Seven children are the alignment commands and one divider. The distribution commands are
    // left out altogether, not greyed, so looking one up gives null.
    EXPECT_EQ(align->subPropertys.size(), 7);
    EXPECT_FALSE(sub(align, "Normal_DistributeVertically"));
    for (const char* name : {"Normal_Hight", "Normal_Underline", "Normal_Squiggly", "Normal_StrikeOut", "Normal_Square",
                             "Normal_Circle"})
        EXPECT_FALSE(build(name)->isDisabled) << name;
    EXPECT_FALSE(isMarked(build("Normal_ShowFormName")));
    EXPECT_FALSE(isMarked(build("Normal_AutoScroll")));
    EXPECT_EQ(build("Normal_SearchText")->text, QStringLiteral("Search \"\""));
    const Item bookmark = build("Normal_AddBook");
    EXPECT_EQ(bookmark->text, QStringLiteral("Add Bookmark"));
    EXPECT_FALSE(bookmark->representedObject.isValid());
    // Pair entries carry the two keys, both empty.
    const QVariantMap pair = build("Normal_SelectAllText")->representedObject.toMap();
    // The map lists its keys in sorted order, and the capital O comes before the small t. The keys
    // are present even when their values are invalid, so a handler has to check the values and not
    // just the keys.
    EXPECT_EQ(pair.keys(), (QStringList{"Object", "theEvent"}));
    EXPECT_FALSE(pair.value("Object").isValid() || pair.value("theEvent").isValid());
}

TEST(RightClickMenuTest, TheKitAndAppSettingsMarkTheirEntries)
{
    TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    // The kit configuration is one object shared by the whole process. The values found are kept
    // here and put back after the loop, so that later tests see them unchanged.
    const bool links = config.enableLinkFieldHighlight(), forms = config.enableFormFieldHighlight();
    for (const bool on : {true, false}) {
        config.setEnableLinkFieldHighlight(on);
        // The two settings are given opposite values in both rounds; if an entry read the wrong
        // one of them, its mark would come out inverted.
        config.setEnableFormFieldHighlight(!on);
        EXPECT_EQ(isMarked(build("Normal_HightLink")), on);
        EXPECT_EQ(isMarked(build("Normal_HightForm")), !on);
    }
    config.setEnableLinkFieldHighlight(links);
    config.setEnableFormFieldHighlight(forms);
    const Item marked = build("Normal_HightForm");
    // The restored setting decides whether the entry is marked now, so the image is compared only
    // when there is one to compare.
    if (isMarked(marked)) {
        QImage shown = *marked->righticon;
        EXPECT_EQ(shown, *ZQToolbarImages::named(ZQPDFMenuConfig::kSelectedImageName));
    }

    // The stored value may be a bool or a string. The text "true" counts as on but "yes" does not,
    // although QVariant::toBool() would accept "yes"; replacing the builder's reading with a plain
    // toBool() would fail the last pair.
    for (const auto& [stored, text] : {std::pair{QVariant(true), "Read Mode Off"}, std::pair{QVariant(false), "Read Mode On"},
                                       std::pair{QVariant(QStringLiteral("true")), "Read Mode Off"},
                                       std::pair{QVariant(QStringLiteral("yes")), "Read Mode On"}}) {
        annotest::store().setValue(ZQPDFMenuConfig::kReadModeKey, stored);
        EXPECT_EQ(build("Normal_ReadMode")->text, QString::fromLatin1(text));
    }
    annotest::store().remove(ZQPDFMenuConfig::kReadModeKey);
}

// Three sources for the page are told apart: a page passed in, the page under the click, and none.
// Both the entry's title and the page it carries are checked, because they depend on different
// inputs.
TEST_F(MenuFixture, TheBookmarkEntryFollowsThePage)
{
    EXPECT_TRUE(document->bookmarkForPageIndex(0));
    // A page given.
    Item item = build("Normal_AddBook", nullptr, &view, page(0));
    EXPECT_EQ(item->text, QStringLiteral("Remove Bookmark"));
    EXPECT_EQ(item->representedObject.value<std::shared_ptr<TPDFPage>>(), page(0));
    EXPECT_EQ(build("Normal_AddBook", nullptr, &view, page(1))->text, QStringLiteral("Add Bookmark"));
    // A page without a view: nothing to ask about its bookmarks.
    item = build("Normal_AddBook", nullptr, nullptr, page(0));
    EXPECT_EQ(item->text, QStringLiteral("Add Bookmark"));
    EXPECT_EQ(item->representedObject.value<std::shared_ptr<TPDFPage>>(), page(0));

    // No page: the one under the click.
    const QPointF onFirst = view.convertPointFromPage(QPointF(150, 200), page(0));
    QMouseEvent click = clickAt(onFirst);
    item = build("Normal_AddBook", &click, &view);
    EXPECT_EQ(item->text, QStringLiteral("Remove Bookmark"));
    EXPECT_EQ(item->representedObject.value<std::shared_ptr<TPDFPage>>(), page(0));
    // A view without an event asks for no page.
    item = build("Normal_AddBook", nullptr, &view);
    EXPECT_EQ(item->text, QStringLiteral("Add Bookmark"));
    EXPECT_FALSE(item->representedObject.isValid());
}

// The click is a local variable here, as an event usually is in its handler. Entries therefore
// carry their own copy, which is compared by content and must have another address.
TEST_F(MenuFixture, EntriesCarryACopyOfTheEventAndTheView)
{
    QMouseEvent click = clickAt(QPointF(30, 40));
    const Item copy = build("Normal_Copy", &click, &view);
    const ZQMenuEvent carried = copy->representedObject.value<ZQMenuEvent>();
    ASSERT_TRUE(carried);
    EXPECT_NE(carried.get(), &click);
    EXPECT_EQ(carried->position(), QPointF(30, 40));
    EXPECT_EQ(carried->button(), Qt::RightButton);

    EXPECT_EQ(build("Normal_Print", &click, &view)->representedObject.value<TPDFListView*>(), &view);
    // Some entries carry only the view, others the pair of view under "Object" and event under
    // "theEvent". A handler must unpack the form that belongs to its entry.
    const QVariantMap pair = build("Normal_SelectAllForm", &click, &view)->representedObject.toMap();
    EXPECT_EQ(pair.value("Object").value<TPDFListView*>(), &view);
    EXPECT_EQ(pair.value("theEvent").value<ZQMenuEvent>()->position(), QPointF(30, 40));
    EXPECT_TRUE(sub(build("Normal_PageRotate", &click, &view), "Normal_RotateLeft")->representedObject.toMap().contains("theEvent"));
    // The children of the scale header carry the view while the header itself carries nothing, as
    // the next check shows.
    EXPECT_EQ(sub(build("Normal_Scale", &click, &view), "Normal_ScaleOrg")->representedObject.value<TPDFListView*>(), &view);
    EXPECT_FALSE(build("Normal_Scale", &click, &view)->representedObject.isValid());
    EXPECT_FALSE(build("Normal_AITool", &click, &view)->representedObject.isValid());
}

// Hiding the notes both flips the title of the show entry and greys the six markup entries. Copy
// stays enabled, and showing the notes again undoes the change, so the state is read anew at each
// build.
TEST_F(MenuFixture, HiddenNotesGreyTheMarkupEntries)
{
    view.setHideNotes(true);
    EXPECT_EQ(build("Normal_ShowAnnotation", nullptr, &view)->text, QStringLiteral("Show Annotations"));
    for (const char* name : {"Normal_Hight", "Normal_Underline", "Normal_Squiggly", "Normal_StrikeOut", "Normal_Square",
                             "Normal_Circle"})
        EXPECT_TRUE(build(name, nullptr, &view)->isDisabled) << name;
    EXPECT_FALSE(build("Normal_Copy", nullptr, &view)->isDisabled);
    view.setHideNotes(false);
    EXPECT_EQ(build("Normal_ShowAnnotation", nullptr, &view)->text, QStringLiteral("Hide Annotations"));
    EXPECT_FALSE(build("Normal_Hight", nullptr, &view)->isDisabled);
}

TEST_F(MenuFixture, TheDisplayToolAndSplitEntriesMarkTheViewsState)
{
    struct Display {
        bool twoUp;
        bool book;
        int64_t direction;
        const char* marked;
    };
    // The book setting counts only together with two pages side by side: with twoUp off and
    // direction 1 the mark is on the plain single page. With both on, book mode takes the mark
    // instead of a two-page entry.
    for (const Display& c : std::vector<Display>{{false, false, 0, "Normal_SingleContinuous"},
                                                 {false, true, 1, "Normal_Single"},
                                                 {true, true, 0, "Normal_BookMode"},
                                                 {true, false, 0, "Normal_TwoPagesContinuous"},
                                                 {true, false, 1, "Normal_TwoPages"}}) {
        // All three settings are written in every round, so no case depends on what the one before
        // left in the view.
        view.setDisplayTwoUp(c.twoUp);
        view.setDisplaysAsBook(c.book);
        view.setDisplayDirection(c.direction);
        EXPECT_EQ(markedSubEntries(build("Normal_PageView", nullptr, &view)), QStringList{c.marked}) << c.marked;
    }

    struct Tool {
        int64_t mode;
        QStringList marked;
    };
    // Modes 1 to 5 mark one tool each. 0 and 6 mark none, so a value beyond the listed tools
    // leaves the submenu unmarked.
    for (const Tool& c : std::vector<Tool>{{0, {}}, {1, {"Normal_MoveTool"}}, {2, {"Normal_MagnifyTool"}},
                                           {3, {"Normal_TextTool"}}, {4, {"Normal_SelectTool"}},
                                           {5, {"Normal_SelectZoomTool"}}, {6, {}}}) {
        view.setToolMode(c.mode);
        EXPECT_EQ(markedSubEntries(build("Normal_ViewTools", nullptr, &view)), c.marked) << c.mode;
    }
    view.setToolMode(0);

    // The type is spelled out for the first pair only; the list's element type is deduced from it
    // and the other braces convert to it.
    for (const auto& [mode, marked] : {std::pair<int64_t, QStringList>{0, {}}, {1, {"Split_ViewHorizontalMode"}},
                                       {2, {"Split_ViewVerticalMode"}}}) {
        view.setViewSplitMode(mode);
        EXPECT_EQ(markedSubEntries(build("Split_ViewMode", nullptr, &view)), marked) << mode;
    }
    view.setViewSplitMode(0);

    for (const bool on : {true, false}) {
        view.setShowFormFieldName(on);
        EXPECT_EQ(isMarked(build("Normal_ShowFormName", nullptr, &view)), on);
    }
}

TEST_F(MenuFixture, LayerOrderGreysWhatCannotMove)
{
    struct Case {
        const char* name;
        std::vector<int> selected;  // indexes into the squares, in selection order
        QList<bool> greyed;         // to front, forward, backward, to back
    };
    // Greying follows the position in the page's stacking order. With squares 1 and 2 selected,
    // square 1 comes first and lies in the middle, so nothing is greyed, even though square 2 is
    // already on top.
    const std::vector<Case> cases = {
        {"nothing selected", {}, {true, true, true, true}},
        {"the topmost", {2}, {true, true, false, false}},
        {"the bottom one", {0}, {false, false, true, true}},
        {"the middle one", {1}, {false, false, false, false}},
        {"the first selected decides", {1, 2}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPDFListView::AnnotationList selected;
        for (const int index : c.selected)
            selected.push_back(squares[size_t(index)]);
        view.updateActiveAnnotationsWithoutDelegate(selected);
        EXPECT_EQ(greyed(build("Normal_SortAnnotation", nullptr, &view)), c.greyed);
    }

    // The only annotation of its page is both on top and at the bottom.
    const auto alone = annotest::make<TPDFSquareAnnotation>(document, QRectF(20, 20, 40, 40), false);
    page(1)->addAnnotation(alone);
    view.updateActiveAnnotationsWithoutDelegate({alone});
    EXPECT_EQ(greyed(build("Normal_SortAnnotation", nullptr, &view)), (QList<bool>{true, true, true, true}));
    view.updateActiveAnnotationsWithoutDelegate({});
}

TEST_F(MenuFixture, DistributingNeedsThreeSelectedAnnotations)
{
    struct Case {
        size_t selected;
        int subEntries;
        int dividers;
    };
    // The third selected annotation brings three more children: a divider and two distribution
    // commands. That takes the submenu from 6 commands and 1 divider to 8 commands and 2 dividers.
    for (const Case& c : std::vector<Case>{{0, 7, 1}, {2, 7, 1}, {3, 10, 2}}) {
        // Copies the first c.selected squares. The count must not exceed the three that SetUp
        // made, or the end iterator would run past the vector.
        view.updateActiveAnnotationsWithoutDelegate(TPDFListView::AnnotationList(squares.begin(), squares.begin() + c.selected));
        const Item align = build("Normal_Aligning", nullptr, &view);
        EXPECT_EQ(align->subPropertys.size(), c.subEntries) << c.selected;
        EXPECT_EQ(dividers(align->subPropertys), c.dividers) << c.selected;
        EXPECT_EQ(align->subPropertys.size() - dividers(align->subPropertys), c.subEntries - c.dividers);
    }
    view.updateActiveAnnotationsWithoutDelegate({});
}

// The limit applies to the selected text alone, without the quotes and dots. Exactly 25 characters
// are shown whole; the 26th is what brings the dots.
TEST_F(MenuFixture, SearchTextShowsAtMostTwentyFiveCharacters)
{
    struct Case {
        QString selected;
        QString text;
    };
    const QString twentyFive = QStringLiteral("abcdefghijklmnopqrstuvwxy");
    const std::vector<Case> cases = {
        {twentyFive, "Search \"" + twentyFive + "\""},
        {twentyFive + "z", "Search \"" + twentyFive + "...\""},
        {QStringLiteral("word"), QStringLiteral("Search \"word\"")},
        // Characters, not halves of a pair: an emoji at the cut stays whole.
        {QString(24, 'a') + QString::fromUtf16(u"😀😀"), QString(24, 'a') + QString::fromUtf16(u"😀") + "..."},
    };
    for (const Case& c : cases) {
        // The selected text is passed in directly, so the page needs no text of its own. The range
        // length is counted in UTF-16 units: 28 for the emoji case, which has only 26 characters.
        view.setCurrentSelection(TPDFSelection::createForPageAtIndex(document, 0, {0, uint64_t(c.selected.size())}, c.selected));
        // The emoji row gives just the inner text, and the title is wrapped around it here. Its 25
        // characters are 24 letters and one emoji; cutting at 25 units would split the surrogate
        // pair.
        const QString expected = c.text.startsWith("Search") ? c.text : "Search \"" + c.text + "\"";
        EXPECT_EQ(build("Normal_SearchText", nullptr, &view)->text, expected);
    }
    view.setCurrentSelection(nullptr);
    EXPECT_EQ(build("Normal_SearchText", nullptr, &view)->text, QStringLiteral("Search \"\""));
}
