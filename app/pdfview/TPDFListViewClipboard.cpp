// Copy, cut, paste and select all in the page view. Copied annotations stay in the view and are
// pasted from there, cascading 3 points right and down on every plain paste on one page; text
// goes through the clipboard and comes back as a text box, a picture as an image stamp.
#include "pdfview/TPDFListView.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "annotations/table/ZQTableAnnotation.h"
#include "annotations/defaults/TPDFAnnotationModelSeams.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "document/TPDFDocument.h"
#include "annotations/widgets/ButtonWidgetTools.h"
#include "annotations/widgets/ChoiceWidgetTools.h"
#include "annotations/widgets/TextWidgetTools.h"
#include "pdfview/TPDFAnnotationGestureRules.h"
#include "preferences/TPDFListViewConfig.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "annotations/drawing/TPDFListViewUtilities.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "annotations/stamps/CStampSignatureObject.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"
#include "text/TPDFSelection.h"

#include "platform/ClipboardText.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QMimeData>

#include <limits>

namespace {

// Empty both for an annotation that is no markup and for a markup without text, so a caller that
// needs to tell them apart must check the type itself.
QString markupContent(const TPDFAnnotation& annotation)
{
    if (const auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(&annotation))
        return markup->markupText().value_or(QString());
    return {};
}

// Shifts a copy of the point list and hands the whole list back through setSavePoints(). A shape
// without a list is left untouched.
template <class Kind>
void movePoints(Kind& shape, const QPointF& offset)
{
    if (!shape.savePoints())
        return;
    QList<QPointF> points = *shape.savePoints();
    for (QPointF& p : points)
        p += offset;
    shape.setSavePoints(points);
}

// A pasted rectangle ends at the right edge of the box and keeps its height clear of the box's
// bottom edge, wherever the box begins.
QRectF keptAboveAndLeftOf(QRectF r, const QRectF& box)
{
    // With a box at (0, 0) of 600 × 800, a rectangle at (580, 10) of 50 × 40 ends at 630 and moves
    // left to x 550; its y of 10 is below 0 + 40 and becomes 40. The left and upper edges are not
    // checked.
    if (r.right() > box.right())
        r.moveRight(box.right());
    if (r.y() < box.y() + r.height())
        r.moveTop(box.y() + r.height());
    return r;
}

// A new stamp of the list from what the source was made of, on no page yet; null for a list
// stamp with nothing to make it from.
std::shared_ptr<TPDFListStampAnnotation> pastedListStamp(TPDFListStampAnnotation& source, const QRectF& r,
                                                         const std::shared_ptr<TPDFDocument>& document)
{
    // The saved source rectangle is preferred to the bounds; the bounds serve only when nothing
    // was saved.
    const QRectF saved = source.saveSourceRect().isEmpty() ? source.bounds() : source.saveSourceRect();
    auto made = std::make_shared<TPDFListStampAnnotation>();
    // Three sources are tried in turn: the stamp's own picture, its stamp object, and last the
    // image it displays. A failure to build from the first or second ends the attempt instead of
    // trying the next one.
    if (!source.pImage().isNull()) {
        if (!made->initWithDocument(document, source.pImage()))
            return nullptr;
        made->setBounds(saved.translated(10, -10));
        if (source.stamp())
            made->setBorderBoundsWithStamp(source.stamp());
        made->setBorderBoundsWithImage(source.pImage());
        return made;
    }
    if (const auto& object = source.stamp()) {
        // Stamps outside the standard category, and standard ones from type 22 on, are rebuilt
        // from their text, detail, style and shape. The lower standard types need only their
        // number.
        const bool text = object->stampCategoryType() != kStampCategoryStandard || object->stampType() >= 22;
        const bool ready = text ? made->initWithDocument(document, object->text(), object->detailText(),
                                                         TPDFStampStyle(object->style()), TPDFStampShape(object->shape()))
                                : made->initWithDocument(document, object->stampType());
        if (!ready)
            return nullptr;
        // The place comes from the paste rectangle, 10 points lower, but the size comes from the
        // saved rectangle. The turn of the source is applied later by finish() in
        // menuPointPaste().
        made->setBounds(QRectF(QPointF(r.x(), r.y() - 10), saved.size()));
        made->setBorderBoundsWithStamp(object);
        return made;
    }
    const QImage picture = source.stampImage();
    if (picture.isNull() || !made->initWithDocument(document, picture))
        return nullptr;
    made->setBounds(saved.translated(10, -10));
    return made;
}

// A pasted field is a field of its own: a free name of the document's form, or the view's radio
// group, with a free state name among that group's buttons.
void renamePastedField(TPDFWidgetAnnotation& widget, const std::shared_ptr<TPDFPage>& page, const TPDFListView& view)
{
    // Runs after the widget has been added to the page, where the free name is looked up.
    QString name;
    if (dynamic_cast<TPDFTextWidgetAnnotation*>(&widget)) {
        name = TextWidgetTools::getValidNameInPage(page);
    } else if (auto* choice = dynamic_cast<TPDFChoiceWidgetAnnotation*>(&widget)) {
        name = ChoiceWidgetTools::getValidNameInPage(*choice, page);
    } else if (auto* button = dynamic_cast<TPDFButtonWidgetAnnotation*>(&widget)) {
        const int64_t kind = button->controlType();
        // Kind 1 takes the name of the view's current group and does not search for a free one:
        // with index 2 it becomes "Group2", so buttons pasted one after another join the same
        // group.
        if (kind == 1)
            name = QStringLiteral("Group%1").arg(view.radioButtonGroupIndex());
        else if (kind == 0 || kind == 2)
            name = ButtonWidgetTools::getValidNameInPage(*button, page, view.radioButtonGroupIndex());
        // A radio button already of the group keeps its name: written again, it would be a field
        // inside the group's field.
        if (widget.fieldName() != name)
            widget.setFieldName(name);
        // The state name comes after the field name because it is chosen for that name. The return
        // then keeps the unconditional setFieldName() at the end away from buttons.
        button->setButtonWidgetStateString(ButtonWidgetTools::getValidFieldNameInPage(*button, page, name));
        return;
    } else if (dynamic_cast<TPDFSignatureWidgetAnnotation*>(&widget)) {
        name = QStringLiteral("Signature");
    }
    widget.setFieldName(name);
}

// Lines, polygons and polylines that measure keep measuring the same way.
void takeMeasurement(TPDFAnnotation& made, const TPDFAnnotation& source)
{
    // The casts of the source are unchecked. They hold because made is a copy of source and so of
    // the same class; do not call this with two unrelated annotations. Without measure info the
    // copy is left as it is.
    if (auto* line = dynamic_cast<TPDFLineAnnotation*>(&made)) {
        if (const auto info = static_cast<const TPDFLineAnnotation&>(source).measureInfo())
            line->setMeasureInfo(info);
    } else if (auto* polygon = dynamic_cast<TPDFPolygonAnnotation*>(&made)) {
        if (const auto info = static_cast<const TPDFPolygonAnnotation&>(source).measureInfo())
            polygon->setMeasureInfo(info);
    } else if (auto* polyline = dynamic_cast<TPDFPolylineAnnotation*>(&made)) {
        if (const auto info = static_cast<const TPDFPolylineAnnotation&>(source).measureInfo())
            polyline->setMeasureInfo(info);
    }
}

}  // namespace

