#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

// Rendered page tiles, shared by the views of the process. Entries belong to one bound document
// (its file path and a token the view draws for each binding), so two documents of the same
// name, or the same file bound twice, never see or drop each other's tiles. The cache holds at
// most `byteBudget()` bytes of pixels (256 MB unless changed), and the tiles of one bound document
// (a tab) at most `documentByteBudget()` (64 MB unless changed), so that paging through a long
// file keeps a tab to about the pages around it; the least recently used tiles go first (of
// that document when it is over its own budget), and a single tile larger than the budget is
// not kept.
class CTileImageCache {
public:
    static constexpr int64_t kDefaultByteBudget = 256LL * 1024 * 1024;
    static constexpr int64_t kDefaultDocumentByteBudget = 64LL * 1024 * 1024;

    struct Key {
        QString filePath;
        uint64_t documentToken = 0;
        int64_t pageIndex = 0;
        int64_t scaleKey = 0;  // pixels per point × 1000
        int64_t column = 0;
        int64_t row = 0;
        int64_t variant = 0;  // display box and reading colour
        // The tiles of the GPU page view are named by their rectangle in page points, which
        // stays the same at every scale; the page layer's tiles leave it empty.
        double rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;
        auto tie() const
        {
            return std::tie(filePath, documentToken, pageIndex, scaleKey, column, row, variant, rectX, rectY, rectWidth,
                            rectHeight);
        }
        bool operator<(const Key& other) const { return tie() < other.tie(); }
        bool operator==(const Key& other) const { return tie() == other.tie(); }
        QRectF rect() const { return QRectF(rectX, rectY, rectWidth, rectHeight); }
        double scale() const { return double(scaleKey) / 1000; }
    };

    static CTileImageCache& sharedCache();

    // The name of a GPU tile, for logs and the user's eyes: "{{0, 0}, {512, 512}}-2.000000-3-/d/a.pdf".
    // It is made, never read back: paths hold "-" and ":" too, so entries are found by their key.
    static QString fetchIdentifier(const QRectF& rect, double scale, int64_t pageIndex, const QString& filePath);
    static QString identifier(const Key& key) { return fetchIdentifier(key.rect(), key.scale(), key.pageIndex, key.filePath); }
    // The key of a GPU tile of one bound document.
    static Key tileKey(const QString& filePath, uint64_t documentToken, int64_t pageIndex, const QRectF& rect,
                       double scale, int64_t variant);

    std::optional<QImage> imageForKey(const Key& key);
    void setImage(const QImage& image, const Key& key);
    // Among the tiles of the page with exactly that rectangle (and variant), the one drawn at the
    // highest scale: shown stretched while a zoom is under way.
    std::optional<QImage> getImageForFilePath(const QString& filePath, uint64_t documentToken, int64_t pageIndex,
                                              const QRectF& rect, int64_t variant);
    void removeImage(const Key& key);
    // Of a map by key, the entry of the page (of one bound document) that matches at the highest
    // scale above 0, the first met among equals; `end()` when none does.
    template <class Map, class Match>
    static typename Map::const_iterator highestScale(const Map& map, const QString& filePath, uint64_t documentToken,
                                                     int64_t pageIndex, Match match)
    {
        constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
        auto best = map.end();
        // Keys sort by path, token and page first: the page's entries lie together.
        for (auto it = map.lower_bound(Key{filePath, documentToken, pageIndex, lowest, lowest, lowest, lowest});
             it != map.end(); ++it) {
            const Key& key = it->first;
            if (key.filePath != filePath || key.documentToken != documentToken || key.pageIndex != pageIndex)
                break;
            if (key.scaleKey > 0 && match(key) && (best == map.end() || key.scaleKey > best->first.scaleKey))
                best = it;
        }
        return best;
    }
    // Every tile of exactly that file; "a.pdf.bak" keeps its own.
    void removeImageForFilePath(const QString& filePath);
    void removeImagesForDocument(const QString& filePath, uint64_t documentToken);
    void removeImagesForPage(const QString& filePath, uint64_t documentToken, int64_t pageIndex);
    void removeAll();

    int64_t byteBudget() const;
    void setByteBudget(int64_t bytes);
    int64_t documentByteBudget() const;
    void setDocumentByteBudget(int64_t bytes);
    int64_t bytesHeld() const;
    size_t count() const;
    // The tiles of one bound document.
    size_t countForDocument(const QString& filePath, uint64_t documentToken) const;

private:
    using Lru = std::list<Key>;
    struct Entry {
        QImage image;
        Lru::iterator position;
    };
    void evictLocked();
    // Drops the document's least recently used tiles while it holds more than its budget; the
    // tile just stored stays.
    void evictDocumentLocked(const QString& filePath, uint64_t documentToken);
    void eraseLocked(std::map<Key, Entry>::iterator it);

    mutable std::mutex m_mutex;
    std::map<Key, Entry> m_entries;
    Lru m_lru;  // most recent at the front
    int64_t m_bytes = 0;
    int64_t m_budget = kDefaultByteBudget;
    std::map<std::pair<QString, uint64_t>, int64_t> m_documentBytes;
    int64_t m_documentBudget = kDefaultDocumentByteBudget;
};
