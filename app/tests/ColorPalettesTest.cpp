/*
 * Reads the colour palettes through the one shared manager and compares them as hex text, alpha
 * included. The first test pins the built-in lists; the second stores palettes through the setters
 * or as raw values and reads them back, with reopenStore between write and read for the ink, fill
 * and note palettes. Stored values outlive a test, so the fixture clears Manager::paletteKeys() on
 * both sides of each one; a palette with nothing stored answers with its built-in list.
 */
#include "AnnotationTestSupport.h"

#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "preferences/UserDefaults.h"
#include "tools/ZQColorText.h"

#include <gtest/gtest.h>

namespace {

using Manager = ZQAnnotationPropertiesColorManager;

// The true argument adds alpha as the last two digits, so QColor(10, 20, 30, 40) becomes
// "#0A141E28". Comparing text keeps a clear swatch apart from a black one and makes a failed check
// readable.
QStringList texts(const QList<QColor>& colors)
{
    QStringList out;
    for (const QColor& c : colors)
        out.append(ZQColorText::toHexString(c, true));
    return out;
}

class PalettesTest : public ::testing::Test {
protected:
    // A palette left in the store would be read instead of the built-in list, so the keys go
    // before the first read.
    void SetUp() override { annotest::clearKeys(Manager::paletteKeys()); }
    void TearDown() override { annotest::clearKeys(Manager::paletteKeys()); }
};

}  // namespace

TEST_F(PalettesTest, BuiltInPalettesExactly)
{
    const Manager& palettes = Manager::manager();
    struct Case {
        // A pointer to a const getter lets one loop run over getters that differ only in name.
        QList<QColor> (Manager::*read)() const;
        QStringList expected;
    };
    const Case cases[] = {
        {&Manager::inkColors, {"#FC1F1FFF", "#FF9000FF", "#00E192FF", "#00AFF9FF", "#252629FF"}},
        {&Manager::otherColors, {"#FFFE54FF", "#EA3323FF", "#EF8633FF", "#75FA4CFF"}},
        {&Manager::markHighlightColors, {"#FFE500FF", "#FF7E7EFF", "#3EEDB0FF", "#6DD3FFFF", "#A37EFFFF"}},
        {&Manager::rectangle_Fill_Colors, {"#00000000", "#FC1F1FFF", "#FF9000FF", "#00E192FF", "#000000FF"}},
        {&Manager::form_Text_BorderColors, {"#00000000", "#000000FF", "#FC1F1FFF", "#00AFF9FF", "#692CFFFF"}},
        // The two near blues and the odd red are entries of their own.
        {&Manager::form_Text_Font_Colors, {"#000000FF", "#0673EDFF", "#FC1F1FFF", "#FF9000FF", "#692CFFFF"}},
        {&Manager::selfSign_Date_Colors, {"#000000FF", "#0673EDFF", "#FB1F1EFF", "#FF9000FF", "#692CFFFF"}},
        {&Manager::measureFontColors, {"#000000FF", "#0773EDFF", "#FC1F1FFF", "#FF9000FF", "#692CFFFF"}},
        {&Manager::linkAppearanceColors, {"#000000FF", "#0773EDFF", "#FC1F1FFF", "#FF9000FF", "#692CFFFF"}},
        {&Manager::watermark_Colors, {"#CDCDCDFF", "#FFADADFF", "#92DEFFFF", "#ABF7DCFF", "#FFDD63FF"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts((palettes.*c.read)()), c.expected);
    EXPECT_EQ(texts(palettes.defaultColorsWithKey(Manager::anchoredNoteColorsKey)),
              (QStringList{"#FFD573FF", "#F859C8FF", "#1AD598FF", "#68ACF8FF", "#9462FFFF"}));
    // An unknown key gives an empty list and not some other palette as a fallback.
    EXPECT_TRUE(palettes.defaultColorsWithKey("NoSuchPaletteKey").isEmpty());
    // Every palette a panel reads has five swatches; only "other" has four.
    for (const QString& key : Manager::paletteKeys())
        EXPECT_EQ(palettes.defaultColorsWithKey(key).size(), key == Manager::otherColorsKey ? 4 : 5) << key.toStdString();
}

TEST_F(PalettesTest, StoredEmptyMixedAndReread)
{
    const Manager& palettes = Manager::manager();
    // The five cover opaque, clear with a red beneath, clear black, partly clear and white. The
    // second must keep its red: it is stored as "#FF000000", not "#00000000".
    const QList<QColor> five = {QColor(1, 2, 3), QColor(255, 0, 0, 0), QColor(0, 0, 0, 0), QColor(10, 20, 30, 40),
                                QColor(255, 255, 255)};
    palettes.setInkColors(five);
    annotest::reopenStore(Manager::paletteKeys());
    const QVariantList stored = userDefaultsArray(Manager::inkColorsKey);
    // Alpha is kept: a clear "no fill" swatch comes back clear, not black.
    EXPECT_EQ(stored, (QVariantList{"#010203FF", "#FF000000", "#00000000", "#0A141E28", "#FFFFFFFF"}));
    EXPECT_EQ(texts(palettes.inkColors()), (QStringList{"#010203FF", "#FF000000", "#00000000", "#0A141E28", "#FFFFFFFF"}));
    palettes.setRectangle_Fill_Colors(palettes.defaultColorsWithKey(Manager::rectangle_Fill_ColorsKey));
    annotest::reopenStore(Manager::paletteKeys());
    EXPECT_EQ(palettes.rectangle_Fill_Colors().value(0).alpha(), 0);
    // What older versions stored, without alpha, reads as opaque.
    setUserDefaultsArray({QString("#010203"), QString("#000000")}, Manager::circle_Fill_ColorsKey);
    EXPECT_EQ(texts(palettes.circle_Fill_Colors()), (QStringList{"#010203FF", "#000000FF"}));

    palettes.setNoteColors({});
    annotest::reopenStore(Manager::paletteKeys());
    // An empty list is a stored value of its own. It must not be taken for nothing stored, which
    // would bring the built-in colours back.
    EXPECT_TRUE(palettes.noteColors().isEmpty());

    // One element that is no text spoils the whole array: the good red beside it is dropped too
    // and the built-in list is used. A single text in place of an array, as below, ends the same
    // way.
    setUserDefaultsArray({QString("#FF0000"), 5.0}, Manager::lineColorsKey);
    EXPECT_EQ(palettes.lineColors(), palettes.defaultColorsWithKey(Manager::lineColorsKey));
    annotest::store().setValue(Manager::arrowColorsKey, QString("#FF0000"));
    EXPECT_EQ(palettes.arrowColors(), palettes.defaultColorsWithKey(Manager::arrowColorsKey));

    // The panels' store: palette keys only, not the anchored note's nor the link appearance's.
    palettes.updateDefaultColors({QColor(9, 9, 9)}, Manager::pptColorsKey);
    EXPECT_EQ(texts(palettes.pptColors()), QStringList{"#090909FF"});
    for (const QString& key : {Manager::anchoredNoteColorsKey, Manager::linkAppearanceColorsKey, QString("Elsewhere")}) {
        palettes.updateDefaultColors({QColor(9, 9, 9)}, key);
        // The raw store is asked, because a getter would answer with colours whether or not
        // anything was stored.
        EXPECT_FALSE(annotest::store().value(key).isValid()) << key.toStdString();
    }
    // The key refused by updateDefaultColors above can still be written through the palette's own
    // setter.
    palettes.setLinkAppearanceColors({QColor(9, 9, 9)});
    EXPECT_EQ(texts(palettes.linkAppearanceColors()), QStringList{"#090909FF"});
}
