/*
 * Checks how annotation defaults are written as text, stored, and read back with the right
 * fallback. The tests go up in layers: first the colour text parser, then the typed accessors over
 * the store, then the table that gives each kind and property its key and reading rule, and last
 * the rule that decides whether a change made through a property model is stored. Values are often
 * read again after the store is reopened, since a type may survive in memory and be lost in the
 * file. The store and the isSaveDefault flag are shared, so the fixture clears them before and
 * after each test.
 */
#include "AnnotationTestSupport.h"

#include "annotations/defaults/TPDFAnnotationConfig.h"
#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "preferences/TPDFListViewConfig.h"
#include "preferences/UserDefaults.h"
#include "tools/ZQColorText.h"

#include <QColor>
#include <QLocale>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <clocale>

using annotest::store;

namespace {

QColor rgb(int r, int g, int b, int a = 255) { return QColor(r, g, b, a); }

// An invalid QColor carries the channels of black, so without the validity check it would pass
// wherever black is expected. Comparing rgba() works on eight bits per channel, which evens out
// the float alphas used below.
void expectColor(const QColor& got, const QColor& expected, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(got.isValid());
    EXPECT_EQ(got.rgba(), expected.rgba());
}

// A key that no default uses, for the accessor cases.
const QString kKey = QStringLiteral("AnnotationDefaultsTestKey");

class DefaultsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_keys = annotest::defaultKeys();
        // The test key belongs to no default, so it has to be added by hand or its value would
        // carry over into the next test.
        m_keys.append(kKey);
        annotest::clearKeys(m_keys);
        TPDFListViewConfig::defaultManager().isSaveDefault = false;
    }
    void TearDown() override
    {
        annotest::clearKeys(m_keys);
        TPDFListViewConfig::defaultManager().isSaveDefault = false;
    }
    void reopen() { annotest::reopenStore(m_keys); }
    QStringList m_keys;
};

}  // namespace

// --- colour text ---

TEST(ColorTextTest, ParsesTheTextForms)
{
    // The alpha is what the caller passes for text that has none of its own; eight-digit text
    // overrides it.
    struct Case {
        const char* text;
        float alpha;
        QColor expected;
    };
    // The text is read as one hexadecimal number, not digit by digit: "#FFF" is 0x000FFF, so red
    // 0, green 15, blue 255. Length chooses the form: "0xFF8800" has eight characters and turns
    // transparent when it fails to read, while the six of "0xFF88" give black with the passed
    // alpha. In "#FF880080" the last pair, 0x80, is alpha 128 and the passed 0.2 is ignored.
    const Case cases[] = {
        {"  #ff8800\n", 0.5f, QColor::fromRgbF(1, 136 / 255.0f, 0, 0.5f)},
        {"FF8800", 1, rgb(255, 136, 0)},
        {"# ff8800", 1, rgb(255, 136, 0)},
        {"#FF880080", 0.2f, rgb(255, 136, 0, 128)},
        {"#FFF", 1, rgb(0, 15, 255)},
        {"", 0.5f, QColor::fromRgbF(0, 0, 0, 0.5f)},
        {"#", 1, rgb(0, 0, 0)},
        {"zz", 1, rgb(0, 0, 0)},
        {"0xFF8800", 1, rgb(0, 0, 0, 0)},  // eight characters that do not read: transparent
        {"0xFF88", 0.5f, QColor::fromRgbF(0, 0, 0, 0.5f)},
        {"-FF", 1, rgb(0, 0, 0)},
        {"-00", 1, rgb(0, 0, 0)},
        {"GGGGGGGG", 1, rgb(0, 0, 0, 0)},
        {"+FF8800", 1, rgb(255, 136, 0)},
        {"10000000000000000", 1, rgb(0, 0, 0)},        // seventeen digits: past 64 bits
        {"0000000000000000FF8800", 1, rgb(255, 136, 0)},  // leading zeros do not count
        {"#12345678", 1, rgb(0x12, 0x34, 0x56, 0x78)},
    };
    for (const Case& c : cases)
        expectColor(ZQColorText::zq_color(QString::fromLatin1(c.text), c.alpha), c.expected, c.text);
}

