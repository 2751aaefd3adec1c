/*
 * Keeps an ordered list of shared page entries that follows the page edits made to a document.
 * Entries for the opened file's pages start as empty slots and are made on demand, when a slot's
 * position still equals its page number in the file. Each edit therefore fills all the slots
 * first, then checks its indexes and changes the list, answering false if they are out of range.
 */
#include "document/TPDFPlatformMirror.h"

#include <algorithm>

std::unique_ptr<TPDFPlatformMirror> TPDFPlatformMirror::empty() { return std::make_unique<TPDFPlatformMirror>(); }

std::unique_ptr<TPDFPlatformMirror> TPDFPlatformMirror::open(const QString& path, int64_t pageCount)
{
    auto mirror = std::make_unique<TPDFPlatformMirror>();
    mirror->m_path = path;
    // Entries of the file's own pages are made when first asked for.
    mirror->m_pages.resize(static_cast<size_t>(std::max<int64_t>(0, pageCount)));
    return mirror;
}

// In a three-page file, removing page 0 with empty slots left would move page 1 to slot 0, where
// it would later be labelled as page 0.
void TPDFPlatformMirror::materialize() const
{
    // Before positions change, every file page gets its entry, so none is taken for another.
    for (int64_t i = 0; i < pageCount(); ++i)
        pageAtIndex(i);
}

bool TPDFPlatformMirror::unlockWithPassword(const QString&) { return true; }

TPDFPlatformMirror::PagePtr TPDFPlatformMirror::pageAtIndex(int64_t index) const
{
    if (index < 0 || index >= pageCount())
        return nullptr;
    // The entry is stored in the slot, so asking again gives the same pointer, which comparing
    // pages by identity needs.
    auto& slot = m_pages[static_cast<size_t>(index)];
    if (!slot)
        slot = std::make_shared<Page>(Page{index, {}});
    return slot;
}

bool TPDFPlatformMirror::insertPage(PagePtr page, int64_t index)
{
    materialize();
    // An index equal to the page count is allowed and appends.
    if (!page || index < 0 || index > pageCount())
        return false;
    m_pages.insert(m_pages.begin() + index, std::move(page));
    return true;
}

bool TPDFPlatformMirror::insertBlankPage(const QSizeF& size, int64_t index)
{
    return insertPage(std::make_shared<Page>(Page{-1, size}), index);
}

bool TPDFPlatformMirror::removePageAtIndex(int64_t index)
{
    materialize();
    if (index < 0 || index >= pageCount())
        return false;
    m_pages.erase(m_pages.begin() + index);
    return true;
}

// The target is the page's position in the finished list, as it is taken out before it is put
// back: moving 0 to 2 in A, B, C, D gives B, C, A, D.
bool TPDFPlatformMirror::movePage(int64_t from, int64_t to)
{
    materialize();
    if (from < 0 || from >= pageCount() || to < 0 || to >= pageCount())
        return false;
    PagePtr page = m_pages[static_cast<size_t>(from)];
    m_pages.erase(m_pages.begin() + from);
    m_pages.insert(m_pages.begin() + to, std::move(page));
    return true;
}

bool TPDFPlatformMirror::exchangePage(int64_t first, int64_t second)
{
    materialize();
    if (first < 0 || first >= pageCount() || second < 0 || second >= pageCount())
        return false;
    std::swap(m_pages[static_cast<size_t>(first)], m_pages[static_cast<size_t>(second)]);
    return true;
}
