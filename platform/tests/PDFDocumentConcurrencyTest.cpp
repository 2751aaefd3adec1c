#include "platform/pdf/PDFDocument.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace orlo;
using orlo::test::FixtureFolder;

// Pages of one document drawn on several threads while another thread edits the page list and
// writes the document: no crash, no race (under the sanitizer build), every picture complete.
TEST(PDFDocumentConcurrency, RendersWhileThePageListChanges)
{
    FixtureFolder folder;
    const auto doc = PDFDocument::open(QString::fromStdString(folder.makePdf("many.pdf", 6).string()));
    const auto other = PDFDocument::open(QString::fromStdString(folder.makePdf("other.pdf", 2, 300, 300).string()));
    ASSERT_TRUE(doc && other);

    std::atomic<bool> stop{false};
    std::atomic<int> rendered{0};
    std::atomic<int> broken{0};
    std::vector<std::thread> drawers;
    for (int t = 0; t < 4; ++t) {
        drawers.emplace_back([&, t] {
            // At least a few rounds each, then until the editor is done.
            for (int round = 0; (!stop || round < 5) && round <= 400; ++round) {
                const int64_t count = doc->pageCount();
                const auto page = doc->pageAtIndex((t + round) % std::max<int64_t>(count, 1));
                if (!page)
                    continue;  // removed meanwhile
                const QImage image = page->imageForBox(PDFDisplayBox::CropBox, 0.2);
                const QRectF box = page->boundsForBox(PDFDisplayBox::CropBox);
                const bool turned = page->rotation() % 180 != 0;
                const QSize expected(int(std::ceil((turned ? box.height() : box.width()) * 0.2 - 1e-3)),
                                     int(std::ceil((turned ? box.width() : box.height()) * 0.2 - 1e-3)));
                // A page may turn between reading its box and drawing it; the picture is
                // then one of the two shapes.
                if (image.isNull() || (image.size() != expected && image.size() != expected.transposed()))
                    ++broken;
                ++rendered;
            }
        });
    }

    std::thread editor([&] {
        for (int i = 0; i < 40; ++i) {
            doc->insertPage(other->pageAtIndex(i % 2), i % 3);
            doc->removePageAtIndex((i * 7) % doc->pageCount());
            doc->exchangePageAtIndex(0, doc->pageCount() - 1);
            if (auto page = doc->pageAtIndex(1))
                page->setRotation(90 * i);
            if (i % 10 == 0) {
                EXPECT_FALSE(doc->dataRepresentation().isEmpty());
            }
        }
        stop = true;
    });
    editor.join();
    for (auto& t : drawers)
        t.join();

    EXPECT_GT(rendered.load(), 0);
    EXPECT_EQ(broken.load(), 0);
    EXPECT_EQ(doc->pageCount(), 6);
}

// Pages drawn in quarters on several threads at once, in different orders: each quarter is that
// part of the page drawn whole.
TEST(PDFDocumentConcurrency, QuartersDrawnAtOnceAreThePageDrawnWhole)
{
    constexpr int kPages = 16;
    std::vector<std::string> pages;
    for (int i = 0; i < kPages; ++i)
        pages.push_back("%%MediaBox 0 0 300 400\n%%Font Helv Helvetica\n0 0.4 1 rg 20 20 260 360 re f\n"
                        "1 0 0 rg 40 40 m 260 " + std::to_string(60 + 20 * i) + " l 260 40 l f\n"
                        "0 g BT /Helv 30 Tf 60 200 Td (Page " + std::to_string(i + 1) + ") Tj ET\n");
    FixtureFolder folder;
    const auto doc = PDFDocument::open(QString::fromStdString(folder.makePdfFromPages("quarters.pdf", pages).string()));
    ASSERT_TRUE(doc);
    std::vector<QImage> whole;
    for (int i = 0; i < kPages; ++i) {
        whole.push_back(doc->pageAtIndex(i)->imageForBox(PDFDisplayBox::MediaBox, 1.0));
        ASSERT_EQ(whole.back().size(), QSize(300, 400));
    }

    // Antialiased edges differ by a shade or two (up to 14 of 255 seen) where a quarter's
    // border cuts them; a wrong page or a part left out differs by far more.
    const auto differs = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return true;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 32 || std::abs(qGreen(p) - qGreen(q)) > 32
                    || std::abs(qBlue(p) - qBlue(q)) > 32)
                    return true;
            }
        return false;
    };
    std::atomic<int> drawn{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> drawers;
    for (int t = 0; t < 4; ++t) {
        drawers.emplace_back([&, t] {
            for (int i = 0; i < 2 * kPages; ++i) {
                const int index = (t * 5 + i * (t + 1)) % kPages;
                const auto page = doc->pageAtIndex(index);
                for (int quarter = 0; quarter < 4; ++quarter) {
                    const int column = quarter % 2, row = quarter / 2;
                    const QImage image = page->imageOfRect(QRectF(150 * column, 200 * (1 - row), 150, 200), 1.0);
                    if (differs(image, whole[size_t(index)].copy(150 * column, 200 * row, 150, 200)))
                        ++wrong;
                    ++drawn;
                }
            }
        });
    }
    for (auto& t : drawers)
        t.join();
    EXPECT_EQ(drawn.load(), 4 * 2 * kPages * 4);
    EXPECT_EQ(wrong.load(), 0);
}
