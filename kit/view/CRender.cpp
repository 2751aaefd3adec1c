/*
 * Composes page tiles and a highlight overlay into one frame and picks the OpenGL or the software
 * compositor to do it. The base holds the inputs, the check for an unchanged frame and the waiting
 * completions. The software renderer copies those inputs on the calling thread, runs the tile pass
 * and the blend pass on a pool, then brings the frame back through the main queue. The
 * intermediate image outlives a pass, so a blend without new tiles reuses the last one drawn.
 */
#include "view/CRender.h"

#include "platform/MainQueue.h"
#include "view/CMetalShared.h"
#include "view/CMetalView.h"
#include "view/TPDFPageLayer.h"

#include <QDebug>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <cmath>
#include <mutex>

CRender::~CRender() = default;

bool CRender::isOpenGLAvailable()
{
    // The first call settles the answer for the whole process. It has to come from the
    // application's thread once the application exists, since an early return leaves the answer at
    // false.
    static std::once_flag once;
    static bool available = false;
    std::call_once(once, [] {
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!app || QThread::currentThread() != app->thread())
            return;
        // The offscreen platform draws no window: its frames would never be swapped.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;
        QOpenGLContext context;
        context.setFormat(CMetalView::surfaceFormat());
        if (!context.create())
            return;
        // A created context may have another format than the one asked for, so the real one is
        // checked. Pairs compare the major number first: 4.1 passes, 3.2 does not.
        const QSurfaceFormat format = context.format();
        available = format.version() >= qMakePair(3, 3) && format.profile() == QSurfaceFormat::CoreProfile;
    });
    return available;
}

std::unique_ptr<CRender> CRender::create(QWidget* parent)
{
    if (isOpenGLAvailable())
        return std::make_unique<CMetalRender>(parent);
    return std::make_unique<CSoftwareRender>(parent);
}

int64_t CRender::maxTextureSize() const
{
    // Zero means not asked yet. A limit set beforehand through setMaxTextureSize is kept and the
    // device is not asked.
    if (m_maxTextureSize == 0)
        m_maxTextureSize = CMetalShared::maxTextureWidthSupport();
    return m_maxTextureSize;
}

QImage CRender::checkImageRef(const QImage& image, int64_t maxTextureSize)
{
    if (image.isNull() || (image.width() <= maxTextureSize && image.height() <= maxTextureSize))
        return image;
    // The longer side becomes the limit and the other follows in proportion: 8000 × 2000 with a
    // limit of 4000 gives a factor of 0.5 and 4000 × 1000. The lower bound of 1 keeps a very thin
    // image from rounding to a zero side, which would make it null.
    const double factor = double(maxTextureSize) / std::max(image.width(), image.height());
    const QSize size(std::max(1, int(std::lround(image.width() * factor))), std::max(1, int(std::lround(image.height() * factor))));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage CRender::loadTextureWithCGImage(const QImage& image) const
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return {};
    return checkImageRef(image, maxTextureSize());
}

void CRender::loadAnnotationTextureWithImageRef(const QImage& image)
{
    // Measured against the device's limit, not the one given to setMaxTextureSize. A null image
    // has sides of 0, so it passes and clears the overlay.
    if (std::max(image.width(), image.height()) > CMetalShared::maxTextureWidthSupport())
        return;
    m_highlight = image;
}

bool CRender::tilePassRuns() const
{
    // Only the first tile's scale is looked at, and it must equal the render scale exactly. While
    // the tiles are still those of another scale, the pass is skipped and the earlier intermediate
    // image is stretched instead.
    return m_renderSize.width() >= 10 && m_renderSize.height() >= 10 && !m_imageTextures.empty() &&
           m_imageTextures.front().scale == m_renderScale;
}

QSize CRender::intermediateSize() const
{
    const double limit = double(maxTextureSize());
    // Fractions are cut off before limiting: 1000.7 × 5000.2 with a limit of 4096 gives 1000 ×
    // 4096.
    return QSize(int(std::min(std::floor(m_renderSize.width()), limit)), int(std::min(std::floor(m_renderSize.height()), limit)));
}

void CRender::composeTiles(QImage& intermediate, const std::vector<CImageTileItem>& items)
{
    intermediate.fill(Qt::white);
    QPainter painter(&intermediate);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A tile at (10, 20) sized 100 × 50 with scale 2 lands at (20, 40) sized 200 × 100. The
    // texture is stretched to that rectangle, so one reduced to the texture limit still fills its
    // place. Where tiles overlap, the later one wins.
    for (const CImageTileItem& item : items)
        painter.drawImage(QRectF(item.rect.x() * item.scale, item.rect.y() * item.scale, item.rect.width() * item.scale,
                                 item.rect.height() * item.scale),
                          item.texture);
}

