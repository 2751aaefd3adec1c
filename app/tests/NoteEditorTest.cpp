/*
 * Drives the note editor in two ways: as a bare controller tied to a page view and, in the later
 * tests, as the pop-up shown over that view. The direct tests add an annotation to the fixture's
 * document, pass it to editorFor, call the editor's clear and colour handlers and read the
 * annotation back. The pop-up tests find the frame by its object name among the view's children
 * and flush deferred deletes once it has closed. A document must be in place before an annotation
 * is made, so opening one comes first.
 */
#include "PanelTestSupport.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/defaults/CAnnotationType.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "panels/TPDFListEditAnnotationViewController.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Editor = TPDFListEditAnnotationViewController;

// Names used here without a declaration, such as document, view, folder, path, answers and
// promptsShown, come from the panel fixture base.
class NoteEditor : public ::testing::Test, public paneltest::PanelFixture {
protected:
    // The list view and the scripted password gate are set before view() is called, and the tests
    // use the editor's widgets straight after it. The editor is given the address of the fixture's
    // view, so it must be destroyed before the fixture is.
    std::unique_ptr<Editor> editorFor(const std::shared_ptr<TPDFAnnotation>& annotation)
    {
        auto editor = std::make_unique<Editor>(annotation);
        editor->pdflistView = &view;
        script(editor->ownerPasswordGate());
        editor->view();
        return editor;
    }
    // Each note takes the same rectangle, so two notes made by one test lie on top of each other
    // and can be told apart only by pointer.
    std::shared_ptr<TPDFTextAnnotation> note(const QString& text)
    {
        auto n = annotest::make<TPDFTextAnnotation>(document, {100, 600, 24, 24});
        n->setContents(text);
        return n;
    }
};

TEST_F(NoteEditor, ShowsTheWholeTrimmedTextTheAuthorAndTheDate)
{
    open();
    // With 500 characters a shortened preview would show up, while the spaces in front and the
    // line break behind must both go.
    const QString long500(500, QChar(u'x'));
    auto n = note("  " + long500 + "\n");
    n->setUserName("Ada");
    // Month, day and minute have one digit, so the expected text also proves the zero padding, and
    // 17 proves the 24-hour clock.
    n->setModificationDate(QDateTime(QDate(2024, 3, 9), QTime(17, 5)));
    auto editor = editorFor(n);
    EXPECT_EQ(editor->contentString(), long500);
    EXPECT_EQ(editor->contentLabel->text(), "Ada");
    EXPECT_EQ(editor->dateLabel->text(), "2024-03-09 17:05");
    EXPECT_FALSE(editor->contentTextView->isReadOnly());

    auto highlight = TPDFMarkupAnnotationExtension::initWithPDFListViewNote(document, 0);
    // The corners run upper left, upper right, lower left, lower right, with y growing upwards: a
    // strip 100 wide and 12 high.
    highlight->setQuadrilateralPoints({{20, 112}, {120, 112}, {20, 100}, {120, 100}});
    // Only the marked words are set here, no contents, so the editor has to take its text from
    // them.
    highlight->setMarkupText("marked words");
    EXPECT_EQ(editorFor(highlight)->contentString(), "marked words");
}

// The editor takes the keyboard a moment after it opens; what was typed before then stays.
TEST_F(NoteEditor, TextTypedAsTheEditorOpensStays)
{
    open();
    auto editor = editorFor(note("old"));
    QTest::keyClicks(editor->contentTextView, "new ");
    // Gives the delayed focus step time to happen. Without the wait the check would run before the
    // moment at which typed text could be lost. The result "new old" also shows that typing goes
    // in at the start of the old text.
    QTest::qWait(300);
    EXPECT_EQ(editor->contentString(), "new old");
}

TEST_F(NoteEditor, ClearEmptiesTheNoteAndTheViewReadsTheTextOnClose)
{
    open();
    // The second note never gets an editor. It is passed straight to the view's closing handler,
    // so that step is checked apart from Clear, which changes its note at once without any
    // closing.
    auto n = note("to go"), kept = note("first");
    auto editor = editorFor(n);
    editor->buttonItemClickClear();
    EXPECT_EQ(n->contents(), "");
    EXPECT_EQ(editor->contentString(), "");
    // What the page view does with the editor's text when the pop-up closes.
    view.noteEditorWillClose(kept, "changed");
    EXPECT_EQ(kept->contents(), "changed");
}

