/*
 * Checks how a document tab takes its first state from stored preferences: zoom, page layout, left
 * pane, page colours, form field names and the remembered reading position. Tests write keys to
 * the standard settings store and then build a Tab, which reloads the settings, opens the file,
 * attaches the page view and lets the load signal apply the choices. A key stored after that comes
 * too late for the first load. The store is shared between tests, so the fixture clears its keys
 * before and after each one.
 */
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQDocumentPageView.h"
#include "document/ZQNAlertTipViewController.h"
#include "document/ZQReadingPosition.h"
#include "preferences/ZQPreferenceManager.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "support/EventLoopWait.h"
#include "support/FixtureFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QVariantList>

#include <gtest/gtest.h>

#include <cstdlib>

using orlo::test::FixtureFolder;

namespace {

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

QString qs(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Runs the event loop for at least this many milliseconds, so that queued loads, layout and
// drawing happen while the test waits; a plain sleep would hold them up.
void waitFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The settings these tests write, or that a tab stores by itself while loading. A new test that
// writes another key must add it here, or its value leaks into the tests that follow.
const QStringList kDisplayKeys = {
    QStringLiteral("settingsPageLayoutTypeKey"), QStringLiteral("settingsZoomTypeKey"),
    QStringLiteral("settingsLeftSidePanelKey"),  QStringLiteral("settingsDefaultOpenTypeKey"),
    ZQMainViewController::kSidebarTypeKey,       ZQMainViewController::kShowFormFieldNameKey,
    TPDFListView::kViewModeKey,                  TPDFListView::kViewModeColorKey,
    ZQReadingPosition::kSettingsKey,
};

// A controller whose tab shows `file` in its page view, laid out at 600 × 500.
struct Tab {
    std::shared_ptr<ZQMainViewController> controller = std::make_shared<ZQMainViewController>();
    ZQDocumentPageView* view = nullptr;

    // The order matters: settings are loaded before the document opens, and the view must exist
    // before its signal can be connected. The window is shown last, with its size already set. The
    // check uses EXPECT because ASSERT returns from its function, which a constructor does not
    // allow.
    explicit Tab(const QString& file)
    {
        // The display preferences are read as a new run reads them.
        SettingsManager::sharedInstance().loadSettings();
        controller->setDocument(TPDFDocument::createWithURL(file));
        view = ZQDocumentPageView::attach(*controller);
        // Layout and left pane are set first, then the zoom. The handler keeps a pointer to this
        // Tab, so a Tab must stay where it was made and not be copied or moved.
        QObject::connect(view, &ZQDocumentPageView::documentDidLoad, view, [this] {
            controller->PDFViewDocumentDidLoaded();
            controller->loadPDFViewDefaultScaleInfo();
        });
        controller->view()->resize(600, 500);
        controller->view()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(controller->view()));
        waitFor(50);
    }
};

class PageViewSetupTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        for (const QString& key : kDisplayKeys)
            store().remove(key);
    }
    FixtureFolder folder;
};

}  // namespace

TEST_F(PageViewSetupTest, ANewTabTakesTheZoomPreferenceUnlessTheFileRemembersAScale)
{
    const QString file = qs(folder.makePdf("two.pdf", 2));
    {
        // No preference stored: the page's height fits the view.
        Tab tab(file);
        EXPECT_FALSE(tab.view->autoScales());
        const double height = tab.view->document()->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox).height();
        // The view is 500 high and 20 of it stays free, so a page 800 high would get the scale 480
        // / 800 = 0.6.
        EXPECT_NEAR(tab.view->scaleFactor() * height, 500 - 20, 1.0);
    }
    store().setValue(QStringLiteral("settingsZoomTypeKey"), 0);
    {
        Tab tab(file);
        EXPECT_TRUE(tab.view->autoScales());
    }
    // The page is kept as a zero-based index, so 1 is the second page. The zoom preference is
    // still 0, which shows that a remembered scale wins over it. 1.25 is exact in a float, so the
    // comparison as doubles holds.
    ZQPreferenceManager::shared().setPageNumber(1, file);
    ZQPreferenceManager::shared().setPageScale(1.25f, file);
    {
        Tab tab(file);
        waitFor(300);
        EXPECT_DOUBLE_EQ(tab.view->scaleFactor(), 1.25);
        EXPECT_EQ(tab.view->currentPageIndex(), 1);
        // Later loads of the same tab leave the zoom alone.
        tab.view->setScaleFactor(2.0);
        tab.controller->loadPDFViewDefaultScaleInfo();
        EXPECT_DOUBLE_EQ(tab.view->scaleFactor(), 2.0);
    }
}