TEST(ColorTextTest, TheUntrimmedParserAndFormatting)
{
    // Without an alpha argument another overload runs. It does not trim, so a leading space makes
    // the text unreadable and gives black, and it keeps just the low 24 bits: of ff880080 that
    // leaves 880080, or 136, 0, 128.
    expectColor(ZQColorText::zq_color(" #ff8800"), rgb(0, 0, 0), "leading space");
    expectColor(ZQColorText::zq_color("#ff880080"), rgb(136, 0, 128), "eight digits, low bytes");
    // The alpha in the text, 0x78, wins over the passed 1, so formatting with alpha gives back the
    // same eight digits.
    const QColor c = ZQColorText::zq_color("#12345678", 1);
    EXPECT_EQ(ZQColorText::toHexString(c, true), "#12345678");
    EXPECT_EQ(ZQColorText::toHexString(c, false), "#123456");
    EXPECT_EQ(ZQColorText::toHexString(rgb(255, 0, 0), true), "#FF0000FF");
    // An invalid colour is written with alpha 00, so it cannot be mistaken for opaque black.
    EXPECT_EQ(ZQColorText::toHexString(QColor(), true), "#00000000");
}

TEST(ColorTextTest, ColoursMatchWithinATenThousandth)
{
    // A red of 0.50005 is 0.00005 away and matches; 0.5002 is 0.0002 away and does not. The limit
    // is finer than one step of an eight-bit channel, about 0.004, so comparing rgba() would not
    // do here.
    const QColor base = QColor::fromRgbF(0.5f, 0.25f, 0.75f, 1);
    EXPECT_TRUE(ZQColorText::zq_colorsMatch(base, QColor::fromRgbF(0.50005f, 0.25f, 0.75f, 1)));
    EXPECT_FALSE(ZQColorText::zq_colorsMatch(base, QColor::fromRgbF(0.5002f, 0.25f, 0.75f, 1)));
    EXPECT_FALSE(ZQColorText::zq_colorsMatch(base, QColor()));
}

// --- typed accessors ---

