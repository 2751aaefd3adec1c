#include "view/CTextureCache.h"

#include <algorithm>
#include <limits>

CTextureCache& CTextureCache::textureCache()
{
    static CTextureCache cache;
    return cache;
}

void CTextureCache::cacheTexture(const QImage& texture, const Key& key)
{
    if (texture.isNull())
        return;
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

template <class Match>
std::optional<QImage> CTextureCache::highestScale(const QString& filePath, uint64_t documentToken, int64_t pageIndex,
                                                  Match match) const
{
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    const QImage* best = nullptr;
    int64_t bestScale = 0;
    for (auto it = m_pool.lower_bound(Key{filePath, documentToken, pageIndex, lowest, lowest, lowest, lowest});
         it != m_pool.end(); ++it) {
        const Key& key = it->first;
        if (key.filePath != filePath || key.documentToken != documentToken || key.pageIndex != pageIndex)
            break;
        if (match(key) && key.scaleKey > bestScale) {
            best = &it->second;
            bestScale = key.scaleKey;
        }
    }
    return best ? std::optional<QImage>(*best) : std::nullopt;
}

std::optional<QImage> CTextureCache::getTextureForFilePath(const QString& filePath, uint64_t documentToken,
                                                           int64_t pageIndex, const QRectF& rect) const
{
    return highestScale(filePath, documentToken, pageIndex, [&](const Key& key) { return key.rect() == rect; });
}

std::optional<QImage> CTextureCache::getTextureForFilePath(const QString& filePath, uint64_t documentToken,
                                                           int64_t pageIndex, const QRectF& rect, double scale,
                                                           int64_t variant) const
{
    if (auto exact = getTexture(CTileImageCache::tileKey(filePath, documentToken, pageIndex, rect, scale, variant)))
        return exact;
    return highestScale(filePath, documentToken, pageIndex,
                        [&](const Key& key) { return key.rect().size() == rect.size() && !rect.isEmpty(); });
}

void CTextureCache::removeTextureForFilePath(const QString& filePath)
{
    std::erase_if(m_pool, [&](const auto& entry) { return entry.first.filePath == filePath; });
    std::erase_if(m_cacheQueue, [&](const Key& key) { return key.filePath == filePath; });
}

void CTextureCache::removeTexture(const Key& key)
{
    m_pool.erase(key);
    std::erase(m_cacheQueue, key);
}

void CTextureCache::removeOldestCache()
{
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
