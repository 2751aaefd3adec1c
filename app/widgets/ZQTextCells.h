#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// A cell's text 3 points in from the left, centred vertically when the rectangle is taller than
// the text (the width is not reduced).
namespace ZQTextFieldCell {
QRectF drawingRectForBounds(const QRectF& rect, qreal textHeight);
}

// A text cell with a square for an icon at the left of its text; editing, selection and hits
// keep to the text part.
class ZQTextWithIconCell {
public:
    enum class Hit { none, contentArea, textArea };

    static QRectF textArea(const QRectF& frame);
    static QRectF iconColumn(const QRectF& frame);
    static QRectF iconSquare(const QRectF& frame, bool flipped);
    static QSizeF cellSizeForBounds(const QSizeF& platformSize, const QSizeF& bounds);
    static Hit hitTest(const QPointF& location, const QRectF& frame);

    QVariant objectValue() const { return m_objectValue; }
    // A dictionary's "string" text becomes the shown text; a dictionary without one, or holding
    // no text there, leaves the shown text as it was.
    void setObjectValue(const QVariant& value);
    QString stringValue() const { return m_stringValue; }

private:
    QVariant m_objectValue;
    QString m_stringValue;
};

// A title, an image and a button: the button opens a list of localised choices, or reports the
// click when there are none.
class ZQTextfieldButton : public QWidget {
    Q_OBJECT
public:
    explicit ZQTextfieldButton(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* imageView() const { return m_imageView; }
    QPushButton* button() const { return m_button; }

    QStringList data;
    std::function<void(QPushButton*, const QString&)> mouseDownAction;
    std::optional<qreal> popWidth;

    QString stringValue() const { return m_stringValue; }
    void setStringValue(const QString& text);
    QString imageName() const { return m_imageName; }
    void setImageName(const QString& name);
    bool isEnabled() const { return m_enabled; }
    void setIsEnabled(bool enabled);
    void setFont(const QFont& font);
    void setTextColor(const QColor& color);

    void buttonAction(QPushButton* sender);
    QWidget* popover() const { return m_popover; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_titleLabel;
    QLabel* m_imageView;
    QPushButton* m_button;
    QPointer<QWidget> m_popover;
    QString m_stringValue;
    QString m_imageName;
    bool m_enabled = true;
};
