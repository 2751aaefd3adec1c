/*
 * Drives the scanned-page correction mode through its controller, over an in-memory document of
 * one blank page and three photographed ones. Mode ties a tab view, a scripted Pagemind and the
 * controller together, opens the mode and records toasts, alerts and change marks; showPage then
 * turns to a page and waits for its corners. After an apply, undo or redo the tests compare two
 * documents, the tab's own and the copy the mode works on. Results arrive through the event loop,
 * so the tests serve events until an expected sign appears or the time runs out. Tests that open
 * the mode themselves first set up what opening reads, such as signatures or the functions.
 */
#include "PageViewTestSupport.h"
#include "SignatureTestSupport.h"
#include "support/EventLoopWait.h"

#include "ocr/correction/ZQImageCorrectionController.h"
#include "ocr/correction/ZQImageCorrectionPDFView.h"
#include "ocr/correction/ZQImageCorrectionPanels.h"

#include "components/controls/ComponentButton.h"
#include "components/controls/ComponentButtonProperty.h"
#include "components/navigation/ComponentPagination.h"
#include "conversionkit/PagemindResults.h"
#include "kit/document/TPDFDocument.h"
#include "kit/navigation/TPDFDestination.h"
#include "kit/navigation/TPDFOutline.h"
#include "kit/page/TPDFPage.h"
#include "kit/signature/TPDFSignature.h"
#include "pages/ZQNThumbnailCollectionView.h"
#include "platform/UndoManager.h"
#include "support/FixtureFolder.h"
#include "view/TPDFScrollView.h"

#include <gtest/gtest.h>

#include <QMimeData>

namespace {

using orlotest::serveFor;
using orlotest::serveUntil;

// The same numbers as the photograph's pixels, so a point in the picture is also a point in page
// units: the sheet's corner drawn at (70, 60) is expected at (70, 60) on the page.
const QSizeF kScanSize(500, 700);

// A photographed page: a light sheet on a dark desk.
QImage photograph()
{
    QImage image(500, 700, QImage::Format_RGB32);
    image.fill(QColor(60, 50, 40));
    QPainter painter(&image);
    painter.setBrush(QColor(235, 235, 225));
    painter.setPen(Qt::NoPen);
    // The outline runs round the sheet, while dewarp results list the corners row by row: top
    // left, top right, bottom left, bottom right. The last two points therefore stand in the other
    // order here than in Pagemind. No corner comes nearer than 50 units to the left edge or 60 to
    // the top, which leaves the dark strip isDeskCorner looks at.
    painter.drawPolygon(QPolygonF({QPointF(70, 60), QPointF(440, 90), QPointF(460, 640), QPointF(50, 610)}));
    return image;
}

// Page 1 is text only; pages 2 to 4 are scans.
std::shared_ptr<TPDFDocument> tabDocument()
{
    // Indexes count from 0, so the text page is index 0 and the scans are 1 to 3. The text page
    // has its own size, 400 by 300, which lets a test tell it from a scan by size alone.
    auto document = TPDFDocument::create();
    EXPECT_TRUE(document->insertPage(QSizeF(400, 300), 0));
    for (uint64_t i = 1; i < 4; ++i)
        EXPECT_TRUE(document->insertPage(kScanSize, photograph(), i));
    return document;
}

// Tells a photograph from a straightened page by one pixel. The 100 by 140 thumbnail is a fifth of
// the page, so pixel (3, 3) lies near (15, 15) in page units, outside the sheet. The desk colour
// has lightness (60 + 40) / 2 = 50 and the straightened page (235 + 225) / 2 = 230, with the limit
// of 100 between them. A page that gives no drawing counts as not showing the desk.
bool isDeskCorner(const std::shared_ptr<TPDFDocument>& document, int64_t index)
{
    const QImage drawn = document->pageAtIndex(uint64_t(index))->thumbnailOfSize(QSizeF(100, 140));
    return !drawn.isNull() && drawn.pixelColor(3, 3).lightness() < 100;
}

// Scripted analysis functions with counters. The functions hold a pointer to this object, so it
// must outlive the controller that calls them and must not be moved; Mode declares it before the
// controller for that reason.
struct Pagemind {
    int detections = 0;
    int corrections = 0;
    int64_t correctionCode = 0;
    // The corner lists handed in for correction, in call order, eight numbers each.
    QList<QList<int32_t>> given;
    ZQScannedPagemind functions()
    {
        return {[this](const QImage&, CDEWARPResult& result) -> int64_t {
                    // The same function serves both jobs, told apart by what comes in: without
                    // eight numbers it is asked to find the corners, with them to straighten the
                    // picture.
                    if (result.points().size() != 8) {
                        ++detections;
                        // In pixels of a drawing at twice the page size, so halving gives the
                        // sheet that photograph() draws: (70, 60), (440, 90), (50, 610) and (460,
                        // 640).
                        result.setPoints({140, 120, 880, 180, 100, 1220, 920, 1280});
                        return 0;
                    }
                    ++corrections;
                    given << result.points();
                    // Read at the time of the call, so a test may set the code after the functions
                    // were handed out. Finding corners ignores it, which lets a page be analysed
                    // normally and fail later, at Apply.
                    if (correctionCode != 0)
                        return correctionCode;
                    // One light colour with no desk round it, so a page made from it fails
                    // isDeskCorner. Its proportions differ from the scan's, which gives the later
                    // check that the page keeps its size something to catch.
                    QImage straight(740, 1100, QImage::Format_RGB32);
                    straight.fill(QColor(235, 235, 225));
                    result.setImage(straight);
                    return 0;
                },
                [](const QImage&, CMAGICCOLORResult&) -> int64_t { return 100; }, [](const QString&) { return false; }};
    }
};

// The order of the members matters: they are destroyed from the last to the first, so the
// controller goes before the tab view and the Pagemind it points to.
struct Mode {
    std::shared_ptr<TPDFDocument> tab = tabDocument();
    TPDFListView tabView;
    Pagemind pagemind;
    ZQImageCorrectionController controller;
    QStringList toasts;
    QStringList alerts;
    QStringList alertButtons;
    int changes = 0;