// Asks the owner whether the action is allowed; without an owner it is. The beep for a refusal is
// given here, so callers simply return.
bool TPDFListView::mayEdit(const char* what)
{
    const auto owner = pdfListViewDelegate();
    if (owner && !owner->PDFListViewHaveDocumentAttribute({{QStringLiteral("type"), QString::fromLatin1(what)}})) {
        QApplication::beep();
        return false;
    }
    return true;
}

void TPDFListView::copy()
{
    if (!mayEdit("copy"))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard and the remembered annotations are emptied first, so nothing from an earlier
    // copy survives when this one finds little or nothing to take.
    clipboard->setText(QString());
    m_aCopyAnnotations.clear();
    const AnnotationList active = activeAnnotations();
    // With notes hidden no annotation is remembered. The list shares the annotations themselves:
    // duplicates are made at the paste, so a change made in between shows up in what is pasted.
    if (!m_hideNotes)
        for (const auto& annotation : active)
            if (TPDFAnnotationExtension::extensionFor(*annotation).isMovable(*annotation))
                m_aCopyAnnotations.push_back(annotation);

    // The marked text of selected markups stands in for the text selection.
    std::optional<QString> markedText;
    if (active.size() == 1) {
        if (const QString content = markupContent(*active.front()); !content.isEmpty())
            markedText = content;
    } else if (active.size() >= 2) {
        // Markups give their marked text and other annotations their contents, but the result
        // counts only if at least one is a markup. A highlight over "alpha" and a note saying
        // "beta" give two lines; two notes alone give nothing here.
        QStringList texts;
        bool anyMarkup = false;
        for (const auto& annotation : active) {
            const bool isMarkup = dynamic_cast<const TPDFMarkupAnnotation*>(annotation.get()) != nullptr;
            anyMarkup = anyMarkup || isMarkup;
            const QString text = isMarkup ? markupContent(*annotation) : annotation->contents();
            if (!text.isEmpty())
                texts << text;
        }
        if (anyMarkup && !texts.isEmpty())
            markedText = texts.join(QLatin1Char('\n'));
    }

    // A picture of the selected area in the content and crop selection tools.
    QByteArray picture;
    const AreaSelection area = areaSelection();
    const auto document = this->document();
    if ((m_toolMode == 3 || m_toolMode == 13) && !area.rect.isEmpty() && area.pageIndex != kNotFound && document) {
        if (const auto page = document->pageAtIndex(area.pageIndex))
            picture = PDFListViewTIFFDataFor(*page, TPDFAnnotationGestureRules::integralRect(area.rect));
        // The area selection is used up by the copy, even if no page was found for its index.
        setAreaSelection(QRectF(), kNotFound);
    }

    if (picture.isEmpty() && !markedText) {
        // Page text goes by the kit's rule: nothing from a document that forbids copying.
        TPDFView::copy();
        return;
    }
    std::optional<QString> text;
    // Without marked text this point is reached only when there is a picture. The selected page
    // text then goes along with it, provided that the document allows copying.
    if (markedText && !markedText->isEmpty())
        text = *markedText;
    else if (auto selection = currentSelection(); selection && document && document->allowsCopying())
        text = TPDFSelection::pasteboardString(selection->string().value_or(QString()));
    // No delete is needed: the clipboard takes ownership of the data in setMimeData().
    QMimeData* data = text ? new orlo::ClipboardText(*text) : new QMimeData;
    if (!picture.isEmpty()) {
        QImage image;
        // The picture is put on the clipboard as a decoded image, the form that menuPointPaste()
        // looks for. If decoding fails, the data goes out without a picture.
        if (image.loadFromData(picture))
            data->setImageData(image);
    }
    clipboard->setMimeData(data);
}

