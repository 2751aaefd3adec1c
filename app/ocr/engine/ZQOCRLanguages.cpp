#include "ocr/engine/ZQOCRLanguages.h"

#include <QHash>

namespace ZQOCRLanguages {
namespace {

struct LanguageRow {
    const char* code;
    const char* english;
    const char* native;
    const char* tesseract;  // null where Tesseract does not serve it
    int64_t family;         // the conversion library's OCR language number
};

// Families: 1 simplified Chinese, 2 traditional Chinese, 3 English, 4 Korean, 5 Japanese,
// 6 Latin script, 7 Devanagari, 8 Cyrillic, 9 Arabic, 10 Tamil, 11 Telugu, 12 Kannada,
// 15 East Slavic.
constexpr LanguageRow kOnDevice[] = {
    {"en-US", "English", "English", "eng", 3},
    {"fr-FR", "French", "Français", "fra", 6},
    {"it-IT", "Italian", "Italiano", "ita", 6},
    {"de-DE", "German", "Deutsch", "deu", 6},
    {"es-ES", "Spanish", "Español", "spa", 6},
    {"pt-BR", "Portuguese", "Português", "por", 6},
    {"zh-Hans", "Chinese Simplified", "简体中文", "chi_sim", 1},
    {"zh-Hant", "Chinese Traditional", "繁體中文", "chi_tra", 2},
};

constexpr LanguageRow kDocumentAI[] = {
    {"ja", "Japanese", "日本語", nullptr, 5},
    {"ko", "Korean", "한국어", nullptr, 4},
    {"ru", "Russian", "Русский", nullptr, 8},
    {"uk", "Ukrainian", "Українська", nullptr, 15},
    {"ar", "Arabic", "العربية", nullptr, 9},
    {"hi", "Hindi", "हिन्दी", nullptr, 7},
    {"ta", "Tamil", "தமிழ்", nullptr, 10},
    {"te", "Telugu", "తెలుగు", nullptr, 11},
    {"kn", "Kannada", "ಕನ್ನಡ", nullptr, 12},
};

template <size_t N>
QList<QVariantMap> entries(const LanguageRow (&rows)[N])
{
    QList<QVariantMap> list;
    for (const LanguageRow& row : rows)
        list.append(QVariantMap{{ZQGOCRLanguageCodeKey, QString::fromUtf8(row.code)},
                                {ZQGOCRLanguageStringKey, QString::fromUtf8(row.english)},
                                {ZQGOCRLanguageLocalStringKey, QString::fromUtf8(row.native)}});
    return list;
}

const LanguageRow* findRow(const QString& code)
{
    for (const LanguageRow& row : kOnDevice)
        if (code == QLatin1String(row.code))
            return &row;
    for (const LanguageRow& row : kDocumentAI)
        if (code == QLatin1String(row.code))
            return &row;
    return nullptr;
}

}  // namespace

const QList<QVariantMap>& appleLanguages()
{
    static const QList<QVariantMap> list = entries(kOnDevice);
    return list;
}

const QList<QVariantMap>& convertNimLanguages()
{
    static const QList<QVariantMap> list = entries(kDocumentAI);
    return list;
}

const QList<QVariantMap>& ocrSupportLanguages()
{
    static const QList<QVariantMap> list = appleLanguages() + convertNimLanguages();
    return list;
}

const QList<QVariantMap>& convertOCRSupportLanguages()
{
    return ocrSupportLanguages();
}

std::optional<QString> tesseractLanguage(const QString& code)
{
    const LanguageRow* row = findRow(code);
    if (!row || !row->tesseract)
        return std::nullopt;
    return QString::fromLatin1(row->tesseract);
}

int64_t ocrModelFamily(const QString& code)
{
    const LanguageRow* row = findRow(code);
    return row ? row->family : kAutomaticFamily;
}

}  // namespace ZQOCRLanguages
