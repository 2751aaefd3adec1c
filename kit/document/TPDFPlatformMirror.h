#pragma once

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The document's platform copy of its page list (the pages the platform draws). The kit changes
// it only after the engine made the same change, so the two lists never drift. This is the one
// place the kit touches the platform PDF document; until that lands it keeps the list itself.
class TPDFPlatformMirror {
public:
    // One page of the list; identity is what the kit compares.
    struct Page {
        int64_t sourceIndex = -1;  // the page of the opened file it shows; -1 for a made page
        QSizeF size;
    };
    using PagePtr = std::shared_ptr<const Page>;

    static std::unique_ptr<TPDFPlatformMirror> empty();
    // The file's pages, `pageCount` of them (the engine counted them).
    static std::unique_ptr<TPDFPlatformMirror> open(const QString& path, int64_t pageCount);

    QString path() const { return m_path; }
    bool unlockWithPassword(const QString& password);

    int64_t pageCount() const { return static_cast<int64_t>(m_pages.size()); }
    PagePtr pageAtIndex(int64_t index) const;
    bool insertPage(PagePtr page, int64_t index);
    bool insertBlankPage(const QSizeF& size, int64_t index);
    bool removePageAtIndex(int64_t index);
    bool movePage(int64_t from, int64_t to);
    bool exchangePage(int64_t first, int64_t second);

private:
    void materialize() const;

    QString m_path;
    // An empty slot is the file's page of that position, not yet asked for.
    mutable std::vector<PagePtr> m_pages;
};
