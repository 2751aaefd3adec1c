// Snapshot windows: what a setup gives, the window sized to its region with the title following
// the page, the actions and their menu checks, the window kept on top, redraws for annotations
// on the pages shown, the shrinking rectangle and the closing steps; the page view's zoom steps,
// "Auto", the Ctrl+wheel switch and its menu's copy and exports.
#include "PageViewTestSupport.h"
#include "SavePanelsTestSupport.h"

#include "annotations/TPDFSquareAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/ZQSnapshotPDFView.h"
#include "pdfview/ZQSnapshotWindowController.h"
#include "platform/SettingsStore.h"
#include "support/FixtureFolder.h"
#include "widgets/ZQAnimatedBorderlessWindow.h"

#include "view/TPDFScrollView.h"
#include "support/EventualValue.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QMimeData>
#include <QWheelEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace pageviewtest;
using orlo::test::FixtureFolder;

namespace {

using Controller = ZQSnapshotWindowController;

// Builds a PDF of text pages whose object numbers follow the order of the pushes: 1 is the
// catalog, 2 the page tree, 3 the font, then a page and its content by turns. Page i, counted from
// 0, is object 4 + 2i and its content 5 + 2i, so three pages give kids 4, 6, 8 and contents 5, 7,
// 9. A push added or moved shifts these numbers and breaks the references.
std::string textPages(int count)
{
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (int i = 0; i < count; ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (int i = 0; i < count; ++i) {
        const std::string content = "BT /F1 14 Tf 40 350 Td (Snapshot page " + std::to_string(i + 1) + ") Tj ET";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents " + std::to_string(5 + 2 * i) +
                          " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        // The length is taken from the text itself, so it stays right when the page number gains a
        // digit.
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    return orlo::test::pdfFromObjects(objects);
}

// Records what the controller tells it; shrinks into the given rectangle.
struct Recorder : ZQSnapshotWindowControllerDelegate {
    int finished = 0, closed = 0, changed = 0;
    bool answerChange = true;
    // Empty until a test fills it, so it has to be set before miniaturize() asks the delegate for
    // a rectangle.
    std::optional<QRectF> dock;
    void snapshotControllerDidFinishSetup(Controller*) override { ++finished; }
    void snapshotControllerWillClose(Controller*) override { ++closed; }
    bool answersDidChange() const override { return answerChange; }
    void snapshotControllerDidChange(Controller*) override { ++changed; }
    std::optional<QRectF> snapshotControllerMiniaturizedRect(Controller*, bool) override { return dock; }
};

struct Snapshot {
    Snapshot()
    {
        folder.writeFile("snap.pdf", textPages(3));
        document = TPDFDocument::createWithURL(qs(folder.file("snap.pdf")));
        controller.delegate = &recorder;
        // The settings store is shared by the whole process. Both keys are cleared here and again
        // in the destructor, so neither a stored frame nor the on-top setting passes from one test
        // to the next.
        orlo::SettingsStore::standard().remove(Controller::kSnapshotsOnTopKey);
        orlo::SettingsStore::standard().remove(Controller::kFrameName);
    }
    ~Snapshot()
    {
        orlo::SettingsStore::standard().remove(Controller::kSnapshotsOnTopKey);
        orlo::SettingsStore::standard().remove(Controller::kFrameName);
    }
    // Sets the snapshot up and waits until it says it has finished (longer on a slow machine).
    void open(const QVariantMap& setup)
    {
        // Comparing with the count from before the call lets open() be used again on the same
        // controller. Running out of time raises no failure here: after ten seconds the loop
        // simply ends and the checks of the calling test decide.
        const int before = recorder.finished;
        controller.setPdfDocument(document, setup);
        QElapsedTimer waited;
        waited.start();
        while (recorder.finished == before && waited.elapsed() < 10000)
            QTest::qWait(20);
        drain();
    }
    // Members are destroyed in reverse order, so the controller goes first, while the recorder it
    // points to, the document and the folder still exist. Keep the controller last.
    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    Recorder recorder;
    Controller controller;
};

TEST(SnapshotSetup, MissingOrWrongValuesGiveTheDefaults)
{
    const auto full = Controller::readSetup(QVariantMap{{"page", 2}, {"rect", "{{10, 20}, {100, 50}}"}, {"scaleFactor", 1.5},
                                                        {"autoFits", true}, {"hasWindow", true},
                                                        {"windowFrame", "{{30, 40}, {200, 120}}"}});
    EXPECT_EQ(full.page, 2);
    EXPECT_EQ(full.rect, QRectF(10, 20, 100, 50));
    EXPECT_EQ(full.scaleFactor, 1.5);
    EXPECT_TRUE(full.autoFits);
    EXPECT_TRUE(full.hasWindow);
    EXPECT_EQ(full.windowFrame, QRectF(30, 40, 200, 120));

    // Values of the wrong type are not converted: the string "2" would turn into a number through
    // QVariant, yet the page stays 0. The rectangle and the scale fall back to zero in the same
    // way.
    const auto wrong = Controller::readSetup(QVariantMap{{"page", "2"}, {"rect", 7}, {"scaleFactor", "big"},
                                                         {"windowFrame", "{{0, 0}, {0, 0}}"}});
    EXPECT_EQ(wrong.page, 0);
    EXPECT_TRUE(wrong.rect.isNull());
    EXPECT_EQ(wrong.scaleFactor, 0);
    EXPECT_FALSE(wrong.windowFrame) << "an empty frame is not applied";
    // Having no setup at all is accepted too, and asks for no window.
    const auto none = Controller::readSetup(std::nullopt);
    EXPECT_FALSE(none.hasWindow);
}

TEST(SnapshotWindow, OpensOnItsRegionAndTitleFollowsThePage)
{
    Snapshot s;
    // Pages in a setup count from 0, so page 1 is the one labelled "2". The region covers y 300 to
    // 380 and so takes in the text line at y 350. At scale 1 its height of 80 becomes 80 pixels of
    // window.
    s.open({{"page", 1}, {"rect", "{{20, 300}, {200, 80}}"}, {"scaleFactor", 1.0}, {"hasWindow", true}});
    QWidget* window = s.controller.window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(s.recorder.finished, 1);
    EXPECT_EQ(s.controller.pageLabel, "2");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("snap.pdf \u2014 Page 2"));
    EXPECT_TRUE(s.controller.pdfView()->hasScalePopUpButton());
    EXPECT_EQ(window->height(), 80 + s.controller.pdfView()->scalePopUpButton()->height()) << "the region and the pop-up";
    // The text of the region may come after the setup has finished, so it is waited for instead of
    // being read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.controller.string.contains("Snapshot page 2"); }, 3000))
        << s.controller.string.toStdString();

    s.controller.doGoToNextPage();
    drain();
    EXPECT_EQ(s.controller.pageLabel, "3");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("snap.pdf \u2014 Page 3"));
    EXPECT_GE(s.recorder.changed, 2);
    // Closing tells the delegate once and then drops both the delegate and the view's document, so
    // a recorder may go away after this without being called again.
    window->close();
    EXPECT_EQ(s.recorder.closed, 1);
    EXPECT_EQ(s.controller.delegate, nullptr) << "the delegate is let go";
    EXPECT_EQ(s.controller.pdfView()->document(), nullptr);
}

TEST(SnapshotWindow, MenuItemsFollowTheView)
{
    Snapshot s;
    // With no "hasWindow" the window stays hidden, yet the view is set up and the actions work on
    // it. The first page is shown, which is why going back is refused and going on is allowed.
    s.open({{"page", 0}, {"rect", "{{0, 0}, {300, 400}}"}, {"scaleFactor", 1.0}});
    EXPECT_FALSE(s.controller.window()->isVisible()) << "no window unless the setup says so";
    EXPECT_FALSE(s.controller.validateMenuItem("doGoToPreviousPage:"));
    EXPECT_TRUE(s.controller.validateMenuItem("doGoToNextPage:"));
    EXPECT_FALSE(s.controller.validateMenuItem("doZoomToActualSize:")) << "already at 1";
    s.controller.doZoomIn();
    EXPECT_TRUE(s.controller.validateMenuItem("doZoomToActualSize:"));
    s.controller.doZoomToActualSize();
    EXPECT_DOUBLE_EQ(s.controller.pdfView()->scaleFactor(), 1.0);
    // Starts as true so that the false read below must have been written by validateMenuItem().
    // The return value tells whether the item is enabled, and the check mark comes back only
    // through the pointer.
    bool checked = true;
    EXPECT_TRUE(s.controller.validateMenuItem("toggleAutoScale:", &checked));
    EXPECT_FALSE(checked);
    s.controller.toggleAutoScale();
    s.controller.validateMenuItem("toggleAutoScale:", &checked);
    EXPECT_TRUE(checked);
    // An action name the controller doesn't know is left enabled.
    EXPECT_TRUE(s.controller.validateMenuItem("somethingElse:"));
}

TEST(SnapshotWindow, KeptOnTopByTheSettingOrWhenForced)
{
    const struct {
        bool setting, forced, onTop;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + std::to_string(c.forced));
        Snapshot s;
        // Has to come after the Snapshot is made, because its constructor removes this key.
        orlo::SettingsStore::standard().setValue(Controller::kSnapshotsOnTopKey, c.setting);
        s.controller.setForceOnTop(c.forced);
        // Asking for the window first makes sure there is one for updateWindowLevel() to act on.
        s.controller.window();
        s.controller.updateWindowLevel();
        EXPECT_EQ(bool(s.controller.window()->windowFlags() & Qt::WindowStaysOnTopHint), c.onTop);
    }
}

