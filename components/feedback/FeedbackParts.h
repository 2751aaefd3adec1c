#pragma once

#include "controls/ComponentButtonProperty.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

// Small views the feedback components are built from.

// The indeterminate busy mark: twelve spokes, the brightest one turning clockwise while it
// animates. Hidden views keep their animation state.
class ComponentSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ComponentSpinner(QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_timer.isActive(); }
    QColor color = QColor(134, 144, 156);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_step = 0;
};

// A wrapped text laid out exactly as ComponentLibrary::sizeOfString measures it at the view's
// width, so that a text measured at a width always fits the height measured for it.
class WrappedTextLabel : public QWidget {
    Q_OBJECT
public:
    explicit WrappedTextLabel(QWidget* parent = nullptr);

    QString text;
    QColor textColor = Qt::black;
    QFont textFont;
    void setText(const QString& value) { text = value; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// An image view: shows its image scaled to its bounds; an absent image keeps the one it had.
class FeedbackImageView : public QLabel {
    Q_OBJECT
public:
    explicit FeedbackImageView(QWidget* parent = nullptr);
    void setImage(const std::optional<QImage>& image);
    std::optional<QImage> image() const { return m_image; }

private:
    std::optional<QImage> m_image;
};

// The record of an icon-only close button of size 2XS in the given look, showing the library's
// cross.
std::shared_ptr<ComponentButtonProperty> closeButtonRecord(componentButtonType type);

class InputBox;
class ComponentPropertyInfo;
// Gives a box the fill, border and corner radius of a resolved style.
void styleBox(InputBox* box, const ComponentPropertyInfo& info);

// Takes a view out of its host: hidden and without a parent. The owner keeps it.
void removeFromSuperview(QWidget* view);

// A window shown window-modal on a parent window as its sheet: the document layer counts it
// (Sheets::hasSheet of the parent's window answers true) until it ends. The event loop keeps
// running; nothing waits for the answer.
class FeedbackSheet {
public:
    FeedbackSheet() = default;
    ~FeedbackSheet() { end(); }
    FeedbackSheet(const FeedbackSheet&) = delete;
    FeedbackSheet& operator=(const FeedbackSheet&) = delete;

    // Shows the window on the parent's window; a sheet still shown ends first.
    void begin(QWidget* window, QWidget* parent);
    // Hides the window and ends the sheet; nothing when none is shown.
    void end();
    bool isShown() const { return m_window != nullptr; }
    QWidget* parentWindow() const { return m_parent; }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_parent;
    const void* m_key = nullptr;
};
