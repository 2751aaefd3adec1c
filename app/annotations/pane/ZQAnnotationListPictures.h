#pragma once

#include <QCache>
#include <QImage>

#include <memory>
#include <optional>

class TPDFAnnotation;

// The pictures rows show for stamps, signatures, ink and shapes, upright on turned pages and
// kept for the rows that come back into view. GUI thread.
class ZQAnnotationListPictures {
public:
    static ZQAnnotationListPictures& shared();
    // None for the kinds shown as text only.
    std::optional<QImage> pictureFor(const std::shared_ptr<TPDFAnnotation>& annotation);
    // Whether the kind has a picture at all.
    static bool hasPicture(const TPDFAnnotation* annotation);
    void clear() { m_cache.clear(); }

private:
    struct Entry {
        std::weak_ptr<TPDFAnnotation> annotation;
        QImage image;
    };
    QCache<const TPDFAnnotation*, Entry> m_cache{256};
};
