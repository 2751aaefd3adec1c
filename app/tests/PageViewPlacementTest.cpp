#include "PageViewTestSupport.h"

#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "document/TPDFDocument.h"
#include "pdfview/TPDFListViewPlacement.h"
#include "support/FixtureFolder.h"
#include "text/TPDFSelection.h"

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using pageviewtest::drain;
using pageviewtest::qs;
using pageviewtest::ShownView;
using Fit = TPDFListViewStampFit;
using LV = TPDFListView;

namespace {

QImage picture(int w, int h, const QColor& colour = Qt::darkBlue)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

}  // namespace

TEST(PlacementGeometry, StampsAtAPagePoint)
{
    const QSizeF standardDefault = stampDefaultPlacementSize(kStampCategoryStandard, 3);
    const struct {
        const char* name;
        Fit fit;
        QSizeF size;
        QPointF point;
        int64_t rotation;
        QRectF expected;
    } cases[] = {
        {"text stamp, doubled, halves rounded away", Fit::TextStamp, {50, 20}, {100.5, 200.4}, 0, {101, 160, 100, 40}},
        {"text stamp at 90", Fit::TextStamp, {50, 20}, {100, 200}, 90, {70, 230, 100, 40}},
        {"text stamp at 180", Fit::TextStamp, {50, 20}, {100, 200}, 180, {0, 200, 100, 40}},
        {"text stamp at 270", Fit::TextStamp, {50, 20}, {100, 200}, 270, {30, 130, 100, 40}},
        {"dynamic text stamp sits one height lower", Fit::DynamicText, {50, 20}, {100, 200}, 0, {100, 180, 100, 40}},
        {"own size at 0", Fit::OwnSize, {50, 20}, {100, 200}, 0, {100, 180, 50, 20}},
        {"own size at 90", Fit::OwnSize, {50, 20}, {100, 200}, 90, {85, 215, 50, 20}},
        {"own size at 180", Fit::OwnSize, {50, 20}, {100, 200}, 180, {50, 200, 50, 20}},
        {"own size at 270", Fit::OwnSize, {50, 20}, {100, 200}, 270, {65, 165, 50, 20}},
        {"date stamp at 0", Fit::DateStamp, {10, 10}, {100, 200}, 0, {100, 160, 80, 80}},
        {"date stamp at 90", Fit::DateStamp, {10, 10}, {100, 200}, 90, {100, 200, 80, 80}},
        {"date stamp at 270", Fit::DateStamp, {10, 10}, {100, 200}, 270, {60, 160, 80, 80}},
        {"a page at 45: the default size centred", Fit::OwnSize, {50, 20}, {100, 200}, 45, {20, 180, 160, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stampBoundsAtPagePoint(c.fit, c.size, c.point, c.rotation, standardDefault), c.expected);
    }
    EXPECT_EQ(stampDefaultPlacementSize(kStampCategoryStandard, 18), QSizeF(40, 40));
    EXPECT_EQ(stampDefaultPlacementSize(kStampCategoryStandard, 22), QSizeF(160, 40));
    EXPECT_EQ(stampDefaultPlacementSize(kStampCategoryImage, 0), QSizeF(360, 90));
    EXPECT_EQ(stampDefaultPlacementSize(kStampCategorySignature, 18), QSizeF(160, 40));

    const struct {
        QSizeF image;
        int64_t rotation;
        QRectF expected;
    } images[] = {
        {{1000, 500}, 0, {120, 255, 360, 90}}, {{200, 100}, 0, {200, 250, 200, 100}},
        {{1000, 500}, 90, {75, 390, 360, 90}}, {{200, 100}, 180, {0, 350, 200, 100}},
        {{200, 100}, 270, {50, 250, 200, 100}}, {{0, 0}, 0, {300, 300, 0, 0}},
    };
    for (const auto& c : images) {
        SCOPED_TRACE(testing::Message() << c.image.width() << " at " << c.rotation);
        EXPECT_EQ(imageStampBoundsAtPagePoint(c.image, {300, 300}, c.rotation), c.expected);
    }
    // Repeated on another page the rotation plays no part and text stamps keep their size.
    EXPECT_EQ(stampObjectBoundsAtPagePoint(Fit::TextStamp, {50, 20}, {100.5, 200.4}), QRectF(101, 180, 50, 20));
    EXPECT_EQ(stampObjectBoundsAtPagePoint(Fit::DateStamp, {50, 20}, {100, 200}), QRectF(100, 160, 80, 80));
    EXPECT_EQ(imageStampObjectBoundsAtPagePoint({1000, 500}, {300, 300}), QRectF(120, 255, 360, 90));

    const std::pair<int64_t, int64_t> kinds[] = {{8, 0}, {9, 2}, {10, 3}, {11, 1}, {0, 0}, {12, 0}};
    for (const auto& [type, kind] : kinds)
        EXPECT_EQ(markupKindForAnnotationType(type), kind) << type;
}

TEST(PlacementGeometry, FadingAndTurningPictures)
{
    const QImage faded = changeImageAlphaValue(picture(4, 4, Qt::red), 0.5);
    EXPECT_NEAR(faded.pixelColor(1, 1).alphaF(), 0.25, 0.01);
    EXPECT_EQ(faded.pixelColor(1, 1).red(), 255);
    EXPECT_TRUE(changeImageAlphaValue(QImage(), 0.5).isNull());
    const struct {
        int64_t rotation, degrees, expected;
    } turns[] = {{0, 90, 270}, {0, -90, 90}, {270, -90, 0}, {90, 90, 0}, {180, 270, 270}};
    for (const auto& t : turns)
        EXPECT_EQ(stampRotationTurnedBy(t.rotation, t.degrees), t.expected) << t.rotation << " by " << t.degrees;
}

TEST(PlacementGeometry, PlacingAtAViewPoint)
{
    const QRectF page(0, 0, 612, 792);
    const struct {
        const char* name;
        TPDFListViewPlacedKind kind;
        QSizeF own;
        QPointF point;
        int64_t rotation;
        QRectF pageBox;
        QRectF expected;
    } cases[] = {
        {"an image at half its size", TPDFListViewPlacedKind::Image, {200, 100}, {300, 300}, 0, page, {250, 275, 100, 50}},
        {"a large image", TPDFListViewPlacedKind::Image, {800, 400}, {300, 300}, 0, page, {100, 200, 400, 200}},
        {"turned a quarter", TPDFListViewPlacedKind::Image, {800, 400}, {300, 300}, 90, page, {200, 100, 200, 400}},
        {"an image of no size", TPDFListViewPlacedKind::Image, {0, 0}, {300, 300}, 0, page, {120, 255, 360, 90}},
        {"a table", TPDFListViewPlacedKind::Table, {}, {300, 300.5}, 0, page, {200, 251, 200, 100}},
        {"a table at 270", TPDFListViewPlacedKind::Table, {}, {300, 300}, 270, page, {250, 200, 100, 200}},
        {"a table near the right edge", TPDFListViewPlacedKind::Table, {}, {600, 300}, 0, page, {412, 250, 200, 100}},
        {"a page narrower than a table", TPDFListViewPlacedKind::Table, {}, {50, 300}, 0, {0, 0, 150, 400},
         {0, 250, 150, 100}},
        {"a custom image stamp", TPDFListViewPlacedKind::CustomImageStamp, {}, {300, 300}, 0, page, {120, 255, 360, 90}},
        {"a stamp template", TPDFListViewPlacedKind::StampTemplate, {}, {300, 300}, 0, page, {220, 280, 160, 40}},
        {"a signature", TPDFListViewPlacedKind::Signature, {90, 30}, {300, 300}, 0, page, {255, 285, 90, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placementRect(c.point, placementSize(c.kind, c.own), c.rotation, c.pageBox), c.expected);
    }
    const struct {
        const char* name;
        QRectF rect;
        QPointF last;
        double mediaWidth;
        QRectF expected;
    } cascades[] = {
        {"the first of a run", {250, 275, 100, 50}, {0, 0}, 612, {250, 275, 100, 50}},
        {"the next", {10, 10, 100, 50}, {250, 275}, 612, {253, 272, 100, 50}},
        {"kept above its height", {100, 100, 400, 200}, {100, 201}, 612, {103, 200, 400, 200}},
        {"kept on the page's width", {0, 0, 100, 50}, {550, 300}, 612, {512, 297, 100, 50}},
    };
    for (const auto& c : cascades) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cascadedPlacement(c.rect, c.last, c.mediaWidth), c.expected);
    }
    EXPECT_EQ(placementWithoutSize(QRectF(100, 100, 0, 0), false), QRectF(96, 96, 8, 8));
    EXPECT_EQ(placementWithoutSize(QRectF(100, 100, 0, 0), true), QRectF(100, 100, 0, 0));
    EXPECT_EQ(tableAnnotationColor().redF(), float(169 / 255.0));
}

