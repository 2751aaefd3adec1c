/*
 * Carries the settings of six page-edge texts between a model, a template entry and the page kit.
 * writeEntry, readEntry and differs walk the same two key tables, so a field listed there is
 * saved, loaded and compared alike. To reach a page, configure asks the model for its resolved
 * texts, shrinks the top and bottom margins by one line height and fills the kit slot by slot.
 * Resolving works on copies, so the model keeps its tokens and can be applied again with another
 * page count or on another day.
 */
#include "tools/marks/ZQPageTextsModel.h"

#include "tools/marks/ZQMarkTemplateFile.h"
#include "marks/TPDFHeaderFooter.h"
#include "tools/ZQColorText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>

#include <algorithm>

using namespace ZQMarkTemplateFile;

// The tag comes from the clock, so two models made within the same second start with the same one.
// The store's add moves a clashing tag on to a free one.
ZQPageTextsModel::ZQPageTextsModel() : tag(timeTag()) {}

// The order is a contract: configure uses the index in this array as the kit's slot number.
std::array<QString, 6> ZQPageTextsModel::positionTexts() const
{
    return {topLeftString, topCenterString, topRightString, bottomLeftString, bottomCenterString, bottomRightString};
}

// Page tokens go first, then dates. With start "5" and 12 pages, "<<Page 1 of n>>, <<yyyy-mm-dd>>"
// becomes "Page <<5>> of 12, <<yyyy-mm-dd>>" and then, on 5 March 2024, "Page <<5>> of 12,
// 2024-03-05".
std::array<QString, 6> ZQPageTextsModel::resolvedTexts(int64_t pageCount) const
{
    std::array<QString, 6> texts = positionTexts();
    // A negative page count is printed as 0.
    const QString count = QString::number(std::max<int64_t>(pageCount, 0));
    for (QString& text : texts)
        if (!text.isEmpty())
            text = ZQPageTexts::replacingDateTokens(replacingPageTokens(text, startString, count));
    return texts;
}

QString ZQPageTextsModel::replacingPageTokens(const QString& text, const QString& start, const QString& pageCount)
{
    return ZQPageTexts::replacingPageTokens(text, start, pageCount);
}

