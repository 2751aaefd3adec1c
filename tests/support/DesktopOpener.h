#pragma once

// A stand-in for the desktop's xdg-open, first on PATH while it lives: it notes that it was
// asked and answers with the exit code given (4, xdg-open's "no method", when no program could
// take the request). PATH is given back when it goes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace orlotest {

class DesktopOpener {
public:
    explicit DesktopOpener(int exitCode) : m_path(qgetenv("PATH"))
    {
        QFile tool(m_folder.filePath(QStringLiteral("xdg-open")));
        if (tool.open(QIODevice::WriteOnly)) {
            tool.write("#!/bin/sh\n/usr/bin/touch \"${0%/*}/asked\"\nexit " + QByteArray::number(exitCode) + "\n");
            tool.close();
            tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", m_folder.path().toLocal8Bit());
    }
    ~DesktopOpener() { qputenv("PATH", m_path); }
    DesktopOpener(const DesktopOpener&) = delete;
    DesktopOpener& operator=(const DesktopOpener&) = delete;

    bool asked() const { return QFileInfo::exists(m_folder.filePath(QStringLiteral("asked"))); }

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
};

}  // namespace orlotest
