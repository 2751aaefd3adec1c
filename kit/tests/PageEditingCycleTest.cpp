/*
 * Runs a page through its editing cycle (begin, type, commit, discard, end) and through redaction.
 * The fixture opens a new two-page document for each test, and typing needs an editor, so it comes
 * after a begin or after a discard, which leaves one open. Results are read from several sides:
 * the text the kit extracts from the page, the text of the edit areas, pictures of the page, and
 * the text of a saved copy. The saved copy shows whether a change truly reached the document or
 * only the page in memory.
 */
#include "EditingTestSupport.h"

#include "annotations/TPDFAnnotation.h"

#include <gtest/gtest.h>

using namespace editingtest;
using kittest::NotificationCounter;
using kittest::qpath;
using orlo::test::FixtureFolder;
using orlo::test::qpdfCheck;

namespace {

class PageEditingCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = TPDFDocument::createWithURL(qpath(twoPageFile(folder)));
        ASSERT_TRUE(document);
        page = document->pageAtIndex(0);
        ASSERT_TRUE(page);
    }
    // The text of the page as the kit reads it now.
    std::string pageText() { return page->string().value_or(QString()).simplified().toStdString(); }
    // Saves the document under the name and returns the text of the file's first page. The checks
    // are EXPECT ones because an ASSERT can only be used in a function that returns void. A test
    // that saves more than once gives each file its own name.
    std::string savedText(const std::string& name)
    {
        const auto file = folder.file(name);
        EXPECT_TRUE(document->writeToURL(qpath(file)));
        EXPECT_TRUE(qpdfCheck(file));
        return fileTexts(file).front();
    }
    // Declared first and so destroyed last: the folder outlives the document and the page opened
    // from a file in it.
    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFPage> page;
};

}  // namespace

TEST_F(PageEditingCycle, BeginOpensOneEditorOnceAndClearsTheEditedFlagOnlyThen)
{
    EXPECT_FALSE(page->editPage());
    page->beginEditing();
    // Kept as a bare pointer to compare by identity further down: a second begin that opened
    // another editor would give a different address.
    VTQPDFEditPage* edit = page->editPage();
    ASSERT_TRUE(edit);
    EXPECT_EQ(areaCount(page), 1);
    // Set by hand so that the second begin has something to lose: if it went through the whole
    // opening again, the flag would be cleared.
    page->setIsEdited(true);
    page->beginEditing();
    EXPECT_EQ(page->editPage(), edit);
    EXPECT_TRUE(page->isEdited());
    // The other page has none until it is begun itself.
    EXPECT_FALSE(document->pageAtIndex(1)->editPage());
}

TEST_F(PageEditingCycle, EndKeepsCommittedWorkAndDropsTheRest)
{
    struct Case {
        const char* name;
        bool commit;
        bool kept;
    };
    for (const Case c : {Case{"committed", true, true}, Case{"not committed", false, false}}) {
        // Called by hand because the committed case changes its document; the second case needs
        // one whose text is still "Original words 1". In the first round this merely repeats the
        // opening the test framework has just done.
        SetUp();
        page->beginEditing();
        ASSERT_TRUE(typeAtStart(page, "Fresh ")) << c.name;
        if (c.commit)
            page->commitEditing();
        // Read before the end, since ending resets it: the check three lines further down expects
        // false in both cases.
        EXPECT_EQ(page->isHaveCommitEditing(), c.commit) << c.name;
        page->endEditing();
        EXPECT_FALSE(page->editPage()) << c.name;
        EXPECT_FALSE(page->isEdited()) << c.name;
        EXPECT_FALSE(page->isHaveCommitEditing()) << c.name;
        EXPECT_EQ(pageText(), c.kept ? "Fresh Original words 1" : "Original words 1") << c.name;
        const std::string saved = savedText(std::string("end-") + (c.commit ? "commit" : "drop") + ".pdf");
        // Compares "was it found" with "should it be": for the dropped case find() gives npos, the
        // left side is false and matches kept = false. The original words must be there either
        // way, so a save that lost the whole text does not pass as a successful drop.
        EXPECT_EQ(saved.find("Fresh") != std::string::npos, c.kept) << c.name << ": " << saved;
        EXPECT_NE(saved.find("Original words 1"), std::string::npos) << c.name << ": " << saved;
    }
}

