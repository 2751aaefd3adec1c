// The rows' pictures of drawn annotations: drawn in the background while the rows show at once,
// delivered to the row that still shows their annotation, upright on turned pages.
#include "AnnotationPaneTestSupport.h"

#include "sidebar/annotationlist/ZQAnnotationListPictures.h"

#include <QLabel>

using namespace annotpanetest;

namespace {

bool hasPicture(const ZQAnnotationListItem* row) { return !row->noteImage->pixmap().isNull(); }

double aspect(const ZQAnnotationListItem* row)
{
    const QPixmap shown = row->noteImage->pixmap();
    return shown.height() ? double(shown.width()) / shown.height() : 0;
}

}  // namespace

TEST(AnnotationPanePictures, DrawnOffTheGuiThreadAndDeliveredToTheirRow)
{
    Pane pane;
    ZQAnnotationListItem* ink = pane.row("Eve");
    ZQAnnotationListItem* stamp = pane.row("Finn");
    ASSERT_TRUE(ink && stamp);
    ZQAnnotationListPictures::shared().clear();
    // The rows show at once, their picture places kept and empty: the pictures can only come
    // once the GUI thread is back in its event loop.
    ink->reloadData();
    stamp->reloadData();
    EXPECT_FALSE(ink->noteImage->isHidden());
    EXPECT_FALSE(hasPicture(ink));
    EXPECT_FALSE(hasPicture(stamp));
    // A row reused for another annotation before the picture came keeps the newer one.
    const auto inkModel = ink->annotInfoModel;
    ink->annotInfoModel = stamp->annotInfoModel;
    ink->reloadData();
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasPicture(ink) && hasPicture(stamp); }, 5000));
    // The ink's own picture, asked for first, is drawn after the stamp's: waited for until kept,
    // as long as drawing left over from earlier tests makes it take.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ZQAnnotationListPictures::shared().pictureFor(inkModel->annotation, nullptr, nullptr).has_value(); },
        5000));
    // The stamp is 100 by 40 points, the ink 100 by 100.
    EXPECT_NEAR(aspect(ink), 2.5, 0.2);
    EXPECT_NEAR(aspect(stamp), 2.5, 0.2);
    // Kept: the next reload shows it at once.
    ink->annotInfoModel = inkModel;
    ink->reloadData();
    EXPECT_TRUE(hasPicture(ink));
    EXPECT_NEAR(aspect(ink), 1, 0.2);
    // Kinds shown as text have no picture place.
    ZQAnnotationListItem* note = pane.row("Alice");
    EXPECT_TRUE(note->noteImage->isHidden());
}

TEST(AnnotationPanePictures, UprightOnATurnedPage)
{
    Pane pane;
    pane.page(0)->setRotation(90);
    ZQAnnotationListPictures::shared().clear();
    ZQAnnotationListItem* stamp = pane.row("Finn");
    ASSERT_TRUE(stamp);
    stamp->reloadData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasPicture(stamp); }, 5000));
    EXPECT_NEAR(aspect(stamp), 0.4, 0.1);
}

TEST(AnnotationPanePictures, AskedForAgainAfterALongScrollLetItGo)
{
    // More drawn annotations than the pictures kept waiting, as a long scroll asks for: the
    // first asked for may be let go meanwhile, and its row still gets it when it asks again.
    constexpr int kSquares = 140;
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", ""};
    std::string refs;
    for (int i = 0; i < kSquares; ++i) {
        refs += std::to_string(4 + i) + " 0 R ";
        objects.push_back("<< /Type /Annot /Subtype /Square /Rect [10 10 60 " + std::to_string(30 + i) +
                          "] /C [0 0 1] /P 3 0 R >>");
    }
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + refs + "] >>";
    orlo::test::FixtureFolder folder;
    const auto document = annotlisttest::openFile(folder, "squares.pdf", orlo::test::pdfFromObjects(objects));
    ASSERT_TRUE(document);
    const auto squares = document->pageAtIndex(0)->annotations();
    ASSERT_TRUE(squares && squares->size() == size_t(kSquares));
    auto& pictures = ZQAnnotationListPictures::shared();
    pictures.clear();
    QObject receiver;
    int delivered = 0;
    for (const auto& square : *squares)
        EXPECT_FALSE(pictures.pictureFor(square, &receiver, [&](const QImage&) { ++delivered; }));
    // The most recent ones come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered >= 100; }, 20000));
    // The first one's row shows again: it gets its picture, kept or drawn now.
    bool first = false;
    const auto kept =
        pictures.pictureFor(squares->front(), &receiver, [&](const QImage& image) { first = !image.isNull(); });
    EXPECT_TRUE((kept && !kept->isNull()) || QTest::qWaitFor([&] { return first; }, 5000));
}
