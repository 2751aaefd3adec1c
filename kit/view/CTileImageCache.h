#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <tuple>

// Rendered page tiles, shared by the views of the process. Entries belong to one bound document
// (its file path and a token the view draws for each binding), so two documents of the same
// name, or the same file bound twice, never see or drop each other's tiles. The cache holds at
// most `byteBudget()` bytes of pixels (256 MB unless changed); the least recently used tiles go
// first, and a single tile larger than the budget is not kept.
class CTileImageCache {
public:
    static constexpr int64_t kDefaultByteBudget = 256LL * 1024 * 1024;

    struct Key {
        QString filePath;
        uint64_t documentToken = 0;
        int64_t pageIndex = 0;
        int64_t scaleKey = 0;  // pixels per point × 1000
        int64_t column = 0;
        int64_t row = 0;
        int64_t variant = 0;  // display box and reading colour
        auto tie() const { return std::tie(filePath, documentToken, pageIndex, scaleKey, column, row, variant); }
        bool operator<(const Key& other) const { return tie() < other.tie(); }
    };

    static CTileImageCache& sharedCache();

    std::optional<QImage> imageForKey(const Key& key);
    void setImage(const QImage& image, const Key& key);
    void removeImageForFilePath(const QString& filePath);
    void removeImagesForDocument(const QString& filePath, uint64_t documentToken);
    void removeImagesForPage(const QString& filePath, uint64_t documentToken, int64_t pageIndex);
    void removeAll();

    int64_t byteBudget() const;
    void setByteBudget(int64_t bytes);
    int64_t bytesHeld() const;
    size_t count() const;

private:
    using Lru = std::list<Key>;
    struct Entry {
        QImage image;
        Lru::iterator position;
    };
    void evictLocked();
    void eraseLocked(std::map<Key, Entry>::iterator it);

    mutable std::mutex m_mutex;
    std::map<Key, Entry> m_entries;
    Lru m_lru;  // most recent at the front
    int64_t m_bytes = 0;
    int64_t m_budget = kDefaultByteBudget;
};
