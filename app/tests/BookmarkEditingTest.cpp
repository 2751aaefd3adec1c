#include "SidebarTestSupport.h"

#include "sidebar/ZQNBookmarkHanddler.h"

using namespace sidebartest;
using Marks = std::vector<std::pair<std::string, int64_t>>;

namespace {

struct Heard : ZQNBookmarkHanddlerDelegate {
    std::vector<std::string> calls;
    void handdlerDidAdd(ZQNBookmarkHanddler*, const std::shared_ptr<TPDFBookmark>& b) override
    {
        calls.push_back("add " + (b ? b->label().value_or(QString()).toStdString() : "-"));
    }
    void handdlerDidRemove(ZQNBookmarkHanddler*, const std::shared_ptr<TPDFBookmark>&) override
    {
        calls.push_back("remove");
    }
    void handdlerDidRemoveAll(ZQNBookmarkHanddler*) override { calls.push_back("removeAll"); }
    void handdlerDidRename(ZQNBookmarkHanddler*, const std::shared_ptr<TPDFBookmark>& b) override
    {
        calls.push_back("rename " + b->label().value_or(QString()).toStdString());
    }
};

struct Editing {
    ViewedFile file;
    ZQNBookmarkHanddler handler;
    Heard heard;
    explicit Editing(int pages)
        : file(pages)
    {
        handler.pdfView = &file.view;
        handler.delegate = &heard;
        file.view.undoManager().removeAllActions();
    }
    orlo::UndoManager& undo() { return file.view.undoManager(); }
    Marks marks() { return bookmarkList(*file.document); }
};

TEST(BookmarkEditing, AddForCurrentPageOnceWithUndoAndRedo)
{
    Editing e(5);
    e.file.goTo(2);
    int completions = 0;
    e.handler.addBookmarkForCurrentPage([&](const std::shared_ptr<TPDFBookmark>& b) {
        ++completions;
        ASSERT_TRUE(b);
        EXPECT_EQ(b->label(), QStringLiteral("Page 3"));
    });
    drain();
    e.handler.addBookmarkForCurrentPage([&](const std::shared_ptr<TPDFBookmark>&) { ++completions; });
    drain();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(e.marks(), (Marks{{"Page 3", 2}}));

    ASSERT_TRUE(e.undo().canUndo());
    e.undo().undo();
    EXPECT_TRUE(e.marks().empty());
    e.undo().redo();
    EXPECT_EQ(e.marks(), (Marks{{"Page 3", 2}}));
    EXPECT_EQ(e.heard.calls, (std::vector<std::string>{"add Page 3", "remove", "add Page 3"}));

    const auto saved = e.file.folder.file("saved.pdf");
    ASSERT_TRUE(e.file.document->writeToURL(qs(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    EXPECT_EQ(savedBookmarks(saved), (std::vector<std::pair<std::string, int>>{{"Page 3", 3}}));
}

TEST(BookmarkEditing, RenameToTheSameLabelRegistersNothing)
{
    Editing e(3);
    e.file.document->addBookmark("Intro", 0);
    const auto bookmark = e.file.document->bookmarkForPageIndex(0);
    e.handler.renameWithBookmark(bookmark, "Intro");
    drain();
    EXPECT_FALSE(e.undo().canUndo());
    EXPECT_TRUE(e.heard.calls.empty());

    e.handler.renameWithBookmark(bookmark, "Überblick");
    drain();
    EXPECT_EQ(e.marks(), (Marks{{"Überblick", 0}}));
    e.undo().undo();
    EXPECT_EQ(e.marks(), (Marks{{"Intro", 0}}));
    e.undo().redo();
    EXPECT_EQ(e.marks(), (Marks{{"Überblick", 0}}));

    const auto saved = e.file.folder.file("renamed.pdf");
    ASSERT_TRUE(e.file.document->writeToURL(qs(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    EXPECT_EQ(savedBookmarks(saved), (std::vector<std::pair<std::string, int>>{{"Überblick", 1}}));
}

TEST(BookmarkEditing, DeletingTwoAndUndoingBringsBothBack)
{
    Editing e(6);
    for (const auto& [label, page] : Marks{{"one", 0}, {"four", 3}, {"six", 5}})
        e.file.document->addBookmark(QString::fromStdString(label), page);
    const auto list = *e.file.document->bookmarks();
    // "six" and "one": newest first.
    e.handler._undo_removeAllWithBookmarks({list.at(0), list.at(2)});
    drain();
    EXPECT_EQ(e.marks(), (Marks{{"four", 3}}));
    // Put back as new bookmarks: ahead of the others, in their former order.
    const Marks restored{{"six", 5}, {"one", 0}, {"four", 3}};
    e.undo().undo();
    EXPECT_EQ(e.marks(), restored);
    e.undo().redo();
    EXPECT_EQ(e.marks(), (Marks{{"four", 3}}));
    e.undo().undo();
    EXPECT_EQ(e.marks(), restored);
    EXPECT_EQ(e.heard.calls, (std::vector<std::string>(4, "removeAll")));

    const auto saved = e.file.folder.file("restored.pdf");
    ASSERT_TRUE(e.file.document->writeToURL(qs(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    EXPECT_EQ(savedBookmarks(saved), (std::vector<std::pair<std::string, int>>{{"six", 6}, {"one", 1}, {"four", 4}}));
}

TEST(BookmarkEditing, APageWithTwoBookmarksKeepsTheOneNotChosen)
{
    struct Case {
        const char* title;
        size_t chosen;  // in the newest-first list
        Marks left;
    };
    const Case cases[] = {{"older chosen", 1, {{"newer", 1}}}, {"newer chosen", 0, {{"older", 1}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Editing e(2);
        e.file.document->addBookmark("older", 1);
        const QDateTime olderDate(QDate(2024, 3, 1), QTime(9, 30));
        e.file.document->bookmarkForPageIndex(1)->setDate(olderDate);
        e.file.document->addBookmark("newer", 1);
        const QDateTime newerDate(QDate(2025, 6, 2), QTime(18, 5));
        e.file.document->bookmarkForPageIndex(1)->setDate(newerDate);
        const auto list = *e.file.document->bookmarks();
        ASSERT_EQ(list.size(), 2u);
        const auto chosen = list.at(c.chosen);
        e.handler._undo_removeWithLabel(chosen->label().value_or(QString()), 1, chosen);
        drain();
        EXPECT_EQ(e.marks(), c.left);
        const auto kept = e.file.document->bookmarkForPageIndex(1);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->date(), c.chosen == 1 ? newerDate : olderDate);
        e.undo().undo();
        EXPECT_EQ(e.marks().size(), 2u);
    }
}

TEST(BookmarkEditing, NoDocumentChangesNothingButStillReports)
{
    ZQNBookmarkHanddler handler;
    Heard heard;
    handler.delegate = &heard;
    int completions = 0;
    handler.addBookmarkForCurrentPage([&](const std::shared_ptr<TPDFBookmark>& b) {
        ++completions;
        EXPECT_FALSE(b);
    });
    handler._undo_removeWithLabel("Page 1", 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"add -", "remove"}));
}

TEST(BookmarkPermission, GrantedOnlyWhenChangesAreNowAllowed)
{
    struct Case {
        const char* title;
        std::optional<int> answer;  // prompt result, none when no prompt is expected
        QString password;
        bool encrypted;
        bool granted;
    };
    const Case cases[] = {
        {"plain file", std::nullopt, "", false, true},
        {"owner password given", 0, "owner", true, true},
        {"wrong password", 0, "nope", true, false},
        {"prompt cancelled", 1, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        orlo::test::FixtureFolder folder;
        auto path = folder.makePdf("plain.pdf", 2);
        if (c.encrypted)
            path = folder.encrypt(path, "locked.pdf", "", "owner", 256, {"--modify=none"});
        auto document = TPDFDocument::createWithURL(qs(path));
        TPDFListView view;
        view.setDocument(document);
        ZQNBookmarkHanddler handler;
        handler.pdfView = &view;
        int prompts = 0;
        handler.passwordPrompt = [&](QWidget*, const QString& url, std::function<void(int, const QString&)> done) {
            ++prompts;
            EXPECT_EQ(url, qs(path));
            done(*c.answer, c.password);
        };
        std::optional<bool> granted;
        handler.checkPermission(qs(path), [&](bool ok) { granted = ok; });
        ASSERT_TRUE(granted.has_value());
        EXPECT_EQ(*granted, c.granted);
        EXPECT_EQ(prompts, c.answer ? 1 : 0);
        EXPECT_EQ(document->allowsDocumentChanges(), c.granted);
    }

    ZQNBookmarkHanddler handler;
    std::vector<bool> answers;
    handler.checkPermission(std::nullopt, [&](bool ok) { answers.push_back(ok); });
    handler.checkPermission(QStringLiteral("/nonexistent/file.pdf"), [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

}  // namespace
