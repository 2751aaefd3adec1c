// A picture of the page in content editing, through the kit's wrapper: its bounds are what its
// clip shows, new bounds crop it with undo, and its thumbnail is its own pixels.
#include "EditingTestSupport.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

using namespace editingtest;
using orlo::test::FixtureFolder;

namespace {

std::shared_ptr<TPDFEditImageArea> imageAreaOf(const std::shared_ptr<TPDFPage>& page)
{
    for (int i = 0; i < areaCount(page); ++i)
        if (auto image = std::dynamic_pointer_cast<TPDFEditImageArea>(areaAt(page, i)))
            return image;
    return nullptr;
}

TEST(EditImageArea, BoundsCropAndThumbnailComeFromTheEngineImage)
{
    FixtureFolder folder;
    // Red on the left half, blue on the right, placed at (50, 200) as 200 x 100 points.
    QImage halves(40, 20, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            halves.setPixelColor(x, y, Qt::red);
    ASSERT_TRUE(halves.save(QString::fromStdString(folder.file("halves.png").string())));
    const auto pdf = folder.makePdfFromPages(
        "image.pdf", {"%%MediaBox 0 0 300 400\n%%Image Im0 " + folder.file("halves.png").string() +
                      "\nq 200 0 0 100 50 200 cm /Im0 Do Q\n"});
    const auto document = TPDFDocument::createWithURL(kittest::qpath(pdf));
    const auto page = document->pageAtIndex(0);
    page->beginEditing();
    const auto image = imageAreaOf(page);
    ASSERT_TRUE(image);
    EXPECT_NEAR(image->bounds().left(), 50, 0.5);
    EXPECT_NEAR(image->bounds().top(), 200, 0.5);
    EXPECT_NEAR(image->bounds().width(), 200, 0.5);
    EXPECT_NEAR(image->bounds().height(), 100, 0.5);

    const auto thumbnail = image->thumbnailImageWithSize(QSizeF(80, 40));
    ASSERT_TRUE(thumbnail);
    ASSERT_FALSE(thumbnail->isNull());
    EXPECT_LE(thumbnail->width(), 80);
    const QColor left = thumbnail->pixelColor(thumbnail->width() / 4, thumbnail->height() / 2);
    const QColor right = thumbnail->pixelColor(thumbnail->width() * 3 / 4, thumbnail->height() / 2);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 60);

    // New bounds crop the picture to them; the crop is one undo step.
    image->setBounds(QRectF(60, 210, 100, 50));
    image->updateEditingAreasBounds();
    const auto cropped = imageAreaOf(page);
    ASSERT_TRUE(cropped);
    EXPECT_NEAR(cropped->bounds().left(), 60, 0.5);
    EXPECT_NEAR(cropped->bounds().width(), 100, 0.5);
    EXPECT_NEAR(cropped->bounds().height(), 50, 0.5);
    bool canUndo = false;
    onEngine([&] {
        canUndo = page->editPage()->CanUndo();
        page->editPage()->Undo();
    });
    EXPECT_TRUE(canUndo);
    EXPECT_NEAR(imageAreaOf(page)->bounds().width(), 200, 0.5);
}

}  // namespace
