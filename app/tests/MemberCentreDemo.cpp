// The member-centre login window on its pages, for screenshots (scripts/member-centre-screenshots.sh):
//
//   member_centre_demo [--dark] --screen form|form-error|form-password|reset-email|reset-code|reset-password|bind|bind-verify|bind-result
//                     --out FILE.png
//
// Nothing is sent: the service addresses point at a closed port, and the network state is fixed
// as reachable so the pages show what they show with a network.

#include "DemoPalette.h"
#include "account/NetworkChecker.h"
#include "members/membercentre/ThirdLoginBind.h"
#include "members/membercentre/ZQLoginWindowsController.h"
#include "shell/ZQServerConfig.h"

#include "platform/SettingsStore.h"
#include "support/TestNetworkState.h"

#include <QApplication>
#include <QScreen>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"dark", "Dark appearance."},
                       {"screen", "Which page.", "name"},
                       {"out", "Where to write the PNG.", "file"}});
    parser.process(app);
    applyDemoLook(parser.isSet("dark"));
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kMemberBaseKey, QStringLiteral("http://127.0.0.1:9"));
    orlo::SettingsStore::standard().remove(MemberSystemAccountKey);
    orlo::test::setNetworkReachability(true);
    const QString screen = parser.value("screen");
    const QString out = parser.value("out");

    ZQLoginWindowsController& controller = ZQLoginWindowsController::shared();
    controller.showWindow();
    ZQMemberBox* box = controller.rightBox;
    const auto type = [](QLineEdit* field, const QString& text) {
        field->setText(text);
        emit field->textEdited(text);
    };
    ZQSignUpViewModel* model = ZQSignUpViewModel::carrying(QStringLiteral("max@orlopdf.test"));
    if (screen == "form-error") {
        type(controller.signUpView->emailTextField, QStringLiteral("max@orlopdf"));
        controller.signUpView->signUpAction();
    } else if (screen == "form-password") {
        controller.signUpView->passwordAction();
        type(controller.signUpView->emailTextField, QStringLiteral("max@orlopdf.test"));
        type(controller.signUpView->passwordTextField, QString(31, QLatin1Char('p')));
    } else if (screen == "form-optional-password") {
        // A new address the service lets set a password, with one too short.
        ZQSignUpView* form = controller.signUpView;
        type(form->emailTextField, QStringLiteral("new@orlopdf.test"));
        type(form->verifficationTextField, QStringLiteral("493817"));
        form->isVerifyPWSuccess = true;
        form->checkVerifyPWViewState(true);
        type(form->verifyPWNormalField, QStringLiteral("abc"));
        form->checkVerifyPWValid(QStringLiteral("abc"));
    } else if (screen == "reset-email") {
        box->setContentView(ZQForgotPasswordView::makeView(model, box));
    } else if (screen == "reset-code") {
        auto* page = ZQEnterVerificationCodeView::makeView(model, box);
        box->setContentView(page);
        type(page->verifficationTextField, QStringLiteral("1234567"));
    } else if (screen == "reset-password") {
        auto* page = ZQEnterNewPasswordView::makeView(model, box);
        box->setContentView(page);
        type(page->passwordTextField, QStringLiteral("new-password"));
    } else if (screen.startsWith(QLatin1String("bind"))) {
        // The binding sheet over the window, as after a Google sign-in the service did not know.
        ZQMemberInfo::shared().thirdLoginType_ = thirdLoginType::google;
        ZQMemberInfo::shared().thirdEmail = QStringLiteral("max@orlopdf.test");
        ThirdLoginBindWindowController::beginSheet(controller.window());
        ThirdLoginBindWindowController* wc = ThirdLoginBindWindowController::currentWC();
        wc->loginBindView->oldUserInput->setText(QStringLiteral("max@orlopdf.test"));
        if (screen != QLatin1String("bind")) {
            wc->viewType = thirdLoginViewType::verify;
            wc->showCurrentPage();
            wc->loginVerifyView->verifyInput->setText(QStringLiteral("493817"));
        }
        if (screen == QLatin1String("bind-result"))
            wc->showVerifyResult(true, QStringLiteral("success"));
    } else {
        type(controller.signUpView->emailTextField, QStringLiteral("max@o"));
    }
    QTimer::singleShot(1500, [&controller, out, screen] {
        // Sheets are windows of their own: the binding screens take the whole screen.
        if (!out.isEmpty() && screen.startsWith(QLatin1String("bind")))
            QGuiApplication::primaryScreen()->grabWindow(0).save(out);
        else if (!out.isEmpty())
            controller.window()->grab().save(out);
        QApplication::quit();
    });
    return app.exec();
}