    // With open set to false the controller is wired and shown but has no document yet, so a test
    // can change the tab, its signatures or the functions before opening. A document passed in
    // takes the place of the usual four pages.
    explicit Mode(int64_t firstPage = 0, bool open = true, std::shared_ptr<TPDFDocument> document = nullptr)
        : tab(document ? std::move(document) : tabDocument())
    {
        tabView.setDocument(tab);
        controller.listView = &tabView;
        controller.pagemind = pagemind.functions();
        controller.toastShown = [this](const QString& text) { toasts << text; };
        controller.recordChange = [this] { ++changes; };
        // Records the alert and leaves it unanswered, so nothing is retried or confirmed behind a
        // test's back. A test that needs an answer installs its own presenter.
        controller.alertPresenter = [this](const QString& message, const QStringList& buttons, std::function<void(int)>) {
            alerts << message;
            alertButtons = buttons;
        };
        controller.view()->resize(1000, 800);
        controller.view()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(controller.view()));
        if (!open)
            return;
        // The first page has to be set before opening and selecting, since selectInitialPage takes
        // no page of its own. The events served afterwards let the first page's analysis and
        // toasts arrive.
        controller.selectPageIndex = firstPage;
        EXPECT_TRUE(controller.openFromTabDocument());
        controller.selectInitialPage();
        serveFor(600);
    }
    void showPage(int64_t index)
    {
        auto* pages = controller.bottomBar()->paginatation();
        // The pagination counts from 1, so index 2 is set as page 3. Setting the property and then
        // calling the controller's handler does what a click on the pagination would lead to.
        pages->properties()->currentIndex = index + 1;
        controller.componentPaginationDidValueChangedWithPagination(pages);
        // A page that was analysed before has its entry already and ends this wait at once.
        // Running out of time is no failure here, so tests that need the corners check datas()
        // themselves.
        serveUntil([&] { return controller.datas().contains(uint64_t(index)); }, 3000);
        serveFor(100);
    }
    bool applyDisabled() { return controller.bottomBar()->applyButton()->properties()->isDisabled; }
};

// Opening on index 0 must show the hint instead of running the corner search, because that page
// holds no scan.
TEST(ImageCorrectionMode, TextFirstPageIsNotAnalysedAndApplyStaysDisabled)
{
    Mode mode;
    serveUntil([&] { return !mode.toasts.isEmpty(); }, 2000);
    EXPECT_EQ(mode.toasts, QStringList{QStringLiteral("Please select a scanned page for correction.")});
    EXPECT_EQ(mode.pagemind.detections, 0);
    EXPECT_TRUE(mode.applyDisabled());
    // A preview that has no models set counts the same as one with an empty list.
    EXPECT_EQ(mode.controller.previewView()->models.value_or(ZQImageCorrectionModels()).size(), 0u);
}

