/*
 * Tests the page-target part of the link panel on its own: a ZQLinkPageView is tied to a real page
 * view that has the links fixture open. A test gives it a link through show(), may step the
 * pagination, and then reads the chosen page, the thumbnail size, the link's destination or the
 * saved PDF. The picker counts pages from 1 while the page view and the document count from 0, so
 * expected numbers differ by one between the two.
 */
#include "LinkPanelTestSupport.h"

#include "navigation/TPDFDestination.h"
#include "pdfview/ZQNThumbnail.h"
#include "panels/link/ZQLinkPageView.h"
#include "panels/link/ZQLinkTargets.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using linktest::LinkFixture;

// Counts the reports the page view sends when the Go button needs refreshing, so a test can tell a
// real change from a repeated one.
struct DelegateLog : QObject, ZQLinkPageViewDelegate {
    int refreshes = 0;
    void zqLinkPageViewDidGoRefreshGoButton(ZQLinkPageView*) override { ++refreshes; }
};

class LinkPageTarget : public ::testing::Test, public LinkFixture {
protected:
    void SetUp() override
    {
        // The document has to be open in the view before the page view is given that view.
        openLinks();
        pageView = BaseXibView::create<ZQLinkPageView>();
        pageView->delegate = &log;
        pageView->pdfView = &view;
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so a test may delete the page view itself as long
        // as it resets the pointer.
        delete pageView;
        ZQNThumbnailManager::waitForIdle();
        clearSettings();
    }
    void show(const std::shared_ptr<TPDFLinkAnnotation>& link)
    {
        pageView->annotation = link;
        pageView->reloadData();
    }
    // Waits for the thumbnail of the chosen page to be shown.
    QSizeF shownSize()
    {
        QElapsedTimer clock;
        clock.start();
        // Each round waits for the thumbnail work and then runs pending events, so a result queued
        // for this thread can land. After ten seconds the loop gives up and the caller's size
        // checks decide.
        while (pageView->pageImage->pixmap().isNull() && clock.elapsed() < 10000) {
            ZQNThumbnailManager::waitForIdle();
            QCoreApplication::processEvents();
        }
        return {pageView->pageImageWidthConst, pageView->pageImageHeightConst};
    }
    void step(bool forward)
    {
        ComponentPagination* pages = pageView->paginationView;
        pages->buttonClicked(forward ? pages->arrowRightItem : pages->arrowLeftItem);
    }

    DelegateLog log;
    ZQLinkPageView* pageView = nullptr;
};

TEST_F(LinkPageTarget, ThePickerStartsAtTheLinksPageOrThePageOnScreen)
{
    show(link(linktest::pageLink));
    // The fixture's link leads to page index 1, which the picker counts as 2.
    EXPECT_EQ(pageView->choosedIndex, 2);
    EXPECT_EQ(pageView->paginationView->properties()->currentIndex, 2);
    EXPECT_EQ(pageView->paginationView->properties()->totalCount, 3);

    view.goToPageIndex(2, false);
    show(link(linktest::emptyLink));
    EXPECT_EQ(pageView->choosedIndex, 3);
    // Showing a link must not write to it: the picker falls back to the page on screen, yet the
    // link still has no destination.
    EXPECT_FALSE(link(linktest::emptyLink)->destination());
}

TEST_F(LinkPageTarget, TheThumbnailKeepsThePagesShape)
{
    struct Case {
        int64_t page;
        double width, height;
    };
    view.goToPageIndex(0, false);
    // The sizes fit a box 200 wide and 266 high. The 595 x 842 page is limited by height, 266 *
    // 595 / 842 = 188, and the 600 x 400 page by width, 200 * 400 / 600 = 133.3.
    for (const Case& c : {Case{0, 188, 266}, Case{1, 200, 133.3}, Case{2, 200, 200}}) {
        SCOPED_TRACE(c.page);
        // Without this, shownSize() would return at once with the previous page's pixmap still in
        // place.
        pageView->pageImage->clear();
        view.goToPageIndex(c.page, false);
        show(link(linktest::emptyLink));
        const QSizeF size = shownSize();
        EXPECT_NEAR(size.width(), c.width, 1.5);
        EXPECT_NEAR(size.height(), c.height, 1.5);
    }
    // An image without a size keeps the last one.
    pageView->fitImage(QSizeF(0, 50));
    // The 200 x 200 comes from the last case of the loop, the square page.
    EXPECT_NEAR(pageView->pageImageWidthConst, 200, 1e-9);
    EXPECT_NEAR(pageView->pageImageHeightConst, 200, 1e-9);
}

TEST_F(LinkPageTarget, PickingAPageMovesTheDestinationToItsTopLeft)
{
    const auto both = link(linktest::bothLink);
    show(both);
    ASSERT_EQ(pageView->choosedIndex, 3);
    step(false);
    EXPECT_EQ(pageView->choosedIndex, 2);
    ASSERT_TRUE(both->destination());
    EXPECT_EQ(document->indexForPage(both->destination()->page()), 1u);
    // PDF coordinates start at the bottom left, so the top left of the 600 x 400 page is (0, 400).
    EXPECT_EQ(both->destination()->point(), QPointF(0, 400));
    EXPECT_EQ(log.refreshes, 1);

    // The page already shown changes nothing and tells nobody.
    pageView->componentPaginationDidValueChangedWithPagination(pageView->paginationView);
    EXPECT_EQ(log.refreshes, 1);

    // The saved link leads to the picked page.
    const QList<QJsonObject> saved = linktest::savedLinks(*document, folder);
    ASSERT_EQ(saved.size(), linktest::linkCount);
    const QJsonArray dest = saved[linktest::bothLink]["/Dest"].toArray();
    // An /XYZ destination holds the page, the name, left, top and zoom, which puts the top at
    // index 3.
    ASSERT_EQ(dest.size(), 5);
    EXPECT_EQ(dest[1].toString(), "/XYZ");
    EXPECT_EQ(dest[3].toDouble(), 400);
    EXPECT_TRUE(orlo::test::qpdfCheck(folder.file("saved.pdf")));
}

TEST_F(LinkPageTarget, ALinkWithoutDestinationGetsOneOnlyWhenAPageIsPicked)
{
    const auto empty = link(linktest::emptyLink);
    view.goToPageIndex(0, false);
    show(empty);
    EXPECT_FALSE(empty->destination());
    step(true);
    ASSERT_TRUE(empty->destination());
    EXPECT_EQ(document->indexForPage(empty->destination()->page()), 1u);
}

TEST_F(LinkPageTarget, AThumbnailArrivingAfterTheViewIsGoneDoesNothing)
{
    show(link(linktest::pageLink));
    // Deleted right after reloadData(), while its thumbnail may still be under way. The pointer is
    // then reset so that TearDown() doesn't delete it twice.
    delete pageView;
    pageView = nullptr;
    ZQNThumbnailManager::waitForIdle();
    // Several rounds, because handling one event can queue another. A late delivery to the deleted
    // view would show up here as a crash, not as a failed check.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    SUCCEED();
}

TEST_F(LinkPageTarget, ClearingSwitchesTheGoStateOff)
{
    ZQLinkTargets::setIsLinkAnnotGo(&view, true);
    pageView->clearData();
    EXPECT_FALSE(ZQLinkTargets::isLinkAnnotGo(&view));
}

}  // namespace
