// The create-signature window and its Draw and Keyboard tabs over a store in a home of the
// test's own, and the saved-signature list panel that opens it.

#include "StampsTestSupport.h"

#include "platform/DocumentController.h"
#include "stamps/ZQCreateSignWindowController.h"
#include "stamps/ZQPDFSignatureDrawView.h"
#include "stamps/ZQPDFSignatureImageView.h"
#include "stamps/ZQPDFSignatureInputView.h"
#include "stamps/ZQSignatureListController.h"
#include "stamps/ZQSignatureManager.h"
#include "support/FixtureFolder.h"
#include "support/QuietPrompts.h"

#include "controls/ComponentCheckBoxProperty.h"
#include "preferences/UserDefaults.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using stamptest::TemporaryHome;

namespace {

// Settings that the tabs keep between uses. Left over from one test, they would change what
// another sees as a first use, such as the 1.0 width or the touchpad notice.
const QStringList kSignatureSettings = {"ZQDrawSignatureViewLineWidthKey", "ZQDrawSignatureViewColorKey",
                                        "ZQPDFSignatureInputViewFontNameKey", "ZQPDFSignatureInputViewColorKey",
                                        "ZQPDFSignatureDrawViewKey"};

// Stands in for the person at an alert: it keeps the message for the test to compare and answers 0
// at once, so a failing create() runs to its end without waiting.
class SignatureAlerts : public orlo::test::QuietPrompts {
public:
    QStringList messages;
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> answer) override
    {
        messages.append(alert.message);
        answer(0);
    }
};

// Call this before a tab is built, because a new tab takes its width, font and colour from the
// store, and again at the end so that nothing reaches the next test.
void clearSignatureSettings()
{
    for (const QString& key : kSignatureSettings)
        stamptest::store().remove(key);
}

// A press and a drag of `points` points across the pad, and the release.
void strokeAcross(QWidget* pad, int points)
{
    // sendEvent delivers synchronously, so the pad has handled each event when the call returns.
    // As in real Qt mouse events, a move names no button of its own but reports the left one as
    // held, and a release reports none held.
    const auto send = [pad](QEvent::Type type, QPointF at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, pad->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(pad, &event);
    };
    // With 2 points the moves go to (32, 24) and (44, 28), and the release lands on the last of
    // these, adding no new position.
    send(QEvent::MouseButtonPress, {20, 20});
    for (int i = 1; i <= points; ++i)
        send(QEvent::MouseMove, QPointF(20 + 12 * i, 20 + 4 * i));
    send(QEvent::MouseButtonRelease, QPointF(20 + 12 * points, 20 + 4 * points));
}

// The window works on a raw pointer to the store, so the store is declared first and outlives it.
// The window's callback captures this, so a fixture has to stay where it was built.
struct SignFixture {
    TemporaryHome home;
    std::shared_ptr<SignatureAlerts> prompts = std::make_shared<SignatureAlerts>();
    std::unique_ptr<ZQSignatureManager> store;
    std::unique_ptr<ZQCreateSignWindowController> window;
    std::vector<std::shared_ptr<ZQSignature>> reported;

    SignFixture()
    {
        // Settings are cleared and the prompts installed before the window exists, so its tabs
        // start from first-use values and any alert reaches the recorder.
        clearSignatureSettings();
        orlo::DocumentController::shared().setPrompts(prompts);
        store = std::make_unique<ZQSignatureManager>(home.documents());
        window = std::make_unique<ZQCreateSignWindowController>(store.get());
        // Keeps each signature the window announces, in order, to be compared with what the store
        // holds.
        window->zqCreateSignWindowControllerDidCreate = [this](ZQCreateSignWindowController*,
                                                               const std::shared_ptr<ZQSignature>& s) {
            reported.push_back(s);
        };
        window->window()->resize(520, 420);
    }
    ~SignFixture()
    {
        // The window goes first, while the store it points to is alive and before the settings are
        // cleared, so a value written during its teardown would be removed too. Fresh quiet
        // prompts then take the recorder's place in the shared controller.
        window.reset();
        clearSignatureSettings();
        orlo::DocumentController::shared().setPrompts(std::make_shared<orlo::test::QuietPrompts>());
    }
    // Takes the route of a tab click by handing the tab's property to the selection handler. A
    // type other than Drawn or Image leads to the Keyboard tab.
    void chooseTab(int64_t type)
    {
        const auto property = type == ZQSignature::Drawn   ? window->drawTabProperty
                              : type == ZQSignature::Image ? window->importTabProperty
                                                           : window->inputTabProperty;
        window->componentTabsDidSelected(window->typeTabs, property);
    }
    void type(const QString& text) { window->signTextView->textView->nameTextFiled->setText(text); }
    bool createEnabled() const { return window->createButton->isEnabled(); }
};

}  // namespace