// Checks the conversion from the doubled drawing back to the page: 140 and 120 become 70 and 60,
// and 920 and 1280 become 460 and 640.
TEST(ImageCorrectionMode, ScannedFirstPageGetsItsCornersInPageUnits)
{
    Mode mode(1);
    serveUntil([&] { return mode.controller.datas().contains(1); }, 3000);
    ASSERT_TRUE(mode.controller.datas().contains(1));
    const auto model = mode.controller.datas().at(1);
    EXPECT_EQ(model->p1, QPointF(70, 60));
    EXPECT_EQ(model->p4, QPointF(460, 640));
    serveUntil([&] { return !mode.toasts.isEmpty(); }, 1000);
    EXPECT_EQ(mode.toasts, QStringList{QStringLiteral("Drag the corner points to define the correction area")});
    serveFor(50);
    EXPECT_FALSE(mode.applyDisabled());
    // Going back to it later analyses nothing again.
    mode.showPage(0);
    mode.showPage(1);
    // One search in total, although the page was shown twice: the entry in datas() is kept while
    // another page is on view.
    EXPECT_EQ(mode.pagemind.detections, 1);
}

TEST(ImageCorrectionMode, ApplyReplacesExactlyThePageShownInBothDocuments)
{
    Mode mode;
    mode.showPage(2);
    ASSERT_TRUE(mode.controller.datas().contains(2));
    // Moves the second corner from the detected (440, 90), as a drag would. The detected value
    // stays beside it, so the numbers sent for correction show which of the two was used: 900, 160
    // for the moved corner, 880, 180 for the detected one.
    mode.controller.datas().at(2)->manuallyP2 = QPointF(450, 80);
    mode.controller.applyAction();
    mode.controller.applyAction();  // a second click within 0.3 s
    // Waits for either outcome, so a failure shows up at once as an alert and not as a timeout of
    // eight seconds.
    serveUntil([&] { return mode.toasts.contains(QStringLiteral("Image correction successful!")) || !mode.alerts.isEmpty(); },
               8000);
    serveFor(100);
    EXPECT_EQ(mode.pagemind.corrections, 1);
    ASSERT_EQ(mode.pagemind.given.size(), 1);
    // Page units doubled for the drawing at twice the size; the user's corner 2 is used.
    EXPECT_EQ(mode.pagemind.given[0], (QList<int32_t>{140, 120, 900, 160, 100, 1220, 920, 1280}));
    // The change is the tab's undo step, not a mark of its own.
    EXPECT_EQ(mode.changes, 0);
    EXPECT_TRUE(mode.tabView.undoManager().canUndo());
    for (const auto& document : {mode.tab, mode.controller.pdfDocument}) {
        ASSERT_EQ(document->pageCount(), 4u);
        // The page keeps 500 by 700 although the straightened picture is 740 by 1100.
        EXPECT_EQ(document->pageAtIndex(2)->size(), kScanSize);
        EXPECT_EQ(document->pageAtIndex(0)->size(), QSizeF(400, 300));
    }
    // The desk shows in the corner of a photograph, not of the straightened page.
    for (const auto& document : {mode.tab, mode.controller.pdfDocument})
        for (const int64_t index : {1, 2, 3})
            EXPECT_EQ(isDeskCorner(document, index), index != 2) << index;
    // The tab and the copy must hold page objects of their own, or a change in one would reach the
    // other.
    EXPECT_NE(mode.tab->pageAtIndex(2), mode.controller.pdfDocument->pageAtIndex(2));
    EXPECT_TRUE(mode.alerts.isEmpty());
    EXPECT_TRUE(mode.toasts.contains(QStringLiteral("Image correction successful!")));
    // Applied: Apply waits for the next corner drag, and the corners frame the whole new page.
    EXPECT_TRUE(mode.applyDisabled());
    const auto model = mode.controller.datas().at(2);
    EXPECT_TRUE(model->isAppling);
    ASSERT_TRUE(model->manuallyP1 && model->manuallyP4);
    // The new page is all sheet, so its corners run from (0, 0) to (500, 700) and no longer follow
    // the photograph.
    EXPECT_EQ(*model->manuallyP1, QPointF(0, 0));
    EXPECT_EQ(*model->manuallyP4, QPointF(kScanSize.width(), kScanSize.height()));
}

