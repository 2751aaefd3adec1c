/*
 * Checks four small view helpers without opening a window: a size-limited set, a page image cache,
 * a time marker and the shared scroll and zoom state. The set is a local object, while the others
 * come from static accessors, so what a test stores there can still be present when a later test
 * in the same process runs.
 */
#include "view/CMetalShared.h"
#include "view/CPageImageRefCache.h"
#include "view/LimitedSet.h"
#include "view/ZQTimeMarker.h"

#include <gtest/gtest.h>

#include <string>

TEST(LimitedSetTest, DropsTheOldestAndNeverGrowsPastItsLimit)
{
    LimitedSet<std::string> set(2);
    for (const char* s : {"a", "b", "c"})
        set.addObject(s);
    EXPECT_FALSE(set.containsObject("a"));
    set.addObject("b");  // already there: keeps its place
    // The set holds b and c with b still the oldest, so d pushes out b. Had the repeated add moved
    // b to the end, c would be dropped and the next check would fail.
    set.addObject("d");
    EXPECT_TRUE(set.containsObject("c"));
    EXPECT_TRUE(set.containsObject("d"));
    EXPECT_EQ(set.count(), 2u);

    LimitedSet<int> unlimited;  // limit 0 keeps the latest
    unlimited.addObject(1);
    unlimited.addObject(2);
    EXPECT_EQ(unlimited.count(), 1u);
    EXPECT_TRUE(unlimited.containsObject(2));
    unlimited.setMaxSize(3);
    // Starts from {2} with room for three, so adding 3 to 7 ends with 5, 6 and 7.
    for (int i = 3; i < 8; ++i)
        unlimited.addObject(i);
    EXPECT_EQ(unlimited.count(), 3u);
    // Lowering the limit removes nothing now; each addition then replaces one.
    unlimited.setMaxSize(1);
    unlimited.addObject(9);
    EXPECT_EQ(unlimited.count(), 3u);
    unlimited.removeObject(9);
    EXPECT_EQ(unlimited.count(), 2u);
    // The order list must lose the 9 together with the set; the two are expected to stay the same
    // size.
    EXPECT_EQ(unlimited.insertionOrder().size(), 2u);
    unlimited.removeAllObjects();
    EXPECT_EQ(unlimited.count(), 0u);
}

TEST(PageImageCacheTest, KeepsThirtyPagesPerFile)
{
    auto& cache = CPageImageRefCache::sharedCache();
    QImage image(4, 4, QImage::Format_RGB32);
    // One page more than the thirty kept: page 31 pushes out page 1 and leaves page 2 as the
    // oldest.
    for (int page = 1; page <= 31; ++page)
        cache.cacheImageRef(image, QStringLiteral("/a.pdf"), page);
    EXPECT_FALSE(cache.isExistImageRefForFilePath(QStringLiteral("/a.pdf"), 1));
    EXPECT_TRUE(cache.isExistImageRefForFilePath(QStringLiteral("/a.pdf"), 2));
    // Caching a page again makes it the newest: page 2 survives the next addition, 3 does not.
    cache.cacheImageRef(image, QStringLiteral("/a.pdf"), 2);
    cache.cacheImageRef(image, QStringLiteral("/a.pdf"), 32);
    EXPECT_TRUE(cache.isExistImageRefForFilePath(QStringLiteral("/a.pdf"), 2));
    EXPECT_FALSE(cache.isExistImageRefForFilePath(QStringLiteral("/a.pdf"), 3));
    // A null image must leave no entry for page 40.
    cache.cacheImageRef(QImage(), QStringLiteral("/a.pdf"), 40);
    cache.cacheImageRef(image, QString(), 40);
    EXPECT_FALSE(cache.isExistImageRefForFilePath(QStringLiteral("/a.pdf"), 40));

    // Page 0 is a usable key, and clearing one file must leave another file's pages alone.
    cache.cacheImageRef(image, QStringLiteral("/b.pdf"), 0);
    cache.clearCacheForFilePath(QStringLiteral("/a.pdf"));
    EXPECT_FALSE(cache.isExistImageRefForFilePath(QStringLiteral("/a.pdf"), 2));
    EXPECT_TRUE(cache.isExistImageRefForFilePath(QStringLiteral("/b.pdf"), 0));
    cache.clearCacheForFilePath(QStringLiteral("/missing.pdf"));
}

TEST(ViewSharedStateTest, TimeMarksAndTextureWidths)
{
    auto& marker = ZQTimeMarker::shareTimeMarker();
    // A key without a mark yields a huge interval, not zero, so it reads as long past.
    EXPECT_EQ(marker.timeIntervalSinceLastMark(QStringLiteral("never")), 3.4028234663852886e38);
    marker.markWithKey(QStringLiteral("CMetalRender"));
    EXPECT_LT(marker.timeIntervalSinceLastMark(QStringLiteral("CMetalRender")), 1.0);

    struct Case {
        int64_t device;
        int64_t width;
    };
    // No reported limit (0) falls back to 4096, and 32768 is capped at 16384.
    for (const Case& c : {Case{0, 4096}, Case{4096, 4096}, Case{8192, 8192}, Case{16384, 16384}, Case{32768, 16384}})
        EXPECT_EQ(CMetalShared::textureWidthForDeviceLimit(c.device), c.width);
    // The width depends on the machine running the test, so each of the three possible results
    // passes.
    const int64_t width = CMetalShared::maxTextureWidthSupport();
    EXPECT_TRUE(width == 4096 || width == 8192 || width == 16384);

    auto& shared = CMetalShared::metalShared();
    shared.setScaleState(1);
    EXPECT_TRUE(shared.isScrollingOrZooming());
    shared.setScaleState(2);
    shared.setScrollState(2);
    EXPECT_FALSE(shared.isScrollingOrZooming());
}
