#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// One author's name, drawn on one centred line, that reports presses and releases.
class ZQFilterAuthorLabel : public QWidget {
    Q_OBJECT
public:
    explicit ZQFilterAuthorLabel(QWidget* parent = nullptr);

    std::optional<QString> stringValue = QStringLiteral("123");
    // White when none.
    std::optional<QColor> textColor = QColor(Qt::white);
    // True after a press, false after the release.
    std::function<void(bool)> mouseDownCallback;

    // Where the text is drawn: its measured size, centred in the view (it overflows both sides
    // equally when the view is narrower); empty without a text.
    QRectF textRect() const;
    static QFont textFont();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
