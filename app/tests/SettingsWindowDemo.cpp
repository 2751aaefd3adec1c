#include "DemoPalette.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "preferences/SettingsWindowController.h"

#include "navigation/ComponentNavBarItem.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>

// The settings window on one of its tabs, in a look and a language, written to a PNG file:
//   settings_window_demo TAB(0-4) light|dark LANGUAGE-NUMBER OUTPUT.png
// Run it with a settings file of its own (XDG_CONFIG_HOME): it writes the language there.
int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s TAB(0-4) light|dark LANGUAGE-NUMBER OUTPUT.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    orlo::SettingsStore::standard().setValue(SettingsManager::kLanguageKey, QString::fromLatin1(argv[3]).toInt());
    const bool dark = QString::fromLatin1(argv[2]) == QLatin1String("dark");
    applyDemoLook(dark);
    SettingsManager& settings = SettingsManager::sharedInstance();
    settings.appearance = dark ? SettingsManager::Dark : SettingsManager::Light;
    SettingsWindowController& controller = SettingsWindowController::shared();
    controller.showWindow();
    ComponentNavBarItem* const tabs[] = {controller.generalView, controller.displayView, controller.identityView,
                                         controller.scanView, controller.trustItemView};
    const int tab = std::clamp(QString::fromLatin1(argv[1]).toInt(), 0, 4);
    controller.settingTypeChoosed(tabs[tab]);
    const QString output = QString::fromLocal8Bit(argv[4]);
    QTimer::singleShot(1500, &app, [&controller, output] {
        const bool saved = controller.window()->grab().save(output);
        QApplication::exit(saved ? 0 : 1);
    });
    return app.exec();
}
