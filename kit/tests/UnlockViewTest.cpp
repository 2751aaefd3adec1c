/*
 * Drives the password panel that a PDF view shows for an encrypted document, and checks both the
 * panel and the view behind it. The tests encrypt a three-page file whose user password is "user",
 * give it to a view, then act on the panel by emitting its text field's signals, or unlock through
 * the view itself. A rejected password leaves the panel up with its error line; an accepted one
 * replaces it with the page scroll view. Part of that work finishes later in the event loop, so
 * tests spin or drain the loop before checking final state.
 */
#include "KitTestHelpers.h"

#include "document/TPDFDocument.h"
#include "editors/TPDFUnlockViewController.h"
#include "view/TPDFView.h"
#include "support/WidgetText.h"

#include <QApplication>
#include <QProgressBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;

// Counts load callbacks, so a test can tell one load from a repeated one, which a plain flag could
// not.
class Loads : public TPDFViewDelegate {
public:
    int loaded = 0;
    void PDFViewDocumentDidLoaded(TPDFView*) override { ++loaded; }
};

class UnlockViewTest : public ::testing::Test {
protected:
    // Writes a plain file and an encrypted copy into the same folder. The suffix keeps them apart:
    // "dark.pdf" is made from "dark.pdf-plain.pdf".
    std::shared_ptr<TPDFDocument> locked(const std::string& name)
    {
        const auto plain = kittest::makeDocument(folder, name + "-plain.pdf", 3);
        return TPDFDocument::createWithURL(kittest::qpath(folder.encrypt(plain, name, "user", "owner", 128)));
    }
    // The view, shown at `size` with a locked document, and its unlock panel.
    TPDFUnlockViewController* showLocked(TPDFView& view, const std::string& name, const QSize& size)
    {
        view.resize(size);
        view.show();
        view.setDocument(locked(name));
        return view.unlockViewController();
    }
    FixtureFolder folder;
};

TEST_F(UnlockViewTest, WrongThenRightPasswordThroughThePanel)
{
    auto document = locked("locked.pdf");
    ASSERT_TRUE(document->isLocked());
    TPDFView view;
    auto loads = std::make_shared<Loads>();
    view.setDelegate(loads);
    view.resize(600, 800);
    view.show();
    view.setDocument(document);
    EXPECT_EQ(view.pdfScrollView(), nullptr);
    EXPECT_EQ(view.scaleFactor(), 0);
    EXPECT_FALSE(view.canZoomIn());
    ASSERT_TRUE(view.isUnlockViewShown());
    // A QPointer turns null when the panel is destroyed, which the wait after the unlock relies
    // on; a raw pointer would dangle there.
    QPointer<TPDFUnlockViewController> panel = view.unlockViewController();
    // isVisibleTo asks whether the label would show if the panel did, so the answer doesn't depend
    // on the window really being on screen.
    EXPECT_FALSE(panel->errorLabel()->isVisibleTo(panel));
    EXPECT_EQ(panel->unlockLabel()->text(), QStringLiteral("This PDF has password protect."));

    panel->unlockTextField()->setText(QStringLiteral("wrong"));
    emit panel->unlockTextField()->returnPressed();
    EXPECT_TRUE(panel->errorLabel()->isVisibleTo(panel));
    EXPECT_TRUE(document->isLocked());
    EXPECT_EQ(panel->unlockTextField()->text(), QStringLiteral("wrong"));  // kept for another try
    panel->unlockTextField()->backspace();
    EXPECT_FALSE(panel->errorLabel()->isVisibleTo(panel));

    // Scrolling over the panel stops there.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel, &wheel);
    EXPECT_TRUE(wheel.isAccepted());

    panel->unlockTextField()->setText(QStringLiteral("user"));
    emit panel->unlockTextField()->returnPressed();
    EXPECT_FALSE(document->isLocked());
    // The panel outlives the successful unlock until the event loop has run, so its removal has to
    // be waited for.
    kittest::spinUntil([&] { return panel.isNull(); }, 1000);
    EXPECT_FALSE(view.isUnlockViewShown());
    ASSERT_TRUE(view.pdfScrollView());
    EXPECT_TRUE(view.pdfScrollView()->isVisible());
    EXPECT_EQ(view.pdfScrollView()->numberOfItems(), 3);
    // The document's own unlock notification must not load the view a second time.
    kittest::drainMainQueue();
    EXPECT_EQ(loads->loaded, 1);
}

