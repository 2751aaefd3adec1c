/*
 * Drives the real editing cell inside a page view and checks its tiles, caret, character range,
 * typing style and teardown. The tile tests wait until the layer has come to rest, note a counter,
 * act, and compare the growth, so that drawing from opening or zooming is not counted. Placing a
 * caret finishes on a later main-queue turn, so the tests drain the queue before they look at
 * blinking or editability. Two tests do without the fixture: one checks plain scale arithmetic,
 * the other needs a view class of its own.
 */
#include "EditCellTestSupport.h"

#include "config/TPDFKitConfig.h"
#include "editing/view/TPDFEditNotifications.h"
#include "platform/NotificationCenter.h"
#include "text/TPDFSelection.h"

#include "edit/VTQPDFEditTextArea.h"

#include <QElapsedTimer>
#include <QKeyEvent>

using namespace editingtest;

namespace {

using EditPageCell = EditCellFixture;

// A caret item whose line runs from (x, bottom) to (x, top), page space.
VTQPDFEditCharItem caretAt(float x, float bottom, float top)
{
    // The distance from bottom to top matters beyond the drawing: it becomes the font size at the
    // caret, so (50, 300, 320) gives 20 points in the tests below.
    VTQPDFEditCharItem item;
    item.caret_bottom = {x, bottom};
    item.caret_top = {x, top};
    item.place = VTQPDFEditCharPlace(0, 0, 0, 0);
    return item;
}

}  // namespace

TEST_F(EditPageCell, TheViewShowsEveryVisiblePageThroughAnEditCellThatOpensItsEditor)
{
    TPDFEditPageCell* cell = cellOf(first());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("edit"));
    EXPECT_EQ(cell->pdfView(), &view);
    ASSERT_TRUE(cell->textWidget());
    EXPECT_EQ(cell->textWidget()->pageView(), cell);
    EXPECT_EQ(cell->textWidget()->geometry(), cell->rect());
    EXPECT_TRUE(first()->editPage());
    // Tiles arrive asynchronously, so contents can be expected only once the layer has settled.
    ASSERT_TRUE(settled(cell));
    EXPECT_TRUE(cell->pageLayer()->hasContents());
    EXPECT_TRUE(cell->isLayerFinshedDisplay());
}

TEST_F(EditPageCell, SettingTheSamePageAgainNeitherRestartsEditingNorRedraws)
{
    TPDFEditPageCell* cell = cellOf(first());
    ASSERT_TRUE(cell && settled(cell));
    // Editor and tile count are noted before the repeated call, since a restarted session or a
    // redraw would show up as a change in them.
    VTQPDFEditPage* editor = first()->editPage();
    const uint64_t drawn = cell->pageLayer()->renderedTiles();
    cell->setPage(first());
    cell->updateVisibleRect();
    EXPECT_EQ(first()->editPage(), editor);
    EXPECT_EQ(cell->pageLayer()->renderedTiles(), drawn);
    EXPECT_EQ(cell->pageLayer()->pendingCount(), 0u);
}

