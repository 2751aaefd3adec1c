// The page's context menu as the view prepares it, the validation of the view's items, and the
// commands the menu sends: stacking, colours, straight lines, fitted text boxes, display modes
// and zooms.
#include "PageViewTestSupport.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "pdfview/TPDFListViewDelegate.h"
#include "platform/MenuValidation.h"
#include "platform/NotificationCenter.h"

#include <QAction>
#include <QContextMenuEvent>

#include <gtest/gtest.h>

using namespace pageviewtest;
using LV = TPDFListView;

namespace {

// Stands in for the owner that would show the menu. It counts the requests and keeps the move flag
// of the latest one, so moving means something only once menus is above zero.
struct MenuOwner : TPDFListViewDelegate {
    int menus = 0;
    bool moving = false;
    bool PDFListViewMenuForEvent(TPDFListView*, QMouseEvent*, QMenu* menu, bool isMoveSelectAnno) override
    {
        ++menus;
        moving = isMoveSelectAnno;
        return menu != nullptr;
    }
};

// Declares shown first because pointer is built from its view and page.
struct MenuView {
    ShownView shown;
    std::shared_ptr<MenuOwner> owner = std::make_shared<MenuOwner>();
    PagePointer pointer{shown.view, shown.page()};

    MenuView() { shown.view.setPdfListViewDelegate(owner); }
    TPDFListView& view() { return shown.view; }
    // Turns the page point into a view point and hands the view a context menu event directly.
    // sendEvent returns only after the event has been handled, so a test can read the owner and
    // the selection straight away.
    void rightClick(const QPointF& onPage)
    {
        const QPointF at = pointer.at(onPage);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at.toPoint(), shown.view.mapToGlobal(at.toPoint()));
        QCoreApplication::sendEvent(&shown.view, &event);
    }
    // Makes an action that carries a command name for the validation and, if given, data for the
    // command. The view is its parent and deletes it, so tests need not. Without data the variant
    // is invalid, which stands for an item that carries nothing.
    QAction* item(const QString& action, const QVariant& data = {})
    {
        auto* made = new QAction(&shown.view);
        orlo::MenuValidation::setItem(*made, action);
        made->setData(data);
        return made;
    }
    // Packs the page and the annotation under the keys the stacking commands look up; an item
    // without them is refused by the validation.
    QVariant stacking(const std::shared_ptr<TPDFAnnotation>& a)
    {
        return QVariantMap{{"page", QVariant::fromValue(shown.page())}, {"annotation", QVariant::fromValue(a)}};
    }
};

}  // namespace

