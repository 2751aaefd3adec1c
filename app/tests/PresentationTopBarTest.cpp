/*
 * Tests the presentation's top bar together with a real page view and pen canvas. A click or key
 * goes to the bar, which turns the page itself or calls its delegate; Owner records the call and
 * switches the pen, and the canvas reports finished strokes back to the bar, which then updates
 * its undo button. Show puts these parts into one window and starts on page index 2. Page changes
 * need a drain() before the label and buttons are checked. Further tests cover the swatch colours
 * and the drawn pictures in both directions and both looks. Several tests change state shared by
 * the whole process and put it back at the end.
 */
#include "PageViewTestSupport.h"
#include "PresentationTestSupport.h"

#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "cards/ComponentCColorGroup.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "view/ZQDrawView.h"
#include "presentation/ZQPresentationImages.h"
#include "presentation/ZQPresentationTopViewController.h"
#include "shell/ZQWindowInteractionState.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using presentationtest::pages;

using Bar = ZQPresentationTopViewController;
using pageviewtest::drain;

// The document controller's side, as a stand-in: it records each call and does what the
// controller does with the pen; its exit leaves the show as the window controller will.
struct Owner : QObject, ZQPresentationTopViewControllerDelegate {
    QStringList calls;
    QPointer<QWidget> window;
    TPDFListView* view = nullptr;
    void presentationTopViewExit(Bar*, QPushButton*) override
    {
        calls << "exit";
        // Later keys must find the window out of the presentation, so the mode changes inside the
        // callback itself.
        ZQWindowInteractionState::setInteractionMode(window, ZQInteractionMode::normal);
    }
    void presentationTopViewUndo(Bar*, QPushButton*) override
    {
        calls << "undo";
        // The canvas may not exist yet or may have nothing to undo. The call is recorded either
        // way.
        if (ZQDrawView* canvas = presentationDrawView(*view); canvas && canvas->canUndo())
            canvas->undo();
    }
    void presentationTopViewClear(Bar*, QPushButton*) override { calls << "clear"; }
    void presentationTopViewType(Bar*, QPushButton*, bool isSelection) override
    {
        calls << QString("type %1").arg(isSelection ? "pointer" : "pen");
        // Pen mode is left for both answers, so choosing the pen with the type button does not
        // turn drawing on. That happens only when a colour arrives in
        // presentationTopViewDrawColor.
        if (isEnterPresentationDrawMode(*view))
            exitPresentationDrawMode(*view);
    }
    void presentationTopViewDrawColor(Bar*, QWidget*, const std::optional<QColor>& color) override
    {
        calls << QString("colour %1").arg(color ? color->name() : "none");
        if (!color) {
            exitPresentationDrawMode(*view);
            return;
        }
        // Entering again would wipe the canvas, so it is skipped when the pen is already on. A
        // change of colour in the middle of a drawing thus keeps the earlier strokes.
        if (!isEnterPresentationDrawMode(*view))
            enterPresentationDrawMode(*view);
        changePresentationDrawModelColor(*view, *color);
    }
};

// A presentation window with the bar along its top over a page view of twelve pages.
struct Show {
    // Members are destroyed in reverse order, so the bar goes before its delegate and before the
    // window. The page view is a plain pointer because adding it to the layout makes the window
    // its parent, which deletes it.
    QWidget window;
    TPDFListView* view = new TPDFListView;
    Owner owner;
    Bar bar;
    std::shared_ptr<TPDFDocument> document = pages(12);
    // The page is an index from 0, while the bar's label counts from 1: the default of 2 reads as
    // "3/12".
    explicit Show(int64_t page = 2)
    {
        window.resize(800, 600);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view->setDocument(document);
        owner.window = &window;
        owner.view = view;
        bar.setDelegate(&owner);
        bar.setPdfView(view);
        layout->addWidget(bar.view());
        layout->addWidget(view, 1);
        ZQWindowInteractionState::setInteractionMode(&window, ZQInteractionMode::presentation);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        view->goToPageIndex(page, false);
        drain();
        // The notification handler is called by hand so that the label and buttons match the
        // starting page before a test looks at them.
        bar.pageChangedNotification({});
    }
    void key(QWidget* to, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(to, &press);
    }
    ZQDrawView* canvas() { return presentationDrawView(*view); }
};

