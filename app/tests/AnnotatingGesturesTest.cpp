// Annotating on laid-out pages with synthetic mouse events: upright, turned a quarter and with a
// crop box away from the origin.
#include "AnnotationTestSupport.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "annotations/selfsign/CSelfSignAnnotationFreeText.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "view/ZQDrawView.h"
#include "shell/ZQWindowInteractionState.h"
#include "widgets/ZQAnimatedBorderlessWindow.h"
#include "page/TPDFPage.h"
#include "view/TPDFScrollView.h"
#include "pdfview/TPDFListView.h"
#include "view/CMetalShared.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "platform/NotificationCenter.h"
#include "support/FixtureFolder.h"
#include "text/TPDFSelection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using Ext = TPDFAnnotationExtension;

namespace {

// Keeps the event loop turning for at least the given time, in slices of up to 20 ms. Timers,
// posted events and repaints run inside this call, so waitFor(1) is how a test lets work queued by
// a gesture finish before it looks at the result or undoes it. A plain sleep would leave that work
// waiting.
void waitFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString qs(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// What subsystem 18 answers for the kinds: shapes, lines and notes can be moved and resized;
// a line is hit near its segment, at its ends by its end handles.
class MovableExtension : public Ext {
public:
    bool isMovable(const TPDFAnnotation&) const override { return true; }
    bool isResizable(const TPDFAnnotation&) const override { return true; }
};
class LineExtension : public MovableExtension {
public:
    // The ends are tried before the body, because a point at an end is also near the segment and
    // would otherwise answer as the body. The reach is 8 divided by the scale: 8 page units at
    // scale 1 and 4 at scale 2, so it covers the same distance in the view at either zoom. When
    // both ends are within reach the start wins.
    int64_t resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point, double scale) const override
    {
        // The cast is unchecked, so this extension may be registered for the line slot only, as
        // Extensions does.
        const auto& line = static_cast<const TPDFLineAnnotation&>(annotation);
        const double tolerance = 8 / scale;
        if (QLineF(point, line.startPoint()).length() <= tolerance)
            return 1;
        if (QLineF(point, line.endPoint()).length() <= tolerance)
            return 4;
        return hitTest(annotation, point) ? kTPDFResizeHandleBody : kTPDFResizeHandleNone;
    }
    // The reach here is a fixed 4 page units. Unlike the end handles it takes no account of the
    // zoom.
    bool hitTest(const TPDFAnnotation& annotation, const QPointF& point) const override
    {
        const auto& line = static_cast<const TPDFLineAnnotation&>(annotation);
        return pointNearSegment(point, line.startPoint(), line.endPoint(), 4);
    }
};

// Puts the test's extensions into their slots for as long as it lives. The slots are static and
// outlive a test, so the destructor empties them again and the next test doesn't inherit these
// answers.
struct Extensions {
    Extensions()
    {
        // A separate object goes into each slot. These kinds take their hit test and their handles
        // from the base class and override just the two yes-or-no questions; the line alone needs
        // its own geometry.
        for (auto slot : {Ext::Slot::Square, Ext::Slot::Circle, Ext::Slot::FreeText, Ext::Slot::Note, Ext::Slot::Polygon,
                          Ext::Slot::Polyline, Ext::Slot::Stamp})
            Ext::setExtension(slot, std::make_shared<MovableExtension>());
        Ext::setExtension(Ext::Slot::Line, std::make_shared<LineExtension>());
    }
    ~Extensions()
    {
        // Has to name the same eight slots as the constructor, the line included. A kind added
        // there and forgotten here would keep its extension after the test.
        for (auto slot : {Ext::Slot::Square, Ext::Slot::Circle, Ext::Slot::FreeText, Ext::Slot::Note, Ext::Slot::Polygon,
                          Ext::Slot::Polyline, Ext::Slot::Stamp, Ext::Slot::Line})
            Ext::setExtension(slot, nullptr);
    }
};

enum class PageKind { Upright, Turned, Cropped };
// The name serves twice: in failure messages and as the file name, as in "turned.pdf". Two
// documents of one kind in the same folder therefore share a path, and the later one overwrites
// the earlier. The empty string at the end is reached only by a value outside the enum.
const char* nameOf(PageKind kind)
{
    switch (kind) {
    case PageKind::Upright: return "upright";
    case PageKind::Turned: return "turned";
    case PageKind::Cropped: return "cropped";
    }
    return "";
}

// A one-page document of the kind, shown at 700 × 700.
struct Shown {
    // Held by reference, so the folder must outlive this object. Tests pass the fixture's folder,
    // which lives longer than the locals of a test body.
    FixtureFolder& folder;
    // Declared before the view, so it is destroyed after it: the view goes away while its document
    // is still held.
    std::shared_ptr<TPDFDocument> document;
    TPDFListView view;
    std::filesystem::path file;

    // Writes a document of three objects (catalog, page tree, page) and opens it. The cropped page
    // measures 350 − 50 = 300 by 500 − 100 = 400, the same as the other two, so one set of offsets
    // from the box's corner fits all three kinds and only the origin differs.
    Shown(FixtureFolder& into, PageKind kind) : folder(into)
    {
        std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>";
        if (kind == PageKind::Turned)
            page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Rotate 90 >>";
        if (kind == PageKind::Cropped)
            page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 600] /CropBox [50 100 350 500] >>";
        file = folder.file(std::string(nameOf(kind)) + ".pdf");
        folder.writeFile(file.filename().string(),
                         orlo::test::pdfFromObjects({"<< /Type /Catalog /Pages 2 0 R >>",
                                                     "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page}));
        // Comes after the file is written, since the document is created from that path.
        show();
    }
    Shown(FixtureFolder& into, const std::filesystem::path& opened) : folder(into), file(opened) { show(); }
    // Gives the view its size and document, then waits until the window is exposed and runs events
    // for another 60 ms. The mouse points of the tests are computed from where the page lies in
    // the view, so the layout has to be settled before the first one is converted.
    void show()
    {
        document = TPDFDocument::createWithURL(qs(file));
        view.resize(700, 700);
        view.setDocument(document);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        waitFor(60);
    }
    std::shared_ptr<TPDFPage> page() { return document->pageAtIndex(0); }
    // The annotating tool with the annotation type chosen.
    void choose(int64_t type)
    {
        view.setToolMode(4);
        view.setAnnotationType(type);
    }
    // In page coordinates, where y grows upwards. QRectF calls the corner with the smallest x and
    // y topLeft, but on an upright page that is the lower left corner; the tests use it as the
    // page's origin throughout.
    QRectF box() { return page()->boundsForBox(view.displayBox()); }
    // A point given relative to the page box's origin, as the view shows it.
    QPointF at(const QPointF& onPage) { return view.convertPointFromPage(onPage, page()); }
    // Turns an offset from the box's lower corner into page coordinates, which is what at, press,
    // drag and hover take. With the crop box shown, inBox(100, 200) on the cropped page is (150,
    // 300); on the other two it stays (100, 200).
    QPointF inBox(double x, double y) { return box().topLeft() + QPointF(x, y); }

    // Builds the event as Qt would deliver it: a move names no button as its cause, and buttons
    // tells what is held once the event has happened, so a release passes none. It goes straight
    // to the view and is handled before the call returns; only what the view puts off needs a
    // waitFor.
    void send(QEvent::Type type, const QPointF& point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, view.mapToGlobal(point), button, buttons, modifiers);
        QCoreApplication::sendEvent(&view, &event);
    }
    // With doubleClick the press is replaced by a double-click event, not preceded by one. Qt
    // reports the second press of a double click that way, so a test sends a click first, then
    // this, then a release.
    void press(const QPointF& page, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool doubleClick = false)
    {
        send(doubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at(page), Qt::LeftButton, modifiers);
    }
    // Sends four moves with the button held, at a quarter, a half, three quarters and the whole of
    // the way: from x 100 to 160 they fall on 115, 130, 145 and 160. It neither presses nor
    // releases, which lets a test look at the view in the middle of a gesture.
    void dragTo(const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, at(from + (to - from) * step / 4), Qt::LeftButton, modifiers);
    }
    void release(const QPointF& page, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonRelease, at(page), Qt::NoButton, modifiers);
    }
    // A move with no button held. That is what separates hovering from the moves of dragTo.
    void hover(const QPointF& page, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseMove, at(page), Qt::NoButton, modifiers);
    }
    void click(const QPointF& page, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(page, modifiers);
        release(page, modifiers);
    }
    void drag(const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(from, modifiers);
        dragTo(from, to, modifiers);
        release(to, modifiers);
    }
    // A copy of the page's list at this moment, empty when the page has none. It doesn't follow
    // later changes, so tests ask again after an undo or a gesture.
    std::vector<std::shared_ptr<TPDFAnnotation>> annotations()
    {
        return page()->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>());
    }
    template <class Kind>
    std::shared_ptr<Kind> add(const QRectF& bounds)
    {
        auto made = annotest::make<Kind>(document, bounds, false);
        view.addAnnotation(made, page());
        // Lets work posted by the adding finish. Tests that count undo steps also clear the undo
        // manager afterwards, so that the adding isn't taken for part of the gesture.
        waitFor(1);
        return made;
    }
    // The geometry of every annotation of the saved file, as qpdf reads it.
    QStringList savedGeometry()
    {
        // The name is fixed, so each call overwrites the file of the one before. Results are
        // compared as string lists, never as files.
        const auto saved = folder.file("saved.pdf");
        EXPECT_TRUE(document->writeToURL(qs(saved)));
        // qpdf ends with 0 only when it finds neither errors nor warnings, so each look at the
        // geometry also checks the structure of the written file.
        EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
        const auto json = QJsonDocument::fromJson(
            QByteArray::fromStdString(orlo::test::runTool({"qpdf", "--json=2", saved.string()}).output));
        // In version 2 of qpdf's JSON, "qpdf" is an array of two: a header, then the table of
        // objects. The table's keys look like "obj:3 0 R", which is why the references found below
        // get "obj:" put in front before they are looked up.
        const QJsonObject objects = json.object().value("qpdf").toArray().at(1).toObject();
        QStringList found;
        for (const auto& pageRef : json.object().value("pages").toArray()) {
            const QJsonObject dict =
                objects.value("obj:" + pageRef.toObject().value("object").toString()).toObject().value("value").toObject();
            for (const auto& ref : dict.value("/Annots").toArray()) {
                const QJsonObject annot = objects.value("obj:" + ref.toString()).toObject().value("value").toObject();
                QStringList parts{annot.value("/Subtype").toString()};
                // A key the annotation lacks adds an empty part, so the positions stay fixed. A
                // square with the rectangle 50 50 110 90 reads "/Square|50.0 50.0 110.0 90.0||",
                // while a line fills the third part and a polygon the fourth. One decimal is kept,
                // so rounding noise doesn't make two saves differ.
                for (const char* key : {"/Rect", "/L", "/Vertices"}) {
                    QStringList numbers;
                    for (const auto& n : annot.value(key).toArray())
                        numbers << QString::number(n.toDouble(), 'f', 1);
                    parts << numbers.join(' ');
                }
                found << parts.join('|');
            }
        }
        return found;
    }
};