TEST_F(PageEditingCycle, CommittedTypingIsSavedIntoTheFile)
{
    page->beginEditing();
    ASSERT_TRUE(typeAtStart(page, "Brand new "));
    page->commitEditing();
    // Editing goes on after a commit.
    EXPECT_TRUE(page->editPage());
    EXPECT_NE(savedText("typed.pdf").find("Brand new Original words 1"), std::string::npos);
}

TEST_F(PageEditingCycle, DiscardDropsUncommittedEditsAndStartsAFreshEditor)
{
    page->beginEditing();
    ASSERT_TRUE(typeAtStart(page, "Lost "));
    page->discardEditing();
    // Unlike an end, a discard leaves the page with an editor, and its areas are made from the
    // text as it was before the typing.
    EXPECT_TRUE(page->editPage());
    EXPECT_FALSE(page->isEdited());
    const auto area = std::dynamic_pointer_cast<TPDFEditTextArea>(areaAt(page, 0));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->editTextAreaString(), QStringLiteral("Original words 1"));
    EXPECT_EQ(savedText("discarded.pdf").find("Lost"), std::string::npos);
}

TEST_F(PageEditingCycle, CommitWithoutEditorStillCountsAsCommitted)
{
    page->commitEditing();
    EXPECT_TRUE(page->isHaveCommitEditing());
    // An edited page that counts as committed keeps its engine page: its annotations are
    // reloaded only.
    page->setIsEdited(true);
    page->endEditing();
    EXPECT_FALSE(page->isHaveCommitEditing());
    // The page keeps its engine page through the end because the two flags are both set: edited,
    // and counted as committed although no editor was ever opened.
    EXPECT_TRUE(page->hasEnginePage());
}

TEST_F(PageEditingCycle, EndOfAnUneditedPageOnlyClosesTheEditor)
{
    page->beginEditing();
    // Made after the begin, so that it counts only what the end itself posts.
    NotificationCounter loaded(TPDFPageDidLoadAnnotationNotification, nullptr);
    page->endEditing();
    EXPECT_FALSE(page->editPage());
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(pageText(), "Original words 1");
}

TEST_F(PageEditingCycle, ARotatedPageIsEditedToo)
{
    document = TPDFDocument::createWithURL(qpath(twoPageFile(folder, "turned.pdf", 90)));
    ASSERT_TRUE(document);
    // Only the second page of this file is turned, so the text is "Original words 2" and the saved
    // text is looked up at index 1 instead of through savedText(), which reads the first page.
    auto turned = document->pageAtIndex(1);
    ASSERT_EQ(turned->rotation(), 90);
    turned->beginEditing();
    ASSERT_TRUE(turned->editPage());
    const auto area = std::dynamic_pointer_cast<TPDFEditTextArea>(areaAt(turned, 0));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->editTextAreaString(), QStringLiteral("Original words 2"));
    ASSERT_TRUE(typeAtStart(turned, "Turned "));
    turned->commitEditing();
    turned->endEditing();
    const auto file = folder.file("turned-saved.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(file)));
    EXPECT_TRUE(qpdfCheck(file));
    EXPECT_NE(fileTexts(file).at(1).find("Turned Original words 2"), std::string::npos);
}

