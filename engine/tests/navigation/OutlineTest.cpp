/*
 * Tests the outline of a PDF: its root, the titles, inserting, moving and removing items, and
 * their destinations and actions. Trees come either from the engine's own insert calls or from
 * Tree, which writes the linked dictionaries by hand. After an edit, children shows the order as
 * the engine walks it, while checkLinks follows the raw entries, so links and counts are verified
 * without relying on the code under test. Some trees loop or nest very deeply, and there the
 * engine's walks have to end.
 */
#include "NavigationFixture.h"

#include "core/navigation/VTQPDFOutline.h"

#include <functional>

namespace {

// readUTF16 calls the lambda twice: with a null buffer to learn the size in bytes, then with a
// buffer of that size.
std::u16string title(const VTQPDFOutline& item)
{
    return readUTF16([&](void* b, unsigned long n) { return item.GetTitle(b, n); });
}

void setTitle(VTQPDFOutline& item, const std::u16string& text)
{
    auto units = utf16(text);
    item.SetTitle(units.data(), static_cast<int>(units.size()));
}

// The titles of the children as the kit walks them (GetFirst, then GetNext).
std::vector<std::u16string> children(const VTQPDFOutline& parent)
{
    std::vector<std::u16string> titles;
    // The limit of 100 titles ends the loop if the sibling chain runs in a circle.
    for (VTQPDFOutline c = parent.GetFirst(); c.IsValid() && titles.size() < 100; c = c.GetNext())
        titles.push_back(title(c));
    return titles;
}

// An outline built from the file's own objects: root, and the items given as (title, extra keys).
struct Tree {
    // Just a reference: the document must outlive the tree, and it also holds the objects that
    // root and items point to.
    TestDocument& t;
    pdf_obj* root;
    std::vector<pdf_obj*> items;

    Tree(TestDocument& doc, const std::vector<std::string>& titles, const std::string& rootExtra = "")
        : t(doc)
    {
        root = t.add("<< " + rootExtra + " >>");
        // Items are first added with a title alone, to give each an object number. The second loop
        // then writes the links, which may point to items further on in the list.
        for (const std::string& s : titles)
            items.push_back(t.add("<< /Title (" + s + ") >>"));
        for (size_t i = 0; i < items.size(); ++i) {
            std::string d = "<< /Title (" + titles[i] + ") /Parent " + ref(root);
            if (i > 0)
                d += " /Prev " + ref(items[i - 1]);
            if (i + 1 < items.size())
                d += " /Next " + ref(items[i + 1]);
            t.update(items[i], d + " >>");
        }
        // update replaces the whole dictionary, so rootExtra has to be written again along with
        // the links.
        if (!items.empty())
            t.update(root, "<< " + rootExtra + " /First " + ref(items.front()) + " /Last " + ref(items.back()) + " >>");
        t.setCatalog("Outlines", root);
    }
    std::string ref(pdf_obj* o) const { return std::to_string(t.num(o)) + " 0 R"; }
};

// Checks every link of the tree below `item` against what PDF asks for and returns the number
// of items that show below it when it is open.
int checkLinks(TestDocument& t, pdf_obj* item, bool isRoot)
{
    fz_context* ctx = t.ctx();
    pdf_obj* previous = nullptr;
    int shown = 0;
    // This loop has no limit and calls itself for each item, so it must be used on trees that are
    // expected to be free of cycles, such as one the engine has just edited.
    for (pdf_obj* c = pdf_dict_get(ctx, item, PDF_NAME(First)); c; c = pdf_dict_get(ctx, c, PDF_NAME(Next))) {
        EXPECT_EQ(t.num(pdf_dict_get(ctx, c, PDF_NAME(Parent))), t.num(item)) << t.print(c);
        // A missing entry has the number 0, so this also requires that the first item has no
        // /Prev.
        EXPECT_EQ(t.num(pdf_dict_get(ctx, c, PDF_NAME(Prev))), previous ? t.num(previous) : 0) << t.print(c);
        const int below = checkLinks(t, c, false);
        // Each item counts as one line, and what lies below it is added while its /Count is
        // positive, which means open. An open item with two leaves beside a closed item gives 1 +
        // 2 + 1 = 4.
        shown += 1 + (pdf_dict_get_int(ctx, c, PDF_NAME(Count)) > 0 ? below : 0);
        previous = c;
    }
    EXPECT_EQ(t.num(pdf_dict_get(ctx, item, PDF_NAME(Last))), previous ? t.num(previous) : 0) << t.print(item);
    const int count = pdf_dict_get_int(ctx, item, PDF_NAME(Count));
    // The root's count must match exactly, and an item with nothing to show must have 0. For other
    // items the sign only tells open from closed, so the size alone is compared: both 2 and -2 are
    // right for two leaves.
    if (isRoot || shown == 0)
        EXPECT_EQ(count, shown) << t.print(item);
    else
        EXPECT_EQ(count < 0 ? -count : count, shown) << t.print(item);
    return shown;
}

}  // namespace

