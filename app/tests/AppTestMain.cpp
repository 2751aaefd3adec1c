#include "GuideTestSupport.h"
#include "platform/SettingsStore.h"
#include "shell/ZQServerConfig.h"
#include "support/TestNetworkState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

// The app's folders and settings are worked out once per process, so the whole test program
// runs in a private home of its own.
int main(int argc, char** argv)
{
    // Static, so that it goes after the settings store and the other stores of the process:
    // they write what they still hold when they go, and a home removed before that is made
    // again by their writes and left behind.
    static QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QString root = home.path();
    QDir().mkpath(root + "/data");
    QDir().mkpath(root + "/runtime");
    QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The user's Documents folder is the home's too (no user-dirs.dirs in the private config).
    qputenv("HOME", QFile::encodeName(root));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + "/runtime"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    // The texts the tests expect are the English ones: the in-app language follows the system's
    // message languages, which LANGUAGE leads. The numbers keep the locale the run was given.
    qputenv("LANGUAGE", "en");

    // The model needs no display; test discovery runs this program without the test's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The home tabs ask the maker's promotion server for their cards, and the AI input probes the
    // maker's web host before it sends: the tests ask nobody.
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kPromotionBaseKey, QString());
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kProbeHostKey, QString());
    markEveryGuideShown();
    // The network state is the tests' to set: the program reads it from their own backend.
    if (!orlo::test::setNetworkReachability(std::nullopt)) {
        fprintf(stderr, "the tests' network state backend could not be loaded\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
