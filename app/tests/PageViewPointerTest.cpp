/*
 * Checks how a page view answers the pointer: which area lies under a point, which cursor that
 * area gets, when a press becomes a drag, and what turning, moving, resizing and zooming leave
 * behind, undo included. Areas are sets of bits, so the tests on areas compare whole sets and the
 * cursor tests feed such sets straight in. The tool mode and annotation type stay in a view from
 * one table row to the next, so rows that depend on them set them again. Part of the work runs
 * later on the event loop, which is why drain and waitFor stand between an edit and the checks on
 * undo steps, timers or thumbnails.
 */
#include "PageViewTestSupport.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "platform/NotificationCenter.h"
#include "pdfview/TPDFListViewCursors.h"
#include "support/FixtureFolder.h"

#include <QMouseEvent>
#include <QProxyStyle>
#include <QSignalSpy>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using pageviewtest::drain;
using pageviewtest::qs;
using pageviewtest::ShownView;
using pageviewtest::waitFor;
using Cursors = TPDFListViewCursors;
using LV = TPDFListView;

namespace {

// A stamp of the kit at the rectangle on the document's first page.
std::shared_ptr<TPDFStampAnnotation> stampOn(const std::shared_ptr<TPDFDocument>& document, const QRectF& rect)
{
    // Null comes back when the stamp cannot be tied to the document, so a caller has to check the
    // result before using it.
    auto stamp = std::make_shared<TPDFStampAnnotation>();
    if (!stamp->initWithDocument(document, int64_t(1)))
        return nullptr;
    stamp->setBounds(rect);
    document->pageAtIndex(0)->addAnnotation(stamp);
    // Set a second time once the page has the stamp, so the rectangle asked for has the last word
    // whatever adding did to the bounds.
    stamp->setBounds(rect);
    return stamp;
}

// Same picture, or the same system shape.
bool same(const QCursor& a, const QCursor& b)
{
    if (a.shape() != b.shape())
        return false;
    // A system shape carries no picture of its own, so equal shapes settle it; only bitmap cursors
    // go on to the comparison below.
    if (a.shape() != Qt::BitmapCursor)
        return true;
    // The hot spot counts as well: two cursors can look alike and still point at different pixels.
    // The pixmaps go through QImage because QImage compares by content.
    return a.hotSpot() == b.hotSpot() && a.pixmap().toImage() == b.pixmap().toImage();
}

// Turns a point in page coordinates into one in the view's, the form the view's hit tests take.
// The result holds only for the current scroll position and scale.
QPointF viewPoint(LV& view, const std::shared_ptr<TPDFPage>& page, const QPointF& onPage)
{
    return view.convertPointFromPage(onPage, page);
}

// Scroll bars that lie over the content.
class OverlayScrollers : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        // A non-zero answer tells Qt that the bars float over the content and take no room from
        // the viewport. Other hints go on to the base style unchanged.
        if (hint == SH_ScrollBar_Transient)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Squares that can be moved and resized, as their own extension will say.
class MovableSquares : public TPDFAnnotationExtension {
public:
    bool isMovable(const TPDFAnnotation&) const override { return true; }
    bool isResizable(const TPDFAnnotation&) const override { return true; }
};
// Keeps the extension installed for one scope. The slot is set through a static call and so is not
// tied to a view; clearing it in the destructor keeps later tests from finding squares movable,
// even when an ASSERT leaves the test early. The slot ends up empty, not with what it held before.
struct MovableSquaresInstalled {
    MovableSquaresInstalled()
    {
        TPDFAnnotationExtension::setExtension(TPDFAnnotationExtension::Slot::Square, std::make_shared<MovableSquares>());
    }
    ~MovableSquaresInstalled() { TPDFAnnotationExtension::setExtension(TPDFAnnotationExtension::Slot::Square, nullptr); }
};

// GoogleTest builds a new fixture for each test, so PDFs written to the folder by one test are not
// shared with another.
class PointerTest : public ::testing::Test {
protected:
    FixtureFolder folder;
};

}  // namespace