TEST_F(EditPageCell, LeavingTheScreenClearsOnlyASelectionOnItsPageEndsTheCaretAndCancelsTiles)
{
    struct Case {
        const char* name;
        bool selectionOnThisPage;
    } cases[] = {{"selection on the cell's page", true}, {"selection on another page", false}};
    for (const Case& c : cases) {
        // Each pass leaves and re-enters editing, because the pass before it took the cell off its
        // page.
        view.endOfEditing();
        kittest::drainMainQueue();
        view.beginEditingLoadType(7);
        kittest::drainMainQueue();
        const auto page = first();
        const auto other = document->pageAtIndex(1);
        // The second case selects an area on this page, so its editor is opened here explicitly
        // instead of relying on the view to show the page.
        other->beginEditing();
        // The first case took the cell off its page; the view lays a cell on it again once
        // editing has begun anew, which on a loaded machine can take more than one turn, and
        // under the sanitizers on a loaded machine more than five seconds.
        TPDFEditPageCell* cell = nullptr;
        ASSERT_TRUE(kittest::spinUntil([&] { return (cell = cellOf(page)) != nullptr; }, 30000)) << c.name;
        view.updateEditingArea(areaAt(c.selectionOnThisPage ? page : other, 0));
        // Caret and tiles are set going without draining the queue, so the removal meets a blink
        // start still queued and tiles still pending. Without that, the checks after it would
        // prove nothing.
        cell->textWidget()->setSelectCharItem(caretAt(50, 300, 320));
        cell->setNeedsDisplayPageLayer();
        ASSERT_GT(cell->pageLayer()->pendingCount(), 0u) << c.name;

        cell->didRemoveFromSuperview();
        // The flag doubles as the expected result: a selection on the cell's own page must be
        // gone, while one on the other page must survive.
        EXPECT_EQ(view.editingAreas().empty(), c.selectionOnThisPage) << c.name;
        EXPECT_FALSE(cell->textWidget()->selectCharItem()) << c.name;
        EXPECT_FALSE(cell->textWidget()->debounceTimer().isActive()) << c.name;
        EXPECT_EQ(cell->pageLayer()->pendingCount(), 0u) << c.name;
        EXPECT_FALSE(cell->pageLayer()->hasContents()) << c.name;
        EXPECT_TRUE(cell->isLayerFinshedDisplay()) << c.name;
        EXPECT_FALSE(cell->page()) << c.name;
        // The page's editor stays until the view leaves editing.
        EXPECT_TRUE(page->editPage()) << c.name;
        // Whatever the removal left in the queue runs before the next pass, and the area kept by
        // the second case is deselected.
        kittest::drainMainQueue();
        view.updateEditingAreas({});
    }
}

TEST_F(EditPageCell, OverlappingTilesMakeOneBeginAndOneEndReport)
{
    // The large size and zoom 4 spread the visible page over several tiles. With a single tile,
    // one report per tile could not be told from one report per batch.
    open(twoPageFile(folder, "big.pdf"), QSize(1300, 1300));
    zoomTo(4);
    TPDFEditPageCell* cell = cellOf(first());
    ASSERT_TRUE(cell && quiet(cell));
    // Read only after the cell is quiet, so the reports caused by opening and zooming stay out of
    // the differences.
    const int begins = recorder->begins, ends = recorder->ends;
    const uint64_t drawn = cell->pageLayer()->renderedTiles();
    cell->setNeedsDisplayPageLayer();
    EXPECT_GE(cell->pageLayer()->pendingCount(), 2u);
    ASSERT_TRUE(settled(cell));
    // Drained before counting, so that a surplus report still waiting in the queue would be
    // noticed.
    kittest::drainMainQueue();
    EXPECT_GE(cell->pageLayer()->renderedTiles() - drawn, 2u);
    EXPECT_EQ(recorder->begins - begins, 1);
    EXPECT_EQ(recorder->ends - ends, 1);
}

TEST_F(EditPageCell, ARedrawOfARectangleDrawsOnlyTheTilesItTouches)
{
    open(twoPageFile(folder, "big.pdf"), QSize(1300, 1300));
    zoomTo(4);
    TPDFEditPageCell* cell = cellOf(first());
    ASSERT_TRUE(cell && quiet(cell));
    const uint64_t drawn = cell->pageLayer()->renderedTiles();
    // Near the lower-left corner of the page (cell space, y up): the top-left tile is not touched.
    cell->textWidget()->setNeedsDisplayPageRect(QRectF(10, 10, 20, 20));
    ASSERT_TRUE(settled(cell));
    // The 20 by 20 rectangle falls within one tile, so the count grows by exactly one, and the
    // layer must keep its contents during such a partial redraw.
    EXPECT_EQ(cell->pageLayer()->renderedTiles() - drawn, 1u);
    EXPECT_TRUE(cell->pageLayer()->hasContents());
}

TEST_F(EditPageCell, TheTilesShowTheEditedTextAfterARedraw)
{
    TPDFEditPageCell* cell = cellOf(first());
    ASSERT_TRUE(cell && settled(cell));
    cell->repaint();
    const QImage before = cell->grab().toImage();
    // The text changes first and the redraw is requested after it, so the new tiles are drawn from
    // the changed text. The test asks only that the picture differs, not what it shows.
    ASSERT_TRUE(typeAtStart(first(), "WWWWWWWW "));
    cell->textWidget()->setNeedsDisplayPage();
    ASSERT_TRUE(settled(cell));
    cell->repaint();
    EXPECT_NE(cell->grab().toImage(), before);
}

