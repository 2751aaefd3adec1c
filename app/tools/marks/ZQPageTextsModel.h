#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <optional>

class TPDFHeaderFooter;

// What a header-footer and a Bates numbering share: six texts at the page's corners and edges
// (0 top left, 1 top centre, 2 top right, 3 bottom left, 4 bottom centre, 5 bottom right) in one
// font, size and colour inside four margins, all in points. The texts keep the page and date
// tokens the user put in ("<<1 of n>>", "<<yyyy-mm-dd>>"); they are resolved only when applied.
struct ZQPageTextsModel {
    ZQPageTextsModel();

    QString fontName = QStringLiteral("Helvetica");
    double fontsize = 12;
    QColor color = Qt::black;
    int64_t leftMargin = 30, rightMargin = 30, bottomMargin = 30, topMargin = 30;
    QString topLeftString, topCenterString, topRightString;
    QString bottomLeftString, bottomCenterString, bottomRightString;
    QString startString = QStringLiteral("1");
    QString name;
    // The local time of creation, "yyyyMMddHHmmss"; the template's key in its store.
    QString tag;
    int64_t pageRangeType = 1;
    std::optional<QString> pageRangeString;

    std::array<QString, 6> positionTexts() const;
    // The six texts with their page tokens (start number, page count) and date tokens (today)
    // replaced; an empty position stays empty.
    std::array<QString, 6> resolvedTexts(int64_t pageCount) const;
    static QString replacingPageTokens(const QString& text, const QString& start, const QString& pageCount);
};

namespace ZQPageTexts {

// The 23 date formats, "m" standing for the month, in the order the panels offer them.
const QStringList& dateFormats();
// The five page-number formats.
const QStringList& pageFormats();
// Every "<<format>>" of a date format replaced by `now` in that format.
QString replacingDateTokens(const QString& text, const QDateTime& now = QDateTime::currentDateTime());
// "<<1>>" and its siblings rewritten with the start number S and the page count N: "<<S>>" is
// the kit's running page number.
QString replacingPageTokens(const QString& text, const QString& start, const QString& pageCount);

// The keys both template files share, written into and read from an entry. `read` is false,
// with the model partly filled, when a key the entry needs is missing or of another kind.
void writeEntry(const ZQPageTextsModel& model, QVariantMap& entry);
bool readEntry(const QVariantMap& entry, ZQPageTextsModel& model);
// Whether a shared key the entry holds differs from the model; name, tag and page range never
// count. A value of another kind counts as a difference.
bool differs(const ZQPageTextsModel& model, const QVariantMap& entry);

// The height of one line of "text" in the bold system font at `size` points.
double lineHeight(double size);
// Margins (top and bottom less one line, not below 0) and the six resolved texts, each with
// the model's colour, size and font. Neither the page string nor update().
void configure(TPDFHeaderFooter& kit, const ZQPageTextsModel& model, int64_t pageCount);

}  // namespace ZQPageTexts
