/*
 * Checks bookmarks, which are kept in the document's outline below a hidden item titled
 * \"Bookmarks\" that comes first among the top-level items. AddBookmark creates the outline and
 * that item when needed and puts the new bookmark in front; GetBookmarks walks the list from
 * there, so the newest comes first. The outline functions skip the hidden item, while the stored
 * /Count values include it. The tests therefore look at the same structure twice, through the
 * wrappers and through the raw dictionaries.
 */
#include "NavigationFixture.h"

#include "core/navigation/VTQPDFBookmark.h"
#include "core/navigation/VTQPDFOutline.h"

namespace {

// Page indexes in list order, newest bookmark first. It reads the document again at each call, so
// it reflects the changes made just before.
std::vector<int> pages(TestDocument& t)
{
    std::vector<int> out;
    for (const VTQPDFBookmark& b : t.doc().GetBookmarks())
        out.push_back(b.GetPageIndex(t.ptr()));
    return out;
}

}  // namespace

TEST(BookmarkTest, FirstBookmarkCreatesTheOutlineAndTheHiddenItem)
{
    TestDocument t(6);
    VTQPDFBookmark b = t.doc().AddBookmark(0);
    ASSERT_TRUE(b.IsValid());
    pdf_obj* outlines = t.at(t.catalog(), "Outlines");
    pdf_obj* container = t.at(outlines, "First");
    // A number above 0 means that the outline is an object of its own, which the items can refer
    // to as their parent.
    EXPECT_GT(t.num(outlines), 0);
    EXPECT_EQ(t.print(t.at(container, "Title")), "(Bookmarks)");
    EXPECT_EQ(t.num(t.at(container, "Parent")), t.num(outlines));
    EXPECT_EQ(t.num(t.at(container, "First")), t.num(b.GetDict()));
    // The hidden item counts its one bookmark. The outline counts the hidden item as well, which
    // makes 2.
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), container, PDF_NAME(Count)), 1);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), outlines, PDF_NAME(Count)), 2);
    EXPECT_EQ(t.print(t.at(b.GetDict(), "Dest")), "[" + std::to_string(t.num(t.page(0))) + " 0 R/Fit]");
    EXPECT_EQ(pages(t), (std::vector<int>{0}));

    t.doc().AddBookmark(5);
    EXPECT_EQ(pages(t), (std::vector<int>{5, 0}));
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), outlines, PDF_NAME(Count)), 3);
    // The list is linked both ways and closed at its end.
    pdf_obj* newest = t.at(container, "First");
    // Going forward and back again from the newest must return to it. /Last still points to the
    // bookmark added first, because new ones go in at the other end.
    EXPECT_EQ(t.num(t.at(t.at(newest, "Next"), "Prev")), t.num(newest));
    EXPECT_EQ(t.num(t.at(container, "Last")), t.num(b.GetDict()));
    // The outline itself shows no items.
    EXPECT_FALSE(t.doc().GetOutlineRoot().GetFirst().IsValid());
    EXPECT_EQ(t.doc().GetOutlineRoot().GetCount(), 0);

    // With six pages the valid indexes are 0 to 5, so these two lie just outside. They must leave
    // the list unchanged.
    for (int bad : {-1, 6}) {
        EXPECT_FALSE(t.doc().AddBookmark(bad).IsValid()) << bad;
        EXPECT_FALSE(t.doc().RemoveBookmark(bad)) << bad;
    }
    EXPECT_EQ(pages(t), (std::vector<int>{5, 0}));
}

TEST(BookmarkTest, HiddenItemGoesInFrontOfAnExistingOutline)
{
    TestDocument t(2);
    VTQPDFOutline root = t.doc().NewOutlineRoot();
    VTQPDFOutline chapter = root.InsertChildAtIndex(t.ptr(), 0);
    auto name = utf16(u"Chapter");
    chapter.SetTitle(name.data(), static_cast<int>(name.size()));
    // The chapter is already the first item here, so the hidden item has to be linked in front of
    // it and both neighbours updated.
    t.doc().AddBookmark(1);

    pdf_obj* outlines = root.GetDict();
    pdf_obj* container = t.at(outlines, "First");
    EXPECT_EQ(t.num(t.at(container, "Next")), t.num(chapter.GetDict()));
    EXPECT_EQ(t.num(t.at(chapter.GetDict(), "Prev")), t.num(container));
    // The hidden item, its bookmark and the chapter make 3, while GetCount reports the chapter
    // alone.
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), outlines, PDF_NAME(Count)), 3);
    EXPECT_EQ(t.doc().GetOutlineRoot().GetFirst().GetDict(), chapter.GetDict());
    EXPECT_EQ(t.doc().GetOutlineRoot().GetCount(), 1);
    // Outline items inserted at the front stay behind the hidden item.
    root.InsertChildAtIndex(t.ptr(), 0);
    // Index 0 is counted without the hidden item, so the new item goes in right after it. Were it
    // to go in front, the hidden item would no longer be the first child and its bookmarks would
    // not be found.
    EXPECT_EQ(t.num(t.at(outlines, "First")), t.num(container));
    EXPECT_EQ(t.doc().GetOutlineRoot().GetCount(), 2);
}

