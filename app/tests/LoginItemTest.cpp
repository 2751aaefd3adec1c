/*
 * Checks how a program is set to start at login, with ZQLoginItemManager working on a private
 * temporary folder instead of the user's own autostart folder. The tests put a small script in
 * place as the launcher, switch the item on or off, and compare what isEnabled() says with the
 * entry file on disk. They also change the launcher or the entry behind the manager's back,
 * because its answer has to follow the disk and not the last call.
 */
#include "shell/ZQLoginItemManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LoginItemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString autostart() const { return folder.filePath("config/autostart"); }
    // An executable launcher at the given name inside the private folder.
    QString installHelper(const QString& name) const
    {
        const QString path = folder.filePath(name);
        // The name may contain folders, and QFile::open() does not create them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QByteArray entryText(const ZQLoginItemManager& items) const
    {
        QFile file(items.entryPath());
        // A missing entry gives empty text, so this can also be used in the message of a failed
        // check.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir folder;
};

TEST_F(LoginItemTest, SwitchingOnWritesAnAutostartEntryAndOffRemovesIt)
{
    // The second name holds a space, quotes, a dollar sign, backticks and a backslash, which need
    // quoting or escaping in an Exec line.
    for (const QString& name : {QStringLiteral("bin/OrloPDFHelper"), QStringLiteral("odd \"dir\" $HOME `x`\\/OrloPDFHelper")}) {
        SCOPED_TRACE(name.toStdString());
        const QString helper = installHelper(name);
        ZQLoginItemManager items(autostart(), helper);
        EXPECT_FALSE(items.isEnabled());
        EXPECT_TRUE(items.enable());
        EXPECT_TRUE(items.isEnabled()) << entryText(items).toStdString();
        EXPECT_EQ(items.entryPath(), autostart() + "/org.orlopdf.OrloPDFHelper.desktop");
        const QByteArray text = entryText(items);
        EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n"));
        EXPECT_FALSE(text.contains("Exec=" + helper.toUtf8() + "\n")) << "the path is quoted";
        EXPECT_TRUE(items.disable());
        EXPECT_FALSE(QFileInfo::exists(items.entryPath()));
        EXPECT_FALSE(items.isEnabled());
        EXPECT_TRUE(items.disable()) << "switching off twice is no failure";
    }
}

TEST_F(LoginItemTest, AMissingLauncherRefusesTheSwitchAndLeavesItOff)
{
    ZQLoginItemManager items(autostart(), folder.filePath("bin/OrloPDFHelper"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(items.enable());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a launcher not shipped yet is no error";
    EXPECT_FALSE(items.isEnabled());
    EXPECT_FALSE(QFileInfo::exists(items.entryPath()));

    // An entry left by an earlier install whose launcher has gone counts as off.
    const QString helper = installHelper("bin/OrloPDFHelper");
    // The same manager object refused before; now that the launcher exists, it accepts.
    ASSERT_TRUE(items.enable());
    QFile::remove(helper);
    EXPECT_FALSE(items.isEnabled());

    // Unlike a missing launcher, an empty autostart folder must leave a message on stderr.
    ZQLoginItemManager noFolder(QString(), helper);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(noFolder.enable());
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
}

TEST_F(LoginItemTest, AnEntrySwitchedOffInTheDesktopSettingsIsOff)
{
    const QString helper = installHelper("bin/OrloPDFHelper");
    ZQLoginItemManager items(autostart(), helper);
    ASSERT_TRUE(items.enable());
    const QByteArray written = entryText(items);
    for (const QByteArray& line : {QByteArray("Hidden=true\n"), QByteArray("X-GNOME-Autostart-enabled=false\n")}) {
        SCOPED_TRACE(line.toStdString());
        QFile file(items.entryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The replacement works on a copy, so the second pass starts from the entry as enable()
        // wrote it.
        file.write(QByteArray(written).replace("X-GNOME-Autostart-enabled=true\n", "") + line);
        file.close();
        EXPECT_FALSE(items.isEnabled());
    }
    // Switching on again writes a fresh entry.
    ASSERT_TRUE(items.enable());
    EXPECT_TRUE(items.isEnabled());
}

}  // namespace
