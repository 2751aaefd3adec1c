// The blurred-path brush's box blur gives OpenCV's box blur (replicated edges) to the byte,
// over images smaller and larger than the square and squares of several sizes.

#include "view/LeafDrawView.h"

#include <QImage>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <random>

namespace {

QImage noise(int width, int height, unsigned seed)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width * 4; ++x)
            line[x] = uchar(random() & 0xff);
    }
    return image;
}

QImage openCvBlur(const QImage& source, int k)
{
    QImage out(source.size(), source.format());
    const cv::Mat in(source.height(), source.width(), CV_8UC4, const_cast<uchar*>(source.constBits()),
                     size_t(source.bytesPerLine()));
    cv::Mat result(out.height(), out.width(), CV_8UC4, out.bits(), size_t(out.bytesPerLine()));
    cv::blur(in, result, cv::Size(k, k), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    return out;
}

TEST(BoxBlurTest, GivesOpenCvsBoxBlurWithReplicatedEdges)
{
    const struct {
        int width, height;
        double blur;  // an even one blurs as the next odd size
    } cases[] = {{1, 1, 3}, {3, 3, 2}, {2, 7, 5}, {40, 30, 1}, {40, 30, 3}, {61, 47, 7}, {64, 64, 16}, {17, 90, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " blur " << c.blur);
        const QImage image = noise(c.width, c.height, unsigned(c.width * 131 + c.height));
        const QImage blurred = LeafDrawView::boxblurImage(image, c.blur);
        const QImage expected = openCvBlur(image, int(c.blur) | 1);
        ASSERT_EQ(blurred.size(), image.size());
        int differing = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width * 4; ++x)
                differing += blurred.constScanLine(y)[x] != expected.constScanLine(y)[x];
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