TEST(PresentationTopBarTest, ShowsThePositionAndTurnsPages)
{
    Show show;
    EXPECT_EQ(show.bar.pageNubLabel->text(), "3/12");
    EXPECT_TRUE(show.bar.backButton->isEnabled());
    EXPECT_TRUE(show.bar.forwardButton->isEnabled());
    EXPECT_EQ(show.bar.backButton->property("imageName"), Bar::kImageGoRight);
    EXPECT_EQ(show.bar.forwardButton->property("imageName"), Bar::kImageGoLeft);
    EXPECT_EQ(show.bar.exitButton->property("imageName"), Bar::kImageExit);

    // Despite its name, backButton moves to the following page, from index 2 to 3, and
    // forwardButton returns to the previous one. The picture names checked above are crossed over
    // in the same way.
    show.bar.backButton->click();
    drain();
    EXPECT_EQ(show.view->currentPageIndex(), 3);
    EXPECT_EQ(show.bar.pageNubLabel->text(), "4/12");
    show.bar.forwardButton->click();
    drain();
    EXPECT_EQ(show.bar.pageNubLabel->text(), "3/12");

    show.view->goToPageIndex(11, false);
    drain();
    EXPECT_EQ(show.bar.pageNubLabel->text(), "12/12");
    // Index 11 is the last of twelve pages. Since backButton leads onwards, it is the one that has
    // to be disabled here.
    EXPECT_FALSE(show.bar.backButton->isEnabled());
    EXPECT_TRUE(show.bar.forwardButton->isEnabled());
}

TEST(PresentationTopBarTest, WithoutAPageViewTheBarReadsOneOfNone)
{
    Bar bar;
    Owner owner;
    bar.setDelegate(&owner);
    // The label and the buttons are read only after view() has been called.
    bar.view();
    // Without a page view the position falls back to 1 and the page count to 0.
    EXPECT_EQ(bar.pageNubLabel->text(), "1/0");
    EXPECT_FALSE(bar.backButton->isEnabled());
    EXPECT_FALSE(bar.forwardButton->isEnabled());
    // A stroke reported without a canvas must neither crash nor enable undo, as there is no
    // history to step back through.
    bar.drawViewDidDrawEnd(nullptr, {});
    EXPECT_FALSE(bar.undoButton->isEnabled());
}

TEST(PresentationTopBarTest, RightToLeftSwapsTheArrowsAndTheExitImage)
{
    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    // The direction is set before the bar exists because the pictures are checked straight after
    // view(), with no later change of direction to react to.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    Bar rtl;
    rtl.view();
    EXPECT_EQ(rtl.backButton->property("imageName"), Bar::kImageGoLeft);
    EXPECT_EQ(rtl.forwardButton->property("imageName"), Bar::kImageGoRight);
    EXPECT_EQ(rtl.exitButton->property("imageName"), Bar::kImageExitRTL);
    // The direction applies to the whole application, so later tests would inherit it. A failing
    // EXPECT does not leave the function, so this line is still reached.
    QGuiApplication::setLayoutDirection(before);
}

TEST(PresentationTopBarTest, TypeButtonTogglesAndColoursSelectThePen)
{
    Show show;
    EXPECT_TRUE(show.bar.isSelectionPre());
    EXPECT_EQ(show.bar.typeButton->property("imageName"), Bar::kImageTypeSelection);
    // A colour while the pointer is selected: the pen, without a type call.
    show.bar.componentCColorDidChooseColor(show.bar.colorGroup, QColor(Qt::red));
    EXPECT_FALSE(show.bar.isSelectionPre());
    EXPECT_EQ(show.bar.typeButton->property("imageName"), Bar::kImageType);
    // The list holds one entry, so choosing a colour switched the bar to the pen without also
    // reporting a change of type.
    EXPECT_EQ(show.owner.calls, QStringList{"colour #ff0000"});
    EXPECT_TRUE(isEnterPresentationDrawMode(*show.view));
    EXPECT_EQ(show.canvas()->renderColor(), QColor(Qt::red));
    // No colour does nothing at all.
    show.bar.componentCColorDidChooseColor(show.bar.colorGroup, std::nullopt);
    EXPECT_EQ(show.owner.calls.size(), 1);

    show.owner.calls.clear();
    // Undo is enabled by hand, without a stroke, so that the switch to the pointer has something
    // to turn off.
    show.bar.undoButton->setEnabled(true);
    show.bar.typeButton->click();
    EXPECT_TRUE(show.bar.isSelectionPre());
    EXPECT_FALSE(show.bar.undoButton->isEnabled());
    show.bar.typeButton->click();
    EXPECT_FALSE(show.bar.isSelectionPre());
    EXPECT_EQ(show.owner.calls, (QStringList{"type pointer", "type pen"}));
    // Returning to the pen with the type button leaves no swatch chosen. This fits the delegate,
    // which has left pen mode and waits for a colour.
    EXPECT_FALSE(show.bar.colorGroup->currentColor);
}