// The mask's low bits name the sides a handle touches: 1 is MinX, 2 MinY, 4 MaxX and 8 MaxY, so 6
// = 2 + 4 is the MaxXMinY corner and 9 = 1 + 8 is MinXMaxY. Both 16 and 0 mean the body, and an
// unknown bit such as 64 gives no area.
TEST_F(PointerTest, HandleMasksMapToAreas)
{
    // For a table the same masks mean other things: 3 is the up-down control, 12 the table corner
    // and 9 the drag area. There the rotation matters too: mask 6 is the command area at 90 and
    // 270 but a resize corner at 180. 16, a drag on other annotations, gives nothing on a table.
    const struct {
        int64_t mask;
        bool table;
        int64_t rotation;
        uint64_t area;
    } cases[] = {
        {6, false, 0, LV::TPDFListViewResizeMaxXMinYArea},  {12, false, 0, LV::TPDFListViewResizeMaxXMaxYArea},
        {3, false, 0, LV::TPDFListViewResizeMinXMinYArea},  {9, false, 0, LV::TPDFListViewResizeMinXMaxYArea},
        {1, false, 0, LV::TPDFListViewResizeMinXMidYArea},  {2, false, 0, LV::TPDFListViewResizeMidXMinYArea},
        {4, false, 0, LV::TPDFListViewResizeMaxXMidYArea},  {8, false, 0, LV::TPDFListViewResizeMidXMaxYArea},
        {16, false, 0, LV::TPDFListViewDragArea},           {0, false, 0, LV::TPDFListViewDragArea},
        {64, false, 0, 0},                                  {0, true, 0, LV::TPDFListViewDragArea},
        {9, true, 0, LV::TPDFListViewDragArea},             {3, true, 0, LV::TPDFListViewResizeUpDownArea},
        {12, true, 0, LV::TPDFListViewTableCornerArea},     {6, true, 90, LV::TPDFListViewCommandKeyArea},
        {6, true, 270, LV::TPDFListViewCommandKeyArea},     {6, true, 180, LV::TPDFListViewResizeMinXMinYArea},
        {16, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << (c.table ? " table" : "") << " at " << c.rotation);
        EXPECT_EQ(LV::areaForHandleMask(c.mask, c.table, c.rotation), c.area);
    }
}

TEST_F(PointerTest, AreasUnderThePointer)
{
    ShownView shown;
    LV& view = shown.view;
    const auto page = shown.page();
    // The page is taller than the view: everything here lies in its upper part, on screen.
    const MovableSquaresInstalled movable;
    const auto stamp = annotest::make<TPDFSquareAnnotation>(shown.document, {100, 300, 80, 40});
    ASSERT_TRUE(stamp);
    // Read back from the annotation instead of reusing the numbers above, so the points below
    // follow the bounds it really has.
    const QRectF b = stamp->bounds();
    // Handles sit on the frame, the configured offset out from the bounds.
    const double offset = TPDFListViewConfig::defaultManager().annotationBorderOffset;
    // QRectF's topLeft is the corner with the smallest x and y. Page y grows upward, so on the
    // page this is the bottom-left one, and subtracting the offset moves outward on both axes.
    const QPointF body = b.center(), corner = b.topLeft() - QPointF(offset, offset), away(30, 350);
    const QPointF outside(2, 2);  // view point left of and above the page
    // The off-page check further down means something only if this point hits no page.
    ASSERT_FALSE(view.pageForPoint(outside, false));

    // On a page the page bit is set in each row, with at most one more bit beside it. Ctrl turns
    // the handle or body of the active annotation into the command area, and Shift does not
    // disturb that; with Meta held as well, the body is an ordinary drag area again.
    const struct {
        const char* name;
        int64_t mode;
        bool active;
        QRectF selection;
        QPointF onPage;
        Qt::KeyboardModifiers modifiers;
        uint64_t area;
    } cases[] = {
        {"plain page", 0, false, {}, body, Qt::NoModifier, LV::TPDFPageArea},
        {"move tool", 1, false, {}, away, Qt::NoModifier, LV::TPDFPageArea | LV::TPDFListViewDragArea},
        {"body of the active stamp", 0, true, {}, body, Qt::NoModifier, LV::TPDFPageArea | LV::TPDFListViewDragArea},
        {"its bottom-left handle", 0, true, {}, corner, Qt::NoModifier,
         LV::TPDFPageArea | LV::TPDFListViewResizeMinXMinYArea},
        {"beside it", 4, true, {}, away, Qt::NoModifier, LV::TPDFPageArea},
        {"Ctrl over its handle", 0, true, {}, corner, Qt::ControlModifier,
         LV::TPDFPageArea | LV::TPDFListViewCommandKeyArea},
        {"Ctrl+Shift", 0, true, {}, body, Qt::ControlModifier | Qt::ShiftModifier,
         LV::TPDFPageArea | LV::TPDFListViewCommandKeyArea},
        {"Ctrl+Meta is no command", 0, true, {}, body, Qt::ControlModifier | Qt::MetaModifier,
         LV::TPDFPageArea | LV::TPDFListViewDragArea},
        {"area tool, no selection", 3, false, {}, body, Qt::NoModifier, LV::TPDFPageArea},
        {"inside the selection", 3, false, {50, 200, 100, 100}, {100, 250}, Qt::NoModifier,
         LV::TPDFPageArea | LV::TPDFListViewDragArea},
        {"its bottom-left corner", 3, false, {50, 200, 100, 100}, {50, 200}, Qt::NoModifier,
         LV::TPDFPageArea | LV::TPDFListViewResizeMinXMinYArea},
        {"outside the selection", 12, false, {50, 200, 100, 100}, {250, 380}, Qt::NoModifier, LV::TPDFPageArea},
        {"a creation tool", 7, true, {}, body, Qt::NoModifier, LV::TPDFPageArea},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.setToolMode(c.mode);
        view.updateActiveAnnotationsWithoutDelegate(c.active ? LV::AnnotationList{stamp} : LV::AnnotationList{});
        // An empty rectangle goes with kNotFound as its page, which clears the selection left by
        // the row before; otherwise the selection lies on page 0.
        view.setAreaSelection(c.selection, c.selection.isEmpty() ? LV::kNotFound : 0);
        EXPECT_EQ(view.areaOfInterestForPoint(viewPoint(view, page, c.onPage), c.modifiers), c.area);
    }
    // Off every page the move cursor shows.
    view.setToolMode(0);
    const uint64_t offPage = view.areaOfInterestForPoint(outside, Qt::NoModifier);
    // No page bit here, only the drag area, although tool mode 0 shows no drag area on a plain
    // page.
    EXPECT_EQ(offPage, uint64_t(LV::TPDFListViewDragArea));
    view.setCursorForAreaOfInterest(offPage);
    EXPECT_TRUE(same(view.cursor(), Cursors::resizeDiagonalDragCursor()));

    // Through an event, with the page and point under it.
    QMouseEvent event(QEvent::MouseMove, viewPoint(view, page, body), view.mapToGlobal(QPointF()), Qt::NoButton,
                      Qt::NoButton, Qt::ControlModifier);
    // The last row left the stamp active and the mode is back at 0, so Ctrl over the body gives
    // the command area. The event's global position is just the view's origin; the local position
    // is the one that points at the body.
    EXPECT_EQ(view.areaOfInterestForMouse(&event), LV::TPDFPageArea | LV::TPDFListViewCommandKeyArea);
    QPointF onPage;
    EXPECT_EQ(view.pageAndPoint(&onPage, &event, false), page);
    // The point has gone from page to view and back, so it may be off by a fraction; one unit is
    // allowed.
    EXPECT_NEAR(onPage.x(), body.x(), 1);
    EXPECT_NEAR(onPage.y(), body.y(), 1);
}