// The corrected page is one undo step of the tab's view, named for it: Undo puts the old page
// back, Redo the corrected one, each tells the tab which page changed, and the mode's copy
// follows. The outline items
// that led to the old page lead to the page in its place, in the document and in a saved copy.
TEST(ImageCorrectionMode, ApplyIsOneUndoStepAndKeepsWhatLedToThePage)
{
    auto scans = tabDocument();
    const auto root = scans->setNewOutlineRoot();
    // The items are added in the order 2, 1, opposite to the pages, and each label holds the page
    // index its item leads to. The check can then compare an item with its own label after any
    // exchange.
    for (const int64_t page : {2, 1}) {
        const auto item = root->insertChildAtIndex(root->numberOfChildren());
        item->setLabel(QString::number(page));
        item->setDestination(std::make_shared<TPDFDestination>(scans, page));
    }
    Mode mode(0, true, scans);
    QList<QList<int64_t>> exchanged;
    mode.controller.pagesExchanged = [&](const QList<int64_t>& indexes) { exchanged << indexes; };
    const auto expectOutlineLeadsToItsPages = [&](const char* when) {
        const auto outline = mode.tab->outlineRoot();
        ASSERT_TRUE(outline) << when;
        ASSERT_EQ(outline->numberOfChildren(), 2u) << when;
        for (uint64_t i = 0; i < 2; ++i) {
            const auto item = outline->childAtIndex(i);
            const auto destination = item->destination();
            const auto page = destination ? destination->page() : nullptr;
            // An item without a destination or page gives -1, which matches neither label. The
            // index is looked up in the tab's document, so a destination still tied to the page
            // taken out does not pass for the right one.
            EXPECT_EQ(page ? int64_t(mode.tab->indexForPage(page)) : -1, item->label().value_or(QString()).toLongLong())
                << when << " " << i;
        }
    };
    mode.showPage(2);
    mode.controller.applyAction();
    serveUntil([&] { return mode.toasts.contains(QStringLiteral("Image correction successful!")) || !mode.alerts.isEmpty(); },
               8000);
    ASSERT_TRUE(mode.alerts.isEmpty());
    orlo::UndoManager& undo = mode.tabView.undoManager();
    ASSERT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Image Correction"));
    EXPECT_EQ(mode.changes, 0);
    EXPECT_FALSE(isDeskCorner(mode.tab, 2));
    expectOutlineLeadsToItsPages("applied");
    orlo::test::FixtureFolder folder;
    const auto saved = folder.file("corrected.pdf");
    ASSERT_TRUE(mode.tab->writeToFile(QString::fromStdString(saved.string())));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    // Four page objects in the file mean that the replaced page was not written along as a fifth.
    EXPECT_EQ(orlo::test::pageObjectsInFile(saved), 4u);

    undo.undo();
    ASSERT_EQ(mode.tab->pageCount(), 4u);
    EXPECT_TRUE(isDeskCorner(mode.tab, 2));
    expectOutlineLeadsToItsPages("undone");
    // Undone while the mode is shown: its copy takes the old page again, and finds its corners
    // anew, so that Apply corrects the page the tab holds.
    serveUntil([&] { return mode.pagemind.detections == 2; }, 3000);
    serveFor(100);
    EXPECT_TRUE(isDeskCorner(mode.controller.pdfDocument, 2));
    ASSERT_TRUE(mode.controller.datas().contains(2));
    EXPECT_FALSE(mode.controller.datas().at(2)->isAppling);
    // After one undo nothing is left to undo, which shows that the whole apply was a single step.
    EXPECT_FALSE(undo.canUndo());
    ASSERT_TRUE(undo.canRedo());
    undo.redo();
    ASSERT_EQ(mode.tab->pageCount(), 4u);
    EXPECT_FALSE(isDeskCorner(mode.tab, 2));
    EXPECT_FALSE(isDeskCorner(mode.controller.pdfDocument, 2));
    expectOutlineLeadsToItsPages("redone");
    EXPECT_TRUE(undo.canUndo());
    // Three reports, for the apply, the undo and the redo, each naming index 2 alone.
    EXPECT_EQ(exchanged, (QList<QList<int64_t>>{{2}, {2}, {2}}));
    EXPECT_EQ(mode.changes, 0);
}

