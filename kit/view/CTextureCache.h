#pragma once

#include "view/CTileImageCache.h"

#include <QImage>

#include <deque>
#include <map>
#include <optional>

// The tile textures of the GPU page view, by the same typed keys as the tile images, at most
// `kCapacity` at a time: the first stored leaves first. A texture here is the tile image fitted
// to the device's texture limit, which the compositor uploads. Used from the main thread only.
class CTextureCache {
public:
    using Key = CTileImageCache::Key;
    static constexpr size_t kCapacity = 30;

    static CTextureCache& textureCache();

    // A null texture is not stored. Storing again under a key already held keeps its place in
    // the order of eviction.
    void cacheTexture(const QImage& texture, const Key& key);
    std::optional<QImage> getTexture(const Key& key) const;
    // The page's texture of exactly that rectangle at the highest scale.
    std::optional<QImage> getTextureForFilePath(const QString& filePath, uint64_t documentToken, int64_t pageIndex,
                                                const QRectF& rect) const;
    // The texture of exactly that key; else, of the page's textures whose rectangle has the same
    // size, the one at the highest scale.
    std::optional<QImage> getTextureForFilePath(const QString& filePath, uint64_t documentToken, int64_t pageIndex,
                                                const QRectF& rect, double scale, int64_t variant) const;
    void removeTextureForFilePath(const QString& filePath);
    void removeTexture(const Key& key);
    void removeOldestCache();
    void removeAllObjects();
    size_t count() const { return m_pool.size(); }

private:
    std::map<Key, QImage> m_pool;
    std::deque<Key> m_cacheQueue;  // first stored first
};