TEST_F(UnlockViewTest, AWrongPasswordKeepsBothLinesReadableNarrowAndWide)
{
    TPDFView view;
    TPDFUnlockViewController* panel = showLocked(view, "narrow.pdf", QSize(600, 400));
    panel->unlockTextField()->setText(QStringLiteral("wrong"));
    emit panel->unlockTextField()->returnPressed();
    ASSERT_TRUE(panel->errorLabel()->isVisibleTo(panel));
    // The widths straddle the field's 240 limit: 120 is below it, 260 just above it and 1200 far
    // beyond it.
    for (const int width : {120, 260, 1200}) {
        view.resize(width, 400);
        // Layout changes after a resize arrive as posted events; without delivering them the
        // geometry read below could be stale.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        for (const QLabel* label : {panel->unlockLabel(), panel->errorLabel()})
            EXPECT_TRUE(orlo::test::showsAllOfItsText(*label, view)) << "at width " << width;
        const QRect field = panel->unlockTextField()->geometry();
        EXPECT_LE(field.width(), 240);
        // The tolerance absorbs integer rounding: a 240 wide field starting at x = 480 has its
        // QRect centre at 599, while half of 1200 is 600.
        EXPECT_NEAR(field.center().x(), panel->backBox()->width() / 2, 2) << "at width " << width;
    }
}

TEST_F(UnlockViewTest, LeavingTheFieldEmptyAttemptsTheUnlockToo)
{
    TPDFView view;
    TPDFUnlockViewController* panel = showLocked(view, "empty.pdf", QSize(400, 400));
    // No text was entered, so this submits an empty password, which must be rejected visibly like
    // any other wrong one.
    emit panel->unlockTextField()->didEndEditing();
    EXPECT_TRUE(panel->errorLabel()->isVisibleTo(panel));
}

TEST_F(UnlockViewTest, DarkBackgroundGivesLightText)
{
    auto document = locked("dark.pdf");
    TPDFView view;
    view.setBackgroundColor(QColor(20, 20, 20));
    view.setDocument(document);
    TPDFUnlockViewController* panel = view.unlockViewController();
    // rgb() ignores the colour's own alpha, so this compares only red, green and blue; the
    // placeholder's alpha therefore needs its own check.
    EXPECT_EQ(panel->textColor().rgb(), QColor(235, 235, 235).rgb());
    const QColor placeholder = panel->unlockTextField()->palette().color(QPalette::PlaceholderText);
    EXPECT_NEAR(placeholder.alphaF(), 0.3, 0.01);
    EXPECT_EQ(placeholder.rgb(), QColor(235, 235, 235).rgb());
}

// Unlocking with crop display on: the crop boxes are computed once, the view loads once, and
// the display box changes on the GUI thread before the pages are shown.
TEST_F(UnlockViewTest, CropDisplayUnlockLoadsOnce)
{
    auto document = locked("crop.pdf");
    TPDFView view;
    auto loads = std::make_shared<Loads>();
    view.setDelegate(loads);
    view.resize(600, 800);
    view.show();
    view.setDocument(document);
    view.setDisplayCrop(true);  // locked: no pages yet, so only the flag and box change
    ASSERT_TRUE(view.displayCrop());
    ASSERT_TRUE(view.unlockDocumentViewWithPassWord(QStringLiteral("user")));
    // The unlock call has already returned true, yet the load is still pending, and the progress
    // indicator covers that gap.
    EXPECT_TRUE(view.progressIndicator()->isVisible());
    ASSERT_TRUE(kittest::spinUntil([&] { return loads->loaded > 0; }));
    // Runs whatever is still queued after the first load, so that a late second one would be
    // counted.
    kittest::drainMainQueue();
    EXPECT_EQ(loads->loaded, 1);
    EXPECT_EQ(view.displayBox(), kTPDFDisplayBoxContentCrop);
    for (const auto& page : document->pages())
        EXPECT_TRUE(page->flagCropBounds());
    // A crop of the text line only: the slot is far smaller than the page.
    EXPECT_LT(view.pdfScrollView()->rectForCellAtIndex(0).height(), 200);
}

}  // namespace
