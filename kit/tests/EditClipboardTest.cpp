// Copy, cut, paste and select all in content editing: what reaches the system clipboard, what
// the copy list keeps, and where pasted text and areas land.
#include "EditImagesTestSupport.h"

#include "edit/VTQPDFEditAreaInfo.h"

#include <QProcess>

using namespace editingtest;

namespace {

class EditClipboard : public EditImagesFixture {
public:
    QString clipboard() { return QGuiApplication::clipboard()->text(); }
    // The areas of a kind on the page, with the rectangles they show.
    std::vector<QRectF> shown(bool TPDFEditAreaRecord::*kind, int index = 0)
    {
        std::vector<QRectF> rects;
        for (const TPDFEditAreaRecord& record : records(index))
            if (record.*kind)
                rects.push_back(record.text ? record.frame : record.clip);
        return rects;
    }
};

TEST_F(EditClipboard, CopyAndCutFillTheClipboardAndTheCopyList)
{
    struct Case {
        const char* name;
        std::function<void(EditClipboard&)> select;
        bool cut;
        QString clipboard;
        int beeps;
        size_t listed;
        size_t paragraphs, pictures;
    };
    const Case cases[] = {
        {"a range is trimmed", [](EditClipboard& f) { f.selectCharacters(0, 6); }, false, "Hello", 0, 0, 2, 1},
        {"a cut range is not", [](EditClipboard& f) { f.selectCharacters(0, 6); }, true, "Hello ", 0, 0, 2, 1},
        {"a text area", [](EditClipboard& f) { f.select({f.paragraph()}); }, false, "Hello world", 0, 1, 2, 1},
        {"a picture gives no text", [](EditClipboard& f) { f.select({f.picture()}); }, false, "", 0, 1, 2, 1},
        {"a picture and a text area", [](EditClipboard& f) { f.select({f.picture(), f.paragraph()}); }, false,
         "Hello world", 1, 2, 2, 1},
        {"two text areas", [](EditClipboard& f) { f.select({f.paragraph(), f.paragraph(1)}); }, false,
         "Hello world\nSecond line", 0, 2, 2, 1},
        {"a cut text area", [](EditClipboard& f) { f.select({f.paragraph()}); }, true, "Hello world", 0, 1, 1, 1},
        {"a cut picture", [](EditClipboard& f) { f.select({f.picture()}); }, true, "", 0, 1, 2, 0},
        {"a cut picture and path", [](EditClipboard& f) { f.select({f.picture(), f.rectangle()}); }, true, "", 2, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // What an earlier copy left is replaced.
        select({rectangle()});
        text->copy();
        text->setCopyCount(3);
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
        const int before = beeps;
        c.select(*this);
        c.cut ? text->cut() : text->copy();
        EXPECT_EQ(clipboard(), c.clipboard);
        EXPECT_EQ(beeps - before, c.beeps);
        ASSERT_EQ(view.editCopyAreas().size(), c.listed);
        for (const auto& entry : view.editCopyAreas())
            EXPECT_TRUE(entry->info());
        EXPECT_EQ(paragraphs(), c.paragraphs);
        EXPECT_EQ(pictures(), c.pictures);
        EXPECT_EQ(text->copyCount(), 0);
        if (c.cut && c.listed) {
            EXPECT_TRUE(view.editingAreas().empty());
        }
        endAction();
    }
}

TEST_F(EditClipboard, ACutRangeLeavesTheCaretWhereItBegan)
{
    selectCharacters(0, 6);
    text->cut();
    EXPECT_EQ(firstParagraphText(), QStringLiteral("world"));
    ASSERT_TRUE(text->selectCharItem());
    VTQPDFEditCharItem begin;
    onEngine([&] { begin = view.editingArea()->editArea()->AsTextArea()->GetBeginCharPlace(); });
    EXPECT_TRUE(text->selectCharItem()->place == begin.place);
    EXPECT_LT(view.editingArea()->bounds().width(), paragraph(1).get()->bounds().width() + 50);
    // One Undo brings the cut text back.
    endAction();
    text->undo();
    EXPECT_EQ(firstParagraphText(), QStringLiteral("Hello world"));
}

TEST_F(EditClipboard, CutNeedsASelection)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    text->cut();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(clipboard(), QStringLiteral("kept"));
}

TEST_F(EditClipboard, TextPastesAtTheCaretOrAsANewBlock)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("Oh "));
    caretInFirstParagraph();
    text->paste(std::nullopt);
    EXPECT_EQ(firstParagraphText(), QStringLiteral("Oh Hello world"));

    // Without a caret: a new block whose top-left corner is the point.
    text->endEditing();
    select({});
    QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    const int operations = recorder->operations;
    text->pasteNoMatchStyle(QPointF(120, 120));
    ASSERT_EQ(paragraphs(), 3u);
    const auto block = std::dynamic_pointer_cast<TPDFEditTextArea>(areaOf(&TPDFEditAreaRecord::text, 2));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->editTextAreaString(), QStringLiteral("from elsewhere"));
    EXPECT_NEAR(block->bounds().left(), 120, 3);
    EXPECT_NEAR(block->bounds().bottom(), 120, 3);
    EXPECT_LE(block->bounds().right(), 400 - 10 + 1);
    EXPECT_GT(recorder->operations, operations);
    EXPECT_EQ(text->copyCount(), 0);
}