// Walks one window through its three tabs, checking that the button follows the content of the
// current tab and that leaving a tab does not empty it.
TEST(CreateSignatureWindow, CreateIsOfferedPerTabForWhatTheTabHolds)
{
    SignFixture f;
    EXPECT_EQ(f.window->signType, ZQSignature::Typed) << "the first presentation opens on Keyboard";
    // Qt reports a child of a hidden window as not visible, so the tab's own visibility counts
    // only when the window is shown.
    EXPECT_TRUE(f.window->signTextView->isVisible() || !f.window->window()->isVisible());
    EXPECT_FALSE(f.createEnabled());
    f.type(" ");
    EXPECT_TRUE(f.createEnabled()) << "a space is a name";
    f.chooseTab(ZQSignature::Drawn);
    EXPECT_FALSE(f.createEnabled()) << "switching re-evaluates at once";
    // Two drag points are enough to enable the button, although the path holds no drawn segment
    // yet. Tests that need a picture drag eight.
    strokeAcross(f.window->signDrawView->drawView, 2);
    EXPECT_TRUE(f.createEnabled()) << "move-tos alone make the pad non-empty";
    f.chooseTab(ZQSignature::Image);
    EXPECT_FALSE(f.createEnabled());
    orlo::test::FixtureFolder folder;
    const QString png = stamptest::qs(folder.file("sign.png"));
    // A real PNG is written to disk first, because the Import tab is filled from a file path.
    QImage picture(60, 30, QImage::Format_ARGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(png, "PNG"));
    ASSERT_TRUE(f.window->signImageView->loadFile(png));
    EXPECT_TRUE(f.createEnabled());
    f.chooseTab(ZQSignature::Typed);
    EXPECT_TRUE(f.createEnabled()) << "the typed name is still there";
}

