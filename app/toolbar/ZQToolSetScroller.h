#pragma once

#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>

class QGraphicsOpacityEffect;


// A scroll bar for tool-set lists that draws only its knob, fades in while the pointer is over it
// or the content scrolls, and fades out 1.5 s after the last scroll or at once when the pointer
// leaves.
class ZQToolSetScroller : public QScrollBar {
    Q_OBJECT
public:
    static constexpr int kFadeOutDelayMs = 1500;
    static constexpr int kFadeOutMs = 300;
    static constexpr int kFadeInMs = 100;

    explicit ZQToolSetScroller(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The knob moves: shown, and a fade-out scheduled anew.
    void setFloatValue(int value);
    void fadeOut();
    // True for this class only, false for any class derived from it.
    static bool isCompatibleWithOverlayScrollers(const QMetaObject& meta);

    double opacity() const;
    bool isFadeOutPending() const { return m_fadeOutTimer.isActive(); }
    // The running fade, if any: its end value and duration.
    const QPropertyAnimation* fade() const { return m_fade; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void animateTo(double opacity, int durationMs);

    QGraphicsOpacityEffect* m_effect = nullptr;
    QPointer<QPropertyAnimation> m_fade;
    QTimer m_fadeOutTimer;
};