// What follows a tab from outside its code hears: its page view once, as it is put in the tab and
// before anything is drawn in it, and each answer of its banners, from the banners over that view.
TEST_F(PageViewSetupTest, ANewPageViewAndItsBannersAnswersAreAnnounced)
{
    orlo::NotificationCenter& center = orlo::NotificationCenter::defaultCenter();
    // drawnBefore is read inside the observer, at the moment of the announcement; read later, it
    // would count pages drawn since. It is -1 when the object announced is not a page view, which
    // fails the check against 0.
    struct Attached {
        QObject* view;
        QString path;
        int drawnBefore;
    };
    std::vector<Attached> attached;
    const orlo::ObserverToken attaching =
        center.addObserver(ZQDocumentPageView::kDidAttachNotification, nullptr, [&](const orlo::Notification& n) {
            auto* view = qobject_cast<ZQDocumentPageView*>(n.userInfo.value(ZQDocumentPageView::kViewUserInfoKey).value<QObject*>());
            attached.push_back({view, n.userInfo.value(ZQDocumentPageView::kFilePathUserInfoKey).toString(),
                                view ? view->drawnPageCount() : -1});
        });
    std::vector<const void*> answered;
    const orlo::ObserverToken answering = center.addObserver(
        ZQNAlertTipViewController::kCensusDidFinishNotification, nullptr,
        [&](const orlo::Notification& n) { answered.push_back(n.object); });

    const QString file = qs(folder.makePdf("one.pdf"));
    // Both observers are in place before the tab is made, because attaching is announced during
    // its construction and would otherwise be missed.
    Tab tab(file);
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached[0].view, tab.view);
    EXPECT_EQ(attached[0].path, file);
    EXPECT_EQ(attached[0].drawnBefore, 0);
    // Asked again, the tab keeps its view and nothing new is announced.
    EXPECT_EQ(ZQDocumentPageView::attach(*tab.controller), tab.view);
    EXPECT_EQ(attached.size(), 1u);

    // The banners answer later, through the event loop, so events are served until one answer
    // arrives. Only the first is compared, by address, since others may follow.
    ASSERT_TRUE(orlotest::serveUntil([&] { return !answered.empty(); }));
    const ZQNAlertTipViewController* banners = tab.controller->alertTipViewController();
    ASSERT_NE(banners, nullptr);
    EXPECT_EQ(answered.front(), static_cast<const void*>(banners));
    EXPECT_EQ(banners->listView.data(), tab.view);
}

TEST_F(PageViewSetupTest, ZoomTypesSetTheScaleTheirTableNames)
{
    Tab tab(qs(folder.makePdf("one.pdf")));
    TPDFView& view = *tab.view;
    struct Case {
        int type;
        double scale;  // 0: fits the width
    };
    const Case cases[] = {{3, 0.1}, {4, 0.25}, {5, 0.5}, {6, 0.75}, {7, 1.0}, {8, 1.5}, {9, 2.0}, {10, 4.0}, {11, 8.0}};
    for (const Case& c : cases) {
        ZQMainViewController::refreshPDFViewZoomInfo(view, c.type);
        EXPECT_DOUBLE_EQ(view.scaleFactor(), c.scale) << c.type;
    }
    // Unknown types change nothing.
    for (int type : {-1, 12, 99}) {
        // The last row above left the scale at 8.0, and an unknown type must keep it.
        ZQMainViewController::refreshPDFViewZoomInfo(view, type);
        EXPECT_DOUBLE_EQ(view.scaleFactor(), 8.0) << type;
    }
    ZQMainViewController::refreshPDFViewZoomInfo(view, 0);
    EXPECT_TRUE(view.autoScales());
    ZQMainViewController::refreshPDFViewZoomInfo(view, 2);
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 1.0);
    EXPECT_FALSE(view.autoScales());
    // Actual size when the view is already at 1.0 leaves auto scaling as it was.
    view.setAutoScales(true);
    view.setScaleFactor(1.0);
    view.setAutoScales(true);
    // Auto scaling may have fitted the page at another scale by now. The check is for a scale that
    // is already 1.0: type 2 then has nothing to set and does not turn auto scaling off.
    if (view.scaleFactor() == 1.0) {
        ZQMainViewController::refreshPDFViewZoomInfo(view, 2);
        EXPECT_TRUE(view.autoScales());
    }
}

