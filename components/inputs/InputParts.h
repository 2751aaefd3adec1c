#pragma once

#include "theme/ComponentTypes.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <optional>

// Small views the inputs are built from.

// A box that draws its own fill, border and corner radius, the border inside its bounds.
class InputBox : public QWidget {
    Q_OBJECT
public:
    explicit InputBox(QWidget* parent = nullptr);

    QColor fillColor;
    QColor borderColor;
    qreal borderWidth = 0;
    qreal cornerRadius = 0;
    // Halves of a rounded box keep the corners on their inner edge square.
    bool squareTop = false;
    bool squareBottom = false;
    void setLook(const QColor& fill, const QColor& border);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A button that shows one image, centred, or nothing (the read-only cover of a field). It
// never takes the keyboard focus, so a click leaves the focus where it is.
class InputImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit InputImageButton(QWidget* parent = nullptr);
    std::optional<QImage> image;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The rectangle mirrored inside a parent of the given width when the layout runs right to left.
QRect placedForDirection(const QRect& rect, int parentWidth, Qt::LayoutDirection direction);

// The Qt alignment of a field's text.
Qt::Alignment qtAlignment(ComponentTextAlignment alignment);

// Sets the palette colours a field draws its text, placeholder and background with.
void setFieldColors(QWidget* field, const QColor& text, const std::optional<QColor>& placeholder);
