/*
 * Carries out what the form panels do to a list of selected fields and draws the fields' selection
 * frames in the page view. Changes pass through eachField, which applies them, writes each
 * widget's appearance and then redraws once. Renames first go through a check of the whole list,
 * with names compared against the widgets of each field's document, and are recorded for undo when
 * the view is a TPDFView. The comparison functions share differ, which measures the rest of the
 * list against its first entry. Function-local statics keep the signing placeholders and the
 * cached undo keys between calls.
 */
#include "annotations/widgets/WidgetTools.h"

#include "annotations/TPDFWidgetAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "document/TPDFDocument.h"
#include "fonts/TPDFFont.h"
#include "page/TPDFPage.h"
#include "preferences/TPDFListViewConfig.h"
#include "annotations/drawing/TPDFListViewDrawing.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "view/TPDFView.h"
#include "shell/AppLocalizedString.h"
#include "widgets/CustomAlertView.h"

#include <QPainter>
#include <QPainterPath>

#include <map>

namespace {

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

struct Visibility {
    bool display;
    bool print;
};

// The row number is the visibility index, and each row gives display, then print. The rows cover
// the four possible pairs of flags, so visibilityIndex finds a match for any field. Reordering
// rows changes what an index means, and the bounds 3 and 4 in the functions below must follow the
// table's length.
constexpr Visibility kVisibilities[] = {{true, true}, {false, false}, {true, false}, {false, true}};

// Placeholders live with their widget object: an entry whose widget is gone is not read.
std::map<const TPDFAnnotation*, std::pair<std::weak_ptr<const TPDFAnnotation>, QString>>& placeholders()
{
    static std::map<const TPDFAnnotation*, std::pair<std::weak_ptr<const TPDFAnnotation>, QString>> table;
    return table;
}

std::optional<QStringList>& widgetKeys()
{
    static std::optional<QStringList> keys;
    return keys;
}

// Moves each edge outwards, so the centre stays put: a 100 by 20 rectangle grown by 3 becomes 106
// by 26.
QRectF grown(const QRectF& rect, double by)
{
    return rect.adjusted(-by, -by, by, by);
}

}  // namespace

