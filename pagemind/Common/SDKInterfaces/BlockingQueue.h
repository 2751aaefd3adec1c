/*
 * Passes strings between threads under one mutex, with one condition for room and one for content.
 * Put adds at the back and wakes readers, Take removes from the front and wakes writers, and Front
 * and Back wait as Take does but leave the item in place.
 */
#pragma once

// A bounded first-in-first-out queue of strings: producers wait while it is full, consumers
// while it is empty.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

class BlockingQueue {
public:
    void Put(const std::string& item)
    {
        std::unique_lock<std::mutex> hold(lock);
        notFull.wait(hold, [this] { return items.size() != capacity; });
        items.push_back(item);
        notEmpty.notify_all();
    }
    std::string Take()
    {
        std::unique_lock<std::mutex> hold(lock);
        // Tested again after each wake-up, since notify_all may wake several consumers for one
        // item.
        notEmpty.wait(hold, [this] { return !items.empty(); });
        std::string front = std::move(items.front());
        items.pop_front();
        notFull.notify_all();
        return front;
    }
    std::string Front()
    {
        std::unique_lock<std::mutex> hold(lock);
        notEmpty.wait(hold, [this] { return !items.empty(); });
        return items.front();
    }
    std::string Back()
    {
        std::unique_lock<std::mutex> hold(lock);
        notEmpty.wait(hold, [this] { return !items.empty(); });
        return items.back();
    }
    uint64_t Size()
    {
        std::lock_guard<std::mutex> hold(lock);
        return items.size();
    }
    // The answer can be out of date as soon as the lock is released.
    bool Empty() { return Size() == 0; }
    // Set before the queue is shared.
    void SetCapacity(uint64_t n) { capacity = n ? n : 100; }

private:
    std::mutex lock;
    std::condition_variable notFull;
    std::condition_variable notEmpty;
    std::deque<std::string> items;
    uint64_t capacity = 100;
};