TEST_F(PageViewSetupTest, PageLayoutsSetTheViewModeOrTheBook)
{
    Tab tab(qs(folder.makePdf("four.pdf", 4)));
    TPDFView& view = *tab.view;
    struct Case {
        int layout;
        bool twoUp;
        int64_t direction;
    };
    // The kit's view modes: two-up in bit 1, vertical (direction 0) in bit 0.
    const Case cases[] = {{0, false, 1}, {1, false, 0}, {2, true, 1}, {3, true, 0}, {4, true, 1}, {5, true, 0}};
    // Layouts 0 to 3 equal the kit's mode numbers: 2 has only bit 1 set, so it is two-up and
    // horizontal, while 3 has both bits and is two-up and vertical. Layouts 4 and 5 repeat 2 and 3
    // with the book on. The book is cleared before each call, so a true value must come from that
    // call.
    for (const Case& c : cases) {
        view.setDisplaysAsBook(false);
        ZQMainViewController::applyPageLayout(view, c.layout);
        EXPECT_EQ(view.displayTwoUp(), c.twoUp) << c.layout;
        EXPECT_EQ(view.displayDirection(), c.direction) << c.layout;
        if (c.layout >= 4) {
            EXPECT_TRUE(view.displaysAsBook()) << c.layout;
        }
    }
    // Anything else leaves the layout as it was.
    ZQMainViewController::applyPageLayout(view, 6);
    EXPECT_TRUE(view.displayTwoUp());
    EXPECT_EQ(view.displayDirection(), 0);

    // The preference is applied by the first load only.
    store().setValue(QStringLiteral("settingsPageLayoutTypeKey"), 2);
    Tab again(qs(folder.file("four.pdf")));
    EXPECT_TRUE(again.view->displayTwoUp());
    // A choice made after the first load. The second load keeps it although the preference still
    // says 2, and the flag, empty before a load and true after the first, turns to false.
    ZQMainViewController::applyPageLayout(*again.view, 1);
    again.controller->PDFViewDocumentDidLoaded();
    EXPECT_EQ(again.controller->model().isDocumentFirstLoadComplete, std::optional<bool>(false));
    EXPECT_FALSE(again.view->displayTwoUp());
}

TEST_F(PageViewSetupTest, TheFirstLoadChoosesTheLeftPaneByThePreference)
{
    // One page with a one-entry outline, written by hand and tidied by qpdf.
    folder.writeFile("raw.pdf", "%PDF-1.7\n"
                                "1 0 obj <</Type/Catalog/Pages 2 0 R/Outlines 4 0 R>> endobj\n"
                                "2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n"
                                "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]>> endobj\n"
                                "4 0 obj <</Type/Outlines/First 5 0 R/Last 5 0 R/Count 1>> endobj\n"
                                "5 0 obj <</Title(Start)/Parent 4 0 R/Dest[3 0 R/Fit]>> endobj\n"
                                "trailer <</Root 1 0 R/Size 6>>\n%%EOF\n");
    // The raw file has no cross-reference table, so qpdf rebuilds it and may end with a warning
    // status. Only -1, the result when no process could be started, counts as a failure here.
    const std::string command = "qpdf '" + folder.file("raw.pdf").string() + "' '" + folder.file("outline.pdf").string()
                                + "' 2>/dev/null";
    ASSERT_NE(std::system(command.c_str()), -1);
    const QString withOutline = qs(folder.file("outline.pdf"));
    const QString plain = qs(folder.makePdf("plain.pdf"));

    // An invalid QVariant means that the key is absent, for the inputs as well as for what should
    // be stored afterwards.
    struct Case {
        QVariant leftPanel, defaultOpen, stored;
        bool outline;
        int64_t expected;
        QVariant storedAfter;
    };
    const QVariant none;
    // The left-panel preference chooses the rule. With 0, or none, the pane is the default-open
    // choice plus 2 in these rows: 1 gives 3 and 3 gives 5, and the result is stored. With 1 the
    // stored pane is used again if it is one; 9 is not, so pane and store both become 0. With 3 a
    // file without an outline gets no pane and the store is left alone.
    const Case cases[] = {
        {none, none, none, false, 2, 2},     // thumbnails by default
        {0, 1, none, false, 3, 3},          // the outline pane by the default-open choice
        {0, 3, none, false, 5, 5},
        {1, none, 4, false, 4, 4},          // the pane last used
        {1, none, 9, false, 0, 0},          // one that is no pane: none, and that is stored
        {1, none, none, false, 0, none},    // nothing stored: nothing changes
        {1, none, "junk", false, 0, "junk"},
        {2, none, 5, false, 0, 0},          // none
        {3, none, none, true, 3, 3},        // the outline, when there is one
        {3, none, none, false, 0, none},
    };
    for (const Case& c : cases) {
        const auto put = [](const QString& key, const QVariant& value) {
            if (value.isValid())
                store().setValue(key, value);
            else
                store().remove(key);
        };
        put(QStringLiteral("settingsLeftSidePanelKey"), c.leftPanel);
        put(QStringLiteral("settingsDefaultOpenTypeKey"), c.defaultOpen);
        put(ZQMainViewController::kSidebarTypeKey, c.stored);
        Tab tab(c.outline ? withOutline : plain);
        const std::string label = c.leftPanel.toString().toStdString() + "/" + c.defaultOpen.toString().toStdString()
                                  + "/" + c.stored.toString().toStdString();
        EXPECT_EQ(tab.controller->model().isDocumentFirstLoadComplete, std::optional<bool>(true)) << label;
        EXPECT_EQ(tab.controller->pdfSideBarType(), c.expected) << label;
        // Compared as text, so a number equals its stored spelling, and an absent key matches an
        // absent expectation.
        EXPECT_EQ(store().value(ZQMainViewController::kSidebarTypeKey).toString(), c.storedAfter.toString()) << label;
    }
}