// While the document is locked not even the page bit is reported, though the point lies where a
// page would be shown.
TEST_F(PointerTest, ALockedDocumentGivesTheKitsArea)
{
    const auto plain = folder.makePdfFromPages("plain.pdf", {"%%MediaBox 0 0 300 400\n"});
    const auto locked = folder.file("locked.pdf");
    // qpdf writes an encrypted copy with a user password that is not empty. That is what leaves
    // the document locked after opening; with an empty one a reader could open it unasked.
    ASSERT_EQ(orlo::test::runTool({"qpdf", "--encrypt", "user", "owner", "256", "--", plain.string(), locked.string()})
                  .exitCode,
              0);
    ShownView shown(TPDFDocument::createWithURL(qs(locked)));
    ASSERT_TRUE(shown.document->isLocked());
    shown.view.setToolMode(1);
    // The move tool would add the drag area anywhere on an open document.
    EXPECT_EQ(shown.view.areaOfInterestForPoint(QPointF(300, 250), Qt::NoModifier), 0u);
}

// Fixes the order in which the rules for a cursor win. The move tool beats a handle, a link beats
// the annotation tool, and handle and drag bits show their own cursors. Text comes next for the
// tools that work on text, while the note tool keeps its own cursor over text. What the tool
// itself shows on a plain page comes last.
TEST_F(PointerTest, CursorChoice)
{
    ShownView shown;
    LV& view = shown.view;
    const QCursor arrow(Qt::ArrowCursor), ibeam(Qt::IBeamCursor), cross(Qt::CrossCursor), hand(Qt::PointingHandCursor);
    const uint64_t page = LV::TPDFPageArea, text = LV::TPDFPageArea | LV::TPDFTextArea;
    // Where several handle bits are set, the lowest value decides: MaxXMidY together with MidXMinY
    // gives the MidXMinY cursor. An empty cursor is an answer of its own, as for the link tool
    // over a plain page, and differs from choosing the arrow.
    const struct {
        const char* name;
        int64_t mode;
        int64_t type;
        uint64_t area;
        std::optional<QCursor> cursor;  // none: left as it is
    } cases[] = {
        {"move tool", 1, 0, page | LV::TPDFListViewResizeMinXMinYArea, QCursor(Qt::OpenHandCursor)},
        {"a link", 0, 0, page | LV::TPDFLinkArea, hand},
        {"a link bit while annotating", 4, 0, page | LV::TPDFLinkArea, hand},
        {"drag area", 0, 0, page | LV::TPDFListViewDragArea, Cursors::resizeDiagonalDragCursor()},
        {"table's up-down control", 0, 0, page | LV::TPDFListViewResizeUpDownArea, QCursor(Qt::SizeVerCursor)},
        {"top-right handle", 0, 0, page | LV::TPDFListViewResizeMaxXMaxYArea, Cursors::resizeDiagonalMaxXMaxYCursor()},
        {"lowest handle bit wins", 0, 0, LV::TPDFListViewResizeMaxXMidYArea | LV::TPDFListViewResizeMidXMinYArea,
         Cursors::resizeDiagonalMidXMinYCursor()},
        {"text box being edited", 0, 0, LV::TPDFTextFieldArea, ibeam},
        {"link tool over text", 8, 2, text, ibeam},
        {"link tool over plain page", 8, 2, page, std::nullopt},
        {"highlight over text", 4, 8, text, ibeam},
        {"highlight over plain page", 4, 8, page, Cursors::highlightNoteCursor()},
        {"note tool", 4, 1, text, Cursors::anchoredNoteCursor()},
        {"fill and sign check", 4, 202, page, Cursors::tureSelfSignCursor(1)},
        {"fill and sign 206", 4, 206, page, arrow},
        {"no type", 4, 0, page, arrow},
        {"area selection", 3, 0, page, cross},
        {"snapshot area", 12, 0, page, cross},
        {"zoom selection", 5, 0, page, Cursors::zoomInCursor()},
        {"magnify", 2, 0, page, Cursors::zoomInCursor()},
        {"form tool", 6, 102, page, Cursors::textFieldFormCursor(1)},
        {"form tool, no form type", 6, 3, page, arrow},
        {"kit: text", 7, 0, text, ibeam},
        {"kit: plain", 7, 0, page, arrow},
        {"no page", 0, 0, LV::TPDFTextArea, ibeam},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.setToolMode(c.mode);
        // Set without the usual setter, so the row changes the type alone and the mode chosen just
        // above stands.
        view.setAnnotationTypeWithNoSetter(c.type);
        const auto chosen = view.cursorForAreaOfInterest(c.area, 0, 0, false);
        // Stops the test on a mismatch, because the lines below dereference the chosen cursor
        // whenever one is expected.
        ASSERT_EQ(chosen.has_value(), c.cursor.has_value());
        if (c.cursor) {
            EXPECT_TRUE(same(*chosen, *c.cursor));
        }
    }
    // Picking a link's destination comes before everything but the move tool.
    view.setToolMode(0);
    // The link bit is in the area on purpose: alone it would give the pointing hand, so the
    // destination cursor shows that this flag is looked at first.
    view.setIsSetLinkDestinationArea(true);
    EXPECT_TRUE(same(*view.cursorForAreaOfInterest(page | LV::TPDFLinkArea, 0, 0, false),
                     Cursors::linkDestinationCursor()));
    // Cleared again, or the flag would also decide the cursor in the check below.
    view.setIsSetLinkDestinationArea(false);

    // setCursorForAreaOfInterest leaves the cursor when the rule says so.
    view.setCursor(Qt::WaitCursor);
    // Mode 8 with type 2 over a plain page is the row above that chooses nothing. The wait cursor
    // appears in no row, so finding it afterwards shows that no cursor was set.
    view.setToolMode(8);
    view.setAnnotationTypeWithNoSetter(2);
    view.setCursorForAreaOfInterest(page);
    EXPECT_EQ(view.cursor().shape(), Qt::WaitCursor);
}

