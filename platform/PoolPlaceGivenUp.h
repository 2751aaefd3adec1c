#pragma once

#include <QThread>
#include <QThreadPool>

namespace orlo {

// While it lives, a thread of Qt's shared pool has given its place in the pool up: for a thread
// that waits for another one. Qt hands the rows of a large image conversion or smooth scaling
// to that pool and waits for them, on any thread: a pool whose every thread waits for the one
// that converts never does them. Another thread of Qt's own takes the place meanwhile.
class PoolPlaceGivenUp {
public:
    PoolPlaceGivenUp()
        : m_pool(QThreadPool::globalInstance())
    {
        if (m_pool && m_pool->contains(QThread::currentThread()))
            m_pool->releaseThread();
        else
            m_pool = nullptr;
    }
    ~PoolPlaceGivenUp()
    {
        if (m_pool)
            m_pool->reserveThread();
    }
    PoolPlaceGivenUp(const PoolPlaceGivenUp&) = delete;
    PoolPlaceGivenUp& operator=(const PoolPlaceGivenUp&) = delete;

private:
    QThreadPool* m_pool;
};

}  // namespace orlo