TEST(PlacementGeometry, ImagesPlacedInARun)
{
    ShownView shown(annotest::documentWithPage(612, 792));
    LV& view = shown.view;
    const auto page = shown.page();
    const QPointF at = view.convertPointFromPage(QPointF(300, 600), page);
    view.addAnnotationWithImage(picture(200, 100), at);
    ASSERT_EQ(page->annotations()->size(), 1u);
    const auto first = page->annotations()->back();
    EXPECT_EQ(first->bounds(), QRectF(250, 575, 100, 50));
    EXPECT_EQ(view.lastAddAnnotationPoint(), QPointF(250, 575));
    EXPECT_EQ(view.activeAnnotations(), LV::AnnotationList{first});
    drain();
    EXPECT_EQ(view.undoManager().undoActionName(), "Add Note");
    // Wherever the next is asked for, it steps on from the last.
    view.addAnnotationWithImage(picture(200, 100), view.convertPointFromPage(QPointF(100, 700), page));
    EXPECT_EQ(page->annotations()->back()->bounds(), QRectF(253, 572, 100, 50));
    // A tall picture is fitted to its shape from the origin.
    view.addAnnotationWithImage(picture(100, 200), at);
    EXPECT_EQ(page->annotations()->back()->bounds().size(), QSizeF(50, 100));

    // No page: a beep and nothing else.
    LV empty;
    empty.setDocument(TPDFDocument::create());
    empty.addAnnotationWithImage(picture(20, 20), QPointF(5, 5));
    EXPECT_EQ(empty.lastAddAnnotationPoint(), QPointF());
}

