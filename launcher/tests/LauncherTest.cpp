#include "AppDelegate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The launcher runs as at login, in a private session: its own runtime and config folders, a
// display name of its own, no session bus, and a PATH holding only the folder `bin`.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* folder : {"bin", "runtime", "config"})
            QDir(home.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("PATH"), path("bin"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":launcher-test"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + path("no-bus"));
        environment.insert(QStringLiteral("STARTED_MARK"), path("started"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }

    QString path(const QString& name) const { return QDir(home.path()).filePath(name); }

    // A program named OrloPDF in `bin` whose script is `body`.
    void installApp(const QByteArray& body)
    {
        QFile app(path("bin/OrloPDF"));
        ASSERT_TRUE(app.open(QIODevice::WriteOnly));
        app.write(body);
        app.close();
        app.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    std::unique_ptr<QProcess> start(const QStringList& arguments = {})
    {
        auto helper = std::make_unique<QProcess>();
        helper->setProcessEnvironment(environment);
        helper->start(QStringLiteral(ORLO_HELPER_PATH), arguments);
        EXPECT_TRUE(helper->waitForStarted(5000));
        return helper;
    }

    // The socket name the app would listen on in this session, from the launcher's own rule
    // with the test's environment.
    QString appSocketName()
    {
        const QProcessEnvironment saved = QProcessEnvironment::systemEnvironment();
        for (const QString& key : {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")})
            qputenv(key.toUtf8().constData(), environment.value(key).toUtf8());
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        const QString name = AppDelegate().singleInstanceNames().value(0);
        for (const QString& key : {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")})
            saved.contains(key) ? qputenv(key.toUtf8().constData(), saved.value(key).toUtf8()) : qunsetenv(key.toUtf8().constData());
        if (!wayland.isEmpty())
            qputenv("WAYLAND_DISPLAY", wayland);
        return name;
    }

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

}  // namespace

TEST_F(LauncherTest, ARunningCopyThatAnswersEndsTheLauncherWithoutAWord)
{
    // The shell itself makes the mark: PATH holds only `bin`.
    installApp("#!/bin/sh\n: > \"$STARTED_MARK\"\n");
    QLocalServer running;
    const QString name = appSocketName();
    ASSERT_TRUE(name.startsWith(path("runtime")));
    ASSERT_TRUE(running.listen(name)) << running.errorString().toStdString();
    auto helper = start();
    // The launcher only connects; the loop takes the connection so that it can end.
    for (int i = 0; i < 100 && helper->state() != QProcess::NotRunning; ++i) {
        QCoreApplication::processEvents();
        helper->waitForFinished(50);
    }
    ASSERT_EQ(helper->state(), QProcess::NotRunning);
    EXPECT_EQ(helper->exitCode(), 0);
    EXPECT_TRUE(helper->readAllStandardOutput().isEmpty());
    EXPECT_FALSE(QFile::exists(path("started"))) << "nothing was started";
}

TEST_F(LauncherTest, WithoutARunningCopyTheInstalledAppIsStartedAndTheLauncherQuits)
{
    // The app writes what it was started with: no arguments and no start-up token. The mark is
    // written aside and moved into place, so that it never exists without its line.
    installApp("#!/bin/sh\necho \"args=$#;token=$DESKTOP_STARTUP_ID$XDG_ACTIVATION_TOKEN\" > \"$STARTED_MARK.part\"\n"
               "/bin/mv \"$STARTED_MARK.part\" \"$STARTED_MARK\"\n");
    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("focus-please"));
    auto helper = start();
    ASSERT_TRUE(helper->waitForFinished(10000));
    EXPECT_EQ(helper->exitCode(), 0);
    EXPECT_TRUE(helper->readAllStandardOutput().isEmpty());
    for (int i = 0; i < 100 && !QFile::exists(path("started")); ++i)
        QThread::msleep(50);
    QFile mark(path("started"));
    ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
    EXPECT_EQ(mark.readAll().trimmed(), QByteArray("args=0;token="));
}

TEST_F(LauncherTest, WithoutAnInstalledAppTheLauncherStaysAndSaysNothing)
{
    auto helper = start();
    EXPECT_FALSE(helper->waitForFinished(1500)) << "it keeps running, hidden";
    helper->kill();
    helper->waitForFinished(5000);
    EXPECT_TRUE(helper->readAllStandardOutput().isEmpty());
}

TEST_F(LauncherTest, AStartThatFailsPrintsTheFailureLineAndQuits)
{
    // Executable, but its interpreter does not exist: the start itself fails.
    installApp("#!/nonexistent/interpreter\n");
    auto helper = start();
    ASSERT_TRUE(helper->waitForFinished(10000));
    EXPECT_EQ(helper->exitCode(), 0);
    const QByteArray output = helper->readAllStandardOutput();
    EXPECT_TRUE(output.startsWith("wakeUp App Failure: ")) << output.constData();
    EXPECT_TRUE(output.endsWith('\n'));
    EXPECT_EQ(output.count('\n'), 1);
}

TEST_F(LauncherTest, TheLoginItemKeyTurnsOverEachTimeAndStartsTrue)
{
    const QString file = path("config/OrloPDF/OrloPDFHelper.conf");
    for (const char* expected : {"true", "false"}) {
        auto helper = start({QStringLiteral("--toggle-login-item-key")});
        ASSERT_TRUE(helper->waitForFinished(10000));
        EXPECT_EQ(helper->exitCode(), 0);
        const QSettings settings(file, QSettings::IniFormat);
        EXPECT_EQ(settings.value(AppDelegate::kLoginItemKey).toString(), QString::fromLatin1(expected));
    }
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