TEST(SnapshotWindow, AnnotationsOnShownPagesOnlyAreRedrawn)
{
    Snapshot s;
    s.open({{"page", 0}, {"rect", "{{0, 0}, {300, 400}}"}, {"scaleFactor", 1.0}, {"hasWindow", true}});
    const auto shown = s.document->pageAtIndex(0);
    const auto hidden = s.document->pageAtIndex(2);
    EXPECT_TRUE(s.controller.isPageVisible(shown));
    EXPECT_FALSE(s.controller.isPageVisible(hidden));
    FixtureFolder other;
    // The stranger's page has the same index, 0, as the page on show. It must still count as not
    // visible, so a comparison of page numbers alone would fail here.
    other.writeFile("other.pdf", textPages(1));
    const auto stranger = TPDFDocument::createWithURL(qs(other.file("other.pdf")));
    EXPECT_FALSE(s.controller.isPageVisible(stranger->pageAtIndex(0))) << "a page of another document";
    EXPECT_FALSE(s.controller.isPageVisible(nullptr));
}

TEST(SnapshotMiniaturize, TheRectangleKeepsTheThumbnailsShape)
{
    // A wide dock and a tall thumbnail: the target narrows to the thumbnail's shape.
    const QRectF dock(100, 500, 200, 100);
    const QRectF source(0, 0, 300, 400);
    const QRectF tall = Controller::miniaturizedRect(dock, source, QSizeF(300, 422), QSizeF(96, 128));
    // The thumbnail's shadow is a thirty-second of its longer side, 128 / 32 = 4 pixels. Drawn 100
    // high instead of 128, that becomes 4 × 100 / 128 = 3.125.
    const double shadow = std::round(128.0 / 32) * (100.0 / 128);
    // Narrows the dock to the thumbnail's proportions: 96 / 128 of the height of 100 is 75, and
    // the formula gives 200 − 200 × (1 − 0.375) = 75. The 125 left over is split evenly, which
    // moves the left edge in by 62.5.
    const double width = 200 - 2 * 0.5 * 200 * (1 - 0.5 / (128.0 / 96));
    const double targetHeight = 100 - 2 * shadow;
    // The height without the shadow on both sides is 100 − 6.25 = 93.75, so the source, 400 high,
    // is scaled by 0.234375. The same factor applies to the whole window of 300 by 422, giving
    // about 70.3 by 98.9. The result is therefore taller than 93.75, by the 22 the window has
    // beyond its source.
    const double scale = targetHeight / 400;
    EXPECT_NEAR(tall.width(), scale * 300, 1e-9);
    EXPECT_NEAR(tall.height(), scale * 422, 1e-9);
    EXPECT_NEAR(tall.x(), 100 + 0.5 * (200 - width) + shadow, 1e-9);
    // Three quarters of the shadow's 4 pixels, rounded up to 3 and scaled by 100 / 128, are taken
    // off again: 500 + 3.125 − 2.34375 = 500.78125.
    EXPECT_NEAR(tall.y(), 500 + shadow - std::ceil(0.75 * 4) * (100.0 / 128), 1e-9) << "moved up by the shadow";

    // No thumbnail: no shadow, the dock's width taken.
    const QRectF plain = Controller::miniaturizedRect(dock, source, QSizeF(300, 400), QSizeF());
    EXPECT_NEAR(plain.width(), 200, 1e-9);
    EXPECT_NEAR(plain.x(), 100, 1e-9);
    // A zero dock: a zero rectangle at its place, never a division by zero.
    const QRectF zero = Controller::miniaturizedRect(QRectF(), source, QSizeF(300, 400), QSizeF());
    EXPECT_TRUE(std::isfinite(zero.x()) && std::isfinite(zero.width()));
}

