/*
 * Keeps page images per file path in two parallel structures, one mapping pages to images and one
 * listing pages in storing order. Each store updates both and drops the oldest page once the list
 * exceeds the limit. Reading leaves the order alone, so eviction follows storing and not use.
 */
#include "view/CPageImageRefCache.h"

CPageImageRefCache& CPageImageRefCache::sharedCache()
{
    // Allocated and not deleted, so its images are not destroyed with the other statics at exit.
    static CPageImageRefCache* cache = new CPageImageRefCache;
    return *cache;
}

void CPageImageRefCache::cacheImageRef(const QImage& image, const QString& filePath, int64_t pageIndex)
{
    if (image.isNull() || filePath.isEmpty())
        return;
    auto& pages = m_cachePool[filePath];
    auto& order = m_cacheOrderQueue[filePath];
    // Without this a page stored twice would be listed twice, and evicting the older listing would
    // drop the new image.
    if (pages.erase(pageIndex))
        order.removeAll(pageIndex);
    pages[pageIndex] = image;
    order.append(pageIndex);
    if (order.size() > kMaxImagesPerFile)
        removeOldestCacheForFile(filePath);
}

std::optional<QImage> CPageImageRefCache::getImageRefForFilePath(const QString& filePath, int64_t pageIndex) const
{
    // constFind adds no empty entry for an unknown path.
    const auto pages = m_cachePool.constFind(filePath);
    if (pages == m_cachePool.constEnd())
        return std::nullopt;
    const auto it = pages->find(pageIndex);
    if (it == pages->end())
        return std::nullopt;
    return it->second;
}

bool CPageImageRefCache::isExistImageRefForFilePath(const QString& filePath, int64_t pageIndex) const
{
    return getImageRefForFilePath(filePath, pageIndex).has_value();
}

void CPageImageRefCache::removeOldestCacheForFile(const QString& filePath)
{
    auto order = m_cacheOrderQueue.find(filePath);
    if (order == m_cacheOrderQueue.end() || order->isEmpty())
        return;
    const int64_t oldest = order->takeFirst();
    auto pages = m_cachePool.find(filePath);
    if (pages != m_cachePool.end())
        pages->erase(oldest);
}

void CPageImageRefCache::clearCacheForFilePath(const QString& filePath)
{
    m_cachePool.remove(filePath);
    m_cacheOrderQueue.remove(filePath);
}
