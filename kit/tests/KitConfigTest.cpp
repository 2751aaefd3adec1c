/*
 * Checks that the settings object answers from a key-value store, falls back to built-in defaults,
 * and keeps two drawing flags in step with the shape colours. Each test builds a TPDFKitConfig on
 * the fixture's store, changes the store or the config, and reads the result back. Where a test
 * builds a second config on the same store, it shows what survives a new launch and what lived in
 * the first object alone. The cache test works on a folder on disk instead of the store.
 */
#include "config/TPDFKitConfig.h"
#include "platform/DispatchQueue.h"
#include "platform/SettingsStore.h"
#include "support/FixtureFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class KitConfigTest : public ::testing::Test {
protected:
    // Must stay declared before the store: members are initialised in declaration order, and the
    // store's path is built from this folder. Destruction runs the other way, so the store goes
    // first.
    orlo::test::FixtureFolder folder;
    orlo::SettingsStore store{QString::fromStdString(folder.file("settings.conf").string())};
};

}  // namespace

TEST_F(KitConfigTest, EmptyStoreGivesTheDefaults)
{
    TPDFKitConfig config(store);
    EXPECT_TRUE(config.enableLinkFieldHighlight());
    EXPECT_TRUE(config.enableFormFieldHighlight());
    EXPECT_FALSE(config.isShowFormRequiredFlagColor());
    // An empty optional tells "no colour chosen" apart from any real colour, black and clear
    // included.
    EXPECT_FALSE(config.enableLinkFieldHighlightColor().has_value());
    EXPECT_FALSE(config.enableFormFieldHighlightColor().has_value());
    EXPECT_FALSE(config.displayModeCustomColor().has_value());
    EXPECT_EQ(config.displayDirection(), 0);
    EXPECT_EQ(config.pencilOpcity(), 100);
    EXPECT_EQ(config.micPenOpcity(), 50);
    EXPECT_EQ(config.pencilSize(), 3);
    EXPECT_EQ(config.micPenSize(), 20);
    EXPECT_EQ(config.pdfViewDisplayAccuracy(), 1.5);
    EXPECT_TRUE(config.drawBorderColor);
    EXPECT_FALSE(config.drawFillColor);
    EXPECT_EQ(config.highlightAnnotationColor(), QColor(255, 220, 27));
    EXPECT_EQ(config.underlineAnnotationColor(), QColor(41, 109, 210));
    EXPECT_EQ(config.squigglyAnnotationColor(), QColor(87, 210, 20));
    // The default interior is fully clear, which agrees with drawFillColor starting false above.
    EXPECT_EQ(config.shapeAnnotationInteriorColor().alpha(), 0);
    EXPECT_EQ(config.formRequiredFlagColor(), QColor(255, 0, 0));
    EXPECT_FALSE(config.annotationAuthor().isValid());
    // Exact equality holds because this field is a double; 0.6 kept as a float would widen to a
    // different number.
    EXPECT_EQ(config.textmarkOpcity, 0.6);
    EXPECT_EQ(config.typeWriteFontName, QStringLiteral("Helvetica"));
}

TEST_F(KitConfigTest, StoredValuesWinAndRemovedKeysFallBack)
{
    TPDFKitConfig config(store);
    // Written after the config was built, so the getter has to notice later changes to the store;
    // a value copied once in the constructor would fail here.
    store.setValue(QStringLiteral("t_pdf_view_link_highlight_key"), false);
    EXPECT_FALSE(config.enableLinkFieldHighlight());
    store.remove(QStringLiteral("t_pdf_view_link_highlight_key"));
    EXPECT_TRUE(config.enableLinkFieldHighlight());

    // The alpha of 200 shows that transparency is stored along with the three colour components.
    config.setHighlightAnnotationColor(QColor(1, 2, 3, 200));
    EXPECT_EQ(TPDFKitConfig(store).highlightAnnotationColor(), QColor(1, 2, 3, 200)) << "kept across instances";
    config.setHighlightAnnotationColor(std::nullopt);
    EXPECT_EQ(config.highlightAnnotationColor(), QColor(255, 220, 27));
    store.setValue(QStringLiteral("c_pdf_view_highlight_color"), QByteArray("not a colour"));
    EXPECT_EQ(config.highlightAnnotationColor(), QColor(255, 220, 27)) << "data that does not read back";

    config.setAnnotationAuthor(QStringLiteral("Ada"));
    // An invalid variant is ignored rather than clearing the author, unlike nullopt for a colour,
    // which brings the default back.
    config.setAnnotationAuthor(QVariant());
    EXPECT_EQ(config.annotationAuthor().toString(), QStringLiteral("Ada"));
}