// The tab's scans with a digital signature on page 1 and one on page 3, each signed in turn.
std::shared_ptr<TPDFDocument> signedOnPagesOneAndThree(const orlo::test::FixtureFolder& dir)
{
    using sigapp::qpath;
    const auto scans = tabDocument();
    // The fields are placed unsigned and saved first; signing then works on files, from fields.pdf
    // to First.pdf to Third.pdf. Each round opens the file the round before wrote, so the second
    // signature is added to a document that already carries the first.
    for (const auto& [page, name] : {std::pair{0, "First"}, std::pair{2, "Third"}}) {
        auto field = std::make_shared<TPDFSignatureWidgetAnnotation>();
        EXPECT_TRUE(field->initWithDocument(scans));
        field->setFieldName(QString::fromLatin1(name));
        field->setBounds(QRectF(20, 20, 150, 40));
        scans->pageAtIndex(uint64_t(page))->addAnnotation(field);
    }
    EXPECT_TRUE(scans->writeToURL(qpath(dir.file("fields.pdf"))));
    const QString id = sigapp::digitalId(dir);
    QString file = qpath(dir.file("fields.pdf"));
    for (const char* name : {"First", "Third"}) {
        const auto document = TPDFDocument::createWithURL(file);
        // Looked up by name in the document just opened, because the field objects made above
        // belong to the other document.
        const auto field = sigapp::fieldNamed(document, QString::fromLatin1(name));
        EXPECT_TRUE(field) << name;
        file = qpath(dir.file(std::string(name) + ".pdf"));
        EXPECT_TRUE(document->writeSignatureToURL(file, field, id, "pw", std::nullopt, std::nullopt, 0)) << name;
    }
    return TPDFDocument::createWithURL(file);
}

// The names of the document's signed fields, by page.
QStringList signedFields(const std::shared_ptr<TPDFDocument>& document)
{
    // Reads the signatures through the pages, giving "1:First" for a signed field on index 0.
    // Fields that are not signed are left out.
    QStringList names;
    for (uint64_t p = 0; p < document->pageCount(); ++p)
        if (const auto page = document->pageAtIndex(p); page && page->annotations())
            for (const auto& annotation : *page->annotations())
                if (const auto field = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(annotation);
                    field && field->isSigned())
                    names << QStringLiteral("%1:%2").arg(p + 1).arg(field->fieldName());
    return names;
}

// The field names of the document's signatures.
QStringList formSignatures(const std::shared_ptr<TPDFDocument>& document)
{
    // Reads the names from the document and not from its pages, so a signature gone from its page
    // but still in the form shows up here. Sorting makes the comparison independent of the order
    // in the form.
    QStringList names = sigapp::signatureFieldNames(*document);
    names.sort();
    return names;
}

