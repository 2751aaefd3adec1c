// Saved hand signatures placed at a view point, the names of the custom stamp editor's marks
// and the fitting of a text box to its text.

#include "pdfview/TPDFListView.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/extensions/TPDFInkAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListViewPlacement.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "annotations/stamps/ZQAnnotationStamp.h"
#include "annotations/stamps/ZQSignature.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>

#include <cmath>
#include <limits>

QString& TPDFListView::_isCustomStampType()
{
    static QString name = QStringLiteral("isCustomStampType");
    return name;
}

QString& TPDFListView::_customStampAnnotationType()
{
    static QString name = QStringLiteral("customStampAnnotationType");
    return name;
}

QString& TPDFListView::_customStampTextValue()
{
    static QString name = QStringLiteral("customStampTextValue");
    return name;
}

QRectF TPDFListView::getValidFreetText(const std::shared_ptr<TPDFAnnotation>& annotation, const QRectF& rect) const
{
    const auto* box = dynamic_cast<const TPDFFreeTextAnnotation*>(annotation.get());
    if (!box)
        return rect;
    QString text = box->contents();
    if (text.isEmpty())
        text = QStringLiteral(" ");
    int flags = Qt::TextWordWrap;
    switch (box->alignment()) {
    case 1: flags |= Qt::AlignRight; break;
    case 2: flags |= Qt::AlignHCenter; break;
    default: flags |= Qt::AlignLeft; break;
    }
    // Measured at 72 dots an inch, where a point of the font is a unit of the page.
    QImage inPoints(1, 1, QImage::Format_ARGB32);
    inPoints.setDotsPerMeterX(int(std::lround(72 / 0.0254)));
    inPoints.setDotsPerMeterY(int(std::lround(72 / 0.0254)));
    const QFontMetricsF metrics(box->cAnfont().value_or(QFont()), &inPoints);
    const double unlimited = double(std::numeric_limits<float>::max());
    const QRectF measured = metrics.boundingRect(QRectF(0, 0, rect.width(), unlimited), flags, text);
    QRectF fitted = rect;
    // The top edge stays: in page space (y up) the box grows or shrinks downwards.
    if (measured.height() != rect.height()) {
        fitted.moveTop(rect.y() - (measured.height() - rect.height()));
        fitted.setHeight(measured.height());
    }
    fitted.setWidth(measured.width());
    return fitted;
}

// --- saved hand signatures at a view point ---

void TPDFListView::addAnnotationWithSignature(const std::shared_ptr<ZQSignature>& signature, const QPointF& center)
{
    setToolMode(0);
    const auto document = this->document();
    const bool hadSelection = currentSelection() != nullptr;
    QPointF c = center;
    const auto page = placementPage(c);
    // A signature with nothing to show (a drawn one without strokes, another without its
    // picture) would become an empty annotation: nothing is placed.
    const bool drawn = signature && signature->signatureType() != ZQSignature::Typed &&
                       signature->signatureType() != ZQSignature::Image;
    const bool empty = !signature || (drawn ? signature->paths().isEmpty() : signature->pathsImage().isNull());
    if (!page || !document || empty) {
        QApplication::beep();
        return;
    }
    const QSizeF size = placementSize(TPDFListViewPlacedKind::Signature, signature->pathsImage().deviceIndependentSize());
    QRectF placed = placementRect(convertPointToPage(c, page), size, page->rotation(), page->boundsForBox(displayBox()));
    placed = placementWithoutSize(placed, hadSelection);
    placed = cascadedPlacement(placed, m_lastAddAnnotationPoint, page->boundsForBox(kTPDFDisplayBoxMediaBox).width());
    m_lastAddAnnotationPoint = placed.topLeft();

    std::shared_ptr<TPDFAnnotation> made;
    if (!drawn) {
        auto stamp = std::make_shared<ZQAnnotationStamp>();
        if (!stamp->initWithDocument(document)) {
            QApplication::beep();
            return;
        }
        stamp->setRect(placed);
        stamp->setImage(signature->pathsImage());
        made = stamp;
    } else {
        auto ink = TPDFInkAnnotationExtension::initWithPDFListViewNoteWith(document);
        if (!ink) {
            QApplication::beep();
            return;
        }
        ink->setBounds(placed);
        // The strokes become one path, the first with each further one appended in order.
        const QList<ZQSignature::Path>& paths = signature->paths();
        {
            QPainterPath combined = paths.front().path;
            for (qsizetype i = 1; i < paths.size(); ++i)
                combined.addPath(paths[i].path);
            ink->addBezierPath(combined);
            TPDFBorder border = ink->border();
            border.lineWidth = paths.front().lineWidth;
            ink->setBorder(border);
            // Written as one stroke of each part of the path: joined into one, the pen would
            // run from the end of each stroke to the start of the next.
            TPDFInkAnnotation::Strokes strokes;
            for (const QPolygonF& part : combined.toSubpathPolygons()) {
                QList<QPointF> stroke;
                for (const QPointF& p : part)
                    stroke.push_back(p + placed.topLeft());
                if (!stroke.isEmpty())
                    strokes.push_back(stroke);
            }
            ink->setPaths(strokes);
        }
        ink->setColor(signature->signatureColor());
        made = ink;
    }
    made->setModificationDate(QDateTime::currentDateTime());
    TPDFAnnotationExtension::registerUserName(*made);
    addAnnotation(made, page);
    undoManager().setActionName(appLocalizedString(kAddNoteActionName));
}

void TPDFListView::addAnnotationWithSignature(const std::shared_ptr<ZQSignature>& signature)
{
    addAnnotationWithSignature(signature, QPointF(mapFromGlobal(QCursor::pos())));
}
