#pragma once

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/defaults/TPDFAnnotationModelSeams.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TPDFDocument;
class TPDFAnnotationEditingView;

// A fill-and-sign text mark (subtype 200 or 206) or date mark (207): a kit text box whose
// defaults, date pattern and time flag belong to the fill-and-sign tools. The file holds a plain
// text box; subtype, pattern and flag live only while the document is open.
class CSelfSignAnnotationFreeText : public TPDFFreeTextAnnotation, public TPDFSelfSignText {
public:
    using List = std::vector<std::shared_ptr<TPDFAnnotation>>;

    // A new mark on the document: the text (none for a date mark, which shows today's date),
    // the bounds and the defaults of the subtype. Null when the kit makes none.
    static std::shared_ptr<CSelfSignAnnotationFreeText> initPDFListViewNoteWithDocument(
        const std::shared_ptr<TPDFDocument>& document, int64_t subType, const QString& string, const QRectF& bounds);

    void setDefaultInfoWithAnnotationType(int64_t type);

    int64_t subType() const override { return m_subType; }
    void setSubType(int64_t type) { m_subType = type; }
    int64_t dateFormatIndex() const override { return m_dateFormatIndex; }
    bool includeTime() const override { return m_includeTime; }
    // Each rewrites the contents with today's date when the value changes; nothing otherwise.
    void setDateFormatIndex(int64_t index) override;
    void setIncludeTime(bool includeTime) override;
    // Sets the bounds again to their current value: the box keeps its size.
    void updateBounds();
    // A new mark of the same subtype, contents and bounds, with the current defaults.
    std::shared_ptr<CSelfSignAnnotationFreeText> copy() const;

    // --- dates ---
    static const QStringList& dateFormatterArray();
    // Now in the pattern of the index (index 0 for one outside the list), in the process locale.
    static QString fetchDateStringWithIndex(int64_t index, bool includeTime);
    static QStringList fetchAllDateString(bool includeTime);
    // What "now" is; none puts the system clock back (tests fix a day).
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);

    // --- defaults ---
    static int64_t default_SelfSign_TypeIndex();
    static bool default_SelfSign_ShowTime();
    static QString default_SelfSign_FontName();
    static QString default_SelfSign_FontStyle();
    static double default_SelfSign_FontSize();
    static int64_t default_SelfSign_FontAlignment();
    static QColor default_SelfSign_FontColor();
    static QColor default_SelfSign_Color();
    static double default_SelfSign_Opacity();

    // --- bulk operations of the date and text panel: nothing without a view (or a colour);
    // each stores its default, also for an empty list ---
    static void updateIncludeTime(const List& annotations, bool includeTime, TPDFAnnotationEditingView* pdfView);
    static void updateDateFormatIndex(const List& annotations, int64_t index, TPDFAnnotationEditingView* pdfView);
    static void updateFont(const List& annotations, const TPDFFont& font, TPDFAnnotationEditingView* pdfView);
    static void updateFontSize(const List& annotations, TPDFAnnotationEditingView* pdfView, double size);
    static void updateAlignment(const List& annotations, int64_t alignment, TPDFAnnotationEditingView* pdfView);
    static void updateFontColor(const List& annotations, const std::optional<QColor>& color, TPDFAnnotationEditingView* pdfView);
    static void updateFillColor(const List& annotations, const std::optional<QColor>& color, TPDFAnnotationEditingView* pdfView);
    static void updateOpacity(const List& annotations, TPDFAnnotationEditingView* pdfView, double opacity);

    static bool hasMixedDateFormats(const List& annotations);
    static bool hasMixedIncludeTime(const List& annotations);

private:
    void refreshDate();

    int64_t m_subType = 200;
    int64_t m_dateFormatIndex = 0;
    bool m_includeTime = false;
};
