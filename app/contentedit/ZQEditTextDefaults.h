#pragma once

#include "fonts/TPDFFont.h"

#include <QColor>
#include <QString>

#include <cstdint>

// The look new content-editing text gets, kept in the settings store one key a value.
namespace ZQEditTextDefaults {

inline const QString kFontNameKey = QStringLiteral("TPDFEditTextArea_FontNameKey");
inline const QString kFontStyleKey = QStringLiteral("TPDFEditTextArea_FontStyleKey");
inline const QString kFontSizeKey = QStringLiteral("TPDFEditTextArea_FontSizeKey");
inline const QString kBoldKey = QStringLiteral("TPDFEditTextArea_BoldKey");
inline const QString kItalicKey = QStringLiteral("TPDFEditTextArea_ItalityKey");
inline const QString kAlignmentKey = QStringLiteral("TPDFEditTextArea_AlignmentKey");
inline const QString kColorKey = QStringLiteral("TPDFEditTextArea_DefaultColorKey");
inline const QString kOpacityKey = QStringLiteral("TPDFEditTextArea_DefaultOpacityKey");

// The stored values, each with its fallback when absent or of another kind.
struct Values {
    QString family = QStringLiteral("Helvetica");
    QString style = QStringLiteral("Regular");
    double size = 14;
    bool bold = false;
    bool italic = false;
    int64_t alignment = 0;
    QColor color = Qt::black;
    double opacity = 1;
};
Values read();

// Each writes one key and synchronises the store.
void write(const QString& key, const QVariant& value);
// The family (empty when the font has none) and, only when it has one, the style.
void saveEditTextDefaultFont(const TPDFFont& font);

}  // namespace ZQEditTextDefaults