TEST(PresentationTopBarTest, StrokesEnableUndoAndAPageTurnWipesThem)
{
    Show show;
    show.bar.componentCColorDidChooseColor(show.bar.colorGroup, QColor(Qt::blue));
    ZQDrawView* canvas = show.canvas();
    ASSERT_TRUE(canvas);
    // The bar has to be the canvas's delegate, otherwise it would not hear of finished strokes and
    // undo would stay disabled.
    EXPECT_EQ(canvas->delegate(), &show.bar);
    EXPECT_FALSE(show.bar.undoButton->isEnabled());
    canvas->drawStroke({{20, 20}, {120, 120}});
    EXPECT_TRUE(show.bar.undoButton->isEnabled());
    // The click travels from the bar to Owner, which undoes the only stroke on the canvas. With
    // the history empty, the bar must disable the button again.
    show.bar.undoButton->click();
    EXPECT_EQ(show.owner.calls.last(), "undo");
    EXPECT_FALSE(show.bar.undoButton->isEnabled());

    canvas->drawStroke({{20, 20}, {120, 120}});
    show.bar.backButton->click();
    drain();
    EXPECT_FALSE(canvas->canUndo());
    EXPECT_FALSE(show.bar.undoButton->isEnabled());
    // (70, 70) is the middle of the stroke from (20, 20) to (120, 120), so an alpha of 0 there
    // shows that the page turn removed the ink as well as the history.
    EXPECT_EQ(qAlpha(canvas->canvas().pixel(70, 70)), 0);
    show.bar.deleteButton->click();
    show.bar.exitButton->click();
    // Colour and undo calls were recorded earlier in this test, so only the last two entries are
    // compared.
    EXPECT_EQ(show.owner.calls.mid(show.owner.calls.size() - 2), (QStringList{"clear", "exit"}));
}

TEST(PresentationTopBarTest, EscEndsTheShowOnceAndKeysTurnPagesMeanwhile)
{
    Show show;
    show.key(show.view, Qt::Key_Right);
    drain();
    EXPECT_EQ(show.view->currentPageIndex(), 3);
    // This key goes to the bar's own widget instead of the page view. Pages must turn wherever in
    // the window the focus happens to be.
    show.key(show.bar.view(), Qt::Key_Left);
    drain();
    EXPECT_EQ(show.view->currentPageIndex(), 2);
    // Page keys are handled without the delegate, so nothing has been recorded up to this point.
    EXPECT_TRUE(show.owner.calls.isEmpty());

    show.key(show.view, Qt::Key_Escape);
    EXPECT_EQ(show.owner.calls, QStringList{"exit"});
    // The show has ended: keys are the page view's own again and Esc is not passed on twice.
    show.key(show.view, Qt::Key_Escape);
    EXPECT_EQ(show.owner.calls, (QStringList{"exit", "exit"}));
}

TEST(PresentationTopBarTest, TheControllersEscNotificationEndsTheShow)
{
    Show show;
    // The notification is posted with a null object, so the bar must not insist on a particular
    // one.
    orlo::NotificationCenter::defaultCenter().post(Bar::kEscNotification, nullptr);
    EXPECT_EQ(show.owner.calls, QStringList{"exit"});
}