TEST_F(PageViewSetupTest, AskingForAPageNumberGoesThereWithinThePageCount)
{
    Tab tab(qs(folder.makePdf("five.pdf", 5)));
    struct Case {
        uint64_t asked;
        uint64_t stored;
        int64_t pageIndex;
    };
    // Numbers asked for count from 1 and page indexes from 0, so 3 leads to index 2. Asking for 3
    // again stays there, 0 is kept as the number but moves nothing, and 99 is cut to the 5 pages,
    // index 4. The rows build on each other, so their order matters.
    const Case cases[] = {{3, 3, 2}, {3, 3, 2}, {0, 0, 2}, {99, 5, 4}, {1, 1, 0}};
    for (const Case& c : cases) {
        tab.controller->setPageNumber(c.asked);
        waitFor(50);
        EXPECT_EQ(tab.controller->pageNumber(), c.stored) << c.asked;
        EXPECT_EQ(tab.view->currentPageIndex(), c.pageIndex) << c.asked;
    }
    ZQMainViewController bare;
    bare.setPageNumber(4);
    EXPECT_EQ(bare.pageNumber(), 0u);
}

TEST_F(PageViewSetupTest, FormFieldNamesFollowTheStoredChoice)
{
    const QString file = qs(folder.makePdf("one.pdf"));
    struct Case {
        QVariant stored;
        bool shown;
    };
    // Names show when nothing is stored or the value is true. Text that is no boolean and the
    // number 7 both read as false, not as the default.
    const Case cases[] = {{QVariant(), true}, {true, true}, {false, false}, {"junk", false}, {7, false}};
    for (const Case& c : cases) {
        if (c.stored.isValid())
            store().setValue(ZQMainViewController::kShowFormFieldNameKey, c.stored);
        else
            store().remove(ZQMainViewController::kShowFormFieldNameKey);
        Tab tab(file);
        EXPECT_EQ(tab.view->showFormFieldName(), c.shown) << c.stored.toString().toStdString();
        EXPECT_FALSE(tab.view->hideNotes());
        EXPECT_TRUE(tab.view->continueAddAnnotation());
    }
    Tab tab(file);
    tab.view->setShowFormFieldName(false);
    EXPECT_EQ(store().value(ZQMainViewController::kShowFormFieldNameKey).toString(), QStringLiteral("false"));
    tab.controller->showOrHideNotes();
    EXPECT_TRUE(tab.view->hideNotes());
    tab.controller->showOrHideNotes();
    EXPECT_FALSE(tab.view->hideNotes());
}