TEST(CreateSignatureWindow, EachKindIsStoredFirstWithItsPicture)
{
    SignFixture f;
    f.chooseTab(ZQSignature::Drawn);
    strokeAcross(f.window->signDrawView->drawView, 8);
    ASSERT_TRUE(f.window->create());
    f.chooseTab(ZQSignature::Typed);
    f.type("Ada");
    ASSERT_TRUE(f.window->create());
    ASSERT_EQ(f.store->signatureList().size(), 2);
    // The list runs newest first: the typed name was created second and sits at index 0, the
    // drawing at index 1.
    const ZQSignature& typed = *f.store->signatureList()[0];
    const ZQSignature& drawn = *f.store->signatureList()[1];
    EXPECT_EQ(typed.signatureType(), ZQSignature::Typed);
    EXPECT_TRUE(typed.paths().isEmpty());
    EXPECT_EQ(drawn.signatureType(), ZQSignature::Drawn);
    // The pad's size in points, drawn at 300 dpi.
    const QSizeF pad(f.window->signDrawView->drawView->size());
    // One pixel at 300 dpi is 72 / 300 = 0.24 points, so the tolerance of 0.25 allows for rounding
    // the picture to whole pixels.
    EXPECT_NEAR(drawn.pathsImage().deviceIndependentSize().width(), pad.width(), 0.25);
    EXPECT_NEAR(drawn.pathsImage().deviceIndependentSize().height(), pad.height(), 0.25);
    // Qt stores resolution as whole dots per metre; times 0.0254 that gives dots per inch, for
    // example 11811 * 0.0254 = 299.9994, hence a tolerance.
    EXPECT_NEAR(drawn.pathsImage().dotsPerMeterX() * 0.0254, 300, 0.5);
    ASSERT_EQ(drawn.paths().size(), 1);
    // The first-use pen setting is 1.0; taken as a radius, it gives a stored line width of 2.0.
    EXPECT_EQ(drawn.paths().front().lineWidth, 2.0) << "the width is the pen's radius";
    ASSERT_EQ(f.reported.size(), 2u);
    // Compares pointers: the callback hands out the very object the list holds, not an equal copy.
    EXPECT_EQ(f.reported[1], f.store->signatureList()[0]);
    // Decodes the list file itself instead of asking the store, which shows that create() has
    // already written it. A file that won't open yields empty data.
    const auto onDisk = ZQSignatureManager::decodeList([&] {
        QFile file(*f.store->listFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->size(), 2) << "saved before the sheet closes";
    EXPECT_TRUE(f.window->signTextView->textView->signText().isEmpty()) << "the tabs are reset after Create";
}

// A failed create() has to leave everything as it was: one alert, nothing stored, the strokes
// still on the pad and the button enabled.
TEST(CreateSignatureWindow, ASignatureThatCannotBeMadeKeepsTheSheetsContent)
{
    SignFixture f;
    f.chooseTab(ZQSignature::Drawn);
    ZQDrawSignatureView* pad = f.window->signDrawView->drawView;
    strokeAcross(pad, 8);
    // A pad with no area gives no picture.
    pad->setFixedSize(0, 0);
    EXPECT_FALSE(f.window->create());
    EXPECT_EQ(f.prompts->messages, QStringList{"Unable to add new signatures. Please try again."});
    EXPECT_TRUE(f.store->signatureList().isEmpty());
    EXPECT_GT(pad->bezierPath().elementCount(), 0) << "what was drawn is kept";
    EXPECT_TRUE(f.createEnabled()) << "Create can be pressed again";
    // With an area again, the same strokes make a signature without being redrawn, so the failure
    // was not final.
    pad->setFixedSize(300, 150);
    EXPECT_TRUE(f.window->create());
    EXPECT_EQ(f.store->signatureList().size(), 1);
}

TEST(CreateSignatureWindow, ReturnCreatesAndEscapeCancels)
{
    SignFixture f;
    // The keys are the buttons' shortcuts (the real app presses them in the script test).
    EXPECT_EQ(f.window->createButton->contendButton->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(f.window->cancelButton->contendButton->shortcut(), QKeySequence(Qt::Key_Escape));
    f.type("Bea");
    // click() takes the path the shortcut triggers, without needing the window to have keyboard
    // focus.
    f.window->cancelButton->contendButton->click();
    EXPECT_TRUE(f.store->signatureList().isEmpty());
    EXPECT_TRUE(f.window->signTextView->textView->signText().isEmpty()) << "Cancel resets the tabs";
    f.type("Ada");
    f.window->createButton->contendButton->click();
    EXPECT_EQ(f.store->signatureList().size(), 1);
}

TEST(CreateSignatureWindow, TheTouchNoticeIsShownOnceForTheUser)
{
    SignFixture f;
    f.chooseTab(ZQSignature::Drawn);
    ZQPDFSignatureDrawView* tab = f.window->signDrawView;
    // The box is put in its new state before the handler runs, the order a real click would
    // produce.
    const auto tick = [tab](bool on) {
        tab->touchPadCheckbox->properties()->checkboxType =
            on ? componentCheckboxType::selected : componentCheckboxType::unselected;
        tab->touchPadClicked();
    };
    tick(true);
    EXPECT_EQ(f.window->touchTipsShown, 1);
    EXPECT_EQ(tab->tipLabel->text(), "Press any key on the keyboard to exit touchpad mode.");
    tick(false);
    // The second switch-on leaves the count at 1, and the stored "show" value is what lasts beyond
    // this tab.
    tick(true);
    EXPECT_EQ(f.window->touchTipsShown, 1);
    EXPECT_EQ(stamptest::store().stringForKey("ZQPDFSignatureDrawViewKey"), "show");
    // Leaves touchpad mode before the tab is destroyed.
    tick(false);
}

// One tab takes a series of typed widths, then a second tab built on the same settings shows what
// was kept.
TEST(SignatureDrawTab, WidthsTypedAndChosen)
{
    TemporaryHome home;
    clearSignatureSettings();
    ZQPDFSignatureDrawView tab;
    EXPECT_EQ(tab.sizeSelect->properties()->text, "1.0") << "a first use";
    EXPECT_EQ(tab.chooseColor, QColor(0, 0, 0));
    EXPECT_EQ(tab.tipLabel->text(), "Draw signature here");
    // Widths are capped at 4, so 7 becomes 4.0. A unit after the number is ignored, with or
    // without a space, and text with no number in it counts as 0. The shown text has one decimal.
    struct Case {
        const char* typed;
        double width;
        const char* shown;
    } cases[] = {{"7", 4, "4.0"}, {".", 0, "0.0"}, {"0.5 pt", 0.5, "0.5"}, {"2pt", 2, "2.0"}, {"x", 0, "0.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        tab.takeTypedWidth(QString::fromLatin1(c.typed));
        EXPECT_EQ(tab.lineWidth, c.width);
        EXPECT_EQ(tab.sizeSelect->properties()->text, QString::fromLatin1(c.shown));
        // The accepted width has to reach four places together: the tab's field, the shown text,
        // the pad's pen and the stored setting.
        EXPECT_EQ(tab.drawView->strokeRadius(), c.width);
        EXPECT_EQ(stamptest::store().doubleForKey("ZQDrawSignatureViewLineWidthKey"), c.width);
    }
    tab.componentCColorDidChooseColor(nullptr, QColor(200, 10, 10));
    tab.takeTypedWidth("3");
    // A second tab is built while the first still exists, so the values must have been stored when
    // chosen, not when a tab closes.
    ZQPDFSignatureDrawView again;
    EXPECT_EQ(again.lineWidth, 3) << "width and colour persist";
    EXPECT_EQ(again.chooseColor, QColor(200, 10, 10));
    EXPECT_EQ(again.drawView->drawColor(), QColor(200, 10, 10));
    clearSignatureSettings();
}

TEST(SignatureKeyboardTab, TypedPicturesAndTheGrowingField)
{
    TemporaryHome home;
    clearSignatureSettings();
    ZQPDFSignatureInputView tab;
    EXPECT_TRUE(QFontDatabase::families().contains(tab.fontName())) << "the first-use family is installed";
    EXPECT_EQ(stamptest::store().stringForKey("ZQPDFSignatureInputViewFontNameKey"), tab.fontName());
    EXPECT_FALSE(tab.resultImage()) << "an empty name gives no picture";

    ZQTextSignatureView* view = tab.textView;
    view->nameTextFiled->setText("Ada Lovelace of the Analytical Engine");
    // The field uses 28 points while it holds text and drops to 14 when emptied, as checked after
    // clearImage() below.
    EXPECT_EQ(view->nameTextFiled->font().pointSizeF(), 28);
    const QSizeF measured = ZQTextSignatureView::sizeOfString(view->signText(), view->nameTextFiled->font());
    // Adding 10 before or after rounding up gives the same whole number: a text 100.3 wide gives
    // 111 either way, so the field is as wide as the picture.
    EXPECT_EQ(view->fieldWidth(), int(std::ceil(measured.width() + 10)));
    const auto image = tab.resultImage();
    ASSERT_TRUE(image);
    // The picture is the measured text, rounded up, plus 10 points in each direction.
    const QSize points(int(std::ceil(measured.width())) + 10, int(std::ceil(measured.height())) + 10);
    EXPECT_EQ(image->deviceIndependentSize().toSize(), points);
    // Sharp when the page is zoomed or printed: at least 300 pixels an inch of its box, and the
    // resolution kept in the picture's own file.
    EXPECT_GE(image->width(), points.width() * 300 / 72);
    EXPECT_GE(image->height(), points.height() * 300 / 72);
    ZQSignature record;
    record.setPathsImage(*image);
    // Encoding and decoding must keep the resolution: 300 / 0.0254 is 11811.02, stored as 11811
    // dots per metre. Without it the picture would come back at another size in points.
    const auto kept = ZQSignature::initWithCoder(record.encodeWithCoder());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->pathsImage().dotsPerMeterX(), 11811);

    QFont font(tab.fontName());
    font.setPointSizeF(28);
    const QImage exact = ZQTextSignatureView::imageOfText("W", font, Qt::black);
    const QSizeF w = ZQTextSignatureView::sizeOfString("W", font);
    EXPECT_EQ(exact.deviceIndependentSize().toSize(), QSize(int(std::ceil(w.width())) + 10, int(std::ceil(w.height())) + 10));
    // pixelColor counts device pixels, so at 300 dpi (8, 8) is about 1.9 points in from the
    // corner, inside the margin.
    EXPECT_EQ(exact.pixelColor(8, 8).alpha(), 0) << "the margin is transparent";

    // A call reporting text adds 10 and one reporting none adds 1, so a total of 1 proves a single
    // call with false; an extra call would give 2 or 11.
    int told = 0;
    view->changeSignatureTextCallback = [&](bool has) { told += has ? 10 : 1; };
    view->clearImage();
    EXPECT_TRUE(view->signText().isEmpty());
    EXPECT_EQ(view->nameTextFiled->font().pointSizeF(), 14);
    EXPECT_EQ(told, 1);

    tab.componentCColorDidChooseColor(nullptr, QColor(0, 0, 200));
    ZQPDFSignatureInputView again;
    EXPECT_EQ(again.fontName(), tab.fontName());
    EXPECT_EQ(again.chooseColor, QColor(0, 0, 200)) << "family and ink persist";
    clearSignatureSettings();
}

// Follows the panel from its empty state to one signature and back, with the empty view and the
// tile grid taking turns.
TEST(SignatureListPanel, EmptyStateCreateAndDelete)
{
    TemporaryHome home;
    clearSignatureSettings();
    auto prompts = std::make_shared<SignatureAlerts>();
    orlo::DocumentController::shared().setPrompts(prompts);
    ZQSignatureManager store(home.documents());
    auto panel = std::make_unique<ZQSignatureListController>(&store);
    panel->resize(260, 600);
    // The panel has to be shown, since isVisible() on its child views is false while their parent
    // is hidden.
    panel->show();
    EXPECT_TRUE(panel->emptyView->isVisible());
    EXPECT_FALSE(panel->collectionView->isVisible());

    // Several requests in a row open the sheet once, 0.15 s later.
    panel->showCreateSignatureLater();
    panel->showCreateSignatureLater();
    // No events have run since the requests, so the sheet cannot be open yet. Loading is asked
    // first, which keeps window() from being called on a controller that has not loaded one.
    EXPECT_FALSE(panel->createSignWC()->isWindowLoaded() && panel->createSignWC()->window()->isVisible());
    // Twice the 0.15 s delay, leaving room for a slow timer.
    QTest::qWait(300);
    ASSERT_TRUE(panel->createSignWC()->isWindowLoaded());
    EXPECT_TRUE(panel->createSignWC()->window()->isVisible());

    panel->createSignWC()->signTextView->textView->nameTextFiled->setText("Ada");
    // Creating through the sheet must update the panel without a reload from the test: the grid
    // replaces the empty view and selects the new tile.
    ASSERT_TRUE(panel->createSignWC()->create());
    ASSERT_EQ(panel->allObjects().size(), 1);
    EXPECT_TRUE(panel->collectionView->isVisible());
    EXPECT_FALSE(panel->emptyView->isVisible());
    EXPECT_EQ(panel->collectionView->selectionModel()->selectedIndexes().size(), 1) << "the new tile is chosen";

    panel->deleteSignatureAt(0);
    EXPECT_TRUE(store.signatureList().isEmpty());
    EXPECT_TRUE(panel->emptyView->isVisible());
    // Dropped by hand while the store it points to is alive, and before the shared prompts and the
    // settings are put back.
    panel.reset();
    orlo::DocumentController::shared().setPrompts(std::make_shared<orlo::test::QuietPrompts>());
    clearSignatureSettings();
}