TEST(PresentationTopBarTest, OneMonitorAndADialogKeepsItsKeys)
{
    Show show;
    EXPECT_TRUE(show.bar.hasKeyEventMonitor());
    // The bar already has a monitor, and adding again must not install a second. Two would move
    // the view from index 2 to 4 on one key press, where the check below expects 3.
    show.bar.addKeyEventMonitor();
    show.key(show.view, Qt::Key_Right);
    drain();
    // One monitor: one turn per key.
    EXPECT_EQ(show.view->currentPageIndex(), 3);

    QDialog dialog(&show.window);
    auto* field = new QLineEdit(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    field->setFocus();
    // The letters have to reach the field, and Esc in the dialog must not end the show, because
    // the dialog is a window of its own in front of the presentation.
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(field->text(), "ab");
    show.key(field, Qt::Key_Escape);
    EXPECT_TRUE(show.owner.calls.isEmpty());
    EXPECT_EQ(show.view->currentPageIndex(), 3);

    // One removal is enough although addKeyEventMonitor was called again above, so the calls are
    // not counted in pairs.
    show.bar.removeKeyEventMonitor();
    EXPECT_FALSE(show.bar.hasKeyEventMonitor());
}

TEST(PresentationTopBarTest, TheColourRowHasFiveSwatchesEvenFromAShortPalette)
{
    auto& manager = ZQAnnotationPropertiesColorManager::manager();
    // Only two colours are saved. The missing places are filled from the built-in palette by
    // position, so the fifth swatch is built-in colour 4, not colour 2.
    manager.saveColors({QColor("#112233"), QColor("#445566")}, Bar::kColorsKey);
    const QList<QColor> colors = Bar::penColors();
    ASSERT_EQ(colors.size(), 5);
    EXPECT_EQ(colors[0], QColor("#112233"));
    EXPECT_EQ(colors[1], QColor("#445566"));
    const QList<QColor> builtIn = manager.defaultColorsWithKey(Bar::kColorsKey);
    // Entry 4 is read next, so a shorter built-in palette has to stop the test here.
    ASSERT_GE(builtIn.size(), 5);
    EXPECT_EQ(colors[4], builtIn[4]);
    Show show;
    EXPECT_EQ(show.bar.colorGroup->getAllItemColors().size(), 5);
    // The manager is shared by the whole process. Saving the built-in colours again keeps the two
    // test colours out of later tests.
    manager.saveColors(builtIn, Bar::kColorsKey);
}

// The colour of a picture's most opaque pixel, and how much of it is inked.
struct Ink {
    QColor color;
    // Counts the pixels with an alpha above 128, which is just over half opaque.
    int inked = 0;
};
Ink inkOf(const QImage& picture)
{
    // ARGB32 holds colours that are not multiplied by their alpha, so a half-transparent edge
    // pixel keeps the true ink colour.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    Ink ink;
    // Starting below 0 lets even a fully transparent first pixel set the colour. Among equally
    // opaque pixels the first in reading order wins, and a picture without pixels leaves the
    // colour invalid.
    int best = -1;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            ink.inked += c.alpha() > 128;
            if (c.alpha() > best)
                best = c.alpha(), ink.color = c;
        }
    return ink;
}

// Whether one picture is the other's mirror image, allowing for the smoothing of edges.
bool isMirrorOf(const QImage& a, const QImage& b)
{
    // Only alpha is compared, so shape matters and colour does not. A difference of 40 at a pixel
    // still passes and 41 fails.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.mirrored(true, false).convertToFormat(QImage::Format_ARGB32);
    if (left.size() != right.size())
        return false;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x)
            if (std::abs(left.pixelColor(x, y).alpha() - right.pixelColor(x, y).alpha()) > 40)
                return false;
    return true;
}