// Compares the corner and the size, each within the tolerance, so the far edges may be off by up
// to twice as much. The expectations don't stop the test; what names the case in the message.
void expectNear(const QRectF& actual, const QRectF& expected, double tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << what;
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << what;
}

class AnnotatingGesturesTest : public ::testing::Test {
protected:
    void SetUp() override { annotest::store().setValue("settingsAuthorKey", "Ann"); }
    void TearDown() override
    {
        annotest::store().remove("settingsAuthorKey");
        // The configuration is one object shared by the whole process. Assigning a fresh one keeps
        // a value changed during a test from reaching the next.
        TPDFListViewConfig::defaultManager() = TPDFListViewConfig();
    }
    // Members are destroyed in reverse order, after TearDown, so the extensions are withdrawn
    // before the folder goes. A Shown is a local of the test body and is gone before either.
    FixtureFolder folder;
    Extensions extensions;
};

const PageKind kKinds[] = {PageKind::Upright, PageKind::Turned, PageKind::Cropped};

// A 300 × 400 page (object 3) holding the annotation dictionaries, objects 4 on; its path.
std::filesystem::path onePageWith(FixtureFolder& folder, const std::string& name, const std::vector<std::string>& annots)
{
    std::string refs;
    // For two annotations this gives "4 0 R 5 0 R", and for none an empty array. The numbers hold
    // because the catalog, the page tree and the page take 1 to 3.
    for (size_t i = 0; i < annots.size(); ++i)
        refs += (i ? " " : "") + std::to_string(4 + i) + " 0 R";
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Annots [" + refs + "] >>"};
    // Must follow the page directly and keep the order of the list, or the references in /Annots
    // would point at the wrong objects.
    objects.insert(objects.end(), annots.begin(), annots.end());
    folder.writeFile(name, orlo::test::pdfFromObjects(objects));
    return folder.file(name);
}

}  // namespace

TEST_F(AnnotatingGesturesTest, ShapesByClickAndByDrag)
{
    // Three pages, four types and two ways of making them give 24 runs. Each has its own document
    // and view, so the page and the undo history start empty every time.
    for (const PageKind kind : kKinds) {
        for (const int64_t type : {6, 7, 4, 5}) {
            for (const bool byDrag : {false, true}) {
                const std::string what = std::string(nameOf(kind)) + " type " + std::to_string(type) + (byDrag ? " drag" : " click");
                Shown shown(folder, kind);
                TPDFListView& view = shown.view;
                shown.choose(type);
                view.setContinueAddAnnotation(true);
                const QPointF from = shown.inBox(100, 200);
                const QPointF to = shown.inBox(160, 160);
                if (byDrag)
                    shown.drag(from, to);
                else
                    shown.click(from);
                const auto list = shown.annotations();
                // Asserted rather than expected, because taking the front of an empty list would
                // be undefined.
                ASSERT_EQ(list.size(), 1u) << what;
                const auto made = list.front();
                EXPECT_EQ(view.activeAnnotation(), made) << what;
                const QRectF bounds = made->bounds();
                const QRectF box = shown.box();
                EXPECT_TRUE(box.contains(bounds)) << what;
                // Lines are judged by their two ends, which keep the direction of the drag. The
                // bounds of the other shapes don't show where the drag began.
                if (auto* line = dynamic_cast<TPDFLineAnnotation*>(made.get())) {
                    if (byDrag) {
                        EXPECT_NEAR(line->startPoint().x(), from.x(), 1) << what;
                        EXPECT_NEAR(line->startPoint().y(), from.y(), 1) << what;
                        EXPECT_NEAR(line->endPoint().x(), to.x(), 1) << what;
                        EXPECT_NEAR(line->endPoint().y(), to.y(), 1) << what;
                    } else {
                        // Drawn from the lower left to the upper right as the page is seen.
                        const QSizeF size = view.defaultSizeWithAnnotationType(type, shown.page());
                        // The clicked line is the diagonal of the default size: a size of 30 × 40
                        // would ask for a length of 50. The length is the same whichever way the
                        // page is turned.
                        EXPECT_NEAR(QLineF(line->startPoint(), line->endPoint()).length(),
                                    std::hypot(size.width(), size.height()), 1) << what;
                        // Compared in view coordinates, since on the turned page the page's own
                        // axes don't point right and up. In a widget y grows downwards, so the
                        // start, which is lower on screen, has the larger y.
                        const QPointF seenStart = view.convertPointFromPage(line->startPoint(), shown.page());
                        const QPointF seenEnd = view.convertPointFromPage(line->endPoint(), shown.page());
                        EXPECT_LT(seenStart.x(), seenEnd.x()) << what;
                        EXPECT_GT(seenStart.y(), seenEnd.y()) << what;
                    }
                } else if (byDrag) {
                    // The drag went from (100, 200) to (160, 160), right and down the page. The
                    // bounds begin at the smaller x and the smaller y, (100, 160), and measure 60
                    // × 40.
                    expectNear(bounds, QRectF(100, 160, 60, 40).translated(box.topLeft()), 1, what);
                } else {
                    QSizeF size = view.defaultSizeWithAnnotationType(type, shown.page());
                    // A clicked shape is centred on the press: half the default size is taken off
                    // in each direction.
                    expectNear(bounds, QRectF(from - QPointF(size.width() / 2, size.height() / 2), size), 1, what);
                }
                // One undo step takes the gesture back; the saved file has nothing left.
                waitFor(1);
                ASSERT_TRUE(view.undoManager().undo()) << what;
                EXPECT_TRUE(shown.annotations().empty()) << what;
                EXPECT_TRUE(shown.savedGeometry().isEmpty()) << what;
            }
        }
    }
}

