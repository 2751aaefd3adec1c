#pragma once

// A small threading kit: worker threads that run a repeatable task, a pool that keeps idle
// workers for reuse, a task thread that borrows a pooled worker, and an executor queue with a
// timed wait for work. Inference in the library runs on the caller's thread and uses none of it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Pagemind::Common::Utils::Threading {

// A task is called again while it answers true.
using Task = std::function<bool()>;

class WorkerThread {
public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Waits for a running task loop to end, then hands the thread the new task.
    void run(Task task);
    // The running task ends after its current call.
    void cancel();
    std::string getMoniker() const;

private:
    void runInternal();

    std::string moniker;
    std::atomic<bool> stopping{false};
    std::atomic<bool> cancelled{false};
    Task task;
    mutable std::mutex lock;
    std::condition_variable condition;
    std::thread thread;  // last: it starts once everything it uses exists
};

class ThreadPool {
public:
    explicit ThreadPool(uint64_t maximum);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The oldest idle worker, or a new one.
    std::unique_ptr<WorkerThread> obtainWorker(std::string moniker);
    // Keeps the worker as the newest idle one, first destroying the oldest when the pool is full.
    void releaseWorker(std::unique_ptr<WorkerThread> worker);
    void setMaxThreads(uint64_t maximum);
    int32_t getMaxThreads() const;
    void getStats(uint64_t& created, uint64_t& obtained, uint64_t& kept, uint64_t& evicted) const;

    // The pool shared by task threads; made anew once its last holder lets go.
    static std::shared_ptr<ThreadPool> getDefaultThreadPool();

private:
    std::list<std::unique_ptr<WorkerThread>> idle;  // oldest first
    uint64_t maximum;
    uint64_t created = 0;
    uint64_t obtained = 0;
    uint64_t kept = 0;
    uint64_t evicted = 0;
    mutable std::mutex lock;
};

// Runs one task at a time on a worker borrowed from the default pool.
class TaskThread {
public:
    TaskThread();
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // False for an empty task, while a start is pending, or once closing.
    bool start(Task task);
    // The task loop, on the calling thread; gives the worker back to the pool afterwards.
    void run(Task task);

private:
    std::chrono::steady_clock::time_point startTime;
    std::mutex lock;
    bool closing = false;
    std::atomic<bool> stopping{false};
    std::atomic<bool> pending{false};
    std::string moniker;
    std::shared_ptr<ThreadPool> pool;
    std::unique_ptr<WorkerThread> worker;
};

// A queue of tasks; whoever drives runNext runs them.
class Executor {
public:
    explicit Executor(const int64_t& waitingMilliseconds);
    ~Executor();
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    // Appends a task at the back and wakes one waiter.
    void submit(std::function<void()> task);
    // Drops the queued tasks, stops the waiting, and waits for tasks a driver already saw.
    void shutdown();
    void waitForSubmittedTasks();
    std::function<void()> pop();
    // Waits up to the waiting time for a task; true when one is queued.
    bool hasNext();
    bool runNext();
    bool isShutdown() const;
    int64_t identifier() const { return id; }

private:
    std::deque<std::function<void()>> queue;
    bool hasWork = false;
    int64_t waitingMilliseconds;
    std::mutex lock;
    std::atomic<bool> shuttingDown{false};
    std::condition_variable condition;
    int64_t id;
    TaskThread taskThread;
};

}  // namespace Pagemind::Common::Utils::Threading
