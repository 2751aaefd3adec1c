#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QTextBrowser>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class ComponentMessage;
enum class ComponentMessageType : int;

// The app's toast: a dark rounded box with a short localised message in the middle of a host
// view. It fades in over 0.5 s, starts fading out 2.3 s after it was shown and is gone at 2.6 s.
class CustomAlertView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeInMs = 500;
    static constexpr int kFadeOutStartMs = 2300;
    static constexpr int kRemoveMs = 2600;

    // Call on the GUI thread. The toast belongs to the host.
    static CustomAlertView* showToast(const QString& key, QWidget* host);
    // The box's size for a message in a host of that size: the text wraps at the smaller of 500
    // and (host width − 80) and is cut at (host height − 40).
    static QSize boxSizeFor(const QString& text, const QSize& hostSize);

    QLabel* label() const { return m_label; }
    qreal opacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit CustomAlertView(QWidget* host);
    void fadeTo(qreal to, int ms);

    QLabel* m_label = nullptr;
};

// The toast built from the component library's message, centred on a point of the host: shown
// for 2 s after a 0.3 s fade, then faded and removed.
namespace ZQNCustomAlertView {
ComponentMessage* showComponentToast(ComponentMessageType type, const QString& title, QWidget* host, const QPointF& point);
}

// Feedback on any view.
namespace ZQViewFeedback {
// Offsets of the horizontal shake, added to the view's x over one second.
inline const QList<int> kShakeOffsets = {-10, 10, -6, 6, -4, 4, -2, 2};
void shake(QWidget* view);
// Puts the tip view into the host at full opacity; with a positive duration it fades out and
// goes that many seconds later. Callers place it themselves.
void showToast(QWidget* tipView, QWidget* host, double duration);
// A border drawn over the view's edge.
void setBorder(QWidget* view, const QColor& color, qreal width, qreal cornerRadius);
// A gradient outline (the colours from last to first along the diagonal from top right to
// bottom left, stops 0, 0.8 and 1); replaces an earlier border or outline.
void setDesignGradientBorder(QWidget* view, const QList<QColor>& colors, qreal width, qreal cornerRadius);
// The border or outline laid over the view, if any.
QWidget* borderLayer(const QWidget* view);
}  // namespace ZQViewFeedback

// A translucent veil with a spinner that blocks clicks while work runs.
class WaitingView : public QWidget {
    Q_OBJECT
public:
    explicit WaitingView(QWidget* parent = nullptr);
    QWidget* indicator() const { return m_indicator; }
    void startAnimation();
    void stopAnimation();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_indicator = nullptr;
};

// A read-only text whose plain links (no scheme: the app's own keys) go to clickAction; links
// with a scheme open as the desktop opens them.
class LinkableTextView : public QTextBrowser {
    Q_OBJECT
public:
    explicit LinkableTextView(QWidget* parent = nullptr);
    std::function<void(const QString&)> clickAction;
    void activateLink(const QUrl& link);
};