TEST(SnapshotMiniaturize, FliesToTheDelegatesRectangleAndHides)
{
    Snapshot s;
    s.open({{"page", 0}, {"rect", "{{0, 200}, {200, 150}}"}, {"scaleFactor", 1.0}, {"hasWindow", true}});
    s.recorder.dock = QRectF(10, 10, 60, 40);
    s.controller.miniaturize();
    EXPECT_FALSE(s.controller.window()->isVisible());
    // The controller counts as having no window from the start of the flight, while animating
    // stays true until the flight ends. Code that looks at only one of the two sees half of the
    // state.
    EXPECT_FALSE(s.controller.hasWindow);
    ASSERT_TRUE(s.controller.animating);
    ASSERT_NE(s.controller.animationWindow(), nullptr);
    EXPECT_TRUE(s.controller.windowImage.has_value()) << "a picture of the window flies";
    s.controller.miniaturize();
    EXPECT_TRUE(s.controller.animating) << "nothing while it flies";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.controller.animating; }, 3000));
    EXPECT_FALSE(s.controller.animationWindow()->isVisible());
    EXPECT_FALSE(s.controller.window()->isVisible()) << "it stays away";

    // Called directly, in place of a real return of the window, to check that it sets hasWindow
    // again.
    s.controller.windowDidDeminiaturize();
    EXPECT_TRUE(s.controller.hasWindow);
}

