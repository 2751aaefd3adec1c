#pragma once

#include <QWidget>

class QTimer;

// A see-through cover laid over a window while a long job runs: a spinner turns in its middle
// and mouse clicks end on it, so the controls beneath cannot be used. Keys are not stopped.
class ZQBookletMaskView : public QWidget {
    Q_OBJECT
public:
    // The spinner sits in the middle of `size` and starts turning at once.
    ZQBookletMaskView(const QSize& size, QWidget* parent);

    bool isSpinning() const;
    int angle() const { return m_angle; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QTimer* m_timer = nullptr;
    QRect m_indicator;
    int m_angle = 0;
};
