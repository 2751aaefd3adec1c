#include "annotations/pane/ZQAnnotationListPictures.h"

#include "widgets/ZQImageUtilities.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "page/TPDFPage.h"

namespace {
// Rows show pictures 56 points high: twice that covers a high-density screen.
constexpr int kMaxSide = 224;
}  // namespace

ZQAnnotationListPictures& ZQAnnotationListPictures::shared()
{
    static ZQAnnotationListPictures pictures;
    return pictures;
}

bool ZQAnnotationListPictures::hasPicture(const TPDFAnnotation* a)
{
    return dynamic_cast<const TPDFStampAnnotation*>(a) || dynamic_cast<const TPDFSignatureAnnotation*>(a) ||
           dynamic_cast<const TPDFInkAnnotation*>(a) || dynamic_cast<const TPDFLineAnnotation*>(a) ||
           dynamic_cast<const TPDFCircleAnnotation*>(a) || dynamic_cast<const TPDFSquareAnnotation*>(a) ||
           dynamic_cast<const TPDFPolygonAnnotation*>(a) || dynamic_cast<const TPDFPolylineAnnotation*>(a);
}

std::optional<QImage> ZQAnnotationListPictures::pictureFor(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (!annotation || !hasPicture(annotation.get()))
        return std::nullopt;
    // An address can be reused by a later annotation: the weak reference tells them apart.
    if (Entry* entry = m_cache.object(annotation.get()); entry && entry->annotation.lock() == annotation)
        return entry->image;
    QImage image;
    {
        // The list keeps only its small copy: an appearance the page view had not kept already is
        // not kept on the annotation either, so scrolling a long list holds no full-size images.
        const bool wasKept = !annotation->apImage().isNull();
        auto* stamp = dynamic_cast<TPDFStampAnnotation*>(annotation.get());
        image = stamp ? stamp->stampImage() : annotation->anntationImage();
        if (!wasKept)
            annotation->setApImage(QImage(), 0);
    }
    if (!image.isNull() && (image.width() > kMaxSide || image.height() > kMaxSide))
        image = image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const auto page = annotation->page();
    if (page && page->rotation() != 0 && !image.isNull())
        image = ZQImageUtilities::zq_rotated(image, -double(page->rotation())).value_or(image);
    m_cache.insert(annotation.get(), new Entry{annotation, image});
    return image;
}