TEST_F(AnnotatingGesturesTest, TextBoxAndNoteByClick)
{
    for (const PageKind kind : kKinds) {
        Shown shown(folder, kind);
        TPDFListView& view = shown.view;
        view.setToolMode(4);
        view.setAnnotationType(3);
        const QPointF p = shown.inBox(40, 150);
        shown.click(p);
        ASSERT_EQ(shown.annotations().size(), 1u) << nameOf(kind);
        const QRectF bounds = shown.annotations().front()->bounds();
        // The box hangs from the press as the page is seen. Upright, y grows upwards, so a box of
        // 200 × 13 pressed at (40, 150) begins at y 137. On the page turned a quarter, page x runs
        // down the screen and page y to the right, so the same look needs 13 × 200 beginning at
        // the press itself.
        const QRectF expected = kind == PageKind::Turned ? QRectF(p.x(), p.y(), 13, 200) : QRectF(p.x(), p.y() - 13, 200, 13);
        expectNear(bounds, expected, 0.01, nameOf(kind));
        // The click has left the new box open for typing. The edit is closed here and the
        // selection emptied below, so that the next click makes a note and doesn't have to end the
        // edit first.
        view.commitEditAnnotationFreeText(nullptr);
        waitFor(1);

        view.setAnnotationType(1);
        view.updateActiveAnnotations({});
        shown.click(shown.inBox(40, 40));
        ASSERT_EQ(shown.annotations().size(), 2u) << nameOf(kind);
        // New annotations go to the end of the page's list, so the back is the one just made.
        EXPECT_TRUE(dynamic_cast<TPDFTextAnnotation*>(shown.annotations().back().get())) << nameOf(kind);
        EXPECT_EQ(view.activeAnnotation(), shown.annotations().back());
    }
}

TEST_F(AnnotatingGesturesTest, MeasuresBuiltClickByClick)
{
    for (const PageKind kind : kKinds) {
        Shown shown(folder, kind);
        TPDFListView& view = shown.view;
        view.setToolMode(4);
        // A distance: the first click leaves a line waiting, whose end follows the pointer; the
        // second click ends it.
        view.setAnnotationType(18);
        const QPointF a = shown.inBox(50, 50), b = shown.inBox(150, 90);
        shown.click(a);
        ASSERT_EQ(shown.annotations().size(), 1u);
        // A plain pointer into an annotation the page keeps. It is good as long as nothing takes
        // the line off the page, and nothing does before its last use below.
        auto* line = dynamic_cast<TPDFLineAnnotation*>(shown.annotations().front().get());
        ASSERT_TRUE(line);
        EXPECT_EQ(view.clickLineAnnotation(), shown.annotations().front());
        // The pointer is 50 to the right of the start and 4 above it. With Shift the end stays on
        // the start's height, y 50 above the box's corner, rather than following to 54.
        shown.hover(shown.inBox(100, 54), Qt::ShiftModifier);
        EXPECT_NEAR(line->endPoint().y(), a.y(), 0.5) << "Shift keeps it level";
        shown.hover(b);
        shown.click(b);
        EXPECT_FALSE(view.clickLineAnnotation());
        EXPECT_NEAR(line->startPoint().x(), a.x(), 0.5);
        EXPECT_NEAR(line->endPoint().x(), b.x(), 0.5);
        EXPECT_NEAR(line->endPoint().y(), b.y(), 0.5);
        EXPECT_EQ(view.activeAnnotation(), shown.annotations().front());

        // A perimeter: three clicks, the pointer moving between them, a double click to end.
        view.updateActiveAnnotations({});
        view.setAnnotationType(20);
        const QPointF corners[] = {shown.inBox(30, 200), shown.inBox(120, 200), shown.inBox(120, 300)};
        shown.click(corners[0]);
        // Empties the selection only. The perimeter being built is held apart from it, in
        // clickPolylineAnnotation, so the next click still adds to it.
        view.updateActiveAnnotations({});
        for (const QPointF& p : {corners[1], corners[2]}) {
            shown.hover(p);
            shown.click(p);
        }
        // Repeats the place of the last click, as a real double click does. It ends the perimeter
        // without adding a point, which is why three are expected below and not four.
        shown.press(corners[2], Qt::NoModifier, true);
        shown.release(corners[2]);
        EXPECT_FALSE(view.clickPolylineAnnotation());
        auto polyline = std::dynamic_pointer_cast<TPDFPolylineAnnotation>(shown.annotations().back());
        ASSERT_TRUE(polyline) << nameOf(kind);
        ASSERT_TRUE(polyline->savePoints());
        EXPECT_EQ(polyline->savePoints()->size(), 3) << nameOf(kind);

        // A polygon area needs three corners: with two, the double click takes it away.
        for (const int corners : {2, 3}) {
            view.updateActiveAnnotations({});
            view.setAnnotationType(19);
            // Counted anew on each turn, since the page already holds the distance, the perimeter
            // and, on the second turn, whatever the first one left.
            const size_t count = shown.annotations().size();
            const QPointF ring[] = {shown.inBox(150, 200), shown.inBox(250, 200), shown.inBox(250, 300)};
            shown.click(ring[0]);
            view.updateActiveAnnotations({});
            // The first corner was set by the click above, so this adds the others: one when two
            // corners are wanted, two when three are. The double click then falls on the last
            // corner used.
            for (int i = 1; i < corners; ++i) {
                shown.hover(ring[i]);
                shown.click(ring[i]);
            }
            shown.press(ring[corners - 1], Qt::NoModifier, true);
            shown.release(ring[corners - 1]);
            EXPECT_FALSE(view.clickPolygonAnnotation());
            EXPECT_EQ(shown.annotations().size(), corners == 3 ? count + 1 : count) << nameOf(kind) << " " << corners;
        }

        // A rectangle area: two clicks give its corners.
        view.updateActiveAnnotations({});
        view.setAnnotationType(17);
        shown.click(shown.inBox(200, 50));
        shown.hover(shown.inBox(250, 120));
        shown.click(shown.inBox(250, 120));
        auto area = std::dynamic_pointer_cast<TPDFPolygonAnnotation>(shown.annotations().back());
        ASSERT_TRUE(area && area->savePoints());
        EXPECT_EQ(area->savePoints()->size(), 4);
        // Two clicks give four saved points. The rectangle around them runs from (200, 50) to
        // (250, 120), so it measures 50 × 70.
        const QRectF rect = TPDFListView::borderRecctForSavePoints(
            std::vector<QPointF>(area->savePoints()->begin(), area->savePoints()->end()));
        expectNear(rect, QRectF(shown.inBox(200, 50), QSizeF(50, 70)), 1, nameOf(kind));
        EXPECT_FALSE(view.clickSquareFronPolygonAnnotation());
        EXPECT_FALSE(shown.savedGeometry().isEmpty());
    }
}

