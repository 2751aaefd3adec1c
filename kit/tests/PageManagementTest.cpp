#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPage.h"

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using kittest::qpath;

namespace {

// A document whose engine accepts every page change with valid indexes, so the kit's side of
// each change (platform list, page objects, notification, change flag) can be followed.
class AcceptingDocument : public TPDFDocument {
protected:
    bool engineInsertPage(uint64_t index, const QSizeF&) override { return index <= pageCount(); }
    bool engineRemovePage(uint64_t index) override { return index < pageCount(); }
    bool engineMovePage(uint64_t from, uint64_t to) override { return from < pageCount() && to < pageCount(); }
    bool engineExchangePage(uint64_t a, uint64_t b) override { return a < pageCount() && b < pageCount(); }
};

struct Snapshot {
    std::vector<std::shared_ptr<TPDFPage>> pages;
    std::vector<std::shared_ptr<orlo::PDFPage>> platform;
};

Snapshot snapshot(TPDFDocument& document)
{
    Snapshot s;
    for (uint64_t i = 0; i < document.pageCount(); ++i)
        s.pages.push_back(document.pageAtIndex(i));
    auto platform = document.pdfDocument();
    for (int64_t i = 0; platform && i < platform->pageCount(); ++i)
        s.platform.push_back(platform->pageAtIndex(i));
    return s;
}

// The state expected after a change: the former entries at these positions, in order.
void expectOrder(TPDFDocument& document, const Snapshot& before, const std::vector<size_t>& order)
{
    const Snapshot now = snapshot(document);
    ASSERT_EQ(document.pageCount(), order.size());
    ASSERT_EQ(now.platform.size(), order.size()) << "the platform list follows the engine";
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(now.pages[i], before.pages[order[i]]) << "page object at " << i;
        EXPECT_EQ(now.platform[i], before.platform[order[i]]) << "platform page at " << i;
        EXPECT_EQ(now.pages[i]->pageIndexInteger(), i);
    }
}

}  // namespace

TEST(PageManagement, ChangesKeepPagesAndThePlatformListInStep)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL<AcceptingDocument>(qpath(folder.makePdf("five.pdf", 5)));
    kittest::NotificationCounter counted(TPDFDocumentPageCountChangedNotification, document.get());
    const Snapshot original = snapshot(*document);
    ASSERT_EQ(original.platform.size(), 5u);

    ASSERT_TRUE(document->removePageAtIndexSet({1, 3}));
    EXPECT_TRUE(document->isNewModified());
    expectOrder(*document, original, {0, 2, 4});
    EXPECT_EQ(counted.count(), 0) << "posted later, on the main queue";
    EXPECT_TRUE(kittest::spinUntil([&] { return counted.count() == 1; }));

    document->setIsNewModified(false);
    ASSERT_TRUE(document->movePageAtIndex(0, 2));
    expectOrder(*document, original, {2, 4, 0});
    ASSERT_TRUE(document->movePageAtIndex(2, 0));
    expectOrder(*document, original, {0, 2, 4});
    ASSERT_TRUE(document->exchangePageAtIndex(0, 2));
    expectOrder(*document, original, {4, 2, 0});
    EXPECT_TRUE(document->isNewModified());

    document->setIsNewModified(false);
    EXPECT_TRUE(document->movePageAtIndex(1, 1));
    EXPECT_TRUE(document->exchangePageAtIndex(2, 2));
    EXPECT_FALSE(document->isNewModified()) << "no change, no mark";
    EXPECT_FALSE(document->movePageAtIndex(0, 3));
    EXPECT_FALSE(document->exchangePageAtIndex(3, 0));
    expectOrder(*document, original, {4, 2, 0});
    kittest::drainMainQueue();
    EXPECT_EQ(counted.count(), 1) << "moves and exchanges post nothing";

    ASSERT_TRUE(document->insertPage(QSizeF(200, 100), 1));
    EXPECT_EQ(document->pageCount(), 4u);
    const Snapshot inserted = snapshot(*document);
    EXPECT_EQ(inserted.pages[0], original.pages[4]);
    EXPECT_EQ(inserted.pages[2], original.pages[2]);
    EXPECT_EQ(inserted.pages[3], original.pages[0]);
    ASSERT_EQ(inserted.platform.size(), 4u);
    EXPECT_EQ(inserted.platform[1]->boundsForBox(orlo::PDFDisplayBox::MediaBox), QRectF(0, 0, 200, 100));
    EXPECT_EQ(inserted.platform[3], original.platform[0]);
    EXPECT_FALSE(document->insertPage(QSizeF(200, 100), 9));
    EXPECT_TRUE(kittest::spinUntil([&] { return counted.count() == 3; }));
}

TEST(PageManagement, RefusedChangesChangeNothingButStillAnnounceCountChanges)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("three.pdf", 3)));
    kittest::NotificationCounter counted(TPDFDocumentPageCountChangedNotification, document.get());
    const Snapshot original = snapshot(*document);

    EXPECT_FALSE(document->removePageAtIndexSet({}));
    EXPECT_FALSE(document->removePageAtIndex(3));
    EXPECT_FALSE(document->removePageAtIndexSet({0, 1}));
    EXPECT_FALSE(document->movePageAtIndex(0, 2));
    EXPECT_FALSE(document->exchangePageAtIndex(0, 1));
    EXPECT_FALSE(document->insertPage(QSizeF(100, 100), 0));
    expectOrder(*document, original, {0, 1, 2});
    EXPECT_FALSE(document->isNewModified());
    EXPECT_TRUE(kittest::spinUntil([&] { return counted.count() == 4; }));
}
