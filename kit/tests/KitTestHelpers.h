#pragma once

#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace kittest {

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

// Drains what is queued for the main queue now.
inline void drainMainQueue()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Counts one notification from one sender.
class NotificationCounter {
public:
    NotificationCounter(const char* name, const void* object)
        : m_token(orlo::NotificationCenter::defaultCenter().addObserver(
              QString::fromLatin1(name), object, [this](const orlo::Notification&) { ++m_count; }))
    {
    }
    int count() const { return m_count; }

private:
    std::atomic<int> m_count{0};
    orlo::ObserverToken m_token;
};

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace kittest