TEST_F(AnnotatingGesturesTest, MoveAndEveryHandleWithUndo)
{
    // The expected bounds follow from a square at (50, 50) of 60 × 40 whose handle is dragged by
    // (10, 10). The edges a handle doesn't hold stay put: bottom-left moves the corner to (60, 60)
    // and leaves the right edge at 110 and the top at 90, so 50 × 30 remain; bottom ignores the
    // sideways part. The names go by page coordinates, not by how a turned page looks.
    struct Handle {
        const char* what;
        QPointF grab;  // relative to the frame (bounds grown by 5)
        QRectF expected;
    } handles[] = {
        {"bottom-left", {0, 0}, {60, 60, 50, 30}},   {"bottom", {35, 0}, {50, 60, 60, 30}},
        {"bottom-right", {70, 0}, {50, 60, 70, 30}}, {"right", {70, 25}, {50, 50, 70, 40}},
        {"top-right", {70, 50}, {50, 50, 70, 50}},   {"top", {35, 50}, {50, 50, 60, 50}},
        {"top-left", {0, 50}, {60, 50, 50, 50}},     {"left", {0, 25}, {60, 50, 50, 40}},
    };
    for (const PageKind kind : kKinds) {
        Shown shown(folder, kind);
        TPDFListView& view = shown.view;
        const QPointF o = shown.box().topLeft();
        auto square = shown.add<TPDFSquareAnnotation>(QRectF(o + QPointF(50, 50), QSizeF(60, 40)));
        waitFor(1);
        // Without the step for adding the square, canUndo can show below that the whole drag made
        // one step.
        view.undoManager().removeAllActions();
        const QStringList before = shown.savedGeometry();

        // A press on an unselected shape and a drag move it.
        shown.drag(o + QPointF(80, 70), o + QPointF(110, 90));
        // The press was on the square's middle and the drag went 30 right and 20 up, which takes
        // the corner from (50, 50) to (80, 70).
        expectNear(square->bounds(), QRectF(o + QPointF(80, 70), QSizeF(60, 40)), 1, nameOf(kind));
        EXPECT_EQ(view.activeAnnotation(), square);
        waitFor(1);
        ASSERT_TRUE(view.undoManager().undo());
        expectNear(square->bounds(), QRectF(o + QPointF(50, 50), QSizeF(60, 40)), 0.01, nameOf(kind));
        EXPECT_EQ(shown.savedGeometry(), before) << nameOf(kind);
        EXPECT_FALSE(view.undoManager().canUndo()) << "one step for the whole drag";

        for (const auto& h : handles) {
            const std::string what = std::string(nameOf(kind)) + " " + h.what;
            // Selected again for each handle, so that the press meets the handles of a selected
            // square. On an unselected one the same press would be the start of a move.
            view.updateActiveAnnotations({square});
            // The frame begins 5 outside the square, at (45, 45), and measures 70 × 50. The
            // top-right handle, at (70, 50) in the frame, is therefore grabbed at (115, 95).
            const QPointF grab = o + QPointF(45, 45) + h.grab;
            shown.drag(grab, grab + QPointF(10, 10));
            expectNear(square->bounds(), h.expected.translated(o), 1, what);
            waitFor(1);
            // Also puts the square back where the table expects it. Without the undo the next
            // handle would start from changed bounds.
            ASSERT_TRUE(view.undoManager().undo()) << what;
            EXPECT_EQ(shown.savedGeometry(), before) << what;
        }

        // Shift keeps the proportions: the bottom-right corner of a 60 × 40 dragged 10 right.
        view.updateActiveAnnotations({square});
        const QPointF corner = o + QPointF(115, 45);
        shown.drag(corner, corner + QPointF(10, 0), Qt::ShiftModifier);
        // The width grows from 60 to 70, so the height grows by the same ratio, from 40 to 46.67.
        // The top edge stays at 90, which puts the lower one at 90 − 46.67 = 43.33.
        expectNear(square->bounds(), QRectF(o + QPointF(50, 43.33), QSizeF(70, 46.67)), 1, nameOf(kind));
        waitFor(1);
        ASSERT_TRUE(view.undoManager().undo());
    }
}

TEST_F(AnnotatingGesturesTest, ShapesStayInsideThePageBox)
{
    for (const PageKind kind : kKinds) {
        Shown shown(folder, kind);
        const QPointF o = shown.box().topLeft();
        auto square = shown.add<TPDFSquareAnnotation>(QRectF(o + QPointF(20, 20), QSizeF(40, 40)));
        // Dragged far past the lower left: it stops the border offset inside the box.
        shown.drag(o + QPointF(40, 40), o + QPointF(-100, -100));
        // The drag asks for 140 left and 140 down, which would put the corner at (−120, −120). It
        // is held at 5 on both axes and the size is unchanged: a move is stopped, not turned into
        // a resize.
        expectNear(square->bounds(), QRectF(o + QPointF(5, 5), QSizeF(40, 40)), 0.01, nameOf(kind));
        // The right edge dragged past the page stops inside it as well.
        const QRectF box = shown.box();
        // After the first drag the square lies at (5, 5), 40 × 40. Its frame ends at x 50 and is
        // halfway up at y 25, so this press takes the right handle. If the drag above ended
        // elsewhere, this point would miss it.
        shown.drag(o + QPointF(50, 25), o + QPointF(box.width() + 100, 25));
        EXPECT_NEAR(square->bounds().right(), box.right() - 5, 1) << nameOf(kind);
    }
}

TEST_F(AnnotatingGesturesTest, LinesByTheirEnds)
{
    Shown shown(folder, PageKind::Cropped);
    TPDFListView& view = shown.view;
    const QPointF o = shown.box().topLeft();
    auto line = annotest::make<TPDFLineAnnotation>(shown.document, QRectF(o + QPointF(20, 20), QSizeF(100, 0)), false);
    // Both ends are set before the line is put on the page, so the view gets the finished line. It
    // is level, so its bounds have no height.
    line->setStartPoint(o + QPointF(20, 20));
    line->setEndPoint(o + QPointF(120, 20));
    view.addAnnotation(line, shown.page());
    view.updateActiveAnnotations({line});
    // Its end with Shift snaps level with the start.
    shown.drag(o + QPointF(120, 20), o + QPointF(160, 28), Qt::ShiftModifier);
    // The pointer ended 8 above the start's height, but the end keeps the start's y exactly, hence
    // the narrow tolerance. The x follows the pointer freely.
    EXPECT_NEAR(line->endPoint().x(), o.x() + 160, 1);
    EXPECT_NEAR(line->endPoint().y(), o.y() + 20, 0.01);
    // The body moves both ends, rounded.
    shown.drag(o + QPointF(60, 20), o + QPointF(70, 40));
    // The line ran from (20, 20) to (160, 20) and was pressed at (60, 20), beyond the reach of
    // either end. Moving it by (10, 20) brings the start to (30, 40).
    EXPECT_NEAR(line->startPoint().x(), o.x() + 30, 1);
    EXPECT_NEAR(line->startPoint().y(), o.y() + 40, 1);
    // Dragged past the box's origin it stops where it still fits, its length kept.
    const double length = QLineF(line->startPoint(), line->endPoint()).length();
    // Asks for 100 to the left, which would put the start at −70. The length, 140 by now, must
    // survive: the line is stopped whole, not cut at the edge.
    shown.drag(o + QPointF(60, 40), o + QPointF(-40, 40));
    EXPECT_GE(line->startPoint().x(), o.x());
    EXPECT_NEAR(QLineF(line->startPoint(), line->endPoint()).length(), length, 0.01);
}

TEST_F(AnnotatingGesturesTest, SelectionWithCtrlRubberBandAndGroupDrags)
{
    for (const PageKind kind : kKinds) {
        Shown shown(folder, kind);
        TPDFListView& view = shown.view;
        const QPointF o = shown.box().topLeft();
        auto a = shown.add<TPDFSquareAnnotation>(QRectF(o + QPointF(40, 40), QSizeF(40, 40)));
        auto b = shown.add<TPDFCircleAnnotation>(QRectF(o + QPointF(120, 60), QSizeF(40, 20)));
        waitFor(1);
        view.undoManager().removeAllActions();
        const QStringList before = shown.savedGeometry();

        // Ctrl adds and takes out.
        shown.click(o + QPointF(60, 60));
        // Both points are the middles of their shapes, (60, 60) for the square and (140, 70) for
        // the circle, so the clicks can't land on a handle.
        shown.click(o + QPointF(140, 70), Qt::ControlModifier);
        EXPECT_EQ(view.activeAnnotations().size(), 2u) << nameOf(kind);
        shown.click(o + QPointF(140, 70), Qt::ControlModifier);
        EXPECT_EQ(view.activeAnnotations(), (TPDFListView::AnnotationList{a})) << nameOf(kind);

        // A rubber band from an empty place takes both.
        view.updateActiveAnnotations({});
        // The band starts where neither shape lies. A press on one of them would have begun a
        // move.
        shown.drag(o + QPointF(20, 20), o + QPointF(200, 200));
        EXPECT_EQ(view.activeAnnotations().size(), 2u) << nameOf(kind);
        EXPECT_TRUE(view.multiplSelectBounds().isEmpty());

        // Dragging the group moves only its outline until the release, then both.
        shown.press(o + QPointF(60, 60));
        shown.dragTo(o + QPointF(60, 60), o + QPointF(80, 70));
        ASSERT_TRUE(view.multiplAnnotationObject());
        // Read between the last move and the release, which is why the gesture is sent here in
        // separate parts.
        expectNear(a->bounds(), QRectF(o + QPointF(40, 40), QSizeF(40, 40)), 0.01, "outline only");
        shown.release(o + QPointF(80, 70));
        EXPECT_FALSE(view.multiplAnnotationObject());
        expectNear(a->bounds(), QRectF(o + QPointF(60, 50), QSizeF(40, 40)), 1, nameOf(kind));
        expectNear(b->bounds(), QRectF(o + QPointF(140, 70), QSizeF(40, 20)), 1, nameOf(kind));
        waitFor(1);
        ASSERT_TRUE(view.undoManager().undo());
        EXPECT_EQ(shown.savedGeometry(), before) << nameOf(kind);

        // Its top-right handle scales both into the larger outline.
        const QRectF outline = TPDFListView::selectionMultipleBoundsWithAnnotations(view.activeAnnotations());
        // The corner with the largest x and y, which is the top right in page coordinates.
        const QPointF handle = outline.topLeft() + QPointF(outline.width(), outline.height());
        shown.drag(handle, handle + QPointF(40, 0));
        // Both shapes were 40 wide, so each must have grown, not only the one by the handle.
        EXPECT_GT(b->bounds().width(), 40) << nameOf(kind);
        EXPECT_GT(a->bounds().width(), 40) << nameOf(kind);
        waitFor(1);
        ASSERT_TRUE(view.undoManager().undo());
        EXPECT_EQ(shown.savedGeometry(), before) << nameOf(kind);
    }
}