TEST_F(NoteEditor, EachKindGetsItsPaletteAndItsColourRule)
{
    open();
    // The last argument picks the kind of markup: 0 gives one with the highlight palette, 2 one
    // with the palette for the other markups.
    auto highlight = TPDFMarkupAnnotationExtension::initWithPDFListViewNote(document, 0);
    auto underline = TPDFMarkupAnnotationExtension::initWithPDFListViewNote(document, 2);
    auto ink = annotest::make<TPDFInkAnnotation>(document, {1, 1, 9, 9});
    auto square = annotest::make<TPDFSquareAnnotation>(document, {1, 1, 9, 9});
    auto circle = annotest::make<TPDFCircleAnnotation>(document, {1, 1, 9, 9});
    auto stamp = annotest::make<TPDFStampAnnotation>(document, {1, 1, 9, 9});
    auto tick = CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, 202);
    auto n = note("n");
    const std::pair<std::shared_ptr<TPDFAnnotation>, const char*> keys[] = {
        {highlight, "ZQMarkupTypeHighlightColorsKey"}, {underline, "ZQMarkupTypeOtherColorsKey"},
        {ink, "ZQInkPropertColorsKey"},               {square, "ZQRectangle_DefaultColorsKey"},
        {circle, "ZQCircle_DefaultColorsKey"},         {n, "ZQNoteColorsKey"},
        {tick, "ZQ_Fill_TickColorsKey"},               {stamp, ""},
    };
    for (const auto& [annotation, key] : keys)
        EXPECT_EQ(Editor::paletteKeyFor(*annotation), key) << key;
    // A stamp has no colours to offer, so its row is hidden, whereas the tick shows a row of four.
    EXPECT_TRUE(editorFor(stamp)->generaColorGroup->isHidden());
    auto tickEditor = editorFor(tick);
    EXPECT_FALSE(tickEditor->generaColorGroup->isHidden());
    EXPECT_EQ(tickEditor->generaColorGroup->items().size(), 4);

    // Choosing no colour gives a tick a transparent line colour, a real value, not an unset one.
    tickEditor->componentCColorDidChooseColor(tickEditor->generaColorGroup, std::nullopt);
    EXPECT_EQ(tick->lineColor(), QColor(Qt::transparent));
    auto noteEditor = editorFor(n);
    int recoloured = 0;
    noteEditor->changeColorCallBack = [&] { ++recoloured; };
    // For a note, a colour with alpha 0 counts as none: its colour becomes empty instead of
    // transparent black. This choice and the blue one each run the callback, which makes two
    // calls.
    noteEditor->componentCColorDidChooseColor(noteEditor->generaColorGroup, QColor(0, 0, 0, 0));
    EXPECT_FALSE(n->color());
    noteEditor->componentCColorDidChooseColor(noteEditor->generaColorGroup, QColor(Qt::blue));
    EXPECT_EQ(n->color(), QColor(Qt::blue));
    EXPECT_EQ(recoloured, 2);
}

TEST_F(NoteEditor, AProtectedNoteIsReadOnlyRefusesCopyAndAsksForThePassword)
{
    const auto plain = folder.makePdf("plain.pdf");
    // The option --annotate=n forbids comments until the owner password is given. The assertion
    // below ends the test early if the ban did not take hold, since the rest would then prove
    // nothing.
    path = folder.encrypt(plain, "no-comments.pdf", "", "owner", 256, {"--annotate=n"});
    document = TPDFDocument::createWithURL(paneltest::qs(path));
    // This test loads its own document instead of calling open(), so the view has to be told of it
    // before the editor is built.
    view.setDocument(document);
    ASSERT_FALSE(document->allowsCommenting());
    // Text and colour set directly on the annotation go through in spite of the ban; the refusals
    // checked below are the editor's.
    auto n = note("secret");
    n->setColor(QColor(Qt::red));
    auto editor = editorFor(n);
    EXPECT_TRUE(editor->isProtected());
    EXPECT_TRUE(editor->contentTextView->isReadOnly());
    // An answer pairs a result with a password: 1 cancels the prompt, 0 submits the text.
    answers = {{1, QString()}};
    // Copy and paste are both asked about before settle(), so the two refusals have to share a
    // single prompt.
    EXPECT_FALSE(editor->contentTextView->validateUserInterfaceItem(CNonCopyableTextView::Item::copy));
    EXPECT_FALSE(editor->contentTextView->validateUserInterfaceItem(CNonCopyableTextView::Item::paste));
    settle();
    EXPECT_EQ(promptsShown, 1) << "one prompt for the questions of one pass";
    editor->buttonItemClickClear();
    editor->componentCColorDidChooseColor(editor->generaColorGroup, QColor(Qt::blue));
    EXPECT_EQ(n->contents(), "secret");
    EXPECT_EQ(n->color(), QColor(Qt::red));

    // The owner password unlocks the document; the next click acts.
    answers = {{0, "owner"}};
    editor->buttonItemClickClear();
    settle();
    EXPECT_TRUE(document->allowsCommenting());
    EXPECT_EQ(n->contents(), "secret") << "the click that asked is not carried out";
    editor->buttonItemClickClear();
    EXPECT_EQ(n->contents(), "");
}

}  // namespace

