#pragma once

#include "annotations/widgets/WidgetTools.h"

#include "annotations/TPDFAnnotation.h"

#include <QColor>
#include <QRectF>
#include <QString>

class TPDFFont;
class TPDFTextWidgetAnnotation;

// Text fields: new fields with the tool defaults, their default names, and what the text field
// panel and the pop-up bar change on the selected fields.
namespace TextWidgetTools {

using List = WidgetTools::List;

// Properties: "fontName", "fontStyle", "fontSize", "fontColor", "borderColor",
// "backgroundColor", "alignment", "lineStyle", "lineWidth", "dashPattern".
QString defaultKey(const char* property);
TPDFFont defaultFont();
double defaultFontSize();
QColor defaultFontColor();
QColor defaultBorderColor();
QColor defaultBackgroundColor();
int64_t defaultAlignment();
int64_t defaultLineStyle();
double defaultLineWidth();
std::vector<double> defaultDashPattern();
TPDFBorder defaultBorder();

// A new single-line field named "Text" with an empty value and the tool defaults; null when the
// kit makes none.
std::shared_ptr<TPDFTextWidgetAnnotation> initWithZQNoteBounds(const QRectF& bounds,
                                                              const std::shared_ptr<TPDFDocument>& document);
// "Text" without a page, else "Text" with the first number no field of the document's form has.
QString getValidNameInPage(const std::shared_ptr<TPDFPage>& page);

bool stringValuesDiffer(const List& fields);
bool multilineDiffers(const List& fields);
bool scrollFlagDiffers(const List& fields);

// Each changes every field (a view is needed), redraws once and stores its default if it has one.
void updateFieldName(const List& fields, const std::optional<QString>& name, TPDFAnnotationRedrawing* view);
void updateStringValue(const List& fields, const QString& value, TPDFAnnotationRedrawing* view);
void updateMultiline(const List& fields, bool isMultiline, TPDFAnnotationRedrawing* view);
void updateScrollFlag(const List& fields, bool isScroll, TPDFAnnotationRedrawing* view);
void updateVisibility(const List& fields, int64_t index, TPDFAnnotationRedrawing* view);
void updateFontColor(const List& fields, const std::optional<QColor>& color, TPDFAnnotationRedrawing* view);
void updateBorderColor(const List& fields, const std::optional<QColor>& color, TPDFAnnotationRedrawing* view);
void updateBackgroundColor(const List& fields, const std::optional<QColor>& color, TPDFAnnotationRedrawing* view);
void updateFont(const List& fields, const std::optional<TPDFFont>& font, TPDFAnnotationRedrawing* view);
void updateFontSize(const List& fields, TPDFAnnotationRedrawing* view, double size);
void updateAlignment(const List& fields, int64_t alignment, TPDFAnnotationRedrawing* view);
void saveDefaultLineStyle(int64_t style);
void saveDefaultLineWidth(double width);
void saveDefaultDash(double dash);

}  // namespace TextWidgetTools

class TPDFTextWidgetAnnotationExtension : public TPDFWidgetAnnotationExtension {
public:
    bool isConvertibleAnnotation(const TPDFAnnotation&) const override { return true; }
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation& annotation) const override;
    static void set_textW_keys(std::optional<QStringList> keys);
};