// Steps are indexes into the zoom list, where 0 is "Auto" and 1 to 22 are scales; step 9 is 1.0.
// The scale 1.05 lies between steps 9 and 10 and is nearer to 9, while 1.15 is nearer to 10. Below
// the smallest scale, 0.05 has lower step 0, which is no scale, so its upper and nearest steps are
// 1. Above the largest, 30.0 gives 22 for all three.
TEST(SnapshotZoom, StepsBelowAboveAndNearest)
{
    using View = ZQSnapshotPDFView;
    EXPECT_EQ(View::scaleLabel(0), QStringLiteral("Auto"));
    EXPECT_EQ(View::scaleLabel(7), QStringLiteral("71%"));
    EXPECT_EQ(View::scaleLabel(22), QStringLiteral("2000%"));
    const struct {
        double scale;
        int lower, upper, nearest;
    } cases[] = {
        {1.0, 9, 9, 9},   {1.05, 9, 10, 9}, {1.15, 9, 10, 10}, {20.0, 22, 22, 22},
        {0.1, 1, 1, 1},   {0.05, 0, 1, 1},  {30.0, 22, 22, 22}, {0.3, 3, 4, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(View::lowerStep(c.scale), c.lower) << c.scale;
        EXPECT_EQ(View::upperStep(c.scale), c.upper) << c.scale;
        EXPECT_EQ(View::nearestStep(c.scale), c.nearest) << c.scale;
    }
}

TEST(SnapshotZoom, ZoomingGoesStepByStepAndEndsAuto)
{
    Snapshot s;
    s.open({{"page", 0}, {"rect", "{{0, 200}, {200, 150}}"}, {"scaleFactor", 1.0}, {"hasWindow", true}});
    ZQSnapshotPDFView* view = s.controller.pdfView();
    const struct {
        double from;
        bool in;
        double to;
    } cases[] = {
        {1.0, true, 1.2}, {1.0, false, 0.85}, {1.05, true, 1.2}, {1.15, false, 1.0}, {20.0, true, 20.0}, {0.5, false, 0.35},
    };
    for (const auto& c : cases) {
        // The qualified name calls the base class's setter without virtual dispatch, so the view
        // can start between two steps. From 1.05 zooming in goes to 1.2, and from 1.15 zooming out
        // goes to 1.0: the next step in that direction, not the nearest one plus or minus one. At
        // 20.0 zooming in changes nothing.
        view->TPDFListView::setScaleFactor(c.from);
        c.in ? view->zoomIn() : view->zoomOut();
        EXPECT_DOUBLE_EQ(view->scaleFactor(), c.to) << c.from << (c.in ? " in" : " out");
        EXPECT_EQ(view->scalePopUpButton()->currentText(), ZQSnapshotPDFView::scaleLabel(ZQSnapshotPDFView::nearestStep(c.to)));
    }
    view->TPDFListView::setScaleFactor(20.0);
    EXPECT_FALSE(view->canZoomIn());
    view->TPDFListView::setScaleFactor(0.1);
    EXPECT_FALSE(view->canZoomOut());
    // With true as the second argument the scale itself moves to the nearest step, so 1.05 ends as
    // 1.0.
    view->setScaleFactorAdjustPopup(1.05, true);
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 1.0);

    // "Auto" from the pop-up keeps the region in view as the window grows; a step ends it.
    QComboBox* popUp = view->scalePopUpButton();
    popUp->setCurrentIndex(0);
    // Setting the index from code doesn't emit the combo box's activated signal, so the test
    // passes the choice on itself.
    view->scalePopUpAction(0);
    EXPECT_TRUE(view->autoFits());
    const double before = view->scaleFactor();
    QWidget* window = s.controller.window();
    // Doubling both sides of the window should about double the scale. The window's height holds
    // the pop-up as well as the region, so the region need not grow by exactly two, and the check
    // allows a difference of 0.15.
    window->resize(window->width() * 2, window->height() * 2);
    drain();
    EXPECT_NEAR(view->scaleFactor(), before * 2, 0.15);
    view->zoomIn();
    EXPECT_FALSE(view->autoFits());
    // Index 13 stands for 2.0. The action goes by the index it is given; the pop-up isn't changed
    // first.
    view->scalePopUpAction(13);
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 2.0);
    view->doActualSize();
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 1.0);
}