TEST_F(AnnotatingGesturesTest, AltDuplicatesAndAltShiftDoesNot)
{
    Shown shown(folder, PageKind::Turned);
    TPDFListView& view = shown.view;
    const QPointF o = shown.box().topLeft();
    auto square = shown.add<TPDFSquareAnnotation>(QRectF(o + QPointF(40, 40), QSizeF(40, 40)));
    waitFor(1);
    view.undoManager().removeAllActions();

    shown.drag(o + QPointF(60, 60), o + QPointF(160, 60), Qt::AltModifier);
    ASSERT_EQ(shown.annotations().size(), 2u);
    expectNear(square->bounds(), QRectF(o + QPointF(40, 40), QSizeF(40, 40)), 0.01, "the original stays");
    // Pressed at x 60 and let go at x 160, so the copy lies 100 to the right of the original. It
    // is found at the end of the page's list.
    expectNear(shown.annotations().back()->bounds(), QRectF(o + QPointF(140, 40), QSizeF(40, 40)), 1, "the copy moved");
    EXPECT_EQ(view.activeAnnotation(), shown.annotations().back());
    waitFor(1);
    ASSERT_TRUE(view.undoManager().undo());
    // A single undo takes back the copy together with its move.
    EXPECT_EQ(shown.annotations().size(), 1u);

    shown.drag(o + QPointF(60, 60), o + QPointF(160, 60), Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown.annotations().size(), 1u);
    expectNear(square->bounds(), QRectF(o + QPointF(140, 40), QSizeF(40, 40)), 1, "moved instead");
}

TEST_F(AnnotatingGesturesTest, TheOwnerIsToldAndTheChangeReported)
{
    // Writes down the calls in their order. Only the order is checked, not the points or the lists
    // passed along.
    struct Owner : TPDFListViewDelegate {
        QStringList calls;
        void PDFListViewMobileAnnotationBegan(const QPointF&, TPDFListView*, const TPDFListView::AnnotationList&) override
        {
            calls << "began";
        }
        void PDFListViewMobileAnnotationMove(const QPointF&, TPDFListView*, const TPDFListView::AnnotationList&) override
        {
            // A run of moves counts as one entry. The drag sends four of them, and the test
            // shouldn't depend on how many are passed on.
            if (calls.isEmpty() || calls.back() != "move")
                calls << "move";
        }
        void PDFListViewMobileAnnotationEnd(const QPointF&, TPDFListView*, const TPDFListView::AnnotationList&) override
        {
            calls << "end";
        }
        void PDFListViewDidMouseDown(TPDFListView*) override { calls << "down"; }
    };
    Shown shown(folder, PageKind::Upright);
    TPDFListView& view = shown.view;
    auto owner = std::make_shared<Owner>();
    view.setPdfListViewDelegate(owner);
    auto square = shown.add<TPDFSquareAnnotation>(QRectF(40, 40, 40, 40));
    QList<QVariantMap> reports;
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        TPDFListView::kAnnotationsAttributeHasChangeNotification, &view,
        [&](const orlo::Notification& n) { reports << n.userInfo; });
    waitFor(1);
    // Adding the square may have been reported as well. Waiting and then clearing leaves the list
    // to the drag.
    reports.clear();
    shown.drag({60, 60}, {90, 60});
    // The press is told before the gesture begins, and the end comes within the release, before
    // the event loop runs again. The change reports take that further turn of the loop, which is
    // why they are looked for only after waitFor.
    EXPECT_EQ(owner->calls, (QStringList{"down", "began", "move", "end"}));
    EXPECT_TRUE(reports.isEmpty()) << "reported once the gesture is over";
    waitFor(1);
    ASSERT_FALSE(reports.isEmpty());
    const QVariantMap last = reports.back();
    EXPECT_EQ(last.value("keyPath").toString(), "bounds");
    EXPECT_EQ(last.value("didEnd").toInt(), 1);
    EXPECT_EQ(last.value("object").value<std::shared_ptr<TPDFAnnotation>>(), square);
}

TEST_F(AnnotatingGesturesTest, SmallMovesAreClicks)
{
    Shown shown(folder, PageKind::Upright);
    TPDFListView& view = shown.view;
    view.setToolMode(4);
    view.setAnnotationType(6);
    const QPointF p(100, 100);
    // The short move is measured in this unit rather than in fixed page units, so that its size
    // follows the scale at which the page is laid out.
    const double unit = unitWidthOnPage(view, shown.page());
    shown.press(p);
    shown.dragTo(p, p + QPointF(1.5 * unit, -1.5 * unit));
    shown.release(p + QPointF(1.5 * unit, -1.5 * unit));
    ASSERT_EQ(shown.annotations().size(), 1u);
    const QSizeF size = view.defaultSizeWithAnnotationType(6, shown.page());
    // Taken as a drag, the shape would be just 1.5 units wide. The default width shows that the
    // gesture counted as a click.
    EXPECT_NEAR(shown.annotations().front()->bounds().width(), size.width(), 0.01) << "made by a click";
}

TEST_F(AnnotatingGesturesTest, HoverFollowsTheTool)
{
    Shown shown(folder, PageKind::Upright);
    TPDFListView& view = shown.view;
    auto square = shown.add<TPDFSquareAnnotation>(QRectF(40, 40, 40, 40));
    shown.hover({60, 60});
    EXPECT_EQ(view.hoverAnnotation(), square);
    shown.hover({200, 200});
    EXPECT_FALSE(view.hoverAnnotation());
    // A note shows its text in a hint after a short rest.
    auto note = shown.add<TPDFTextAnnotation>(QRectF(150, 150, 20, 20));
    note->setContents("Hello there");
    shown.hover({160, 160});
    // The hint may not have been created yet, so the pointer is checked before its visibility.
    EXPECT_FALSE(view.hoverPopOver() && view.hoverPopOver()->isVisible()) << "not at once";
    waitFor(400);
    ASSERT_TRUE(view.hoverPopOver());
    EXPECT_TRUE(view.hoverPopOver()->isVisible());
    shown.hover({250, 300});
    EXPECT_FALSE(view.hoverPopOver() && view.hoverPopOver()->isVisible());

    view.setToolMode(4);
    view.setAnnotationType(14);
    // The same point over the square hovered at the start of this test; only the tool is different
    // now.
    shown.hover({60, 60});
    EXPECT_FALSE(view.hoverAnnotation()) << "nothing hovers under the ink tool";
}

