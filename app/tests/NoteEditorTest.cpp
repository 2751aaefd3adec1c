#include "PanelTestSupport.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "panels/TPDFListEditAnnotationViewController.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Editor = TPDFListEditAnnotationViewController;

class NoteEditor : public ::testing::Test, public paneltest::PanelFixture {
protected:
    std::unique_ptr<Editor> editorFor(const std::shared_ptr<TPDFAnnotation>& annotation)
    {
        auto editor = std::make_unique<Editor>(annotation);
        editor->pdflistView = &view;
        script(editor->ownerPasswordGate());
        editor->view();
        return editor;
    }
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
    const QString long500(500, QChar(u'x'));
    auto n = note("  " + long500 + "\n");
    n->setUserName("Ada");
    n->setModificationDate(QDateTime(QDate(2024, 3, 9), QTime(17, 5)));
    auto editor = editorFor(n);
    EXPECT_EQ(editor->contentString(), long500);
    EXPECT_EQ(editor->contentLabel->text(), "Ada");
    EXPECT_EQ(editor->dateLabel->text(), "2024-03-09 17:05");
    EXPECT_FALSE(editor->contentTextView->isReadOnly());

    auto highlight = TPDFMarkupAnnotationExtension::initWithPDFListViewNote(document, 0);
    highlight->setQuadrilateralPoints({{20, 112}, {120, 112}, {20, 100}, {120, 100}});
    highlight->setMarkupText("marked words");
    EXPECT_EQ(editorFor(highlight)->contentString(), "marked words");
}

// The editor takes the keyboard a moment after it opens; what was typed before then stays.
TEST_F(NoteEditor, TextTypedAsTheEditorOpensStays)
{
    open();
    auto editor = editorFor(note("old"));
    QTest::keyClicks(editor->contentTextView, "new ");
    QTest::qWait(300);
    EXPECT_EQ(editor->contentString(), "new old");
}

TEST_F(NoteEditor, ClearEmptiesTheNoteAndTheViewReadsTheTextOnClose)
{
    open();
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
    EXPECT_TRUE(editorFor(stamp)->generaColorGroup->isHidden());
    auto tickEditor = editorFor(tick);
    EXPECT_FALSE(tickEditor->generaColorGroup->isHidden());
    EXPECT_EQ(tickEditor->generaColorGroup->items().size(), 4);

    tickEditor->componentCColorDidChooseColor(tickEditor->generaColorGroup, std::nullopt);
    EXPECT_EQ(tick->lineColor(), QColor(Qt::transparent));
    auto noteEditor = editorFor(n);
    int recoloured = 0;
    noteEditor->changeColorCallBack = [&] { ++recoloured; };
    noteEditor->componentCColorDidChooseColor(noteEditor->generaColorGroup, QColor(0, 0, 0, 0));
    EXPECT_FALSE(n->color());
    noteEditor->componentCColorDidChooseColor(noteEditor->generaColorGroup, QColor(Qt::blue));
    EXPECT_EQ(n->color(), QColor(Qt::blue));
    EXPECT_EQ(recoloured, 2);
}

TEST_F(NoteEditor, AProtectedNoteIsReadOnlyRefusesCopyAndAsksForThePassword)
{
    const auto plain = folder.makePdf("plain.pdf");
    path = folder.encrypt(plain, "no-comments.pdf", "", "owner", 256, {"--annotate=n"});
    document = TPDFDocument::createWithURL(paneltest::qs(path));
    view.setDocument(document);
    ASSERT_FALSE(document->allowsCommenting());
    auto n = note("secret");
    n->setColor(QColor(Qt::red));
    auto editor = editorFor(n);
    EXPECT_TRUE(editor->isProtected());
    EXPECT_TRUE(editor->contentTextView->isReadOnly());
    answers = {{1, QString()}};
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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto& notes = *document->pageAtIndex(0)->annotations();
        const bool onPage = std::find(notes.begin(), notes.end(), c.annotation) != notes.end();
        EXPECT_EQ(onPage, c.kept);
        if (c.kept) {
            EXPECT_EQ(c.annotation->contents(), c.typed);
        }
    }
}

}  // namespace
