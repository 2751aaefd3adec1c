// The prepare step of a new signing request: placing, moving and resizing fields with synthetic
// pointer input at several zooms and on a turned page, undo and redo, the table of placed fields,
// the column's panels and its edit sheets, the field property sheets, and the user's file left
// as it was.

#include "support/EventLoopWait.h"
#include "support/FixtureFolder.h"

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskManager.h"
#include "esign/create/ZQSignAddSignerViewController.h"
#include "esign/create/ZQSignInfoController.h"
#include "esign/create/ZQSignStepView.h"
#include "esign/create/ZQSignTaskEditSheets.h"
#include "esign/create/ZQSignTaskReviewWindowController.h"
#include "esign/prepare/ZQSignPrepareViewController.h"
#include "esign/prepare/ZQSignPropertyWindows.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/widgets/WidgetTools.h"
#include "cards/ComponentCSelectorHorizontal.h"
#include "cards/ComponentCSelectorProperty.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentMarkView.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using FieldList = std::vector<std::shared_ptr<TPDFAnnotation>>;

namespace {

// Gives an empty array when the file cannot be opened. Two failed reads would therefore compare
// equal, so a caller must check that the first result is not empty before comparing it with a
// later one.
QByteArray checksum(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Makes a new object on each call, so two signers are told apart by pointer even with equal names.
// The edit sheet test relies on this when it checks for copies.
std::shared_ptr<ZQSigner> signer(const QString& name)
{
    auto s = std::make_shared<ZQSigner>();
    s->name = name;
    s->email = name.toLower() + QStringLiteral("@example.org");
    return s;
}

// Each test gets its own request, step and two-page file. A test calls showPage first, because
// that sets the page which send, click and drag use to turn page points into view points. Mouse
// events go to the view with sendEvent, which returns only after they are handled, so results can
// be checked on the next line.
class SignTaskPrepareTest : public ::testing::Test {
protected:
    // Two Letter pages made with mutool, the second turned a quarter by qpdf.
    void SetUp() override
    {
        const std::filesystem::path plain = folder.makePdf("plain.pdf", 2);
        file = QString::fromStdString(folder.file("contract.pdf").string());
        // Needs qpdf on the path. Any exit code but 0 is fatal here, and a fatal failure in SetUp
        // keeps the test body from running without a document.
        ASSERT_EQ(QProcess::execute(QStringLiteral("qpdf"), {QString::fromStdString(plain.string()),
                                                             QStringLiteral("--rotate=+90:2"), file}),
                  0);
        task = std::make_shared<ZQSignTask>();
        ASSERT_TRUE(addSignTaskFiles(task, {file}).isEmpty());
        for (const char* name : {"Ann", "Bob", "Cleo"})
            task->signers.append(signer(QString::fromLatin1(name)));
        // The request, with its files and signers, is complete before the step gets it, and the
        // step has its request before loadFirstDocument is called.
        step = std::make_unique<ZQSignPrepareViewController>();
        step->resize(1000, 760);
        step->setSignTask(task);
        step->loadFirstDocument();
        step->show();
        // Pointer positions are worked out from the view's real size and scroll position, so the
        // window has to be exposed and its pending events served before any test starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(step.get()));
        orlotest::serveFor(60);
    }
    // Destroys the step while the request and the folder still exist. A test may already have
    // reset it, in which case this does nothing.
    void TearDown() override { step.reset(); }

    ZQSignTaskPDFView& view() { return *step->pdfView; }
    // Asks the document shown at the time of the call, so after the step swaps documents the same
    // index gives a page of the new one.
    std::shared_ptr<TPDFPage> page(int index) { return view().document()->pageAtIndex(uint64_t(index)); }
    // Returns a copy of the list whose entries are the page's own field objects. A page without
    // annotations gives an empty list, so back() may follow only when a field is known to be
    // there.
    FieldList fields(int index) { return page(index)->annotations().value_or(FieldList{}); }

    // Shows the page at the zoom; the page point under the view's centre, made whole.
    QPointF showPage(int index, double zoom)
    {
        view().setAutoScales(false);
        view().setScaleFactor(zoom);
        orlotest::serveFor(30);
        view().goToPageIndex(index, false);
        orlotest::serveFor(60);
        // Remembered for send, which converts every point on this page. Until showPage has run it
        // is null.
        shown = page(index);
        const QPointF centre(view().width() / 2.0, view().height() / 2.0);
        // With false, a point beside the page finds no page, so this catches a page that was not
        // brought under the centre. It is an EXPECT because gtest's ASSERT macros cannot be used
        // in a function that returns a value.
        EXPECT_EQ(view().pageForPoint(centre, false), shown) << "the page lies under the centre";
        const QPointF onPage = view().convertPointToPage(centre, shown);
        // Whole numbers let the tests state expected rectangles as plain sums and compare them
        // without a tolerance.
        return QPointF(std::round(onPage.x()), std::round(onPage.y()));
    }
    // Takes a page point and converts it when the event is sent, so if the view scrolls during a
    // drag, later events still aim at the same place on the page. The event goes straight to the
    // view, without a hit test, so points outside the view's edges reach it too.
    void send(QEvent::Type type, const QPointF& onPage, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at = view().convertPointFromPage(onPage, shown);
        // A move has no button of its own; the one held down is told by the buttons argument. For
        // a release it is the reverse: the left button is named, and the callers pass no buttons
        // as still held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view().mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(&view(), &event);
    }
    void click(const QPointF& onPage)
    {
        send(QEvent::MouseButtonPress, onPage, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, onPage, Qt::NoButton);
    }
    // Sends one press, four moves at a quarter, half, three quarters and the full way, then one
    // release at the end point. A drag by (120, -40) thus moves in steps of (30, -10).
    void drag(const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, from + (to - from) * i / 4, Qt::LeftButton, modifiers);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
    }
    // The tile of the kind clicked in the column.
    void arm(ZQSignFormFieldType kind)
    {
        ZQSignPrepareFormFieldItem* item = step->leftController->formFieldItem;
        ComponentCSelectorHorizontal* tiles[] = {item->signatureItem, item->textItem, item->dateItem, item->imageItem};
        // The tiles stand in the order of the enum, whose values start at 1 for signature: date is
        // 3 and takes tiles[2]. Passing none would index before the array.
        item->signatureItemAction(tiles[int(kind) - 1]);
    }
    // Finds the table entry by the identity of the field object, and gives null when there is
    // none, as after an undo. The pointer leads into the request's list, so it must be used before
    // the table changes again.
    const ZQSignPlacedField* placed(const std::shared_ptr<TPDFAnnotation>& field) const
    {
        for (const ZQSignPlacedField& entry : task->placedFields)
            if (entry.widget == field)
                return &entry;
        return nullptr;
    }

    FixtureFolder folder;
    QString file;
    std::shared_ptr<ZQSignTask> task;
    std::unique_ptr<ZQSignPrepareViewController> step;
    std::shared_ptr<TPDFPage> shown;
};

// Text for failure messages. The first pair is the corner with the smaller coordinates, which in
// page space, where y grows upwards, is the lower left one.
QString rectText(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

// Runs 32 cases: four views, four kinds, and each kind once by click and once by drag. Every case
// starts with nothing selected and ends with all its steps undone, so cases do not lean on each
// other.
TEST_F(SignTaskPrepareTest, ClickAndDragPlaceEachKindExactlyAtEveryZoomAndOnTheTurnedPage)
{
    const struct {
        int page;
        double zoom;
    } views[] = {{0, 1.0}, {0, 2.5}, {1, 1.0}, {1, 2.5}};
    for (const auto& v : views) {
        for (const ZQSignFormFieldType kind : {ZQSignFormFieldType::signature, ZQSignFormFieldType::text,
                                               ZQSignFormFieldType::date, ZQSignFormFieldType::image}) {
            for (const bool byDrag : {false, true}) {
                SCOPED_TRACE(testing::Message() << "page " << v.page << " zoom " << v.zoom << " kind " << int(kind)
                                                << (byDrag ? " drag" : " click"));
                // With a field selected, a click on empty space only deselects, so a selection
                // left over would swallow the press that should place.
                view().updateActiveAnnotations({});
                const QPointF p = showPage(v.page, v.zoom);
                const size_t before = fields(v.page).size();
                arm(kind);
                ASSERT_EQ(view().formFieldType, int64_t(kind));
                QRectF expected;
                if (byDrag) {
                    // Towards the page's lower right: from the press point to the pointer.
                    drag(p, p + QPointF(120, -40));
                    // Page y grows upwards, so a drag down by 40 puts the rectangle's origin 40
                    // below the press. Pressing at (300, 400) gives (300, 360) with size 120 x 40.
                    expected = QRectF(p.x(), p.y() - 40, 120, 40);
                } else {
                    click(p);
                    // Page coordinates do not turn with the page. On the page turned a quarter, a
                    // box 36 wide and 248 high is what appears as 248 x 36 on screen, so the sides
                    // are swapped. A click at (300, 400) on the plain page gives the origin (176,
                    // 382).
                    const QSizeF size = v.page == 1 ? QSizeF(36, 248) : QSizeF(248, 36);
                    expected = QRectF(p.x() - size.width() / 2, p.y() - size.height() / 2, size.width(), size.height());
                }
                const FieldList now = fields(v.page);
                ASSERT_EQ(now.size(), before + 1);
                const std::shared_ptr<TPDFAnnotation> field = now.back();
                EXPECT_TRUE(dynamic_cast<TPDFTextWidgetAnnotation*>(field.get()));
                EXPECT_EQ(field->bounds(), expected) << rectText(field->bounds()).toStdString() << " for " << rectText(expected).toStdString();
                EXPECT_EQ(view().activeAnnotation(), field) << "the new field is selected";
                // The pointer is read before the undo loop below, which takes the entry out of the
                // table.
                const ZQSignPlacedField* entry = placed(field);
                ASSERT_TRUE(entry);
                EXPECT_EQ(entry->kind, kind);
                EXPECT_EQ(entry->pageIndex, v.page);
                EXPECT_EQ(entry->rect, expected);
                // A click disarms through the step; a drawn field leaves the kind armed.
                EXPECT_EQ(task->formFieldType, byDrag ? kind : ZQSignFormFieldType::none);
                EXPECT_EQ(view().formFieldType, byDrag ? int64_t(kind) : 0);
                // The next case places on empty space again.
                while (view().undoManager().undo()) {
                }
                // The loop has run until undo() found no more steps, so an empty page shows that
                // the placing was recorded as an undoable step.
                EXPECT_TRUE(fields(v.page).empty());
            }
        }
    }
}

// Follows one view through a chain of presses in which each depends on the selection and armed
// kind left by the one before, so the order of the steps matters.
TEST_F(SignTaskPrepareTest, PressesOnEmptySpaceFollowTheSelectionAndTheArmedKind)
{
    const QPointF p = showPage(0, 1.0);
    // Nothing armed: a click places nothing.
    click(p);
    EXPECT_TRUE(fields(0).empty());
    // Armed, with a field selected, the first click only deselects; the next places.
    arm(ZQSignFormFieldType::text);
    // A drawn field is selected and leaves its kind armed, which is just the state the next click
    // needs.
    drag(p, p + QPointF(60, -30));
    ASSERT_EQ(fields(0).size(), 1u);
    ASSERT_TRUE(view().activeAnnotation());
    click(p + QPointF(-150, 150));
    EXPECT_EQ(fields(0).size(), 1u);
    EXPECT_TRUE(view().activeAnnotations().empty());
    int reported = 0;
    // Stands between the view and the step to count reports of new fields. It passes each report
    // on, because the step's own handling is what disarms the kind. Other delegate calls end in
    // the base class while it is installed.
    struct Counter : CSignTaskPDFViewDelegate {
        int* count;
        CSignTaskPDFViewDelegate* step;
        void signTaskPDFViewDidAddAnnotation(ZQSignTaskPDFView* v, const std::shared_ptr<TPDFAnnotation>& a) override
        {
            ++*count;
            step->signTaskPDFViewDidAddAnnotation(v, a);
        }
    } counter;
    // Both pointers have no value until set here, so they are filled in before the view gets the
    // delegate.
    counter.count = &reported;
    counter.step = step.get();
    view().pdfviewDelegate = &counter;
    // The same spot as the click before. That one used itself up on deselecting; now nothing is
    // selected and the text kind is still armed, so this one places.
    click(p + QPointF(-150, 150));
    EXPECT_EQ(fields(0).size(), 2u);
    EXPECT_EQ(reported, 1) << "a click-placed field is reported";
    EXPECT_EQ(task->formFieldType, ZQSignFormFieldType::none);
    // Disarmed: with nothing selected, a click does nothing at all.
    view().updateActiveAnnotations({});
    click(p + QPointF(-150, -150));
    EXPECT_EQ(fields(0).size(), 2u);
    // A drag up and to the left keeps the least size about the press point.
    arm(ZQSignFormFieldType::date);
    const QPointF q = p + QPointF(-100, -200);
    drag(q, q + QPointF(-50, 50));
    EXPECT_EQ(reported, 1) << "a drawn field is not reported";
    ASSERT_EQ(fields(0).size(), 3u);
    // A drag by (-50, 50) goes against the lower right direction and gives no size, so the least
    // size of 25 x 15 is centred on the press. Pressing at (200, 100) gives the origin (187.5,
    // 92.5).
    EXPECT_EQ(fields(0).back()->bounds(), QRectF(q.x() - 12.5, q.y() - 7.5, 25, 15));
    // The counter dies at the end of this body, before TearDown destroys the step. Without this
    // line the view would keep a pointer to a dead object.
    view().pdfviewDelegate = step.get();
}

TEST_F(SignTaskPrepareTest, AFieldIsPlacedOnThePageOnly)
{
    // At half zoom the page leaves room at its sides, so a point beside it can be pressed.
    showPage(0, 0.5);
    const QRectF box = page(0)->boundsForBox(view().displayBox());
    const QPointF beside(box.right() + 30, box.center().y());
    ASSERT_FALSE(view().pageForPoint(view().convertPointFromPage(beside, shown), false)) << "the grey beside the page";
    arm(ZQSignFormFieldType::text);
    click(beside);
    // This drag stays beside the page. The next one ends 170 points inside it and still places
    // nothing, so it is the press point that decides, not where the pointer goes.
    drag(beside, beside + QPointF(10, -40));
    drag(beside, beside + QPointF(-200, -40));
    EXPECT_TRUE(fields(0).empty()) << "a press beside the page places nothing";

    // The least size about a press by the edge, and a corner keeping its proportions, stay on it.
    const QPointF byEdge(box.right() - 3, box.center().y());
    // The least size of 25 x 15 about a press 3 points from the edge would reach 9.5 points past
    // it, so the field has to be shifted inwards. The kind armed above is still in force, since
    // presses beside the page and drawn fields do not disarm it.
    drag(byEdge, byEdge + QPointF(-30, 30));
    view().updateActiveAnnotations({});
    drag(byEdge + QPointF(-300, 0), byEdge + QPointF(100, -100), Qt::ShiftModifier);
    ASSERT_EQ(fields(0).size(), 2u);
    // The box is drawn in by 5 points on each side, the margin that fields keep from the page's
    // edge. Touching that line still counts as contained. Exact sizes are not checked here, only
    // that both fields lie within.
    for (const auto& field : fields(0))
        EXPECT_TRUE(box.adjusted(5, 5, -5, -5).contains(field->bounds())) << rectText(field->bounds()).toStdString();
}

TEST_F(SignTaskPrepareTest, MovingAndResizingKeepTheFieldOnItsPage)
{
    const QPointF p = showPage(0, 1.0);
    arm(ZQSignFormFieldType::signature);
    drag(p, p + QPointF(100, -40));
    const std::shared_ptr<TPDFAnnotation> field = fields(0).back();
    // Drawing leaves the field selected. The steps below are about an unselected one, so the
    // selection is cleared first.
    view().updateActiveAnnotations({});
    const QRectF box = page(0)->boundsForBox(view().displayBox());
    // Dragging an unselected field moves it without selecting it; a tiny drag does not move.
    const QPointF inside = p + QPointF(50, -20);
    // The pointer moves by one point each way, too little to count as a move, so the release is
    // taken as a click.
    send(QEvent::MouseButtonPress, inside, Qt::LeftButton);
    send(QEvent::MouseMove, inside + QPointF(1, 1), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, inside + QPointF(1, 1), Qt::NoButton);
    EXPECT_EQ(field->bounds(), QRectF(p.x(), p.y() - 40, 100, 40));
    EXPECT_EQ(view().activeAnnotation(), field) << "a click selects";
    view().updateActiveAnnotations({});
    drag(inside, inside + QPointF(30, 10));
    // The move by (30, 10) is added to the origin (p.x, p.y - 40), which gives (p.x + 30, p.y -
    // 30). The size stays the same.
    EXPECT_EQ(field->bounds(), QRectF(p.x() + 30, p.y() - 30, 100, 40));
    EXPECT_TRUE(view().activeAnnotations().empty());
    // Past the left and top edges it stops 5 points inside the page.
    click(field->bounds().center());
    ASSERT_EQ(view().activeAnnotation(), field);
    const QPointF grip = field->bounds().center();
    drag(grip, grip + QPointF(-2000, 2000));
    // bottom() is the larger y, and so the page's upper edge. The field's origin is its lower
    // edge, hence less 5 for the margin and less 40 for the height. On a Letter page 792 points
    // high that is y = 747.
    EXPECT_EQ(field->bounds(), QRectF(box.left() + 5, box.bottom() - 5 - 40, 100, 40));
    // The bottom-right corner resizes, within the page less the border offset; the other
    // corners do not.
    const QRectF before = field->bounds();
    drag(before.topLeft(), before.topLeft() + QPointF(-30, -30));
    EXPECT_EQ(field->bounds(), before) << "the top-left corner does not resize";
    // The larger x with the smaller y is the corner at the lower right on screen, the one that
    // resizes.
    const QPointF corner(before.right(), before.top());
    drag(corner, corner + QPointF(60, -20));
    // The left and upper edges stay put. Dragging by (60, -20) turns 100 x 40 into 160 x 60, and
    // the origin goes down by the 20 that the height gained.
    EXPECT_EQ(field->bounds(), QRectF(before.x(), before.y() - 20, 160, 60));
    const QRectF grown = field->bounds();
    drag(QPointF(grown.right(), grown.top()), QPointF(grown.right() + 3000, grown.top() - 3000));
    EXPECT_EQ(field->bounds().right(), box.right() - 5);
    EXPECT_EQ(field->bounds().top(), box.top() + 5);
    // Shift keeps the proportions.
    view().removeAnnotation(field);
    view().updateActiveAnnotations({});
    arm(ZQSignFormFieldType::text);
    drag(p, p + QPointF(80, -40));
    const std::shared_ptr<TPDFAnnotation> second = fields(0).back();
    // The corner can be dragged at once because the field just drawn is still selected.
    ASSERT_EQ(view().activeAnnotation(), second);
    drag(QPointF(second->bounds().right(), second->bounds().top()),
         QPointF(second->bounds().right() + 80, second->bounds().top()), Qt::ShiftModifier);
    // The pointer moves 80 to the right and not at all downwards. The width doubles from 80 to
    // 160, so the 2 to 1 proportion makes the height 80. The upper edge stays at p.y and the
    // origin goes down to p.y - 80.
    EXPECT_EQ(second->bounds(), QRectF(p.x(), p.y() - 80, 160, 80));
    EXPECT_EQ(placed(second)->rect, second->bounds()) << "the table follows";
}

// Drags a field to a point 40 beyond one edge of the view and reads the scroll bars. Only the bar
// of that direction may change.
TEST_F(SignTaskPrepareTest, MovingAFieldPastTheVisiblePartScrollsTowardsThePointer)
{
    struct Case {
        const char* name;
        QPointF viewPoint;  // where the pointer ends, in the view's coordinates
        Qt::Orientation scrolls;
    };
    const double w = view().width(), h = view().height();
    const Case cases[] = {{"below the bottom edge", {w / 2, h + 40}, Qt::Vertical},
                          {"past the right edge", {w + 40, h / 2}, Qt::Horizontal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At this zoom the page is larger than the view, so both bars have room to move. Showing
        // the page again also undoes the scrolling of the case before.
        const QPointF p = showPage(0, 2.5);
        arm(ZQSignFormFieldType::signature);
        drag(p, p + QPointF(60, -30));
        const std::shared_ptr<TPDFAnnotation> field = fields(0).back();
        TPDFScrollView* scroll = view().documentView();
        QScrollBar* bar = c.scrolls == Qt::Vertical ? scroll->verticalScrollBar() : scroll->horizontalScrollBar();
        QScrollBar* other = c.scrolls == Qt::Vertical ? scroll->horizontalScrollBar() : scroll->verticalScrollBar();
        // Read after the field is drawn, so that only the move that follows can account for a
        // difference.
        const int before = bar->value(), otherBefore = other->value();
        send(QEvent::MouseButtonPress, field->bounds().center(), Qt::LeftButton);
        // Converted before the move is sent. send converts it back while the view has not yet
        // scrolled, so the pointer lands exactly on the wanted view point. One long move is used
        // instead of drag, whose release would follow several scrolls.
        const QPointF out = view().convertPointToPage(c.viewPoint, shown);
        send(QEvent::MouseMove, out, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, out, Qt::NoButton);
        EXPECT_GT(bar->value(), before);
        EXPECT_EQ(other->value(), otherBefore) << "the pointer is out on one side only";
        // Takes away the field and the selection so that the next case draws on empty space and
        // its first press is not spent on deselecting.
        view().removeAnnotation(field);
        view().updateActiveAnnotations({});
    }
}

// Builds three steps, a click-placed field, a drawn field and a move, then walks back through all
// of them and forward again. The field objects are kept in variables to show that redo puts the
// same ones back.
TEST_F(SignTaskPrepareTest, UndoAndRedoOneStepAtATime)
{
    const QPointF p = showPage(0, 1.0);
    orlo::UndoManager& undo = view().undoManager();
    arm(ZQSignFormFieldType::image);
    click(p);
    const std::shared_ptr<TPDFAnnotation> clicked = fields(0).back();
    view().updateActiveAnnotations({});
    arm(ZQSignFormFieldType::date);
    const QPointF q = p + QPointF(-200, 200);
    drag(q, q + QPointF(90, -30));
    const std::shared_ptr<TPDFAnnotation> drawn = fields(0).back();
    view().updateActiveAnnotations({});
    drag(q + QPointF(10, -10), q + QPointF(40, -50));
    const QRectF moved = drawn->bounds();
    // The drag goes from (10, -10) to (40, -50) relative to q, a shift of (30, -40). The drawn
    // field's origin (q.x, q.y - 30) becomes (q.x + 30, q.y - 70).
    ASSERT_EQ(moved, QRectF(q.x() + 30, q.y() - 70, 90, 30));

    EXPECT_EQ(undo.undoActionName(), QString()) << "a move is an unnamed step";
    ASSERT_TRUE(undo.undo());
    // The drag sent four moves, yet one undo returns the field to where it started, so the moves
    // of one drag form a single step.
    EXPECT_EQ(drawn->bounds(), QRectF(q.x(), q.y() - 30, 90, 30)) << "the move is taken back whole";
    EXPECT_EQ(fields(0).size(), 2u);
    ASSERT_TRUE(undo.undo());
    // The lists hold shared pointers, so this compares the objects themselves and not merely how
    // many there are.
    EXPECT_EQ(fields(0), FieldList{clicked}) << "then the drawn field";
    EXPECT_FALSE(placed(drawn));
    ASSERT_TRUE(undo.undo());
    EXPECT_TRUE(fields(0).empty());
    EXPECT_TRUE(task->placedFields.isEmpty());
    // Three undos empty the stack, which shows that arming and changing the selection add no steps
    // of their own.
    EXPECT_FALSE(undo.canUndo());

    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(fields(0), FieldList{clicked});
    ASSERT_TRUE(placed(clicked));
    EXPECT_EQ(placed(clicked)->kind, ZQSignFormFieldType::image) << "a field put back keeps its kind";
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(fields(0).size(), 2u);
    EXPECT_EQ(drawn->bounds(), QRectF(q.x(), q.y() - 30, 90, 30));
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(drawn->bounds(), moved);
    EXPECT_EQ(placed(drawn)->rect, moved);
    EXPECT_EQ(placed(drawn)->kind, ZQSignFormFieldType::date);
    EXPECT_FALSE(undo.canRedo());
    // The key commands reach the step's undo.
    view().setFocus();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendEvent(&view(), &key);
    // The last step redone was the move, so the key takes back only that and the field stays on
    // the page.
    EXPECT_EQ(drawn->bounds(), QRectF(q.x(), q.y() - 30, 90, 30));
}

TEST_F(SignTaskPrepareTest, ThePlacedFieldIsForTheSignerShownInTheSelect)
{
    ZQSignPrepareFormFieldItem* item = step->leftController->formFieldItem;
    EXPECT_EQ(item->signerIndex(), 0);
    // Calls the select's delegate method with the third item, as if it had been chosen, without
    // opening a menu.
    item->componentSelectDidSelectWithView(item->signerSelect, item->signerSelect->menuitemPropertys.at(2));
    const QPointF p = showPage(0, 1.0);
    arm(ZQSignFormFieldType::text);
    EXPECT_EQ(item->signerSelect->properties()->text.value_or(QString()), QStringLiteral("Cleo"))
        << "arming reloads the column but keeps the signer shown";
    click(p);
    ASSERT_TRUE(placed(fields(0).back()));
    // The entry stores the position in the request's signer list, counted from 0, so Cleo as the
    // third signer is 2.
    EXPECT_EQ(placed(fields(0).back())->signerIndex, 2);
    // The placeholder joins the kind's name and the signer's name with a middle dot, written as an
    // escape.
    EXPECT_EQ(WidgetTools::signTaskPlaceholderString(*fields(0).back()), QStringLiteral("Text \u00B7 Cleo"))
        << "the field shows what it is and whose it is";
    // Without signers the select is empty and a field is for nobody.
    task->signers.clear();
    // Clearing the list in the request does not update the column by itself; the select is filled
    // again on reload.
    step->leftController->reloadData();
    EXPECT_TRUE(item->signerSelect->menuitemPropertys.isEmpty());
    EXPECT_EQ(item->signerSelect->properties()->text.value_or(QString()), QString());
    view().updateActiveAnnotations({});
    arm(ZQSignFormFieldType::date);
    click(p + QPointF(0, -200));
    // With no signers to point to, the entry holds -1, so code that uses the index must check it
    // before looking up a signer.
    EXPECT_EQ(placed(fields(0).back())->signerIndex, -1);
}

TEST_F(SignTaskPrepareTest, TheUserFileIsUntouchedByTheWholeStep)
{
    const QByteArray before = checksum(file);
    // An unreadable file gives an empty checksum both times, and the final comparison would then
    // pass without having compared anything.
    ASSERT_FALSE(before.isEmpty());
    for (int index : {0, 1}) {
        const QPointF p = showPage(index, 1.0);
        arm(ZQSignFormFieldType::signature);
        click(p);
        // The click has just placed and selected a field centred on p, so this drag moves it. With
        // the drawn field that follows, each page gets a placed, a moved and a drawn field.
        drag(p + QPointF(0, 0), p + QPointF(20, -20));
        view().updateActiveAnnotations({});
        arm(ZQSignFormFieldType::text);
        drag(p + QPointF(-100, 100), p + QPointF(-20, 60));
    }
    view().undoManager().undo();
    view().undoManager().redo();
    orlotest::serveFor(50);
    // The step is destroyed before the second checksum, and its remaining events are served, so a
    // write made on closing would be noticed too.
    step.reset();
    orlotest::serveFor(20);
    EXPECT_EQ(checksum(file), before);
}

// An expanded panel is 24 high per signer plus 40: 3 signers give 112 and 12 give 328. Folded, or
// without signers, it is 32. No more than ten rows are shown, though the height counts every
// signer.
TEST_F(SignTaskPrepareTest, ColumnPanelHeightsFollowTheSignersAndTheFolds)
{
    const struct {
        int signers;
        bool expanded;
        double height;
        int rowsShown;
    } cases[] = {{0, true, 32, 0}, {0, false, 32, 0}, {3, true, 112, 3}, {3, false, 32, 0},
                 {12, true, 328, 10}, {12, false, 32, 0}};
    ZQSignPrepareLeftController& column = *step->leftController;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.signers << (c.expanded ? " expanded" : " folded"));
        task->signers.clear();
        for (int i = 0; i < c.signers; ++i)
            task->signers.append(signer(QStringLiteral("Signer%1").arg(i + 1)));
        task->signerIsExpand = c.expanded;
        column.reloadData();
        // The height is checked twice, as the static calculation for item 2 gives it and as the
        // panel really has it after the reload.
        EXPECT_EQ(ZQSignPrepareLeftController::sizeForItem(task.get(), 2), QSizeF(276, c.height));
        EXPECT_EQ(column.signerItem->height(), int(c.height));
        int shownRows = 0;
        // The row widgets exist whatever the number of signers, and unused ones are hidden.
        // isVisibleTo asks only about visibility within the panel, so the result does not depend
        // on the windows around it.
        for (int i = 0; i < ZQSignPrepareSignerItem::kRows; ++i)
            shownRows += column.signerItem->signerViews[i]->isVisibleTo(column.signerItem) ? 1 : 0;
        EXPECT_EQ(shownRows, c.rowsShown);
        if (c.rowsShown) {
            EXPECT_EQ(column.signerItem->signerLabels[c.rowsShown - 1]->text(), QStringLiteral("Signer%1").arg(c.rowsShown));
        }
        EXPECT_EQ(task->signers.size(), c.signers) << "signers past the tenth stay in the request";
    }
    // The fold buttons flip the flags in the request; the heights follow.
    EXPECT_EQ(column.formFieldItem->height(), 32);
    // Unfolding takes the panel from 32 to 232 without a reload by the test, so the button itself
    // has to bring about the new layout.
    column.formFieldItem->foldButton->click();
    EXPECT_TRUE(task->formFieldsIsExpand);
    EXPECT_EQ(column.formFieldItem->height(), 232);
    EXPECT_TRUE(column.formFieldItem->textItem->isVisibleTo(column.formFieldItem));
    const bool wasExpanded = task->signerIsExpand;
    column.signerItem->foldButton->click();
    EXPECT_NE(task->signerIsExpand, wasExpanded);
    // The pressed tile is the armed kind's; none with nothing armed; a kind clicked again is
    // reported again; a sender that is no tile reports 0 and leaves the kind armed.
    column.formFieldItem->dateItem->contendClicked();
    orlotest::serveFor(10);
    EXPECT_EQ(task->formFieldType, ZQSignFormFieldType::date);
    EXPECT_EQ(column.formFieldItem->dateItem->properties()->state, ComponentState::pressed)
        << "pressed after the tile's own click is over";
    EXPECT_EQ(column.formFieldItem->textItem->properties()->state, ComponentState::normal);
    arm(ZQSignFormFieldType::date);
    EXPECT_EQ(task->formFieldType, ZQSignFormFieldType::date);
    column.formFieldItem->signatureItemAction(column.formFieldItem->foldButton);
    EXPECT_EQ(task->formFieldType, ZQSignFormFieldType::date);
    EXPECT_EQ(view().formFieldType, 3);
}

// Each sheet edits a request of its own, and only OK carries the changes back. The tests change
// that copy directly and press the buttons through buttonAction.
TEST_F(SignTaskPrepareTest, EditSheetsWorkOnCopiesAndOkRefreshesTheColumnAndThePage)
{
    ZQSignPrepareLeftController& column = *step->leftController;
    const QString second = QString::fromStdString(folder.makePdf("second.pdf", 1, 300, 400).string());
    ASSERT_TRUE(addSignTaskFiles(task, {second}).isEmpty());
    column.reloadData();
    const std::shared_ptr<TPDFDocument> firstShown = view().document();
    const QPointF p = showPage(0, 1.0);
    arm(ZQSignFormFieldType::text);
    click(p);
    ASSERT_EQ(task->placedFields.size(), 1);

    // The documents sheet: Cancel leaves the request's own objects.
    const auto files = task->files;
    column.fileItem->eidtButtonAction();
    // The reference is kept while the sheet is opened again below, so it relies on the column
    // using the same controller each time and not replacing it.
    ZQSignTaskEditFilesWindowController& filesSheet = *column.editFileWC;
    ASSERT_EQ(filesSheet.signTask->files.size(), 2);
    EXPECT_NE(filesSheet.signTask->files.first(), files.first()) << "the sheet works on copies";
    filesSheet.buttonAction(filesSheet.cancelButton);
    // Both lists hold pointers, so equality means that Cancel left the very same file objects in
    // the request.
    EXPECT_EQ(task->files, files);
    // OK with the first document taken away: the column lists the other and the page view
    // shows it, without the fields of the old one.
    column.fileItem->eidtButtonAction();
    filesSheet.signTask->files.removeFirst();
    filesSheet.buttonAction(filesSheet.okButton);
    ASSERT_EQ(task->files.size(), 1);
    EXPECT_EQ(column.fileItem->fileSelect->menuitemPropertys.size(), 1);
    EXPECT_EQ(column.fileItem->fileSelect->properties()->text.value_or(QString()), QStringLiteral("second.pdf"));
    EXPECT_NE(view().document(), firstShown);
    EXPECT_EQ(step->loadedPath(), second);
    // The placed fields belonged to pages of the document taken away, so the table is emptied
    // along with it.
    EXPECT_TRUE(task->placedFields.isEmpty());
    // The same first document again keeps what is shown.
    const std::shared_ptr<TPDFDocument> secondShown = view().document();
    column.fileItem->eidtButtonAction();
    filesSheet.buttonAction(filesSheet.okButton);
    // Compares document pointers: loading the same file again would give another object and fail
    // here.
    EXPECT_EQ(view().document(), secondShown);

    // The signers sheet: copies, and OK brings the list and the order flag back.
    task->signerIsExpand = true;
    column.signerItem->eidtButtonAction();
    ZQSignTaskEditSignerWindowController& signersSheet = *column.editSignerWC;
    ASSERT_EQ(signersSheet.signTask->signers.size(), 3);
    EXPECT_NE(signersSheet.signTask->signers.first(), task->signers.first());
    signersSheet.signTask->signers.append(signer(QStringLiteral("Dana")));
    signersSheet.signTask->detail->has_order = true;
    EXPECT_EQ(task->signers.size(), 3) << "nothing changes before OK";
    signersSheet.buttonAction(signersSheet.okButton);
    ASSERT_EQ(task->signers.size(), 4);
    EXPECT_TRUE(task->detail->has_order);
    // Four signers give 136. The fourth row and the select below it show that one OK refreshes
    // both panels.
    EXPECT_EQ(column.signerItem->height(), 24 * 4 + 40);
    EXPECT_EQ(column.signerItem->signerLabels[3]->text(), QStringLiteral("Dana"));
    EXPECT_EQ(column.formFieldItem->signerSelect->menuitemPropertys.size(), 4);
}

TEST_F(SignTaskPrepareTest, ADoubleClickOpensTheSheetOfTheFieldsKindWhoseButtonsOnlyEndIt)
{
    QWidget host;
    host.resize(900, 700);
    // Gives the sheets a host window to open over. The step now has two owners, the widget tree
    // and the fixture's pointer, until it is detached at the end.
    step->setParent(&host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    orlotest::serveFor(60);
    const struct {
        ZQSignFormFieldType kind;
        const char* sheet;
        bool ok;  // else Cancel
    } cases[] = {{ZQSignFormFieldType::signature, "ZQSignPropertyWindowController", false},
                 {ZQSignFormFieldType::text, "ZQTextPropertyWindowController", true},
                 {ZQSignFormFieldType::date, "ZQDatePropertyWindowController", false},
                 {ZQSignFormFieldType::image, "ZQImagePropertyWindowController", true}};
    const QPointF p = showPage(0, 1.0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.sheet);
        view().updateActiveAnnotations({});
        arm(c.kind);
        // The fields are 60 points apart and a click-placed one is 36 high, so they do not overlap
        // and each double click meets only its own field.
        const QPointF at = p + QPointF(0, 60.0 * double(i) - 120);
        click(at);
        const std::shared_ptr<TPDFAnnotation> field = fields(0).back();
        const QRectF bounds = field->bounds();
        // A copy taken before the sheet opens, to compare with the table once its button has been
        // pressed.
        const QList<ZQSignPlacedField> table = task->placedFields;
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        ZQSignFieldPropertyWindowController* sheets[] = {step->signPropertyWC.get(), step->textPropertyWC.get(),
                                                         step->datePropertyWC.get(), step->imagePropertyWC.get()};
        ZQSignFieldPropertyWindowController* open = nullptr;
        for (ZQSignFieldPropertyWindowController* sheet : sheets)
            if (sheet->isWindowLoaded() && sheet->window()->isVisible())
                open = sheet;
        ASSERT_TRUE(open);
        EXPECT_EQ(open->window()->objectName(), QString::fromLatin1(c.sheet));
        EXPECT_EQ(open->titleLabel->text(), QStringLiteral("Signature Properties"));
        EXPECT_EQ(open->signerSelect->menuitemPropertys.size(), 3);
        EXPECT_EQ(open->signerSelect->properties()->text.value_or(QString()), QStringLiteral("Ann"));
        EXPECT_GT(open->okBtnWidthConst, 0);
        if (auto* text = dynamic_cast<ZQTextPropertyWindowController*>(open)) {
            text->textSizeCheckbox->properties()->checkboxType = componentCheckboxType::selected;
            text->checkboxAction(text->textSizeCheckbox);
        }
        EXPECT_EQ(open->cancelButton->keyEquivalent(), QStringLiteral("\x1b"));
        EXPECT_EQ(open->okButton->keyEquivalent(), QStringLiteral("\r"));
        // The cases take OK and Cancel in turn, and both must close the sheet and leave the field
        // and its table entry as they were.
        open->buttonAction(c.ok ? open->okButton : open->cancelButton);
        orlotest::serveFor(20);
        EXPECT_FALSE(open->window()->isVisible());
        EXPECT_EQ(field->bounds(), bounds);
        ASSERT_EQ(task->placedFields.size(), table.size());
        EXPECT_EQ(task->placedFields.back().kind, c.kind) << "the sheet writes nothing";
        EXPECT_EQ(task->placedFields.back().rect, bounds);
    }
    // A sheet not begun over a window stays open.
    ZQDatePropertyWindowController loose;
    loose.window()->show();
    loose.buttonAction(loose.okButton);
    EXPECT_TRUE(loose.window()->isVisible());
    loose.window()->hide();
    // The host is a local object and would delete its children when it goes out of scope, after
    // which the fixture's pointer would delete the step a second time.
    step->setParent(nullptr);
}

// Uses the creation tab's own request and its own prepare step, not the fixture's; only the file
// comes from SetUp.
TEST_F(SignTaskPrepareTest, TheCreationTabReachesTheStepAndComesBackToIt)
{
    ZQSignInfoController host;
    // The factory ignores the request it is given. The check of signTask() below shows that the
    // host hands it over afterwards.
    host.prepareViewFactory = [](const std::shared_ptr<ZQSignTask>&) { return new ZQSignPrepareViewController; };
    host.resize(1100, 800);
    host.show();
    host.addFilesAction({file});
    host.signTask->signers.append(signer(QStringLiteral("Ann")));
    // The signer was added straight to the request, so the host is told to look at it again before
    // Next is pressed.
    host.refresh();
    host.nextAction();
    ASSERT_EQ(host.signTask->signViewType, ZQSignViewType::prepare);
    auto* prepare = dynamic_cast<ZQSignPrepareViewController*>(host.viewForStep(ZQSignViewType::prepare));
    ASSERT_TRUE(prepare);
    EXPECT_TRUE(prepare->isVisibleTo(&host));
    EXPECT_EQ(prepare->signTask(), host.signTask);
    ASSERT_TRUE(prepare->pdfView->document());
    EXPECT_EQ(prepare->pdfView->document()->pageCount(), 2u);
    EXPECT_EQ(prepare->leftController->infoItem->signTask, host.signTask);
    // Keeps the document itself, to compare after the way back from review. It hides the fixture's
    // member of the same name, which holds a page.
    const std::shared_ptr<TPDFDocument> shown = prepare->pdfView->document();

    // Next waits for a signature field, and says so: a text field is not one, and one taken
    // back by undo counts no more.
    const ComponentButton* next = host.signStepView->nextButton;
    // The fixture's click works on the fixture's own view, so this sends its events to the prepare
    // step's view, in view coordinates. It clears the selection afterwards, or the next click
    // would only deselect.
    const auto place = [&](ZQSignFormFieldType kind, QPoint at) {
        prepare->armFieldKind(int(kind));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, prepare->pdfView->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(prepare->pdfView, &event);
        }
        prepare->pdfView->updateActiveAnnotations({});
    };
    const QPoint centre = prepare->pdfView->rect().center();
    EXPECT_TRUE(next->properties()->isDisabled);
    EXPECT_EQ(next->toolTip().value_or(QString()), QStringLiteral("Place a signature field on the document first."));
    // Called directly, past the disabled button, so the action itself also has to refuse to go on
    // without a signature field.
    host.nextAction();
    EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::prepare);
    place(ZQSignFormFieldType::text, centre);
    ASSERT_EQ(host.signTask->placedFields.size(), 1);
    EXPECT_TRUE(next->properties()->isDisabled);
    // View y grows downwards, so this lies 120 below the text field, clear of it.
    place(ZQSignFormFieldType::signature, centre + QPoint(0, 120));
    ASSERT_EQ(host.signTask->placedFields.size(), 2);
    EXPECT_FALSE(next->properties()->isDisabled);
    // The tooltip must be absent altogether, not merely an empty text.
    EXPECT_FALSE(next->toolTip());
    ASSERT_TRUE(prepare->pdfView->undoManager().undo());
    // Only the signature field was taken back. The text field is still in the table, so the button
    // must go by the kinds present and not by the number of entries, and must follow undo and redo
    // at once.
    EXPECT_TRUE(next->properties()->isDisabled);
    ASSERT_TRUE(prepare->pdfView->undoManager().redo());
    EXPECT_FALSE(next->properties()->isDisabled);

    host.nextAction();
    EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::previewAndSend);
    host.reviewAction(0);
    EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::prepare);
    EXPECT_EQ(prepare->pdfView->document(), shown) << "back from review the same document stays";
    host.reviewAndSendWC->window()->hide();
}
