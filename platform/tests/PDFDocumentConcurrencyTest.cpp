#include "platform/pdf/PDFDocument.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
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