TEST(OutlineTest, RootIsFoundReplacedAndCreated)
{
    TestDocument t;
    EXPECT_FALSE(t.doc().GetOutlineRoot().IsValid());
    VTQPDFOutline fresh = t.doc().NewOutlineRoot();
    ASSERT_TRUE(fresh.IsValid());
    EXPECT_TRUE(fresh.IsRoot());
    // A new root is an empty dictionary, with no count until something is inserted.
    EXPECT_EQ(t.print(pdf_resolve_indirect(t.ctx(), t.at(nullptr, "Root/Outlines"))), "<<>>");
    EXPECT_EQ(t.num(t.at(t.catalog(), "Outlines")) > 0, true);

    // The root must be an indirect object. This one is direct and the next has no dictionary, so
    // both are refused. The second argument is 1 for a root and 0 for an ordinary item.
    VTQPDFOutline direct(t.parse("<< >>"), 1);
    EXPECT_FALSE(t.doc().SetOutlineRoot(&direct));
    VTQPDFOutline empty;
    EXPECT_FALSE(t.doc().SetOutlineRoot(&empty));
    VTQPDFOutline other(t.add("<< /Count 0 >>"), 1);
    EXPECT_TRUE(t.doc().SetOutlineRoot(&other));
    EXPECT_EQ(t.num(t.at(t.catalog(), "Outlines")), t.num(other.GetDict()));
    // Null removes the catalog entry and counts as success, in contrast to the empty outline
    // object above.
    EXPECT_TRUE(t.doc().SetOutlineRoot(nullptr));
    EXPECT_EQ(t.at(t.catalog(), "Outlines"), nullptr);
    EXPECT_FALSE(t.doc().GetOutlineRoot().IsValid());

    // No PDF was created or opened in this document, so even the null root, which was accepted
    // above, is refused.
    VTQPDFDocument none;
    EXPECT_FALSE(none.GetOutlineRoot().IsValid());
    EXPECT_FALSE(none.NewOutlineRoot().IsValid());
    EXPECT_FALSE(none.SetOutlineRoot(nullptr));
}

TEST(OutlineTest, ReadingPassesOverTheBookmarkItemAndChangesNothing)
{
    TestDocument t;
    Tree tree(t, {"Bookmarks", "A", "B"}, "/Count 3");
    // Written without /Prev and /Last, as some producers do; reading must not add them.
    for (pdf_obj* item : tree.items)
        pdf_dict_del(t.ctx(), item, PDF_NAME(Prev));
    pdf_dict_del(t.ctx(), tree.root, PDF_NAME(Last));
    const std::string before = t.print(pdf_resolve_indirect(t.ctx(), tree.root));

    VTQPDFOutline root = t.doc().GetOutlineRoot();
    // The walk needs /First and /Next alone, so the missing /Prev and /Last do not shorten it.
    EXPECT_EQ(children(root), (std::vector<std::u16string>{u"A", u"B"}));
    // The stored count is 3, and the item that is passed over is taken off.
    EXPECT_EQ(root.GetCount(), 2);
    EXPECT_EQ(t.print(pdf_resolve_indirect(t.ctx(), tree.root)), before);
    EXPECT_EQ(t.at(tree.items[2], "Prev"), nullptr);

    TestDocument only;
    Tree lone(only, {"Bookmarks"});
    // Nothing follows the item that is passed over, so the root has no first child.
    EXPECT_FALSE(only.doc().GetOutlineRoot().GetFirst().IsValid());

    // A UTF-16 title that reads "Bookmarks" is an ordinary item.
    TestDocument wide;
    Tree w(wide, {"A"});
    wide.update(w.items[0], "<< /Title <FEFF0042006F006F006B006D00610072006B0073> /Parent " + w.ref(w.root) + " >>");
    EXPECT_EQ(children(wide.doc().GetOutlineRoot()), (std::vector<std::u16string>{u"Bookmarks"}));
}