// On a turned page a handle sits on another side of the screen, so its cursor must be that of the
// side it has moved to. The expected cursors are held as function pointers, so that each can be
// built with the same angle as the one under test.
TEST_F(PointerTest, TurnedHandleCursors)
{
    ShownView shown;
    LV& view = shown.view;
    using Get = QCursor (*)(double);
    // The Part's ring order: MinXMinY, MidXMinY, MaxXMinY, MinXMidY, MaxXMaxY, MidXMaxY, MinXMaxY, MaxXMidY.
    const uint64_t areas[] = {LV::TPDFListViewResizeMinXMinYArea, LV::TPDFListViewResizeMidXMinYArea,
                              LV::TPDFListViewResizeMaxXMinYArea, LV::TPDFListViewResizeMinXMidYArea,
                              LV::TPDFListViewResizeMaxXMaxYArea, LV::TPDFListViewResizeMidXMaxYArea,
                              LV::TPDFListViewResizeMinXMaxYArea, LV::TPDFListViewResizeMaxXMidYArea};
    const Get minXMinY = &Cursors::resizeDiagonalMinXMinYCursorWithAngle,
              midXMinY = &Cursors::resizeDiagonalMidXMinYCursorWithAngle,
              maxXMinY = &Cursors::resizeDiagonalMaxXMinYCursorWithAngle,
              minXMidY = &Cursors::resizeDiagonalMinXMidYCursorWithAngle,
              maxXMaxY = &Cursors::resizeDiagonalMaxXMaxYCursorWithAngle,
              midXMaxY = &Cursors::resizeDiagonalMidXMaxYCursorWithAngle,
              minXMaxY = &Cursors::resizeDiagonalMinXMaxYCursorWithAngle,
              maxXMidY = &Cursors::resizeDiagonalMaxXMidYCursorWithAngle;
    // One row for each entry of areas, in the same order, so the two must be changed together. The
    // first row reads: the MinXMinY handle shows the MinXMaxY cursor at 90, MaxXMaxY at 180 and
    // MaxXMinY at 270.
    const struct {
        Get plain, at90, at180, at270;
    } table[] = {
        {minXMinY, minXMaxY, maxXMaxY, maxXMinY}, {midXMinY, minXMidY, midXMaxY, maxXMidY},
        {maxXMinY, minXMinY, minXMaxY, maxXMaxY}, {minXMidY, midXMaxY, maxXMidY, midXMinY},
        {maxXMaxY, maxXMinY, minXMinY, minXMaxY}, {midXMaxY, maxXMidY, midXMinY, minXMidY},
        {minXMaxY, maxXMaxY, maxXMinY, minXMinY}, {maxXMidY, midXMinY, minXMidY, midXMaxY},
    };
    view.setToolMode(0);
    for (size_t i = 0; i < 8; ++i) {
        // Only exactly 90, 180 and 270 turn the choice. 45 is no quarter turn, and -90 is not
        // brought round to 270, so both keep the plain cursor.
        const std::pair<double, Get> turns[] = {{0, table[i].plain},    {45, table[i].plain},  {90, table[i].at90},
                                                {180, table[i].at180}, {270, table[i].at270}, {-90, table[i].plain}};
        for (const auto& [rotation, expected] : turns) {
            SCOPED_TRACE(testing::Message() << "handle " << i << " page at " << rotation);
            // The 30 is the angle handed on to the cursor's own maker. It is the same in each
            // turn, so only the choice of maker changes with the page rotation.
            EXPECT_TRUE(same(*view.cursorForAreaOfInterest(LV::TPDFPageArea | areas[i], rotation, 30, true),
                             expected(30)));
        }
    }
    // The plain form of the choice does not turn.
    EXPECT_TRUE(same(*view.cursorForAreaOfInterest(areas[0], 90, 30, false), Cursors::resizeDiagonalMinXMinYCursor()));
}

