#pragma once

#include <QCache>
#include <QImage>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QObject;
class QTimer;
class TPDFAnnotation;

// The pictures rows show for stamps, signatures, ink and shapes, upright on turned pages and
// kept for the rows that come back into view. They are drawn on the engine queue, one at a time
// once the list is still, so a long list scrolls without waiting for them; the members are the
// GUI thread's.
class ZQAnnotationListPictures {
public:
    using Delivery = std::function<void(const QImage& picture)>;

    static ZQAnnotationListPictures& shared();
    // The kept picture, at once. None for the kinds shown as text only, and while the picture
    // is being drawn: `delivered` gets it on the GUI thread once drawn (a null image when nothing
    // could be drawn), unless `receiver` went meanwhile.
    std::optional<QImage> pictureFor(const std::shared_ptr<TPDFAnnotation>& annotation, QObject* receiver,
                                     Delivery delivered);
    // Whether the kind has a picture at all.
    static bool hasPicture(const TPDFAnnotation* annotation);
    // Forgets every picture; those being drawn or waited for are drawn again.
    void clear();

private:
    struct Entry {
        std::weak_ptr<TPDFAnnotation> annotation;
        QImage image;
    };
    struct Pending {
        std::weak_ptr<TPDFAnnotation> annotation;
        std::vector<std::pair<QPointer<QObject>, Delivery>> deliveries;
    };
    // On the engine queue: the appearance at `scale` pixels a point, and the page's turn.
    static QImage draw(TPDFAnnotation& annotation, double scale, int& turn);
    // Off the GUI thread and the engine queue: the picture small and upright.
    static QImage upright(QImage image, int turn);
    // Queues the drawing of the latest picture asked for, unless one is being drawn.
    void drawNext();
    void drawn(const TPDFAnnotation* key, const std::weak_ptr<TPDFAnnotation>& drawnFor, const QImage& image,
               uint64_t generation);

    QCache<const TPDFAnnotation*, Entry> m_cache{256};
    std::unordered_map<const TPDFAnnotation*, Pending> m_pending;
    std::vector<std::pair<const TPDFAnnotation*, std::weak_ptr<TPDFAnnotation>>> m_toDraw;
    bool m_drawing = false;
    // Counts the clears: a drawing begun before one is not kept.
    uint64_t m_generation = 0;
    // Restarted by every picture asked for; the drawing starts when it runs out.
    QPointer<QTimer> m_settle;
};