TEST(BookmarkTest, RemovingTakesTheNewestForThatPage)
{
    TestDocument t(4);
    VTQPDFBookmark older = t.doc().AddBookmark(3);
    t.doc().AddBookmark(1);
    VTQPDFBookmark newer = t.doc().AddBookmark(3);
    EXPECT_FALSE(t.doc().RemoveBookmark(2));
    // The list is 3, 1, 3. The search starts at the front, so the newer bookmark goes and 1, 3
    // remain.
    ASSERT_TRUE(t.doc().RemoveBookmark(3));
    ASSERT_EQ(t.doc().GetBookmarks().size(), 2u);
    EXPECT_EQ(pages(t), (std::vector<int>{1, 3}));
    // Both bookmarks lead to the same page, so the dictionary is compared to tell which of them
    // survived.
    EXPECT_EQ(t.doc().GetBookmarks()[1].GetDict(), older.GetDict());
    pdf_obj* outlines = t.at(t.catalog(), "Outlines");
    pdf_obj* container = t.at(outlines, "First");
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), container, PDF_NAME(Count)), 2);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), outlines, PDF_NAME(Count)), 3);
    // The bookmark that moved to the front must lose its link to the removed one.
    EXPECT_EQ(t.at(t.at(container, "First"), "Prev"), nullptr);

    ASSERT_TRUE(t.doc().RemoveBookmark(1));
    ASSERT_TRUE(t.doc().RemoveBookmark(3));
    EXPECT_TRUE(t.doc().GetBookmarks().empty());
    // The emptied hidden item stays in the outline without children, which is why the outline
    // still counts 1.
    EXPECT_EQ(t.at(container, "First"), nullptr);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), container, PDF_NAME(Count)), 0);
    EXPECT_EQ(pdf_dict_get_int(t.ctx(), outlines, PDF_NAME(Count)), 1);
    EXPECT_FALSE(t.doc().RemoveBookmark(3));
    (void)newer;
}

TEST(BookmarkTest, LabelDatePageAndAMisplacedHiddenItem)
{
    TestDocument t(3);
    VTQPDFBookmark b = t.doc().AddBookmark(0);
    // A new bookmark has an empty date, while a bookmark without a dictionary has none at all. The
    // optional keeps the two apart.
    EXPECT_EQ(b.GetDate(), std::optional<std::string>(""));
    b.SetDate("202612182330+0100");
    EXPECT_EQ(b.GetDate(), std::optional<std::string>("202612182330+0100"));
    // A null date is ignored and does not clear the stored one.
    b.SetDate(nullptr);
    EXPECT_EQ(b.GetDate(), std::optional<std::string>("202612182330+0100"));
    EXPECT_EQ(VTQPDFBookmark().GetDate(), std::nullopt);

    auto label = utf16(u"Signature \u00e0 revoir");
    b.SetTitle(label.data(), static_cast<int>(label.size()));
    EXPECT_EQ(readUTF16([&](void* p, unsigned long n) { return b.GetTitle(p, n); }), u"Signature \u00e0 revoir");

    b.SetPageIndex(t.ptr(), 2);
    EXPECT_EQ(b.GetPageIndex(t.ptr()), 2);
    // A page that does not exist leaves the bookmark where it was.
    b.SetPageIndex(t.ptr(), 7);
    EXPECT_EQ(b.GetPageIndex(t.ptr()), 2);
    EXPECT_EQ(b.GetPageIndex(nullptr), -1);

    // A "Bookmarks" item that is not the first child is not the hidden item.
    TestDocument m(1);
    pdf_obj* root = m.add("<< >>");
    pdf_obj* first = m.add("<< /Title (Intro) >>");
    // The title matches, but the item is linked in second place. Its child points to an object
    // that was not added, so the item must be ruled out by its position.
    pdf_obj* hidden = m.add("<< /Title (Bookmarks) /First 99 0 R >>");
    pdf_dict_put(m.ctx(), pdf_resolve_indirect(m.ctx(), root), PDF_NAME(First), first);
    pdf_dict_put(m.ctx(), pdf_resolve_indirect(m.ctx(), first), PDF_NAME(Next), hidden);
    m.setCatalog("Outlines", root);
    EXPECT_TRUE(m.doc().GetBookmarks().empty());
    EXPECT_FALSE(m.doc().RemoveBookmark(0));
}

TEST(BookmarkTest, LoopingBookmarkListEnds)
{
    TestDocument t(2);
    t.doc().AddBookmark(0);
    t.doc().AddBookmark(1);
    pdf_obj* container = t.at(t.catalog(), "Outlines/First");
    pdf_obj* newest = t.at(container, "First");
    pdf_obj* oldest = t.at(newest, "Next");
    // Links the oldest bookmark back to the newest, which makes a ring. The entry is taken as it
    // is stored under /First, so the ring is closed with the same reference.
    pdf_dict_put(t.ctx(), oldest, PDF_NAME(Next), pdf_dict_get(t.ctx(), container, PDF_NAME(First)));
    // Each bookmark is listed once although the links never end.
    EXPECT_EQ(t.doc().GetBookmarks().size(), 2u);
    ASSERT_TRUE(t.doc().RemoveBookmark(1));
    EXPECT_EQ(pages(t), (std::vector<int>{0}));
    // A page without a bookmark sends the search over the remaining list, and that has to end as
    // well.
    EXPECT_FALSE(t.doc().RemoveBookmark(1));
}