TEST_F(AnnotatingGesturesTest, HandToolPansAndEmptyTextBoxesGo)
{
    Shown shown(folder, PageKind::Upright);
    TPDFListView& view = shown.view;
    // Enlarged first, so that the page is higher than the view and the scroll bar has somewhere to
    // go. At a scale where the page fits, a pan would leave its value unchanged.
    view.setScaleFactor(3);
    waitFor(60);
    view.setToolMode(1);
    QScrollBar* vertical = view.documentView()->verticalScrollBar();
    const int before = vertical->value();
    shown.drag({150, 350}, {150, 390});
    EXPECT_NE(vertical->value(), before) << "the page follows the hand";
    EXPECT_TRUE(shown.annotations().empty());

    // A text box being typed into keeps a text; one left with a single space goes at the next
    // click outside it.
    view.setScaleFactor(1);
    view.setToolMode(0);
    waitFor(60);
    for (const QString& text : {QStringLiteral("kept"), QStringLiteral(" ")}) {
        auto box = shown.add<TPDFFreeTextAnnotation>(QRectF(40, 300, 120, 30));
        box->setContents(text);
        view.updateActiveAnnotations({box});
        view.editAnnotation(box);
        ASSERT_TRUE(view.isEditWithCurrentFreeText(box));
        // Outside the box, which covers x 40 to 160 and y 300 to 330. The click ends the typing,
        // and that is when the text is judged.
        shown.click({200, 100});
        EXPECT_FALSE(view.isEditWithCurrentFreeText(box));
        const auto list = shown.annotations();
        // One comparison serves both turns: the box must still be on the page for "kept" and must
        // be gone for the single space.
        EXPECT_EQ(std::find(list.begin(), list.end(), box) != list.end(), text == "kept") << text.toStdString();
    }
}

TEST_F(AnnotatingGesturesTest, AltSwitchesAreaZoomOutWithoutMoving)
{
    Shown shown(folder, PageKind::Upright);
    TPDFListView& view = shown.view;
    view.setToolMode(5);
    // As the window system sends them: the state before the key, which Qt turns into the state after.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &down);
    EXPECT_TRUE(view.selectZoomToolModeZoomOut());
    // Kept to be compared with the later cursor. The comparison goes by the pixels, through
    // toImage.
    const QPixmap zoomOut = view.cursor().pixmap();
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(&view, &up);
    EXPECT_FALSE(view.selectZoomToolModeZoomOut());
    EXPECT_NE(view.cursor().pixmap().toImage(), zoomOut.toImage()) << "the zoom-in cursor again";
}

TEST_F(AnnotatingGesturesTest, RotationTipShowsTheAngle)
{
    Shown shown(folder, PageKind::Upright);
    TPDFListView& view = shown.view;
    const QRectF onPage(100, 100, 60, 40);
    view.updateRotateTipViewPositionForAngle(45.4, view.convertRectFromPage(onPage, shown.page()), shown.page());
    ASSERT_TRUE(view.rotateTipView());
    // The angle is rounded to the nearest whole degree, not cut: 45.4 shows as 45 and, below,
    // −12.6 as −13, where cutting would give −12.
    EXPECT_EQ(view.rotateTipText(), QString::fromUtf8("45°"));
    EXPECT_TRUE(view.rotateTipView()->isVisible());
    view.scheduleRemoveRotateTipView(10);
    // Removed by its timer: wait for it, however busy the machine is.
    for (int waited = 0; waited < 2000 && view.rotateTipView(); waited += 20)
        waitFor(20);
    EXPECT_FALSE(view.rotateTipView());
    // A press takes it away at once.
    view.updateRotateTipViewPositionForAngle(-12.6, view.convertRectFromPage(onPage, shown.page()), shown.page());
    EXPECT_EQ(view.rotateTipText(), QString::fromUtf8("-13°"));
    shown.click({250, 350});
    EXPECT_FALSE(view.rotateTipView());
}

TEST_F(AnnotatingGesturesTest, SelectedTextDragsOutOnlyWhereCopyingIsAllowed)
{
    const auto plain = folder.makePdf("text.pdf", 1, 300, 400);
    const auto locked = folder.file("no-copy.pdf");
    // Makes a copy of the same document with the right to extract text withdrawn, so the two runs
    // differ in that permission and not in their text.
    ASSERT_EQ(orlo::test::runTool({"qpdf", "--encrypt", "", "owner", "256", "--extract=n", "--", plain.string(),
                                   locked.string()})
                  .exitCode,
              0);
    for (const bool copying : {true, false}) {
        Shown shown(folder, copying ? plain : locked);
        TPDFListView& view = shown.view;
        ASSERT_EQ(shown.document->allowsCopying(), copying);
        QStringList dragged;
        // A recorder stands in for the real drag, so the test can see which text would leave the
        // view, and how often, without a drag and drop taking place.
        view.setTextDragStarter([&](TPDFListView&, const QString& text) { dragged << text; });
        // An assertion that fails in here leaves the lambda only, not the test; the failure is
        // still recorded.
        const auto select = [&] {
            view.setCurrentSelection(shown.page()->selectionForRect(QRectF(60, 320, 120, 40)));
            ASSERT_TRUE(view.currentSelection());
        };
        select();
        const QPointF inside = view.currentSelection()->boundsForPage(shown.page()).center();
        // A click inside the selection is the kit's: it drags nothing.
        shown.click(inside);
        EXPECT_TRUE(dragged.isEmpty());
        // Selected once more, because the click may have changed the selection the drag is meant
        // to start from.
        select();
        shown.drag(inside, inside + QPointF(0, -60));
        if (copying) {
            ASSERT_EQ(dragged.size(), 1);
            EXPECT_TRUE(dragged.front().contains("Page")) << dragged.front().toStdString();
        } else {
            EXPECT_TRUE(dragged.isEmpty()) << "a document that forbids copying lets no text out";
        }
    }
}

TEST_F(AnnotatingGesturesTest, KnobTurnsAStampTo45WithShift)
{
    for (const PageKind kind : kKinds) {
        Shown shown(folder, kind);
        TPDFListView& view = shown.view;
        const QPointF o = shown.box().topLeft();
        auto stamp = shown.add<TPDFStampAnnotation>(QRectF(o + QPointF(100, 100), QSizeF(60, 40)));
        ASSERT_TRUE(stamp && stamp->page()) << nameOf(kind);
        view.updateActiveAnnotations({stamp});
        waitFor(1);
        view.undoManager().removeAllActions();
        // The knob sits out from the middle of the edge that is on top as the page is seen.
        const Ext& ext = Ext::extensionFor(*stamp);
        // Remembered rather than taken to be 0, so the undo is checked against whatever rotation
        // the stamp has on this kind of page.
        const int64_t before = stamp->annotationRotation();
        std::optional<QPointF> knob;
        const auto points = stamp->saveRectRotationPoints().value_or(std::vector<QPointF>());
        // The knob isn't placed by a fixed number. For each edge its midpoint and a point 20 away
        // from it are tried, and the first one answering with the rotation bit is taken. The
        // answer is tested as a bit mask, since a handle value can carry more than one flag.
        for (const auto& k : Ext::calculateMidpointsAndOffsets(Ext::extractCornersFrom(points), stamp->bounds().center(), 20))
            for (const std::optional<QPointF>& p : {std::optional<QPointF>(k.midpoint), k.offsetBottomPoint})
                if (p && !knob && (ext.resizeHandleForPoint(*stamp, *p, view.scaleFactor()) & kTPDFResizeHandleRotation))
                    knob = *p;
        ASSERT_TRUE(knob) << nameOf(kind);
        // The pointer taken 50 degrees to the left of straight up, Shift held: 45.
        const QPointF centre = stamp->bounds().center();
        // The target is 60 from the centre. At 50 degrees it lies about 46 to the left and 38.6 up
        // in page coordinates. Without Shift the turn would be near 50, so a result of exactly 45
        // shows the snapping.
        const double r = 50 * M_PI / 180, reach = 60;
        const QPointF to = centre + QPointF(-reach * std::sin(r), reach * std::cos(r));
        shown.press(*knob, Qt::ShiftModifier);
        shown.dragTo(*knob, to, Qt::ShiftModifier);
        ASSERT_TRUE(view.rotateTipView()) << nameOf(kind);
        EXPECT_EQ(view.rotateTipText(), QString::fromUtf8("45°"));
        shown.release(to, Qt::ShiftModifier);
        EXPECT_EQ(stamp->annotationRotation(), 45) << nameOf(kind);
        waitFor(1);
        ASSERT_TRUE(view.undoManager().undo());
        EXPECT_EQ(stamp->annotationRotation(), before) << nameOf(kind);
        EXPECT_FALSE(view.undoManager().canUndo()) << "one step for the whole turn";
    }
}

