// Placing a new image stamp where the user points, and repeating stamps and signatures on other
// pages.

#include "pdfview/TPDFListView.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListViewPlacement.h"
#include "pdfview/TPDFOpenDocumentSetups.h"
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "text/TPDFSelection.h"

#include <QApplication>
#include <QCursor>

QRectF TPDFListView::borderBoundsWithImage(const QRectF& rect, const QImage& image)
{
    if (image.isNull() || rect.isEmpty())
        return rect;
    // Only the picture's proportions matter: a square image in a 200 × 100 rectangle gives 100 ×
    // 100. The rectangle's origin is kept, so the spare room is left on the far sides rather than
    // shared around the picture.
    const QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
    return QRectF(rect.topLeft(), size);
}

// Finds the page to place on and rewrites center to a view point that belongs with it. A point
// outside the view or off every page gives way to the view's centre, and if that finds nothing, to
// the middle of the current page. The caller must therefore convert the changed center, not the
// point it started with.
std::shared_ptr<TPDFPage> TPDFListView::placementPage(QPointF& center)
{
    std::shared_ptr<TPDFPage> page;
    if (rect().contains(center.toPoint()))
        page = pageForPoint(center, false);
    if (!page) {
        center = QRectF(rect()).center();
        page = pageForPoint(center, true);
    }
    // The page's centre is turned into view coordinates because the caller converts center back to
    // the page itself.
    if (!page && document() && (page = currentPage()))
        center = convertPointFromPage(page->boundsForBox(displayBox()).center(), page);
    return page;
}

void TPDFListView::addAnnotationWithImage(const QImage& image, const QPointF& center)
{
    const auto document = this->document();
    const bool hadSelection = currentSelection() != nullptr;
    QPointF c = center;
    const auto page = placementPage(c);
    if (!page || !document || image.isNull()) {
        QApplication::beep();
        return;
    }
    // Uses the size in device-independent units: an image of 800 × 400 pixels at ratio 2 counts as
    // 400 × 200 and is placed at half that, 200 × 100.
    const QSizeF size = placementSize(TPDFListViewPlacedKind::Image, image.deviceIndependentSize());
    QRectF placed = placementRect(convertPointToPage(c, page), size, page->rotation(), page->boundsForBox(displayBox()));
    placed = placementWithoutSize(placed, hadSelection);
    // After the first placement this takes its position from the stored point, not from the click,
    // so repeated images step down and to the right instead of covering each other. The result
    // must be stored again below for the next step.
    placed = cascadedPlacement(placed, m_lastAddAnnotationPoint, page->boundsForBox(kTPDFDisplayBoxMediaBox).width());
    m_lastAddAnnotationPoint = placed.topLeft();
    auto stamp = std::make_shared<TPDFStampAnnotation>();
    if (!stamp->initWithDocument(document, image)) {
        QApplication::beep();
        return;
    }
    // The proportions are fitted only now, after cascading. The origin does not change, so the
    // point stored above still matches the stamp's.
    stamp->setBounds(borderBoundsWithImage(placed, image));
    TPDFAnnotationExtension::registerUserName(*stamp);
    addAnnotation(stamp, page);
    undoManager().setActionName(appLocalizedString(kAddNoteActionName));
    updateActiveAnnotations({stamp});
}

// Repeats a stamp or signature on the pages listed by number, counted from 1. Entries that are not
// usable are skipped, while a source that cannot be copied ends the whole call, since it would
// fail for the other pages as well.
void TPDFListView::zq_applyAnnotation(const std::shared_ptr<TPDFAnnotation>& source, const QVariantList& pages)
{
    const auto document = this->document();
    if (!source || !document)
        return;
    const auto sourcePage = source->page();
    // 0 when the source has no page. No valid entry can equal that, so no page is then left out as
    // the source's own.
    const uint64_t ownNumber = sourcePage ? document->indexForPage(sourcePage) + 1 : 0;
    for (const QVariant& entry : pages) {
        bool isNumber = false;
        const qlonglong k = entry.toLongLong(&isNumber);
        // toLongLong also succeeds on text such as "3", so strings are turned away by their type.
        if (!isNumber || entry.typeId() == QMetaType::QString)
            continue;
        if (k < 1 || uint64_t(k) > document->pageCount() || uint64_t(k) == ownNumber)
            continue;
        const auto page = document->pageAtIndex(uint64_t(k - 1));
        std::shared_ptr<TPDFAnnotation> copy;
        if (auto* stamp = dynamic_cast<TPDFStampAnnotation*>(source.get())) {
            if (stamp->stampImage().isNull())
                return;
            copy = source->copy();
        } else if (auto* signature = dynamic_cast<TPDFSignatureAnnotation*>(source.get())) {
            // A signature is built anew from its picture instead of through copy(), so only what
            // is set here and below carries over.
            auto made = std::make_shared<TPDFSignatureAnnotation>();
            if (!made->initWithDocument(document))
                return;
            made->setImage(signature->signImage());
            copy = made;
        } else {
            return;
        }
        if (!copy)
            return;
        TPDFAnnotationExtension::setBorderStyle(*copy, TPDFAnnotationExtension::borderStyle(*source));
        // The saved source rectangle takes precedence over the current bounds whenever it is not
        // empty.
        const QRectF saved = source->saveSourceRect();
        copy->setBounds(saved.isEmpty() ? source->bounds() : saved);
        addAnnotation(copy, page);
        // Adding stamps the current author and time: the copy keeps the source's.
        copy->setUserName(source->userName());
        if (const auto date = source->modificationDate())
            copy->setModificationDate(*date);
        copy->setOpacity(source->opacity());
        const int64_t pageRotation = sourcePage ? sourcePage->rotation() : 0;
        // The rotation is passed on relative to the source's page: a stamp at 180 on a page turned
        // 90 gives 90. The result can be negative, as with 0 on that same page.
        copy->updateAnnotationRotation(source->annotationRotation() - pageRotation);
        setNeedsDisplayAnnotation(copy);
        setNeedsDisplayForPage(page);
    }
}

