#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

// Gives the keyboard to the desktop's root window, outside the application.
inline void focusRootWindow()
{
    QProcess info;
    info.start("xwininfo", {"-root"});
    ASSERT_TRUE(info.waitForFinished(5000));
    const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
    const qsizetype at = out.indexOf("Window id: ");
    ASSERT_GE(at, 0);
    QProcess::execute("xdotool", {"windowfocus", out.mid(at + 11).section(' ', 0, 0)});
}
