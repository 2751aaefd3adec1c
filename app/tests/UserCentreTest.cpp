#include "AccountScreensSupport.h"

#include "members/ZQAccountButton.h"
#include "members/login/ZQNewLoginWindowController.h"
#include "members/ZQSignInViewController.h"
#include "members/ZQUserInfoVCModel.h"
#include "members/ZQUserInfoViewController.h"
#include "tools/extensions/ZQViewExtensions.h"

#include "controls/ComponentTag.h"
#include "navigation/ComponentListBasicItem.h"
#include "platform/NotificationCenter.h"
#include "support/TestNetworkState.h"

#include <QLabel>
#include <QUrlQuery>

#include <memory>

namespace {

using accounttest::AccountScreenTest;
using namespace accounttest::paths;
using orlotest::HttpAnswer;


class UserCentreTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        ZQMemberInfo::setRetryUnitMilliseconds(5);
        // The panel's own fetch at loading is answered with nothing new.
        server.route("GET", kMemberInfoPath, HttpAnswer::json(R"({"code":200,"result":"none"})"));
    }
    void TearDown() override
    {
        panel.reset();
        AccountScreenTest::TearDown();
    }

    void signIn(const QString& role, const QString& email = "max@orlopdf.test", const QString& name = "Max Mustermann")
    {
        ZQMemberInfoModel model;
        model.role = role;
        model.email = email;
        model.fullName = name;
        ZQMemberInfo& info = ZQMemberInfo::shared();
        info.model = model;
        info.isLogin = true;
        info.userAvatar = QImage();
    }
    void open()
    {
        panel = std::make_unique<ZQUserInfoViewController>();
        panel->view()->show();
        (void)QTest::qWaitFor([this] { return !ZQViewExtensions::loadingMask(panel->view()); }, 3000);
    }
    QStringList shownRows() const
    {
        QStringList rows;
        for (ComponentListBasicItem* row : {panel->adminConsoleButton(), panel->changePwdButton, panel->button})
            if (row->isVisibleTo(panel->view()) && row->parentWidget()->isVisibleTo(panel->view()))
                rows << row->properties()->text;
        return rows;
    }

    std::unique_ptr<ZQUserInfoViewController> panel;
};

TEST_F(UserCentreTest, TheRoleDecidesTheRowsTheTagAndTheHeader)
{
    const struct {
        const char* role;
        QStringList rows;
        const char* tag;
        int bottom;
    } cases[] = {
        {"1", {"Admin Console", "Change Password", "Log Out"}, "Super Admin", 90},
        {"2", {"Change Password", "Log Out"}, "Admin", 54},
        {"3", {"Change Password", "Log Out"}, "Member", 54},
        {"", {"Change Password", "Log Out"}, "Admin", 54},
        {"7", {"Change Password", "Log Out"}, "Admin", 54},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        signIn(c.role);
        open();
        EXPECT_EQ(shownRows(), c.rows);
        EXPECT_EQ(panel->roleTagView->properties()->text, QString(c.tag));
        EXPECT_EQ(panel->headBoxBottomConst, c.bottom);
        EXPECT_EQ(panel->headBoxHeightConst, 96);
        EXPECT_EQ(panel->headBox->height(), 96);
        // The rows stand at their distances from the bottom; the header's bottom constant sets
        // the panel's height.
        const int h = panel->view()->height();
        EXPECT_EQ(h, ZQUserInfoViewController::kPanelHeightBase + c.bottom);
        EXPECT_EQ(panel->button->geometry().bottom() + 1, h - 16);
        EXPECT_EQ(panel->changePwdButton->geometry().bottom() + 1, h - 52);
        EXPECT_EQ(panel->adminConsoleButtonView->geometry().bottom() + 1, h - 88);
        EXPECT_EQ(panel->roleTagView->x(), panel->nameLabel->geometry().right() + 1 + 8);
        EXPECT_EQ(panel->roleTagView->height(), 20);
        EXPECT_GE(panel->headBox->geometry().bottom(), 0);
        EXPECT_LT(panel->headBox->geometry().bottom(), shownRows().size() == 3 ? panel->adminConsoleButtonView->y()
                                                                                 : panel->changePwdButton->y());
    }
    // Role 0 keeps what the tag had: the text of the role shown before.
    signIn("3");
    open();
    signIn("");
    panel->reloadMemberInfo(ZQMemberInfo::shared().model);
    EXPECT_EQ(panel->roleTagView->properties()->text, "Member");
}

