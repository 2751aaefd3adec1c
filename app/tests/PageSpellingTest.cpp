// Spelling over the pages' text, the Copy and Paste checks, snapshot requests by command and by
// the snapshot gesture, the area selection grown to the page's content, the selection given to
// other programs, and the page's foreground box.
#include "PageViewTestSupport.h"

#include "annotations/TPDFSquareAnnotation.h"
#include "pdfview/ZQCropTools.h"
#include "pdfview/TPDFListViewDelegate.h"
#include "support/FixtureFolder.h"
#include "text/TPDFSelection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace pageviewtest;
using orlo::test::FixtureFolder;

namespace {

// The line starts at (40, 350) in 12 point. The text goes into the PDF string unescaped, so it
// must not contain unbalanced parentheses or backslashes. The font name F1 is the one the page
// resources below define.
std::string textPage(const std::string& text, const std::string& extra = {})
{
    return "BT /F1 12 Tf 40 350 Td (" + text + ") Tj ET " + extra;
}

// Pages of 300 × 400 with one line of Helvetica each; `extra` content on the first page.
std::string pagesWith(const std::vector<std::string>& contents)
{
    // Objects are numbered by their place in this list, starting at 1: the catalog is 1, the page
    // tree 2 and the font 3. Page i is then 4 + 2i and its content 5 + 2i, so two pages give the
    // kids 4 and 6. Adding an object before the pages would shift all these references.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (size_t i = 0; i < contents.size(); ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    // The page must be added directly before its content, or the numbers written into the page
    // tree and the pages point at the wrong objects.
    for (size_t i = 0; i < contents.size(); ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents " + std::to_string(5 + 2 * i) +
                          " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        // The length counts the content alone, without the line break placed before the closing
        // keyword.
        objects.push_back("<< /Length " + std::to_string(contents[i].size()) + " >>\nstream\n" + contents[i] + "\nendstream");
    }
    return orlo::test::pdfFromObjects(objects);
}

// Stands in for the window that would open a snapshot: it records each request in order, so a test
// can check both how many came and what they asked for.
struct SnapshotOwner : TPDFListViewDelegate {
    struct Request {
        int64_t page;
        QRectF rect;
        double scale;
        bool autoFits;
    };
    std::vector<Request> requests;
    void PDFListViewShowSnapshotAtPageNumber(TPDFListView*, int64_t page, const QRectF& rect, double scale,
                                             bool autoFits) override
    {
        requests.push_back({page, rect, scale, autoFits});
    }
};

// Holds a shown document with everything a test needs around it. The pointer is made from the view
// and declared after it, so it is destroyed first, and the folder with the file goes last.
struct Pages {
    FixtureFolder folder;
    std::unique_ptr<ShownView> shown;
    std::unique_ptr<PagePointer> pointer;
    std::shared_ptr<SnapshotOwner> owner = std::make_shared<SnapshotOwner>();
    int beeps = 0;

    explicit Pages(const std::vector<std::string>& contents, const std::string& name = "pages.pdf")
    {
        folder.writeFile(name, pagesWith(contents));
        shown = std::make_unique<ShownView>(TPDFDocument::createWithURL(qs(folder.file(name))));
        pointer = std::make_unique<PagePointer>(PagePointer{shown->view, shown->page()});
        view().setPdfListViewDelegate(owner);
        // The beeper keeps the address of this object, so a Pages must not be moved after it is
        // built.
        view().setBeeper([this] { ++beeps; });
    }
    TPDFListView& view() { return shown->view; }
    // Gives an empty string both without a selection and for a selection without text.
    QString selected() { return view().currentSelection() ? view().currentSelection()->string().value_or(QString()) : QString(); }
};

// Squares that can be moved, as the kinds' own extensions say.
struct MovableSquares {
    struct Movable : TPDFAnnotationExtension {
        bool isMovable(const TPDFAnnotation&) const override { return true; }
    };
    // Extensions are registered in a slot per annotation kind and not per document, so this
    // applies to every square while the object lives.
    MovableSquares() { TPDFAnnotationExtension::setExtension(TPDFAnnotationExtension::Slot::Square, std::make_shared<Movable>()); }
    // Empties the slot again, so that squares in later tests do not become movable.
    ~MovableSquares() { TPDFAnnotationExtension::setExtension(TPDFAnnotationExtension::Slot::Square, nullptr); }
};

}  // namespace

TEST(PageSpelling, FindsMisspellingsPageAfterPageAndBeepsWhenClean)
{
    // The misspelling is on the second page, so finding it requires the check to go on past a
    // clean first page.
    Pages pages({textPage("Alpha beta gamma"), textPage("Here we recieve mail")});
    TPDFListView& view = pages.view();
    view.checkSpelling();
    EXPECT_EQ(pages.selected(), QStringLiteral("recieve"));
    EXPECT_EQ(view.currentSelection()->pages().front(), pages.shown->document->pageAtIndex(1));
    // The tag identifies this view's spelling session once a check has run.
    EXPECT_NE(view.spellingTag(), 0);
    EXPECT_EQ(pages.beeps, 0);

    // Once ignored, the document is clean: every page is read, the first once more, one beep.
    view.ignoreSpelling(QStringLiteral("recieve"));
    view.checkSpelling();
    EXPECT_EQ(pages.beeps, 1);
    EXPECT_EQ(pages.selected(), QStringLiteral("recieve")) << "the selection stays";
}

