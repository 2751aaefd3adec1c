#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPainterPath>

// The strip's add-tab button. Only its slanted shape takes clicks.
class NewTabButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 36;
    static constexpr int kHeight = 28;

    explicit NewTabButton(QWidget* parent = nullptr);

    // The slanted outline in the button's coordinates; built once.
    const QPainterPath& pathForButton();
    // The point is in the superview's coordinates.
    bool pointIsOverButton(const QPoint& point);

    void setImage(const QImage& image);
    void setAlternateImage(const QImage& image) { m_alternate = image; }
    QImage image() const { return m_image; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QPainterPath m_path;
    QImage m_image;
    QImage m_alternate;
    int m_tag = 0;
};
