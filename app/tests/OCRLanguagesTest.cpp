/*
 * Pins down the language tables of ZQOCRLanguages with literal expectations: which model family a
 * code maps to, what each list holds and in what order, and that a caller may alter a returned
 * list freely. The two helpers reduce a list of maps to plain strings, so the tests can compare
 * codes and names directly. The code tests come first, and the list tests then build on the same
 * codes, checking how on-device and document-AI entries combine under one English name.
 */
#include "ocr/engine/ZQOCRLanguages.h"

#include <gtest/gtest.h>

#include <QSet>

namespace orlo::test {
namespace {

// An entry without the key contributes an empty string rather than being skipped, so the result
// stays as long as the list and position i still belongs to entry i.
QStringList field(const QList<QVariantMap>& list, const QString& key)
{
    QStringList values;
    for (const QVariantMap& entry : list)
        values << entry.value(key).toString();
    return values;
}

// Compares names exactly and stops at the first match. An absent name yields an empty string,
// which differs from the codes expected here and so fails the comparison.
QString codeOf(const QList<QVariantMap>& list, const QString& english)
{
    for (const QVariantMap& entry : list)
        if (entry.value(ZQGOCRLanguageStringKey).toString() == english)
            return entry.value(ZQGOCRLanguageCodeKey).toString();
    return {};
}

TEST(OCRLanguageCodes, EachCodeNamesItsModelFamily)
{
    struct Case {
        const char* code;
        int64_t family;
    };
    // Lookup is case-sensitive: "en" is family 3 while "EN" falls to 16. The same fallback takes
    // the empty code, codes without a model such as "eo", and the on-device form "en-US".
    const Case cases[] = {
        {"ch", 1},      {"chinese_cht", 2}, {"en", 3},      {"korean", 4},      {"japan", 5},
        {"rs_latin", 6}, {"german", 6},     {"lv", 6},      {"mr", 7},          {"sa", 7},
        {"rs_cyrillic", 8}, {"ady", 8},     {"ar", 9},      {"ur", 9},          {"ta", 10},
        {"te", 11},     {"kannada", 12},    {"th", 13},     {"el", 14},         {"ru", 15},
        {"uk", 15},     {"be", 15},         {"EN", 16},     {"", 16},           {"en-US", 16},
        {"eo", 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQOCRLanguages::ocrModelFamily(QString::fromUtf8(c.code)), c.family) << c.code;
    // Every code of the document-AI list has a family of its own, none automatic.
    for (const QString& code : field(ZQOCRLanguages::convertNimLanguages(), ZQGOCRLanguageCodeKey))
        EXPECT_NE(ZQOCRLanguages::ocrModelFamily(code), ZQOCRLanguages::kAutomaticFamily) << code.toStdString();
}

TEST(OCRLanguageCodes, FamiliesStandOnceInTheOrderFirstMet)
{
    struct Case {
        QStringList codes;
        QList<int64_t> families;
    };
    // In the last case "xx" gives 16, "en" 3, the empty code 16 again, which is dropped, then "ru"
    // 15 and "rs_cyrillic" 8. In the first, "german" and "fr" share family 6, so it appears once.
    const Case cases[] = {
        {{"en", "german", "fr"}, {3, 6}},
        {{"fr", "en"}, {6, 3}},
        {{}, {}},
        {{"xx", "en", "", "ru", "rs_cyrillic"}, {16, 3, 15, 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQOCRLanguages::ocrModelFamilies(c.codes), c.families) << c.codes.join(',').toStdString();
}

TEST(OCRLanguageLists, CountsCodesAndOrder)
{
    const QList<QVariantMap> onDevice = ZQOCRLanguages::appleLanguages();
    EXPECT_EQ(field(onDevice, ZQGOCRLanguageCodeKey),
              QStringList({"en-US", "fr-FR", "it-IT", "de-DE", "es-ES", "pt-BR", "zh-Hant", "zh-Hans"}));
    const QList<QVariantMap> documentAI = ZQOCRLanguages::convertNimLanguages();
    ASSERT_EQ(documentAI.size(), 78);
    // This list keeps its own order, beginning with Chinese, unlike the two name-sorted lists
    // checked below.
    EXPECT_EQ(field(documentAI, ZQGOCRLanguageCodeKey).mid(0, 6),
              QStringList({"ch", "chinese_cht", "en", "japan", "korean", "rs_latin"}));
    EXPECT_EQ(codeOf(documentAI, "Russia"), "ru");
    EXPECT_EQ(codeOf(documentAI, "Ukranian"), "uk");
    EXPECT_EQ(codeOf(documentAI, "Saudi Arabia"), "sa");
    EXPECT_TRUE(ZQOCRLanguages::googleLanguages().isEmpty());

    const QList<QVariantMap> merged = ZQOCRLanguages::ocrSupportLanguages();
    const QList<QVariantMap> conversion = ZQOCRLanguages::convertOCRSupportLanguages();
    struct Pick {
        const char* english;
        const char* mergedCode;
        const char* conversionCode;
    };
    // Where both sources know a language, the merged list carries the on-device code and the
    // conversion list the document-AI one. Greek has no on-device entry, so both give "el".
    for (const Pick& p : {Pick{"English", "en-US", "en"}, Pick{"Chinese Simplified", "zh-Hans", "ch"},
                          Pick{"German", "de-DE", "german"}, Pick{"Greek", "el", "el"}}) {
        EXPECT_EQ(codeOf(merged, p.english), p.mergedCode) << p.english;
        EXPECT_EQ(codeOf(conversion, p.english), p.conversionCode) << p.english;
    }
    for (const QList<QVariantMap>* list : {&merged, &conversion}) {
        const QStringList names = field(*list, ZQGOCRLanguageStringKey);
        // 78 is also the size of the document-AI list, so the eight on-device languages take over
        // existing rows instead of adding duplicates.
        EXPECT_EQ(names.size(), 78);
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 78);
        EXPECT_EQ(names.mid(0, 6), QStringList({"Abaza", "Adyghe", "Afrikaans", "Albanian", "Angika", "Arabic"}));
        EXPECT_EQ(names.mid(73), QStringList({"Urdu", "Uyghur", "Uzbek", "Vietnamese", "Welsh"}));
        // The first pair spells out its type because the loop deduces the element type from it;
        // the braced pairs after it have none of their own.
        for (const auto& [before, after] : {std::pair{"Bhojpuri", "Bihari"},
                                            {"Chinese Simplified", "Chinese Traditional"},
                                            {"Russia", "Saudi Arabia"},
                                            {"Serbian(Cyrillic)", "Serbian(Latin)"}})
            EXPECT_LT(names.indexOf(before), names.indexOf(after)) << before;
    }
}

TEST(OCRLanguageLists, EveryCallMakesANewList)
{
    QList<QVariantMap> first = ZQOCRLanguages::ocrSupportLanguages();
    const QList<QVariantMap> untouched = first;
    // Writing detaches this list from the copy above, so untouched keeps the original content. One
    // edit reaches into a map and the other changes the length, covering both ways a shared list
    // could leak changes.
    first.first()[ZQGOCRLanguageStringKey] = QStringLiteral("Changed");
    first.removeLast();
    EXPECT_EQ(ZQOCRLanguages::ocrSupportLanguages(), untouched);
}

}  // namespace
}  // namespace orlo::test
