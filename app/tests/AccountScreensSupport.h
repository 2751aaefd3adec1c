/*
 * Extends the account fixture by recording what the screens do outwardly: links they open land in
 * a list, and their events are read back from the event manager. The hooks go in after the base
 * SetUp and come out before the base TearDown. Alerts stay real message boxes, found among the
 * top-level widgets and closed as a user would.
 */
#pragma once

// What the tests of the account screens share: the loopback fixture with the network state
// fixed as reachable, the events and pages recorded, and the alerts the screens open.

#include "AccountTestSupport.h"

#include "account/NetworkChecker.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQTools.h"
#include "support/TestNetworkState.h"

#include <QApplication>
#include <QMessageBox>
#include <QUrl>

namespace accounttest {

// The services' paths the screens use.
namespace paths {
// Both services have the same loopback address in the tests, so the path alone tells them apart:
// /drovik for one, /member-system-sso for the other.
inline const QString kLoginPath = QStringLiteral("/drovik/appMember/appLogin");
inline const QString kSSOPath = QStringLiteral("/drovik/vppMember/getSSOInfo");
inline const QString kMemberInfoPath = QStringLiteral("/drovik/vppMember/getAppMemberInfo");
inline const QString kConsoleSignOutPath = QStringLiteral("/drovik/appMember/loginOut");
inline const QString kWebTokenPath = QStringLiteral("/drovik/vppMember/convertWebToken");
inline const QString kUserInfoPath = QStringLiteral("/member-system-sso/user/info");
inline const QString kCodePath = QStringLiteral("/member-system-sso/auth/getVerifyCode");
inline const QString kLogOffPath = QStringLiteral("/member-system-sso/user/logOffForUser");
inline const QString kRevokePath = QStringLiteral("/member-system-sso/user/revokeCancel");
inline const QString kMemberSignOutPath = QStringLiteral("/member-system-sso/user/logout");
}  // namespace paths

class AccountScreenTest : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        orlo::test::setNetworkReachability(true);
        ZQEventManager::shared().clearEvents();
        // The opener captures this fixture, so TearDown must replace it; a later call would
        // otherwise append to a destroyed list.
        ZQTools::setURLOpener([this](const QUrl& url) { opened.append(url); });
    }
    void TearDown() override
    {
        // Comes first, so that callbacks set off by closing a box still find the server and the
        // recorder in place.
        closeAlerts();
        ZQTools::setURLOpener({});
        orlo::test::setNetworkReachability(std::nullopt);
        AccountTest::TearDown();
    }

    // The message boxes open now with that object name (any when empty).
    static QList<QMessageBox*> alerts(const QString& name = QString())
    {
        QList<QMessageBox*> found;
        // Hidden boxes are skipped, so one that was closed but not yet deleted does not count.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible() && (name.isEmpty() || box->objectName() == name))
                found << box;
        return found;
    }
    static int closeAlerts(const QString& name = QString())
    {
        // The list is taken before any box closes. An alert opened by a callback is therefore
        // neither closed nor counted in the returned number.
        const QList<QMessageBox*> open = alerts(name);
        for (QMessageBox* box : open)
            box->done(QMessageBox::Ok);
        // Lets work queued by the closing run, so callers can check its effects at once.
        QCoreApplication::processEvents();
        return int(open.size());
    }
    static QStringList actions()
    {
        QStringList names;
        for (const ZQEventManager::Event& event : ZQEventManager::shared().events())
            names << event.action;
        return names;
    }

    QList<QUrl> opened;
};

}  // namespace accounttest
