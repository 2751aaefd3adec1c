#pragma once

#include "annotations/extensions/TPDFAnnotationExtension.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPDFAnnotation;
class TPDFAnnotationRedrawing;
class TPDFDocument;
class TPDFFont;
class TPDFPage;
class TPDFWidgetAnnotation;

// What every form field gets from the app: the visibility index of the form panels, the
// comparisons that find mixed values in a selection, the field names that a new or renamed
// field may take, the tool defaults' readers and writers, and the signing-request placeholder.
//
// Field names are one namespace per document: two widgets of one name are one field whatever
// their pages, so a name is free only when no field of the document's form has it.
namespace WidgetTools {

using List = std::vector<std::shared_ptr<TPDFAnnotation>>;

// 0 visible, 1 hidden, 2 visible but not printed, 3 hidden but printed.
// False, with nothing changed, for any other index.
bool applyVisibilityIndex(TPDFAnnotation& field, int64_t index);
int64_t visibilityIndex(const TPDFAnnotation& field);
// The index on every field, then one redraw; nothing without a view.
void updateVisibility(const List& fields, int64_t index, TPDFAnnotationRedrawing* view);

// Fewer than two fields give false; the first is the reference; an entry equal to it is skipped.
bool differ(const List& fields, const std::function<bool(const TPDFAnnotation&, const TPDFAnnotation&)>& unequal);
// Both absent equal, one absent unequal, else by their RGBA values.
bool colorsSame(const std::optional<QColor>& a, const std::optional<QColor>& b);
bool fieldNamesDiffer(const List& fields);
bool visibilitiesDiffer(const List& fields);
bool fontColorsDiffer(const List& fields);
bool borderColorsDiffer(const List& fields);
bool backgroundColorsDiffer(const List& fields);

// The field names of every widget of the document, all pages read; `except` does not count.
QStringList documentFieldNames(const std::shared_ptr<TPDFDocument>& document, const TPDFAnnotation* except = nullptr);
// The widgets of the document's pages, in page order.
List documentWidgets(const std::shared_ptr<TPDFDocument>& document);
// `base` + 1, 2 ... : the first that is not taken; `base` itself counts as taken.
QString firstFreeNumberedName(const QString& base, const QStringList& taken);
// A default name: the bare base without a page, else the first free numbered one against
// every field name of the page's document.
QString validNameInPage(const QString& base, const std::shared_ptr<TPDFPage>& page);
// `name`, else `name#1`, `name#2` ...: the first that `taken` does not hold.
QString uniqueRename(const QString& name, const QStringList& taken);
// The name a rename of the widget's field to `name` gives it: `name`, unique against every
// other field of the widget's document (the field's own widgets do not count).
QString uniqueFieldName(const TPDFWidgetAnnotation& field, const QString& name);
// The name the field holds itself (its /T) that gives it the full name typed: a name with dots
// names the fields it is inside before its last dot, and the field stays where it is, so the
// part before the last dot must be its parent's full name ("a.c" for the field "a.b" is "c"). A
// name without dots is the field's own name under its parent. Nothing when no name of its own
// gives the name typed: another parent, an empty last part, or dots in a radio button's group.
std::optional<QString> ownFieldName(const TPDFWidgetAnnotation& field, const QString& fullName);
// What the user is told when ownFieldName refuses the name for the field.
QString refusedFieldNameMessage(const TPDFWidgetAnnotation& field);
// Renames the field of each widget on a page, in order, to the full name `nameFor` gives it (a
// null name or the name it has changes nothing), as one undo step of the view: the field is
// named, not the widget, so every widget of a field shown more than once takes the name. Then
// one redraw; nothing without a view. A name that ownFieldName refuses for any of the fields
// renames none of them: the view shows why, and the answer is false.
bool renameFields(const List& fields, const std::function<QString(const TPDFWidgetAnnotation&)>& nameFor,
                  TPDFAnnotationRedrawing* view);
// Renames the field of each widget on a page to `name` made unique (uniqueFieldName), as
// renameFields does. Nothing without a name or a view.
void renameUniquely(const List& fields, const std::optional<QString>& name, TPDFAnnotationRedrawing* view);
// The change on every field, each field's appearance written anew so that other readers show
// it, then one redraw; nothing without a view.
void eachField(const List& fields, TPDFAnnotationRedrawing* view, const std::function<void(TPDFWidgetAnnotation&)>& change);

// Settings of the tool defaults: a read of the kind asked or the fallback; a write synchronises.
QColor defaultColor(const QString& key, const QColor& fallback);
QString defaultString(const QString& key, const QString& fallback);
double defaultNumber(const QString& key, double fallback);
int64_t defaultInteger(const QString& key, int64_t fallback);
bool defaultBool(const QString& key, bool fallback);
// A non-empty list of numbers, else the fallback.
std::vector<double> defaultDashPattern(const QString& key, double fallback);
// Writes each field's appearance anew from its properties (after changes made elsewhere).
void refreshAppearances(const List& fields);
void storeDefault(const QString& key, const QVariant& value);
void storeDefaultDash(const QString& key, double dash);
// The family (empty without one) and, when the font has one, the style.
void storeDefaultFont(const std::optional<TPDFFont>& font, const QString& familyKey, const QString& styleKey);

// The placeholder a signing request shows in the field; kept with the widget object only.
std::optional<QString> signTaskPlaceholderString(const TPDFAnnotation& field);
void setSignTaskPlaceholderString(const TPDFAnnotation& field, const std::optional<QString>& text);

}  // namespace WidgetTools

// The page view's answers for form fields: they move, resize and are forms; the undo keys add
// the widget's style; the selection frame is the fields' own.
class TPDFWidgetAnnotationExtension : public TPDFAnnotationExtension {
public:
    bool isForm(const TPDFAnnotation&) const override { return true; }
    bool isMovable(const TPDFAnnotation&) const override { return true; }
    bool isResizable(const TPDFAnnotation&) const override { return true; }
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation& annotation) const override;
    // The shared widget key set; none rebuilds it on its next use.
    static void set_w_keys(std::optional<QStringList> keys);
    void drawSelectionHighlightForView(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection,
                                       QPainter* context, bool isHover) const override;
    void drawSelectionHighlightForTPDFView(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection,
                                           QPainter* context, bool isHover) const override;
    int64_t resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point,
                                 double scaleFactor) const override;

protected:
    // The dashed frame of hover and multi-selection, grown by the border offset for fields.
    virtual QRectF dashedFrame(const QRectF& frame) const;
    // Whether the eight handles go on: one active field, not hovering.
    virtual bool showsHandles(const TPDFSelectionContext& selection) const { return selection.activeCount == 1; }
    // The cached set of a kind built on the widget set: filled on first use, none rebuilds it.
    static QStringList cachedKeys(std::optional<QStringList>& store, const QStringList& base, const QStringList& added);
};