// Follows one caret through placing, blinking, resigning, regaining focus and clearing. Each stage
// starts from the state the previous one left, so the stages cannot be reordered, and the
// notification count is carried through to the end.
TEST_F(EditPageCell, CaretStates)
{
    TPDFEditPageTextWidget* text = textOf(first());
    ASSERT_TRUE(text);
    const int changes = recorder->selectCharChanges;
    text->setSelectCharItem(caretAt(50, 300, 320));
    // Shown at once, editable and blinking from the next main-queue turn.
    EXPECT_TRUE(text->cursorLayer()->isCursorVisible());
    EXPECT_FALSE(text->isEditable());
    kittest::drainMainQueue();
    EXPECT_TRUE(text->isEditable());
    EXPECT_TRUE(text->debounceTimer().isActive());
    EXPECT_EQ(recorder->selectCharChanges, changes + 1);
    // Expected points go through pageTransform(), because the caret is given in page space while
    // the widget keeps its points in its own space.
    const QPointF top = text->pageTransform().map(QPointF(50, 320));
    EXPECT_EQ(text->insertionPoint(), top);
    EXPECT_EQ(text->cursorLayer()->highPoint(), top);
    EXPECT_EQ(text->cursorLayer()->lowPoint(), text->pageTransform().map(QPointF(50, 300)));
    // The size comes from the caret's height: 320 - 300 = 20.
    EXPECT_DOUBLE_EQ(text->textFont().pointSizeF(), 20);
    // The probe lies one unit below the top end, as y grows downwards in a widget.
    EXPECT_TRUE(text->inputMethodQuery(Qt::ImCursorRectangle).toRectF().contains(top + QPointF(0, 1)));

    // A tick toggles it; a second placement within the interval shows it again and restarts the timer.
    text->updateInsertionPointStateAndRestartTimerInternal();
    // The tick was called by hand, so the toggle is seen without waiting for the timer.
    EXPECT_FALSE(text->cursorLayer()->isCursorVisible());
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    text->setSelectCharItem(caretAt(60, 300, 320));
    kittest::drainMainQueue();
    EXPECT_TRUE(text->cursorLayer()->isCursorVisible());
    // Proves that the timer was restarted: the loop used up 200 ms, and an interval that ticks
    // twice within 1200 ms is at most 600, so a timer left running would have no more than 400
    // left.
    EXPECT_GT(text->debounceTimer().remainingTime(), 400);

    // Resigning hides it and stops the timer, the item stays.
    text->resignFirstResponder();
    EXPECT_FALSE(text->cursorLayer()->isCursorVisible());
    EXPECT_FALSE(text->debounceTimer().isActive());
    EXPECT_TRUE(text->selectCharItem());
    // The keyboard coming back (the tab in front again) shows it where it was, blinking.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(text, &focusIn);
    // sendEvent() delivers at once, so the caret must be back without a turn of the queue.
    EXPECT_TRUE(text->cursorLayer()->isCursorVisible());
    EXPECT_TRUE(text->debounceTimer().isActive());

    // Clearing forgets the item and resets the insertion point.
    text->setSelectCharItem(caretAt(60, 300, 320));
    kittest::drainMainQueue();
    text->clearSelectCharItem();
    EXPECT_FALSE(text->selectCharItem());
    EXPECT_EQ(text->insertionPoint(), QPointF(-1, 0));
    EXPECT_FALSE(text->isEditable());
    EXPECT_FALSE(text->cursorLayer()->isCursorVisible());
    EXPECT_FALSE(text->debounceTimer().isActive());
    // With no caret height to go by, the font falls back to 10 points.
    EXPECT_DOUBLE_EQ(text->textFont().pointSizeF(), 10);
    // Four reports in all: the placements at x 50, 60 and 60 again, and the clearing. Resigning
    // and regaining focus add none, since the item itself does not change.
    EXPECT_EQ(recorder->selectCharChanges, changes + 4);
}

