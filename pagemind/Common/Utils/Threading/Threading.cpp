#include "Common/Utils/Threading/Threading.h"

#include <future>

namespace Pagemind::Common::Utils::Threading {

namespace {

std::atomic<int64_t> g_id{0};

}  // namespace

// Kept by the library for the life of the process; nothing uses it.
ThreadPool SINGLETON_THREAD_POOL(20);

WorkerThread::WorkerThread()
{
    thread = std::thread([this] { runInternal(); });
}

WorkerThread::~WorkerThread()
{
    stopping = true;
    { std::lock_guard<std::mutex> held(lock); }
    condition.notify_all();
    if (thread.joinable())
        thread.join();
}

void WorkerThread::run(Task next)
{
    std::lock_guard<std::mutex> held(lock);
    cancelled = false;
    task = std::move(next);
    condition.notify_all();
}

void WorkerThread::cancel()
{
    cancelled = true;
}

// The moniker never changes after construction: read without the lock, which a running task
// holds.
std::string WorkerThread::getMoniker() const
{
    return moniker;
}

void WorkerThread::runInternal()
{
    std::unique_lock<std::mutex> held(lock);
    while (true) {
        condition.wait(held, [this] { return task || stopping; });
        while (!stopping && !cancelled) {
            if (!task())
                break;
        }
        task = nullptr;
        if (stopping)
            return;
    }
}

ThreadPool::ThreadPool(uint64_t maximum) : maximum(maximum == 0 ? 1 : maximum) {}

ThreadPool::~ThreadPool()
{
    std::lock_guard<std::mutex> held(lock);
    idle.clear();
}

std::unique_ptr<WorkerThread> ThreadPool::obtainWorker(std::string /*moniker*/)
{
    std::lock_guard<std::mutex> held(lock);
    ++obtained;
    if (!idle.empty()) {
        auto worker = std::move(idle.front());
        idle.pop_front();
        return worker;
    }
    ++created;
    return std::make_unique<WorkerThread>();
}

void ThreadPool::releaseWorker(std::unique_ptr<WorkerThread> worker)
{
    std::lock_guard<std::mutex> held(lock);
    if (idle.size() >= maximum) {
        idle.pop_front();
        ++evicted;
    } else {
        ++kept;
    }
    idle.push_back(std::move(worker));
}

void ThreadPool::setMaxThreads(uint64_t n)
{
    std::lock_guard<std::mutex> held(lock);
    maximum = n == 0 ? 1 : n;
    while (idle.size() > maximum)
        idle.pop_front();
}

int32_t ThreadPool::getMaxThreads() const
{
    std::lock_guard<std::mutex> held(lock);
    return static_cast<int32_t>(maximum);
}

void ThreadPool::getStats(uint64_t& createdOut, uint64_t& obtainedOut, uint64_t& keptOut, uint64_t& evictedOut) const
{
    std::lock_guard<std::mutex> held(lock);
    createdOut = created;
    obtainedOut = obtained;
    keptOut = kept;
    evictedOut = evicted;
}

std::shared_ptr<ThreadPool> ThreadPool::getDefaultThreadPool()
{
    static std::weak_ptr<ThreadPool> weakTPRef;
    static std::mutex singletonMutex;
    std::lock_guard<std::mutex> held(singletonMutex);
    auto pool = weakTPRef.lock();
    if (!pool) {
        pool = std::make_shared<ThreadPool>(20);
        weakTPRef = pool;
    }
    return pool;
}

TaskThread::TaskThread() : pool(ThreadPool::getDefaultThreadPool()) {}

TaskThread::~TaskThread()
{
    stopping = true;
    std::unique_lock<std::mutex> held(lock);
    while (pending && worker) {
        held.unlock();
        while (pending)
            std::this_thread::yield();
        stopping = true;
        held.lock();
    }
    closing = true;
    held.unlock();
    worker.reset();
    pool.reset();
}

bool TaskThread::start(Task task)
{
    if (!task)
        return false;
    bool expected = false;
    if (!pending.compare_exchange_strong(expected, true))
        return false;
    startTime = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> held(lock);
    if (closing) {
        pending = false;
        return false;
    }
    worker = pool->obtainWorker(moniker);
    moniker = worker->getMoniker();
    worker->run([this, task] {
        run(task);
        return false;
    });
    return true;
}

void TaskThread::run(Task task)
{
    std::lock_guard<std::mutex> held(lock);
    stopping = false;
    pending = false;
    while (!stopping) {
        if (!task())
            break;
    }
    if (worker)
        pool->releaseWorker(std::move(worker));
}

Executor::Executor(const int64_t& waiting) : waitingMilliseconds(waiting), id(g_id++) {}

Executor::~Executor()
{
    shutdown();
}

void Executor::submit(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> held(lock);
        queue.push_back(std::move(task));
    }
    condition.notify_one();
}

void Executor::shutdown()
{
    {
        std::lock_guard<std::mutex> held(lock);
        queue.clear();
        shuttingDown = true;
    }
    condition.notify_all();
    waitForSubmittedTasks();
}

void Executor::waitForSubmittedTasks()
{
    std::unique_lock<std::mutex> held(lock);
    if (!hasWork)
        return;
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    queue.push_back([done] { done->set_value(); });
    held.unlock();
    condition.notify_one();
    finished.wait();
}

std::function<void()> Executor::pop()
{
    std::lock_guard<std::mutex> held(lock);
    if (queue.empty())
        return {};
    auto task = std::move(queue.front());
    queue.pop_front();
    return task;
}

bool Executor::hasNext()
{
    std::unique_lock<std::mutex> held(lock);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitingMilliseconds);
    condition.wait_until(held, deadline, [this] { return !queue.empty() || shuttingDown; });
    hasWork = !queue.empty();
    return hasWork;
}

bool Executor::runNext()
{
    if (auto task = pop())
        task();
    return hasNext();
}

bool Executor::isShutdown() const
{
    return shuttingDown;
}

}  // namespace Pagemind::Common::Utils::Threading
