#pragma once

// Bookmark markers of the body and the records that name them. Two handles are equal when
// both are empty or when their ids are equal.

#include <pugixml.hpp>

#include <memory>
#include <string>

namespace nimdocx {

class Bookmark {
public:
    struct Impl {
        int id = 0;
        std::string name;
        pugi::xml_node start;
        pugi::xml_node end;
    };
    Bookmark() = default;
    explicit Bookmark(Impl* impl) : m_impl(impl) {}
    Bookmark(const Bookmark& other) : m_impl(other.m_impl ? new Impl(*other.m_impl) : nullptr) {}
    Bookmark& operator=(const Bookmark& other)
    {
        if (this != &other)
            m_impl.reset(other.m_impl ? new Impl(*other.m_impl) : nullptr);
        return *this;
    }
    int GetId() const { return m_impl ? m_impl->id : -1; }
    std::string GetName() const { return m_impl ? m_impl->name : std::string(); }
    bool operator==(const Bookmark& other) const
    {
        if (!m_impl || !other.m_impl)
            return !m_impl && !other.m_impl;
        return m_impl->id == other.m_impl->id;
    }
    explicit operator bool() const { return m_impl != nullptr; }
    Impl* impl() const { return m_impl.get(); }

private:
    std::unique_ptr<Impl> m_impl;
};

class BookmarkStart {
public:
    struct Impl {
        int id = 0;
        std::string name;
        pugi::xml_node start;
    };
    BookmarkStart() = default;
    explicit BookmarkStart(Impl* impl) : m_impl(impl) {}
    BookmarkStart(const BookmarkStart& other) : m_impl(other.m_impl ? new Impl(*other.m_impl) : nullptr) {}
    BookmarkStart& operator=(const BookmarkStart& other)
    {
        if (this != &other)
            m_impl.reset(other.m_impl ? new Impl(*other.m_impl) : nullptr);
        return *this;
    }
    int GetId() const { return m_impl ? m_impl->id : -1; }
    std::string GetName() const { return m_impl ? m_impl->name : std::string(); }
    bool operator==(const BookmarkStart& other) const
    {
        if (!m_impl || !other.m_impl)
            return !m_impl && !other.m_impl;
        return m_impl->id == other.m_impl->id;
    }

private:
    std::unique_ptr<Impl> m_impl;
};

class BookmarkEnd {
public:
    struct Impl {
        int id = 0;
        pugi::xml_node end;
    };
    BookmarkEnd() = default;
    explicit BookmarkEnd(Impl* impl) : m_impl(impl) {}
    BookmarkEnd(const BookmarkEnd& other) : m_impl(other.m_impl ? new Impl(*other.m_impl) : nullptr) {}
    BookmarkEnd& operator=(const BookmarkEnd& other)
    {
        if (this != &other)
            m_impl.reset(other.m_impl ? new Impl(*other.m_impl) : nullptr);
        return *this;
    }
    int GetId() const { return m_impl ? m_impl->id : -1; }
    bool operator==(const BookmarkEnd& other) const
    {
        if (!m_impl || !other.m_impl)
            return !m_impl && !other.m_impl;
        return m_impl->id == other.m_impl->id;
    }

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace nimdocx