TEST(SnapshotZoom, CtrlWheelZoomsUnlessTurnedOff)
{
    Snapshot s;
    s.open({{"page", 0}, {"rect", "{{0, 200}, {200, 150}}"}, {"scaleFactor", 1.0}, {"hasWindow", true}});
    ZQSnapshotPDFView* view = s.controller.pdfView();
    QWidget* viewport = view->documentView()->viewport();
    const auto wheel = [&] {
        const QPointF centre = QRectF(viewport->rect()).center();
        // An angle delta of 120 is one notch of an ordinary wheel. The event goes to the viewport
        // of the scroll view, with the Ctrl modifier set in the event itself, so no key has to be
        // pressed.
        QWheelEvent event(centre, viewport->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
        drain();
    };
    orlo::SettingsStore::standard().setValue(ZQSnapshotPDFView::kDisablePinchZoomKey, true);
    wheel();
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 1.0);
    // Snapshot's destructor doesn't remove this key, so the test must. The same view then zooms on
    // the next wheel turn, which shows that the setting takes effect on a view already open.
    orlo::SettingsStore::standard().remove(ZQSnapshotPDFView::kDisablePinchZoomKey);
    wheel();
    // The zoom ends on a step.
    EXPECT_TRUE(orlotest::becomes([&] { return view->scaleFactor(); }, 1.2, 3000));
}