TEST(PageSpelling, CopyAndPasteChecks)
{
    Pages pages({textPage("Alpha beta gamma")});
    TPDFListView& view = pages.view();
    // The clipboard is shared by the whole process, so it is emptied here and again at the end to
    // keep tests independent.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(view.canCopy());
    // The rectangle spans 340 to 370 in height and so encloses the line of text at 350.
    view.setCurrentSelection(pages.shown->page()->selectionForRect(QRectF(30, 340, 200, 30)));
    EXPECT_FALSE(view.canCopy()) << "a text selection outside the area modes";

    // Has to exist before the copy check below, which depends on the square being movable.
    MovableSquares movable;
    const auto square = annotest::make<TPDFSquareAnnotation>(pages.shown->document, {10, 10, 40, 40});
    view.updateActiveAnnotations({square});
    EXPECT_TRUE(view.canCopy());
    view.setHideNotes(true);
    EXPECT_FALSE(view.canCopy()) << "a movable annotation while annotations are hidden";
    view.setHideNotes(false);
    view.updateActiveAnnotations({});

    // Mode 3 is used as an area tool throughout these tests, and with it an area alone is enough
    // to copy.
    view.setToolMode(3);
    view.setAreaSelection(QRectF(20, 20, 100, 100), 0);
    EXPECT_TRUE(view.canCopy());

    EXPECT_FALSE(view.canPaste());
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    EXPECT_TRUE(view.canPaste());
    // Hidden annotations block pasting even though the clipboard still holds text.
    view.setHideNotes(true);
    EXPECT_FALSE(view.canPaste());
    view.setHideNotes(false);
    QGuiApplication::clipboard()->clear();
}

TEST(PageSpelling, SnapshotRequests)
{
    Pages pages({textPage("Alpha beta gamma")});
    TPDFListView& view = pages.view();
    // Without an area: a band 200 high across the crop box, centred on the point.
    const QPointF middle = view.convertPointFromPage(QPointF(150, 200), pages.shown->page());
    view.takeSnapshot(middle);
    ASSERT_EQ(pages.owner->requests.size(), 1u);
    EXPECT_EQ(pages.owner->requests[0].page, 0);
    EXPECT_FALSE(pages.owner->requests[0].autoFits);
    EXPECT_NEAR(pages.owner->requests[0].rect.width(), 300, 1e-6);
    EXPECT_NEAR(pages.owner->requests[0].rect.height(), 200, 1e-6);
    // The tolerance allows for the way through view coordinates, where positions can be rounded.
    EXPECT_NEAR(pages.owner->requests[0].rect.center().y(), 200, 1);

    // With one: the area cut to the crop box, fitted.
    view.setToolMode(3);
    view.setAreaSelection(QRectF(250, 20, 100, 100), 0);
    view.takeSnapshotSelectContent();
    ASSERT_EQ(pages.owner->requests.size(), 2u);
    EXPECT_TRUE(pages.owner->requests[1].autoFits);
    // The area ran from 250 to 350 across, and the page ends at 300, so 50 remain.
    EXPECT_EQ(pages.owner->requests[1].rect, QRectF(250, 20, 50, 100));

    // Without an area the command arms the next press; a drag then picks the region.
    view.setAreaSelection(QRectF(), TPDFListView::kNotFound);
    view.setToolMode(0);
    view.takeSnapshotSelectContent();
    EXPECT_EQ(pages.owner->requests.size(), 2u);
    EXPECT_TRUE(view.isTakeSnapeSelectConetent());
    pages.pointer->drag({50, 300}, {200, 150});
    drain();
    // The arming lasts for one gesture; afterwards the mouse works as usual again.
    EXPECT_FALSE(view.isTakeSnapeSelectConetent());
    ASSERT_EQ(pages.owner->requests.size(), 3u);
    const QRectF picked = pages.owner->requests[2].rect;
    EXPECT_TRUE(pages.owner->requests[2].autoFits);
    EXPECT_NEAR(picked.left(), 50, 2);
    EXPECT_NEAR(picked.right(), 200, 2);
    // Page coordinates grow upward while QRectF calls the larger y its bottom, so bottom is the
    // upper edge, 300, where the drag began.
    EXPECT_NEAR(picked.bottom(), 300, 2);
    EXPECT_NEAR(picked.top(), 150, 2);
    EXPECT_TRUE(view.activeAnnotations().empty());

    // A click picks the band at the press.
    view.setIsTakeSnapeSelectConetent(true);
    pages.pointer->press({150, 100});
    pages.pointer->release({150, 100});
    ASSERT_EQ(pages.owner->requests.size(), 4u);
    EXPECT_FALSE(pages.owner->requests[3].autoFits);
    EXPECT_NEAR(pages.owner->requests[3].rect.center().y(), 100, 1);
}

