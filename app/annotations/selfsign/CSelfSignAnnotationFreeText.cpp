/*
 * Creates the fill-and-sign text and date marks, gives them the tool defaults and applies panel
 * changes to many marks at once. A new mark passes through the kit's set-up, then receives its
 * text and bounds, and last its defaults, which for a date mark include the text itself, printed
 * from a table of patterns. Changing the pattern or the time flag later prints that text again
 * from the current time. The bulk operations follow one path: change the marks in the list, have
 * the view redisplay the list, then store the value as the new default. The settings store and the
 * replaceable clock are shared by the whole process.
 */
#include "annotations/selfsign/CSelfSignAnnotationFreeText.h"

#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "annotations/selfsign/FillSignSettings.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "tools/ZQDateFormatter.h"
#include "tools/ZQColorText.h"

namespace {

// These strings name values that outlive the program run. Changing one cuts off what is already
// stored under it, and the reader then behaves as if nothing had been chosen.
const QString kTypeIndexKey = QStringLiteral("CAnnotationSelfSignDate_TypeIndex_Key");
const QString kShowTimeKey = QStringLiteral("CAnnotationSelfSignDate_ShowTime_Key");
const QString kFontNameKey = QStringLiteral("CAnnotationSelfSignDate_FontName_Key");
const QString kFontStyleKey = QStringLiteral("CAnnotationSelfSignDate_FontStyle_Key");
const QString kFontSizeKey = QStringLiteral("CAnnotationSelfSignDate_FontSize_Key");
const QString kFontAlignKey = QStringLiteral("CAnnotationSelfSignDate_FontAlign_Key");
const QString kFontColorKey = QStringLiteral("CAnnotationSelfSignDate_FontColor_Key");
const QString kFillColorKey = QStringLiteral("CAnnotationSelfSignDate_FillColor_Key");
const QString kOpacityKey = QStringLiteral("CAnnotationSelfSignDate_Opacity_Key");

// An entry's position in the table is the date format index that marks hold and the settings
// store. New patterns therefore belong at the end: one inserted earlier would make a stored index
// select a different pattern.
struct DatePattern {
    const char* key;
    // Passed on to the date formatter, where MM is the month and mm the minutes; the keys write
    // months in small letters and so cannot serve as patterns themselves.
    const char* pattern;  // empty: the locale's medium date
};

// The keys as the panel's list holds them, and the pattern each stands for. Two differ from
// their key on purpose: "m/d" pads the day, and "yyyy-mm-dd" prints the full year with "yyy".
constexpr DatePattern kPatterns[] = {
    {"Default", ""},
    {"m/d", "M/dd"},
    {"m/d/yy", "M/d/yy"},
    {"m/d/yyyy", "M/d/yyyy"},
    {"mm/dd/yy", "MM/dd/yy"},
    {"mm/dd/yyyy", "MM/dd/yyyy"},
    {"d/m/yy", "d/M/yy"},
    {"d/m/yyyy", "d/M/yyyy"},
    {"dd/mm/yy", "dd/MM/yy"},
    {"dd/mm/yyyy", "dd/MM/yyyy"},
    {"mm/yy", "MM/yy"},
    {"mm/yyyy", "MM/yyyy"},
    {"m.d.yy", "M.d.yy"},
    {"m.d.yyyy", "M.d.yyyy"},
    {"mm.dd.yy", "MM.dd.yy"},
    {"mm.dd.yyyy", "MM.dd.yyyy"},
    {"mm.yy", "MM.yy"},
    {"mm.yyyy", "MM.yyyy"},
    {"d.m.yy", "d.M.yy"},
    {"d.m.yyyy", "d.M.yyyy"},
    {"dd.mm.yy", "dd.MM.yy"},
    {"dd.mm.yyyy", "dd.MM.yyyy"},
    {"yy-mm-dd", "yy-MM-dd"},
    {"yyyy-mm-dd", "yyy-MM-dd"},
};

// Built on first use, so it is ready whatever the order in which static objects start. An empty
// function means the system clock.
CSelfSignAnnotationFreeText::Clock& dateClock()
{
    static CSelfSignAnnotationFreeText::Clock now;
    return now;
}

using fillsign::store;
using fillsign::storedColor;
using fillsign::storedNumber;

// Writes one default and synchronizes at once. An operation that stores several keys writes them
// directly and synchronizes once at the end.
void storeDefault(const QString& key, const QVariant& value)
{
    store().setValue(key, value);
    store().synchronize();
}



// Gives null for an annotation of another class and for a null entry, so mixed lists can be passed
// in. The pointer is borrowed: the list's shared pointer keeps the mark alive.
CSelfSignAnnotationFreeText* mark(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    return dynamic_cast<CSelfSignAnnotationFreeText*>(annotation.get());
}

// Hands over the mark and also its shared pointer, because the view's calls take the annotation in
// that form. Entries that are not marks of this class are skipped.
template <class Change>
void forEachMark(const CSelfSignAnnotationFreeText::List& annotations, Change change)
{
    for (const auto& annotation : annotations)
        if (auto* m = mark(annotation))
            change(*m, annotation);
}

// Compares each mark with the first entry, which is enough to find a difference: for format
// indexes 3, 3, 5 the third comparison, 3 against 5, returns true. Entries of other classes are
// passed over, and if the first entry is one of them the result is false.
template <class Value>
bool anyDiffers(const CSelfSignAnnotationFreeText::List& annotations, Value value)
{
    if (annotations.size() < 2)
        return false;
    auto* first = mark(annotations.front());
    for (const auto& annotation : annotations)
        if (auto* other = mark(annotation); first && other && value(*first) != value(*other))
            return true;
    return false;
}

}  // namespace

