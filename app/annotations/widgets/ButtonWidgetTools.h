#pragma once

#include "annotations/widgets/WidgetTools.h"

#include "annotations/TPDFAnnotation.h"

#include <QColor>
#include <QRectF>
#include <QString>

class TPDFButtonWidgetAnnotation;
class TPDFFont;

// Push buttons (control type 0), radio buttons (1) and check boxes (2): new buttons with the
// tool defaults, their copies, default names and export values, and what the button panels
// change on the selected buttons. Any other control type is "another kind": clear colours, no
// check, style -1 and the fallback border.
namespace ButtonWidgetTools {

using List = WidgetTools::List;

// 0 "Button", 1 "Radio", 2 "Check Box", else empty.
QString baseName(int64_t controlType);
// The settings key of a property for the kind; empty where the kind keeps none.
// Properties: "fontColor", "borderColor", "backgroundColor", "checked", "checkStyle",
// "lineStyle", "lineWidth", "dashPattern".
QString defaultKey(const char* property, int64_t controlType);

QColor defaultFontColor(int64_t controlType);
QColor defaultBorderColor(int64_t controlType);
QColor defaultBackgroundColor(int64_t controlType);
bool defaultChecked(int64_t controlType);
int64_t defaultCheckStyle(int64_t controlType);
int64_t defaultLineStyle(int64_t controlType);
double defaultLineWidth(int64_t controlType);
std::vector<double> defaultDashPattern(int64_t controlType);
TPDFBorder defaultBorder(int64_t controlType);
TPDFFont defaultFont();
double defaultFontSize();
// "CAnnotationActionButtonWidgetActionTypeKey": 0 (also unset) submit by mail, 1 web link,
// 2 print, else none.
int64_t defaultActionType();
void saveDefaultActionType(int64_t type);

// A new button with the tool defaults; null when the kit makes none. Not named.
std::shared_ptr<TPDFButtonWidgetAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document,
                                                                       const QRectF& bounds, int64_t controlType);
// A new button of the same document, place and kind with the source's three colours; null for a
// button on no page of a document.
std::shared_ptr<TPDFButtonWidgetAnnotation> copy(const TPDFButtonWidgetAnnotation& button);

// A radio button: the first "Radio%d" export value no member of its group has, the group being
// "Group%d" of the view's radio group index (1 without a view). Any other kind: the first
// numbered base name no field of the document's form has. The bare base name without a page.
QString getValidNameInPage(const TPDFButtonWidgetAnnotation& button, const std::shared_ptr<TPDFPage>& page,
                           int64_t radioGroupIndex = 1);
// The same, a radio button measured against the named group.
QString getValidFieldNameInPage(const TPDFButtonWidgetAnnotation& button, const std::shared_ptr<TPDFPage>& page,
                                const QString& groupName);

// Each changes every button (a view is needed), redraws once and stores its default if it has one.
// Radio buttons take the name itself (it names their group); the others a unique one.
void updateFieldName(const List& buttons, const std::optional<QString>& name, TPDFAnnotationRedrawing* view);
// Unique among the export values of the other buttons of each button's page.
void updateExportValue(const List& buttons, const std::optional<QString>& value, TPDFAnnotationRedrawing* view);
void updateState(const List& buttons, bool isChecked, TPDFAnnotationRedrawing* view, int64_t controlType);
void updateVisibility(const List& buttons, int64_t index, TPDFAnnotationRedrawing* view);
void updateCheckStyle(const List& buttons, int64_t style, TPDFAnnotationRedrawing* view, int64_t controlType);
void updateFont(const List& buttons, const std::optional<TPDFFont>& font, TPDFAnnotationRedrawing* view);
void updateFontSize(const List& buttons, TPDFAnnotationRedrawing* view, double size);
void saveDefaultLineStyle(int64_t style, int64_t controlType);
void saveDefaultLineWidth(int64_t controlType, double width);
void saveDefaultDash(int64_t controlType, double dash);

// 0 web link ("http://", "https://"), 1 e-mail ("mailto:"), 2 anything else.
int64_t actionKind(const TPDFButtonWidgetAnnotation& button);
bool statesDiffer(const List& buttons);
bool checkStylesDiffer(const List& buttons);
bool exportValuesDiffer(const List& buttons);
bool captionsDiffer(const List& buttons);
bool actionKindsDiffer(const List& buttons);

}  // namespace ButtonWidgetTools

class TPDFButtonWidgetAnnotationExtension : public TPDFWidgetAnnotationExtension {
public:
    bool isConvertibleAnnotation(const TPDFAnnotation&) const override { return true; }
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation& annotation) const override;
    static void set_bw_keys(std::optional<QStringList> keys);

protected:
    // Buttons stroke their frame itself when dashed, and keep their handles while a rubber band
    // holds annotations.
    QRectF dashedFrame(const QRectF& frame) const override { return frame; }
    bool showsHandles(const TPDFSelectionContext& selection) const override
    {
        return selection.activeCount == 1 || selection.rubberBandNonEmpty;
    }
};
