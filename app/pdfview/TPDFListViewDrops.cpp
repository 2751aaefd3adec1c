// The page view as a drop target: an image file becomes an image stamp where it is dropped;
// colours and line styles show whether the annotation under the pointer takes them.

#include "pdfview/TPDFListView.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "page/TPDFImageFiles.h"
#include "page/TPDFPage.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPage.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace {

// The local files of the drag; none when any entry is not a local file.
QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        // One remote entry rejects the whole drag, so callers see an empty list instead of a
        // partial one.
        if (!url.isLocalFile())
            return {};
        files << url.toLocalFile();
    }
    return files;
}

// These drags carry no file to place. They are judged by the annotation under the pointer, in
// draggingUpdated().
bool isColourLike(const QMimeData* data)
{
    return data && (data->hasColor() || data->hasFormat(TPDFListView::ZQPasteboardTypeLineStyle));
}

QString lowerExtension(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

}  // namespace

const QStringList& TPDFListView::acceptedDropExtensions()
{
    // Photoshop, EPS, Radiance, PICT and SGI files have no reader here and are not taken.
    static const QStringList extensions = {"jpg", "cur", "bmp",  "jpeg", "gif", "png", "tiff",
                                           "tif", "ico", "icns", "tga",  "jp2", "jpc", "pdf"};
    return extensions;
}

int64_t TPDFListView::draggingEntered(const QMimeData* data)
{
    const QStringList files = localFiles(data);
    // Exactly one file with a listed extension is taken. The answer is kept in m_fileDragAccepted
    // because draggingUpdated() reads it on later moves without looking at the files again;
    // leaving or dropping resets it.
    m_fileDragAccepted = files.size() == 1 && acceptedDropExtensions().contains(lowerExtension(files.front()));
    return m_fileDragAccepted ? kDragOperationCopy : kDragOperationNone;
}

bool TPDFListView::annoHitTest(const QPointF& pagePoint, const std::shared_ptr<TPDFAnnotation>& annotation) const
{
    return annotation && annotation->shouldDisplay() && pointInRect(pagePoint, annotation->bounds());
}

int64_t TPDFListView::draggingUpdated(const QMimeData* data, const QPointF& location)
{
    if (!isColourLike(data))
        return m_fileDragAccepted ? kDragOperationCopy : kDragOperationNone;
    const auto page = pageForPoint(location, false);
    if (!page || !page->annotations())
        return kDragOperationNone;
    const QPointF point = convertPointToPage(location, page);
    const auto& annotations = *page->annotations();
    // Walked from the end because the last annotation in the list is the frontmost. A colour is
    // taken by the first one hit; a line style passes through an annotation without a border to
    // the one beneath.
    for (auto it = annotations.rbegin(); it != annotations.rend(); ++it) {
        if (!annoHitTest(point, *it))
            continue;
        if (data->hasColor())
            return kDragOperationGeneric;
        if (TPDFAnnotationExtension::extensionFor(**it).hasBorder(**it))
            return kDragOperationGeneric;
    }
    return kDragOperationNone;
}

void TPDFListView::draggingExited(const QMimeData*)
{
    m_fileDragAccepted = false;
}

// Returns a null image when the file can't be read, which performDragOperation() turns into a
// refused drop. A PDF is represented by the crop box of its first page; a locked or empty one
// gives no image.
QImage TPDFListView::imageForDroppedFile(const QString& path)
{
    if (lowerExtension(path) == QLatin1String("pdf")) {
        const auto pdf = orlo::PDFDocument::open(path);
        if (!pdf || pdf->isLocked() || pdf->pageCount() < 1)
            return {};
        const auto first = pdf->pageAtIndex(0);
        return first ? first->imageForBox(orlo::PDFDisplayBox::CropBox, 2) : QImage();
    }
    if (const QString extension = lowerExtension(path); extension == QLatin1String("jp2") ||
                                                         extension == QLatin1String("jpc"))
        return TPDFImageWithJPEG2000File(path);
    // Qt's allocation limit stays: a huge image is refused, not read.
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a photo taken sideways comes out upright.
    reader.setAutoTransform(true);
    return reader.read();
}

bool TPDFListView::performDragOperation(const QMimeData* data, const QPointF& location, const QObject* source)
{
    // A drag that began in this view is refused, so it can't drop a stamp onto itself.
    if (source == this)
        return false;
    const QStringList files = localFiles(data);
    if (files.isEmpty() || !acceptedDropExtensions().contains(lowerExtension(files.front())))
        return false;
    const QImage image = imageForDroppedFile(files.front());
    const auto page = pageForPoint(location, true);
    // Nothing readable, or nowhere to put it: nothing is placed and the drop is refused.
    if (image.isNull() || !page || !document())
        return false;
    // The box is laid out in view coordinates, starting at the pointer and centred on it
    // vertically: a drop at (100, 200) gives x 100 to 460 and y 155 to 245. Converting it
    // afterwards makes its size on the page depend on the zoom.
    const QRectF inView(location.x(), location.y() - 45, 360, 90);
    const QRectF rect = convertRectToPage(inView, page);
    auto stamp = std::make_shared<TPDFStampAnnotation>();
    if (!stamp->initWithDocument(document(), image))
        return false;
    // The bounds are set before the stamp joins the page. Its changes are watched from then on, so
    // setting them later could record a separate undo step.
    stamp->setBounds(borderBoundsWithImage(rect, image));
    addAnnotation(stamp, page);
    undoManager().setActionName(appLocalizedString(kAddNoteActionName));
    updateActiveAnnotations({stamp});
    setNeedsDisplayAnnotation(stamp);
    return true;
}

void TPDFListView::dragEnterEvent(QDragEnterEvent* event)
{
    // A colour or line style is accepted here although draggingEntered() answers none: Qt sends
    // move events only after an accepted enter, and the moves decide whether the annotation under
    // the pointer takes it.
    if (draggingEntered(event->mimeData()) != kDragOperationNone || isColourLike(event->mimeData())) {
        event->setDropAction(isColourLike(event->mimeData()) ? Qt::LinkAction : Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TPDFListView::dragMoveEvent(QDragMoveEvent* event)
{
    const int64_t operation = draggingUpdated(event->mimeData(), event->position());
    if (operation == kDragOperationNone) {
        event->ignore();
        return;
    }
    event->setDropAction(operation == kDragOperationCopy ? Qt::CopyAction : Qt::LinkAction);
    event->accept();
}

void TPDFListView::dragLeaveEvent(QDragLeaveEvent* event)
{
    draggingExited(nullptr);
    event->accept();
}

void TPDFListView::dropEvent(QDropEvent* event)
{
    const bool placed = performDragOperation(event->mimeData(), event->position(), event->source());
    // Reset whether or not the drop succeeded, since no leave event follows a drop and the next
    // drag must start unaccepted.
    m_fileDragAccepted = false;
    if (placed)
        event->acceptProposedAction();
    else
        event->ignore();
}