TEST(PageSpelling, AreaGrowsToThePagesContent)
{
    // A filled rectangle from (60, 80) to (160, 180) and no text.
    Pages pages({"0 0 0 rg 60 80 100 100 re f"});
    // With no area set beforehand, the command has to find the content by itself.
    TPDFListView& view = pages.view();
    view.setToolMode(0);
    view.autoSelectContent();
    EXPECT_TRUE(view.selectionRect().isNull()) << "only the area tools";
    view.setToolMode(3);
    view.autoSelectContent();
    EXPECT_EQ(view.selectionPageIndex(), 0u);
    const QRectF grown = view.selectionRect();
    // The area is the content with a margin of 10 points on each side: 60 - 10 = 50 on the left,
    // 180 + 10 = 190 at the upper edge, and 100 + 20 = 120 in width. The tolerances leave room for
    // the detection working in pixels or fractions.
    EXPECT_NEAR(grown.left(), 50, 1.5);
    EXPECT_NEAR(grown.bottom(), 190, 1.5);
    EXPECT_NEAR(grown.width(), 120, 2.5);
    // A selection that holds the content stays as it was, cut to the page.
    view.setAreaSelection(QRectF(-20, 20, 280, 300), 0);
    view.autoSelectContent();
    EXPECT_EQ(view.selectionRect(), QRectF(0, 20, 260, 300));
}

TEST(PageSpelling, ForegroundBoxOfABlankPage)
{
    Pages pages({""});
    // A page without marks still gets a usable box: 20 × 20 around the page's centre at (150,
    // 200), not an empty one.
    EXPECT_EQ(ZQCropTools::getPageForegroundBox(*pages.shown->page()), QRectF(140, 190, 20, 20));
}

TEST(PageSpelling, SelectionForOtherPrograms)
{
    Pages pages({textPage("Alpha beta gamma")});
    TPDFListView& view = pages.view();
    QMimeData data;
    // With nothing selected the call reports failure, so the asking program knows that it received
    // no data.
    EXPECT_FALSE(view.writeSelectionToPasteboard(data, {TPDFListView::kPasteboardTypeString}));

    view.setCurrentSelection(pages.shown->page()->selectionForRect(QRectF(30, 340, 200, 30)));
    // The second argument names what the caller would send back. Leaving it empty asks whether the
    // selection can be provided, which is all the view supports.
    EXPECT_TRUE(view.validRequestorForSendType(TPDFListView::kPasteboardTypeString, {}));
    EXPECT_FALSE(view.validRequestorForSendType(TPDFListView::kPasteboardTypeString, TPDFListView::kPasteboardTypeString))
        << "nothing is taken back";
    ASSERT_TRUE(view.writeSelectionToPasteboard(data, {TPDFListView::kPasteboardTypeString}));
    EXPECT_TRUE(data.text().contains(QStringLiteral("beta")));

    // An area wins over text; TIFF is offered.
    view.setToolMode(3);
    // The fractional width is deliberate: the area ends at 120.4, which is rounded out to 121, and
    // 121 - 20 gives a picture 101 pixels wide.
    view.setAreaSelection(QRectF(20, 20, 100.4, 100), 0);
    EXPECT_TRUE(view.validRequestorForSendType(TPDFListView::kPasteboardTypeTIFF, {}));
    EXPECT_FALSE(view.validRequestorForSendType(TPDFListView::kPasteboardTypeString, {}));
    QMimeData area;
    // Both kinds are requested while the text is still selected, so this shows that the area alone
    // decides what is written.
    ASSERT_TRUE(view.writeSelectionToPasteboard(area, {TPDFListView::kPasteboardTypeTIFF, TPDFListView::kPasteboardTypeString}));
    const QImage picture = QImage::fromData(area.data(TPDFListView::kPasteboardTypeTIFF));
    EXPECT_EQ(picture.size(), QSize(101, 100)) << "the area rounded outward";
    EXPECT_FALSE(area.hasText());
}

TEST(PageSpelling, NoPrintingMeansTiffOnly)
{
    FixtureFolder folder;
    folder.writeFile("plain.pdf", pagesWith({textPage("Alpha")}));
    const auto locked = folder.file("no-print.pdf");
    // The permission is set by an outside tool, so the document's own reading of it gets tested. A
    // failed run stops the test here, as there would be no file to open.
    ASSERT_EQ(orlo::test::runTool({"qpdf", "--encrypt", "", "owner", "256", "--print=none", "--",
                                   folder.file("plain.pdf").string(), locked.string()})
                  .exitCode,
              0);
    ShownView shown(TPDFDocument::createWithURL(qs(locked)));
    // Checked first, because a refusal of PDF below would say nothing about printing if the
    // document still allowed it.
    ASSERT_FALSE(shown.document->allowsPrinting());
    shown.view.setToolMode(3);
    shown.view.setAreaSelection(QRectF(20, 20, 100, 100), 0);
    // The picture of the area remains available without the printing permission; the PDF form of
    // it does not.
    EXPECT_TRUE(shown.view.validRequestorForSendType(TPDFListView::kPasteboardTypeTIFF, {}));
    EXPECT_FALSE(shown.view.validRequestorForSendType(TPDFListView::kPasteboardTypePDF, {}));
}