TEST(PresentationTopBarTest, EveryNamedPictureIsDrawnInTheInkAndMirrorsForTheOtherDirection)
{
    const QColor ink("#2A2B30");
    const QStringList expected{Bar::kImageGoRight, Bar::kImageGoLeft, Bar::kImageTypeSelection,
                               Bar::kImageType,    Bar::kImageExit,   Bar::kImageExitRTL};
    // names() is compared with a sorted copy, so it has to return its names in sorted order.
    QStringList sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ZQPresentationImages::names(), sorted);
    for (const QString& name : expected) {
        SCOPED_TRACE(name.toStdString());
        const QImage picture = ZQPresentationImages::image(name, ink);
        ASSERT_EQ(picture.size(), QSize(40, 40));
        // A clear corner shows that the picture has no filled background and can lie on any bar
        // colour.
        EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);
        const Ink found = inkOf(picture);
        EXPECT_EQ(found.color.alpha(), 255);
        // QColor::rgb() leaves alpha out, so this compares the colour alone. The opacity is
        // checked on the line before.
        EXPECT_EQ(found.color.rgb(), ink.rgb());
        // The picture has 40 × 40 = 1600 pixels. Asking for more than 20 inked ones rules out an
        // almost empty drawing.
        EXPECT_GT(found.inked, 20);
        EXPECT_FALSE(ZQPresentationImages::icon(name, ink).isNull());
    }
    const auto image = [&](const QString& name) {
        return ZQPresentationImages::image(name, ink).convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_TRUE(isMirrorOf(image(Bar::kImageGoLeft), image(Bar::kImageGoRight)));
    EXPECT_TRUE(isMirrorOf(image(Bar::kImageExitRTL), image(Bar::kImageExit)));
    // An arrow must not pass as its own mirror image. Without this check, a comparison that
    // accepts everything would go unnoticed.
    EXPECT_FALSE(isMirrorOf(image(Bar::kImageGoLeft), image(Bar::kImageGoLeft)));
    EXPECT_NE(image(Bar::kImageType), image(Bar::kImageTypeSelection));
    EXPECT_TRUE(ZQPresentationImages::image("NoSuchPicture", ink).isNull());
    EXPECT_TRUE(ZQPresentationImages::icon("NoSuchPicture", ink).isNull());
}

TEST(PresentationTopBarTest, ThePicturesFollowTheLookLightAndDark)
{
    // The theme's tokens, as the app loads them at launch.
    ComponentLibrary::shared()->parserExcel(QString());
    // Changes the look, tells the listeners and returns the ink that now applies. The notification
    // is posted here because the test sets the appearance itself.
    const auto look = [](bool dark) {
        ComponentAppearance::setApplicationAppearance(dark);
        orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
        return ZQPresentationImages::ink();
    };
    const QColor light = look(false);
    const QColor dark = look(true);
    // Back to light before Show is built, so that the bar starts with light pictures and the later
    // switch is a real change.
    look(false);
    // Dark ink on the white bar, light ink on the dark one.
    EXPECT_GT(light.alpha(), 200);
    EXPECT_GT(dark.alpha(), 200);
    EXPECT_LT(light.lightness(), 100);
    EXPECT_GT(dark.lightness(), 180);

    Show show;
    // Asks for 20 × 20 points at a ratio of 2, which is 40 × 40 pixels, and takes the colour of
    // the most opaque one, so that smoothed edges do not count.
    const auto buttonInk = [&](QPushButton* button, QIcon::Mode mode = QIcon::Normal) {
        return inkOf(button->icon().pixmap(QSize(20, 20), 2.0, mode).toImage()).color;
    };
    for (QPushButton* button : {show.bar.typeButton, show.bar.backButton, show.bar.forwardButton,
                                show.bar.exitButton})
        EXPECT_EQ(buttonInk(button).rgb(), light.rgb()) << button->objectName().toStdString();
    // A disabled page button shows a paler picture.
    EXPECT_LT(buttonInk(show.bar.backButton, QIcon::Disabled).alpha(), 128);
    EXPECT_EQ(show.bar.pageNubLabel->palette().color(QPalette::WindowText).rgb(), light.rgb());
    EXPECT_LT(show.bar.undoButton->palette().color(QPalette::Disabled, QPalette::ButtonText).alpha(), 128);

    look(true);
    // The new pictures may come some time after the notification, so this waits up to five
    // seconds. The checks after it expect the rest of the bar to have changed by then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return buttonInk(show.bar.exitButton).rgb() == dark.rgb(); }, 5000));
    EXPECT_EQ(buttonInk(show.bar.typeButton).rgb(), dark.rgb());
    EXPECT_EQ(show.bar.pageNubLabel->palette().color(QPalette::WindowText).rgb(), dark.rgb());
    EXPECT_EQ(show.bar.view()->palette().color(QPalette::Window), QColor(0x46, 0x46, 0x46));
    // A picture chosen later comes in the ink of the moment.
    show.bar.buttonItemClicked_Type(show.bar.typeButton);
    // The click handler chose a different picture after the switch to dark. It must be drawn in
    // the dark ink, not in the one from when the bar was built.
    EXPECT_EQ(buttonInk(show.bar.typeButton).rgb(), dark.rgb());
    // The forced look applies to the whole application, so it is cleared, and the second post lets
    // listeners follow.
    ComponentAppearance::setApplicationAppearance(std::nullopt);
    orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
}

}  // namespace