namespace WidgetTools {

bool applyVisibilityIndex(TPDFAnnotation& field, int64_t index)
{
    if (index < 0 || index > 3)
        return false;
    field.setShouldPrint(kVisibilities[index].print);
    field.setShouldDisplay(kVisibilities[index].display);
    return true;
}

int64_t visibilityIndex(const TPDFAnnotation& field)
{
    for (int64_t index = 0; index < 4; ++index)
        if (kVisibilities[index].display == field.shouldDisplay() && kVisibilities[index].print == field.shouldPrint())
            return index;
    return 0;
}

void updateVisibility(const List& fields, int64_t index, TPDFAnnotationRedrawing* view)
{
    eachField(fields, view, [&](TPDFWidgetAnnotation& field) { applyVisibilityIndex(field, index); });
}

bool differ(const List& fields, const std::function<bool(const TPDFAnnotation&, const TPDFAnnotation&)>& unequal)
{
    // A null first entry also gives false, because there is nothing to compare the others with;
    // later null entries are skipped.
    if (fields.size() < 2 || !fields.front())
        return false;
    const TPDFAnnotation& reference = *fields.front();
    for (const auto& field : fields) {
        if (!field || field.get() == &reference)
            continue;
        if (unequal(reference, *field))
            return true;
    }
    return false;
}

// Both colours are converted to RGB first, so one colour stored as HSV and as RGB compares equal,
// where QColor's own comparison also looks at the colour model.
bool colorsSame(const std::optional<QColor>& a, const std::optional<QColor>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->toRgb().rgba64() == b->toRgb().rgba64();
}

namespace {

template <class Property>
bool widgetsDiffer(const List& fields, Property property)
{
    return differ(fields, [&](const TPDFAnnotation& a, const TPDFAnnotation& b) {
        const auto* x = dynamic_cast<const TPDFWidgetAnnotation*>(&a);
        const auto* y = dynamic_cast<const TPDFWidgetAnnotation*>(&b);
        // A widget next to an annotation of another kind counts as a difference, while two
        // annotations that are not widgets count as equal.
        if (!x || !y)
            return bool(x) != bool(y);
        return !colorsSame(property(*x), property(*y));
    });
}

}  // namespace

bool fieldNamesDiffer(const List& fields)
{
    return differ(fields, [](const TPDFAnnotation& a, const TPDFAnnotation& b) {
        const auto* x = dynamic_cast<const TPDFWidgetAnnotation*>(&a);
        const auto* y = dynamic_cast<const TPDFWidgetAnnotation*>(&b);
        const QString first = x ? x->fieldName() : QString(), second = y ? y->fieldName() : QString();
        // QString's comparison treats a null and an empty string as equal, so a missing name has
        // to be told apart from an empty one before the texts are compared.
        if (first.isNull() || second.isNull())
            return first.isNull() != second.isNull();
        return first != second;
    });
}

bool visibilitiesDiffer(const List& fields)
{
    return differ(fields, [](const TPDFAnnotation& a, const TPDFAnnotation& b) {
        return a.shouldDisplay() != b.shouldDisplay() || a.shouldPrint() != b.shouldPrint();
    });
}

bool fontColorsDiffer(const List& fields)
{
    return widgetsDiffer(fields, [](const TPDFWidgetAnnotation& w) { return w.fontColor(); });
}

bool borderColorsDiffer(const List& fields)
{
    return widgetsDiffer(fields, [](const TPDFWidgetAnnotation& w) { return w.borderColor(); });
}

bool backgroundColorsDiffer(const List& fields)
{
    return widgetsDiffer(fields, [](const TPDFWidgetAnnotation& w) { return w.backgroundColor(); });
}

// Reads the annotations of pages that have none loaded yet, so a call can load the whole document.
// A page that still has none after the reload adds nothing.
List documentWidgets(const std::shared_ptr<TPDFDocument>& document)
{
    List widgets;
    if (!document)
        return widgets;
    for (uint64_t index = 0; index < document->pageCount(); ++index) {
        const auto page = document->pageAtIndex(index);
        if (!page)
            continue;
        if (!page->annotations())
            page->reloadAnnotations();
        if (!page->annotations())
            continue;
        for (const auto& annotation : *page->annotations())
            if (dynamic_cast<const TPDFWidgetAnnotation*>(annotation.get()))
                widgets.push_back(annotation);
    }
    return widgets;
}

QStringList documentFieldNames(const std::shared_ptr<TPDFDocument>& document, const TPDFAnnotation* except)
{
    QStringList names;
    // Gives one name per widget, so a field shown three times appears three times. The static cast
    // below relies on documentWidgets keeping nothing but TPDFWidgetAnnotation objects.
    for (const auto& widget : documentWidgets(document))
        if (widget.get() != except)
            names.append(static_cast<const TPDFWidgetAnnotation&>(*widget).fieldName());
    return names;
}

// Gaps are filled: with "Text1" and "Text3" taken, the base "Text" gives "Text2". The loop has no
// upper limit but ends, since a finite list cannot hold every number.
QString firstFreeNumberedName(const QString& base, const QStringList& taken)
{
    for (int64_t n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (candidate != base && !taken.contains(candidate))
            return candidate;
    }
}

QString validNameInPage(const QString& base, const std::shared_ptr<TPDFPage>& page)
{
    if (!page)
        return base;
    return firstFreeNumberedName(base, documentFieldNames(page->document()));
}

QString uniqueRename(const QString& name, const QStringList& taken)
{
    QString candidate = name;
    // The suffix goes on the original name and not on the last candidate: with "City" and "City#1"
    // taken, the result is "City#2", not "City#1#1".
    for (int64_t n = 1; taken.contains(candidate); ++n)
        candidate = name + QLatin1Char('#') + QString::number(n);
    return candidate;
}

QString uniqueFieldName(const TPDFWidgetAnnotation& field, const QString& name)
{
    const auto page = field.page();
    if (!page)
        return name;
    // Every widget of the field carries its name: only the other fields' names are taken.
    const QString own = field.fieldName();
    QStringList taken = documentFieldNames(page->document(), &field);
    // The pointer passed above leaves out just this one widget; this line drops the names of the
    // field's other widgets. Typing the name the field already has therefore returns it without a
    // suffix, and renameFields sees no change.
    taken.removeAll(own);
    return uniqueRename(name, taken);
}

// For a field "a.b" with the parent "a", typing "a.c" splits at the last dot into "a" and "c", and
// "c" is returned. "x.c" is refused because "x" is not the parent, and "a." because nothing
// follows the dot.
std::optional<QString> ownFieldName(const TPDFWidgetAnnotation& field, const QString& fullName)
{
    const qsizetype dot = fullName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return fullName;
    // A radio button's name is the group it joins among the form's top fields.
    if (field.widgetType() == QLatin1String("RadioButton"))
        return std::nullopt;
    const QString own = fullName.mid(dot + 1);
    if (own.isEmpty() || fullName.left(dot) != field.parentFieldName())
        return std::nullopt;
    return own;
}

QString refusedFieldNameMessage(const TPDFWidgetAnnotation& field)
{
    // The cases follow ownFieldName: the radio button rule comes first because it refuses a dot
    // whatever the parent is.
    if (field.widgetType() == QLatin1String("RadioButton"))
        return appLocalizedString(QStringLiteral("The group name of a radio button cannot contain dots."));
    const QString parent = field.parentFieldName();
    if (parent.isEmpty())
        return appLocalizedString(QStringLiteral("This field is inside no other field: type a name without dots."));
    // One arg call fills both places marked %1, so the parent's name appears in the explanation
    // and in the example to type.
    return appLocalizedString(
               QStringLiteral("This field stays inside \u201c%1\u201d: type \u201c%1.\u201d and the new name, or a name without dots."))
        .arg(parent);
}

bool renameFields(const List& fields, const std::function<QString(const TPDFWidgetAnnotation&)>& nameFor,
                  TPDFAnnotationRedrawing* view)
{
    // Without a view nothing is renamed, yet the answer is true, since false is kept for a refused
    // name.
    if (!view)
        return true;
    // Three answers: nothing when the name is refused, a null string when the field needs no
    // change, else the field's own name to set. A widget without a page counts as needing no
    // change.
    const auto renamed = [&](const TPDFWidgetAnnotation& field) -> std::optional<QString> {
        if (!field.page())
            return QString();
        const QString after = nameFor(field);
        if (after.isNull() || after == field.fieldName())
            return QString();
        return ownFieldName(field, after);
    };
    // A name refused for one field leaves them all as they are. A name made unique only grows
    // at its end, so what is refused does not hang on the renames before it.
    for (const auto& annotation : fields)
        if (const auto* field = dynamic_cast<const TPDFWidgetAnnotation*>(annotation.get()); field && !renamed(*field)) {
            if (auto* host = dynamic_cast<QWidget*>(view))
                CustomAlertView::showToast(refusedFieldNameMessage(*field), host);
            return false;
        }
    auto* pages = dynamic_cast<TPDFView*>(view);
    // The name is worked out again for each field here, because earlier renames in the same run
    // change which names are taken. Two fields both renamed to "City" pass the check as "City",
    // but the second then becomes "City#1".
    const auto rename = [&] {
        eachField(fields, view, [&](TPDFWidgetAnnotation& field) {
            const QString before = field.fieldName();
            const std::optional<QString> own = renamed(field);
            if (!own || own->isNull())
                return;
            // A radio button renamed moves between groups: its state holds both groups. Any
            // other rename changes the field's name alone.
            const auto state = field.widgetType() == QLatin1String("RadioButton") ? field.fieldTreeState({before, *own})
                                                                                   : field.fieldNameState();
            // The state for undo has to be taken before this call, as it must hold the names from
            // before the rename.
            field.renameField(*own);
            if (pages && state)
                pages->recordAnnotationEdit(field.shared_from_this(), state);
        });
    };
    // Wrapping the whole loop gathers the edits recorded inside it into one undo step. Other kinds
    // of view rename without recording.
    if (pages)
        pages->recordAnnotationEdits(rename);
    else
        rename();
    return true;
}

void renameUniquely(const List& fields, const std::optional<QString>& name, TPDFAnnotationRedrawing* view)
{
    if (!name)
        return;
    renameFields(fields, [&](const TPDFWidgetAnnotation& field) { return uniqueFieldName(field, *name); }, view);
}

void eachField(const List& fields, TPDFAnnotationRedrawing* view, const std::function<void(TPDFWidgetAnnotation&)>& change)
{
    if (!view)
        return;
    // The cast gives null for a null entry or an annotation of another kind, so both are passed
    // over. The redraw below still receives the full list.
    for (const auto& annotation : fields)
        if (auto* field = dynamic_cast<TPDFWidgetAnnotation*>(annotation.get())) {
            change(*field);
            // Buttons keep the appearance they were made with until it is written again.
            field->updateAppearanceStream();
        }
    view->setNeedsDisplayMultiAnnotations(fields);
}

void refreshAppearances(const List& fields)
{
    for (const auto& annotation : fields)
        if (auto* field = dynamic_cast<TPDFWidgetAnnotation*>(annotation.get()))
            field->updateAppearanceStream();
}

QColor defaultColor(const QString& key, const QColor& fallback)
{
    const auto color = userDefaultsColor(key);
    // A stored colour that is present but invalid also gives the fallback.
    return color && color->isValid() ? *color : fallback;
}

QString defaultString(const QString& key, const QString& fallback)
{
    return userDefaultsString(key).value_or(fallback);
}

double defaultNumber(const QString& key, double fallback)
{
    return userDefaultsCGFloat(key).value_or(fallback);
}

int64_t defaultInteger(const QString& key, int64_t fallback)
{
    return userDefaultsInt(key).value_or(fallback);
}

bool defaultBool(const QString& key, bool fallback)
{
    return userDefaultsBool(key).value_or(fallback);
}

// One unusable element discards the whole list: a stored 4 followed by the string "2" gives the
// fallback alone, not {4}.
std::vector<double> defaultDashPattern(const QString& key, double fallback)
{
    std::vector<double> pattern;
    for (const QVariant& element : userDefaultsArray(key)) {
        const auto text = storedText(element);
        bool ok = false;
        // Strings and booleans are turned down by their stored type, even when their text could be
        // read as a number. In that case ok stays false and the fallback is returned.
        const double number = text && element.typeId() != QMetaType::QString && element.typeId() != QMetaType::Bool
                                  ? text->toDouble(&ok)
                                  : 0;
        if (!ok)
            return {fallback};
        pattern.push_back(number);
    }
    return pattern.empty() ? std::vector<double>{fallback} : pattern;
}

void storeDefault(const QString& key, const QVariant& value)
{
    store().setValue(key, value);
    store().synchronize();
}

void storeDefaultDash(const QString& key, double dash)
{
    // Stored as a list of one element, the shape defaultDashPattern reads: a dash of 3 comes back
    // as {3}.
    setUserDefaultsArray(QVariantList{dash}, key);
    store().synchronize();
}

void storeDefaultFont(const std::optional<TPDFFont>& font, const QString& familyKey, const QString& styleKey)
{
    storeDefault(familyKey, font ? font->familyName().value_or(QString()) : QString());
    if (font && font->styleName())
        storeDefault(styleKey, *font->styleName());
}

std::optional<QString> signTaskPlaceholderString(const TPDFAnnotation& field)
{
    const auto found = placeholders().find(&field);
    // A new widget can be allocated at the address of a destroyed one, so a matching key is not
    // enough. The entry counts only when its weak pointer still leads to this very object.
    if (found == placeholders().end() || found->second.first.lock().get() != &field)
        return std::nullopt;
    return found->second.second;
}

void setSignTaskPlaceholderString(const TPDFAnnotation& field, const std::optional<QString>& text)
{
    auto& table = placeholders();
    // Entries of destroyed widgets are cleared on each write, which keeps the table from growing
    // as documents come and go.
    std::erase_if(table, [](const auto& entry) { return entry.second.first.expired(); });
    // The widget must be owned by a shared pointer: otherwise weak_from_this is empty and the text
    // stored here is never read back.
    if (text)
        table[&field] = {field.weak_from_this(), *text};
    else
        table.erase(&field);
}

}  // namespace WidgetTools

