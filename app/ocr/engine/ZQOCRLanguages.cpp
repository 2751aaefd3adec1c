/*
 * Turns fixed tables of languages into the entry lists the OCR panels offer, and answers lookups
 * from a language code to a Tesseract data name or a recognition model family. The English name
 * joins the lists of the different recognisers, while a code has meaning only to the recogniser
 * whose table holds it. The merged list lets the first entry of a name win, so the order in which
 * the lists are joined decides whose code is kept. Nothing here changes after start-up, so the
 * functions depend on no earlier call.
 */
#include "ocr/engine/ZQOCRLanguages.h"

#include <QSet>

#include <algorithm>

namespace ZQOCRLanguages {
namespace {

// All three strings are UTF-8 literals; the native names go beyond Latin-1, so entry() must decode
// them with fromUtf8.
struct LanguageRow {
    const char* code;
    const char* english;
    const char* native;
};

// Wraps a LanguageRow so that entry() serves this table and the document-AI table alike.
struct OnDeviceRow {
    LanguageRow language;
    const char* tesseract;  // the Tesseract data name
};

// English names here must be spelled exactly as in kDocumentAI, or the merged list shows the
// language twice. "Chinese Traditional" stands in both, as "zh-Hant" here and "chinese_cht" there.
// The row order is the order appleLanguages() returns.
constexpr OnDeviceRow kOnDevice[] = {
    {{"en-US", "English", "English"}, "eng"},
    {{"fr-FR", "French", "Français"}, "fra"},
    {{"it-IT", "Italian", "Italiano"}, "ita"},
    {{"de-DE", "German", "Deutsch"}, "deu"},
    {{"es-ES", "Spanish", "Español"}, "spa"},
    {{"pt-BR", "Portuguese", "Português"}, "por"},
    {{"zh-Hant", "Chinese Traditional", "繁體中文"}, "chi_tra"},
    {{"zh-Hans", "Chinese Simplified", "简体中文"}, "chi_sim"},
};

// The document-AI recogniser's own language names; the English names are the identities the
// merged lists and the engine choice compare, spelled as the recogniser's list has them.
constexpr LanguageRow kDocumentAI[] = {
    {"ch", "Chinese Simplified", "简体中文"},
    {"chinese_cht", "Chinese Traditional", "繁體中文"},
    {"en", "English", "English"},
    {"japan", "Japanese", "日本語"},
    {"korean", "Korean", "한국어"},
    {"rs_latin", "Serbian(Latin)", "Srpski (Latinica)"},
    {"oc", "Occitan", "Occitan"},
    {"da", "Danish", "Dansk"},
    {"german", "German", "Deutsch"},
    {"fr", "French", "Français"},
    {"it", "Italian", "Italiano"},
    {"es", "Spanish", "Español"},
    {"pt", "Portuguese", "Português"},
    {"mi", "Maori", "Māori"},
    {"ms", "Malay", "Bahasa Melayu"},
    {"mt", "Maltese", "Malti"},
    {"nl", "Dutch", "Nederlands"},
    {"no", "Norwegian", "Norsk"},
    {"pl", "Polish", "Polski"},
    {"ro", "Romanian", "Română"},
    {"sk", "Slovak", "Slovenčina"},
    {"sl", "Slovenian", "Slovenščina"},
    {"sq", "Albanian", "Shqip"},
    {"sv", "Swedish", "Svenska"},
    {"sw", "Swahili", "Kiswahili"},
    {"tl", "Tagalog", "Tagalog"},
    {"tr", "Turkish", "Türkçe"},
    {"uz", "Uzbek", "Oʻzbekcha"},
    {"vi", "Vietnamese", "Tiếng Việt"},
    {"af", "Afrikaans", "Afrikaans"},
    {"az", "Azerbaijani", "Azərbaycanca"},
    {"bs", "Bosnian", "Bosanski"},
    {"cs", "Czech", "Čeština"},
    {"cy", "Welsh", "Cymraeg"},
    {"et", "Estonian", "Eesti"},
    {"ga", "Irish", "Gaeilge"},
    {"hr", "Croatian", "Hrvatski"},
    {"hu", "Hungarian", "Magyar"},
    {"id", "Indonesian", "Bahasa Indonesia"},
    {"is", "Icelandic", "Íslenska"},
    {"ku", "Kurdish", "Kurdî"},
    {"lt", "Lithuanian", "Lietuvių"},
    {"lv", "Latvian", "Latviešu"},
    {"ru", "Russia", "Русский"},
    {"rs_cyrillic", "Serbian(Cyrillic)", "Српски (ћирилица)"},
    {"mn", "Mongolian", "Монгол"},
    {"bg", "Bulgarian", "Български"},
    {"uk", "Ukranian", "Українська"},
    {"be", "Belarusian", "Беларуская"},
    {"abq", "Abaza", "Абаза"},
    {"dar", "Dargwa", "Дарган"},
    {"inh", "Ingush", "ГӀалгӀай"},
    {"lbe", "Lak", "Лакку"},
    {"lez", "Lezghian", "Лезги"},
    {"tab", "Tabassaran", "Табасаран"},
    {"ava", "Avar", "Авар"},
    {"ady", "Adyghe", "Адыгэбзэ"},
    {"mr", "Marathi", "मराठी"},
    {"ne", "Nepali", "नेपाली"},
    {"hi", "Hindi", "हिन्दी"},
    {"bh", "Bihari", "भोजपुरी"},
    {"mai", "Maithili", "मैथिली"},
    {"ang", "Angika", "अंगिका"},
    {"bho", "Bhojpuri", "भोजपुरी"},
    {"mah", "Magahi", "मगही"},
    {"sck", "Nagpur", "नागपुरी"},
    {"new", "Newari", "नेपाल भाषा"},
    {"gom", "Goan Konkani", "कोंकणी"},
    {"sa", "Saudi Arabia", "العربية (السعودية)"},
    {"ar", "Arabic", "العربية"},
    {"ug", "Uyghur", "ئۇيغۇرچە"},
    {"fa", "Persian", "فارسی"},
    {"ur", "Urdu", "اردو"},
    {"te", "Telugu", "తెలుగు"},
    {"ta", "Tamil", "தமிழ்"},
    {"kannada", "Kannada", "ಕನ್ನಡ"},
    {"th", "Thai", "ไทย"},
    {"el", "Greek", "Ελληνικά"},
};

// The recognition model families and the language codes each one reads.
struct FamilyRow {
    int64_t family;
    std::initializer_list<const char*> codes;
};

// Every code of kDocumentAI stands in exactly one row. A language added there without a place here
// still appears in the lists but falls to kAutomaticFamily.
const FamilyRow kFamilies[] = {
    {1, {"ch"}},
    {2, {"chinese_cht"}},
    {3, {"en"}},
    {4, {"korean"}},
    {5, {"japan"}},
    {6, {"rs_latin", "oc", "da", "german", "fr", "it", "es", "pt", "mi", "ms", "mt", "nl", "no", "pl",
         "ro", "sk", "sl", "sq", "sv", "sw", "tl", "tr", "uz", "vi", "af", "az", "bs", "cs", "cy", "et", "ga",
         "hr", "hu", "id", "is", "ku", "lt", "lv"}},
    {7, {"mr", "ne", "hi", "bh", "mai", "ang", "bho", "mah", "sck", "new", "gom", "sa"}},
    {8, {"rs_cyrillic", "mn", "bg", "abq", "dar", "inh", "lbe", "lez", "tab", "ava", "ady"}},
    {9, {"ar", "ug", "fa", "ur"}},
    {10, {"ta"}},
    {11, {"te"}},
    {12, {"kannada"}},
    {13, {"th"}},
    {14, {"el"}},
    {15, {"ru", "uk", "be"}},
};

// Builds the map with the three keys callers read; a new key added here reaches both recognisers'
// lists at once.
QVariantMap entry(const LanguageRow& row)
{
    return QVariantMap{{ZQGOCRLanguageCodeKey, QString::fromUtf8(row.code)},
                       {ZQGOCRLanguageStringKey, QString::fromUtf8(row.english)},
                       {ZQGOCRLanguageLocalStringKey, QString::fromUtf8(row.native)}};
}

QString englishName(const QVariantMap& language)
{
    return language.value(ZQGOCRLanguageStringKey).toString();
}

// Stable, so names that differ only in case keep the order they had before the sort.
void sortByEnglishName(QList<QVariantMap>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return englishName(a).compare(englishName(b), Qt::CaseInsensitive) < 0;
    });
}

}  // namespace