TEST_F(EditPageCell, TheCaretBlinksOnItsOwnWidgetWithoutDrawingTiles)
{
    TPDFEditPageCell* cell = cellOf(first());
    ASSERT_TRUE(cell && settled(cell));
    TPDFEditPageTextWidget* text = cell->textWidget();
    // The view's own delayed redraw after a zoom goes by first.
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(settled(cell));
    text->setSelectCharItem(caretAt(50, 300, 320));
    kittest::drainMainQueue();
    const uint64_t drawn = cell->pageLayer()->renderedTiles();
    // The state is noted instead of assumed, because an even number of ticks must bring the caret
    // back to whatever it was here.
    const bool visible = text->cursorLayer()->isCursorVisible();
    wait.restart();
    while (wait.elapsed() < 1200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(cell->pageLayer()->renderedTiles(), drawn);
    EXPECT_EQ(cell->pageLayer()->pendingCount(), 0u);
    // Two ticks went by: shown, hidden, shown.
    EXPECT_EQ(text->cursorLayer()->isCursorVisible(), visible);
    // With this attribute Qt passes mouse events through the caret to the widget beneath it.
    EXPECT_TRUE(text->cursorLayer()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(EditPageCell, InsertionPointIsDrawnOnlyUprightAndWithoutSelectedCharacters)
{
    TPDFEditPageTextWidget* text = textOf(first());
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->shouldDrawInsertionPoint());
    view.updateEditingArea(areaAt(first(), 0));
    // Begin equal to end is an empty range and still counts as a bare caret. The range from 1 to 4
    // below covers characters, and that alone hides the insertion point.
    text->setSelectCharRange(VTQPDFEditCharRange(VTQPDFEditCharPlace(0, 0, 0, 1), VTQPDFEditCharPlace(0, 0, 0, 1)));
    EXPECT_TRUE(text->shouldDrawInsertionPoint());
    text->setSelectCharRange(VTQPDFEditCharRange(VTQPDFEditCharPlace(0, 0, 0, 1), VTQPDFEditCharPlace(0, 0, 0, 4)));
    EXPECT_FALSE(text->shouldDrawInsertionPoint());
}

TEST_F(EditPageCell, ACharacterRangeMakesOneLineSelectionPerEngineLineFrame)
{
    const auto page = first();
    // Two paragraphs in the page's text area.
    onEngine([&] {
        // The line break in the inserted text splits it into two paragraphs, which guarantees at
        // least two line frames later on.
        VTQPDFEditTextArea* area = page->editPage()->GetEditArea(0)->AsTextArea();
        area->InsertText(area->GetBeginCharPlace().place, "First line\r\n", 1, true);
    });
    const auto area = areaAt(page, 0);
    view.updateEditingArea(area);
    TPDFEditPageTextWidget* text = textOf(page);
    ASSERT_TRUE(text);
    VTQPDFEditCharRange whole;
    std::vector<VTQEditQuad> frames;
    onEngine([&] {
        VTQPDFEditTextArea* engine = area->editArea()->AsTextArea();
        // Reversed on purpose: it is stored as given.
        whole = VTQPDFEditCharRange(engine->GetEndCharPlace().place, engine->GetBeginCharPlace().place);
        // Frames are requested for an ordered copy, so that the reversed range stays as it is for
        // the check on what the widget stores.
        VTQPDFEditCharRange ordered = whole;
        ordered.Normalize();
        frames = engine->GetLineFramesForRange(ordered);
    });
    ASSERT_GE(frames.size(), 2u);
    VTQPDFEditCharRange ordered = whole;
    ordered.Normalize();
    text->setSelectCharRange(ordered);
    ASSERT_TRUE(view.editingArea()->selection());
    const auto lines = view.editingArea()->selection()->selectionsByLine();
    // One line selection is expected for each engine frame, in the same order, so the loop can
    // pair them by index.
    ASSERT_EQ(lines.size(), frames.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const QList<QPointF>& points = lines[i]->transformedQuadPoints();
        ASSERT_EQ(points.size(), 4) << i;
        // Corners are compared one by one and in order, because a quad with its corners swapped
        // would still have the right bounds.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(points[k], QPointF(frames[i][k].x, frames[i][k].y)) << i << k;
        EXPECT_EQ(lines[i]->bounds(), TPDFEditPageTextWidget::boundingBoxForPoints(points)) << i;
    }
    text->setSelectCharRange(whole);
    // The stored begin is still the engine's end place, which shows that the setter does not
    // normalize.
    EXPECT_EQ(text->selectCharRange()->begin_pos, whole.begin_pos);

    // The first area not a text area: the range is kept, the selection left alone.
    const auto selection = view.editingArea()->selection();
    // This area has no engine object behind it, so the setter must tell from the area itself that
    // there is no text to select.
    view.updateEditingArea(std::make_shared<TPDFEditImageArea>(page, nullptr, QRectF(0, 0, 10, 10)));
    text->setSelectCharRange(ordered);
    EXPECT_EQ(text->selectCharRange()->begin_pos, ordered.begin_pos);
    EXPECT_FALSE(view.editingArea()->selection());

    // Clearing with no areas only forgets the range.
    view.updateEditingAreas({});
    text->clearSelectCharRange();
    EXPECT_FALSE(text->selectCharRange());
}

TEST_F(EditPageCell, ChangedBoundsRedrawTheirUnionGrownByFiveScreenPoints)
{
    zoomTo(2);
    TPDFEditPageTextWidget* text = textOf(first());
    ASSERT_TRUE(text);
    // A margin fixed on the screen shrinks in page units as the zoom grows: 5 / 2 = 2.5.
    EXPECT_DOUBLE_EQ(text->relativeFloat(5), 2.5);
    const auto area = areaAt(first(), 0);
    // The union runs from x 40 to 160 and from y 250 to 320 in page space, so it covers both the
    // old and the new place. The margin is added after the conversion to cell space.
    const QRectF last(40, 290, 100, 30), moved(60, 250, 100, 30);
    const QRectF dirty = text->transformWithLastBounds(last, moved, area);
    // The call does more than work out the dirty rectangle: it also stores the new bounds in the
    // area.
    EXPECT_EQ(area->bounds(), moved);
    const QRectF expected = text->pageView()->convertRectFromPage(last.united(moved)).adjusted(-2.5, -2.5, 2.5, 2.5);
    EXPECT_NEAR(dirty.left(), expected.left(), 1e-9);
    EXPECT_NEAR(dirty.top(), expected.top(), 1e-9);
    EXPECT_NEAR(dirty.width(), expected.width(), 1e-9);
    EXPECT_NEAR(dirty.height(), expected.height(), 1e-9);
}

TEST_F(EditPageCell, ChangingTheDocumentMarksThePageAndTellsTheDelegate)
{
    TPDFEditPageTextWidget* text = textOf(first());
    ASSERT_TRUE(text);
    // Cleared first, so that the flag seen afterwards can come only from the call under test.
    first()->setIsEdited(false);
    text->changeDocuemnt();
    EXPECT_TRUE(first()->isEdited());
    EXPECT_EQ(recorder->operations, 1);
}

// Removal and deletion follow each other without a turn of the event loop, while tiles and the
// blink start are still outstanding. The removal comes first, as it does when the view itself lets
// a cell go.
TEST_F(EditPageCell, ADestroyedCellLeavesNoTickOrTileBehind)
{
    TPDFEditPageCell* cell = cellOf(first());
    ASSERT_TRUE(cell);
    cell->textWidget()->setSelectCharItem(caretAt(50, 300, 320));
    cell->setNeedsDisplayPageLayer();
    ASSERT_GT(cell->pageLayer()->pendingCount(), 0u);
    cell->didRemoveFromSuperview();
    delete cell;
    // The tiles under way and the queued blink start reach nothing.
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 700)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // There is no value to compare. The test passes if nothing that ran during the 700 ms touched
    // the deleted cell in a way that crashes.
    SUCCEED();
}

// The limit applies to the longer side of the page. Asking for 8 on a 600 by 800 page needs 6400
// pixels, so the result is 4096 / 800 = 5.12. Asking for 1 on a 3000 by 2000 page stays at 1,
// because doubling would need 6000, and asking for 2 there gives 4096 / 3000, about 1.37.
TEST(EditPageLayer, ContentsScaleIsCappedByTheTextureAndRaisedToTwoWhenTwiceThePageFits)
{
    struct Case {
        double asked;
        QSizeF page;
        int64_t maxWidth;
        double expected;
    } cases[] = {
        {1, {600, 800}, 4096, 2},     // twice the page fits: at least 2
        {3, {600, 800}, 4096, 3},     // 2400 fits
        {8, {600, 800}, 4096, 5.12},  // 6400 does not: 4096 / 800
        {1, {3000, 2000}, 4096, 1},   // twice the page does not fit
        {2, {3000, 2000}, 4096, 4096.0 / 3000},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TPDFEditPageLayer::contentsScaleFor(c.asked, c.page, c.maxWidth), c.expected, 1e-9) << c.asked;
}

namespace {

// Counts the key presses that reach the view and, while take is set, accepts them, which marks the
// key as used up.
class KeyView : public TPDFView {
public:
    int keys = 0;
    bool take = true;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        event->setAccepted(take);
    }
};

}  // namespace