TEST_F(PageViewSetupTest, PageColourModesMapToTheKitsDisplayModes)
{
    struct Case {
        QVariant stored;
        int64_t kitMode;
    };
    // The stored numbers are not the kit's: 1 and 2 change places, 8 becomes 4, and an absent or
    // unreadable value gives 0. The view takes the mode as it is constructed, so the store is set
    // first.
    const Case cases[] = {{QVariant(), 0}, {0, 0}, {1, 2}, {2, 1}, {3, 3}, {8, 4}, {"junk", 0}};
    for (const Case& c : cases) {
        if (c.stored.isValid())
            store().setValue(TPDFListView::kViewModeKey, c.stored);
        else
            store().remove(TPDFListView::kViewModeKey);
        TPDFListView view;
        EXPECT_EQ(view.displayMode(), c.kitMode) << c.stored.toString().toStdString();
    }
    // Mode 8 without a custom colour takes the themes' colour for 8: white past their end; a
    // custom colour with three parts has no alpha.
    store().remove(TPDFListView::kViewModeColorKey);
    EXPECT_EQ(TPDFListView::pageColorForStoredMode(8), QColor(Qt::white));
    store().setValue(TPDFListView::kViewModeColorKey, QVariantList{1.0, 0.5, 0.0});
    const QColor custom = TPDFListView::pageColorForStoredMode(8);
    EXPECT_EQ(custom.alpha(), 0);
    EXPECT_EQ(custom.red(), 255);
    EXPECT_EQ(TPDFListView::pageColorForStoredMode(1), QColor(238, 232, 216));

    // A custom stamp's preview never changes the stored mode.
    store().setValue(TPDFListView::kViewModeKey, 2);
    // The stamp type is set before the colour, since it is what keeps the mode out of the store:
    // given 3, the store still holds 2. The plain view below makes the same call and stores 3.
    TPDFListView preview;
    preview.setIsCustomStampType(QStringLiteral("1"));
    preview.setPageBackgroundColorWithColor(Qt::black, 3);
    EXPECT_EQ(store().value(TPDFListView::kViewModeKey).toInt(), 2);
    TPDFListView plain;
    plain.setPageBackgroundColorWithColor(Qt::black, 3);
    EXPECT_EQ(store().value(TPDFListView::kViewModeKey).toInt(), 3);
}

TEST(MainViewControllerStateTest, StartsCleanAndKnowsItsToolbarTypes)
{
    ZQMainViewController controller;
    EXPECT_FALSE(controller.model().isPDFDocumentEdited);
    EXPECT_TRUE(controller.model().isSaveKeyChain);
    EXPECT_FALSE(controller.model().isDocumentFirstLoadComplete.has_value());
    EXPECT_FALSE(controller.secureOptions().has_value());
    EXPECT_FALSE(controller.removeSecureFlag());
    // Both ends of the two accepted ranges, 3000 to 3010 and 8000 to 8012; the next loop takes the
    // numbers just outside them.
    for (int raw : {3000, 3010, 8000, 8012})
        EXPECT_EQ(zqToolbarTypeFromRawValue(raw), std::optional<ZQToolbarType>(ZQToolbarType(raw))) << raw;
    for (int raw : {2999, 3011, 7999, 8013, 0})
        EXPECT_FALSE(zqToolbarTypeFromRawValue(raw).has_value()) << raw;
}

TEST(DisplayPreferencesTest, OutOfRangeValuesFallBackToTheirDefaults)
{
    struct Case {
        QString key;
        int SettingsManager::*read;
        QVariant stored;
        int expected;
    };
    // Zoom goes up to 11 and falls back to 1, so 12 reads as 1. Layout also falls back to 1, the
    // two pane settings to 0. Text that is no number is treated like a number out of range.
    const Case cases[] = {
        {"settingsZoomTypeKey", &SettingsManager::zoomType, QVariant(), 1},
        {"settingsZoomTypeKey", &SettingsManager::zoomType, 11, 11},
        {"settingsZoomTypeKey", &SettingsManager::zoomType, 12, 1},
        {"settingsZoomTypeKey", &SettingsManager::zoomType, "junk", 1},
        {"settingsPageLayoutTypeKey", &SettingsManager::layoutType, QVariant(), 1},
        {"settingsPageLayoutTypeKey", &SettingsManager::layoutType, 5, 5},
        {"settingsPageLayoutTypeKey", &SettingsManager::layoutType, -1, 1},
        {"settingsLeftSidePanelKey", &SettingsManager::leftPanelType, 3, 3},
        {"settingsLeftSidePanelKey", &SettingsManager::leftPanelType, 4, 0},
        {"settingsDefaultOpenTypeKey", &SettingsManager::defaultOpen, 2, 2},
        {"settingsDefaultOpenTypeKey", &SettingsManager::defaultOpen, 9, 0},
    };
    for (const Case& c : cases) {
        if (c.stored.isValid())
            store().setValue(c.key, c.stored);
        else
            store().remove(c.key);
        // The shared manager holds the values it last read, so each case needs a reload after its
        // key changes. The key is removed at the end because this test has no fixture to clear it.
        SettingsManager::sharedInstance().loadSettings();
        EXPECT_EQ(SettingsManager::sharedInstance().*c.read, c.expected) << c.key.toStdString() << " " << c.stored.toString().toStdString();
        store().remove(c.key);
    }
}