QImage TPDFListView::imageWithoutNearWhiteBackground(const QImage& image)
{
    if (image.isNull())
        return {};
    // The work is done at the logical size, so a picture of 800 × 400 pixels at ratio 2 is cut as
    // 400 × 200 pixels and loses the extra detail.
    const QSize points = image.deviceIndependentSize().toSize();
    QImage bitmap = image.convertToFormat(QImage::Format_RGB32).scaled(points);
    if (bitmap.isNull())
        return {};
    // The pass through Format_RGB32 has dropped the source's own alpha, so each pixel ends either
    // fully clear or fully opaque. The format here is not premultiplied, which lets a plain QRgb
    // with alpha 0 be written straight into the row.
    QImage cut = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cut.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(cut.scanLine(y));
        for (int x = 0; x < cut.width(); ++x) {
            const QRgb p = row[x];
            // All three channels must be above 240: (241, 241, 241) is cleared, but (255, 255,
            // 240), a pale yellow, stays.
            row[x] = (qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240) ? qRgba(qRed(p), qGreen(p), qBlue(p), 0)
                                                                           : qRgba(qRed(p), qGreen(p), qBlue(p), 255);
        }
    }
    return cut;
}

void TPDFListView::addAnnotationWithImage(const QImage& image, const QPointF& center, bool isRemoveBGColor)
{
    setToolMode(0);
    if (!isRemoveBGColor) {
        addAnnotationWithImage(image, center);
        return;
    }
    if (image.isNull()) {
        QApplication::beep();
        return;
    }
    const QImage cut = imageWithoutNearWhiteBackground(image);
    // The cut can be null for a picture whose logical size rounds to nothing, and the original is
    // then placed instead.
    addAnnotationWithImage(cut.isNull() ? image : cut, center);
}

void TPDFListView::addAnnotationWithImage(const QImage& image, bool isRemoveBGColor)
{
    // The cursor may be outside the view; placementPage then falls back to the view's centre.
    addAnnotationWithImage(image, QPointF(mapFromGlobal(QCursor::pos())), isRemoveBGColor);
}

// Builds a markup annotation over the selected text and hands it back. It does not call
// addAnnotation, so putting it on a page is left to the caller, who must also expect null when
// there is no selection or document or when creating it fails.
std::shared_ptr<TPDFAnnotation> TPDFListView::addPDFSelection(const std::shared_ptr<TPDFSelection>& selection,
                                                              int64_t annotationType)
{
    const auto document = this->document();
    if (!selection || !document)
        return nullptr;
    auto markup = std::make_shared<TPDFMarkupAnnotation>();
    if (!markup->initWithDocument(document, markupKindForAnnotationType(annotationType)))
        return nullptr;
    TPDFAnnotationExtension::extensionFor(*markup).applyToolDefaults(*markup);
    QList<QPointF> points;
    // Going line by line gives each line its own quadrilaterals, so a selection over several lines
    // is not covered by one large block. The markup text still comes from the whole selection.
    for (const auto& line : selection->selectionsByLine())
        if (line)
            points += line->transformedQuadPoints();
    markup->setQuadrilateralPoints(points);
    markup->setMarkupText(selection->string());
    return markup;
}

void TPDFListView::setAutoScales(bool value)
{
    // The base class takes the value first, so it is in place by the time record() runs. record()
    // is called even when the value has not changed.
    TPDFView::setAutoScales(value);
    TPDFOpenDocumentSetups::record();
}
