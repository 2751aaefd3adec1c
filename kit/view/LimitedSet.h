#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_set>

// A set that keeps at most `maxSize` members and drops the oldest to make room; with a limit of
// 0 it keeps the latest one. Used from one thread.
template <class T, class Hash = std::hash<T>>
class LimitedSet {
public:
    LimitedSet() = default;
    explicit LimitedSet(uint64_t maxSize) : m_maxSize(maxSize) {}

    uint64_t count() const { return m_set.size(); }
    void addObject(const T& object)
    {
        if (m_set.count(object))
            return;
        if (m_set.size() >= m_maxSize && !m_insertionOrder.empty()) {
            m_set.erase(m_insertionOrder.front());
            m_insertionOrder.pop_front();
        }
        m_set.insert(object);
        m_insertionOrder.push_back(object);
    }
    void removeObject(const T& object)
    {
        m_set.erase(object);
        m_insertionOrder.erase(std::remove(m_insertionOrder.begin(), m_insertionOrder.end(), object),
                               m_insertionOrder.end());
    }
    bool containsObject(const T& object) const { return m_set.count(object) != 0; }
    // Some member, none in particular; a default value when empty.
    T anyObject() const { return m_set.empty() ? T() : *m_set.begin(); }
    void removeAllObjects()
    {
        m_set.clear();
        m_insertionOrder.clear();
    }

    uint64_t maxSize() const { return m_maxSize; }
    // A lower limit removes nothing now; later additions each replace the oldest.
    void setMaxSize(uint64_t maxSize) { m_maxSize = maxSize; }
    const std::unordered_set<T, Hash>& set() const { return m_set; }
    const std::deque<T>& insertionOrder() const { return m_insertionOrder; }
    auto begin() const { return m_set.begin(); }
    auto end() const { return m_set.end(); }

private:
    uint64_t m_maxSize = 0;
    std::unordered_set<T, Hash> m_set;
    std::deque<T> m_insertionOrder;
};
