/*
 * Holds tile textures in a map, with a queue of keys in the order they were first stored. Every
 * key in the map stands once in the queue, and each change has to keep the two in step. Lookups go
 * by exact key or scan for the highest scale, and neither kind changes the order of eviction.
 */
#include "view/CTextureCache.h"

#include <algorithm>

CTextureCache& CTextureCache::textureCache()
{
    static CTextureCache cache;
    return cache;
}

void CTextureCache::cacheTexture(const QImage& texture, const Key& key)
{
    if (texture.isNull())
        return;
    // Asked before the assignment below, which would create the entry and make every key look
    // known.
    const bool known = m_pool.count(key) > 0;
    m_pool[key] = texture;
    if (!known)
        m_cacheQueue.push_back(key);
    removeOldestCache();
}

std::optional<QImage> CTextureCache::getTexture(const Key& key) const
{
    auto it = m_pool.find(key);
    return it == m_pool.end() ? std::nullopt : std::optional<QImage>(it->second);
}

std::optional<QImage> CTextureCache::getTextureForFilePath(const QString& filePath, uint64_t documentToken,
                                                           int64_t pageIndex, const QRectF& rect) const
{
    const auto best = CTileImageCache::highestScale(m_pool, filePath, documentToken, pageIndex,
                                                    [&](const Key& key) { return key.rect() == rect; });
    return best == m_pool.end() ? std::nullopt : std::optional<QImage>(best->second);
}

std::optional<QImage> CTextureCache::getTextureForFilePath(const QString& filePath, uint64_t documentToken,
                                                           int64_t pageIndex, const QRectF& rect, double scale,
                                                           int64_t variant) const
{
    // The exact key is tried first, so a texture of the wanted scale and variant wins over a
    // sharper one.
    if (auto exact = getTexture(CTileImageCache::tileKey(filePath, documentToken, pageIndex, rect, scale, variant)))
        return exact;
    const auto best = CTileImageCache::highestScale(m_pool, filePath, documentToken, pageIndex, [&](const Key& key) {
        // An empty rectangle matches nothing here.
        return key.rect().size() == rect.size() && !rect.isEmpty();
    });
    return best == m_pool.end() ? std::nullopt : std::optional<QImage>(best->second);
}

void CTextureCache::removeTextureForFilePath(const QString& filePath)
{
    std::erase_if(m_pool, [&](const auto& entry) { return entry.first.filePath == filePath; });
    // A key left behind would be queued again at the next store, and its old place would then
    // evict the new texture early.
    std::erase_if(m_cacheQueue, [&](const Key& key) { return key.filePath == filePath; });
}

void CTextureCache::removeTexture(const Key& key)
{
    m_pool.erase(key);
    std::erase(m_cacheQueue, key);
}

void CTextureCache::removeOldestCache()
{
    // Does nothing up to the capacity; the 31st key pushes out the first.
    while (m_cacheQueue.size() > kCapacity) {
        m_pool.erase(m_cacheQueue.front());
        m_cacheQueue.pop_front();
    }
}

void CTextureCache::removeAllObjects()
{
    m_pool.clear();
    m_cacheQueue.clear();
}