// Runs in a fixed order: the kit's set-up first, because it can fail, then text and bounds, then
// the defaults. The defaults come last since for a date mark they write the contents.
std::shared_ptr<CSelfSignAnnotationFreeText> CSelfSignAnnotationFreeText::initPDFListViewNoteWithDocument(
    const std::shared_ptr<TPDFDocument>& document, int64_t subType, const QString& string, const QRectF& bounds)
{
    auto annotation = std::make_shared<CSelfSignAnnotationFreeText>();
    if (!document || !annotation->initWithDocument(document))
        return nullptr;
    // The string is ignored for a date mark, as setDefaultInfoWithAnnotationType prints the date
    // into the contents further down.
    if (subType != 207)
        annotation->setContents(string);
    annotation->setBounds(bounds);
    annotation->updateBounds();
    annotation->m_subType = subType;
    annotation->setDefaultInfoWithAnnotationType(subType);
    return annotation;
}

// Overwrites the style of the mark with the current defaults, so calling it on a mark already
// styled by the user discards that style. The type matters only for 207, which also gets its
// pattern, time flag and text.
void CSelfSignAnnotationFreeText::setDefaultInfoWithAnnotationType(int64_t type)
{
    setCFont(TPDFFont(TPDFFreeTextAnnotationExtension::defaultFontName(),
                      TPDFFreeTextAnnotationExtension::defaultFontStyle()));
    setFontSize(TPDFFreeTextAnnotationExtension::defaultFontSize());
    setAlignment(TPDFFreeTextAnnotationExtension::defaultFontAlignment());
    setColor(default_SelfSign_Color());
    setFontColor(default_SelfSign_FontColor());
    setOpacity(default_SelfSign_Opacity());
    if (type == 207) {
        // The fields are set directly, not through their setters. Those return early on an
        // unchanged value, so with the stored defaults 0 and false, equal to the initial values, a
        // new date mark would never get its text.
        m_dateFormatIndex = default_SelfSign_TypeIndex();
        m_includeTime = default_SelfSign_ShowTime();
        setContents(fetchDateStringWithIndex(m_dateFormatIndex, m_includeTime));
    }
    setBorder(TPDFBorder{0, 0, std::vector<double>{1}});
}

// Prints the present moment, not the one the mark was made at, and replaces whatever the contents
// held, including text typed by hand.
void CSelfSignAnnotationFreeText::refreshDate()
{
    setContents(fetchDateStringWithIndex(m_dateFormatIndex, m_includeTime));
    updateBounds();
}

void CSelfSignAnnotationFreeText::setDateFormatIndex(int64_t index)
{
    // Choosing the current format again leaves the text untouched, so an older date stays as it
    // is.
    if (index == m_dateFormatIndex)
        return;
    // The index is stored unchecked; fetchDateStringWithIndex treats one outside the table as 0
    // when it prints.
    m_dateFormatIndex = index;
    refreshDate();
}

void CSelfSignAnnotationFreeText::setIncludeTime(bool includeTime)
{
    if (includeTime == m_includeTime)
        return;
    m_includeTime = includeTime;
    refreshDate();
}

void CSelfSignAnnotationFreeText::updateBounds() { setBounds(bounds()); }

// The document is reached through the page, so a mark that is not on a page has none to offer and
// the result is null.
std::shared_ptr<CSelfSignAnnotationFreeText> CSelfSignAnnotationFreeText::copy() const
{
    const auto page = this->page();
    const auto document = page ? page->document() : nullptr;
    return initPDFListViewNoteWithDocument(document, m_subType, contents(), bounds());
}

