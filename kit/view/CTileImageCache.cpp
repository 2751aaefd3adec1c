/*
 * Stores tile images under typed keys within two byte budgets, one for the whole cache and one per
 * document. A map holds the images, a list orders the keys from most to least recently used, and
 * running byte totals spare a recount. One mutex guards all of it: public methods that touch this
 * state take it, while the helpers ending in Locked expect it to be held and must not take it
 * again. Removal of single entries goes through eraseLocked, which keeps the map, the list and the
 * totals in agreement.
 */
#include "view/CTileImageCache.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {
// Counts whole rows with their padding: 256 × 256 at 4 bytes a pixel is 1024 × 256 = 262144 bytes.
int64_t imageBytes(const QImage& image) { return int64_t(image.bytesPerLine()) * image.height(); }
}  // namespace

CTileImageCache& CTileImageCache::sharedCache()
{
    static CTileImageCache cache;
    return cache;
}

QString CTileImageCache::fetchIdentifier(const QRectF& rect, double scale, int64_t pageIndex, const QString& filePath)
{
    // 17 significant digits tell any two different doubles apart.
    const auto number = [](double value) { return QString::number(value, 'g', 17); };
    const QString rectText = QStringLiteral("{{%1, %2}, {%3, %4}}")
                                 .arg(number(rect.x()), number(rect.y()), number(rect.width()), number(rect.height()));
    // For a 256-point square at (0, 256), scale 2, page 3 and a.pdf this gives "{{0, 256}, {256,
    // 256}}-2.000000-3-a.pdf". All four texts are put in at once, so a "%1" inside the path is
    // left as it is.
    return QStringLiteral("%1-%2-%3-%4").arg(rectText, QString::number(scale, 'f', 6), QString::number(pageIndex), filePath);
}

CTileImageCache::Key CTileImageCache::tileKey(const QString& filePath, uint64_t documentToken, int64_t pageIndex,
                                              const QRectF& rect, double scale, int64_t variant)
{
    // The scale is kept in thousandths, so keys compare as integers: 1.5 becomes 1500, and 1.0001
    // and 1.0004 both become 1000 and share a key.
    Key key{filePath, documentToken, pageIndex, std::llround(scale * 1000), 0, 0, variant};
    key.rectX = rect.x();
    key.rectY = rect.y();
    key.rectWidth = rect.width();
    key.rectHeight = rect.height();
    return key;
}

std::optional<QImage> CTileImageCache::getImageForFilePath(const QString& filePath, uint64_t documentToken,
                                                           int64_t pageIndex, const QRectF& rect, int64_t variant)
{
    std::lock_guard lock(m_mutex);
    const auto best = highestScale(m_entries, filePath, documentToken, pageIndex, [&](const Key& key) {
        // The variant and the rectangle must match exactly, only the scale is free. A hit does not
        // count as a use in the eviction order, unlike one in imageForKey.
        return key.variant == variant && key.rect() == rect && !rect.isEmpty();
    });
    return best == m_entries.end() ? std::nullopt : std::optional<QImage>(best->second.image);
}

void CTileImageCache::removeImage(const Key& key)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_entries.find(key); it != m_entries.end())
        eraseLocked(it);
}

std::optional<QImage> CTileImageCache::imageForKey(const Key& key)
{
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return std::nullopt;
    // Moves the list node to the front without copying it, so the position stored in the entry
    // stays valid.
    m_lru.splice(m_lru.begin(), m_lru, it->second.position);
    return it->second.image;
}

void CTileImageCache::setImage(const QImage& image, const Key& key)
{
    if (image.isNull())
        return;
    std::lock_guard lock(m_mutex);
    // The old image goes first so that its bytes are not counted twice. It is gone even when the
    // new one turns out too big for the budget.
    if (auto it = m_entries.find(key); it != m_entries.end())
        eraseLocked(it);
    const int64_t bytes = imageBytes(image);
    if (bytes > m_budget)
        return;
    // The list node has to exist before the entry, which stores its position.
    m_lru.push_front(key);
    m_entries.emplace(key, Entry{image, m_lru.begin()});
    m_bytes += bytes;
    m_documentBytes[{key.filePath, key.documentToken}] += bytes;
    // The document's own budget comes first, so a document over its share gives up its own old
    // tiles before the total budget takes tiles from others.
    evictDocumentLocked(key.filePath, key.documentToken);
    evictLocked();
}