TEST(OutlineTest, TitlesInAnyScript)
{
    TestDocument t;
    VTQPDFOutline root = t.doc().NewOutlineRoot();
    VTQPDFOutline item = root.InsertChildAtIndex(t.ptr(), 0);
    setTitle(item, u"Caf\u00e9");
    EXPECT_EQ(t.print(t.at(item.GetDict(), "Title")), "<436166E9>");
    EXPECT_EQ(title(item), u"Caf\u00e9");
    setTitle(item, u"\u4e2d\u6587 \U0001F600");
    EXPECT_EQ(title(item), u"\u4e2d\u6587 \U0001F600");
    // Characters beyond that encoding turn the title into UTF-16, marked by FEFF at its start.
    EXPECT_EQ(t.print(t.at(item.GetDict(), "Title")).substr(0, 5), "<FEFF");
    // A control character does not survive: the tab comes back as a space.
    setTitle(item, u"a\tb");
    EXPECT_EQ(title(item), u"a b");
    EXPECT_EQ(VTQPDFOutline().GetTitle(nullptr, 0), 0u);
    // A null text leaves the title alone, whatever length comes with it.
    item.SetTitle(nullptr, 3);
    EXPECT_EQ(title(item), u"a b");
}

TEST(OutlineTest, InsertingKeepsEveryLinkAndCountRight)
{
    struct Case { int index; std::vector<std::u16string> order; };
    // Indexes count the items that children shows, so 0 means before A but behind the Bookmarks
    // item. An index past the end appends, and so does -1.
    const Case cases[] = {
        {0, {u"N", u"A", u"B"}}, {1, {u"A", u"N", u"B"}}, {2, {u"A", u"B", u"N"}},
        {99, {u"A", u"B", u"N"}}, {-1, {u"A", u"B", u"N"}},
    };
    for (const Case& c : cases) {
        TestDocument t;
        Tree tree(t, {"Bookmarks", "A", "B"}, "/Count 3");
        VTQPDFOutline root = t.doc().GetOutlineRoot();
        VTQPDFOutline created = root.InsertChildAtIndex(t.ptr(), c.index);
        ASSERT_TRUE(created.IsValid());
        setTitle(created, u"N");
        EXPECT_EQ(children(root), c.order) << c.index;
        // The raw count includes the Bookmarks item, so it has to be 4 here, although children
        // lists three titles.
        checkLinks(t, tree.root, true);
        // The bookmark item stays first.
        EXPECT_EQ(t.num(t.at(tree.root, "First")), t.num(tree.items[0])) << c.index;
    }
}