TEST_F(KitConfigTest, ComponentColoursReadMissingComponentsAsZero)
{
    TPDFKitConfig config(store);
    // Two components fill red and green; blue and alpha then read as 0, so a short list gives a
    // fully transparent colour, not an opaque one.
    store.setValue(QStringLiteral("t_pdf_view_readmode_color_key"), QVariantList{1.0, 0.5});
    const auto color = config.displayModeCustomColor();
    ASSERT_TRUE(color.has_value());
    EXPECT_FLOAT_EQ(color->redF(), 1.0f);
    // QColor keeps 16 bits a component: 0.5 becomes 32768 of 65535, about 0.500008, hence the
    // tolerance.
    EXPECT_NEAR(color->greenF(), 0.5f, 1e-4);
    EXPECT_EQ(color->blueF(), 0.0f);
    EXPECT_EQ(color->alphaF(), 0.0f);

    config.setEnableFormFieldHighlightColor(QColor::fromRgbF(0.25f, 0.5f, 0.75f, 1.0f));
    const auto stored = config.enableFormFieldHighlightColor();
    ASSERT_TRUE(stored.has_value());
    EXPECT_NEAR(stored->blueF(), 0.75f, 1e-4);
}

TEST_F(KitConfigTest, ShapeColoursDriveTheirFlags)
{
    TPDFKitConfig config(store);
    config.setShapeAnnotationInteriorColor(QColor(10, 20, 30));
    EXPECT_TRUE(config.drawFillColor);
    // An alpha of 0.005 is not zero, as alpha() still gives 1 of 255, yet it counts as clear and
    // turns filling off.
    config.setShapeAnnotationInteriorColor(QColor::fromRgbF(1, 0, 0, 0.005f));
    EXPECT_FALSE(config.drawFillColor);
    config.setShapeAnnotationInteriorColor(QColor(10, 20, 30));
    // Removes the stored colour but leaves the live flag true; a new config works the flag out
    // from the clear default and gets false.
    config.setShapeAnnotationInteriorColor(std::nullopt);
    EXPECT_TRUE(config.drawFillColor) << "none leaves the flag";
    EXPECT_FALSE(TPDFKitConfig(store).drawFillColor) << "the clear default again at the next launch";

    config.setShapeAnnotationColor(QColor(0, 0, 0, 0));
    EXPECT_FALSE(config.drawBorderColor);
    EXPECT_FALSE(TPDFKitConfig(store).drawBorderColor) << "read from the stored colour at launch";
}

TEST_F(KitConfigTest, FloatSettingsKeepSinglePrecision)
{
    TPDFKitConfig config(store);
    config.setPencilSize(2.25);
    EXPECT_EQ(config.pencilSize(), 2.25);
    EXPECT_EQ(config.freehandAnnotationBorderWidth(), 2.25);
    // 2.25 fits a float exactly, but 0.1 does not: it comes back as about 0.1000000015, so the
    // expected value takes the same trip through float.
    config.setPencilSize(0.1);
    EXPECT_EQ(config.pencilSize(), static_cast<double>(0.1f));
    config.setFreehandAnnotationOpacity(40);
    EXPECT_EQ(config.pencilOpcity(), 40);
}

TEST_F(KitConfigTest, SearchQueueIsOneSerialQueue)
{
    TPDFKitConfig config(store);
    const auto queue = config.searchQueue();
    ASSERT_NE(queue, nullptr);
    // Both calls must give the same queue, since work split between two queues could overlap.
    EXPECT_EQ(queue, config.searchQueue());
    EXPECT_EQ(queue->label(), QStringLiteral("dav.NimbraKit.search.queue"));
}

TEST_F(KitConfigTest, CacheSizeCountsFilesAtAnyDepthAndClearRemovesIt)
{
    TPDFKitConfig config(store);
    // Starts from nothing, because the cache folder does not depend on the fixture and may hold
    // files from earlier in the run.
    config.clearCache();
    EXPECT_EQ(config.cacheSize(), 0u);
    const QString root = TPDFKitConfig::cacheFolder();
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/PDF/a")));
    auto write = [](const QString& path, int size) {
        QFile file(path);
        // A failed assertion here leaves the lambda, not the whole test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    };
    write(root + QStringLiteral("/one.bin"), 10);
    write(root + QStringLiteral("/PDF/a/two.bin"), 20);
    const uint64_t size = config.cacheSize();
    // The two files give 10 + 20 = 30 bytes; the lower bound leaves room for anything else that is
    // counted.
    EXPECT_GE(size, 30u);
    config.clearCache();
    EXPECT_FALSE(QDir(root).exists());
    EXPECT_EQ(config.cacheSize(), 0u);
}
