#pragma once

#include "theme/ComponentTypes.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <optional>

class ComponentPropertyInfo;

// Small views and rules the inputs are built from.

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

// The fills and borders of every state from the field colour tokens, the clear colour where a
// token is missing; the error fill and the error border only where the input has them.
void resolveFieldColors(ComponentPropertyInfo& info, bool errorFill, bool errorBorder);

// The fill and border of a field box for its state: pressed draws the active colours, hover
// the hover colours (the error fill in error), disabled wins over the state, and an error
// border wins over everything.
struct FieldLook {
    QColor fill;
    QColor border;
};
FieldLook fieldLook(const ComponentPropertyInfo& info, ComponentState state, bool isDisabled, bool isError);

// The pointer moves an input's state only while it is enabled and its field is not focused.
inline void setPointerState(ComponentState& state, ComponentState to, bool isDisabled, bool fieldFocused)
{
    if (!isDisabled && !fieldFocused)
        state = to;
}
