// A document tab's one-time guides over its window: none is laid over a modal window or a sheet,
// and one skipped so stays due.

#include "PageViewTestSupport.h"
#include "ShownTabSupport.h"

#include "document/ZQMainViewController.h"
#include "platform/SettingsStore.h"
#include "support/FixtureFolder.h"
#include "userfeedback/ZQGuideInfo.h"
#include "widgets/base/ZQSheet.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tabguidestest {

constexpr int64_t kOpenFileGuide = int64_t(ZQGuideInfoType::openFileNormal);
constexpr int64_t kConvertGuide = int64_t(ZQGuideInfoType::convertGuide);

orlo::SettingsStore& store() { return orlo::SettingsStore::standard(); }

// What is up over the screen while the guide is asked for; deleting it takes it away.
using Blocker = std::function<std::unique_ptr<QWidget>(QWidget* documentWindow)>;

std::unique_ptr<QWidget> dialog(QWidget* parent, Qt::WindowModality modality)
{
    auto shown = std::make_unique<QDialog>(parent);
    shown->setWindowModality(modality);
    shown->resize(200, 100);
    shown->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
    return shown;
}

class TabGuidesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tour of the toolbars that a new tab asks for stays out of the way.
        store().setValue(ZQGuideInfo::defaultsKey(kOpenFileGuide), QStringLiteral("Show"));
        qunsetenv("ORLO_NO_GUIDES");
    }
    void TearDown() override
    {
        qputenv("ORLO_NO_GUIDES", "1");
        store().remove(ZQGuideInfo::defaultsKey(kOpenFileGuide));
        store().remove(ZQGuideInfo::defaultsKey(kConvertGuide));
    }
    orlo::test::FixtureFolder folder;
};

TEST_F(TabGuidesTest, NoGuideOverAModalWindowOrASheetAndASkippedOneStaysDue)
{
    struct Case {
        const char* what;
        Blocker blocker;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"nothing over the window", [](QWidget*) { return std::unique_ptr<QWidget>(); }, true},
        {"an application-modal dialog", [](QWidget*) { return dialog(nullptr, Qt::ApplicationModal); }, false},
        {"a window-modal dialog of the document window",
         [](QWidget* window) { return dialog(window, Qt::WindowModal); }, false},
        {"a sheet of the document window",
         [](QWidget* window) {
             auto sheet = std::make_unique<QWidget>();
             sheet->resize(300, 200);
             EXPECT_TRUE(ZQSheet::beginSheet(window, sheet.get(), {}));
             return sheet;
         },
         false},
        {"a window-modal dialog of another window",
         [](QWidget*) {
             auto other = std::make_unique<QWidget>();
             other->resize(300, 200);
             other->show();
             auto* modal = new QDialog(other.get());
             modal->setWindowModality(Qt::WindowModal);
             modal->show();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(modal));
             return other;
         },
         true},
    };
    doctest::ShownTab shown(folder.makePdf("guides.pdf", 2));
    ZQGuideInfoWindowController& guide = ZQGuideInfoWindowController::currentWC();
    const QString flag = ZQGuideInfo::defaultsKey(kConvertGuide);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().remove(flag);
        std::unique_ptr<QWidget> blocker = c.blocker(&shown.window);
        shown.tab->showGuideInfoWindow(kConvertGuide);
        EXPECT_EQ(guide.isVisible(), c.shows);
        EXPECT_EQ(store().contains(flag), c.shows);
        blocker.reset();
        pageviewtest::waitFor(20);
        if (!c.shows) {
            // Once the window is free the guide comes when it is asked for again.
            shown.tab->showGuideInfoWindow(kConvertGuide);
            EXPECT_TRUE(guide.isVisible());
            EXPECT_EQ(store().value(flag).toString(), "Show");
        }
        shown.tab->closeVisibleGuide();
        EXPECT_FALSE(guide.isVisible());
    }
}

}  // namespace tabguidestest