// The apply asks before it takes the corrected page's signature off, naming it, and Cancel changes
// nothing. Undo gives the corrected page its signature back, in the form too; Redo takes it off
// again.
TEST(ImageCorrectionMode, ApplyRemovesOnlyTheCorrectedPagesSignaturesUntilUndone)
{
    orlo::test::FixtureFolder dir;
    const auto signedScans = signedOnPagesOneAndThree(dir);
    ASSERT_TRUE(signedScans);
    ASSERT_EQ(signedFields(signedScans), (QStringList{"1:First", "3:Third"}));
    ASSERT_EQ(formSignatures(signedScans), (QStringList{"First", "Third"}));
    // Left unopened so that the tab view can be given its signatures before the mode opens; the
    // steps Mode would have taken follow by hand.
    Mode mode(0, false, signedScans);
    mode.tabView.setSignatures(signedScans->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}));
    ASSERT_EQ(mode.tabView.signatures().size(), 2u);
    mode.controller.selectPageIndex = 0;
    ASSERT_TRUE(mode.controller.openFromTabDocument());
    mode.controller.selectInitialPage();
    serveFor(600);
    mode.showPage(2);
    ASSERT_TRUE(mode.controller.datas().contains(2));
    // The apply asks first, naming page 3's signature; Cancel leaves the page and its signature.
    QString third;
    // The question names the signature by its name() and not by the field name, so that text has
    // to be fetched. An empty name would make the later comparison meaningless, hence the
    // assertion.
    for (const auto& signature : signedScans->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}))
        if (signature->fieldName() == QStringLiteral("Third"))
            third = signature->name().value_or(QString());
    ASSERT_FALSE(third.isEmpty());
    QStringList questions;
    // Button 1 is Cancel and 0 goes ahead. The presenter reads this by reference, so changing it
    // later changes the next answer.
    int answer = 1;
    // Takes the place of Mode's recorder, so from here on every alert lands in questions and
    // mode.alerts stays empty.
    mode.controller.alertPresenter = [&](const QString& message, const QStringList&, std::function<void(int)> answered) {
        questions << message;
        answered(answer);
    };
    const QString told = QString::fromUtf8("The signature of \u201C%1\u201D on these pages will be removed.").arg(third);
    mode.controller.applyAction();
    serveUntil([&] { return !questions.isEmpty(); }, 3000);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(told)) << questions[0].toStdString();
    // Leaves time for a correction that was started in spite of Cancel to finish and be seen by
    // the checks below.
    serveFor(300);
    EXPECT_TRUE(isDeskCorner(mode.tab, 2));
    EXPECT_EQ(formSignatures(mode.tab), (QStringList{"First", "Third"}));
    EXPECT_FALSE(mode.tabView.undoManager().canUndo()) << "a cancel changes nothing";
    EXPECT_TRUE(mode.toasts.filter(QStringLiteral("successful")).isEmpty());

    answer = 0;
    mode.controller.applyAction();
    serveUntil([&] { return mode.toasts.contains(QStringLiteral("Image correction successful!")) || !mode.alerts.isEmpty(); },
               8000);
    // One question for each click on Apply; an alert about a failed correction would raise the
    // count.
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(mode.alerts.isEmpty());
    EXPECT_TRUE(mode.tabView.undoManager().canUndo());
    for (const auto& document : {mode.tab, mode.controller.pdfDocument}) {
        ASSERT_EQ(document->pageCount(), 4u);
        EXPECT_EQ(document->pageAtIndex(2)->size(), kScanSize);
    }
    EXPECT_EQ(signedFields(mode.tab), QStringList{"1:First"});
    // Page 3's signature left the document's form too, not only with its page.
    EXPECT_EQ(formSignatures(mode.tab), QStringList{"First"});

    orlo::UndoManager& undo = mode.tabView.undoManager();
    // The second round undoes what a redo put in place, so it shows that both signature and form
    // survive repeated exchanges and not just the first one.
    for (const char* round : {"undone", "undone again"}) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(undo.canUndo());
        undo.undo();
        EXPECT_TRUE(isDeskCorner(mode.tab, 2));
        EXPECT_EQ(signedFields(mode.tab), (QStringList{"1:First", "3:Third"}));
        EXPECT_EQ(formSignatures(mode.tab), (QStringList{"First", "Third"}));
        ASSERT_TRUE(undo.canRedo());
        undo.redo();
        EXPECT_FALSE(isDeskCorner(mode.tab, 2));
        EXPECT_EQ(signedFields(mode.tab), QStringList{"1:First"});
        EXPECT_EQ(formSignatures(mode.tab), QStringList{"First"});
    }
}

