#pragma once

// The value semantics every element handle shares: it owns one small record of element
// references; a copy gets its own record over the same elements; an empty handle has none.

#include <memory>

namespace nimdocx {

template <class Record>
class RecordHandle {
public:
    using Impl = Record;
    RecordHandle() = default;
    explicit RecordHandle(Record* record) : m_impl(record) {}
    RecordHandle(const RecordHandle& other) : m_impl(other.m_impl ? new Record(*other.m_impl) : nullptr) {}
    RecordHandle& operator=(const RecordHandle& other)
    {
        if (this != &other)
            m_impl.reset(other.m_impl ? new Record(*other.m_impl) : nullptr);
        return *this;
    }
    ~RecordHandle() = default;
    const Record* impl() const { return m_impl.get(); }

protected:
    std::unique_ptr<Record> m_impl;
};

}  // namespace nimdocx