TEST_F(EditClipboard, CopiedTextAreasPasteAtTheCaretJoinedBySpaces)
{
    select({paragraph(), paragraph(1)});
    text->copy();
    QGuiApplication::clipboard()->clear();
    caretInFirstParagraph(true);
    text->pasteNoMatchStyle(std::nullopt);
    EXPECT_EQ(firstParagraphText(), QStringLiteral("Hello worldHello world Second line"));
    // Nothing copied and nothing on the clipboard: a beep.
    view.editCopyAreas().clear();
    const int before = beeps;
    text->pasteNoMatchStyle(std::nullopt);
    EXPECT_EQ(beeps, before + 1);
}

TEST_F(EditClipboard, CopiedAreasPasteAsAGroupAtThePoint)
{
    const auto image = picture(), path = rectangle();
    const QPointF offset = path->bounds().topLeft() - image->bounds().topLeft();
    select({image, path});
    text->copy();
    // Given a point, the group's top-left corner is there (the group is 260 x 160).
    text->pasteMatchStyle(QPointF(100, 340));
    ASSERT_EQ(view.editingAreas().size(), 2u);
    const QRectF pastedImage = view.editingAreas()[0]->bounds(), pastedPath = view.editingAreas()[1]->bounds();
    EXPECT_NEAR(pastedImage.left(), 100, 1);
    EXPECT_NEAR(pastedImage.bottom(), 340, 1);
    EXPECT_NEAR(pastedPath.left() - pastedImage.left(), offset.x(), 1);
    EXPECT_NEAR(pastedPath.top() - pastedImage.top(), offset.y(), 1);
    EXPECT_EQ(pictures(), 2u);
    EXPECT_EQ(text->copyCount(), 0);
    // A group that would reach below its own height from the bottom sits on the bottom edge.
    text->pasteMatchStyle(QPointF(100, 300));
    EXPECT_NEAR(view.editingAreas()[1]->bounds().top(), 0, 1);
    endAction();
    text->undo();
    // The paste is one action.
    endAction();
    text->undo();
    EXPECT_EQ(pictures(), 1u);
    EXPECT_EQ(countOf(&TPDFEditAreaRecord::path), 1u);
}

