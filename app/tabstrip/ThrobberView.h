#pragma once

#include <QImage>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <memory>

// What a throbber view draws: one frame at a time, advanced by the shared timer.
class ThrobberFrameDelegate {
public:
    virtual ~ThrobberFrameDelegate() = default;
    virtual bool animationIsComplete() const = 0;
    virtual void drawFrameInRect(QPainter& painter, const QRectF& rect) const = 0;
    virtual void advanceFrame() = 0;
};

// A horizontal strip of square frames, shown one after another, looping.
class ThrobberFilmstripDelegate : public ThrobberFrameDelegate {
public:
    // None unless the strip has a positive size and its width is a whole multiple of its height.
    static std::unique_ptr<ThrobberFilmstripDelegate> create(const QImage& image);

    bool animationIsComplete() const override { return false; }
    void drawFrameInRect(QPainter& painter, const QRectF& rect) const override;
    void advanceFrame() override { m_animationFrame = (m_animationFrame + 1) % m_numFrames; }

    int numFrames() const { return m_numFrames; }
    int animationFrame() const { return m_animationFrame; }

private:
    ThrobberFilmstripDelegate(const QImage& image, int frames) : m_image(image), m_numFrames(frames) {}
    QImage m_image;
    int m_numFrames;
    int m_animationFrame = 0;
};

// The before image slides down out of view, then the after image rises into place and stays.
class ThrobberToastDelegate : public ThrobberFrameDelegate {
public:
    ThrobberToastDelegate(const QImage& before, const QImage& after);

    bool animationIsComplete() const override;
    void drawFrameInRect(QPainter& painter, const QRectF& rect) const override;
    void advanceFrame() override { m_animationFrame += 1; }

    double animationFrame() const { return m_animationFrame; }

private:
    QImage m_image1;
    QImage m_image2;
    QSizeF m_image1Size;
    QSizeF m_image2Size;
    double m_animationFrame = 0;
};

// The animated 16 x 16 icon of a tab whose contents is loading, waiting or crashed. It ticks
// only while it is shown.
class ThrobberView : public QWidget {
    Q_OBJECT
public:
    // None when the strip image breaks the film-strip rules.
    static ThrobberView* filmstripThrobberViewWithFrame(const QRect& frame, const QImage& image,
                                                        QWidget* parent = nullptr);
    static ThrobberView* toastThrobberViewWithFrame(const QRect& frame, const QImage& before, const QImage& after,
                                                    QWidget* parent = nullptr);
    ThrobberView(const QRect& frame, std::unique_ptr<ThrobberFrameDelegate> delegate, QWidget* parent = nullptr);
    ~ThrobberView() override;

    ThrobberFrameDelegate* frameDelegate() const { return m_delegate.get(); }
    void animate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void checkRegistration();
    std::unique_ptr<ThrobberFrameDelegate> m_delegate;
};

// One timer for every throbber of the process; it stops while no throbber is shown.
class ThrobberTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 30;
    static ThrobberTimer* sharedThrobberTimer();

    void addThrobber(ThrobberView* view);
    void removeThrobber(ThrobberView* view);
    bool contains(ThrobberView* view) const { return m_throbbers.contains(view); }
    bool isRunning() const { return m_timerRunning; }
    void fire();

private:
    ThrobberTimer();
    void updateTimer();

    QSet<ThrobberView*> m_throbbers;
    QTimer m_timer;
    bool m_timerRunning = false;
    QThread* m_validThread;
};