// In tool mode 4 the annotation type decides too: type 3 leaves annotations selectable, while 14
// and 16 do not. For the other modes listed here one type each is tried.
TEST_F(PointerTest, ToolGroupsAndSelectability)
{
    ShownView shown;
    LV& view = shown.view;
    const struct {
        int64_t mode, type;
        bool selectable;
    } cases[] = {{0, 0, true},  {4, 3, true},   {4, 14, false}, {4, 16, false}, {6, 102, true}, {8, 2, true},
                 {9, 0, true},  {10, 0, true},  {1, 0, false},  {3, 0, false},  {7, 0, false},  {11, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.type);
        view.setToolMode(c.mode);
        view.setAnnotationTypeWithNoSetter(c.type);
        EXPECT_EQ(view.isSupportSelectAnnotation(), c.selectable);
    }
    // Walking 0 to 299 covers both edges of each range and the gaps between them: 106 is a form
    // type, 107 belongs to none of the four groups. The ranges do not overlap, so a type is in one
    // group at most.
    for (int64_t t = 0; t < 300; ++t) {
        EXPECT_EQ(LV::isMarkupAnnotationType(t), t >= 8 && t <= 11);
        EXPECT_EQ(LV::isMeasureAnnotationType(t), t >= 17 && t <= 20);
        EXPECT_EQ(LV::isFormAnnotationType(t), t >= 100 && t <= 106);
        EXPECT_EQ(LV::isSelfSignAnnotationType(t), t >= 200 && t <= 207);
    }
}

