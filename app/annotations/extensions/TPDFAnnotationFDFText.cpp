/*
 * Builds the FDF entries of an annotation as one flat string. fdfString asks the annotation for
 * its values, passes numbers through fdfNumber and strings through fdfText, and sends the
 * modification date through fdfDate first. The result has no enclosing dictionary brackets, so an
 * override can call it and append its own keys.
 */
#include "annotations/extensions/TPDFAnnotationExtension.h"

#include "annotations/TPDFAnnotation.h"

#include <cstdio>

// The FDF text of the entries every annotation shares. Numbers are written by hand in the C
// locale: a Qt program runs under the user's LC_NUMERIC, where "%f" may write a comma.

namespace {

QString styleName(int64_t style)
{
    switch (style) {
    case 1: return QStringLiteral("D");
    case 2: return QStringLiteral("B");
    case 3: return QStringLiteral("I");
    case 4: return QStringLiteral("U");
    default: return QStringLiteral("S");
    }
}

}  // namespace

QString TPDFAnnotationExtension::fdfNumber(double value)
{
    return QString::number(value, 'f', 6);
}

QString TPDFAnnotationExtension::fdfText(const QString& text)
{
    // Latin 1 with a question mark for what it cannot hold, then the three special characters
    // escaped.
    const QString latin = QString::fromLatin1(text.toLatin1());
    QString escaped;
    escaped.reserve(latin.size() + 2);
    escaped += QLatin1Char('(');
    for (const QChar c : latin) {
        if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char(')');
    return escaped;
}

QString TPDFAnnotationExtension::fdfDate(const QDateTime& date)
{
    // The clock time and the offset must come from the same local value, or the text would name
    // another moment. The sign is printed apart from the absolute minutes: an offset of -12600
    // seconds gives 210 minutes and ends the text with -03'30'.
    const QDateTime local = date.toLocalTime();
    const int offset = local.offsetFromUtc();
    QString text = QStringLiteral("D:") + local.toString(QStringLiteral("yyyyMMddHHmmss"));
    if (offset == 0)
        return text + QStringLiteral("Z00'00'");
    const int minutes = std::abs(offset) / 60;
    text += QString::asprintf("%c%02d'%02d'", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

QString TPDFAnnotationExtension::fdfString(const TPDFAnnotation& annotation) const
{
    QString fdf = QStringLiteral("/Type/Annot/Subtype/");
    fdf += isNote(annotation) ? QStringLiteral("Text") : annotation.type();
    const QRectF r = annotation.bounds();
    // Page rectangles have y growing upwards, so top() is the lower edge and the four numbers run
    // from the lower left corner to the upper right.
    fdf += QStringLiteral("/Rect[%1 %2 %3 %4]")
               .arg(fdfNumber(r.left()), fdfNumber(r.top()), fdfNumber(r.right()), fdfNumber(r.bottom()));
    fdf += QStringLiteral("/Page %1").arg(pageIndex(annotation));
    fdf += QStringLiteral("/F 4");
    // An annotation without a colour writes black, while a fully transparent colour writes no /C
    // at all.
    const QColor color = annotation.color().value_or(QColor(Qt::black)).toRgb();
    if (color.alphaF() > 0)
        fdf += QStringLiteral("/C[%1 %2 %3]").arg(fdfNumber(color.redF()), fdfNumber(color.greenF()), fdfNumber(color.blueF()));
    fdf += QStringLiteral("/BS<<");
    if (annotation.hasBorder() && annotation.border().lineWidth > 0) {
        const TPDFBorder border = annotation.border();
        QStringList dashes;
        for (double length : border.dashPattern.value_or(std::vector<double>()))
            dashes << fdfNumber(length);
        fdf += QStringLiteral("/W %1/S/%2/D[%3]").arg(fdfNumber(border.lineWidth), styleName(border.style), dashes.join(' '));
    } else {
        // The 0 has to be written out, since PDF takes a missing width as 1.
        fdf += QStringLiteral("/W 0.0");
    }
    fdf += QStringLiteral(">>");
    fdf += QStringLiteral("/Contents") + fdfText(annotation.contents());
    if (const auto date = annotation.modificationDate())
        fdf += QStringLiteral("/M") + fdfText(fdfDate(*date));
    const QString author = annotation.userName();
    if (!author.isEmpty())
        fdf += QStringLiteral("/T") + fdfText(author);
    return fdf;
}