void CTileImageCache::eraseLocked(std::map<Key, Entry>::iterator it)
{
    // The totals are settled while the entry is still there, since its image and key are read for
    // them. A document that drops to zero bytes loses its record.
    const int64_t bytes = imageBytes(it->second.image);
    m_bytes -= bytes;
    if (auto held = m_documentBytes.find({it->first.filePath, it->first.documentToken}); held != m_documentBytes.end())
        if ((held->second -= bytes) <= 0)
            m_documentBytes.erase(held);
    m_lru.erase(it->second.position);
    m_entries.erase(it);
}

void CTileImageCache::evictLocked()
{
    // With a budget of 100 and 110 bytes held, dropping an oldest tile of 20 leaves 90 and the
    // loop ends. A tile just stored survives, as setImage refused anything bigger than the whole
    // budget.
    while (m_bytes > m_budget && !m_lru.empty())
        eraseLocked(m_entries.find(m_lru.back()));
}

void CTileImageCache::evictDocumentLocked(const QString& filePath, uint64_t documentToken)
{
    // Asked again after each removal. A document without a record holds nothing and is not over.
    const auto over = [&] {
        const auto held = m_documentBytes.find({filePath, documentToken});
        return held != m_documentBytes.end() && held->second > m_documentBudget;
    };
    // From the least recently used end; the front is the tile just stored.
    for (auto it = m_lru.end(); it != m_lru.begin() && over();) {
        --it;
        // The front tile stays even if it alone exceeds the document budget.
        if (it == m_lru.begin())
            break;
        if (it->filePath != filePath || it->documentToken != documentToken)
            continue;
        // Steps off the victim before its node is erased; the next decrement then lands on the
        // neighbour nearer the front.
        const auto victim = it++;
        eraseLocked(m_entries.find(*victim));
    }
}

void CTileImageCache::removeImageForFilePath(const QString& filePath)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Taken first, because eraseLocked invalidates the current iterator.
        auto next = std::next(it);
        if (it->first.filePath == filePath)
            eraseLocked(it);
        it = next;
    }
}

// Removes the tiles of one token only; the same path under other tokens keeps its own.
void CTileImageCache::removeImagesForDocument(const QString& filePath, uint64_t documentToken)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        auto next = std::next(it);
        if (it->first.filePath == filePath && it->first.documentToken == documentToken)
            eraseLocked(it);
        it = next;
    }
}

size_t CTileImageCache::countForDocument(const QString& filePath, uint64_t documentToken) const
{
    std::lock_guard lock(m_mutex);
    // Counted by walking all entries, since the running totals per document hold bytes and not
    // numbers of tiles.
    size_t count = 0;
    for (const auto& [key, entry] : m_entries)
        if (key.filePath == filePath && key.documentToken == documentToken)
            ++count;
    return count;
}

void CTileImageCache::removeImagesForPage(const QString& filePath, uint64_t documentToken, int64_t pageIndex)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        auto next = std::next(it);
        if (it->first.filePath == filePath && it->first.documentToken == documentToken && it->first.pageIndex == pageIndex)
            eraseLocked(it);
        it = next;
    }
}

void CTileImageCache::removeAll()
{
    std::lock_guard lock(m_mutex);
    // All four are reset together; bytes left in a total would cause evictions from an empty
    // cache.
    m_entries.clear();
    m_lru.clear();
    m_documentBytes.clear();
    m_bytes = 0;
}

int64_t CTileImageCache::byteBudget() const
{
    std::lock_guard lock(m_mutex);
    return m_budget;
}

void CTileImageCache::setByteBudget(int64_t bytes)
{
    std::lock_guard lock(m_mutex);
    // A negative budget counts as 0, which empties the cache at once and makes setImage refuse
    // every later image.
    m_budget = std::max<int64_t>(0, bytes);
    evictLocked();
}

int64_t CTileImageCache::documentByteBudget() const
{
    std::lock_guard lock(m_mutex);
    return m_documentBudget;
}

void CTileImageCache::setDocumentByteBudget(int64_t bytes)
{
    std::lock_guard lock(m_mutex);
    m_documentBudget = std::max<int64_t>(0, bytes);
    // The documents are copied out first, because evicting can erase records from the map being
    // walked.
    std::vector<std::pair<QString, uint64_t>> documents;
    for (const auto& [document, held] : m_documentBytes)
        documents.push_back(document);
    // The most recently used tile of the whole cache stays, even with a budget of 0.
    for (const auto& [path, token] : documents)
        evictDocumentLocked(path, token);
}

int64_t CTileImageCache::bytesHeld() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

size_t CTileImageCache::count() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}
