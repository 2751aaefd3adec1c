// The login window on its team registration page, for screenshots (scripts/sign-up-screenshots.sh):
//
//   sign_up_page_demo [--dark] --screen empty|errors|japan --out FILE.png
//
// Nothing is sent: the service addresses point at a closed port.

#include "DemoPalette.h"
#include "account/NetworkChecker.h"
#include "members/login/ZQNewLoginWindowController.h"
#include "members/signup/ZQSignUpViewController.h"
#include "shell/ZQServerConfig.h"

#include "platform/SettingsStore.h"
#include "support/TestNetworkState.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QTimer>

// Shows the shared login window in its sign-up style, brings the page into the named state through
// its own handlers, then grabs the window and quits. Any --screen value other than errors or
// japan, or none, leaves the form as it opens.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"dark", "Dark appearance."},
                       {"screen", "Which state.", "name"},
                       {"out", "Where to write the PNG.", "file"}});
    parser.process(app);
    // Set before the window is made, so the page does not take its region from the machine it runs
    // on.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    applyDemoLook(parser.isSet("dark"));
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kConsoleBaseKey, QStringLiteral("http://127.0.0.1:9"));
    orlo::test::setNetworkReachability(true);
    const QString screen = parser.value("screen");
    const QString out = parser.value("out");

    ZQNewLoginWindowController& window = ZQNewLoginWindowController::shared();
    window.showWindow(int(ZQNewLoginStyle::signUpStyle));
    ZQSignUpViewController* page = window.signUpController();
    // setText does not emit textEdited, which Qt keeps for edits by the user, so the signal is
    // sent by hand.
    const auto type = [](ComponentInput* input, const QString& text) {
        input->inputField->setText(text);
        emit input->inputField->textEdited(text);
    };
    if (screen == "errors") {
        page->componentInputDoCommandBy(page->userNameTextF, page->userNameTextF->inputField, TextEditingCommand::insertNewline);
        page->componentInputDoCommandBy(page->companyNameTextF, page->companyNameTextF->inputField, TextEditingCommand::insertNewline);
        type(page->emailTextF, QStringLiteral("ada@orlopdf"));
        page->componentInputDoCommandBy(page->emailTextF, page->emailTextF->inputField, TextEditingCommand::insertNewline);
        // Four characters from two classes, lower case and digit: too short and one class too few,
        // so the password is marked wrong and its rules stay open.
        page->pwdTextF->visibleField()->setText(QStringLiteral("abc1"));
        emit page->pwdTextF->visibleField()->textEdited(QStringLiteral("abc1"));
    } else if (screen == "japan") {
        auto item = std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                ComponentState::normal, std::nullopt, std::nullopt,
                                                                std::nullopt, QStringLiteral("JP"), QStringLiteral("JP"), QVariant());
        // Japan swaps the phone number for the job title, which is why the title is filled in
        // below.
        page->componentSelectDidSelectWithView(page->countrySelect, item);
        type(page->userNameTextF, QStringLiteral("Aiko"));
        type(page->jobTextF, QStringLiteral("CTO"));
    }
    // The timer fires once exec() is running, which gives the window 1.5 s to lay out and paint.
    // Without --out nothing is saved, but the program still ends.
    QTimer::singleShot(1500, [&window, out] {
        if (!out.isEmpty())
            window.window()->grab().save(out);
        QApplication::quit();
    });
    return app.exec();
}
