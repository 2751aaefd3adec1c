#pragma once

// The OCR language lists: the languages of the on-device recogniser, those of the document-AI
// recogniser and the merged lists the OCR panels offer; and the model family of a language code.
// Entries carry their code (ZQGOCRLanguageCodeKey), English name (ZQGOCRLanguageStringKey) and
// native name (ZQGOCRLanguageLocalStringKey).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

inline const QString ZQGOCRLanguageCodeKey = QStringLiteral("ZQGOCRLanguageCodeKey");
inline const QString ZQGOCRLanguageStringKey = QStringLiteral("ZQGOCRLanguageStringKey");
inline const QString ZQGOCRLanguageLocalStringKey = QStringLiteral("ZQGOCRLanguageLocalStringKey");

namespace ZQOCRLanguages {

// Every list is made anew on each call.
// The eight languages of the on-device recogniser (Tesseract), with their platform codes.
QList<QVariantMap> appleLanguages();
// The 78 languages of the document-AI recogniser, with its own codes.
QList<QVariantMap> convertNimLanguages();
// The cloud recogniser's languages: none.
QList<QVariantMap> googleLanguages();
// Every recogniser's languages, one entry per English name (the on-device code where it has
// one), sorted by English name without regard to case.
QList<QVariantMap> ocrSupportLanguages();
// The document-AI languages sorted the same way: those of the conversion library's OCR.
QList<QVariantMap> convertOCRSupportLanguages();

// The Tesseract data name of an on-device code ("en-US" → "eng"); none for any other code.
std::optional<QString> tesseractLanguage(const QString& code);
// The conversion library's recognition model family of a document-AI code (compared exactly,
// case included): 1 to 15, and 16 (automatic) for every other string.
int64_t ocrModelFamily(const QString& code);
// The families of the codes in the order of their first occurrence, without repeats.
QList<int64_t> ocrModelFamilies(const QStringList& codes);

inline constexpr int64_t kAutomaticFamily = 16;
// English, the family whose networks ship with the app.
inline constexpr int64_t kEnglishFamily = 3;

}  // namespace ZQOCRLanguages