TEST(EditPageCellKeys, AKeyReachesTheViewBeforeTheCell)
{
    orlo::test::FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(kittest::qpath(twoPageFile(folder)));
    ASSERT_TRUE(document);
    KeyView view;
    view.resize(700, 900);
    view.show();
    view.setDocument(document);
    kittest::drainMainQueue();
    view.beginEditingLoadType(7);
    kittest::drainMainQueue();
    TPDFEditPageCell* cell = shownEditCell(view, document->pageAtIndex(0));
    ASSERT_TRUE(cell);
    // The key goes to the cell itself, yet the view must count it exactly once. An accepted key
    // event is not passed on to parent widgets, so no second delivery follows.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(cell, &press);
    EXPECT_EQ(view.keys, 1);
    EXPECT_TRUE(press.isAccepted());
}

TEST_F(EditPageCell, AnnotationsAreLeftOutOfTheTilesWhenTheKitSettingSaysSo)
{
    // A green square fills the annotation's whole box, so its middle, (250, 350) in page space, is
    // sampled below.
    const std::string appearance = "0 1 0 rg 0 0 100 100 re f";
    open(kittest::annotatedFile(folder, {{0}},
                                {"/Subtype /Square /F 4 " + kittest::rect(200, 300, 300, 400) + " /AP << /N 5 0 R >>"},
                                {"<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Length " +
                                 std::to_string(appearance.size()) + " >>\nstream\n" + appearance + "\nendstream"}));
    struct Case {
        bool leaveOut;
        bool green;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        TPDFKitConfig::sharedInstance().setIsEnableContentEditNotDrawAnnotation(c.leaveOut);
        TPDFEditPageCell* cell = cellOf(first());
        ASSERT_TRUE(cell);
        // A redraw is requested in each pass, since tiles drawn under the previous setting would
        // otherwise still be on show.
        cell->setNeedsDisplayPageLayer();
        ASSERT_TRUE(settled(cell));
        const QImage shown = cell->grab().toImage();
        const QColor centre = shown.pixelColor(cell->textWidget()->pageTransform().map(QPointF(250, 350)).toPoint());
        // Red decides the matter: white paper is also high in green, but its red is 255 and fails
        // the limit of 80.
        EXPECT_EQ(centre.green() > 200 && centre.red() < 80, c.green) << c.leaveOut << centre.name().toStdString();
    }
    // The setting lives in a shared instance and would carry over into later tests in the same
    // process.
    TPDFKitConfig::sharedInstance().setIsEnableContentEditNotDrawAnnotation(false);
}

