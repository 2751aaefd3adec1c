/*
 * Checks what the page view does with things dragged over it and dropped on it. The fixture writes
 * a picture, a one-page PDF, a locked PDF and a broken picture; filesDrag() wraps their paths as a
 * drag, and the tests hand it to draggingEntered(), draggingUpdated() and performDragOperation(),
 * once also through Qt's own events. Outcomes are read from the returned operation, the page's
 * annotation list and the undo manager. Files become stamps, whereas colours and line styles are
 * only answered with an operation while they move.
 */
#include "PageViewTestSupport.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "support/FixtureFolder.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using pageviewtest::drain;
using pageviewtest::qs;
using pageviewtest::ShownView;
using pageviewtest::waitFor;
using LV = TPDFListView;

namespace {

// The paths aren't checked, so a test can drag files that were never written. The caller owns the
// data and has to keep it alive through the call that reads it.
std::unique_ptr<QMimeData> filesDrag(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Squares that draw no border, as their own extension may say.
class BorderlessSquares : public TPDFAnnotationExtension {
public:
    bool hasBorder(const TPDFAnnotation&) const override { return false; }
};

class DropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Twice as wide as high, like the page of plain.pdf below, so a stamp made from either can
        // be recognised by its ratio of 2.
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        // The extension is in capitals on purpose: the check on entry has to ignore case.
        png = qs(folder.file("picture.PNG"));
        ASSERT_TRUE(picture.save(png, "PNG"));
        plainPdf = folder.makePdfFromPages("plain.pdf", {"%%MediaBox 0 0 200 100\n0 0 1 rg 0 0 200 100 re f\n"});
        lockedPdf = folder.file("locked.pdf");
        // The user password "user" is required to open this copy, so the view can't get at its
        // first page.
        ASSERT_EQ(orlo::test::runTool({"qpdf", "--encrypt", "user", "owner", "256", "--", plainPdf.string(),
                                       lockedPdf.string()})
                      .exitCode,
                  0);
        // The name passes as a picture and the contents don't, so the refusal has to come from
        // reading the file, not from its extension.
        broken = qs(folder.file("broken.png"));
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }
    FixtureFolder folder;
    QString png, broken;
    std::filesystem::path plainPdf, lockedPdf;
};

size_t annotationCount(const std::shared_ptr<TPDFPage>& page)
{
    // The list itself can be null, which counts as no annotations.
    return page->annotations() ? page->annotations()->size() : 0;
}

}  // namespace