// Removing a page takes the bookmarks that lead to it out of the hidden item, and the counts
// are those of what shows: a closed item (a negative /Count) shows none of its children, so
// its own count shrinks in size and the outline's stays. An outline item leading to the page
// stays where it is.
TEST(BookmarkTest, RemovingAPageKeepsTheCountsOfOpenAndClosedItems)
{
    struct Case {
        const char* name;
        bool bookmarksOpen;
        bool chapterOpen;
    };
    for (const Case c : {Case{"all open", true, true}, Case{"bookmarks closed", false, true},
                         Case{"chapter closed", true, false}, Case{"all closed", false, false}}) {
        SCOPED_TRACE(c.name);
        // Pages are removed below, so each case starts with a document of its own.
        TestDocument t(3);
        // The items refer to each other in both directions, so they are added empty to obtain
        // their numbers and filled in afterwards.
        pdf_obj* outlines = t.add("<< >>");
        pdf_obj* container = t.add("<< >>");
        pdf_obj* onSecond = t.add("<< >>");
        pdf_obj* onFirst = t.add("<< >>");
        pdf_obj* chapter = t.add("<< >>");
        pdf_obj* section = t.add("<< >>");
        pdf_obj* last = t.add("<< >>");
        const auto ref = [&](pdf_obj* item) { return " " + std::to_string(t.num(item)) + " 0 R"; };
        const auto dest = [&](int page) { return " /Dest [" + ref(t.page(page)) + " /Fit]"; };
        // The sections count towards the outline only while the chapter is open.
        const int shownSections = c.chapterOpen ? 2 : 0;
        // The count is the two top-level items plus the children of the open ones: 6 with both
        // open, 4 with one open and 2 with both closed.
        t.update(outlines, "<< /Type /Outlines /First" + ref(container) + " /Last" + ref(chapter) + " /Count " +
                               std::to_string(2 + (c.bookmarksOpen ? 2 : 0) + shownSections) + " >>");
        t.update(container, "<< /Title (Bookmarks) /Parent" + ref(outlines) + " /Next" + ref(chapter) + " /First" +
                                ref(onSecond) + " /Last" + ref(onFirst) + (c.bookmarksOpen ? " /Count 2" : " /Count -2") +
                                " >>");
        t.update(onSecond, "<< /Title (2) /Parent" + ref(container) + " /Next" + ref(onFirst) + dest(1) + " >>");
        t.update(onFirst, "<< /Title (1) /Parent" + ref(container) + " /Prev" + ref(onSecond) + dest(0) + " >>");
        t.update(chapter, "<< /Title (Chapter) /Parent" + ref(outlines) + " /Prev" + ref(container) + " /First" +
                              ref(section) + " /Last" + ref(last) + (c.chapterOpen ? " /Count 2" : " /Count -2") +
                              dest(0) + " >>");
        // This section leads to the page that is removed first. It is an outline item and not a
        // bookmark, so it has to survive.
        t.update(section, "<< /Title (Section) /Parent" + ref(chapter) + " /Next" + ref(last) + dest(1) + " >>");
        t.update(last, "<< /Title (Last) /Parent" + ref(chapter) + " /Prev" + ref(section) + dest(2) + " >>");
        t.setCatalog("Outlines", outlines);
        const auto count = [&](pdf_obj* item) { return pdf_dict_get_int(t.ctx(), item, PDF_NAME(Count)); };

        // Page index 1 is the target of the bookmark titled 2, which stood at the front, so the
        // other one becomes the first and has no predecessor.
        ASSERT_EQ(t.doc().RemovePage(1), 1);
        EXPECT_EQ(pages(t), (std::vector<int>{0}));
        EXPECT_EQ(t.num(t.at(container, "First")), t.num(onFirst));
        EXPECT_EQ(t.at(onFirst, "Prev"), nullptr);
        // The sign says whether the item is open and the size how many children it has, so 2
        // becomes 1 and -2 becomes -1.
        EXPECT_EQ(count(container), c.bookmarksOpen ? 1 : -1);
        EXPECT_EQ(count(chapter), c.chapterOpen ? 2 : -2);
        // With both items open the outline goes from 6 to 5. With the bookmarks closed it stays as
        // it was, since the removed one was not counted.
        EXPECT_EQ(count(outlines), 2 + (c.bookmarksOpen ? 1 : 0) + shownSections);

        // The last bookmark goes: the hidden item has nothing left to show or hide.
        ASSERT_EQ(t.doc().RemovePage(0), 1);
        EXPECT_TRUE(t.doc().GetBookmarks().empty());
        EXPECT_EQ(count(container), 0);
        EXPECT_EQ(count(outlines), 2 + shownSections);
    }
}