TEST(SnapshotMenu, CopiesAndExportsWhatIsInView)
{
    Snapshot s;
    s.open({{"page", 0}, {"rect", "{{0, 200}, {200, 150}}"}, {"scaleFactor", 1.0}, {"hasWindow", true}});
    ZQSnapshotPDFView* view = s.controller.pdfView();
    const std::unique_ptr<QMenu> menu = view->snapshotMenu();
    QStringList titles;
    for (QAction* item : menu->actions())
        titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
    // Later steps reach the entries by position, 0 for "Copy" and 2 for the "Export" submenu, so
    // this order matters to them. Entries after the fifth are not compared.
    EXPECT_EQ(titles.mid(0, 5), (QStringList{"Copy", "-", "Export", "Print", "-"}));
    QStringList formats;
    for (QAction* item : menu->actions()[2]->menu()->actions())
        formats << item->text();
    EXPECT_EQ(formats, (QStringList{"PNG", "JPG", "PDF"}));

    const QImage shown = view->snapshotImage();
    ASSERT_FALSE(shown.isNull());
    const QSize size = shown.size();
    menu->actions()[0]->trigger();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied && copied->hasFormat("image/png"));
    EXPECT_EQ(QImage::fromData(copied->data("image/png"), "PNG").size(), size);

    auto panels = installSavePanels();
    FixtureFolder out;
    const QString png = qs(out.file("shown.png")), jpg = qs(out.file("shown.jpg")), pdf = qs(out.file("shown.pdf"));
    // One answer for each panel, in the order they open: PNG, JPG and PDF as the submenu lists
    // them, and last the empty answer that stands for a cancelled panel.
    panels->places = {png, jpg, pdf, std::nullopt};
    for (QAction* item : menu->actions()[2]->menu()->actions())
        item->trigger();
    EXPECT_EQ(QImage(png).size(), size);
    EXPECT_EQ(QImage(jpg).size(), size);
    EXPECT_TRUE(orlo::test::qpdfCheck(pdf.toStdString()));
    const auto images = orlo::test::runTool({"pdfimages", "-list", pdf.toStdString()});
    // One picture, on page 1, of the view's size.
    const QStringList rows = QString::fromStdString(images.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdfimages prints a heading, a line of dashes and then one row for each picture, so three
    // rows mean exactly one picture. Cells 3 and 4 of its row are the width and the height.
    ASSERT_EQ(rows.size(), 3) << images.output;
    const QStringList cells = rows[2].simplified().split(QLatin1Char(' '));
    ASSERT_GE(cells.size(), 5);
    EXPECT_EQ(cells[3].toInt(), size.width());
    EXPECT_EQ(cells[4].toInt(), size.height());
    EXPECT_EQ(panels->revealed.size(), 3);
    // A cancelled panel writes and shows nothing.
    view->menuItemClick_ExportPNG();
    EXPECT_EQ(panels->revealed.size(), 3);
}

}  // namespace
