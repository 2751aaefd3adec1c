#pragma once

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class QWidget;

// A tile handed to the compositor: its texture (the tile image fitted to the texture limit),
// its place in the drawn area in points from the area's top left, and the render scale the
// tile was made for.
struct CImageTileItem {
    QImage texture;
    QRectF rect;
    double scale = 0;
};

// Composes the visible part of one page from its tiles and shows it. Two passes: the tile pass
// draws every tile at `rect × scale` into an intermediate image of the render size (limited to
// the texture limit) over white; the blend pass stretches it over the view and blends the
// highlight overlay in, multiplied (white leaves the page), or screened in dark mode (black
// leaves it). `render` returns at once and calls its completion once, on the main queue.
// Everything is called from the GUI thread.
class CRender {
public:
    using Completion = std::function<void()>;

    virtual ~CRender();
    // An OpenGL 3.3 core compositor where such a context can be made, else the software one.
    static std::unique_ptr<CRender> create(QWidget* parent);
    // True when an OpenGL 3.3 core context can be made on this display (asked once).
    static bool isOpenGLAvailable();

    // The widget that shows the frame, a child of the parent given at creation.
    virtual QWidget* view() const = 0;
    virtual bool isOpenGL() const = 0;
    virtual void render(Completion completion) = 0;
    // The frame as last shown, in device pixels of the view.
    virtual QImage screenImage() = 0;

    void loadTextureWithImageRefs(std::vector<CImageTileItem> items) { m_imageTextures = std::move(items); }
    const std::vector<CImageTileItem>& imageTextures() const { return m_imageTextures; }
    // The image fitted to the texture limit: a null image for a null or empty one.
    QImage loadTextureWithCGImage(const QImage& image) const;
    static QImage checkImageRef(const QImage& image, int64_t maxTextureSize);
    // An overlay wider than the device takes is refused: the previous one stays.
    void loadAnnotationTextureWithImageRef(const QImage& image);
    const QImage& highlightTexture() const { return m_highlight; }

    bool isDarkModel() const { return m_isDarkModel; }
    void setIsDarkModel(bool dark) { m_isDarkModel = dark; }
    double renderScale() const { return m_renderScale; }
    void setRenderScale(double scale) { m_renderScale = scale; }
    QSizeF renderSize() const { return m_renderSize; }
    void setRenderSize(const QSizeF& size) { m_renderSize = size; }
    int64_t maxTextureSize() const;
    void setMaxTextureSize(int64_t size) { m_maxTextureSize = size; }

    // What the tile pass draws now; false when it leaves the intermediate image as it was.
    bool tilePassRuns() const;
    // The intermediate image's size: the render size, each side limited to the texture limit.
    QSize intermediateSize() const;
    // The two passes in software, shared by the fallback and by the tests as the reference.
    static void composeTiles(QImage& intermediate, const std::vector<CImageTileItem>& items);
    static QImage blend(const QImage& intermediate, const QImage& overlay, bool dark, const QSize& drawable);

protected:
    CRender() = default;
    // True when the tiles, sizes, overlay and mode are those of the last frame drawn at `drawable`,
    // which becomes the last frame: a pass that changes nothing draws nothing again.
    bool isSameFrame(const QSize& drawable);
    // Hands the completions given so far to the main queue, each once.
    void complete();
    void addCompletion(Completion completion);

private:
    std::vector<CImageTileItem> m_imageTextures;
    QImage m_highlight;
    bool m_isDarkModel = false;
    double m_renderScale = 0;
    QSizeF m_renderSize;
    mutable int64_t m_maxTextureSize = 0;
    std::vector<Completion> m_completions;
    struct FrameInputs {
        std::vector<std::tuple<qint64, QRectF, double>> tiles;
        QSizeF renderSize;
        double renderScale = 0;
        qint64 overlay = 0;
        bool dark = false;
        QSize drawable;
        bool operator==(const FrameInputs&) const = default;
    };
    std::optional<FrameInputs> m_lastFrame;
};

// The compositor without OpenGL: both passes with QPainter on the low-priority pool the page
// layer draws on, one pass of a renderer at a time; the newest finished frame is painted by a
// plain widget.
class CSoftwareRender : public CRender {
public:
    explicit CSoftwareRender(QWidget* parent);
    ~CSoftwareRender() override;
    QWidget* view() const override;
    bool isOpenGL() const override { return false; }
    void render(Completion completion) override;
    QImage screenImage() override;

private:
    class FrameView;
    struct Shared;
    QPointer<FrameView> m_view;
    std::shared_ptr<Shared> m_shared;
    uint64_t m_generation = 0;
    uint64_t m_shownGeneration = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
