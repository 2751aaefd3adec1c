#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Runs the GUI thread's event loop until the condition holds or the time is up.
inline bool spinUntil(const std::function<bool()>& done, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