TEST(OutlineTest, FreshRootAndNestedCounts)
{
    TestDocument t;
    VTQPDFOutline root = t.doc().NewOutlineRoot();
    VTQPDFOutline a = root.InsertChildAtIndex(t.ptr(), 0);
    pdf_obj* rootDict = root.GetDict();
    // The only child is both first and last.
    EXPECT_EQ(t.num(t.at(rootDict, "First")), t.num(a.GetDict()));
    EXPECT_EQ(t.num(t.at(rootDict, "Last")), t.num(a.GetDict()));
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), rootDict, PDF_NAME(Count)), 1);

    // Children of a new item start closed: they do not count as shown at the root.
    VTQPDFOutline a1 = a.InsertChildAtIndex(t.ptr(), 0);
    a.InsertChildAtIndex(t.ptr(), 1);
    // The count of a closed item is negative, and its size is what would show if it were open: two
    // leaves give -2.
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), a.GetDict(), PDF_NAME(Count)), -2);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), rootDict, PDF_NAME(Count)), 1);
    // An open item shows its children; the counts above follow each insertion.
    pdf_dict_put_int(t.ctx(), a.GetDict(), PDF_NAME(Count), 2);
    a1.InsertChildAtIndex(t.ptr(), 0);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), a1.GetDict(), PDF_NAME(Count)), -1);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), a.GetDict(), PDF_NAME(Count)), 2);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), rootDict, PDF_NAME(Count)), 3);
    // With a1 open, its second child counts all the way up: a1 shows 2, a shows its two children
    // and those two, 4 in all, and the root shows a as well, which makes 5.
    pdf_dict_put_int(t.ctx(), a1.GetDict(), PDF_NAME(Count), 1);
    a1.InsertChildAtIndex(t.ptr(), 0);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), a1.GetDict(), PDF_NAME(Count)), 2);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), a.GetDict(), PDF_NAME(Count)), 4);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), rootDict, PDF_NAME(Count)), 5);
    // Inserting into a closed item keeps it closed.
    VTQPDFOutline closed = a.GetFirst().GetNext();
    ASSERT_TRUE(closed.IsValid());
    // This item has no children, so -2 does not match the tree. The insertion gives -1 and not -3:
    // the size is counted from the real children, and only the sign is taken from the old value.
    pdf_dict_put_int(t.ctx(), closed.GetDict(), PDF_NAME(Count), -2);
    closed.InsertChildAtIndex(t.ptr(), 0);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), closed.GetDict(), PDF_NAME(Count)), -1);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), rootDict, PDF_NAME(Count)), 5);
    checkLinks(t, rootDict, true);

    EXPECT_FALSE(VTQPDFOutline().InsertChildAtIndex(t.ptr(), 0).IsValid());
    EXPECT_FALSE(root.InsertChildAtIndex(nullptr, 0).IsValid());
}

TEST(OutlineTest, RemovingUnlinksAndRecounts)
{
    TestDocument t;
    Tree tree(t, {"A", "B", "C"}, "/Count 3");
    VTQPDFOutline root = t.doc().GetOutlineRoot();
    // The middle item is the telling case, since both of its neighbours must be linked to each
    // other.
    VTQPDFOutline b = root.GetFirst().GetNext();
    ASSERT_TRUE(b.RemoveFromParent(t.ptr()));
    EXPECT_EQ(children(root), (std::vector<std::u16string>{u"A", u"C"}));
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), tree.root, PDF_NAME(Count)), 2);
    checkLinks(t, tree.root, true);
    EXPECT_EQ(t.at(tree.items[1], "Parent"), nullptr);
    // The first removal cleared /Parent, so there is nothing left to unlink.
    EXPECT_FALSE(b.RemoveFromParent(t.ptr()));

    root.GetFirst().RemoveFromParent(t.ptr());
    VTQPDFOutline c = root.GetFirst();
    ASSERT_TRUE(c.RemoveFromParent(t.ptr()));
    // When the last child goes, /First and /Last are deleted and do not keep pointing at it. The
    // count check below accepts a stored 0 and a missing entry alike.
    EXPECT_EQ(t.at(tree.root, "First"), nullptr);
    EXPECT_EQ(t.at(tree.root, "Last"), nullptr);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), tree.root, PDF_NAME(Count)), 0);

    // An item whose parent does not list it is left as it is.
    TestDocument s;
    Tree stray(s, {"A"});
    pdf_obj* lost = s.add("<< /Title (X) /Parent " + stray.ref(stray.root) + " >>");
    VTQPDFOutline x(lost, 0);
    EXPECT_FALSE(x.RemoveFromParent(s.ptr()));
    EXPECT_EQ(s.num(s.at(lost, "Parent")), s.num(stray.root));
    EXPECT_FALSE(x.RemoveFromParent(nullptr));
}