TEST(PlacementGeometry, CopiesOnOtherPages)
{
    FixtureFolder folder;
    const auto file = folder.makePdfFromPages(
        "three.pdf", {"%%MediaBox 0 0 300 400\n", "%%MediaBox 0 0 300 400\n", "%%MediaBox 0 0 300 400\n"});
    ShownView shown(TPDFDocument::createWithURL(qs(file)));
    LV& view = shown.view;
    const auto d = shown.document;
    auto stamp = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(stamp->initWithDocument(d, picture(80, 40)));
    stamp->setBounds(QRectF(50, 60, 80, 40));
    view.addAnnotation(stamp, shown.page(1));
    stamp->setUserName("Ann");
    stamp->setModificationDate(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    stamp->setOpacity(0.5);
    stamp->updateAnnotationRotation(90);
    const QRectF saved = stamp->saveSourceRect();
    drain();
    view.undoManager().removeAllActions();

    view.zq_applyAnnotation(stamp, {1, 2, 3, 0, 4, QString("3")});
    ASSERT_EQ(shown.page(0)->annotations()->size(), 1u);
    ASSERT_EQ(shown.page(1)->annotations()->size(), 1u);
    ASSERT_EQ(shown.page(2)->annotations()->size(), 1u);
    for (uint64_t p : {0u, 2u}) {
        SCOPED_TRACE(p);
        const auto copy = shown.page(p)->annotations()->front();
        EXPECT_NE(copy, stamp);
        EXPECT_EQ(copy->userName(), "Ann");
        EXPECT_EQ(copy->modificationDate(), stamp->modificationDate());
        EXPECT_DOUBLE_EQ(copy->opacity(), 0.5);
        EXPECT_EQ(copy->annotationRotation(), 90);
        EXPECT_EQ(copy->saveSourceRect(), saved);
    }
    const auto out = folder.file("copies.pdf");
    ASSERT_TRUE(d->writeToURL(qs(out)));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", out.string()}).exitCode, 0);
    drain();
    while (view.undoManager().canUndo())
        ASSERT_TRUE(view.undoManager().undo());
    EXPECT_TRUE(shown.page(0)->annotations()->empty());
    EXPECT_TRUE(shown.page(2)->annotations()->empty());

    // Neither stamp nor signature: no copies at all.
    const auto square = annotest::make<TPDFSquareAnnotation>(d, {10, 10, 20, 20});
    view.zq_applyAnnotation(square, {2, 3});
    EXPECT_TRUE(shown.page(2)->annotations()->empty());
    // A signature is copied with its picture.
    auto signature = std::make_shared<TPDFSignatureAnnotation>();
    ASSERT_TRUE(signature->initWithDocument(d));
    signature->setImage(picture(60, 20));
    signature->setBounds(QRectF(20, 20, 60, 20));
    view.addAnnotation(signature, shown.page(0));
    view.zq_applyAnnotation(signature, {3});
    ASSERT_EQ(shown.page(2)->annotations()->size(), 1u);
    EXPECT_TRUE(dynamic_cast<TPDFSignatureAnnotation*>(shown.page(2)->annotations()->front().get()));
}

TEST(PlacementGeometry, ImagesWithoutTheirWhiteBackground)
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.setPixelColor(0, 0, QColor(255, 255, 255));
    image.setPixelColor(1, 0, QColor(241, 241, 241));
    image.setPixelColor(2, 0, QColor(240, 250, 250));  // one channel at 240: kept
    image.setPixelColor(3, 0, QColor(10, 20, 30));
    for (int x = 0; x < 4; ++x)
        image.setPixelColor(x, 1, QColor(250, 250, 10));
    const QImage cut = LV::imageWithoutNearWhiteBackground(image);
    ASSERT_EQ(cut.size(), QSize(4, 2));
    EXPECT_EQ(cut.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(cut.pixelColor(1, 0).alpha(), 0);
    EXPECT_EQ(cut.pixelColor(2, 0).alpha(), 255);
    EXPECT_EQ(cut.pixelColor(3, 0), QColor(10, 20, 30));
    EXPECT_EQ(cut.pixelColor(0, 1).alpha(), 255);
    EXPECT_TRUE(LV::imageWithoutNearWhiteBackground(QImage()).isNull());

    ShownView shown(annotest::documentWithPage(612, 792));
    LV& view = shown.view;
    view.setToolMode(4);
    view.addAnnotationWithImage(image.scaled(200, 100), view.convertPointFromPage(QPointF(300, 600), shown.page()), true);
    EXPECT_EQ(view.toolMode(), 0);
    ASSERT_EQ(shown.page()->annotations()->size(), 1u);
    // Nothing readable: a beep, nothing placed.
    view.addAnnotationWithImage(QImage(), QPointF(10, 10), true);
    EXPECT_EQ(shown.page()->annotations()->size(), 1u);
}

TEST(PlacementGeometry, MarkupsFromASelectionAndTheViewsMarks)
{
    FixtureFolder folder;
    const auto file = folder.makePdfFromPages(
        "text.pdf", {"%%MediaBox 0 0 300 400\n%%Font F1 Helvetica\nBT /F1 20 Tf 20 300 Td (Marked words) Tj ET\n"});
    ShownView shown(TPDFDocument::createWithURL(qs(file)));
    LV& view = shown.view;
    const auto page = shown.page();
    const auto selection = page->selectionForRect(page->bounds());
    ASSERT_TRUE(selection);
    const std::pair<int64_t, const char*> kinds[] = {
        {8, "Highlight"}, {9, "Underline"}, {10, "Squiggly"}, {11, "StrikeOut"}, {3, "Highlight"}};
    for (const auto& [type, name] : kinds) {
        SCOPED_TRACE(type);
        const auto markup = view.addPDFSelection(selection, type);
        ASSERT_TRUE(markup);
        EXPECT_EQ(markup->type().toLower(), QString(name).toLower());
        EXPECT_EQ(markup->string(), selection->string());
        EXPECT_FALSE(markup->page());
    }
    EXPECT_FALSE(view.addPDFSelection(nullptr, 8));

    EXPECT_EQ(view.isCustomStampType(), "0");
    EXPECT_EQ(view.customStampAnnotationType(), "0");
    EXPECT_EQ(view.customStampTextValue(), "0");

    annotest::store().setValue("SKLastOpenFileNames", QVariantList{QString("stale")});
    view.setAutoScales(true);
    EXPECT_TRUE(view.autoScales());
    EXPECT_EQ(annotest::store().value("SKLastOpenFileNames").toList(), QVariantList{});
}
