/*
 * Checks the caches that hold page images for the views, and the shared document registry. The
 * tile cache and the texture cache are filled with small solid-colour images under keys made of
 * path, binding number, page, rectangle, scale and paper variant, and the colour read back tells
 * which image a lookup chose. The tile cache is limited by bytes, as a whole and for each binding
 * of a document, where the least recently used tile goes first. The texture cache is limited to 30
 * images and drops the one stored first. The registry is expected to hold nothing.
 */
#include "document/TPDFDocument.h"
#include "view/CDocumentCache.h"
#include "view/CTextureCache.h"
#include "view/CTileImageCache.h"

#include <gtest/gtest.h>

namespace {

QImage tile(int side, QRgb color = qRgb(200, 0, 0))
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

using Key = CTileImageCache::Key;

// Binding number 1 and variant 0 are fixed here, so lookups in the tests must pass the same two
// values to hit, and any other value to miss.
Key gpuKey(const QString& path, const QRectF& rect, double scale, int64_t page = 0)
{
    return CTileImageCache::tileKey(path, 1, page, rect, scale, 0);
}

TEST(GpuCacheTest, IdentifierTextIsTheTilesNameInOrder)
{
    struct Case {
        QRectF rect;
        double scale;
        int64_t page;
        const char* path;
        const char* text;
    };
    // Whole coordinates are written without decimals, 88.5 keeps its fraction, and the scale has
    // six decimals, so 0.1 becomes 0.100000. The second path holds "-" and ":" itself, which is
    // why the text cannot simply be split at those signs.
    const Case cases[] = {
        {{0, 0, 512, 512}, 2, 3, "/d/a.pdf", "{{0, 0}, {512, 512}}-2.000000-3-/d/a.pdf"},
        {{1024, 0, 88.5, 512}, 0.1, 0, "/run/user/1000/gvfs/smb:host=x/my-file.pdf",
         "{{1024, 0}, {88.5, 512}}-0.100000-0-/run/user/1000/gvfs/smb:host=x/my-file.pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CTileImageCache::fetchIdentifier(c.rect, c.scale, c.page, QString::fromUtf8(c.path)), QString::fromUtf8(c.text));
        // The same text must come out of a finished key as out of the loose parts.
        EXPECT_EQ(CTileImageCache::identifier(gpuKey(QString::fromUtf8(c.path), c.rect, c.scale, c.page)),
                  QString::fromUtf8(c.text));
    }
}

TEST(GpuCacheTest, PageLookupAnswersTheHighestScaleOfTheSameRectangle)
{
    CTileImageCache cache;
    const QString path = QStringLiteral("/d/my-file:1.pdf");
    const QRectF rect(0, 0, 512, 512);
    cache.setImage(tile(8, qRgb(1, 1, 1)), gpuKey(path, rect, 1.5));
    cache.setImage(tile(16, qRgb(3, 3, 3)), gpuKey(path, rect, 3));
    // The two tiles at scale 6 are decoys: one lies at another rectangle, the other on page 1. If
    // the lookup ignored either part of the key it would answer colour 9 instead of colour 3.
    cache.setImage(tile(32, qRgb(9, 9, 9)), gpuKey(path, QRectF(512, 0, 512, 512), 6));
    cache.setImage(tile(32, qRgb(9, 9, 9)), gpuKey(path, rect, 6, 1));
    const auto best = cache.getImageForFilePath(path, 1, 0, rect, 0);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->pixel(0, 0), qRgb(3, 3, 3));
    // One point less in height is already another rectangle, so nothing is found.
    EXPECT_FALSE(cache.getImageForFilePath(path, 1, 0, QRectF(0, 0, 512, 511), 0));
    EXPECT_FALSE(cache.getImageForFilePath(path, 2, 0, rect, 0)) << "another binding of the same file";
    EXPECT_FALSE(cache.getImageForFilePath(path, 1, 0, rect, 17)) << "another paper colour";
    // This path is what stands before the first dash of the stored one; a lookup that cut the name
    // there would wrongly match.
    EXPECT_FALSE(cache.getImageForFilePath(QStringLiteral("/d/my"), 1, 0, rect, 0));
}

// Paths with "-" and ":" are where reading names back went wrong: eviction missed entries and
// removal by prefix took a neighbour's tiles.
TEST(GpuCacheTest, PathsWithDashesAndColonsAreEvictedAndRemovedExactly)
{
    CTileImageCache cache;
    const QString dashed = QStringLiteral("/home/u/my-file.pdf");
    const QString colon = QStringLiteral("/run/user/1000/gvfs/smb-share:server=x,share=y/a.pdf");
    // The size is taken from a real tile, so the budgets can be given as a number of tiles
    // whatever the row padding.
    const int64_t tileBytes = int64_t(tile(16).sizeInBytes());
    cache.setByteBudget(tileBytes * 4);
    // Even numbers go to the colon path and odd ones to the dashed path. With room for four, tiles
    // 36 to 39 stay, two of each path, so entries of both kinds have had to be evicted.
    for (int i = 0; i < 40; ++i)
        cache.setImage(tile(16), gpuKey(i % 2 ? dashed : colon, QRectF(i * 16, 0, 16, 16), 2));
    EXPECT_EQ(cache.count(), 4u);
    EXPECT_LE(cache.bytesHeld(), tileBytes * 4);
    EXPECT_TRUE(cache.imageForKey(gpuKey(dashed, QRectF(39 * 16, 0, 16, 16), 2)));
    EXPECT_FALSE(cache.imageForKey(gpuKey(colon, QRectF(0, 0, 16, 16), 2)));

    // The larger budget keeps the removals below apart from eviction.
    cache.setByteBudget(CTileImageCache::kDefaultByteBudget);
    const QString file = QStringLiteral("/d/a.pdf");
    const QString backup = QStringLiteral("/d/a.pdf.bak");
    cache.setImage(tile(16), gpuKey(file, QRectF(0, 0, 16, 16), 2));
    cache.setImage(tile(16), gpuKey(backup, QRectF(0, 0, 16, 16), 2));
    cache.removeImageForFilePath(file);
    EXPECT_FALSE(cache.imageForKey(gpuKey(file, QRectF(0, 0, 16, 16), 2)));
    EXPECT_TRUE(cache.imageForKey(gpuKey(backup, QRectF(0, 0, 16, 16), 2)));
    // Removing a path or a key that was never stored must leave the other entries alone.
    cache.removeImageForFilePath(QStringLiteral("/d/none.pdf"));
    cache.removeImage(gpuKey(QStringLiteral("/d/none.pdf"), QRectF(0, 0, 16, 16), 2));
    EXPECT_TRUE(cache.imageForKey(gpuKey(backup, QRectF(0, 0, 16, 16), 2)));
    cache.removeImage(gpuKey(backup, QRectF(0, 0, 16, 16), 2));
    EXPECT_FALSE(cache.imageForKey(gpuKey(backup, QRectF(0, 0, 16, 16), 2)));
}

// A tab paging through a long file keeps to its own budget: its oldest tiles go, not those of
// the other tabs, and a tile looked at again counts as recent.
TEST(GpuCacheTest, EachDocumentKeepsToItsBudgetWithoutTakingAnothersTiles)
{
    CTileImageCache cache;
    const int64_t tileBytes = int64_t(tile(16).sizeInBytes());
    cache.setDocumentByteBudget(tileBytes * 3);
    const QString file = QStringLiteral("/d/manual.pdf");
    // The tile number goes in as the page, so the keys of one tab differ in the page alone.
    const auto key = [&](uint64_t token, int i) {
        return CTileImageCache::tileKey(file, token, i, QRectF(0, 0, 16, 16), 2, 0);
    };
    // The same file in two tabs: two bindings, two budgets.
    cache.setImage(tile(16), key(2, 0));
    for (int i = 0; i < 3; ++i)
        cache.setImage(tile(16), key(1, i));
    // The lookup itself changes the order, from 0, 1, 2 to 1, 2, 0. Storing tile 3 then pushes out
    // tile 1.
    ASSERT_TRUE(cache.imageForKey(key(1, 0)));  // looked at again: the most recent of its tab
    cache.setImage(tile(16), key(1, 3));
    EXPECT_EQ(cache.countForDocument(file, 1), 3u);
    EXPECT_FALSE(cache.imageForKey(key(1, 1))) << "the least recent of the tab stays";
    EXPECT_TRUE(cache.imageForKey(key(1, 0)));
    EXPECT_TRUE(cache.imageForKey(key(1, 3)));
    EXPECT_TRUE(cache.imageForKey(key(2, 0))) << "the other tab's tile went";
    // Three tiles of the first tab and one of the second.
    EXPECT_EQ(cache.bytesHeld(), tileBytes * 4);

    // A smaller budget drops what is over it at once; the tiles removed leave nothing counted.
    cache.setDocumentByteBudget(tileBytes);
    EXPECT_EQ(cache.countForDocument(file, 1), 1u);
    cache.removeImagesForDocument(file, 1);
    cache.removeImagesForDocument(file, 2);
    EXPECT_EQ(cache.bytesHeld(), 0);
    // The budget is still one tile. If bytes of the removed tiles were still counted for this tab,
    // the new tile would already be over it.
    cache.setImage(tile(16), key(1, 9));
    EXPECT_EQ(cache.countForDocument(file, 1), 1u);
}

TEST(GpuCacheTest, TextureCacheKeepsThirtyAndTheFirstStoredLeavesFirst)
{
    CTextureCache cache;
    const QString path = QStringLiteral("/d/my-file.pdf");
    const auto key = [&](int i) { return gpuKey(path, QRectF(i * 16, 0, 16, 16), 2); };
    for (int i = 0; i < 30; ++i)
        cache.cacheTexture(tile(4), key(i));
    // Looked up and stored again: neither moves the first one's place.
    EXPECT_TRUE(cache.getTexture(key(0)));
    // Storing under a known key replaces the image but keeps the key's place in the queue.
    cache.cacheTexture(tile(4, qRgb(7, 7, 7)), key(0));
    EXPECT_EQ(cache.getTexture(key(0))->pixel(0, 0), qRgb(7, 7, 7));
    // This is the thirty-first key. Number 0 leaves although it was looked up and stored last,
    // which is the difference from the tile cache.
    cache.cacheTexture(tile(4), key(30));
    EXPECT_EQ(cache.count(), 30u);
    EXPECT_FALSE(cache.getTexture(key(0)));
    EXPECT_TRUE(cache.getTexture(key(1)));
    // After a null image has been stored, a lookup of its key still answers nothing.
    cache.cacheTexture(QImage(), key(31));
    EXPECT_FALSE(cache.getTexture(key(31)));

    // Removing a file's textures leaves the others subject to eviction.
    cache.cacheTexture(tile(4), gpuKey(QStringLiteral("/d/my-file.pdf.bak"), QRectF(0, 0, 16, 16), 2));
    cache.removeTextureForFilePath(path);
    EXPECT_EQ(cache.count(), 1u);
    // The .bak texture is now the oldest entry. With 30 more there would be 31, so it is the one
    // that must leave.
    for (int i = 0; i < 30; ++i)
        cache.cacheTexture(tile(4), gpuKey(QStringLiteral("/d/b.pdf"), QRectF(i * 16, 0, 16, 16), 2));
    EXPECT_EQ(cache.count(), 30u);
    EXPECT_FALSE(cache.getTexture(gpuKey(QStringLiteral("/d/my-file.pdf.bak"), QRectF(0, 0, 16, 16), 2)));
    cache.removeAllObjects();
    EXPECT_EQ(cache.count(), 0u);
}

TEST(GpuCacheTest, TextureLookupsByRectangleAndBySize)
{
    CTextureCache cache;
    const QString path = QStringLiteral("/d/a.pdf");
    // The red value names the texture: 1 is at scale 1.5, 2 at scale 4 but another place, 3 at
    // scale 3.
    cache.cacheTexture(tile(4, qRgb(1, 0, 0)), gpuKey(path, QRectF(0, 0, 256, 256), 1.5));
    cache.cacheTexture(tile(4, qRgb(2, 0, 0)), gpuKey(path, QRectF(256, 0, 256, 256), 4));
    cache.cacheTexture(tile(4, qRgb(3, 0, 0)), gpuKey(path, QRectF(0, 0, 256, 256), 3));
    // Without a scale the largest one at this very rectangle wins, so 3 is answered and not the 4
    // next to it.
    EXPECT_EQ(cache.getTextureForFilePath(path, 1, 0, QRectF(0, 0, 256, 256))->pixel(0, 0), qRgb(3, 0, 0));
    EXPECT_EQ(cache.getTextureForFilePath(path, 1, 0, QRectF(0, 0, 256, 256), 1.5, 0)->pixel(0, 0), qRgb(1, 0, 0));
    // No tile at that place and scale: the largest scale of the same size, anywhere on the page.
    EXPECT_EQ(cache.getTextureForFilePath(path, 1, 0, QRectF(512, 0, 256, 256), 2, 0)->pixel(0, 0), qRgb(2, 0, 0));
    // No stored texture is 100 points wide, so the fallback by size finds nothing either.
    EXPECT_FALSE(cache.getTextureForFilePath(path, 1, 0, QRectF(512, 0, 100, 256), 2, 0));
    EXPECT_FALSE(cache.getTextureForFilePath(QStringLiteral("/d/b.pdf"), 1, 0, QRectF(0, 0, 256, 256), 2, 0));
}

TEST(GpuCacheTest, SharedDocumentRegistryKeepsNothing)
{
    auto document = TPDFDocument::create();
    CDocumentCache& shared = CDocumentCache::documentCache();
    shared.addDocument(document);
    // Even the document added a line earlier is not found. The removals below must cope with a
    // null path and a null document.
    EXPECT_EQ(shared.isExistDocument(document->documentPath()), nullptr);
    EXPECT_EQ(shared.isExistDocument(QStringLiteral("/d/a.pdf")), nullptr);
    shared.removeDocumentWithFilePath(QString());
    shared.removeDocument(nullptr);
}

}  // namespace