TEST_F(DefaultsStoreTest, TypedReadsByWhatTheTextParsesAs)
{
    // Each stored value goes through all four typed reads; an empty optional means that the read
    // must refuse it.
    struct Case {
        QVariant stored;
        std::optional<double> number;
        std::optional<int64_t> integer;
        std::optional<bool> flag;
        std::optional<QString> text;
    };
    // What counts is what the text says, not the type that was stored, so 7 and the text "1" both
    // read as numbers. A flag is kept apart from numbers in both directions: true is not 1, and
    // "1" is not true. 2.5 is refused as an integer instead of being cut to 2.
    const Case cases[] = {
        {QVariant(), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {2.5, 2.5, std::nullopt, std::nullopt, "2.5"},
        {7, 7.0, 7, std::nullopt, "7"},
        {QString("1"), 1.0, 1, std::nullopt, "1"},
        {true, std::nullopt, std::nullopt, true, "true"},
        {false, std::nullopt, std::nullopt, false, "false"},
        {QString("abc"), std::nullopt, std::nullopt, std::nullopt, "abc"},
        {QVariantList{1, 2}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    // The same answers are expected straight from memory and after the reopening, so a reader must
    // not depend on a type that the file does not keep.
    for (const bool reopened : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.stored.toString().toStdString() + (reopened ? " reopened" : ""));
            store().setValue(kKey, c.stored);
            if (reopened)
                reopen();
            EXPECT_EQ(userDefaultsCGFloat(kKey), c.number);
            EXPECT_EQ(userDefaultsInt(kKey), c.integer);
            EXPECT_EQ(userDefaultsBool(kKey), c.flag);
            // For a list, the text read is compared before the reopening alone; the other three
            // reads are checked both times.
            if (c.stored.typeId() != QMetaType::QVariantList || !reopened) {
                EXPECT_EQ(userDefaultsString(kKey), c.text);
            }
        }
    }
}

TEST_F(DefaultsStoreTest, ColoursAndListsSurviveAReopenedFile)
{
    setUserDefaultsColor(rgb(255, 0, 0, 128), kKey);
    // Alpha goes last in the stored text: 128 is 0x80, the final pair.
    EXPECT_EQ(store().value(kKey).toString(), "#FF000080");
    reopen();
    expectColor(*userDefaultsColor(kKey), rgb(255, 0, 0, 128), "alpha kept");
    // Setting no colour removes the key instead of storing a transparent one.
    setUserDefaultsColor(std::nullopt, kKey);
    EXPECT_FALSE(store().value(kKey).isValid());

    store().setValue(kKey, QString("  #00ff00  "));
    expectColor(*userDefaultsColor(kKey), rgb(0, 255, 0), "trimmed");

    // The short lists are the delicate ones: an empty list must stay apart from an absent key, and
    // a list of one from a plain value. The last list mixes text, a number and a flag.
    const QVariantList lists[] = {{}, {5.0}, {QString("#FC1F1F")}, {1.0, 2.5, 3.0}, {QString("a"), 2.0, true}};
    for (const QVariantList& list : lists) {
        setUserDefaultsArray(list, kKey);
        reopen();
        EXPECT_TRUE(userDefaultsHasArray(kKey));
        const QVariantList back = userDefaultsArray(kKey);
        ASSERT_EQ(back.size(), list.size());
        for (int i = 0; i < list.size(); ++i) {
            // Of the type, just text or not text is compared, because a whole number may come back
            // as another numeric type. The text of the element then settles its value.
            EXPECT_EQ(back[i].typeId() == QMetaType::QString, list[i].typeId() == QMetaType::QString);
            EXPECT_EQ(back[i].toString(), list[i].toString());
        }
    }
    store().remove(kKey);
    // An absent key also reads as an empty list, so userDefaultsHasArray is what tells the two
    // apart.
    EXPECT_TRUE(userDefaultsArray(kKey).isEmpty());
    EXPECT_FALSE(userDefaultsHasArray(kKey));
}

TEST_F(DefaultsStoreTest, NumbersReadTheSameUnderAGermanLocale)
{
    // German writes 2.5 with a comma. Both Qt's default locale and the C library's are switched,
    // since a number conversion may follow either one.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The string returned by setlocale may be overwritten by the next call, so it is copied before
    // the locale changes.
    const std::string restore = previous ? previous : "C";
    // Where the locale is not installed, the call fails and changes nothing; the test then still
    // covers the Qt half.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where the system has it
    store().setValue(kKey, 2.5);
    reopen();
    EXPECT_EQ(userDefaultsCGFloat(kKey), 2.5);
    EXPECT_EQ(store().value(kKey).toString(), "2.5");
    TPDFAnnotationDefaults::write(kCAnnotationTypeSquare, "lineWidth", 0.75);
    reopen();
    EXPECT_EQ(TPDFAnnotationDefaults::read(kCAnnotationTypeSquare, "lineWidth").toDouble(), 0.75);
    // Both locales apply to the whole process and must be put back for later tests. The checks
    // above are EXPECT and not ASSERT, so a failed one still gets here.
    std::setlocale(LC_NUMERIC, restore.c_str());
    QLocale::setDefault(before);
}

// --- the defaults table ---

namespace {

// A value of the row's form that no fallback equals.
QVariant sampleFor(TPDFDefaultForm form)
{
    // The colour's alpha of 200 keeps it clear of the rules that turn a faint colour into none or
    // clear. The integer 2 is also one of the two link kinds that are accepted.
    switch (form) {
    case TPDFDefaultForm::Colour: return rgb(10, 20, 30, 200);
    case TPDFDefaultForm::Number: return 3.25;
    case TPDFDefaultForm::Integer: return 2LL;
    case TPDFDefaultForm::Flag: return true;
    case TPDFDefaultForm::Text: return QString("Courier");
    case TPDFDefaultForm::Dash: return QVariantList{3.0, 1.5};
    case TPDFDefaultForm::FontPreset: return QVariantMap{{"fontName", "Times-Roman"}, {"fontSize", "9"}};
    }
    return {};
}

QVariant zeroFor(TPDFDefaultForm form)
{
    // What a raw read must give for an unset key. The colour is a valid, fully transparent one,
    // which sameValue keeps apart from an invalid colour or no value.
    switch (form) {
    case TPDFDefaultForm::Colour: return rgb(0, 0, 0, 0);
    case TPDFDefaultForm::Number: return 0.0;
    case TPDFDefaultForm::Integer: return 0LL;
    case TPDFDefaultForm::Flag: return false;
    case TPDFDefaultForm::Text: return QString();
    case TPDFDefaultForm::Dash: return QVariantList{};
    case TPDFDefaultForm::FontPreset: return QVariantMap{};
    }
    return {};
}

// Text under a key of a form that is not text: not a value of its kind.
bool hasWrongKind(TPDFDefaultForm form)
{
    // Colours are left out because unreadable text still gives a colour, as "zz" gives black
    // above, and for a text key no text is of the wrong kind.
    return form == TPDFDefaultForm::Number || form == TPDFDefaultForm::Integer || form == TPDFDefaultForm::Flag ||
           form == TPDFDefaultForm::Dash || form == TPDFDefaultForm::FontPreset;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // The order of these checks matters: colours, lists and maps are settled first, so that just
    // simple values reach the comparison by text at the end. There the type no longer counts, so
    // 2.0 and the integer 2 are equal because both print as "2".
    if (a.canConvert<QColor>() && a.typeId() == QMetaType::QColor)
        return b.typeId() == QMetaType::QColor && a.value<QColor>().rgba() == b.value<QColor>().rgba();
    if (a.typeId() == QMetaType::QVariantList || b.typeId() == QMetaType::QVariantList)
        return a.toList() == b.toList();
    if (a.typeId() == QMetaType::QVariantMap)
        return a.toMap() == b.toMap();
    // No value equals just no value. This has to come before the text comparison, where an invalid
    // value gives an empty text and would equal an empty string.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a.toString() == b.toString();
}

}  // namespace

// Every row and reader: what an unset key, a stored 0, a value of another kind and a written
// value read as, the last from a reopened file.
TEST_F(DefaultsStoreTest, EveryKeyReadsItsFallbackAndWhatWasWritten)
{
    // A row can have a reading for the property model, one for the annotation kind, or both. Each
    // reading has its own rule and fallback, so one stored key can give two answers and each is
    // checked alone; a missing reading is skipped.
    for (const auto& row : TPDFAnnotationDefaults::table()) {
        for (const TPDFDefaultReader reader : {TPDFDefaultReader::Model, TPDFDefaultReader::Kind}) {
            const auto& reading = reader == TPDFDefaultReader::Model ? row.model : row.kind;
            if (!reading)
                continue;
            SCOPED_TRACE(row.key.toStdString() + (reader == TPDFDefaultReader::Model ? " model" : " kind"));
            const TPDFDefaultRule rule = reading->rule;
            store().remove(row.key);
            // Kept for later too: text of the wrong kind has to give the same answer as this unset
            // read.
            const QVariant unset = TPDFAnnotationDefaults::readEntry(row, reader);
            // The rule alone decides what an unset key gives: the zero of its form, no value, a
            // clear colour, or the row's own fallback.
            switch (rule) {
            case TPDFDefaultRule::Raw:
            case TPDFDefaultRule::LinkKind:
                EXPECT_TRUE(sameValue(unset, zeroFor(row.form)) || (row.form == TPDFDefaultForm::Integer && unset.toLongLong() == 0));
                break;
            case TPDFDefaultRule::None:
            case TPDFDefaultRule::ColourNoneFaint:
                EXPECT_FALSE(unset.isValid());
                break;
            case TPDFDefaultRule::ColourFaintClear:
                EXPECT_TRUE(sameValue(unset, rgb(0, 0, 0, 0)));
                break;
            default:
                EXPECT_TRUE(sameValue(unset, reading->fallback));
            }

            // A written value reads back from the reopened file (the link kind only knows 1 and 2).
            const QVariant sample = rule == TPDFDefaultRule::LinkKind ? QVariant(2LL) : sampleFor(row.form);
            // A row is written through one of its kinds, the first, or 0 when it lists none. Where
            // the row has no model reading, write may refuse it, and the value is then put into
            // the store directly below.
            ASSERT_TRUE(TPDFAnnotationDefaults::write(row.kinds.empty() ? 0 : row.kinds.front(), row.property, sample) ||
                        !row.model);
            // The direct store has to imitate the form in which the value is kept: a colour as
            // hexadecimal text with alpha, and a dash, just after this, through the array setter.
            if (!row.model)
                store().setValue(row.key, row.form == TPDFDefaultForm::Colour
                                              ? QVariant(ZQColorText::toHexString(sample.value<QColor>(), true))
                                              : sample);
            if (row.form == TPDFDefaultForm::Dash && !row.model)
                setUserDefaultsArray(sample.toList(), row.key);
            reopen();
            EXPECT_TRUE(sameValue(TPDFAnnotationDefaults::readEntry(row, reader), sample));

            // Of another kind: text where a number, flag or list belongs reads as unset.
            if (hasWrongKind(row.form)) {
                store().setValue(row.key, QString("not a value"));
                EXPECT_TRUE(sameValue(TPDFAnnotationDefaults::readEntry(row, reader), unset));
            }

            // A stored 0 is kept by the readers that keep what was written.
            if (row.form == TPDFDefaultForm::Number || row.form == TPDFDefaultForm::Integer) {
                store().setValue(row.key, 0);
                reopen();
                const QVariant zero = TPDFAnnotationDefaults::readEntry(row, reader);
                // Under the remaining rules a stored 0 counts as unset and gives the fallback: a
                // highlight opacity of 0, for example, reads as 1 in a test below.
                if (rule == TPDFDefaultRule::Unset || rule == TPDFDefaultRule::Raw || rule == TPDFDefaultRule::None ||
                    rule == TPDFDefaultRule::LinkKind)
                    EXPECT_EQ(zero.toDouble(), 0);
                else
                    EXPECT_TRUE(sameValue(zero, reading->fallback));
            }
            store().remove(row.key);
        }
    }
}

TEST_F(DefaultsStoreTest, TheReadersOfTheKinds)
{
    using R = TPDFDefaultReader;
    // The reader is part of the case because the two can disagree on one property: the font size
    // of kind 3 falls back to 12 for the kind and to 11 for the model, its line width to 2 and to
    // 0.
    struct Case {
        CAnnotationType kind;
        const char* property;
        R reader;
        QVariant expected;
    };
    // Nothing stored.
    const Case cases[] = {
        {3, "fontName", R::Kind, QString("Helvetica")},
        {3, "fontStyle", R::Kind, QString("Regular")},
        {3, "fontSize", R::Kind, 12.0},
        {3, "fontColor", R::Kind, rgb(0, 0, 0)},
        {3, "interiorColor", R::Kind, rgb(0, 0, 0, 0)},
        {3, "borderColor", R::Kind, rgb(252, 31, 31)},
        {3, "lineWidth", R::Kind, 2.0},
        {3, "lineStyle", R::Kind, 0LL},
        {3, "dashPattern", R::Kind, QVariantList{1.0}},
        {3, "opacity", R::Kind, 1.0},
        {3, "fontSize", R::Model, 11.0},
        {3, "lineWidth", R::Model, 0.0},
        {200, "borderColor", R::Model, rgb(255, 255, 255)},
        {207, "borderColor", R::Model, rgb(0, 0, 0, 0)},
        {6, "color", R::Kind, rgb(252, 31, 31)},
        {6, "interiorColor", R::Kind, rgb(0, 0, 0, 0)},
        {6, "opacity", R::Kind, 1.0},
        {6, "interiorOpacity", R::Kind, 1.0},
        {6, "lineWidth", R::Kind, 2.0},
        {6, "dashPattern", R::Kind, QVariantList{1.0}},
        {6, "interiorOpacity", R::Model, 0.0},
        {5, "endLineStyle", R::Kind, 1LL},
        {5, "startLineStyle", R::Kind, 0LL},
        {4, "measureStartLineStyle", R::Model, 1LL},
        {4, "measureEndLineStyle", R::Model, 1LL},
        {12, "measureLineWidth", R::Model, 2.0},
        {12, "measureDashPattern", R::Model, QVariantList{5.0}},
        {102, "isMultiline", R::Model, false},
        {103, "isMultiline", R::Model, true},
        {102, "backgroundColor", R::Model, rgb(0, 0, 0, 0)},
        {205, "lineWidth", R::Model, 2.0},
        {2, "isBorderOpen", R::Kind, false},
        {2, "linkType", R::Kind, 0LL},
        {1, "iconType", R::Model, 0LL},
        {8, "color", R::Kind, rgb(255, 229, 0)},
        {10, "color", R::Kind, rgb(255, 144, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.property);
        EXPECT_TRUE(sameValue(TPDFAnnotationDefaults::read(c.kind, c.property, c.reader), c.expected));
    }

    // Keys shared between kinds, both ways.
    EXPECT_EQ(TPDFAnnotationDefaults::key(102, "lineWidth"), "CAnnotationTextWidgetLineWidthKey");
    // Kinds 103 and 105 share one background key, and 101 and 103 one font name key, so a default
    // written for one kind changes the other as well.
    TPDFAnnotationDefaults::write(103, "backgroundColor", rgb(1, 2, 3));
    EXPECT_TRUE(sameValue(TPDFAnnotationDefaults::read(105, "backgroundColor"), rgb(1, 2, 3)));
    TPDFAnnotationDefaults::write(101, "fontName", QString("Courier"));
    EXPECT_TRUE(sameValue(TPDFAnnotationDefaults::read(103, "fontName"), QString("Courier")));
    // A link kind other than 1 and 2 reads 0.
    store().setValue("CLinkNoteTypeKey", 7);
    EXPECT_EQ(TPDFAnnotationDefaults::read(2, "linkType", R::Kind).toLongLong(), 0);

    // A faint colour reads as none (or clear) where the model says so.
    TPDFAnnotationDefaults::write(6, "interiorColor", rgb(255, 0, 0, 0));
    EXPECT_FALSE(TPDFAnnotationDefaults::read(6, "interiorColor").isValid());
    // Here the whole colour is cleared, not just its alpha: the stored red of 255 reads back as 0.
    TPDFAnnotationDefaults::write(102, "backgroundColor", rgb(255, 0, 0, 0));
    EXPECT_TRUE(sameValue(TPDFAnnotationDefaults::read(102, "backgroundColor"), rgb(0, 0, 0, 0)));

    // The pen's dash: an empty stored list reads [5] through the model and [1] through the class.
    setUserDefaultsArray({}, "SKInkNoteDashPattern");
    EXPECT_TRUE(sameValue(TPDFAnnotationDefaults::read(14, "dashPattern", R::Model), QVariantList{5.0}));
    EXPECT_TRUE(sameValue(TPDFAnnotationDefaults::read(14, "dashPattern", R::Kind), QVariantList{1.0}));
    // The measurement dash keeps an empty list: only an absent one reads [5].
    setUserDefaultsArray({}, "CMeasureRectanglesDashPatternKey");
    EXPECT_TRUE(sameValue(TPDFAnnotationDefaults::read(6, "measureDashPattern"), QVariantList{}));
}

TEST_F(DefaultsStoreTest, TheConfigurationsOpacityAndColours)
{
    // A stored 0 stands when asked through the configuration, while the defaults table takes the
    // same key as unset and gives 1. The two paths are not interchangeable.
    store().setValue("CHighlightNoteOpacity", 0);
    EXPECT_EQ(TPDFAnnotationConfig::shared().defaultOpacity(8), 0);
    EXPECT_EQ(TPDFAnnotationDefaults::read(8, "opacity").toDouble(), 1);
    EXPECT_EQ(TPDFAnnotationConfig::shared().defaultOpacity(9), 1);
    // The configuration answers 1 for kind 10 whatever this key holds, so a change that makes it
    // read the key fails here.
    store().setValue("SKSquigglyNoteOpacity", 0.3);
    EXPECT_EQ(TPDFAnnotationConfig::shared().defaultOpacity(10), 1);
    EXPECT_EQ(TPDFAnnotationConfig::shared().defaultOpacity(6), 1);

    // Kind 6 is in the loop to show that it is passed over: its key must still be absent after the
    // others are written.
    for (CAnnotationType kind : {8, 9, 10, 11, 14, 6}) {
        TPDFAnnotationConfig::shared().updateDefaultOpacity(0.4, kind);
    }
    reopen();
    EXPECT_EQ(userDefaultsCGFloat("SKSquigglyNoteOpacity"), 0.4);
    EXPECT_EQ(userDefaultsCGFloat("CInkNoteOpacity"), 0.4);
    EXPECT_EQ(userDefaultsCGFloat("CSquareNoteOpacity"), std::nullopt);

    // Of these two colour updates the first is stored and the second is not, so kind 14 has to be
    // without its key afterwards.
    TPDFAnnotationConfig::shared().updateDefaultColor(rgb(1, 2, 3), 10);
    TPDFAnnotationConfig::shared().updateDefaultColor(rgb(1, 2, 3), 14);
    EXPECT_EQ(store().value("SKSquigglyNoteColor").toString(), "#010203FF");
    EXPECT_FALSE(store().value("SKInkNoteColor").isValid());
}

// --- the write rule, through a stand-in for the property model ---

namespace {

// What a property model does in each setter: apply the value to what it holds (not modelled
// here), then store the default by the rule.
struct ModelDouble {
    CAnnotationType kind;
    // How many annotations the model is editing. Just whether it is above 0 counts: at 0 the
    // change is meant for the tool that draws the next one.
    int held = 0;
    bool set(const QString& property, const QVariant& value)
    {
        return TPDFAnnotationDefaults::storeDefault(kind, property, value, held > 0);
    }
};

}  // namespace

TEST_F(DefaultsStoreTest, TheWriteRule)
{
    // held and saveDefault go in; stored and synchronized are the expected decision. Nothing is
    // synchronised without being stored.
    struct Case {
        CAnnotationType kind;
        const char* property;
        bool held;
        bool saveDefault;
        bool stored;
        bool synchronized;
    };
    // With nothing held, a property that has a key for its kind is stored whatever the flag says.
    // With something held it takes isSaveDefault, and some kinds and properties refuse even then.
    // The properties that are never stored run with nothing held and the flag on, the inputs that
    // would store them if they could be stored.
    const Case cases[] = {
        {6, "color", false, false, true, true},          // a tool kind always stores
        {6, "color", true, false, false, false},         // held: only with isSaveDefault
        {6, "color", true, true, true, true},
        {8, "color", true, true, false, false},          // a held highlight never
        {8, "opacity", true, true, false, false},
        {8, "color", false, false, true, true},
        {8, "lineWidth", true, true, false, false},      // no key for highlights
        {102, "backgroundColor", false, false, true, false},  // tool only, not synchronised
        {102, "backgroundColor", true, true, false, false},
        {19, "measureBorderColor", true, true, false, false},
        {19, "measureOpacity", false, true, true, true},
        {6, "measureFillColor", true, true, false, false},
        {6, "contents", false, true, false, false},      // never stored
        {6, "shouldDisplay", false, true, false, false},
        {6, "shouldPrint", false, true, false, false},
        {102, "stringValue", false, true, false, false},
        {15, "isOverlayText", true, true, true, true},
        {15, "isOverlayText", true, false, false, false},
        {3, "noteWidth", false, false, true, false},     // one-click sizes are not synchronised
        {6, "interiorColor", false, false, true, false}, // nor the fill colour
        {99, "dateFormat", false, false, true, true},    // whatever the kind
        {200, "lineWidth", false, false, false, false},  // the text box's width is kept for 3 only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.property + (c.held ? " held" : "") + (c.saveDefault ? " save" : ""));
        // writeDecision is given the flag as an argument, so the bare rule is checked first,
        // without touching the store.
        const auto decision = TPDFAnnotationDefaults::writeDecision(c.kind, c.property, c.held, c.saveDefault);
        EXPECT_EQ(decision, (TPDFAnnotationDefaults::WriteDecision{c.stored, c.synchronized}));
        // storeDefault takes no such argument and follows the shared flag, which therefore has to
        // be set before the model is used.
        TPDFListViewConfig::defaultManager().isSaveDefault = c.saveDefault;
        ModelDouble model{c.kind, c.held ? 2 : 0};
        // One number serves for all properties, colours included, because just the returned answer
        // is checked, not what was written.
        EXPECT_EQ(model.set(c.property, sampleFor(TPDFDefaultForm::Number)), c.stored);
    }
}

TEST_F(DefaultsStoreTest, WhatTheModelStores)
{
    // With the flag on, a model that holds an annotation may store. The highlight below must
    // refuse all the same, while the square accepts.
    TPDFListViewConfig::defaultManager().isSaveDefault = true;
    // A known colour is stored first, so that a refused write shows as this value unchanged: 255,
    // 229, 0 is #FFE500FF.
    setUserDefaultsColor(rgb(255, 229, 0), "SKHighlightNoteColor");
    ModelDouble highlight{8, 1};
    highlight.set("color", rgb(1, 1, 1));
    EXPECT_EQ(store().value("SKHighlightNoteColor").toString(), "#FFE500FF");
    ModelDouble square{6, 1};
    square.set("color", rgb(1, 1, 1));
    EXPECT_EQ(store().value("SKSquareNoteColor").toString(), "#010101FF");

    // No object removes the key; the overlay text stores the empty text.
    square.set("color", QVariant());
    EXPECT_FALSE(store().value("SKSquareNoteColor").isValid());
    ModelDouble redact{15, 0};
    redact.set("overlayText", QVariant());
    EXPECT_EQ(store().value("CAnnotationRedactOverlayString"), QString());

    // A fill-and-sign stroke set to 0 is kept 0.8 wide.
    for (CAnnotationType kind : {201, 202, 203, 204}) {
        // Nothing is held, so the write goes through under the rule tested above, and 0.0 must
        // come back as 0.8 for each of the four kinds.
        ModelDouble mark{kind, 0};
        mark.set("lineWidth", 0.0);
        EXPECT_EQ(TPDFAnnotationDefaults::read(kind, "lineWidth").toDouble(), 0.8);
    }
}