// A press stays pending until it has moved far enough or is released. The handler is told once,
// either at the moment the drag begins or at release for a click.
TEST_F(PointerTest, PressTrackerTellsClicksFromDrags)
{
    const int d = TPDFListViewPressTracker::dragDistance();
    // The single-unit jitters below must stay under the distance, which takes a distance greater
    // than 1.
    ASSERT_GT(d, 1);
    using D = TPDFListViewPressTracker::Decision;
    // Distance is the sum of both axes, not the straight line: with d = 10 the diagonal move is 5
    // + 5 = 10 and drags, though the line is only about 7.1 long. Reaching d exactly is enough.
    // Once it is a drag, coming back to the start does not make it a click again.
    const struct {
        const char* name;
        std::vector<QPointF> moves;
        D afterMoves, atRelease;
    } cases[] = {
        {"still", {}, D::Pending, D::Click},
        {"a jitter", {{1, 0}, {0, 1}, {double(d - 2), 0}}, D::Pending, D::Click},
        {"past the distance", {{1, 0}, {double(d), 0}, {0, 0}}, D::Drag, D::Drag},
        {"diagonally", {{double(d) / 2, double(d) / 2}}, D::Drag, D::Drag},
        {"back and forth", {{-double(d), 0}, {0, 0}}, D::Drag, D::Drag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPDFListViewPressTracker tracker;
        std::vector<D> told;
        tracker.setDecisionHandler([&](D decision) { told.push_back(decision); });
        // The moves in the table are offsets from this point, not from the move before.
        tracker.press(QPointF(100, 100));
        for (const QPointF& m : c.moves)
            tracker.move(QPointF(100, 100) + m);
        EXPECT_EQ(tracker.decision(), c.afterMoves);
        // Released where it was pressed, so the result comes from the moves made in between and
        // not from the place of release.
        EXPECT_EQ(tracker.release(QPointF(100, 100)), c.atRelease);
        // A list of exactly one entry: a drag already reported must not be reported again at
        // release.
        EXPECT_EQ(told, std::vector<D>{c.atRelease});
        // Release puts the tracker back to None, ready for the next press.
        EXPECT_EQ(tracker.decision(), D::None);
    }
    ShownView shown;
    shown.view.pressTracker().press(QPointF(10, 10));
    EXPECT_FALSE(shown.view.willDragMouse());
    // Exactly the drag distance, the smallest move that counts. The view's answer follows its
    // tracker, with no mouse event involved.
    shown.view.pressTracker().move(QPointF(10 + d, 10));
    EXPECT_TRUE(shown.view.willDragMouse());
}

TEST_F(PointerTest, RotatingAndMovingWithUndo)
{
    ShownView shown;
    LV& view = shown.view;
    const auto stamp = stampOn(shown.document, {100, 100, 80, 40});
    ASSERT_TRUE(stamp);
    orlo::UndoManager& undo = view.undoManager();
    drain();
    // Making the stamp may have left undo actions of its own; with those gone, the undos below can
    // only meet the rotations and moves made here.
    undo.removeAllActions();

    view.rotateAnnotation(stamp, 45.9);
    // The fraction is cut off toward zero: 45.9 becomes 45, and -30.7 below becomes -30, where
    // rounding would give 46 and -31.
    EXPECT_EQ(stamp->annotationRotation(), 45);
    drain();
    EXPECT_EQ(undo.undoActionName(), "Rotate Annotation");
    view.rotateAnnotation(stamp, -30.7);
    EXPECT_EQ(stamp->annotationRotation(), -30);
    drain();
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(stamp->annotationRotation(), 45);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(stamp->annotationRotation(), 0);
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(stamp->annotationRotation(), 45);
    // Back to rotation 0, so the moves below start from an unturned stamp.
    ASSERT_TRUE(undo.undo());
    drain();

    const QRectF before = stamp->bounds();
    view.moveAnnotation(stamp, shown.page(), QPointF(10.4, -5));
    // Moves go by whole units: 10.4 shifts the stamp by 10, and -5 stays as it is.
    EXPECT_EQ(stamp->bounds(), before.translated(10, -5));
    drain();
    // A move is undoable but gives its step no name, unlike the rotation above.
    EXPECT_EQ(undo.undoActionName(), "");
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(stamp->bounds(), before);
    EXPECT_EQ(stamp->page(), shown.page());
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(stamp->bounds(), before.translated(10, -5));

    // Several at once, one step back.
    const auto other = stampOn(shown.document, {20, 300, 40, 40});
    // Taken after the redo, so stampBefore already includes the shift by 10 and -5; the undo below
    // must return to this place and not to the first one.
    const QRectF otherBefore = other->bounds(), stampBefore = stamp->bounds();
    drain();
    view.moveAnnotations({stamp, other}, QPointF(-7, 3));
    EXPECT_EQ(other->bounds(), otherBefore.translated(-7, 3));
    EXPECT_EQ(stamp->bounds(), stampBefore.translated(-7, 3));
    drain();
    // A single undo has to bring both back, which shows that moveAnnotations put them into one
    // step.
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(other->bounds(), otherBefore);
    EXPECT_EQ(stamp->bounds(), stampBefore);
}

TEST_F(PointerTest, HandleDragUndoesToItsStart)
{
    ShownView shown;
    LV& view = shown.view;
    const auto stamp = stampOn(shown.document, {100, 100, 80, 40});
    ASSERT_TRUE(stamp);
    stamp->updateAnnotationRotation(0);
    ASSERT_TRUE(stamp->saveRectRotationPoints());
    // A copy, because the drag changes the stamp's points and the end of the test compares with
    // those from before it.
    const std::vector<QPointF> startPoints = *stamp->saveRectRotationPoints();
    const QRectF startBounds = stamp->bounds();
    orlo::UndoManager& undo = view.undoManager();
    drain();
    undo.removeAllActions();

    // A tool-tip rebuild pending from before the drag keeps its time.
    view.resetPDFToolTipRectsForAfterDelay();
    // The same index picks the starting point and tells the view which handle is held, so the
    // first step begins at that handle.
    const int64_t index = 4;
    const QPointF handle = startPoints[size_t(index)];
    // The steps are measured from the starting point and not from the last position; the tenth
    // ends 30 right of it and 20 up.
    for (int step = 1; step <= 10; ++step) {
        view.dragAnnotation(stamp, handle + QPointF(3 * step, 2 * step), index);
        // Until the drag is over, the resize counts as unfinished and its finish stays pending,
        // renewed by each step.
        EXPECT_FALSE(view.isResizeFinish());
        EXPECT_TRUE(view.isDragFinishPending());
        EXPECT_TRUE(view.isToolTipRebuildPending());
        // Lets timers and queued work run between the steps, as they would in a real drag, so the
        // checks are not met merely because nothing had a chance to fire.
        QCoreApplication::processEvents();
    }
    EXPECT_NE(stamp->bounds(), startBounds);
    // 0.15 s after the last step the drag finishes, and 0.2 s later a new drag may begin.
    waitFor(250);
    // At 0.25 s the finish at 0.15 s is past, but the release at 0.15 + 0.2 = 0.35 s is still to
    // come. The second wait ends at 0.5 s, beyond both.
    EXPECT_FALSE(view.isDragFinishPending());
    EXPECT_FALSE(view.isResizeFinish());
    waitFor(250);
    EXPECT_TRUE(view.isResizeFinish());

    // How many undo steps ten drag steps make is left open; undoing them all must give back the
    // starting bounds and points exactly.
    while (undo.canUndo())
        ASSERT_TRUE(undo.undo());
    EXPECT_EQ(stamp->bounds(), startBounds);
    EXPECT_EQ(*stamp->saveRectRotationPoints(), startPoints);
    // The drag has long finished by now, so this only has to return without harm.
    view.dragAnnotationFinish();
}

TEST_F(PointerTest, ResizingPages)
{
    const auto file = folder.makePdfFromPages("two.pdf", {"%%MediaBox 0 0 300 400\n",
                                                          "%%MediaBox 0 0 300 400\n"});
    ShownView shown(TPDFDocument::createWithURL(qs(file)));
    LV& view = shown.view;
    orlo::UndoManager& undo = view.undoManager();
    const auto p0 = shown.page(0), p1 = shown.page(1);
    // Box 1 is the crop and box 0 the full page. A crop smaller than the page lets the test see
    // whether a resize, and its undo, deal with both.
    p0->setBoundsForBox(QRectF(10, 10, 280, 380), 1);
    const QRectF crop = p0->boundsForBox(1);
    QList<uint64_t> reloaded;
    // Keeps the pages of the latest call only, given as page indices.
    view.setThumbnailReloader([&](const std::shared_ptr<TPDFDocument>& d, const QList<uint64_t>& pages) {
        EXPECT_EQ(d, shown.document);
        reloaded = pages;
    });
    int told = 0;
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        LV::kPageResizeFinishedNotification, &view, [&](const orlo::Notification&) { ++told; });

    // Two pages and one rectangle: nothing at all.
    view.resizePage({p0, p1}, {QRectF(0, 0, 100, 100)});
    drain();
    // With lists of different length nothing is changed, nothing is registered for undo and no
    // notification goes out, not even for the page that has a rectangle.
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(told, 0);
    EXPECT_EQ(p0->boundsForBox(0), QRectF(0, 0, 300, 400));

    // A rectangle each, one of them not a rectangle: that page is skipped.
    view.resizePage({p0, p1}, {QRectF(0, 0, 500, 600), QString("wide")});
    EXPECT_EQ(p0->boundsForBox(0), QRectF(0, 0, 500, 600));
    EXPECT_EQ(p1->boundsForBox(0), QRectF(0, 0, 300, 400));
    // The size asked for is the page's size: the crop gives way to it.
    EXPECT_EQ(p0->boundsForBox(1), QRectF(0, 0, 500, 600));
    // One notification for the whole call, not one for each page.
    EXPECT_EQ(told, 1);
    drain();
    EXPECT_EQ(undo.undoActionName(), "Resize Page");
    waitFor(600);
    // The reload comes late, hence the wait. Page 1 was skipped and so is not in the list.
    EXPECT_EQ(reloaded, QList<uint64_t>{0});

    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(p0->boundsForBox(0), QRectF(0, 0, 300, 400));
    // The crop had been widened to the new size, so undo must put back its own old rectangle and
    // not just that of the page.
    EXPECT_EQ(p0->boundsForBox(1), crop);
    EXPECT_EQ(p1->boundsForBox(0), QRectF(0, 0, 300, 400));
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(p0->boundsForBox(0), QRectF(0, 0, 500, 600));
}