void TPDFListView::cut()
{
    if (!mayEdit("cut"))
        return;
    // Only what the copy took goes.
    copy();
    // Only annotations that are both selected and copied are removed, so one that cannot be moved
    // stays on the page. They are gathered in a list of their own before the first removal.
    const AnnotationList copied = m_aCopyAnnotations;
    AnnotationList gone;
    for (const auto& annotation : activeAnnotations())
        if (std::find(copied.begin(), copied.end(), annotation) != copied.end())
            gone.push_back(annotation);
    // With only text selected the cut ends here with a beep: copy() has filled the clipboard, but
    // nothing is taken out of the page.
    if (gone.empty()) {
        QApplication::beep();
        return;
    }
    for (const auto& annotation : gone) {
        // The hover reference is dropped before the removal, so the view does not keep pointing at
        // an annotation that has left the page.
        if (hoverAnnotation() == annotation)
            setHoverAnnotation(nullptr);
        // m_aCopyAnnotations still holds the annotation after this, which is what lets a later
        // paste duplicate it.
        removeAnnotation(annotation);
        undoManager().setActionName(appLocalizedString(QStringLiteral("Remove Note"), QStringLiteral("Undo action name")));
    }
    removeActiveAnnotations(gone);
}

void TPDFListView::paste()
{
    if (!mayEdit("paste"))
        return;
    const auto page = currentPage();
    if (!page)
        return;
    // A plain paste lands at the middle of what the view shows.
    menuPointPaste(convertPointToPage(QRectF(rect()).center(), page), page, false);
}