namespace ZQPageTexts {

namespace {

// The brackets keep short formats apart from longer ones: "<<1>>" does not occur in "<<1 of n>>",
// though "1" does.
QString token(const QString& format) { return QStringLiteral("<<") + format + QStringLiteral(">>"); }

struct TextKey {
    const char* key;
    QString ZQPageTextsModel::*field;
};
// These keys are stored in template files. Renaming one makes readEntry report existing entries as
// incomplete.
constexpr TextKey kTextKeys[] = {
    {"fontName", &ZQPageTextsModel::fontName},
    {"topLeftString", &ZQPageTextsModel::topLeftString},
    {"topCenterString", &ZQPageTextsModel::topCenterString},
    {"topRightString", &ZQPageTextsModel::topRightString},
    {"bottomLeftString", &ZQPageTextsModel::bottomLeftString},
    {"bottomCenterString", &ZQPageTextsModel::bottomCenterString},
    {"bottomRightString", &ZQPageTextsModel::bottomRightString},
    {"startString", &ZQPageTextsModel::startString},
};
struct MarginKey {
    const char* key;
    int64_t ZQPageTextsModel::*field;
};
constexpr MarginKey kMarginKeys[] = {
    {"leftMargin", &ZQPageTextsModel::leftMargin},
    {"rightMargin", &ZQPageTextsModel::rightMargin},
    {"bottomMargin", &ZQPageTextsModel::bottomMargin},
    {"topMargin", &ZQPageTextsModel::topMargin},
};

}  // namespace

const QStringList& dateFormats()
{
    static const QStringList formats = {
        "m/d",      "m/d/yy",   "m/d/yyyy",   "mm/dd/yy", "mm/dd/yyyy", "d/m/yy",   "d/m/yyyy", "dd/mm/yy",
        "dd/mm/yyyy", "mm/yy",  "mm/yyyy",    "m.d.yy",   "m.d.yyyy",   "mm.dd.yy", "mm.dd.yyyy", "mm.yy",
        "mm.yyyy",  "d.m.yy",   "d.m.yyyy",   "dd.mm.yy", "dd.mm.yyyy", "yy-mm-dd", "yyyy-mm-dd",
    };
    return formats;
}

const QStringList& pageFormats()
{
    // replacingPageTokens pairs this list with its replacements by index, so a format added or
    // moved here needs the same change there.
    static const QStringList formats = {"1", "1 of n", "1/n", "Page 1", "Page 1 of n"};
    return formats;
}

QString replacingDateTokens(const QString& text, const QDateTime& now)
{
    QString result = text;
    // The bare format is looked for first, which spares formatting the date for formats the text
    // cannot hold. A hit outside brackets does no harm, since the replacement below matches the
    // whole token.
    for (const QString& format : dateFormats()) {
        if (!result.contains(format))
            continue;
        // Qt reads "m" as minutes and "M" as months, so the letters are swapped for formatting
        // while the token is still searched in its own spelling. For 5 March 2024, "mm/dd/yy"
        // gives "03/05/24".
        QString pattern = format;
        pattern.replace(QLatin1Char('m'), QLatin1Char('M'));
        result.replace(token(format), QLocale().toString(now, pattern));
    }
    return result;
}

QString replacingPageTokens(const QString& text, const QString& start, const QString& pageCount)
{
    const QString number = token(start);
    const QString replacements[] = {
        number,
        number + QStringLiteral(" of ") + pageCount,
        number + QStringLiteral("/") + pageCount,
        QStringLiteral("Page ") + number,
        QStringLiteral("Page ") + number + QStringLiteral(" of ") + pageCount,
    };
    QString result = text;
    for (int i = 0; i < pageFormats().size(); ++i)
        result.replace(token(pageFormats()[i]), replacements[i]);
    return result;
}

void writeEntry(const ZQPageTextsModel& model, QVariantMap& entry)
{
    for (const TextKey& k : kTextKeys)
        entry.insert(QString::fromLatin1(k.key), model.*k.field);
    for (const MarginKey& k : kMarginKeys)
        entry.insert(QString::fromLatin1(k.key), qlonglong(model.*k.field));
    entry.insert(QStringLiteral("fontsize"), model.fontsize);
    entry.insert(QStringLiteral("color"), ZQColorText::toHexString(model.color, false));
    entry.insert(QStringLiteral("name"), model.name);
    entry.insert(QStringLiteral("tag"), model.tag);
    entry.insert(QStringLiteral("pageRangeType"), qlonglong(model.pageRangeType));
    // An unset range leaves the key out, and readEntry then leaves the model's range unset too.
    if (model.pageRangeString)
        entry.insert(QStringLiteral("pageRangeString"), *model.pageRangeString);
}

// Reading goes on after a missing key, so the other fields are still filled. Colour, tag, name and
// page range are optional: without them the model keeps what it had, such as the tag from its
// constructor.
bool readEntry(const QVariantMap& entry, ZQPageTextsModel& model)
{
    bool complete = true;
    for (const TextKey& k : kTextKeys) {
        const QVariant v = entry.value(QString::fromLatin1(k.key));
        if (isText(v))
            model.*k.field = v.toString();
        else
            complete = false;
    }
    for (const MarginKey& k : kMarginKeys) {
        const QVariant v = entry.value(QString::fromLatin1(k.key));
        if (isInteger(v))
            model.*k.field = v.toLongLong();
        else
            complete = false;
    }
    const QVariant size = entry.value(QStringLiteral("fontsize"));
    if (isNumber(size))
        model.fontsize = size.toDouble();
    else
        complete = false;
    const QVariant color = entry.value(QStringLiteral("color"));
    if (isText(color))
        model.color = ZQColorText::zq_color(color.toString(), 1);
    if (const QVariant v = entry.value(QStringLiteral("tag")); isText(v))
        model.tag = v.toString();
    if (const QVariant v = entry.value(QStringLiteral("name")); isText(v))
        model.name = v.toString();
    if (const QVariant v = entry.value(QStringLiteral("pageRangeType")); isInteger(v))
        model.pageRangeType = v.toLongLong();
    if (const QVariant v = entry.value(QStringLiteral("pageRangeString")); isText(v))
        model.pageRangeString = v.toString();
    return complete;
}

// A key the entry lacks is no difference. The colour is compared as text, in the form writeEntry
// stores.
bool differs(const ZQPageTextsModel& model, const QVariantMap& entry)
{
    for (const TextKey& k : kTextKeys) {
        const QString key = QString::fromLatin1(k.key);
        if (entry.contains(key) && (!isText(entry[key]) || entry[key].toString() != model.*k.field))
            return true;
    }
    for (const MarginKey& k : kMarginKeys) {
        const QString key = QString::fromLatin1(k.key);
        if (entry.contains(key) && (!isInteger(entry[key]) || entry[key].toLongLong() != model.*k.field))
            return true;
    }
    const QString size = QStringLiteral("fontsize");
    // NaN differs from everything, itself included.
    if (entry.contains(size) && (!isNumber(entry[size]) || !(entry[size].toDouble() == model.fontsize)))
        return true;
    const QString color = QStringLiteral("color");
    return entry.contains(color) &&
           (!isText(entry[color]) || entry[color].toString() != ZQColorText::toHexString(model.color, false));
}

double lineHeight(double size)
{
    // Written as a negation so that NaN also ends here; a font needs a positive point size.
    if (!(size > 0))
        return 0;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    font.setPointSizeF(size);
    // Measured at 72 dots per inch, so that a point of the font is a point of the page.
    static const QImage device = [] {
        // 2835 dots per metre times 0.0254 is about 72 dots per inch.
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    const QFontMetricsF metrics(font, &device);
    return metrics.boundingRect(QRectF(0, 0, 1000, 1000), Qt::AlignHCenter | Qt::TextWrapAnywhere, QStringLiteral("text"))
        .height();
}

void configure(TPDFHeaderFooter& kit, const ZQPageTextsModel& model, int64_t pageCount)
{
    const double h = lineHeight(model.fontsize);
    TPDFEdgeInsets margin;
    // With a line height of 14, a top margin of 30 becomes 16 and one of 10 becomes 0. The side
    // margins are passed on unchanged.
    margin.top = std::max(0.0, double(model.topMargin) - h);
    margin.left = double(model.leftMargin);
    margin.bottom = std::max(0.0, double(model.bottomMargin) - h);
    margin.right = double(model.rightMargin);
    kit.setMargin(margin);
    const auto texts = model.resolvedTexts(pageCount);
    // The slot count must not exceed the six resolved texts, which are indexed by slot.
    for (int i = 0; i < TPDFHeaderFooter::kSlotCount; ++i) {
        kit.setText(texts[i], i);
        kit.setTextColor(model.color, i);
        kit.setFontSize(model.fontsize, i);
        kit.setFontName(model.fontName, i);
    }
}

}  // namespace ZQPageTexts