TEST_F(EditPageCell, OnATurnedPageTheInsertionPointIsNotDrawnWhileTheCaretLineStillTurns)
{
    // Only the second page is turned; the first stays upright and serves as the counterexample at
    // the end.
    open(twoPageFile(folder, "turned.pdf", 90));
    zoomTo(1);
    const auto turned = document->pageAtIndex(1);
    TPDFEditPageTextWidget* text = textOf(turned);
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->shouldDrawInsertionPoint());
    text->setSelectCharItem(caretAt(50, 300, 320));
    // A vertical caret in page space lies across the turned page.
    const QPointF high = text->cursorLayer()->highPoint(), low = text->cursorLayer()->lowPoint();
    // The caret runs from (50, 300) to (50, 320) on the page. After a quarter turn its ends share
    // one y and lie 20 apart in x, as the zoom is 1.
    EXPECT_NEAR(high.y(), low.y(), 1e-6);
    EXPECT_NEAR(std::abs(high.x() - low.x()), 20, 1e-6);
    EXPECT_TRUE(text->cursorLayer()->isCursorVisible());
    EXPECT_TRUE(textOf(first())->shouldDrawInsertionPoint());
}

TEST_F(EditPageCell, TypingAttributesTakeTheViewsEditingColoursAndSize)
{
    TPDFEditPageTextWidget* text = textOf(first());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textColor(), QColor(Qt::transparent));
    const struct {
        std::optional<QColor> foreground, background;
        // Zero or less means that no size was chosen, and the caret's height is used: -3 gives 20,
        // while 30 and 12.5 are taken as they are.
        double size;
        QColor expectedForeground;
        std::optional<QColor> expectedBackground;
        double expectedSize;  // the caret is 20 high
    } cases[] = {
        {std::nullopt, std::nullopt, 0, Qt::transparent, std::nullopt, 20},
        {QColor(Qt::red), std::nullopt, 0, Qt::red, std::nullopt, 20},
        {std::nullopt, QColor(Qt::yellow), -3, Qt::transparent, QColor(Qt::yellow), 20},
        {std::nullopt, std::nullopt, 30, Qt::transparent, std::nullopt, 30},
        {QColor(Qt::blue), QColor(Qt::green), 12.5, Qt::blue, QColor(Qt::green), 12.5},
    };
    for (const auto& c : cases) {
        // Everything the previous case could have left behind is reset before the new values go
        // in: the view's settings, the caret, the typing format and the text colour.
        view.setEditingTextColor(std::nullopt);
        view.setEditingTextBackgroudColor(std::nullopt);
        view.setEditingTextFontSize(0);
        text->clearSelectCharItem();
        text->setTypingAttributes(QTextCharFormat());
        text->setTextColor(Qt::transparent);
        view.setEditingTextColor(c.foreground);
        view.setEditingTextBackgroudColor(c.background);
        view.setEditingTextFontSize(c.size);
        // Placing the caret is the step that takes over the view's settings, so they must be set
        // before it.
        text->setSelectCharItem(caretAt(50, 300, 320));
        const QTextCharFormat& typing = text->typingAttributes();
        EXPECT_EQ(typing.foreground().color(), c.expectedForeground) << c.size;
        // Asks whether the property exists at all, because an unset background would still return
        // a default colour.
        EXPECT_EQ(typing.hasProperty(QTextFormat::BackgroundBrush), c.expectedBackground.has_value()) << c.size;
        if (c.expectedBackground) {
            EXPECT_EQ(typing.background().color(), *c.expectedBackground) << c.size;
        }
        EXPECT_DOUBLE_EQ(typing.font().pointSizeF(), c.expectedSize) << c.size;
        EXPECT_EQ(typing.font().family(), text->textFont().family()) << "the same font at the size";
        EXPECT_EQ(text->inputMethodQuery(Qt::ImFont).value<QFont>(), typing.font());
    }
    view.setEditingTextColor(std::nullopt);
    view.setEditingTextBackgroudColor(std::nullopt);
    view.setEditingTextFontSize(0);
    text->clearSelectCharItem();
}

TEST_F(EditPageCell, TheCaretsEndAndTheViewsEndLetGoOfTheColourPanel)
{
    TPDFEditPageCell* cell = cellOf(first());
    ASSERT_TRUE(cell);
    TPDFEditPageTextWidget* text = cell->textWidget();
    // Counts release notifications posted by this text widget alone, as the observer is registered
    // with it as the sender.
    int released = 0;
    const orlo::ObserverToken token = orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFEditPageTextViewReleaseColorPanelNotification), text,
        [&](const orlo::Notification&) { ++released; });
    text->setSelectCharItem(caretAt(50, 300, 320));
    EXPECT_EQ(released, 0) << "placing the caret keeps the panel";
    text->clearSelectCharItem();
    EXPECT_EQ(released, 1);
    cell->didRemoveFromSuperview();
    delete cell;
    // A lower bound, since leaving the screen and destruction come together here and the test does
    // not fix how many notifications the two post.
    EXPECT_GE(released, 2) << "a destroyed view lets go of it too";
}