TEST_F(UserCentreTest, TheInitialAndTheCutName)
{
    const struct {
        std::optional<QString> email;
        const char* initial;
    } initials[] = {{std::nullopt, "N"}, {QString(), "N"}, {"max@orlopdf.test", "M"}, {"Z@orlopdf.test", "Z"}};
    for (const auto& c : initials) {
        signIn("2");
        ZQMemberInfo::shared().model->email = c.email;
        open();
        EXPECT_EQ(panel->headNameLabel->text(), QString(c.initial));
        EXPECT_FALSE(panel->headNameLabel->isHidden());
    }
    ZQMemberInfo::shared().model.reset();
    open();
    EXPECT_EQ(panel->headNameLabel->text(), "N");

    // A picture hides the initial.
    signIn("2");
    ZQMemberInfo::shared().userAvatar = QImage(8, 8, QImage::Format_ARGB32);
    open();
    EXPECT_TRUE(panel->headNameLabel->isHidden());

    signIn("1", "max@orlopdf.test", "Max");
    open();
    EXPECT_TRUE(zqTextFitsWidth(panel->nameLabel));
    EXPECT_EQ(panel->nameLabel->toolTip(), QString());
    const QString longName = QString("Maximilian Alexander von Mustermann-Beispielhausen");
    signIn("1", "max@orlopdf.test", longName);
    open();
    EXPECT_FALSE(zqTextFitsWidth(panel->nameLabel));
    EXPECT_EQ(panel->nameLabel->toolTip(), longName);
    EXPECT_GE(panel->roleTagView->geometry().right(), panel->nameLabel->geometry().right());
    EXPECT_LE(panel->roleTagView->geometry().right(), panel->headBox->width());
}

TEST_F(UserCentreTest, SignOutWithoutAConsoleTokenIsLocal)
{
    signIn("2");
    open();
    server.clearRequests();
    panel->buttonClick();
    EXPECT_FALSE(ZQMemberInfo::shared().isLogin);
    QTest::qWait(50);
    EXPECT_TRUE(server.requestsTo(kConsoleSignOutPath).isEmpty());
    EXPECT_EQ(actions(), QStringList());
}

TEST_F(UserCentreTest, SignOutFollowsTheReplysResult)
{
    const struct {
        const char* name;
        HttpAnswer answer;
        bool signedOut;
    } cases[] = {
        {"result false", HttpAnswer::json(R"({"code":200,"result":false})"), false},
        {"refused", HttpAnswer::json(R"({"code":401,"result":true})", 401), false},
        {"no reply", HttpAnswer::dropped(), false},
        {"result true", HttpAnswer::json(R"({"code":200,"result":true})"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn("2");
        ZQMemberInfo::shared().setAccessToken("SECRET-console");
        open();
        server.clearRequests();
        ZQEventManager::shared().clearEvents();
        server.route("POST", kConsoleSignOutPath, c.answer);
        panel->buttonClick();
        EXPECT_TRUE(ZQViewExtensions::loadingMask(panel->view()));
        EXPECT_EQ(actions(), QStringList({"UserCenter_Logout_Click"}));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !ZQViewExtensions::loadingMask(panel->view()); }, 5000));
        EXPECT_EQ(!ZQMemberInfo::shared().isLogin, c.signedOut);
        EXPECT_EQ(server.requestsTo(kConsoleSignOutPath).last().header("Authorization"), "Bearer SECRET-console");
        EXPECT_TRUE(alerts().isEmpty());
    }
}

TEST_F(UserCentreTest, ASignOutReplyAfterThePanelClosedStillSignsOut)
{
    signIn("2");
    ZQMemberInfo::shared().setAccessToken("SECRET-console");
    open();
    server.route("POST", kConsoleSignOutPath, HttpAnswer(200, "application/json", R"({"code":200,"result":true})", 150));
    panel->buttonClick();
    panel.reset();
    ASSERT_TRUE(QTest::qWaitFor([] { return !ZQMemberInfo::shared().isLogin; }, 5000));

    // No network: the toast, no request, no event, no change.
    signIn("2");
    ZQMemberInfo::shared().setAccessToken("SECRET-console");
    open();
    server.clearRequests();
    ZQEventManager::shared().clearEvents();
    orlo::test::setNetworkReachability(false);
    panel->buttonClick();
    EXPECT_TRUE(ZQMemberInfo::shared().isLogin);
    EXPECT_EQ(actions(), QStringList());
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UserCentreTest, TheWebPagesOpenAlsoWithoutAToken)
{
    signIn("1");
    ZQMemberInfo::shared().setAccessToken("SECRET-console");
    open();
    const struct {
        const char* name;
        HttpAnswer answer;
        const char* token;
    } cases[] = {
        {"token", HttpAnswer::json(R"({"code":200,"result":{"accessToken":"SECRET-web+1"}})"), "SECRET-web+1"},
        {"refused", HttpAnswer::json(R"({"code":500})", 500), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("POST", kWebTokenPath, c.answer);
        opened.clear();
        ZQEventManager::shared().clearEvents();
        panel->adminConsoleButtonView->actionButton->click();
        // The event before the answer.
        EXPECT_EQ(actions(), QStringList({"UserCenter_AdminConsole_Click"}));
        EXPECT_TRUE(opened.isEmpty());
        panel->changePwdActionButton->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return opened.size() == 2; }, 5000));
        EXPECT_EQ(actions(), QStringList({"UserCenter_AdminConsole_Click", "UserCenter_ResetPassword_Click"}));
        for (const QUrl& url : opened) {
            const QUrlQuery query(url);
            EXPECT_TRUE(query.hasQueryItem("token")) << url.toString().toStdString();
            EXPECT_EQ(query.queryItemValue("token", QUrl::FullyDecoded), QString(c.token));
        }
        EXPECT_TRUE(opened[0].path().endsWith("/login/choosing-account")) << opened[0].path().toStdString();
        EXPECT_TRUE(opened[1].path().endsWith("/account/change-password")) << opened[1].path().toStdString();
    }
}

