#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <filesystem>
#include <functional>

namespace hometest {

inline QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Runs the GUI thread's events until the condition holds or two seconds pass.
inline bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

}  // namespace hometest
