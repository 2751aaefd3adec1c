#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// How a label breaks or cuts a text that does not fit.
enum class LineBreakMode : int {
    byWordWrapping = 0, byCharWrapping = 1, byClipping = 2,
    byTruncatingHead = 3, byTruncatingTail = 4, byTruncatingMiddle = 5,
};

// The text field of the component views: one text in one font and colour, drawn by itself so
// that its measure matches the library's text measuring. Passes pointer events through.
class ComponentTextLabel : public QWidget {
    Q_OBJECT
public:
    explicit ComponentTextLabel(QWidget* parent = nullptr);

    QString stringValue() const { return m_text; }
    void setStringValue(const QString& text);
    QColor textColor() const { return m_color; }
    void setTextColor(const QColor& color);
    QFont labelFont() const { return m_font; }
    void setLabelFont(const QFont& font);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    void setAlignment(Qt::Alignment alignment);

    // The size the text needs on one line, with the field's inset of 2 on each side.
    QSizeF fittingSize() const;

    static constexpr qreal kInset = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    QFont m_font;
    LineBreakMode m_lineBreakMode = LineBreakMode::byTruncatingTail;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
