#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The fourteen standard paper sizes, portrait, in millimetres, and the length texts that the page
// tools show. Both page-size tools (ZQNPageSizeTool and ZQPageSizeTool) serve this one table.
namespace ZQPaperSizes {

struct Paper {
    const char* key;  // the English name, also the key of the localized name
    double width;
    double height;
};

const std::array<Paper, 14>& table();
// The size of the row whose English key is exactly the name; 0 × 0 for none.
QSizeF sizeForKey(const QString& key);
// The size of the first row whose localized name is exactly the name; 0 × 0 for none.
QSizeF sizeForDisplayName(const QString& name);

// r shown in the user's locale with no decimals when whole, else with one when given × 10 is
// whole, else with two.
QString formatLength(double r, double given);
// The number formatLength shows, as a number: r rounded to those decimals.
double roundedLength(double r, double given);
// From millimetres into "cm" or "in"; any other unit text keeps the value.
double lengthInUnit(const QString& unit, double millimetres);
// lengthInUnit shown by formatLength.
QString conversionWithUnit(const QString& unit, double millimetres);
// Between "mm", "cm" and "in"; equal or unknown units keep the value.
double convertedLength(const QString& to, const QString& from, double value);
// convertedLength shown by formatLength.
QString conversionWith(const QString& to, const QString& from, double value);

// Millimetres to points, per axis by the A4 ratios 595/210 and 842/297.
QSizeF millimetresToPoints(const QSizeF& millimetres);

}  // namespace ZQPaperSizes

// The paper types of the resize window, in table order.
enum class ZQPageSizeType : int {
    A3, A4, A5, B5, Envelope10, EnvelopeChoukei3, EnvelopeDL, JISB5, ROC16K, SuperBA3, Tabloid, TabloidOversize,
    USLegal, USLetter
};
// 0 to 13; none otherwise.
std::optional<ZQPageSizeType> pageSizeTypeFromRaw(int raw);

// The display units of the resize window.
enum class pageSizeUnit : int { mm = 0, cm = 1, inch = 2, pt = 3, p = 4 };

// The paper's (width, height) in the unit, unformatted; 0 × 0 for a raw type outside 0 to 13.
QSizeF sizeInUnit(int rawType, pageSizeUnit unit);

// The page-size tool of the resize window, the print layouts and the document information window.
class ZQPageSizeTool {
public:
    // The shared instance; from its creation on, the names follow the in-app language.
    static ZQPageSizeTool& defaultManager();

    static QStringList paperSize();
    static QSizeF getPaperSizeWithPaperName(const QString& name);
    static QString conversionWithUnit(const QString& unit, double millimetres);
    static QString conversionWith(const QString& to, const QString& from, double value);

    QStringList paperSizeNames() const { return paperSize(); }
    QSizeF sizeForPaperName(const QString& name) const { return getPaperSizeWithPaperName(name); }
    // Looks the fourteen names up again in the current language.
    void reloadPaperNames();

private:
    ZQPageSizeTool() = default;
};
