#pragma once

// The OCR language lists: the languages of the on-device recogniser, those of the document-AI
// recogniser, and the list the OCR panels offer. Entries carry their code
// (ZQGOCRLanguageCodeKey), English name (ZQGOCRLanguageStringKey) and native name
// (ZQGOCRLanguageLocalStringKey).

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

// The eight languages the on-device recogniser (Tesseract) reads.
const QList<QVariantMap>& appleLanguages();
// The languages of the document-AI recogniser that the on-device one does not read.
const QList<QVariantMap>& convertNimLanguages();
// Every language the OCR panels offer: the on-device ones, then the document-AI ones.
const QList<QVariantMap>& ocrSupportLanguages();
// The languages of the searchable-PDF window (the conversion library's OCR): all of them.
const QList<QVariantMap>& convertOCRSupportLanguages();

// The Tesseract data name of a language code ("en-US" → "eng"); none for a code it lacks.
std::optional<QString> tesseractLanguage(const QString& code);
// The document-AI model family of a language code: the conversion library's OCR language
// numbers 1 to 12 and 15; 16 (automatic) for a code it does not know.
int64_t ocrModelFamily(const QString& code);

inline constexpr int64_t kAutomaticFamily = 16;
// English, the family whose networks ship with the app.
inline constexpr int64_t kEnglishFamily = 3;

}  // namespace ZQOCRLanguages