TEST_F(PageEditingCycle, TheAnnotationListIsReloadedAfterAnEditedCycle)
{
    // A page with three notes.
    std::vector<std::string> annots;
    // Three squares of 20 points in a row, 10 points apart: x 10 to 30, 40 to 60 and 70 to 90.
    for (int i = 0; i < 3; ++i)
        annots.push_back("<</Type/Annot/Subtype/Text/Rect[" + std::to_string(10 + 30 * i) + " 10 " +
                         std::to_string(30 + 30 * i) + " 30]/Contents(Note " + std::to_string(i) + ")>>");
    // The extra objects are numbered from 100 in the order given: the font is 100, the content 101
    // and the notes 102 to 104, which is what the page's /Annots names. Adding one in between
    // shifts the references after it.
    const auto withNotes = kittest::pagesFile(
        folder, "noted.pdf",
        {"/MediaBox[0 0 300 400]/Resources<</Font<</F1 100 0 R>>>>/Contents 101 0 R/Annots[102 0 R 103 0 R 104 0 R]"},
        {"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
         "<</Length 39>>stream\nBT /F1 20 Tf 40 300 Td (Noted) Tj ET\nendstream", annots[0], annots[1], annots[2]});
    document = TPDFDocument::createWithURL(qpath(withNotes));
    ASSERT_TRUE(document);
    page = document->pageAtIndex(0);
    ASSERT_TRUE(page->annotations());
    ASSERT_EQ(page->annotations()->size(), 3u);
    const auto before = page->annotations()->front();
    page->beginEditing();
    ASSERT_TRUE(typeAtStart(page, "Re"));
    NotificationCounter loaded(TPDFPageDidLoadAnnotationNotification, nullptr);
    // Ended without a commit: the typed "Re" makes the page an edited one, and that is enough for
    // the annotations to be read anew.
    page->endEditing();
    kittest::drainMainQueue();
    // One notification for each of the three notes; the redaction test below likewise expects one
    // for the single annotation left.
    EXPECT_EQ(loaded.count(), 3);
    ASSERT_TRUE(page->annotations());
    ASSERT_EQ(page->annotations()->size(), 3u);
    EXPECT_NE(page->annotations()->front(), before);
    EXPECT_EQ(page->annotations()->front()->contents(), QStringLiteral("Note 0"));
}

TEST_F(PageEditingCycle, EngineUpdatesReachTheMainQueueOnlyWhileThePageLives)
{
    page->beginEditing();
    // Names the page to the counter without owning it. A shared pointer kept here would hold the
    // page alive past the reset below.
    TPDFPage* raw = page.get();
    NotificationCounter changes(TPDFPageDidFindSearchChangeNotification, raw);
    const auto area = areaAt(page, 0);
    ASSERT_TRUE(area);
    area->setBounds(area->bounds().translated(5, 0));
    area->updateEditingAreasBounds();
    EXPECT_TRUE(kittest::spinUntil([&] { return changes.count() > 0; }));

    // A report queued for a page that then goes is dropped.
    const int seen = changes.count();
    const auto again = areaAt(page, 0);
    // Both the page and the document are let go, as the fixture holds a reference to each.
    page.reset();
    document.reset();
    // An empty synchronous task returns once the engine queue has come to it, so work queued
    // earlier is done. Only then is the main queue drained; in the other order a late report could
    // arrive after the count is compared.
    CTaskQueueManager::sharedManager()->submitSyncTask([] {});
    (void)again;
    kittest::drainMainQueue();
    EXPECT_EQ(changes.count(), seen);
}

