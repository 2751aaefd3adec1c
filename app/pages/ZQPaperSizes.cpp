/*
 * Holds the paper sizes in millimetres and converts lengths between units, for the two page size
 * tools and the crop tools alike. A paper is found by its fixed key, by its display name or by its
 * raw type. The last two go by position, so the table, the display names and ZQPageSizeType share
 * one order. Texts are made by converting first and then choosing the decimals from both the
 * result and the number it came from.
 */
#include "pages/ZQPaperSizes.h"

#include "pdfview/ZQCropTools.h"
#include "tools/ZQLocalNumbers.h"
#include "tools/ZQTextEnumerations.h"

#include <QLocale>

#include <cmath>

namespace ZQPaperSizes {

// A row added or moved here needs the same change in the display names, in ZQPageSizeType and in
// the bound of pageSizeTypeFromRaw.
const std::array<Paper, 14>& table()
{
    static const std::array<Paper, 14> rows = {{
        {"A3", 297, 420},
        {"A4", 210, 297},
        {"A5", 148, 210},
        {"B5", 176, 250},
        {"Envelope #10", 105, 241},
        {"Envelope Choukei 3", 120, 235},
        {"Envelope DL", 110, 220},
        {"JIS B5", 182, 257},
        {"ROC 16K", 197, 273},
        {"Super B/A3", 330, 483},
        {"Tabloid", 279, 432},
        {"Tabloid Oversize", 305, 457},
        {"US Legal", 216, 356},
        {"US Letter", 216, 279},
    }};
    return rows;
}

QSizeF sizeForKey(const QString& key)
{
    for (const Paper& row : table())
        if (key == QLatin1String(row.key))
            return {row.width, row.height};
    return {0, 0};
}

// The place of the name in the list picks the table row, so the list must not be longer than the
// table. An unknown name gives 0 × 0.
QSizeF sizeForDisplayName(const QString& name)
{
    const QStringList names = ZQNPageSizeTool::paperSize();
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return {table()[size_t(i)].width, table()[size_t(i)].height};
    return {0, 0};
}

namespace {

// A whole result gets no decimals, else one when the given number has at most one, else two: 210
// mm is 21 cm, 297 mm is 11.7 in, and 8.27 in is 21.01 cm.
int lengthDecimals(double r, double given)
{
    const auto whole = [](double v) { return v == std::trunc(v); };
    return whole(r) ? 0 : whole(given * 10) ? 1 : 2;
}

}  // namespace

QString formatLength(double r, double given)
{
    return localNumberText(r, lengthDecimals(r, given));
}

// Rounds by printing and reading back with the decimals formatLength would show. The C locale on
// both sides keeps the separator the same whatever the user's language.
double roundedLength(double r, double given)
{
    return QLocale::c().toDouble(QLocale::c().toString(r, 'f', lengthDecimals(r, given)));
}

namespace {

// Millimetres per unit, none for a text that is no unit.
std::optional<double> millimetresPer(const QString& unit)
{
    if (unit == QLatin1String("mm"))
        return 1.0;
    if (unit == QLatin1String("cm"))
        return 10.0;
    if (unit == QLatin1String("in"))
        return 25.4;
    return std::nullopt;
}

}  // namespace

double lengthInUnit(const QString& unit, double millimetres)
{
    if (unit == QLatin1String("cm"))
        return millimetres / 10;
    if (unit == QLatin1String("in"))
        return millimetres / 25.4;
    return millimetres;
}

QString conversionWithUnit(const QString& unit, double millimetres)
{
    return formatLength(lengthInUnit(unit, millimetres), millimetres);
}

double convertedLength(const QString& to, const QString& from, double value)
{
    double r = value;
    const auto target = millimetresPer(to), source = millimetresPer(from);
    // Equal or unknown units leave the value as it is. The factor is kept at 1 or more, so 297 mm
    // to cm divides by 10 instead of multiplying by an inexact 0.1.
    if (to != from && target && source) {
        // The pairs with one factor, so that in to cm is exactly × 2.54.
        if (to == QLatin1String("cm") && from == QLatin1String("in"))
            r = value * 2.54;
        else if (to == QLatin1String("in") && from == QLatin1String("cm"))
            r = value / 2.54;
        else if (*source > *target)
            r = value * (*source / *target);
        else
            r = value / (*target / *source);
    }
    return r;
}

QString conversionWith(const QString& to, const QString& from, double value)
{
    return formatLength(convertedLength(to, from, value), value);
}

// Each axis has its own scale, so that A4 comes out as exactly 595 × 842. The pt case of
// sizeInUnit gives about 595.28 × 841.89 for the same paper.
QSizeF millimetresToPoints(const QSizeF& millimetres)
{
    return {millimetres.width() * 595.0 / 210.0, millimetres.height() * 842.0 / 297.0};
}

}  // namespace ZQPaperSizes