TEST_F(UserCentreTest, TheRefreshOfflineAlertsThenAnswers500WithoutARequest)
{
    ZQMemberInfo::shared().setAccess_token("SECRET-member");
    orlo::test::setNetworkReachability(false);
    int calls = 0;
    std::optional<ZQMemberCenterResult> heard;
    ZQUserInfoViewController::refreshTokenUserInfoWithCallback(
        [&](bool success, const std::optional<ZQMemberCenterResult>& result) {
            ++calls;
            EXPECT_FALSE(success);
            heard = result;
        });
    const QList<QMessageBox*> shown = alerts("ZQNetworkAlert");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->text(), "Error Information");
    EXPECT_EQ(shown[0]->informativeText(), "Please make sure your internet connection is available.");
    EXPECT_EQ(shown[0]->icon(), QMessageBox::Critical);
    EXPECT_EQ(calls, 0) << "the callback waits for the alert";
    closeAlerts();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->code, 500);
    EXPECT_EQ(heard->result, false);
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());

    // Online: the member service's answer, and the member counts as signed in after it.
    orlo::test::setNetworkReachability(true);
    server.route("GET", kUserInfoPath,
                 HttpAnswer::json(R"({"code":200,"result":{"id":"1","email":"max@orlopdf.test","fullName":"Max"}})"));
    ZQMemberInfo::shared().isLogin = false;
    bool success = false;
    calls = 0;
    ZQUserInfoViewController::refreshTokenUserInfoWithCallback(
        [&](bool ok, const std::optional<ZQMemberCenterResult>&) {
            ++calls;
            success = ok;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 5000));
    EXPECT_TRUE(success);
    EXPECT_TRUE(ZQMemberInfo::shared().isLogin);
}

TEST_F(UserCentreTest, ThePopoverOpensBelowItsButtonAndClosesForAPrompt)
{
    signIn("1");
    QWidget host;
    host.resize(400, 100);
    auto* anchor = new QWidget(&host);
    anchor->setGeometry(340, 10, 40, 30);
    host.show();
    QPointer<ZQUserCenterPopover> popover = ZQUserCenterPopover::showBelow(anchor);
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_TRUE(popover->windowFlags() & Qt::Popup);
    EXPECT_EQ(popover->y(), anchor->mapToGlobal(QPoint(0, anchor->height())).y() + 4);
    EXPECT_EQ(popover->size(), popover->controller()->view()->size());
    orlo::NotificationCenter::defaultCenter().post(CloseMenuNotification);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popover; }, 2000));
}

TEST_F(UserCentreTest, TheAccountButtonOpensTheSignInOrTheUserCentre)
{
    QWidget host;
    host.resize(400, 100);
    auto* button = new ZQAccountButton(&host);
    button->move(360, 4);
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

    // Signed out: the login window's sign-in page, its e-mail field filled with the last address.
    ZQMemberInfo::shared().isLogin = false;
    ZQMemberInfo::shared().setMemberUserEmail("max@orlopdf.test");
    QTest::mouseClick(button, Qt::LeftButton);
    ZQNewLoginWindowController& login = ZQNewLoginWindowController::shared();
    ASSERT_TRUE(login.window()->isVisible());
    EXPECT_EQ(login.signInController()->emailTextF->properties()->text, "max@orlopdf.test");
    EXPECT_FALSE(button->popover());
    // A completed sign-in closes it.
    login.signInController()->finishBlock();
    EXPECT_FALSE(login.window()->isVisible());

    // Signed in: the user centre below the button; a cancelled sign-out brings it back.
    signIn("2");
    button->click();
    ASSERT_TRUE(button->popover());
    EXPECT_TRUE(button->popover()->isVisible());
    orlo::NotificationCenter::defaultCenter().post(CloseMenuNotification);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !button->popover(); }, 2000));
    QApplication::setActiveWindow(&host);
    orlo::NotificationCenter::defaultCenter().post(ExpandPersonalCenterNotification);
    ASSERT_TRUE(button->popover());
    button->popover()->close();
    ZQMemberInfo::shared().setMemberUserEmail(QString());
}

TEST_F(UserCentreTest, ThePressButtonReportsThePressAndClicksOnRelease)
{
    ZQUserInfoButton button;
    button.resize(40, 20);
    int pressed = 0, clicked = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicked; });
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(clicked, 0);
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(clicked, 1);
    button.mouseDownCallback = [&] { ++pressed; };
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
}

}  // namespace