// --- the page view's answers ---

QStringList TPDFWidgetAnnotationExtension::cachedKeys(std::optional<QStringList>& store, const QStringList& base,
                                                      const QStringList& added)
{
    // Once the store is filled, base and added are ignored, so the first call settles the set for
    // later annotations until the store is reset. Keys already in base are not added twice.
    if (!store) {
        QStringList keys = base;
        for (const QString& key : added)
            if (!keys.contains(key))
                keys.append(key);
        store = keys;
    }
    return *store;
}

QStringList TPDFWidgetAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation& annotation) const
{
    return cachedKeys(widgetKeys(), TPDFAnnotationExtension::keysForValuesToObserveForUndo(annotation),
                      {"borderColor", "backgroundColor", "font", "fontColor"});
}

void TPDFWidgetAnnotationExtension::set_w_keys(std::optional<QStringList> keys)
{
    widgetKeys() = std::move(keys);
}

// An override changes the dashed frame in drawSelectionHighlightForView alone; the hover frame of
// drawSelectionHighlightForTPDFView is grown directly.
QRectF TPDFWidgetAnnotationExtension::dashedFrame(const QRectF& frame) const
{
    return grown(frame, TPDFListViewConfig::defaultManager().annotationBorderOffset);
}

void TPDFWidgetAnnotationExtension::drawSelectionHighlightForView(const TPDFAnnotation& annotation,
                                                                  const TPDFSelectionContext& selection,
                                                                  QPainter* context, bool isHover) const
{
    if (!context || annotation.bounds().isEmpty())
        return;
    const QRectF frame = borderRecctFor(annotation, selection);
    const double u = selection.unitWidth;
    context->save();
    // Hovering or having two or more active annotations selects the grown, dashed frame; a single
    // selected field gets the plain one.
    drawFrame(annotation, isHover || selection.activeCount >= 2 ? dashedFrame(frame) : frame, u, context,
              isHover || selection.activeCount >= 2, selection.clipBox);
    context->restore();
    context->save();
    // The handles sit on the frame before it is grown, and their size is a multiple of unitWidth,
    // like the line width. The separate save and restore keeps the frame's painter settings from
    // affecting them.
    if (isResizable(annotation) && !isHover && showsHandles(selection))
        drawResizeHandles(context, frame, 4 * u);
    context->restore();
}