TEST_F(PointerTest, ZoomingToARectangle)
{
    // QWidget::setStyle does not take ownership. Declared ahead of the loop, the style outlives
    // each view that uses it.
    OverlayScrollers overlay;
    // The smaller of the two ratios wins, so that the whole rectangle fits. In a 600 by 400 view a
    // 100 by 50 rectangle gives min(600/100, 400/50) = 6, and a 50 by 100 one gives min(600/50,
    // 400/100) = 4.
    const struct {
        const char* name;
        QStyle* style;
        QRectF rect;
        double scale;  // 0: worked out from the style's scroller width
    } cases[] = {
        {"overlay scrollers, wide rectangle", &overlay, {50, 50, 100, 50}, 6},
        {"overlay scrollers, tall rectangle", &overlay, {50, 50, 50, 100}, 4},
        {"scrollers on screen", nullptr, {50, 50, 100, 50}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownView shown;
        LV& view = shown.view;
        if (c.style)
            view.setStyle(c.style);
        view.resize(600, 400);
        waitFor(30);
        const double before = view.scaleFactor();
        // A rectangle of no width has no usable ratio; the scale must stay as it was.
        view.zoomToRect(QRectF(10, 10, 0, 20), shown.page());
        EXPECT_DOUBLE_EQ(view.scaleFactor(), before);

        view.zoomToRect(c.rect, shown.page());
        if (c.scale) {
            EXPECT_NEAR(view.scaleFactor(), c.scale, 1e-9);
        } else {
            // The scroller width comes off both sides, and again where only one scroller shows.
            const double e = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
            // Between one and two scroller widths may be lost. With a width of 16 the scale lies
            // between (600 - 32) / 100 = 5.68 and (600 - 16) / 100 = 5.84. The height does not
            // limit it here, as 400 over 50 leaves far more room.
            EXPECT_LE(view.scaleFactor(), (600 - e) / 100 + 1e-9);
            EXPECT_GE(view.scaleFactor(), (600 - 2 * e) / 100 - 1e-9);
        }
        waitFor(150);
        // The rectangle's top-left corner ends at the top of the view.
        const QPointF corner = view.convertPointFromPage(QPointF(c.rect.left(), c.rect.bottom()), shown.page());
        // QRectF's bottom is its larger y, which on a page is the upper edge: 50 + 50 = 100 in the
        // wide case. Two units of slack allow for scrolling in whole pixels.
        EXPECT_NEAR(corner.y(), 0, 2);
    }
}

TEST_F(PointerTest, AnnotationsOfTheCurrentTool)
{
    ShownView shown;
    LV& view = shown.view;
    const auto document = shown.document;
    const auto square = annotest::make<TPDFSquareAnnotation>(document, {10, 10, 50, 50});
    const auto markup = annotest::make<TPDFMarkupAnnotation>(document, {10, 100, 50, 20});
    const auto link = annotest::make<TPDFLinkAnnotation>(document, {10, 200, 50, 20});
    const auto field = annotest::make<TPDFTextWidgetAnnotation>(document, {100, 10, 80, 20});
    const auto redaction = annotest::make<TPDFRedactAnnotation>(document, {100, 100, 80, 20});
    ASSERT_TRUE(square && markup && link && field && redaction);
    // Modes 6, 8 and 9 each accept one kind: fields, links and redactions. Mode 4 without a type
    // takes the square, the markup and the redaction but neither link nor field; type 8 narrows it
    // to the markup, and type 6 to the other two. Modes 1 and 13 accept none, 0 and 14 all five.
    const struct {
        int64_t mode, type;
        bool square, markup, link, field, redaction;
    } cases[] = {
        {6, 0, false, false, false, true, false},   {9, 0, false, false, false, false, true},
        {4, 0, true, true, false, false, true},     {4, 8, false, true, false, false, false},
        {4, 6, true, false, false, false, true},    {8, 0, false, false, true, false, false},
        {1, 0, false, false, false, false, false},  {13, 0, false, false, false, false, false},
        {0, 0, true, true, true, true, true},       {14, 0, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.type);
        view.setToolMode(c.mode);
        view.setAnnotationTypeWithNoSetter(c.type);
        EXPECT_EQ(view.consistentTypeWithAnnotation(square), c.square);
        EXPECT_EQ(view.consistentTypeWithAnnotation(markup), c.markup);
        EXPECT_EQ(view.consistentTypeWithAnnotation(link), c.link);
        EXPECT_EQ(view.consistentTypeWithAnnotation(field), c.field);
        EXPECT_EQ(view.consistentTypeWithAnnotation(redaction), c.redaction);
    }
}

TEST_F(PointerTest, PageChangesResetThePasteCount)
{
    ShownView shown(annotest::documentWithPage(300, 400));
    LV& view = shown.view;
    // Posted by hand with this view as its sender, so the view's handling is tested without any
    // page being turned.
    orlo::NotificationCenter::defaultCenter().post(QString::fromLatin1(TPDFViewPageChangedNotification), &view);
    EXPECT_EQ(view.copyCount(), 0);
    EXPECT_TRUE(view.isToolTipRebuildPending());
}

TEST_F(PointerTest, SwitchingToolsForgetsTheStampBeingPlaced)
{
    // The smallest possible stamp source. Its empty image does not matter, since the test only
    // asks whether the view still holds the object.
    class Stamp : public TPDFListViewStampSource {
    public:
        QImage stampPreImageWithSelfText(const QString&, const QString&) const override { return {}; }
    };
    ShownView shown;
    LV& view = shown.view;
    // Two ways of leaving the tool: a change of mode and a change of annotation type. The first
    // flips between 0 and 4, so the mode really changes whichever one the view starts in.
    const std::function<void()> switches[] = {[&] { view.setToolMode(view.toolMode() == 4 ? 0 : 4); },
                                              [&] { view.setAnnotationType(12); }};
    for (const auto& change : switches) {
        // Set up again for each way, because the one before has cleared both the object and the
        // flag.
        view.setStampObject(std::make_shared<Stamp>());
        view.setIsStampModel(true);
        change();
        EXPECT_EQ(view.stampObject(), nullptr);
        EXPECT_FALSE(view.isStampModel());
    }
}