// Built from kPatterns once, so keys and patterns cannot drift apart, and the reference stays
// valid for the rest of the run.
const QStringList& CSelfSignAnnotationFreeText::dateFormatterArray()
{
    static const QStringList keys = [] {
        QStringList list;
        for (const auto& p : kPatterns)
            list.append(QString::fromLatin1(p.key));
        return list;
    }();
    return keys;
}

// Index 3 with the time uses "M/d/yyyy HH:mm:ss", so 5 March 2024 at 09:07:02 prints as 3/5/2024
// 09:07:02. Index 0 has an empty pattern, falls out of the loop and takes the locale's medium
// date, with the locale's short time if asked for.
QString CSelfSignAnnotationFreeText::fetchDateStringWithIndex(int64_t index, bool includeTime)
{
    const QStringList& keys = dateFormatterArray();
    // Also covers a stored default that no longer fits the table, which would otherwise read past
    // the end of the list.
    if (index < 0 || index >= keys.size())
        index = 0;
    const QDateTime now = dateClock() ? dateClock()() : QDateTime::currentDateTime();
    const QString key = keys.at(index);
    for (const auto& p : kPatterns)
        if (key == QLatin1String(p.key) && *p.pattern) {
            const QString pattern = QString::fromLatin1(p.pattern);
            return ZQDateFormatter::stringFromDate(now, includeTime ? pattern + " HH:mm:ss" : pattern);
        }
    return ZQDateFormatter::stringFromDate(now, ZQDateFormatter::Style::Medium,
                                           includeTime ? ZQDateFormatter::Style::Short : ZQDateFormatter::Style::None);
}

// The position in the result equals the format index, so a row picked from this list can be passed
// straight on as the index. The clock is read again for each entry.
QStringList CSelfSignAnnotationFreeText::fetchAllDateString(bool includeTime)
{
    QStringList dates;
    for (int64_t i = 0; i < dateFormatterArray().size(); ++i)
        dates.append(fetchDateStringWithIndex(i, includeTime));
    return dates;
}

void CSelfSignAnnotationFreeText::setClock(Clock now) { dateClock() = std::move(now); }

// Not checked against the table here; printing does that.
int64_t CSelfSignAnnotationFreeText::default_SelfSign_TypeIndex()
{
    return int64_t(storedNumber(kTypeIndexKey).value_or(0));
}

bool CSelfSignAnnotationFreeText::default_SelfSign_ShowTime() { return store().boolForKey(kShowTimeKey); }

QString CSelfSignAnnotationFreeText::default_SelfSign_FontName()
{
    // Tests for the key itself, so a stored value wins even if it is empty.
    return store().contains(kFontNameKey) ? store().stringForKey(kFontNameKey) : QStringLiteral("Helvetica");
}

QString CSelfSignAnnotationFreeText::default_SelfSign_FontStyle()
{
    return store().contains(kFontStyleKey) ? store().stringForKey(kFontStyleKey) : QStringLiteral("Regular");
}

double CSelfSignAnnotationFreeText::default_SelfSign_FontSize() { return storedNumber(kFontSizeKey).value_or(12); }

int64_t CSelfSignAnnotationFreeText::default_SelfSign_FontAlignment()
{
    return int64_t(storedNumber(kFontAlignKey).value_or(0));
}

QColor CSelfSignAnnotationFreeText::default_SelfSign_FontColor() { return storedColor(kFontColorKey, QColor(0, 0, 0)); }

// The fallback is a light blue, about 211, 242, 255 in eight-bit values.
QColor CSelfSignAnnotationFreeText::default_SelfSign_Color()
{
    return storedColor(kFillColorKey, QColor::fromRgbF(0.827f, 0.949f, 1.0f));
}

double CSelfSignAnnotationFreeText::default_SelfSign_Opacity() { return storedNumber(kOpacityKey).value_or(1); }

void CSelfSignAnnotationFreeText::updateIncludeTime(const List& annotations, bool includeTime, TPDFAnnotationEditingView* pdfView)
{
    if (!pdfView)
        return;
    forEachMark(annotations, [&](CSelfSignAnnotationFreeText& m, const std::shared_ptr<TPDFAnnotation>& annotation) {
        // An edit in progress is committed before the flag changes, because setIncludeTime may
        // replace the contents. Committed afterwards, the editor's text could overwrite the new
        // date.
        if (pdfView->isEditWithCurrentFreeText(annotation))
            pdfView->commitEditAnnotationFreeText(annotation);
        m.setIncludeTime(includeTime);
    });
    pdfView->setNeedsDisplayMultiAnnotations(annotations);
    storeDefault(kShowTimeKey, includeTime);
}

