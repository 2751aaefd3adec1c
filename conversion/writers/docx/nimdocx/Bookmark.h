#pragma once

// Bookmark markers of the body and the records that name them. Two handles are equal when
// both are empty or when their ids are equal.

#include <pugixml.hpp>

#include <string>

#include "conversion/writers/docx/nimdocx/Handle.h"

namespace nimdocx {

struct BookmarkRecord {
    int id = 0;
    std::string name;
    pugi::xml_node start;
    pugi::xml_node end;
};

struct BookmarkStartRecord {
    int id = 0;
    std::string name;
    pugi::xml_node start;
};

struct BookmarkEndRecord {
    int id = 0;
    pugi::xml_node end;
};

template <class Record>
class IdHandle : public RecordHandle<Record> {
public:
    using RecordHandle<Record>::RecordHandle;
    int GetId() const { return this->m_impl ? this->m_impl->id : -1; }
    bool operator==(const IdHandle& other) const
    {
        if (!this->m_impl || !other.m_impl)
            return !this->m_impl && !other.m_impl;
        return this->m_impl->id == other.m_impl->id;
    }
    explicit operator bool() const { return this->m_impl != nullptr; }
};

class Bookmark : public IdHandle<BookmarkRecord> {
public:
    using IdHandle::IdHandle;
    std::string GetName() const { return m_impl ? m_impl->name : std::string(); }
    // The document fills in the end marker of a bookmark it reads back.
    Impl* record() { return m_impl.get(); }
};

class BookmarkStart : public IdHandle<BookmarkStartRecord> {
public:
    using IdHandle::IdHandle;
    std::string GetName() const { return m_impl ? m_impl->name : std::string(); }
};

class BookmarkEnd : public IdHandle<BookmarkEndRecord> {
public:
    using IdHandle::IdHandle;
};

}  // namespace nimdocx
