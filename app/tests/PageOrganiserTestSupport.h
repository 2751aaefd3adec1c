/*
 * Opens a PDF made for the test in a page organiser shown in a window, records what the organiser
 * tells its owner and holds back the work it puts off. The log and the clock are attached before
 * the view is shown, so reports and delayed work from the showing itself are caught too. A test
 * then acts on the view, reads the log and runs the clock when delayed work should happen. The
 * grid is given the addresses of the log and the clock, so both must stay in place while it can
 * still call them.
 */
#pragma once

#include "PageViewTestSupport.h"

#include "document/TPDFDocument.h"
#include "pages/ZQNPageEditViewController.h"
#include "support/FixtureFolder.h"

#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace organisertest {

using pageviewtest::drain;
using pageviewtest::qs;
using pageviewtest::waitFor;

// What the owner of a grid hears.
struct OwnerLog : ZQNThumbnailBaseViewDelegate {
    std::vector<std::pair<std::set<int64_t>, QString>> selections;
    std::vector<int64_t> doubleClicks;
    int changes = 0;
    // The page range last reported, as the owner's page-range field shows it.
    std::string shownRange() const { return selections.empty() ? "(nothing reported)" : selections.back().second.toStdString(); }
    void changeIndexPathsThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*,
                                                              const std::set<int64_t>& items,
                                                              const QString& text) override
    {
        selections.emplace_back(items, text);
    }
    void clickThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*, int64_t index) override
    {
        doubleClicks.push_back(index);
    }
    void thumbnailViewControlleHaveChangeWithPageEditVC(ZQNThumbnailBaseViewController*) override { ++changes; }
};

// Work the grid puts off, run when the test says the time has come.
struct TestClock {
    // Holds each delay in milliseconds with its work, in the order of scheduling. The delay is
    // there for a test to look at; it does not affect when or in what order the work runs.
    std::deque<std::pair<int, std::function<void()>>> pending;
    void install(ZQNThumbnailBaseViewController& grid)
    {
        grid.scheduleAfter = [this](int ms, std::function<void()> work) { pending.emplace_back(ms, std::move(work)); };
    }
    // Goes on until the queue is empty, so work scheduled by other work runs in the same call.
    // Work that kept rescheduling itself would never let it return.
    void runAll()
    {
        while (!pending.empty()) {
            // The entry is moved out and removed before it runs, so work that adds to the queue,
            // or calls runAll() again, cannot meet itself there.
            auto work = std::move(pending.front().second);
            pending.pop_front();
            work();
        }
    }
};

// A page organiser over a document made by mutool, shown in a window.
struct ShownOrganiser {
    orlo::test::FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    std::unique_ptr<ZQNPageEditViewController> grid;
    OwnerLog owner;
    TestClock clock;

    explicit ShownOrganiser(const std::vector<std::string>& pages, const std::string& name = "Report.pdf")
    {
        open(folder.makePdfFromPages(name, pages));
    }
    explicit ShownOrganiser(int pages, const std::string& name = "Report.pdf", double width = 595, double height = 842)
    {
        open(folder.makePdf(name, pages, width, height));
    }
    void open(const std::filesystem::path& file)
    {
        document = TPDFDocument::createWithURL(qs(file));
        grid = std::make_unique<ZQNPageEditViewController>(document);
        grid->thumbnailBaseViewDelegate = &owner;
        clock.install(*grid);
        grid->view()->resize(900, 700);
        grid->view()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(grid->view()));
        drain();
    }
    ZQNThumbnailCollectionView* view() const { return grid->collectionView(); }
    // Takes the item's row, counted from 0, and gives a point in the coordinates of the view's
    // viewport.
    QPoint centreOf(int64_t item) const
    {
        return view()->visualRect(view()->model()->index(int(item), 0)).center();
    }
};

}  // namespace organisertest