namespace {

TEST_F(NoteEditor, ThePopUpHandsTheTypedTextToTheViewWhenItCloses)
{
    open();
    auto n = note("old");
    auto empty = note("will go");
    view.resize(600, 800);
    // A typed text is stored in its note, but a note left without text is taken off the page.
    const struct {
        std::shared_ptr<TPDFTextAnnotation> annotation;
        QString typed;
        bool kept;
    } cases[] = {{n, "typed here", true}, {empty, "", false}};
    for (const auto& c : cases) {
        presentNoteEditor(view, c.annotation, QRectF(100, 100, 24, 24));
        auto* popup = view.findChild<QFrame*>("noteEditorPopup", Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->isVisible());
        auto* text = popup->findChild<CNonCopyableTextView*>();
        ASSERT_TRUE(text);
        text->setPlainText(c.typed);
        popup->close();
        // A deferred delete waits for the event loop, which this loop does not enter by itself.
        // Sending it now destroys the closed pop-up, so the next pass cannot find the old one by
        // name. From here on popup and text must not be used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto& notes = *document->pageAtIndex(0)->annotations();
        // Compares pointers, because both notes share the same rectangle.
        const bool onPage = std::find(notes.begin(), notes.end(), c.annotation) != notes.end();
        EXPECT_EQ(onPage, c.kept);
        if (c.kept) {
            EXPECT_EQ(c.annotation->contents(), c.typed);
        }
    }
}

}  // namespace

namespace {

// A click on a note opens its editor, and so does a double-click: the second press falls on the
// note while the editor the first click opened is up, and leaves it open. Neither makes a note of
// its own, also with the note tool chosen; a later click on the note closes the editor. The
// presses go through the window, as the desktop hands them on, so that the editor's pop-up takes
// them while it is up.
TEST_F(NoteEditor, AClickOrADoubleClickOnANoteOpensItsEditor)
{
    open();
    auto n = note("a note");
    // Here the view itself must call the presenter when it is clicked; the test above called that
    // function directly.
    view.setNoteEditorPresenter(&presentNoteEditor);
    view.resize(600, 800);
    view.show();
    // The clicks go to windowHandle(), which needs a window that has been shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto page = document->pageAtIndex(0);
    // Worked out after the resize, since the place of a page point in the view depends on the
    // view's layout.
    const QPoint onNote = view.convertPointFromPage(n->bounds().center(), page).toPoint();
    // Looks the pop-up up afresh each time: it is destroyed after every case, so a stored pointer
    // would dangle.
    const auto popup = [&] { return view.findChild<QFrame*>("noteEditorPopup", Qt::FindDirectChildrenOnly); };
    struct Case {
        const char* what;
        bool noteTool;
        bool twice;
    };
    const Case cases[] = {
        {"a click", false, false},
        {"a double-click", false, true},
        {"a double-click with the note tool", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.setToolMode(c.noteTool ? 4 : 0);
        view.setAnnotationType(c.noteTool ? int64_t(kCAnnotationTypeNote) : 0);
        view.updateActiveAnnotations({});
        // Counted anew in each case, after the tool is set, so that a note added by the note tool
        // would show as one more.
        const size_t annotations = page->annotations()->size();
        if (c.twice)
            QTest::mouseDClick(view.windowHandle(), Qt::LeftButton, {}, onNote);
        else
            QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, onNote);
        settle();
        ASSERT_TRUE(popup());
        EXPECT_TRUE(popup()->isVisible());
        EXPECT_TRUE(view.isNoteEditorShown());
        EXPECT_EQ(page->annotations()->size(), annotations);
        // A click on the note later closes the editor, as a click anywhere beside it does.
        QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, onNote);
        settle();
        // The closed pop-up stays a child of the view until its deferred delete is carried out, so
        // popup() could still find it without this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(popup());
        EXPECT_FALSE(view.isNoteEditorShown());
        EXPECT_EQ(page->annotations()->size(), annotations);
        EXPECT_EQ(n->contents(), "a note");
    }
}

}  // namespace