TEST(OutlineTest, LinkingAnExistingItemMovesItAndNeverMakesACycle)
{
    TestDocument t;
    Tree tree(t, {"A", "B", "C"}, "/Count 3");
    VTQPDFOutline root = t.doc().GetOutlineRoot();
    VTQPDFOutline a = root.GetFirst();
    VTQPDFOutline c = a.GetNext().GetNext();
    VTQPDFOutline a1 = a.InsertChildAtIndex(t.ptr(), 0);
    setTitle(a1, u"A1");

    // C moves below A: it leaves the root's list.
    ASSERT_TRUE(a.InsertChildAtIndex(t.ptr(), &c, 5));
    EXPECT_EQ(children(root), (std::vector<std::u16string>{u"A", u"B"}));
    // Index 5 is past the single child of A, so C is appended after A1.
    EXPECT_EQ(children(a), (std::vector<std::u16string>{u"A1", u"C"}));
    checkLinks(t, tree.root, true);

    // A below its own child, or below itself: refused, nothing changes.
    const std::string before = t.print(pdf_resolve_indirect(t.ctx(), a.GetDict()));
    // a1 already lies below a, so this link would close a loop. The root is refused below itself
    // for the same reason.
    EXPECT_FALSE(a1.InsertChildAtIndex(t.ptr(), &a, 0));
    EXPECT_FALSE(a.InsertChildAtIndex(t.ptr(), &a, 0));
    EXPECT_FALSE(root.InsertChildAtIndex(t.ptr(), &root, 0));
    EXPECT_EQ(t.print(pdf_resolve_indirect(t.ctx(), a.GetDict())), before);

    // Moving within the same parent.
    VTQPDFOutline b = root.GetFirst().GetNext();
    ASSERT_TRUE(root.InsertChildAtIndex(t.ptr(), &b, 0));
    // B is taken out before it is put back in front, so the list still has two entries.
    EXPECT_EQ(children(root), (std::vector<std::u16string>{u"B", u"A"}));
    checkLinks(t, tree.root, true);

    TestDocument other;
    // An object number has meaning only within its own document, so an item of another document
    // cannot be linked here.
    VTQPDFOutline foreign = other.doc().NewOutlineRoot().InsertChildAtIndex(other.ptr(), 0);
    EXPECT_FALSE(root.InsertChildAtIndex(t.ptr(), &foreign, 0));
    EXPECT_FALSE(root.InsertChildAtIndex(t.ptr(), nullptr, 0));
}

TEST(OutlineTest, DestinationAndAction)
{
    TestDocument t(2);
    VTQPDFOutline item = t.doc().NewOutlineRoot().InsertChildAtIndex(t.ptr(), 0);
    // An item without an action still returns a valid object of unknown type, while a missing
    // destination is reported as invalid. Callers have to test the two in different ways.
    VTQPDFAction none = item.GetAction();
    EXPECT_TRUE(none.IsValid());
    EXPECT_EQ(none.GetType(), VTQPDFActionType_Unknown);
    EXPECT_FALSE(item.GetDestination(t.ptr()).IsValid());

    VTQPDFAction uri(t.parse("<< /S /URI /URI (http://a) >>"));
    item.SetAction(&uri);
    // Equal pointers show that the item holds the action's own dictionary and not a copy. The last
    // part of this test depends on that.
    EXPECT_EQ(item.GetAction().GetDict(), uri.GetDict());
    VTQPDFAction go(t.parse("<< /S /GoTo /D [" + std::to_string(t.num(t.page(1))) + " 0 R /Fit] >>"));
    item.SetAction(&go);
    // There is no /Dest yet, so the page comes from the GoTo action.
    EXPECT_EQ(item.GetDestination(t.ptr()).GetPageIndex(t.ptr()), 1);

    VTQPDFDestination dest(t.ptr(), 0, _VTQ_POINT{1, 2}, 0);
    item.SetDestination(&dest);
    // Once the item has its own destination, that one is used before the action's: page 0 and not
    // page 1.
    EXPECT_EQ(item.GetDestination(t.ptr()).GetPageIndex(t.ptr()), 0);
    VTQPDFDestination empty;
    // An empty destination is ignored and the old one stays, whereas null, further down, deletes
    // it. After that the action's page 1 shows through again.
    item.SetDestination(&empty);
    EXPECT_EQ(item.GetDestination(t.ptr()).GetPageIndex(t.ptr()), 0);
    item.SetDestination(nullptr);
    EXPECT_EQ(t.at(item.GetDict(), "Dest"), nullptr);
    EXPECT_EQ(item.GetDestination(t.ptr()).GetPageIndex(t.ptr()), 1);
    item.SetAction(nullptr);
    EXPECT_EQ(t.at(item.GetDict(), "A"), nullptr);

    // A new action stored first and given its destination afterwards: the item sees it.
    VTQPDFAction later;
    later.SetType(VTQPDFActionType_GoTo);
    item.SetAction(&later);
    ASSERT_TRUE(later.SetDest(VTQPDFDestination(t.ptr(), 1, _VTQ_POINT{0, 0}, 0)));
    EXPECT_EQ(item.GetDestination(t.ptr()).GetPageIndex(t.ptr()), 1);
    EXPECT_FALSE(item.GetDestination(nullptr).IsValid());
}