TEST_F(AnnotatingGesturesTest, RubberBandTakesWhatTheModeWorksOn)
{
    const auto file = folder.file("fields.pdf");
    folder.writeFile("fields.pdf", orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Annots [4 0 R 5 0 R 6 0 R 7 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (shown) /Rect [20 20 100 40] /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (hidden) /F 2 /Rect [20 60 100 80] /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Link /Rect [120 20 160 40] /A << /S /URI /URI (https://example.org) >> >>",
        "<< /Type /Annot /Subtype /Square /Rect [120 60 160 80] >>",
    }));
    Shown shown(folder, file);
    TPDFListView& view = shown.view;
    ASSERT_EQ(shown.annotations().size(), 4u);
    const auto subtypes = [&] {
        // Sorted, so the check doesn't depend on the order in which the band picks annotations up.
        QStringList kinds;
        for (const auto& a : view.activeAnnotations())
            kinds << a->type();
        kinds.sort();
        return kinds;
    };
    // Outside form mode: neither the fields nor the link.
    shown.drag({10, 10}, {200, 120});
    EXPECT_EQ(subtypes(), (QStringList{"Square"}));
    // In form mode: the fields only, the hidden one too.
    view.setToolMode(6);
    view.updateActiveAnnotations({});
    shown.drag({10, 10}, {200, 120});
    EXPECT_EQ(view.activeAnnotations().size(), 2u);
    for (const auto& a : view.activeAnnotations())
        EXPECT_TRUE(dynamic_cast<TPDFWidgetAnnotation*>(a.get())) << a->type().toStdString();
    // A click on a field in form mode selects it and gives it no text entry.
    view.updateActiveAnnotations({});
    shown.click({60, 30});
    ASSERT_EQ(view.activeAnnotations().size(), 1u);
    // The point lies in the rectangle of the first entry in /Annots, which the page keeps at the
    // front of its list.
    EXPECT_EQ(view.activeAnnotation(), shown.annotations().front());
    EXPECT_FALSE(view.isEditFormText());
}

TEST_F(AnnotatingGesturesTest, FillAndSignMarksByClickAndByDrag)
{
    for (const PageKind kind : kKinds) {
        for (const int64_t type : {200, 201, 202, 203, 204, 205, 206, 207}) {
            for (const bool byDrag : {false, true}) {
                const std::string what = std::string(nameOf(kind)) + " type " + std::to_string(type) + (byDrag ? " drag" : " click");
                Shown shown(folder, kind);
                TPDFListView& view = shown.view;
                shown.choose(type);
                const QPointF from = shown.inBox(100, 200);
                if (byDrag)
                    shown.drag(from, shown.inBox(160, 160));
                else
                    shown.click(from);
                // Called for all the types alike. Some of them are text boxes, and a drag or click
                // on those may leave one open for typing.
                view.commitEditAnnotationFreeText(nullptr);
                const auto list = shown.annotations();
                ASSERT_EQ(list.size(), 1u) << what;
                const auto made = list.front();
                EXPECT_EQ(view.activeAnnotation(), made) << what;
                // The types fall into two families: 201 to 205 are marks, while 200, 206 and 207
                // are texts. The two classes name their type differently, and in the file the
                // first become stamps and the second free texts.
                if (type >= 201 && type <= 205) {
                    auto* mark = dynamic_cast<CSelfSignAnnotation*>(made.get());
                    ASSERT_TRUE(mark) << what;
                    EXPECT_EQ(mark->annotationType(), type) << what;
                } else {
                    auto* text = dynamic_cast<CSelfSignAnnotationFreeText*>(made.get());
                    ASSERT_TRUE(text) << what;
                    EXPECT_EQ(text->subType(), type) << what;
                }
                const QRectF bounds = made->bounds();
                EXPECT_TRUE(shown.box().contains(bounds)) << what;
                EXPECT_GT(bounds.width() * bounds.height(), 0) << what;
                // Only the click has a fixed place to compare with. Type 200 is left out here and
                // checked just for lying inside the page.
                if (!byDrag && type >= 201) {
                    // A mark clicked on the page is centred on the press, a text hangs from it.
                    if (type <= 205)
                        EXPECT_NEAR(bounds.center().x(), from.x(), 1) << what;
                    else
                        EXPECT_NEAR(bounds.left(), from.x(), 1) << what;
                }
                // The saved file holds it; one undo takes the gesture back.
                const QStringList saved = shown.savedGeometry();
                ASSERT_EQ(saved.size(), 1) << what;
                EXPECT_TRUE(saved.front().startsWith(type >= 201 && type <= 205 ? "/Stamp" : "/FreeText")) << what;
                waitFor(1);
                ASSERT_TRUE(view.undoManager().undo()) << what;
                EXPECT_TRUE(shown.annotations().empty()) << what;
            }
        }
    }
}

TEST_F(AnnotatingGesturesTest, ADateNearTheRightEdgeKeepsItsWholeDateOnOneLine)
{
    // Pressed a few points from the right edge, by click and by a short drag along the edge:
    // the date is as wide as its text, moved left into the page, never wrapped.
    for (const PageKind kind : {PageKind::Upright, PageKind::Cropped}) {
        for (const bool byDrag : {false, true}) {
            const std::string what = std::string(nameOf(kind)) + (byDrag ? " drag" : " click");
            Shown shown(folder, kind);
            TPDFListView& view = shown.view;
            shown.choose(207);
            const QRectF box = shown.box();
            // On a box 300 wide this is x 294, leaving 6 for a text that needs far more. The short
            // drag goes on to 299, which asks for a width of only 5.
            const QPointF from = shown.inBox(box.width() - 6, 200);
            if (byDrag)
                shown.drag(from, shown.inBox(box.width() - 1, 190));
            else
                shown.click(from);
            view.commitEditAnnotationFreeText(nullptr);
            const auto list = shown.annotations();
            ASSERT_EQ(list.size(), 1u) << what;
            auto* date = dynamic_cast<CSelfSignAnnotationFreeText*>(list.front().get());
            ASSERT_TRUE(date) << what;
            ASSERT_FALSE(date->contents().isEmpty()) << what;
            // Measured with 500 to spare, so the text stays on one line. This gives the width and
            // height the date needs when it isn't wrapped.
            const QSizeF line = view.getValidFreetText(list.front(), QRectF(0, 0, 500, 0)).size();
            const QRectF bounds = date->bounds();
            EXPECT_TRUE(box.contains(bounds)) << what;
            EXPECT_GE(bounds.width() + 0.01, line.width()) << what << " " << date->contents().toStdString();
            // Measured again at the width the annotation really got. The same height means no
            // second line was needed; a wrapped date would come out higher.
            EXPECT_NEAR(view.getValidFreetText(list.front(), bounds).height(), line.height(), 0.01) << what;
        }
    }
}

TEST_F(AnnotatingGesturesTest, AMarkTurnedByItselfIsLaidAcrossAfterTheDrag)
{
    Shown shown(folder, PageKind::Upright);
    TPDFListView& view = shown.view;
    view.setToolMode(4);
    view.setAnnotationType(204);
    // The line mark made at the press takes a quarter turn of its own before the drag ends.
    shown.press({100, 100});
    shown.dragTo({100, 100}, {140, 90});
    auto* mark = dynamic_cast<CSelfSignAnnotation*>(view.activeAnnotation().get());
    ASSERT_TRUE(mark);
    mark->updateAnnotationRotation(90);
    // Read after the rotation is set but before the release, so the difference to the bounds at
    // the end is what the release did.
    const QRectF dragged = mark->bounds();
    shown.release({140, 90});
    EXPECT_EQ(mark->annotationRotation(), 90);
    // Width and height change places around the same centre: 40 × 10 would become 10 × 40.
    QRectF across(0, 0, dragged.height(), dragged.width());
    across.moveCenter(dragged.center());
    expectNear(mark->bounds(), across, 0.01, "same centre, sides exchanged");
}