TEST(ImageCorrectionMode, FailedCorrectionOffersRetryAndChangesNothing)
{
    Mode mode;
    mode.pagemind.correctionCode = 100;
    mode.controller.pagemind = mode.pagemind.functions();
    mode.showPage(2);
    // Kept to compare the page object itself: a page put back with the same contents would not be
    // equal to it.
    const auto shown = mode.tab->pageAtIndex(2);
    mode.controller.applyAction();
    serveUntil([&] { return !mode.alerts.isEmpty(); }, 3000);
    EXPECT_EQ(mode.alerts, QStringList{QStringLiteral("Processing failed")});
    EXPECT_EQ(mode.alertButtons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Retry")}));
    EXPECT_EQ(mode.changes, 0);
    EXPECT_EQ(mode.tab->pageCount(), 4u);
    EXPECT_EQ(mode.tab->pageAtIndex(2), shown);
    // A failed apply must not leave the page marked as applied.
    EXPECT_FALSE(mode.controller.datas().at(2)->isAppling);
}

// Uses the library's own functions in place of the scripted ones. They are set before opening,
// because opening on a scan, index 1, starts the search for corners.
TEST(ImageCorrectionMode, WithoutTheNetworkTheModeSaysProcessingFailed)
{
    Mode mode(0, false);
    mode.controller.pagemind = ZQScannedPagemind::library();
    mode.controller.selectPageIndex = 1;
    ASSERT_TRUE(mode.controller.openFromTabDocument());
    mode.controller.selectInitialPage();
    serveUntil([&] { return !mode.alerts.isEmpty(); }, 4000);
    EXPECT_EQ(mode.alerts, QStringList{QStringLiteral("Processing failed")});
    // No entry is stored for a page whose search failed, and without corners Apply has nothing to
    // work on.
    EXPECT_FALSE(mode.controller.datas().contains(1));
    EXPECT_TRUE(mode.applyDisabled());
}

TEST(ImageCorrectionMode, OpensTheTabsDocumentAsItIsNow)
{
    // Pages removed in the tab and not saved: the mode's pages are the tab's.
    Mode mode(0, false);
    // Removing the text page leaves three pages with a scan at index 0, so both the count and the
    // first size tell the current document from the earlier one.
    ASSERT_TRUE(mode.tab->removePageAtIndex(0));
    ASSERT_TRUE(mode.controller.openFromTabDocument());
    ASSERT_EQ(mode.controller.pdfDocument->pageCount(), 3u);
    EXPECT_EQ(mode.controller.pdfDocument->pageAtIndex(0)->size(), kScanSize);
    EXPECT_NE(mode.controller.pdfDocument, mode.tab);
}

TEST(ImageCorrectionMode, TakesThePlaceOfTheTabsViewAndGivesItBack)
{
    QWidget box;
    box.resize(900, 700);
    auto document = tabDocument();
    auto* tabView = new TPDFListView(&box);
    tabView->setDocument(document);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    tabView->goToPageIndex(3, false);
    ASSERT_TRUE(tabView->insertPage(QSizeF(200, 200), 0, false, false));
    // Puts a step on the stack by hand, and the check after it makes sure that it is there;
    // otherwise finding the stack empty after showInTab would prove nothing.
    tabView->undoManager().beginUndoGrouping();
    tabView->undoManager().registerUndo(tabView, [](auto&&...) {});
    tabView->undoManager().endUndoGrouping();
    ASSERT_TRUE(tabView->undoManager().canUndo());
    ZQImageCorrectionController controller;
    controller.alertPresenter = [](const QString&, const QStringList&, std::function<void(int)>) {};
    int left = 0;
    ASSERT_TRUE(controller.showInTab(tabView, &box, [&] { ++left; }));
    EXPECT_FALSE(tabView->undoManager().canUndo());
    EXPECT_TRUE(tabView->isHidden());
    EXPECT_EQ(controller.view()->parentWidget(), &box);
    // The four pages and the one inserted without saving.
    EXPECT_EQ(controller.pdfDocument->pageCount(), 5u);
    EXPECT_EQ(controller.selectPageIndex, tabView->currentPageIndex());
    box.resize(1000, 760);
    serveFor(50);
    // The mode's view follows the size of the box it was placed in.
    EXPECT_EQ(controller.view()->size(), QSize(1000, 760));
    controller.cancelAction();
    // Cancel reports through the callback given to showInTab; the test then calls removeFromTab
    // itself, which brings the tab's view back.
    EXPECT_EQ(left, 1);
    controller.removeFromTab();
    EXPECT_FALSE(tabView->isHidden());
    // Without a parent the view is no longer among the widgets that the box deletes along with
    // itself.
    EXPECT_EQ(controller.view()->parentWidget(), nullptr);
}

// The whole page is in sight, in a wide and in a low view, and the thumbnail cells are no
// wider than the column they are laid out in.
TEST(ImageCorrectionMode, ShowsTheWholePageAndThumbnailsWithinTheirColumn)
{
    Mode mode(1);
    ZQImageCorrectionPDFView* view = mode.controller.previewView();
    for (const QSize size : {QSize(1000, 800), QSize(1400, 500), QSize(700, 900)}) {
        mode.controller.view()->resize(size);
        serveFor(100);
        // The room for the page is the viewport less these margins. Half a unit is allowed for
        // rounding.
        const TPDFEdgeInsets margins = view->pageBreakMargins();
        const QSize room = view->documentView()->viewport()->size();
        const double shownWidth = kScanSize.width() * view->scaleFactor();
        const double shownHeight = kScanSize.height() * view->scaleFactor();
        EXPECT_LE(shownHeight, room.height() - margins.top - margins.bottom + 0.5) << size.width() << "x" << size.height();
        EXPECT_LE(shownWidth, room.width() - margins.left - margins.right + 0.5) << size.width() << "x" << size.height();
        // Fitted, not merely small: one of the two sides fills its room.
        EXPECT_TRUE(std::abs(shownHeight - (room.height() - margins.top - margins.bottom)) < 1
                    || std::abs(shownWidth - (room.width() - margins.left - margins.right)) < 1);
        EXPECT_EQ(view->currentPageIndex(), 1) << size.width() << "x" << size.height();
    }
    ZQImageCorrectionThumnailController* thumbnails = mode.controller.leftC()->thumnailC();
    const int column = thumbnails->view()->width();
    ASSERT_GT(column, 0);
    EXPECT_LE(thumbnails->pageThumbnailSize.width(), column);
    // The shared cell size is the one worked out for the first page, 400 by 300, in the column as
    // it is laid out now.
    EXPECT_EQ(thumbnails->pageThumbnailSize, ZQImageCorrectionThumnailController::cellSize(QSizeF(400, 300), 0, column, thumbnails->isShowPageSize()));
}

// In a column of 400 the cell is 320 wide and the picture 288. A 595 by 842 page then takes 288 *
// 842 / 595, about 407.6, plus 56, and 16 more when the page size is shown. A quarter turn swaps
// the sides. A 100 by 300 page gets about 500.2 and not 864, as very tall pages are held to the
// ratio 264 to 152. Without a page the height is 0, with no 56 added.
TEST(ImageCorrectionThumbnails, CellSizes)
{
    const struct {
        std::optional<QSizeF> page;
        int64_t rotation;
        bool showSize;
        QSizeF cell;
    } cases[] = {
        {QSizeF(595, 842), 0, false, {320, 288.0 * 842 / 595 + 56}},
        {QSizeF(595, 842), 0, true, {320, 288.0 * 842 / 595 + 72}},
        {QSizeF(595, 842), 90, false, {320, 288.0 * 595 / 842 + 56}},
        {QSizeF(100, 300), 0, false, {320, 264.0 * 288 / 152 + 56}},
        {std::nullopt, 0, false, {320, 0}},
    };
    for (const auto& c : cases) {
        const QSizeF cell = ZQImageCorrectionThumnailController::cellSize(c.page, c.rotation, 400, c.showSize);
        EXPECT_DOUBLE_EQ(cell.width(), c.cell.width());
        EXPECT_NEAR(cell.height(), c.cell.height(), 1e-9);
    }
    // A column too narrow for a cell gives a width of 0, not a negative one.
    EXPECT_EQ(ZQImageCorrectionThumnailController::cellSize(QSizeF(595, 842), 0, 50, false).width(), 0);
}

TEST(ImageCorrectionThumbnails, OneSelectionNoMenuNoDrops)
{
    Mode mode;
    ZQImageCorrectionThumnailController* thumbnails = mode.controller.leftC()->thumnailC();
    ZQNThumbnailCollectionView* grid = thumbnails->collectionView();
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(grid->supoortEmptySelection);
    // Checked before the call, since calling an empty std::function throws.
    ASSERT_TRUE(grid->menuClickedAction);
    // The grid gets a menu object without entries, not a null one.
    const auto menu = grid->menuClickedAction(QPointF(10, 10));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->actions().isEmpty());
    QMimeData data;
    data.setText(QStringLiteral("x"));
    int64_t index = 0;
    ZQNDropOperation operation{};
    // The index and operation are passed by pointer for the handler to fill in; the drop is
    // refused both when it is offered and when it is made.
    EXPECT_EQ(thumbnails->collectionViewValidateDrop(grid, &data, &index, &operation), Qt::IgnoreAction);
    EXPECT_FALSE(thumbnails->collectionViewAcceptDrop(grid, &data, 0, operation));
    EXPECT_EQ(mode.controller.leftC()->titleLabel()->text(), QStringLiteral("Thumbnail"));
}

}  // namespace