TEST(OutlineTest, HostileTreesEndEveryWalk)
{
    // A sibling chain that loops back, an item that is its own child, a huge count.
    TestDocument t;
    // This is the largest 32-bit signed value, so adding 1 to it would overflow.
    Tree tree(t, {"A", "B", "C"}, "/Count 2147483647");
    // C now leads back to A, and below B is made its own first child.
    pdf_dict_put(t.ctx(), pdf_resolve_indirect(t.ctx(), tree.items[2]), PDF_NAME(Next), tree.items[0]);
    pdf_dict_put(t.ctx(), pdf_resolve_indirect(t.ctx(), tree.items[1]), PDF_NAME(First), tree.items[1]);
    pdf_dict_put_int(t.ctx(), pdf_resolve_indirect(t.ctx(), tree.items[1]), PDF_NAME(Count), 2000000000);
    VTQPDFOutline root = t.doc().GetOutlineRoot();
    // Reading returns the stored count as it is; it is corrected only when the tree is edited.
    EXPECT_EQ(root.GetCount(), 2147483647);
    // B names itself as its first child, and the walk does not accept that.
    EXPECT_FALSE(root.GetFirst().GetNext().GetFirst().IsValid());
    VTQPDFOutline created = root.InsertChildAtIndex(t.ptr(), 99);
    ASSERT_TRUE(created.IsValid());
    // The edit leaves a proper tree: the loop is cut and the counts are the real ones.
    checkLinks(t, tree.root, true);
    // A, B, C and the new item make 4, so the huge stored counts are not used as a base.
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), tree.root, PDF_NAME(Count)), 4);

    // Nesting far deeper than any real outline.
    TestDocument d;
    pdf_obj* top = d.add("<< >>");
    d.setCatalog("Outlines", top);
    pdf_obj* parent = top;
    // Each pass hangs one open item below the last, which gives a single chain of 3,000 levels
    // without siblings.
    for (int i = 0; i < 3000; ++i) {
        pdf_obj* child = d.add("<< /Count 1 >>");
        pdf_dict_put(d.ctx(), pdf_resolve_indirect(d.ctx(), child), PDF_NAME(Parent), parent);
        pdf_dict_put(d.ctx(), pdf_resolve_indirect(d.ctx(), parent), PDF_NAME(First), child);
        parent = child;
    }
    // This starts at the bottom of the chain, with 3,000 levels above the item that receives the
    // child.
    VTQPDFOutline deepest(parent, 0);
    EXPECT_TRUE(deepest.InsertChildAtIndex(d.ptr(), 0).IsValid());
    VTQPDFOutline deepRoot = d.doc().GetOutlineRoot();
    EXPECT_TRUE(deepRoot.InsertChildAtIndex(d.ptr(), 0).IsValid());
    // The insertion above put a new item in front, so the next one is the top of the long chain.
    // The item deepest lies 2,999 levels below it, and the move is still refused.
    VTQPDFOutline firstDeep = deepRoot.GetFirst().GetNext();
    EXPECT_FALSE(deepest.InsertChildAtIndex(d.ptr(), &firstDeep, 0));
}
