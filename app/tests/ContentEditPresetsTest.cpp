// The font presets of content-editing text in a private settings store.
#include "contentedit/ZQEditPDFTextManager.h"

#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

using Type = ZQEditPDFTextFontType;

// Checks how font presets are resolved from the settings store: a type with no usable record gets
// its built-in values, while a stored record is read field by field over one set of plain
// defaults. The tests write raw records under settingsKey and read them back through the manager,
// so both sides must agree on keys and value kinds. They share the standard store, which is why
// SetUp clears the preset keys before each test.
class ContentEditPresetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int type = 0; type < 8; ++type)
            store().remove(settingsKey(Type(type)));
    }
    static orlo::SettingsStore& store() { return orlo::SettingsStore::standard(); }
    static ZQEditPDFTextManager& manager() { return ZQEditPDFTextManager::manager(); }
};

TEST_F(ContentEditPresetsTest, BuiltInValuesWhenNothingUsableIsStored)
{
    struct Case {
        Type type;
        QVariant stored;
        QString style;
        double size;
        bool bold;
    };
    const Case cases[] = {
        {Type::h1Headline, QVariant(), "Bold", 28, true},
        {Type::b3Description, QVariant(), "Regular", 8, false},
        {Type::b2SmallText, QVariantMap(), "Regular", 12, false},           // an empty record
        {Type::h2Title, QStringLiteral("not a record"), "Bold", 20, true},  // another kind of value
    };
    for (const Case& c : cases) {
        // An invalid QVariant stands for an absent key: nothing is written, so the state left by
        // SetUp is what gets read.
        if (c.stored.isValid())
            store().setValue(settingsKey(c.type), c.stored);
        const auto model = manager().fontObject(c.type);
        EXPECT_EQ(model->fontName, "Helvetica") << kEditPDFTextFontType.text(c.type).toStdString();
        EXPECT_EQ(model->fontStyle, c.style);
        EXPECT_EQ(model->fontSize, c.size);
        EXPECT_EQ(model->bold, c.bold);
        EXPECT_FALSE(model->italic);
        EXPECT_EQ(model->alignment, 0);
        EXPECT_EQ(model->type, c.type);
    }
}

TEST_F(ContentEditPresetsTest, StoredRecordsStandAloneAndDamagedFieldsFallBack)
{
    struct Case {
        QVariantMap record;
        QString name, style;
        double size;
        bool bold;
        int64_t alignment;
    };
    // Size is accepted only as text and alignment only as a number: "14.5" gives 14.5, but the
    // number 30 falls back to 12 and the text "2" to 0. A damaged field does not spoil its
    // neighbours, as the last row still reads bold as true.
    const Case cases[] = {
        // Only a name: the rest are plain defaults, not the built-in H1 values.
        {{{"fontName", "Arial"}}, "Arial", "Regular", 12, false, 0},
        {{{"fontSize", "14.5"}, {"FontAlignment", 2}}, "Helvetica", "Regular", 14.5, false, 2},
        {{{"fontSize", "huge"}, {"bold", "yes"}, {"fontName", 7}}, "Helvetica", "Regular", 12, false, 0},
        {{{"fontSize", 30}, {"bold", true}, {"FontAlignment", "2"}}, "Helvetica", "Regular", 12, true, 0},
    };
    for (const Case& c : cases) {
        // Each row replaces the whole H1 record. H1 suits this because its built-in Bold 28
        // differs from the plain Regular 12, so falling back to the wrong set would show.
        store().setValue(settingsKey(Type::h1Headline), c.record);
        const auto model = manager().fontObject(Type::h1Headline);
        EXPECT_EQ(model->fontName, c.name);
        EXPECT_EQ(model->fontStyle, c.style);
        EXPECT_EQ(model->fontSize, c.size);
        EXPECT_EQ(model->bold, c.bold);
        EXPECT_EQ(model->alignment, c.alignment);
    }
}

TEST_F(ContentEditPresetsTest, ResetWritesTheBuiltInRecordThatAFreshStoreReadsBack)
{
    store().setValue(settingsKey(Type::h1Headline), QVariantMap{{"fontName", "Arial"}, {"fontSize", "40"}});
    manager().resetFontObject(Type::h1Headline);
    // No B3 record exists here, so the reset has to create one, not just overwrite.
    manager().resetFontObject(Type::b3Description);
    // What another run of the program reads from the file.
    orlo::SettingsStore reread(store().fileName());
    const QVariantMap h1 = reread.value(settingsKey(Type::h1Headline)).toMap();
    // The size must be written as text, since a numeric size would be read back as 12.
    EXPECT_EQ(h1.value("fontSize"), QVariant(QStringLiteral("28")));
    EXPECT_EQ(h1.value("fontName"), QVariant(QStringLiteral("Helvetica")));
    EXPECT_EQ(h1.value("bold"), QVariant(true));
    EXPECT_EQ(h1.value("FontAlignment").toInt(), 0);
    EXPECT_EQ(reread.value(settingsKey(Type::b3Description)).toMap().value("fontSize"), QVariant(QStringLiteral("8")));
    const auto model = ZQEditPDFTextManager::modelFromRecord(h1, Type::h1Headline);
    EXPECT_EQ(model->fontSize, 28);
    EXPECT_TRUE(model->bold);
}

TEST_F(ContentEditPresetsTest, NamesAndKeys)
{
    EXPECT_EQ(ZQEditPDFTextFontTypeWrapper::allValues(),
              (QStringList{"Customize", "H1 Headline", "H2 Title", "H3 Subtitle", "B1 Text", "B2 Small Text", "B3 Description"}));
    EXPECT_EQ(kEditPDFTextFontType.fromText("H1 Headline"), Type::h1Headline);
    // Lookup by name is case-sensitive.
    EXPECT_FALSE(kEditPDFTextFontType.fromText("h1 headline"));
    // "H1" is the ending of the settings key, not a display name, so it finds nothing.
    EXPECT_FALSE(manager().fetchUserDefaultDataWithTypeStringWithType("H1"));
    EXPECT_EQ(settingsKey(Type::h1Headline), "TPDFFreeTextDefaultFontObjects_H1");
    // This type has a settings key although the list of names above has no entry for it.
    EXPECT_EQ(settingsKey(Type::commonly), "TPDFFreeTextDefaultFontObjects_Commonly");
    const auto all = manager().fetchAllUserDefaultData();
    // Asserted, not expected, because front() on an empty list would be undefined.
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all.front()->type, Type::customize);
    EXPECT_EQ(manager().textPresuppositionArray.size(), 7u);
}

}  // namespace
