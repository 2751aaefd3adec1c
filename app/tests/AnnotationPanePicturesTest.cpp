// The rows' pictures of drawn annotations: drawn in the background while the rows show at once,
// delivered to the row that still shows their annotation, upright on turned pages.
#include "AnnotationPaneTestSupport.h"

#include "annotations/pane/ZQAnnotationListPictures.h"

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
    QTest::qWait(50);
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