TEST_F(DropTest, WhatIsTakenOnEntry)
{
    ShownView shown;
    LV& view = shown.view;
    // This file is never written. On entry the names alone decide, and two files are refused for
    // their number.
    const QString other = qs(folder.file("b.png"));
    const struct {
        const char* name;
        // Each row builds its drag when its turn comes, so the data lives for one round.
        std::function<std::unique_ptr<QMimeData>()> drag;
        int64_t operation;
    } cases[] = {
        {"one png in capitals", [&] { return filesDrag({png}); }, LV::kDragOperationCopy},
        {"a pdf", [&] { return filesDrag({qs(plainPdf)}); }, LV::kDragOperationCopy},
        {"two files", [&] { return filesDrag({png, other}); }, LV::kDragOperationNone},
        {"no reader for psd", [&] { return filesDrag({qs(folder.file("art.psd"))}); }, LV::kDragOperationNone},
        {"no extension", [&] { return filesDrag({qs(folder.file("picture"))}); }, LV::kDragOperationNone},
        {"a web address",
         [&] {
             auto data = std::make_unique<QMimeData>();
             data->setUrls({QUrl("https://example.org/a.png")});
             return data;
         },
         LV::kDragOperationNone},
        {"text", [&] {
             auto data = std::make_unique<QMimeData>();
             data->setText("a.png");
             return data;
         },
         LV::kDragOperationNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = c.drag();
        EXPECT_EQ(view.draggingEntered(data.get()), c.operation);
        // A file drag taken on entry stays taken while it moves.
        EXPECT_EQ(view.draggingUpdated(data.get(), QPointF(300, 200)), c.operation);
        // Ends the drag, so that the answer remembered on entry isn't carried into the next round.
        view.draggingExited(data.get());
    }
}

TEST_F(DropTest, AnImageBecomesASelectedStamp)
{
    ShownView shown;
    LV& view = shown.view;
    const auto page = shown.page();
    // The drop is given in view coordinates, while the stamp's bounds are checked in page space;
    // converting a page point keeps the test independent of where the page lies in the view.
    const QPointF at = view.convertPointFromPage(QPointF(50, 300), page);
    const auto data = filesDrag({png});
    ASSERT_TRUE(view.performDragOperation(data.get(), at, nullptr));
    ASSERT_EQ(annotationCount(page), 1u);
    const auto stamp = std::dynamic_pointer_cast<TPDFStampAnnotation>(page->annotations()->front());
    ASSERT_TRUE(stamp);
    EXPECT_EQ(view.activeAnnotations(), LV::AnnotationList{stamp});
    // Left edge at the drop point, fitted to the picture's 2 : 1 inside 360 × 90 view points.
    const QRectF b = stamp->bounds();
    EXPECT_NEAR(b.left(), 50, 1.5);
    EXPECT_NEAR(b.width() / b.height(), 2, 0.05);
    // A picture of 200 by 100 fitted into 360 by 90 is limited by the height: the factor is 0.9
    // and the stamp measures 180 by 90 in the view. It is converted back because the limits are
    // view points, not page points.
    const QRectF inView = view.convertRectFromPage(b, page);
    EXPECT_NEAR(inView.height(), 90, 2);
    drain();
    EXPECT_EQ(view.undoManager().undoActionName(), "Add Note");
    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(shown.document->writeToURL(qs(saved)));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    // One undo takes the stamp away again, which also leaves the page empty for the second drop
    // below.
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_EQ(annotationCount(page), 0u);

    // Through the platform's drop event, the same.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // The enter event goes first, as it would from the platform, and has to be accepted before a
    // drop makes sense.
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(annotationCount(page), 1u);
}

TEST_F(DropTest, RefusedDropsPlaceNothing)
{
    ShownView shown;
    LV& view = shown.view;
    const auto page = shown.page();
    const QPointF at = view.convertPointFromPage(QPointF(50, 300), page);
    const struct {
        const char* name;
        QStringList files;
        // Where the drag started. The picture dragged from the view itself is a good one, so that
        // row fails on the source alone.
        const QObject* source;
    } cases[] = {
        {"a locked pdf", {qs(lockedPdf)}, nullptr},
        {"an unreadable picture", {broken}, nullptr},
        {"a missing file", {qs(folder.file("gone.png"))}, nullptr},
        {"from the view itself", {png}, &view},
        {"an unknown kind", {qs(folder.file("art.psd"))}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = filesDrag(c.files);
        EXPECT_FALSE(view.performDragOperation(data.get(), at, c.source));
        EXPECT_EQ(annotationCount(page), 0u);
    }
    // No page to put it on.
    LV empty;
    empty.setDocument(TPDFDocument::create());
    // The temporary drag lives until the end of this full expression, so the raw pointer is valid
    // during the call.
    EXPECT_FALSE(empty.performDragOperation(filesDrag({png}).get(), QPointF(10, 10), nullptr));
    // Colours are shown as taken, never dropped.
    QMimeData colour;
    colour.setColorData(QColor(Qt::red));
    EXPECT_FALSE(view.performDragOperation(&colour, at, nullptr));
}

TEST_F(DropTest, APdfGivesItsFirstPageBetweenPagesTheNearest)
{
    const auto two = folder.makePdfFromPages("two.pdf", {"%%MediaBox 0 0 300 400\n", "%%MediaBox 0 0 300 400\n"});
    ShownView shown(TPDFDocument::createWithURL(qs(two)));
    LV& view = shown.view;
    // At half size a page of 400 points is 200 high in the view, which brings the gap below it
    // within the scan.
    view.setScaleFactor(0.5);
    waitFor(100);
    // A point in the gap between the pages.
    QPointF gap;
    for (double y = 1; y < view.height(); y += 1) {
        // Finds the first height without a page that has one 3 points above it, that is, just past
        // a page's lower edge. Space above the first page doesn't match, and the extra point moves
        // the drop clear of the edge.
        if (!view.pageForPoint(QPointF(300, y), false) && view.pageForPoint(QPointF(300, y - 3), false)) {
            gap = QPointF(300, y + 1);
            break;
        }
    }
    // The point is still (0, 0) if the scan found nothing, and the test stops here.
    ASSERT_FALSE(gap.isNull());
    const auto nearest = view.pageForPoint(gap, true);
    ASSERT_TRUE(nearest);
    ASSERT_TRUE(view.performDragOperation(filesDrag({qs(plainPdf)}).get(), gap, nullptr));
    EXPECT_EQ(annotationCount(nearest), 1u);
    const auto stamp = nearest->annotations()->front();
    // The ratio is that of the dropped page, 200 by 100, not of the 300 by 400 page it lands on.
    EXPECT_NEAR(stamp->bounds().width() / stamp->bounds().height(), 2, 0.05);
}

TEST_F(DropTest, ColoursAndLineStylesOverAnnotations)
{
    ShownView shown;
    LV& view = shown.view;
    const auto d = shown.document;
    const auto page = shown.page();
    // The extension applies to squares everywhere, not just in this view, so it is taken off again
    // further down. The checks between are EXPECTs, which don't leave the test early.
    TPDFAnnotationExtension::setExtension(TPDFAnnotationExtension::Slot::Square, std::make_shared<BorderlessSquares>());
    const auto circle = annotest::make<TPDFCircleAnnotation>(d, {100, 300, 80, 60});
    // The circle covers x 100 to 180 and y 300 to 360, the square x 120 to 200 and y 310 to 370.
    // So (150, 340) hits both, and (190, 365) the square alone.
    const auto square = annotest::make<TPDFSquareAnnotation>(d, {120, 310, 80, 60});
    const auto hidden = annotest::make<TPDFCircleAnnotation>(d, {20, 200, 40, 40});
    hidden->setShouldDisplay(false);
    QMimeData colour;
    colour.setColorData(QColor(Qt::red));
    QMimeData style;
    style.setData(LV::ZQPasteboardTypeLineStyle, "dash");
    const auto point = [&](double x, double y) { return view.convertPointFromPage(QPointF(x, y), page); };
    const struct {
        const char* name;
        QMimeData* data;
        QPointF at;
        int64_t operation;
    } cases[] = {
        {"colour over the square", &colour, point(150, 340), LV::kDragOperationGeneric},
        {"line style through the borderless square to the circle", &style, point(150, 340), LV::kDragOperationGeneric},
        {"line style over the square alone", &style, point(190, 365), LV::kDragOperationNone},
        {"colour over plain page", &colour, point(250, 200), LV::kDragOperationNone},
        {"colour over a hidden annotation", &colour, point(30, 210), LV::kDragOperationNone},
        {"colour beside every page", &colour, QPointF(2, 2), LV::kDragOperationNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No draggingEntered() comes first: colours and line styles are judged afresh at each
        // position. A line style needs something with a border, so it passes through the square,
        // while a colour stops there.
        EXPECT_EQ(view.draggingUpdated(c.data, c.at), c.operation);
    }
    TPDFAnnotationExtension::setExtension(TPDFAnnotationExtension::Slot::Square, nullptr);
    EXPECT_TRUE(view.annoHitTest(QPointF(150, 340), circle));
    // The point lies inside the hidden circle's bounds (20 to 60, 200 to 240), so the miss is due
    // to its display flag.
    EXPECT_FALSE(view.annoHitTest(QPointF(30, 210), hidden));
}

TEST_F(DropTest, JpegTwoThousandIsReadByTheKit)
{
    const auto jp2 = folder.file("wide.jp2");
    ASSERT_EQ(orlo::test::runTool({"convert", "-size", "80x40", "xc:red", jp2.string()}).exitCode, 0);
    const QImage read = LV::imageForDroppedFile(qs(jp2));
    ASSERT_EQ(read.size(), QSize(80, 40));
    // Wide margins instead of exact red, since the picture has been through an encoder.
    EXPECT_GT(read.pixelColor(40, 20).red(), 200);
    EXPECT_LT(read.pixelColor(40, 20).green(), 50);
    // A file that can't be decoded gives a null image, the result that makes a drop fail.
    EXPECT_TRUE(LV::imageForDroppedFile(broken).isNull());

    ShownView shown;
    LV& view = shown.view;
    const auto data = filesDrag({qs(jp2)});
    EXPECT_EQ(view.draggingEntered(data.get()), LV::kDragOperationCopy);
    ASSERT_TRUE(view.performDragOperation(data.get(), view.convertPointFromPage(QPointF(50, 300), shown.page()),
                                          nullptr));
    EXPECT_EQ(annotationCount(shown.page()), 1u);
}