namespace {

// Whether the region (page space, y up) of a 300 x 400 page drawn at one pixel per point holds ink.
bool inkIn(const QImage& image, const QRectF& region)
{
    // bottom() is the larger y of a QRectF, which in page space is the upper edge, so it gives the
    // first image row: a region from y 300 to 360 covers rows 40 to 99. The region has to lie
    // within the picture, and an empty one holds no ink.
    for (int y = int(400 - region.bottom()); y < int(400 - region.top()); ++y)
        for (int x = int(region.left()); x < int(region.right()); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// Draws the page over white at one pixel per point, either from its edit page or from its ordinary
// content, so that the two can be compared with inkIn().
QImage drawn(const std::shared_ptr<TPDFPage>& page, bool edit)
{
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (edit)
        page->drawEditWithBox(kTPDFDisplayBoxPageBounds, &painter, TPDFPageDrawOptions{});
    else
        page->drawWithBox(kTPDFDisplayBoxPageBounds, &painter);
    return image;
}

}  // namespace

TEST_F(PageEditingCycle, TheEditDrawingShowsTheAreasAsTheyAreNow)
{
    page->beginEditing();
    const auto area = areaAt(page, 0);
    ASSERT_TRUE(area);
    const QRectF old = area->bounds();
    // In page space y grows upwards, so this moves the area 200 points down the page.
    area->setBounds(old.translated(0, -200));
    area->updateEditingAreasBounds();
    // Asked of the page again, so that the check covers what the page now holds and not just the
    // object that was changed.
    const QRectF moved = areaAt(page, 0)->bounds();
    ASSERT_LT(moved.top(), 150);
    // Without an edit drawing the page's content is as the file has it.
    EXPECT_TRUE(inkIn(drawn(page, false), old));
    // Has to follow the plain drawing: drawing the edit page writes its changes into the page's
    // content, after which a plain drawing could no longer show the text at its old place.
    const QImage edited = drawn(page, true);
    EXPECT_TRUE(inkIn(edited, moved));
    EXPECT_FALSE(inkIn(edited, old));
}

TEST_F(PageEditingCycle, DiscardDropsEditsThatWereDrawn)
{
    page->beginEditing();
    ASSERT_TRUE(typeAtStart(page, "Drawn "));
    // Drawing the edit page writes its changes into the page's content.
    (void)drawn(page, true);
    page->discardEditing();
    const auto area = std::dynamic_pointer_cast<TPDFEditTextArea>(areaAt(page, 0));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->editTextAreaString(), QStringLiteral("Original words 1"));
    EXPECT_EQ(savedText("drawn-discarded.pdf").find("Drawn"), std::string::npos);

    // After a commit, an end without another commit keeps what was committed.
    ASSERT_TRUE(typeAtStart(page, "Kept "));
    page->commitEditing();
    page->endEditing();
    // Searching for the unbroken phrase also shows that the discarded "Drawn " did not come back:
    // it would stand between the two parts.
    EXPECT_NE(savedText("drawn-committed.pdf").find("Kept Original words 1"), std::string::npos);
}

TEST_F(PageEditingCycle, TheEditImageIsThePageTurnedByItsRotation)
{
    document = TPDFDocument::createWithURL(qpath(twoPageFile(folder, "turned-image.pdf", 90)));
    ASSERT_TRUE(document);
    struct Case {
        uint64_t index;
        QSize size;
    };
    for (const Case c : {Case{0, {300, 400}}, Case{1, {400, 300}}}) {
        // Optional, so that "no answer yet" differs from an answer with a null image.
        std::optional<QImage> answer;
        document->pageAtIndex(c.index)->drawEditImageWithBox(kTPDFDisplayBoxPageBounds, 1, TPDFPageDrawOptions{},
                                                             [&](const QImage& image) { answer = image; });
        ASSERT_TRUE(kittest::spinUntil([&] { return answer.has_value(); })) << c.index;
        EXPECT_EQ(answer->size(), c.size) << c.index;
        // The text line, near the page's top edge before turning, near its right edge after.
        const QRectF line = c.index == 0 ? QRectF(40, 40, 150, 60) : QRectF(270, 40, 60, 150);
        // A quarter turn clockwise takes pixel (x, y) of the 300 x 400 picture to (400 - y, x):
        // text in rows 70 to 100 lands in columns 300 to 330, and its run to the right becomes a
        // run downwards.
        bool ink = false;
        for (int y = int(line.top()); y < int(line.bottom()) && !ink; ++y)
            for (int x = int(line.left()); x < int(line.right()) && !ink; ++x)
                ink = qGray(answer->pixel(x, y)) < 128;
        EXPECT_TRUE(ink) << c.index;
    }
    // Without an engine page the handler hears at once, with nothing.
    bool called = false;
    TPDFPage().drawEditImageWithBox(kTPDFDisplayBoxPageBounds, 1, TPDFPageDrawOptions{},
                                    [&](const QImage& image) { called = image.isNull(); });
    // True only if the handler ran before the call returned and was given a null image; there is
    // no waiting here.
    EXPECT_TRUE(called);
}

TEST_F(PageEditingCycle, AnEditPageIsKeptOnlyByAnUnturnedPage)
{
    VTQPDFEditPage* made = page->initEditPage();
    ASSERT_TRUE(made);
    EXPECT_EQ(page->editPage(), made);
    // A second call must not replace the edit page, as edits already made in it would go with it.
    EXPECT_EQ(page->initEditPage(), made) << "a page being edited keeps its edit page";

    document = TPDFDocument::createWithURL(qpath(twoPageFile(folder, "turned-init.pdf", 90)));
    ASSERT_TRUE(document);
    auto turned = document->pageAtIndex(1);
    ASSERT_EQ(turned->rotation(), 90);
    EXPECT_TRUE(turned->initEditPage());
    EXPECT_FALSE(turned->editPage()) << "a turned page makes one for each use";
    // The edit drawing of a turned page without an editor still shows its text.
    EXPECT_TRUE(inkIn(drawn(turned, true), QRectF(0, 0, 300, 400)));
    // Drawing needed an edit page too, but did not leave it with the page.
    EXPECT_FALSE(turned->editPage());
    turned->beginEditing();
    EXPECT_TRUE(turned->editPage()) << "beginning editing keeps one as always";
}

TEST_F(PageEditingCycle, RedactionMarksAreBurntIntoThePage)
{
    // "Secret" under a redaction mark, "Open" beside it under a highlight.
    const auto marked = kittest::pagesFile(
        folder, "marked.pdf",
        {"/MediaBox[0 0 300 400]/Resources<</Font<</F1 100 0 R>>>>/Contents 101 0 R/Annots[102 0 R 103 0 R]"},
        {"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
         "<</Length 69>>stream\nBT /F1 20 Tf 40 300 Td (Secret) Tj ET BT /F1 20 Tf 40 200 Td (Open) Tj ET\nendstream",
         "<</Type/Annot/Subtype/Redact/Rect[35 295 110 320]/IC[0 0 0]>>",
         "<</Type/Annot/Subtype/Highlight/Rect[35 195 90 220]/QuadPoints[35 220 90 220 35 195 90 195]/C[1 1 0]>>"});
    // The mark spans y 295 to 320, around the baseline of "Secret" at 300; "Open" has its baseline
    // at 200, well below it, and so must survive.
    document = TPDFDocument::createWithURL(qpath(marked));
    ASSERT_TRUE(document);
    page = document->pageAtIndex(0);
    ASSERT_TRUE(page->annotations());
    ASSERT_EQ(page->annotations()->size(), 2u);
    EXPECT_EQ(pageText(), "Secret Open");

    NotificationCounter loaded(TPDFPageDidLoadAnnotationNotification, nullptr);
    page->applyRedactions();
    kittest::drainMainQueue();
    EXPECT_EQ(pageText(), "Open");
    ASSERT_TRUE(page->annotations());
    ASSERT_EQ(page->annotations()->size(), 1u) << "the mark is gone, the highlight stays";
    EXPECT_EQ(page->annotations()->front()->type(), QStringLiteral("Highlight"));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(savedText("redacted.pdf").find("Secret"), std::string::npos);

    // Nothing left to apply: the page and its highlight stay as they are.
    page->applyRedactions();
    EXPECT_EQ(pageText(), "Open");
    ASSERT_TRUE(page->annotations());
    ASSERT_EQ(page->annotations()->size(), 1u);
    EXPECT_EQ(page->annotations()->front()->type(), QStringLiteral("Highlight"));

    // The document applies the marks of its pages and counts as edited.
    document = TPDFDocument::createWithURL(qpath(marked));
    // Opened anew from the marked file, which the save above left alone by writing to another
    // name, so the text and both annotations are back.
    ASSERT_TRUE(document);
    const TPDFDocument::PageStates states = document->applyRedactions();
    EXPECT_TRUE(document->isNewModified());
    ASSERT_EQ(states.size(), 1u);
    page = document->pageAtIndex(0);
    EXPECT_EQ(pageText(), "Open");

    // Restored, the page has its text and its mark again, also in a saved file; applied again,
    // the text goes again.
    ASSERT_TRUE(TPDFDocument::restorePageStates(states));
    // Read through the page fetched before the restore: the states are put back into the same page
    // object, so pointers to it stay good.
    EXPECT_EQ(pageText(), "Secret Open");
    ASSERT_TRUE(page->annotations());
    EXPECT_EQ(page->annotations()->size(), 2u);
    EXPECT_NE(savedText("restored.pdf").find("Secret"), std::string::npos);
    // The restored mark works like the first one: applying it again reports one page state and
    // removes the text a second time.
    EXPECT_EQ(document->applyRedactions().size(), 1u);
    EXPECT_EQ(pageText(), "Open");
    EXPECT_EQ(savedText("again.pdf").find("Secret"), std::string::npos);
}
