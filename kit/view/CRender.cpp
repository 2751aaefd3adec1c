#include "view/CRender.h"

#include "platform/DispatchQueue.h"
#include "platform/MainQueue.h"
#include "view/CMetalShared.h"
#include "view/CMetalView.h"

#include <QDebug>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <cmath>
#include <mutex>

CRender::~CRender() = default;

bool CRender::isOpenGLAvailable()
{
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
    if (m_maxTextureSize == 0)
        m_maxTextureSize = CMetalShared::maxTextureWidthSupport();
    return m_maxTextureSize;
}

QImage CRender::checkImageRef(const QImage& image, int64_t maxTextureSize)
{
    if (image.isNull() || (image.width() <= maxTextureSize && image.height() <= maxTextureSize))
        return image;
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
    if (std::max(image.width(), image.height()) > CMetalShared::maxTextureWidthSupport())
        return;
    m_highlight = image;
}

bool CRender::tilePassRuns() const
{
    return m_renderSize.width() >= 10 && m_renderSize.height() >= 10 && !m_imageTextures.empty() &&
           m_imageTextures.front().scale == m_renderScale;
}

QSize CRender::intermediateSize() const
{
    const double limit = double(maxTextureSize());
    return QSize(int(std::min(std::floor(m_renderSize.width()), limit)), int(std::min(std::floor(m_renderSize.height()), limit)));
}

void CRender::composeTiles(QImage& intermediate, const std::vector<CImageTileItem>& items)
{
    intermediate.fill(Qt::white);
    QPainter painter(&intermediate);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const CImageTileItem& item : items)
        painter.drawImage(QRectF(item.rect.x() * item.scale, item.rect.y() * item.scale, item.rect.width() * item.scale,
                                 item.rect.height() * item.scale),
                          item.texture);
}

QImage CRender::blend(const QImage& intermediate, const QImage& overlay, bool dark, const QSize& drawable)
{
    QImage frame(drawable, QImage::Format_RGB32);
    if (frame.isNull())
        return frame;
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(QPointF(0, 0), QSizeF(drawable));
    if (!intermediate.isNull())
        painter.drawImage(target, intermediate);
    if (!overlay.isNull()) {
        painter.setCompositionMode(dark ? QPainter::CompositionMode_Screen : QPainter::CompositionMode_Multiply);
        painter.drawImage(target, overlay);
    }
    return frame;
}

void CRender::addCompletion(Completion completion)
{
    if (completion)
        m_completions.push_back(std::move(completion));
}

void CRender::complete()
{
    for (Completion& completion : std::exchange(m_completions, {}))
        orlo::MainQueue::async(std::move(completion));
}

// The frame of the software compositor, painted stretched over the widget.
class CSoftwareRender::FrameView : public QWidget {
public:
    explicit FrameView(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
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

// What the serial queue keeps between passes: the intermediate image. The queue goes first, and
// runs what it holds before it stops, so no pass outlives the image it draws into.
struct CSoftwareRender::Shared {
    QImage intermediate;
    orlo::DispatchQueue queue{QStringLiteral("zev.irevid.metalqueue")};
};

CSoftwareRender::CSoftwareRender(QWidget* parent) : m_view(new FrameView(parent)), m_shared(std::make_unique<Shared>()) {}

CSoftwareRender::~CSoftwareRender()
{
    *m_alive = false;
    delete m_view.data();
}

QWidget* CSoftwareRender::view() const { return m_view; }

void CSoftwareRender::render(Completion completion)
{
    addCompletion(std::move(completion));
    const bool tiles = tilePassRuns();
    const QSize size = intermediateSize();
    std::vector<CImageTileItem> items = tiles ? imageTextures() : std::vector<CImageTileItem>{};
    const QImage overlay = highlightTexture();
    const bool dark = isDarkModel();
    const QSize drawable = m_view ? (QSizeF(m_view->size()) * m_view->devicePixelRatioF()).toSize() : QSize();
    std::weak_ptr<bool> alive = m_alive;
    Shared* shared = m_shared.get();
    shared->queue.async([this, alive, shared, tiles, size, items, overlay, dark, drawable] {
        if (tiles) {
            if (shared->intermediate.size() != size)
                shared->intermediate = QImage(size, QImage::Format_RGB32);
            if (!shared->intermediate.isNull())
                composeTiles(shared->intermediate, items);
        }
        QImage frame = blend(shared->intermediate, overlay, dark, drawable);
        orlo::MainQueue::async([this, alive, frame] {
            if (alive.expired())
                return;
            if (m_view) {
                m_view->frame = frame;
                m_view->update();
            }
            complete();
        });
    });
}

QImage CSoftwareRender::screenImage() { return m_view ? m_view->frame : QImage(); }