void CSelfSignAnnotationFreeText::updateDateFormatIndex(const List& annotations, int64_t index, TPDFAnnotationEditingView* pdfView)
{
    if (!pdfView)
        return;
    forEachMark(annotations, [&](CSelfSignAnnotationFreeText& m, const auto&) { m.setDateFormatIndex(index); });
    pdfView->setNeedsDisplayMultiAnnotations(annotations);
    // Stored as given, even when the list held no date mark, so the next new date mark starts with
    // this format.
    storeDefault(kTypeIndexKey, qlonglong(index));
}

void CSelfSignAnnotationFreeText::updateFont(const List& annotations, const TPDFFont& font, TPDFAnnotationEditingView* pdfView)
{
    if (!pdfView)
        return;
    forEachMark(annotations, [&](CSelfSignAnnotationFreeText& m, const std::shared_ptr<TPDFAnnotation>& annotation) {
        m.setCFont(font);
        // The bounds are set again after the font and before the view is told, so the view's own
        // update finds the mark in its final state.
        m.updateBounds();
        pdfView->updateAnnotationFreeTextFont(annotation);
        pdfView->updateAnnotationFreeTextBounds(annotation);
    });
    pdfView->setNeedsDisplayMultiAnnotations(annotations);
    store().setValue(kFontNameKey, font.familyName().value_or(QString()));
    // A font without a style name leaves the stored style as it was.
    if (const auto style = font.styleName(); style && !style->isEmpty())
        store().setValue(kFontStyleKey, *style);
    store().synchronize();
}

void CSelfSignAnnotationFreeText::updateFontSize(const List& annotations, TPDFAnnotationEditingView* pdfView, double size)
{
    if (!pdfView)
        return;
    // Same order as for the font: size, then bounds, then the view's bounds update for that mark.
    forEachMark(annotations, [&](CSelfSignAnnotationFreeText& m, const std::shared_ptr<TPDFAnnotation>& annotation) {
        m.setFontSize(size);
        m.updateBounds();
        pdfView->updateAnnotationFreeTextBounds(annotation);
    });
    pdfView->setNeedsDisplayMultiAnnotations(annotations);
    storeDefault(kFontSizeKey, size);
}

void CSelfSignAnnotationFreeText::updateAlignment(const List& annotations, int64_t alignment, TPDFAnnotationEditingView* pdfView)
{
    if (!pdfView)
        return;
    forEachMark(annotations, [&](CSelfSignAnnotationFreeText& m, const auto&) { m.setAlignment(alignment); });
    pdfView->setNeedsDisplayMultiAnnotations(annotations);
    storeDefault(kFontAlignKey, qlonglong(alignment));
}

void CSelfSignAnnotationFreeText::updateFontColor(const List& annotations, const std::optional<QColor>& color,
                                                  TPDFAnnotationEditingView* pdfView)
{
    // Without a colour nothing happens at all: the marks keep theirs and the stored default stays.
    if (!pdfView || !color)
        return;
    forEachMark(annotations, [&](CSelfSignAnnotationFreeText& m, const auto&) { m.setFontColor(color); });
    pdfView->setNeedsDisplayMultiAnnotations(annotations);
    storeDefault(kFontColorKey, ZQColorText::toHexString(*color, true));
}

void CSelfSignAnnotationFreeText::updateFillColor(const List& annotations, const std::optional<QColor>& color,
                                                  TPDFAnnotationEditingView* pdfView)
{
    if (!pdfView || !color)
        return;
    // The box's fill is the annotation's colour; the text has its own in setFontColor.
    forEachMark(annotations, [&](CSelfSignAnnotationFreeText& m, const auto&) { m.setColor(color); });
    pdfView->setNeedsDisplayMultiAnnotations(annotations);
    storeDefault(kFillColorKey, ZQColorText::toHexString(*color, true));
}

void CSelfSignAnnotationFreeText::updateOpacity(const List& annotations, TPDFAnnotationEditingView* pdfView, double opacity)
{
    if (!pdfView)
        return;
    forEachMark(annotations, [&](CSelfSignAnnotationFreeText& m, const auto&) { m.setOpacity(opacity); });
    pdfView->setNeedsDisplayMultiAnnotations(annotations);
    storeDefault(kOpacityKey, opacity);
}

bool CSelfSignAnnotationFreeText::hasMixedDateFormats(const List& annotations)
{
    return anyDiffers(annotations, [](const CSelfSignAnnotationFreeText& m) { return m.dateFormatIndex(); });
}

bool CSelfSignAnnotationFreeText::hasMixedIncludeTime(const List& annotations)
{
    return anyDiffers(annotations, [](const CSelfSignAnnotationFreeText& m) { return m.includeTime(); });
}