TEST_F(EditClipboard, AGroupPastedWithMatchingStyleStaysOnThePageAsItIsTurned)
{
    // The page's picture (100 x 50) pasted at a point near an edge of the page as shown.
    struct Case {
        int rotation;
        QPointF at;
        QRectF expected;
    };
    const Case cases[] = {
        {0, {380, 340}, {300, 290, 100, 50}},
        {90, {100, 340}, {100, 260, 100, 50}},
        {180, {50, 340}, {0, 310, 100, 50}},
        {270, {250, 60}, {150, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        open(c.rotation);
        select({picture()});
        text->copy();
        text->pasteMatchStyle(c.at);
        ASSERT_EQ(view.editingAreas().size(), 1u);
        EXPECT_TRUE(near(view.editingArea()->bounds(), c.expected, 1));
    }
}

TEST_F(EditClipboard, DefaultPastesStepAwayFromTheCentreUntilTheNextCopy)
{
    select({picture()});
    text->copy();
    std::vector<QRectF> placed;
    for (int i = 0; i < 3; ++i) {
        text->pasteMatchStyle(std::nullopt);
        ASSERT_EQ(view.editingAreas().size(), 1u);
        placed.push_back(view.editingArea()->bounds());
    }
    EXPECT_EQ(text->copyCount(), 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_NEAR(placed[i].left() - placed[0].left(), 5 * i, 0.6);
        EXPECT_NEAR(placed[i].top() - placed[0].top(), -5 * i, 0.6);
    }
    // A point at the page origin counts as none.
    text->pasteMatchStyle(QPointF(0, 0));
    EXPECT_EQ(text->copyCount(), 4);
    select({picture()});
    text->copy();
    text->pasteMatchStyle(std::nullopt);
    EXPECT_TRUE(near(view.editingArea()->bounds(), placed[0]));
}

TEST_F(EditClipboard, APictureWithoutMatchingStyleHangsBelowThePoint)
{
    select({picture()});
    text->copy();
    QGuiApplication::clipboard()->clear();
    select({});
    // Given a point, the picture's lower-left corner is there.
    text->pasteNoMatchStyle(QPointF(200, 100));
    const auto rects = shown(&TPDFEditAreaRecord::image);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(near(rects[1], QRectF(200, 100, 100, 50), 1));
    EXPECT_TRUE(view.editingAreas().empty());
}

TEST_F(EditClipboard, AreasPasteOnAnotherPage)
{
    open(0, 2);
    select({paragraph(), picture()});
    text->copy();
    TPDFEditPageTextWidget* second = textOf(1);
    ASSERT_TRUE(second);
    second->pasteMatchStyle(QPointF(40, 350));
    EXPECT_EQ(pictures(1), 2u);
    EXPECT_EQ(paragraphs(1), 3u);
    ASSERT_EQ(view.editingAreas().size(), 2u);
    EXPECT_EQ(view.editingArea()->page(), page(1));
    const auto pasted = std::dynamic_pointer_cast<TPDFEditTextArea>(view.editingArea());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->editTextAreaString(), QStringLiteral("Hello world"));
}

TEST_F(EditClipboard, ARefusedEntryStillReportsWhatWasPasted)
{
    select({picture()});
    text->copy();
    // An entry whose record the engine cannot paste, behind one it can.
    auto refused = std::make_shared<TPDFEditImageArea>();
    refused->setEditArea(picture()->editArea());
    refused->setBounds(QRectF(0, 0, 10, 10));
    auto* unusable = new VTQPDFEditAreaInfo();
    refused->setInfo(unusable);
    view.editCopyAreas().push_back(refused);
    const int operations = recorder->operations;
    text->pasteMatchStyle(QPointF(200, 300));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(pictures(), 2u);
    EXPECT_GT(recorder->operations, operations);
    view.editCopyAreas().pop_back();
    onEngine([&] { VTQPDFEditPage::DestroyAreaInfo(unusable); });
}

TEST_F(EditClipboard, PasteFollowsTheDelegate)
{
    select({picture()});
    text->copy();
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    select({});
    // No answer: the clipboard's text (and the copied picture) without matching style.
    text->paste(QPointF(150, 100));
    EXPECT_EQ(paragraphs(), 3u);
    EXPECT_EQ(pictures(), 2u);
    // "Match style" with something copied.
    recorder->pasteAnswer = false;
    select({});
    text->paste(QPointF(150, 340));
    EXPECT_EQ(paragraphs(), 3u);
    EXPECT_EQ(pictures(), 3u);
    ASSERT_EQ(view.editingAreas().size(), 1u);
    EXPECT_TRUE(view.editingArea()->IsImageArea());
}

TEST_F(EditClipboard, SelectAllTakesTheTextOrEveryArea)
{
    // Without a caret, every area being edited.
    text->selectAll();
    EXPECT_EQ(view.editingAreas().size(), 4u);
    view.changeEditingLoadType(1);
    kittest::drainMainQueue();
    TPDFEditPageTextWidget* shownText = textOf(0);
    ASSERT_TRUE(shownText);
    shownText->selectAll();
    EXPECT_EQ(view.editingAreas().size(), 2u);
    for (const auto& area : view.editingAreas())
        EXPECT_TRUE(area->IsTextArea());

    // With a caret, all the text of its area.
    view.changeEditingLoadType(7);
    kittest::drainMainQueue();
    text = textOf(0);
    caretInFirstParagraph();
    text->selectAll();
    EXPECT_EQ(text->editingSelectionString(), QStringLiteral("Hello world"));
    // Not a text area: a beep.
    const int before = beeps;
    text->selectAllWithEditingArea(picture());
    EXPECT_EQ(beeps, before + 1);
}

// Under an X server (xvfb-run with QT_QPA_PLATFORM=xcb), copied text is there for other programs.
TEST_F(EditClipboard, CopiedTextReachesOtherPrograms)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    selectCharacters(0, 5);
    text->copy();
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    // The clipboard is served from this event loop while xclip reads it.
    ASSERT_TRUE(kittest::spinUntil([&] { return xclip.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(QString::fromUtf8(xclip.readAllStandardOutput()), QStringLiteral("Hello"));
}

}  // namespace
