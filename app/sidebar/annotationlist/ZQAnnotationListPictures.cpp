#include "sidebar/annotationlist/ZQAnnotationListPictures.h"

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
#include "queues/CTaskQueueManager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>

#include <utility>

namespace {
// Rows show pictures 56 points high: twice that covers a high-density screen.
constexpr int kMaxSide = 224;
// How long the list must be still before pictures are drawn.
constexpr int kSettleMs = 60;
// Pictures waiting to be drawn, at most: more than any list shows at once.
constexpr size_t kWaitingKept = 128;

// The same annotation, even after it went.
bool sameOwner(const std::weak_ptr<TPDFAnnotation>& a, const std::weak_ptr<TPDFAnnotation>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}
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

std::optional<QImage> ZQAnnotationListPictures::pictureFor(const std::shared_ptr<TPDFAnnotation>& annotation,
                                                           QObject* receiver, Delivery delivered)
{
    if (!annotation || !hasPicture(annotation.get()))
        return std::nullopt;
    const TPDFAnnotation* key = annotation.get();
    // An address can be reused by a later annotation: the weak reference tells them apart.
    if (Entry* entry = m_cache.object(key); entry && entry->annotation.lock() == annotation)
        return entry->image;
    auto at = m_pending.find(key);
    const bool drawing = at != m_pending.end() && sameOwner(at->second.annotation, annotation);
    if (!drawing)
        at = m_pending.insert_or_assign(key, Pending{annotation, {}}).first;
    if (delivered)
        at->second.deliveries.emplace_back(receiver, std::move(delivered));
    if (drawing)
        return std::nullopt;
    // Drawn once the list has been still for a moment, one at a time: a row's engine reads
    // would otherwise wait behind the pictures the rows before it asked for, and a scroll
    // waits for every row it shows.
    m_toDraw.push_back({key, annotation});
    // A long scroll asks for many more pictures than stay on screen: the oldest are let go
    // (asked for again when their rows come back).
    if (m_toDraw.size() > kWaitingKept) {
        const auto [oldKey, oldWeak] = m_toDraw.front();
        m_toDraw.erase(m_toDraw.begin());
        if (const auto old = m_pending.find(oldKey); old != m_pending.end() && sameOwner(old->second.annotation, oldWeak))
            m_pending.erase(old);
    }
    if (!m_settle) {
        m_settle = new QTimer(QCoreApplication::instance());
        m_settle->setSingleShot(true);
        m_settle->setInterval(kSettleMs);
        QObject::connect(m_settle, &QTimer::timeout, [] { shared().drawNext(); });
    }
    m_settle->start();
    return std::nullopt;
}

void ZQAnnotationListPictures::clear()
{
    m_cache.clear();
    // A drawing under way shows the annotation and its page as they were: what waits for it is
    // drawn again.
    ++m_generation;
    m_toDraw.clear();
    for (const auto& [key, pending] : m_pending)
        m_toDraw.push_back({key, pending.annotation});
    if (!m_toDraw.empty() && m_settle)
        m_settle->start();
}

void ZQAnnotationListPictures::drawNext()
{
    if (m_drawing || m_toDraw.empty())
        return;
    // The latest asked for first: those are the rows on screen now.
    const auto [key, weak] = m_toDraw.back();
    m_toDraw.pop_back();
    m_drawing = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double scale = screen ? screen->devicePixelRatio() : 1.0;
    CTaskQueueManager::sharedManager()->submitAsyncTask([weak, key, scale, generation = m_generation] {
        QImage image;
        int turn = 0;
        if (const std::shared_ptr<TPDFAnnotation> shown = weak.lock())
            image = draw(*shown, scale, turn);
        // Made small and upright off the engine queue: the queue is only for the engine.
        QThreadPool::globalInstance()->start([key, weak, image, turn, generation]() mutable {
            image = upright(std::move(image), turn);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [key, weak, image, generation] { shared().drawn(key, weak, image, generation); },
                Qt::QueuedConnection);
        });
    });
}

QImage ZQAnnotationListPictures::draw(TPDFAnnotation& annotation, double scale, int& turn)
{
    // The list keeps only its small copy: an appearance the page view had not kept already is
    // not kept on the annotation either, so scrolling a long list holds no full-size images.
    QImage image = annotation.apImage();
    if (image.isNull()) {
        annotation.drawAppearanceStreamWithScale(scale);
        image = annotation.apImage();
        annotation.setApImage(QImage(), 0);
    }
    const auto page = annotation.page();
    turn = page ? int(page->rotation()) : 0;
    return image;
}

QImage ZQAnnotationListPictures::upright(QImage image, int turn)
{
    if (!image.isNull() && (image.width() > kMaxSide || image.height() > kMaxSide))
        image = image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (turn != 0 && !image.isNull())
        image = ZQImageUtilities::zq_rotated(image, -double(turn)).value_or(image);
    return image;
}

void ZQAnnotationListPictures::drawn(const TPDFAnnotation* key, const std::weak_ptr<TPDFAnnotation>& drawnFor,
                                     const QImage& image, uint64_t generation)
{
    m_drawing = false;
    // The next one, unless the list is moving again.
    if (!m_settle || !m_settle->isActive())
        drawNext();
    if (generation != m_generation)
        return;
    // A drawing for an annotation that went, whose address a newer one took, is not the newer's.
    const auto at = m_pending.find(key);
    if (at == m_pending.end() || !sameOwner(at->second.annotation, drawnFor))
        return;
    Pending pending = std::move(at->second);
    m_pending.erase(at);
    const std::shared_ptr<TPDFAnnotation> annotation = pending.annotation.lock();
    if (!annotation)
        return;
    m_cache.insert(key, new Entry{annotation, image});
    for (auto& [receiver, delivered] : pending.deliveries)
        if (receiver)
            delivered(image);
}