void TPDFWidgetAnnotationExtension::drawSelectionHighlightForTPDFView(const TPDFAnnotation& annotation,
                                                                      const TPDFSelectionContext& selection,
                                                                      QPainter* context, bool isHover) const
{
    if (!context || annotation.bounds().isEmpty())
        return;
    const QRectF frame = borderRecctFor(annotation, selection);
    const double u = selection.unitWidth;
    context->save();
    if (isHover) {
        drawFrame(annotation, grown(frame, TPDFListViewConfig::defaultManager().annotationBorderOffset), u, context,
                  true, selection.clipBox);
    } else {
        QPainterPath outline;
        addSelectionOutlinePath(outline, frame, 0);
        context->strokePath(outline, selectionPen(TPDFListViewConfig::defaultManager().annotationBorderColor, u));
    }
    context->restore();
    context->save();
    // This view shows a single handle, at the right edge and the smaller y value of the frame, and
    // it does not ask showsHandles.
    if (!isHover && isResizable(annotation))
        drawResizeHandle(context, QPointF(frame.right(), frame.top()), 4 * u);
    context->restore();
}

int64_t TPDFWidgetAnnotationExtension::resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point,
                                                            double scaleFactor) const
{
    // Refusing a scale of zero or less also protects the division below; 0 means that no handle
    // was hit.
    if (!isResizable(annotation) || scaleFactor <= 0)
        return 0;
    // Dividing by the scale keeps the reach constant on screen: 8 units at scale 1, 4 at scale 2
    // and 16 at scale 0.5.
    return resizeHandleMaskAtPoint(point, 8 / scaleFactor, annotation.bounds());
}
