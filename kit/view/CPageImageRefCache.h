#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

// Page images per document file, at most 30 per file, the oldest going first. Used from the
// main thread only.
class CPageImageRefCache {
public:
    static constexpr int kMaxImagesPerFile = 30;

    static CPageImageRefCache& sharedCache();

    // Nothing for a null image or an empty path. A page cached again becomes the newest.
    void cacheImageRef(const QImage& image, const QString& filePath, int64_t pageIndex);
    std::optional<QImage> getImageRefForFilePath(const QString& filePath, int64_t pageIndex) const;
    bool isExistImageRefForFilePath(const QString& filePath, int64_t pageIndex) const;
    void removeOldestCacheForFile(const QString& filePath);
    void clearCacheForFilePath(const QString& filePath);

    const QHash<QString, std::map<int64_t, QImage>>& cachePool() const { return m_cachePool; }
    const QHash<QString, QList<int64_t>>& cacheOrderQueue() const { return m_cacheOrderQueue; }

private:
    CPageImageRefCache() = default;

    QHash<QString, std::map<int64_t, QImage>> m_cachePool;
    QHash<QString, QList<int64_t>> m_cacheOrderQueue;
};