// Remembered annotations come first, then clipboard text, then a clipboard picture; while the list
// holds something, the clipboard is not read. For remembered annotations the point matters only
// when atPoint is set, because a plain paste works from their own bounds.
void TPDFListView::menuPointPaste(const QPointF& point, const std::shared_ptr<TPDFPage>& page, bool atPoint)
{
    if (m_hideNotes || !page) {
        QApplication::beep();
        return;
    }
    int64_t n = 0;
    // Raised before use, so a count of 0 makes the first plain paste land 3 points off its source
    // and the second one 6. A paste at a point keeps n at 0.
    if (!atPoint)
        n = ++m_copyCount;
    const double margin = TPDFListViewConfig::defaultManager().annotationBorderOffset;
    const QRectF displayBounds = page->boundsForBox(displayBox());
    const QRectF cropBounds = page->boundsForBox(1);
    const auto document = this->document();
    const QString addNote = appLocalizedString(QStringLiteral("Add Note"), QStringLiteral("Undo action name"));

    if (!m_aCopyAnnotations.empty()) {
        // The old selection is dropped first, because each pasted annotation is added to the
        // selection and only the new ones should be in it at the end.
        updateActiveAnnotationsWithoutDelegate({});
        // The union of the source bounds, used to keep the annotations in the same arrangement
        // when they are pasted at a point.
        QRectF group;
        for (const auto& source : m_aCopyAnnotations)
            group = group.isNull() ? source->bounds() : group.united(source->bounds());
        // Each new annotation on the page is turned as its source is and selected.
        const auto finish = [&](const std::shared_ptr<TPDFAnnotation>& made, int64_t rotation) {
            if (rotation != 0)
                made->updateAnnotationRotation(rotation);
            addActiveAnnotations({made});
            undoManager().setActionName(addNote);
            setNeedsDisplayAnnotationViewForPage(page);
        };
        for (const auto& source : m_aCopyAnnotations) {
            const QRectF s = source->bounds();
            QRectF r;
            if (atPoint) {
                // Each keeps its distance from the group's corner and is lowered by its own
                // height. With the point (200, 300), a group at (50, 100) and a source at (70,
                // 120) of 40 × 20, the result is (220, 300). A single source hangs with its upper
                // left corner on the point, as page y grows upwards.
                r = QRectF(point.x() + (s.x() - group.x()), point.y() + (s.y() - group.y()) - s.height(), s.width(), s.height());
                // A single stamp is centred on the point instead: 40 × 20 at (200, 300) begins at
                // (180, 290).
                if (m_aCopyAnnotations.size() == 1 && std::dynamic_pointer_cast<TPDFStampAnnotation>(source))
                    r.moveTo(point.x() - s.width() / 2, point.y() - s.height() / 2);
                r = keptAboveAndLeftOf(constrainRectInBounds(margin, r, displayBounds), cropBounds);
            } else {
                // Page y grows upwards, so the negative shift goes down: a source at (100, 500)
                // with n = 1 lands at (103, 497). This branch does not fit the result to the page.
                r = s.translated(3 * n, -3 * n);
            }
            // A fill-and-sign mark comes back as a new mark of its type with its line style; its
            // appearance is drawn once it is on the page.
            if (const auto* mark = dynamic_cast<const TPDFSelfSignMark*>(source.get())) {
                auto made = CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, mark->annotationType());
                if (!made)
                    continue;
                made->setBounds(r);
                made->setLineAnnotationWidth(mark->lineAnnotationWidth());
                made->setLineOpacity(mark->lineOpacity());
                made->setLineColor(mark->lineColor());
                addAnnotation(made, page);
                made->updateAppearanceStream();
                finish(made, 0);
                continue;
            }
            if (auto* stamp = dynamic_cast<TPDFListStampAnnotation*>(source.get())) {
                // A stamp that cannot be rebuilt is passed over, and the loop goes on with the
                // other sources.
                if (auto made = pastedListStamp(*stamp, r, document)) {
                    addAnnotation(made, page);
                    finish(made, stamp->annotationRotation());
                }
                continue;
            }
            // A table lands on its source, with grid strokes of its own.
            if (auto* table = dynamic_cast<ZQTableAnnotation*>(source.get())) {
                auto made = ZQTableAnnotation::tableCopy(*table, document);
                if (!made)
                    continue;
                addAnnotation(made, page);
                made->refreshDocumentStrokes();
                TPDFAnnotationExtension::registerUserName(*made);
                // The present selection is read back and extended, so annotations pasted earlier
                // in this loop stay selected. Tables do this themselves because they do not go
                // through finish().
                AnnotationList active = activeAnnotations();
                active.push_back(made);
                updateActiveAnnotationsWithoutDelegate(active);
                undoManager().setActionName(addNote);
                setNeedsDisplayAnnotationViewForPage(page);
                continue;
            }
            auto made = source->copy();
            if (!made)
                continue;
            // Taken after r has been fitted to the page, so the points below move by the same
            // corrected amount as the bounds. From (100, 500) to (103, 497) the offset is (3, -3),
            // and a line start at (110, 510) goes to (113, 507).
            const QPointF offset = r.topLeft() - s.topLeft();
            made->setBounds(r);
            if (auto* line = dynamic_cast<TPDFLineAnnotation*>(made.get())) {
                const auto* from = static_cast<const TPDFLineAnnotation*>(source.get());
                // The end points are read from the source and not from the copy, whose bounds have
                // just been set. Any effect of setBounds() on them is overwritten.
                line->setStartPoint(from->startPoint() + offset);
                line->setEndPoint(from->endPoint() + offset);
            } else if (auto* polygon = dynamic_cast<TPDFPolygonAnnotation*>(made.get())) {
                // The source's list is put back first, so that movePoints() applies the offset
                // exactly once.
                polygon->setSavePoints(static_cast<const TPDFPolygonAnnotation*>(source.get())->savePoints());
                movePoints(*polygon, offset);
            } else if (auto* polyline = dynamic_cast<TPDFPolylineAnnotation*>(made.get())) {
                polyline->setSavePoints(static_cast<const TPDFPolylineAnnotation*>(source.get())->savePoints());
                movePoints(*polyline, offset);
            } else if (auto* link = dynamic_cast<TPDFLinkAnnotation*>(made.get())) {
                const auto* from = static_cast<const TPDFLinkAnnotation*>(source.get());
                // An address takes precedence; the destination is carried over only for a link
                // without one.
                if (const auto url = from->URL())
                    link->setURL(url);
                else if (const auto destination = from->destination())
                    link->setDestination(destination);
            }
            addAnnotation(made, page);
            // Fields are renamed and everything else is checked for a measurement. Both happen
            // before finish(), so the annotation is complete when it gets selected.
            if (auto* widget = dynamic_cast<TPDFWidgetAnnotation*>(made.get()))
                renamePastedField(*widget, page, *this);
            else
                takeMeasurement(*made, *source);
            finish(made, source->annotationRotation());
        }
        // The clipboard is not tried after this, even if every source was passed over.
        return;
    }

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText()) {
        const QString text = data->text();
        if (text.isEmpty())
            return;
        auto box = TPDFAnnotationExtension::initWithPDFListViewNoteWith<TPDFFreeTextAnnotation>(document);
        if (!box)
            return;
        const QRectF pageBounds = page->bounds();
        const QFontMetricsF metrics(box->font());
        // The text wraps at the right edge of the page: with the edge at 600 and the point at 450
        // it has 150 points. The minimum of 1 keeps the width positive when the point lies at or
        // beyond the edge.
        const double width = std::max(1.0, pageBounds.right() - point.x());
        // The height limit is practically endless, so only the width makes the text wrap and the
        // measured height covers all its lines.
        const QRectF measured =
            metrics.boundingRect(QRectF(0, 0, width, std::numeric_limits<float>::max()), Qt::TextWordWrap, text);
        QRectF r(point.x(), point.y() - measured.height(), measured.width(), measured.height());
        r = constrainRectInBounds(margin, r, displayBounds);
        // The shift comes after the margin was applied and can push the box out again, so the last
        // fitting below has to work on the shifted rectangle.
        r.translate(3 * m_copyCount, -3 * m_copyCount);
        r = keptAboveAndLeftOf(r, pageBounds);
        box->setBounds(r);
        box->setContents(text);
        addAnnotation(box, page);
        setNeedsDisplayAnnotation(box);
        undoManager().setActionName(addNote);
        addActiveAnnotations({box});
        return;
    }
    // A picture comes back as an image stamp a little further on at every plain paste.
    const QImage image = data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull()) {
        QApplication::beep();
        return;
    }
    // The shift is made in page units, where down is negative, and the result is converted back to
    // a view point for the call. The second plain paste is thus 6 page points to the right and
    // down, whatever the zoom.
    addAnnotationWithImage(image, convertPointFromPage(QPointF(point.x() + 3 * n, point.y() - 3 * n), page));
}

void TPDFListView::selectAll()
{
    // Content editing selects its own areas.
    if (isEditing())
        return;
    // The whole document's text, as the key does: the kit reads it off the GUI thread.
    TPDFView::selectAll();
}