QImage CRender::blend(const QImage& intermediate, const QImage& overlay, bool dark, const QSize& drawable)
{
    // An empty drawable gives a null image, returned before a painter is opened on it.
    QImage frame(drawable, QImage::Format_RGB32);
    if (frame.isNull())
        return frame;
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(QPointF(0, 0), QSizeF(drawable));
    // With no intermediate image yet, the frame stays white beneath the overlay.
    if (!intermediate.isNull())
        painter.drawImage(target, intermediate);
    if (!overlay.isNull()) {
        painter.setCompositionMode(dark ? QPainter::CompositionMode_Screen : QPainter::CompositionMode_Multiply);
        painter.drawImage(target, overlay);
    }
    return frame;
}

bool CRender::isSameFrame(const QSize& drawable)
{
    // Images are compared by cache key, so no pixels are read and none are kept alive here. The
    // call also records the inputs, so asking twice for one frame answers true the second time.
    FrameInputs inputs{{}, m_renderSize, m_renderScale, m_highlight.isNull() ? 0 : m_highlight.cacheKey(), m_isDarkModel, drawable};
    for (const CImageTileItem& item : m_imageTextures)
        inputs.tiles.emplace_back(item.texture.cacheKey(), item.rect, item.scale);
    if (m_lastFrame == inputs)
        return true;
    m_lastFrame = std::move(inputs);
    return false;
}

void CRender::addCompletion(Completion completion)
{
    if (completion)
        m_completions.push_back(std::move(completion));
}

void CRender::complete()
{
    // The list is emptied before anything is queued, so no completion is handed over twice.
    // Queuing also means none runs inside the caller's own call.
    for (Completion& completion : std::exchange(m_completions, {}))
        orlo::MainQueue::async(std::move(completion));
}

// The frame of the software compositor, painted stretched over the widget.
class CSoftwareRender::FrameView : public QWidget {
public:
    explicit FrameView(QWidget* parent) : QWidget(parent)
    {
        // The widget promises to paint every pixel itself, which is why paintEvent fills white
        // when there is no frame.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Mouse events pass through to the widget beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QImage frame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (frame.isNull())
            painter.fillRect(rect(), Qt::white);
        else
            painter.drawImage(QRectF(rect()), frame);
    }
};

// What passes keep between them: the intermediate image, drawn by one pass at a time.
struct CSoftwareRender::Shared {
    std::mutex mutex;
    QImage intermediate;
};

CSoftwareRender::CSoftwareRender(QWidget* parent) : m_view(new FrameView(parent)), m_shared(std::make_shared<Shared>()) {}

CSoftwareRender::~CSoftwareRender()
{
    *m_alive = false;
    // The parent may have deleted the view already; the QPointer is then null and the delete does
    // nothing.
    delete m_view.data();
}

QWidget* CSoftwareRender::view() const { return m_view; }

void CSoftwareRender::render(Completion completion)
{
    // Device pixels: a 400 × 300 view at a ratio of 1.5 gives 600 × 450.
    const QSize drawable = m_view ? (QSizeF(m_view->size()) * m_view->devicePixelRatioF()).toSize() : QSize();
    // Scrolling asks again and again for what is shown already.
    if (isSameFrame(drawable) && m_view && !m_view->frame.isNull()) {
        addCompletion(std::move(completion));
        complete();
        return;
    }
    // Everything the pass needs is copied here, because the members may change on the GUI thread
    // while the pool works.
    const bool tiles = tilePassRuns();
    const QSize size = intermediateSize();
    std::vector<CImageTileItem> items = tiles ? imageTextures() : std::vector<CImageTileItem>{};
    const QImage overlay = highlightTexture();
    const bool dark = isDarkModel();
    const uint64_t generation = ++m_generation;
    std::weak_ptr<bool> alive = m_alive;
    // Low priority, as the page layer's tiles: composing never takes the CPU from the GUI thread.
    TPDFPageLayer::renderPool().start([this, alive, shared = m_shared, tiles, size, items, overlay, dark, drawable,
                                       generation, completion = std::move(completion)] {
        QImage frame;
        {
            // Held through the blend as well, since another pass of this renderer could otherwise
            // redraw the intermediate image while it is being read.
            std::lock_guard lock(shared->mutex);
            if (tiles) {
                // Allocated again only when the size changes. When no tile pass runs, the image
                // keeps its old size and content.
                if (shared->intermediate.size() != size)
                    shared->intermediate = QImage(size, QImage::Format_RGB32);
                if (!shared->intermediate.isNull())
                    composeTiles(shared->intermediate, items);
            }
            frame = blend(shared->intermediate, overlay, dark, drawable);
        }
        // The view and the generation counters are touched only on the main queue. The weak
        // pointer tells whether the renderer still exists before `this` is used; if it is gone,
        // the completion is not called either.
        orlo::MainQueue::async([this, alive, frame, generation, completion] {
            if (alive.expired())
                return;
            // A pass that finished after a newer one shows nothing.
            if (m_view && generation > m_shownGeneration) {
                // If pass 6 is shown before pass 5 arrives, 5 is not above 6 and its frame is
                // dropped, yet its completion still runs.
                m_shownGeneration = generation;
                m_view->frame = frame;
                m_view->update();
            }
            if (completion)
                completion();
        });
    });
}

QImage CSoftwareRender::screenImage() { return m_view ? m_view->frame : QImage(); }