QList<QVariantMap> appleLanguages()
{
    QList<QVariantMap> list;
    for (const OnDeviceRow& row : kOnDevice)
        list.append(entry(row.language));
    return list;
}

QList<QVariantMap> convertNimLanguages()
{
    QList<QVariantMap> list;
    for (const LanguageRow& row : kDocumentAI)
        list.append(entry(row));
    return list;
}

// Contributes nothing, yet stays first in the merge: entries put here would win over the other
// recognisers' entries of the same name.
QList<QVariantMap> googleLanguages()
{
    return {};
}

// The first entry of each English name is kept. "English" therefore carries "en-US" from the
// on-device table and not "en" from the document-AI one. All eight on-device names also occur
// among the 78 others, so the result has 78 entries.
QList<QVariantMap> ocrSupportLanguages()
{
    QList<QVariantMap> kept;
    QSet<QString> seen;
    // The order of this sum is the priority of the codes; swapping the terms would change which
    // code a shared name carries.
    for (const QVariantMap& language : googleLanguages() + appleLanguages() + convertNimLanguages())
        if (!seen.contains(englishName(language))) {
            seen.insert(englishName(language));
            kept.append(language);
        }
    sortByEnglishName(kept);
    return kept;
}

// Here a later entry of the same name replaces the earlier one in its place, the opposite of
// ocrSupportLanguages(). The names in kDocumentAI are distinct, so all 78 rows come through with
// the document-AI codes.
QList<QVariantMap> convertOCRSupportLanguages()
{
    QList<QVariantMap> kept;
    for (const QVariantMap& language : convertNimLanguages()) {
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const QVariantMap& k) {
            return englishName(k) == englishName(language);
        });
        if (same != kept.end())
            *same = language;
        else
            kept.append(language);
    }
    sortByEnglishName(kept);
    return kept;
}

// Compares the whole code, case included: "zh-Hans" gives "chi_sim", while the document-AI code
// "ch" gives none.
std::optional<QString> tesseractLanguage(const QString& code)
{
    for (const OnDeviceRow& row : kOnDevice)
        if (code == QLatin1String(row.language.code))
            return QString::fromLatin1(row.tesseract);
    return std::nullopt;
}

// Takes document-AI codes only: "german" gives 6 and "ru" gives 15, but the on-device code "de-DE"
// is unknown here and gives 16, as does an empty string.
int64_t ocrModelFamily(const QString& code)
{
    for (const FamilyRow& row : kFamilies)
        for (const char* member : row.codes)
            if (code == QLatin1String(member))
                return row.family;
    return kAutomaticFamily;
}

// Unknown codes are not dropped but add the automatic family once. The codes "fr", "german", "ch",
// "xx" give 6, 1, 16.
QList<int64_t> ocrModelFamilies(const QStringList& codes)
{
    QList<int64_t> families;
    for (const QString& code : codes) {
        const int64_t family = ocrModelFamily(code);
        if (!families.contains(family))
            families.append(family);
    }
    return families;
}

}  // namespace ZQOCRLanguages
