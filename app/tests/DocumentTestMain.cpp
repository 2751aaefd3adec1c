#include "document/ZQMainDocumentKind.h"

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

// A private home for the app's folders and settings, and no keyring but a private one: unless
// the private-keyring runner started this program, the session bus is hidden from it, so no test
// ever reads or writes the user's own keyring.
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
    // The user's Documents folder is the home's too (the stamp store makes its folder there).
    qputenv("HOME", QFile::encodeName(root));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + "/cache"));
    // The texts the tests expect are the English ones: the in-app language follows the system's
    // message languages, which LANGUAGE leads. The numbers keep the locale the run was given.
    qputenv("LANGUAGE", "en");
    if (!qEnvironmentVariableIsSet("ORLO_TEST_PRIVATE_KEYRING")) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + "/runtime"));
        // A bus where nothing listens rather than none: without one named, libdbus under an X
        // server launches a session bus of its own through it.
        qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName("unix:path=" + root + "/no-bus"));
    }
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
    ZQMainDocumentKind::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
