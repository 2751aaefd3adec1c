#pragma once

#include "annotations/widgets/WidgetTools.h"

#include "annotations/TPDFAnnotation.h"

#include <QColor>
#include <QRectF>
#include <QString>

class TPDFChoiceWidgetAnnotation;
class TPDFChoiceWidgetItem;
class TPDFFont;

// List boxes and combo boxes: new fields with the tool defaults, their default names, and what
// the list and combo box panel changes on the selected fields. Each default is kept per kind:
// `isListChoice` picks the list box key, else the combo box key.
namespace ChoiceWidgetTools {

using List = WidgetTools::List;
using Items = std::vector<std::shared_ptr<TPDFChoiceWidgetItem>>;

// A new field with the fill, border, text colour, font and border colour defaults; the kit's own
// font size stays. Null when the kit makes none. Not named: the form tool names it once placed.
std::shared_ptr<TPDFChoiceWidgetAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document,
                                                                       const QRectF& bounds, bool isListChoice);
// "List Box" or "Combo Box" without a page, else that with the first number no field of the
// document's form is named with.
QString getValidNameInPage(const TPDFChoiceWidgetAnnotation& field, const std::shared_ptr<TPDFPage>& page);
TPDFBorder defaultBorder(bool isListChoice);

QColor defaultFontColor(bool isListChoice);
QColor defaultBorderColor(bool isListChoice);
QColor defaultBackgroundColor(bool isListChoice);
QString defaultFontName(bool isListChoice);
QString defaultFontStyle(bool isListChoice);
double defaultFontSize(bool isListChoice);
int64_t defaultLineStyle(bool isListChoice);
double defaultLineWidth(bool isListChoice);
std::vector<double> defaultDashPattern(bool isListChoice);
// The settings key of a property ("borderColor", "fontColor", "backgroundColor", "fontName",
// "fontStyle", "fontSize", "lineStyle", "lineWidth", "dashPattern") for the kind.
QString defaultKey(const char* property, bool isListChoice);

// Each changes every field (a view is needed), redraws once and stores its default if it has one.
void updateFieldName(const List& fields, const std::optional<QString>& name, TPDFAnnotationRedrawing* view);
void updateVisibility(const List& fields, int64_t index, TPDFAnnotationRedrawing* view);
void updateSelectItemAtIndex(const List& fields, int64_t index, TPDFAnnotationRedrawing* view);
// New items shown and exported as these texts; each field keeps its selected index.
void updateChoices(const List& fields, const std::vector<QString>& choices, TPDFAnnotationRedrawing* view);
// The items as given (export values kept), then the selected index, -1 for none.
void updateItems(const List& fields, const Items& items, int64_t selectedIndex, TPDFAnnotationRedrawing* view);
void updateFont(const List& fields, const std::optional<TPDFFont>& font, TPDFAnnotationRedrawing* view,
                bool isListChoice);
void updateFontSize(const List& fields, TPDFAnnotationRedrawing* view, bool isListChoice, double size);
void saveDefaultLineStyle(int64_t style, bool isListChoice);
void saveDefaultLineWidth(bool isListChoice, double width);
void saveDefaultDash(bool isListChoice, double dash);

}  // namespace ChoiceWidgetTools

class TPDFChoiceWidgetAnnotationExtension : public TPDFWidgetAnnotationExtension {
public:
    bool isConvertibleAnnotation(const TPDFAnnotation&) const override { return true; }
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation& annotation) const override;
    static void set_cw_keys(std::optional<QStringList> keys);
};