std::optional<ZQPageSizeType> pageSizeTypeFromRaw(int raw)
{
    if (raw < 0 || raw > 13)
        return std::nullopt;
    return ZQPageSizeType(raw);
}

QSizeF sizeInUnit(int rawType, pageSizeUnit unit)
{
    if (!pageSizeTypeFromRaw(rawType))
        return {0, 0};
    const ZQPaperSizes::Paper& row = ZQPaperSizes::table()[size_t(rawType)];
    const auto convert = [unit](double mm) {
        switch (unit) {
        case pageSizeUnit::mm: return mm;
        case pageSizeUnit::cm: return mm / 10;
        case pageSizeUnit::inch: return mm / 25.4;
        case pageSizeUnit::pt: return mm / 25.4 * 72;
        case pageSizeUnit::p: return mm / 25.4 * 6;
        }
        // Reached only when `unit` holds a value outside the cases; the length then stays in
        // millimetres.
        return mm;
    };
    return {convert(row.width), convert(row.height)};
}

ZQPageSizeTool& ZQPageSizeTool::defaultManager()
{
    // One name cache serves both tools; the older tool's instance follows the language for both.
    static ZQPageSizeTool* tool = [] {
        ZQNPageSizeTool::defaultManager();
        return new ZQPageSizeTool;  // lives as long as the process
    }();
    return *tool;
}

QStringList ZQPageSizeTool::paperSize() { return ZQNPageSizeTool::paperSize(); }
QSizeF ZQPageSizeTool::getPaperSizeWithPaperName(const QString& name) { return ZQPaperSizes::sizeForDisplayName(name); }
QString ZQPageSizeTool::conversionWithUnit(const QString& unit, double millimetres)
{
    return ZQPaperSizes::conversionWithUnit(unit, millimetres);
}
QString ZQPageSizeTool::conversionWith(const QString& to, const QString& from, double value)
{
    return ZQPaperSizes::conversionWith(to, from, value);
}
void ZQPageSizeTool::reloadPaperNames() { ZQNPageSizeTool::defaultManager().appLanguageChangedNoti(); }

QSizeF ZQNPageSizeTool::getPaperSizeWithPaperName(const QString& name) { return ZQPaperSizes::sizeForDisplayName(name); }
QString ZQNPageSizeTool::conversionWithUnit(const QString& unit, double millimetres)
{
    return ZQPaperSizes::conversionWithUnit(unit, millimetres);
}
QString ZQNPageSizeTool::conversionWith(const QString& to, const QString& from, double value)
{
    return ZQPaperSizes::conversionWith(to, from, value);
}

QStringList ZQCropTools::getPageSize()
{
    QStringList keys;
    for (const ZQPaperSizes::Paper& row : ZQPaperSizes::table())
        keys << QString::fromLatin1(row.key);
    return keys;
}

// Takes a key as getPageSize lists it, not a display name, so the lookup does not depend on the
// language.
QSizeF ZQCropTools::getPageSizeValue(const QString& name) { return ZQPaperSizes::sizeForKey(name); }
