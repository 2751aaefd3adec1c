#pragma once

// Serving the event loop in tests that wait for replies, timers and queued work.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace orlotest {

// Serves events until `done()` holds or the time is up; whether it holds.
template <class Done>
bool serveUntil(const Done& done, int milliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

inline void serveFor(int milliseconds)
{
    serveUntil([] { return false; }, milliseconds);
}

}  // namespace orlotest