// The owner shows the menu; the view only prepares the click, and not at all with the pen or
// the eraser.
TEST(PageMenu, RightClickSelectsWhatTheToolAllows)
{
    // menu says whether the owner is asked for a menu, selected whether the annotation ends up
    // active. They are separate because a click on a link, for instance, still brings a menu while
    // selecting nothing.
    struct Case {
        const char* what;
        int64_t mode, type;
        const char* kind;
        bool menu, selected;
    } cases[] = {
        {"a square in the text tool", 0, 0, "square", true, true},
        {"the pen shows nothing", 4, 14, "square", false, false},
        {"the eraser shows nothing", 4, 16, "square", false, false},
        {"a link is never selected", 0, 0, "link", true, false},
        {"a field outside form mode", 0, 0, "field", true, false},
        {"a field in form mode", 6, 0, "field", true, true},
        {"a highlight in the redaction mode", 9, 0, "highlight", true, false},
        {"a square in the area tool", 3, 0, "square", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenuView menu;
        const auto d = menu.shown.document;
        // Spans x 100 to 160 and y 200 to 240, so the click at (130, 220) falls in the middle of
        // each kind of annotation.
        const QRectF r(100, 200, 60, 40);
        std::shared_ptr<TPDFAnnotation> a;
        if (std::string(c.kind) == "square")
            a = annotest::make<TPDFSquareAnnotation>(d, r);
        else if (std::string(c.kind) == "link")
            a = annotest::make<TPDFLinkAnnotation>(d, r);
        else if (std::string(c.kind) == "field")
            a = annotest::make<TPDFTextWidgetAnnotation>(d, r);
        else {
            auto markup = annotest::make<TPDFMarkupAnnotation>(d, r);
            // The corners run upper left, upper right, lower left, lower right, with y growing
            // upwards, and cover the same rectangle as r.
            markup->setQuadrilateralPoints(QList<QPointF>{{100, 240}, {160, 240}, {100, 200}, {160, 200}});
            a = markup;
        }
        ASSERT_TRUE(a);
        menu.view().setToolMode(c.mode);
        menu.view().setAnnotationType(c.type);
        menu.rightClick({130, 220});
        EXPECT_EQ(menu.owner->menus, c.menu ? 1 : 0);
        const auto active = menu.view().activeAnnotations();
        // The size is tested first so that front() is not called on an empty list; the comparison
        // then asks for this very annotation, not one like it.
        EXPECT_EQ(active.size() == 1 && active.front() == a, c.selected);
        if (c.selected) {
            EXPECT_TRUE(menu.owner->moving) << "the click lies over the selection";
        }
    }
}

TEST(PageMenu, StackingItemsAtTheEndsOfThePage)
{
    MenuView menu;
    const auto d = menu.shown.document;
    // The page keeps annotations in the order they are made, and later ones lie higher: the front
    // of the list is the bottom of the stack and the back is the top.
    const auto bottom = annotest::make<TPDFSquareAnnotation>(d, {10, 10, 20, 20});
    const auto middle = annotest::make<TPDFSquareAnnotation>(d, {40, 10, 20, 20});
    const auto top = annotest::make<TPDFSquareAnnotation>(d, {70, 10, 20, 20});
    // An item is enabled only if the annotation has somewhere to go. The top one cannot rise and
    // the bottom one cannot sink, while the middle one can do both.
    struct Case {
        const char* action;
        std::shared_ptr<TPDFAnnotation> annotation;
        bool enabled;
    } cases[] = {
        {"menuItemClick_BringForward:", top, false},   {"menuItemClick_BringFront:", top, false},
        {"menuItemClick_BringForward:", middle, true}, {"menuItemClick_SendBack:", middle, true},
        {"menuItemClick_SendBackward:", bottom, false}, {"menuItemClick_SendBack:", bottom, false},
        {"menuItemClick_BringFront:", bottom, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(menu.view().validateMenuItem(menu.item(c.action, menu.stacking(c.annotation))), c.enabled) << c.action;
    EXPECT_FALSE(menu.view().validateMenuItem(menu.item("menuItemClick_BringFront:"))) << "no page or annotation carried";

    // Bringing the bottom square to the front moves it to the end of the list, and a single undo
    // must return it to the start.
    menu.view().menuItemClick_BringFront(menu.item("menuItemClick_BringFront:", menu.stacking(bottom)));
    EXPECT_EQ(menu.shown.page()->annotations()->back(), bottom);
    ASSERT_TRUE(menu.view().undoManager().undo());
    EXPECT_EQ(menu.shown.page()->annotations()->front(), bottom);
}

TEST(PageMenu, ValidationOfTheViewsItems)
{
    MenuView menu;
    TPDFListView& view = menu.view();
    const auto square = annotest::make<TPDFSquareAnnotation>(menu.shown.document, {10, 10, 20, 20});
    EXPECT_FALSE(view.validateMenuItem(menu.item("delete:")));
    EXPECT_FALSE(view.validateMenuItem(menu.item("cut:")));
    view.updateActiveAnnotations({square});
    EXPECT_TRUE(view.validateMenuItem(menu.item("delete:")));
    EXPECT_TRUE(view.validateMenuItem(menu.item("copy:")));
    EXPECT_FALSE(view.validateMenuItem(menu.item("autoSelectContent:")));
    // Mode 3 is the area tool, and the same item that was refused a moment ago becomes valid in
    // it.
    view.setToolMode(3);
    EXPECT_TRUE(view.validateMenuItem(menu.item("autoSelectContent:")));

    // The physical size is ticked within 0.01 of 1, never while the view scales itself.
    QAction* physical = menu.item("zoomToPhysicalSize:");
    // Dividing by the ratio makes the outcome independent of the screen. The scale times the ratio
    // comes to 1.005, which is 0.005 off and ticked, or to 1.02, which is 0.02 off and not ticked.
    const double ratio = view.screenRatio();
    for (const auto& [factor, ticked] : {std::pair{1.005, true}, std::pair{1.02, false}}) {
        view.setAutoScales(false);
        view.setScaleFactor(factor / ratio);
        // Validation is also what sets the tick, so it has to run before isChecked() is read. The
        // item stays enabled whether or not it is ticked.
        EXPECT_TRUE(view.validateMenuItem(physical));
        EXPECT_EQ(physical->isChecked(), ticked) << factor;
    }
    view.setScaleFactor(1 / ratio);
    view.setAutoScales(true);
    view.validateMenuItem(physical);
    EXPECT_FALSE(physical->isChecked());
}

TEST(PageMenu, ColourPanelAndStraightLines)
{
    MenuView menu;
    TPDFListView& view = menu.view();
    const auto d = menu.shown.document;
    const auto square = annotest::make<TPDFSquareAnnotation>(d, {10, 10, 40, 40});
    view.updateActiveAnnotations({square});
    // The colour's alpha goes to the annotation's opacity, 128 / 255 or about 0.50. rgb() leaves
    // alpha out of the comparison, so colour and opacity are checked apart.
    view.colorPanelAction(QColor(255, 0, 0, 128));
    ASSERT_TRUE(square->color());
    EXPECT_EQ(square->color()->rgb(), QColor(Qt::red).rgb());
    EXPECT_NEAR(square->opacity(), 128 / 255.0, 0.01);

    const auto box = annotest::make<TPDFFreeTextAnnotation>(d, {100, 100, 80, 30});
    // Kept to show that the panel changes the text colour of a box and leaves the box's own colour
    // alone.
    const auto before = box->color();
    view.updateActiveAnnotations({box});
    view.colorPanelAction(QColor(0, 0, 255));
    EXPECT_EQ(box->fontColor().value_or(QColor()).rgb(), QColor(Qt::blue).rgb()) << "a text box takes it as its text colour";
    EXPECT_EQ(box->color(), before);

    // The straightened line keeps its start, its length and its direction along the chosen axis.
    // From (100, 100) to (70, 140) the steps are -30 and 40, so the length is 50: horizontally it
    // ends at x = 100 - 50, vertically at y = 100 + 50.
    struct Case {
        QLineF line;
        bool horizontal;
        QPointF end;
    } cases[] = {{{100, 100, 70, 140}, true, {50, 100}},
                 {{100, 100, 70, 140}, false, {100, 150}},
                 {{0, 0, 30, -40}, true, {50, 0}},
                 {{0, 0, 30, -40}, false, {0, -50}}};
    for (const auto& c : cases) {
        const QLineF straight = LV::straightenedLine(c.line, c.horizontal);
        EXPECT_EQ(straight.p1(), c.line.p1());
        EXPECT_NEAR(straight.p2().x(), c.end.x(), 1e-9);
        EXPECT_NEAR(straight.p2().y(), c.end.y(), 1e-9);
    }
}

TEST(PageMenu, TextBoxFitsItsText)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12);
    // One short line in a wide box: narrower, same top.
    const QRectF wide(100, 500, 300, 40);
    const QRectF narrowed = LV::fittedFreeTextBounds(wide, font, QStringLiteral("Short"), 0);
    EXPECT_LT(narrowed.width(), 100);
    // y grows upwards on the page, so the top edge is y plus height, here 540. Holding that sum
    // fixed makes the box shrink or grow at its lower edge.
    EXPECT_NEAR(narrowed.y() + narrowed.height(), wide.y() + wide.height(), 1e-9);
    // Many lines in a low box: taller downward, never wider.
    const QRectF low(100, 500, 120, 14);
    const QRectF taller =
        LV::fittedFreeTextBounds(low, font, QStringLiteral("one two three four five six seven eight nine ten"), 0);
    EXPECT_GT(taller.height(), 2 * 14);
    EXPECT_LE(taller.width(), 120);
    EXPECT_NEAR(taller.y() + taller.height(), low.y() + low.height(), 1e-9);
}

TEST(PageMenu, DisplayAndZoomCommands)
{
    // The expected value agrees with 144 × (331 / 25.4) / (1440 × 2), the first argument read as
    // millimetres: 144 × 13.03 / 2880 is about 0.6516. A width of 0 falls back to 1 instead of
    // giving a ratio of 0.
    EXPECT_NEAR(LV::screenRatio(331, 144, 2, 1440), 0.6516, 1e-4);
    EXPECT_DOUBLE_EQ(LV::screenRatio(0, 144, 2, 1440), 1.0) << "a screen without a physical size";

    MenuView menu;
    TPDFListView& view = menu.view();
    view.setAutoScales(true);
    view.setScaleFactor(2.0);
    view.menuItemClick_ActualSize();
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 1.0);
    EXPECT_FALSE(view.autoScales());

    view.menuItemClick_FitPage();
    EXPECT_NEAR(view.scaleFactor(), view.height() / 400.0, 1e-9);
    view.menuItemClick_FitWidth();
    EXPECT_TRUE(view.autoScales());

    // Taken after the fit to width, whatever that came to, so the test does not depend on the
    // window's size.
    const double before = view.scaleFactor();
    view.doZoomToAutoSelection();
    EXPECT_DOUBLE_EQ(view.scaleFactor(), before) << "no area selected";

    int told = 0;
    const auto observer = orlo::NotificationCenter::defaultCenter().addObserver(
        LV::kDisplayModeChangeNotification, &view, [&](const orlo::Notification&) { ++told; });
    view.menuItemClick_TwoPages();
    EXPECT_EQ(view.displayViewMode(), 2);
    view.menuItemClick_SinglePagesContinuous();
    EXPECT_EQ(view.displayViewMode(), 1);
    // The count is read only after draining, so a notification delivered late is still included.
    // One is expected for each of the two commands.
    drain();
    EXPECT_EQ(told, 2);

    // Compared with the value before the command, so the check holds whichever way notes start
    // out.
    const bool hidden = view.hideNotes();
    view.menuItemClick_HidenorShowNote();
    EXPECT_NE(view.hideNotes(), hidden);
}
