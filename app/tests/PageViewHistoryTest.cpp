#include "DocumentTestSupport.h"
#include "PageViewTestSupport.h"

#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "pdfview/TPDFViewHistory.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using pageviewtest::drain;
using pageviewtest::qs;
using pageviewtest::ShownView;
using pageviewtest::waitFor;
using LV = TPDFListView;

namespace {

std::shared_ptr<TPDFDocument> documentWithPages(uint64_t count)
{
    auto document = TPDFDocument::create();
    for (uint64_t i = 0; i < count; ++i)
        document->insertPage(QSizeF(300, 400), int64_t(i));
    return document;
}

// Goes and waits until the view has settled on the page.
void settleOn(LV& view, int64_t index)
{
    for (int i = 0; i < 40 && view.currentPageIndex() != index; ++i)
        waitFor(25);
    waitFor(50);
}

}  // namespace

TEST(PageViewHistory, BackAndForthThroughVisitedPages)
{
    ShownView shown(documentWithPages(10));
    LV& view = shown.view;
    view.goToPageIndex(3, false);
    settleOn(view, 3);
    fbUndoManager(view).removeAllActions();
    EXPECT_FALSE(zq_canGoForward(view));

    view.goToPageIndex(7, true);
    settleOn(view, 7);
    view.goToPageIndex(9, true);
    settleOn(view, 9);
    ASSERT_EQ(view.currentPageIndex(), 9);
    EXPECT_TRUE(zq_canGoForward(view));
    EXPECT_FALSE(zq_canGoBack(view));

    // Back (the history's undo) returns to 7, then 3; forward walks to 7 and 9 again.
    const std::pair<void (*)(TPDFView&), int64_t> steps[] = {
        {&zq_goForward, 7}, {&zq_goForward, 3}, {&zq_goBack, 7}, {&zq_goBack, 9}};
    for (const auto& [step, page] : steps) {
        SCOPED_TRACE(page);
        step(view);
        settleOn(view, page);
        EXPECT_EQ(view.currentPageIndex(), page);
    }
    EXPECT_FALSE(zq_canGoBack(view));
    EXPECT_TRUE(zq_canGoForward(view));
    // The document's own undo knows nothing of it.
    EXPECT_FALSE(view.undoManager().canUndo());
    // One history per view.
    EXPECT_EQ(&fbUndoManager(view), &fbUndoManager(view));
}

TEST(PageViewHistory, WhatRecordsNothing)
{
    ShownView shown(documentWithPages(4));
    LV& view = shown.view;
    drain();
    orlo::UndoManager& history = fbUndoManager(view);
    history.removeAllActions();
    const struct {
        const char* name;
        std::function<void()> go;
        bool records;
    } cases[] = {
        {"the same page", [&] { view.goToPageIndex(view.currentPageIndex(), false); }, false},
        {"a place on the same page", [&] { view.goToRect(QRectF(10, 10, 5, 5), view.currentPage(), false); }, false},
        {"to a point through a destination", [&] { view.goToPageAtIndex(2, QPointF(0, 400)); }, false},
        {"an index outside", [&] { view.goToPageAtIndex(9, QPointF()); }, false},
        {"a rectangle of another page", [&] { view.goToRect(QRectF(10, 10, 5, 5), shown.page(3), false); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        history.removeAllActions();
        c.go();
        drain();
        EXPECT_EQ(history.canUndo(), c.records);
        waitFor(100);
    }
}

TEST(PageViewHistory, PagesOnShow)
{
    LV view;
    const struct {
        uint64_t pages;
        int64_t mode;
        bool book;
        int64_t current;
        std::pair<uint64_t, uint64_t> range;
    } cases[] = {
        {10, 2, false, 4, {4, 2}}, {10, 2, false, 5, {4, 2}}, {10, 2, false, 9, {8, 2}}, {9, 2, false, 8, {8, 1}},
        {7, 2, false, 6, {6, 1}},  {10, 2, true, 0, {0, 1}},  {10, 2, true, 1, {1, 2}},  {10, 2, true, 2, {1, 2}},
        {10, 0, false, 6, {6, 1}}, {10, 1, false, 6, {0, 10}}, {10, 3, false, 6, {0, 10}}, {0, 0, false, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, mode " << c.mode << (c.book ? " book" : "") << ", at "
                                        << c.current);
        const auto document = documentWithPages(c.pages);
        view.setDocument(document);
        view.setDisplayViewMode(c.mode);
        view.setDisplaysAsBook(c.book);
        view.setCurrentPageIndex(c.current);
        ASSERT_EQ(view.displayViewMode(), c.mode);
        EXPECT_EQ(displayedPageIndexRange(view), c.range);
        EXPECT_EQ(view.displayedPageIndexRange(), c.range);
        const auto pages = displayedPages(view);
        ASSERT_EQ(pages.size(), c.range.second);
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(document->indexForPage(pages[i]), c.range.first + i);
        EXPECT_EQ(isSinglePageMode(view), c.mode < 2);
        EXPECT_EQ(isTwoPageMode(view), c.mode >= 2);
    }
    const struct {
        int64_t setting;
        bool antiAliases;
        int64_t quality;
    } qualities[] = {{3, false, 2}, {2, true, 1}, {0, true, 2}, {0, false, 0}, {1, true, 0}, {7, true, 0}};
    for (const auto& q : qualities)
        EXPECT_EQ(defaultInterpolationQuality(q.setting, q.antiAliases), q.quality) << q.setting;
}

TEST(PageViewHistory, RemovingAllAnnotationsAsksFirst)
{
    ShownView shown;
    LV& view = shown.view;
    const auto d = shown.document;
    const auto square = annotest::make<TPDFSquareAnnotation>(d, {10, 10, 50, 50});
    const auto field = annotest::make<TPDFTextWidgetAnnotation>(d, {100, 10, 80, 20});
    const auto ink = annotest::make<TPDFInkAnnotation>(d, {100, 100, 50, 50});
    ASSERT_TRUE(square && field && ink);
    QStringList asked;
    bool answer = false;
    view.setConfirmPresenter([&](const QString& message) {
        asked << message;
        return answer;
    });
    view.removeAllAnnotation();
    EXPECT_EQ(asked, QStringList{"This will permanently remove all annotations. Are you sure to continue?"});
    EXPECT_EQ(d->pageAtIndex(0)->annotations()->size(), 3u);

    answer = true;
    view.removeAllAnnotation();
    ASSERT_EQ(d->pageAtIndex(0)->annotations()->size(), 2u);
    const auto onPage = [&](const std::shared_ptr<TPDFAnnotation>& a) {
        const auto& list = *d->pageAtIndex(0)->annotations();
        return std::find(list.begin(), list.end(), a) != list.end();
    };
    EXPECT_FALSE(onPage(square));
    EXPECT_TRUE(onPage(field));
    EXPECT_TRUE(onPage(ink));
    drain();
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_TRUE(onPage(square));

    asked.clear();
    answer = false;
    view.resetFormAnnotation();
    EXPECT_EQ(asked, QStringList{"Do you really want to reset the form?"});
    // Without a presenter of its own the view asks through the app's alert; Cancel does nothing.
    view.setConfirmPresenter({});
    auto prompts = std::make_shared<doctest::ScriptedPrompts>();
    prompts->alertAnswers = {1};
    orlo::DocumentController::shared().setPrompts(prompts);
    view.removeAllAnnotation();
    orlo::DocumentController::shared().setPrompts(nullptr);
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(d->pageAtIndex(0)->annotations()->size(), 3u);
}
