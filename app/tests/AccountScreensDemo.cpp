// The account screens on their own, for screenshots (scripts/account-screens-screenshots.sh):
//
//   account_screens_demo [--dark] --screen signin-account|signin-sso|signin-error|usercentre|login-signin|login-signup --out FILE.png
//
// Nothing is sent: the service addresses point at a closed port.

#include "DemoPalette.h"
#include "account/ZQMemberInfo.h"
#include "members/ZQSignInViewController.h"
#include "members/ZQUserInfoViewController.h"
#include "members/login/ZQNewLoginWindowController.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQServerConfig.h"

#include "platform/SettingsStore.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

// Prepares look and settings, builds the one screen chosen by the name's prefix, and grabs it from
// a timer once the event loop runs. A missing or unknown name falls through to the user centre.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"dark", "Dark appearance."},
                       {"screen", "Which screen.", "name"},
                       {"out", "Where to write the PNG.", "file"}});
    parser.process(app);
    // Applied before any widget exists, so each screen is built with the chosen appearance.
    applyDemoLook(parser.isSet("dark"));
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kConsoleBaseKey, QStringLiteral("http://127.0.0.1:9"));
    ZQMemberInfo::setRetryUnitMilliseconds(1);
    const QString screen = parser.value("screen");
    const QString out = parser.value("out");

    QWidget* shown = nullptr;
    if (screen.startsWith("login-")) {
        // The login window as the menu opens it, on either page.
        ZQMemberInfo::shared().setMemberUserEmail("max@orlopdf.test");
        ZQNewLoginWindowController& login = ZQNewLoginWindowController::shared();
        // Page 0 is sign-up and page 1 is login; any other name starting with "login-" also gets
        // the login page.
        login.showWindow(screen == "login-signup" ? 0 : 1);
        shown = login.window();
    } else if (screen.startsWith("signin")) {
        auto* page = new ZQSignInViewController(&app);
        page->view();
        if (screen == "signin-sso") {
            // The type is assigned directly after the view was fetched, so updateTypeUI() has to
            // follow to bring the page in line.
            page->type = ZQMemberSignInType::sso;
            page->updateTypeUI();
        }
        // setText() does not emit textEdited, which Qt reserves for user input. Emitting it by
        // hand lets the page react as if the text had been typed.
        const auto type = [](QLineEdit* field, const QString& text) {
            field->setText(text);
            emit field->textEdited(text);
        };
        type(page->emailTextF->inputField, screen == "signin-error" ? "max@orlopdf" : "max@orlopdf.test");
        if (screen != "signin-sso")
            type(page->pwdTextF->visibleField(), "password");
        // Nothing is submitted here, so the error is put up directly, with the incomplete address
        // "max@orlopdf" in the field to match it.
        if (screen == "signin-error")
            page->showEmailError(appLocalizedString("Invalid Email address. Please try again."), true);
        shown = page->view();
        shown->setWindowTitle("Log in");
        shown->show();
    } else {
        // Filled in by hand and marked as logged in before the popover is created, since no
        // service answers.
        ZQMemberInfoModel model;
        model.role = "1";
        model.fullName = "Max Mustermann";
        model.email = "max.mustermann@orlopdf.test";
        ZQMemberInfo::shared().model = model;
        ZQMemberInfo::shared().isLogin = true;
        auto* host = new QWidget;
        host->resize(420, 320);
        host->show();
        // Stands in for the button the popover hangs from. It ends at x = 408 in a host 420 wide,
        // so the popover opens near the right edge.
        auto* anchor = new QWidget(host);
        anchor->setGeometry(380, 4, 28, 28);
        anchor->show();
        shown = ZQUserCenterPopover::showBelow(anchor);
    }
    // The delay gives the screen time to lay out and paint before the grab. Without --out the
    // program quits after the same time and writes nothing.
    QTimer::singleShot(1200, [shown, out] {
        if (!out.isEmpty())
            shown->grab().save(out);
        QApplication::quit();
    });
    return app.exec();
}