TEST_F(AnnotatingGesturesTest, CustomStampLinesAreMadeAtThePress)
{
    const struct {
        // One row for each kind of line. The kind with no text is the one left open for typing,
        // and the role is what the finished annotation reports about itself.
        const char* kind;
        bool onCanvas;
        QString text, role;
    } cases[] = {
        {"4", true, "ID 0042", "idText"},
        {"3", true, "2026-12-20", "dateText"},
        {"2", true, QString(), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Shown shown(folder, PageKind::Upright);
        TPDFListView& view = shown.view;
        view.setToolMode(4);
        view.setAnnotationType(3);
        // The kind and the text are set before the mouse goes down, because the line is finished
        // at the press and later values would come too late for it.
        view.setIsCustomStampType(c.onCanvas ? "1" : "0");
        view.setCustomStampAnnotationType(c.kind);
        view.setCustomStampTextValue(c.text);
        const QPointF p(60, 300);
        // No drag follows the press: moving the pointer changes nothing.
        shown.drag(p, p + QPointF(120, -80));
        ASSERT_EQ(shown.annotations().size(), 1u);
        const auto line = shown.annotations().front();
        EXPECT_EQ(view.activeAnnotation(), line);
        EXPECT_EQ(TPDFFreeTextAnnotationExtension::customStampAnnotationType(*line), c.role);
        const QRectF bounds = line->bounds();
        EXPECT_NEAR(bounds.left(), p.x(), 0.01);
        if (c.text.isEmpty()) {
            EXPECT_NEAR(bounds.width(), 200, 0.01) << "kept as made";
        } else {
            EXPECT_EQ(line->contents(), c.text);
            // Measured with 500 to spare, so the width is that of the text on a single line. The
            // box is 5 wider than this, and the height checks below take off the same 5.
            const QRectF fitted = view.getValidFreetText(line, QRectF(bounds.topLeft(), QSizeF(500, 30)));
            EXPECT_NEAR(bounds.width(), fitted.width() + 5, 0.01);
            EXPECT_LT(bounds.width(), 200) << "fitted to its text";
            // One line of the box's font, measured in points as the page is.
            const double size = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(line)->zcFontSize();
            // The limits let one line through and not two: at a size of 12 the height must be
            // between 10.8 and 19.2.
            EXPECT_GT(bounds.height() - 5, 0.9 * size);
            EXPECT_LT(bounds.height() - 5, 1.6 * size);
        }
        auto box = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(line);
        EXPECT_EQ(view.isEditWithCurrentFreeText(box), c.text.isEmpty()) << "date and identifier lines are not typed into";
        view.commitEditAnnotationFreeText(nullptr);
        EXPECT_EQ(shown.savedGeometry().size(), 1);
    }
}

TEST_F(AnnotatingGesturesTest, HoverWaitsOutScrollingAndShowsRedactionsApplied)
{
    Shown shown(folder, onePageWith(folder, "hover.pdf",
                                    {"<< /Type /Annot /Subtype /Redact /Rect [20 20 100 60] >>",
                                     "<< /Type /Annot /Subtype /Square /Rect [150 20 200 60] >>"}));
    TPDFListView& view = shown.view;
    ASSERT_EQ(shown.annotations().size(), 2u);
    auto redaction = std::dynamic_pointer_cast<TPDFRedactAnnotation>(shown.annotations().front());
    ASSERT_TRUE(redaction);
    const auto square = shown.annotations().back();

    // While the pages scroll the pointer changes nothing; once the scroll ended it hovers again.
    for (const int64_t state : {0, 1}) {
        // Each state is followed by a hover, as it is the move that is ignored. Scrolling, zooming
        // and rendering are each put back to the value that allows hovering before the next one is
        // tried, so a result has a single cause.
        view.setScrollState(state);
        shown.hover({175, 40});
        EXPECT_FALSE(view.hoverAnnotation()) << "scroll state " << state;
    }
    view.setScrollState(2);
    view.setScaleState(1);
    shown.hover({175, 40});
    EXPECT_FALSE(view.hoverAnnotation()) << "while zooming";
    view.setScaleState(2);
    // Nor while the GPU page view renders a pass.
    CMetalShared::metalShared().setRenderType(2);
    shown.hover({175, 40});
    EXPECT_FALSE(view.hoverAnnotation()) << "while a pass renders";
    // The object is shared by the process, so this also matters after the test: with the value 2
    // left in it, later tests would find that nothing hovers.
    CMetalShared::metalShared().setRenderType(3);
    shown.hover({175, 40});
    EXPECT_EQ(view.hoverAnnotation(), square);

    // The first move onto a redaction hovers it; resting on it shows it applied.
    shown.hover({60, 40});
    EXPECT_EQ(view.hoverAnnotation(), redaction);
    EXPECT_FALSE(redaction->drawRedactionsAsRedacted());
    // A second move, by one unit, still on the redaction. The first only made it the hovered one;
    // a move that finds it already hovered shows it applied.
    shown.hover({61, 41});
    EXPECT_TRUE(redaction->drawRedactionsAsRedacted());
    shown.hover({175, 40});
    EXPECT_FALSE(redaction->drawRedactionsAsRedacted()) << "off once the pointer left it";
    shown.hover({60, 40});
    shown.hover({61, 41});
    ASSERT_TRUE(redaction->drawRedactionsAsRedacted());
    QEvent leave(QEvent::Leave);
    // Leaving is an event of its own, with no move to a free place. Without handling it the
    // redaction would stay shown as applied while the pointer is elsewhere.
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(redaction->drawRedactionsAsRedacted()) << "off once the pointer left the view";
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(AnnotatingGesturesTest, ALinkToAPageShowsItsTargetInTheImageTip)
{
    Shown shown(folder, onePageWith(folder, "link.pdf",
                                    {"<< /Type /Annot /Subtype /Link /Rect [20 20 100 60] /Dest [3 0 R /XYZ 0 400 0] >>"}));
    TPDFListView& view = shown.view;
    // There is one tip window for the process. It is hidden and its context cleared before the
    // test, so an older context can't pass for this link's, and again at the end for the tests
    // that follow.
    auto& tip = ZQImageToolTipWindow::shared();
    tip.orderOut();
    tip.context = nullptr;
    view.setToolMode(8);
    view.setAnnotationType(2);
    shown.hover({60, 40});
    ASSERT_TRUE(tip.context);
    ASSERT_TRUE(tip.context->toolTipImage()) << "a picture of the target page";
    // The window may still be waiting for its delay to pass, so pending counts as well as visible.
    EXPECT_TRUE(tip.isShowPending() || tip.isVisible());
    // Off the link the tip goes.
    shown.hover({200, 300});
    EXPECT_FALSE(tip.isShowPending());
    tip.orderOut();
    tip.context = nullptr;
}

TEST_F(AnnotatingGesturesTest, TheSlideShowPenCursor)
{
    Shown shown(folder, PageKind::Upright);
    TPDFListView& view = shown.view;
    // Reads the colour in the middle of the cursor's picture, where the dot of the slide show has
    // to be.
    const auto centreColour = [&] {
        const QImage image = view.cursor().pixmap().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    ZQWindowInteractionState::setInteractionMode(&view, ZQInteractionMode::presentation);
    // The cursor is chosen when the pointer moves. Each change of mode in this test is therefore
    // followed by a hover, each time at a new place.
    shown.hover({150, 200});
    EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(view.cursor().hotSpot(), QPoint(8, 8));
    EXPECT_EQ(centreColour(), QColor(Qt::red)) << "a red dot without the pen";

    // The drawing view has to exist before drawing mode is entered.
    ZQDrawView* pen = CreatePresentationDrawView(view);
    ASSERT_TRUE(pen);
    enterPresentationDrawMode(view);
    ASSERT_TRUE(isEnterPresentationDrawMode(view));
    shown.hover({150, 210});
    EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
    EXPECT_NE(centreColour(), QColor(Qt::red)) << "the pen while drawing";
    // Kept so that the last two checks can tell by the pixels whether the pen cursor is still
    // shown, once out of the slide show and once after drawing has ended.
    const QImage penCursor = view.cursor().pixmap().toImage();

    // Out of the slide show the pen cursor stays only while the pen is out.
    ZQWindowInteractionState::setInteractionMode(&view, ZQInteractionMode::normal);
    shown.hover({150, 220});
    EXPECT_EQ(view.cursor().pixmap().toImage(), penCursor);
    exitPresentationDrawMode(view);
    shown.hover({150, 230});
    EXPECT_NE(view.cursor().pixmap().toImage(), penCursor);
}
