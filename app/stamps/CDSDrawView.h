#pragma once

#include "stamps/ZQSignaturePad.h"

#include <functional>
#include <optional>

// The drawing pad of the signature appearance editor: only points inside the pad are taken,
// and the first window of points after a press or a re-entry is consumed without ink, so no line
// runs across the outside; Escape ends trackpad mode; its picture is cut to the ink.
class CDSDrawView : public ZQSignaturePad {
    Q_OBJECT
public:
    explicit CDSDrawView(QWidget* parent = nullptr);

    // The strokes, moved so that their ink starts half a pen width from the origin.
    QPainterPath drawBezierPath() const;
    void clearImage();
    std::optional<QImage> signatureImage() const;
    bool isInView() const { return m_isInView; }

    // Trackpad mode was left with Escape.
    std::function<void(CDSDrawView*)> drawViewDidFinishTouchMode;

protected:
    void paintEvent(QPaintEvent* event) override;
    void strokeBegan(QPointF p) override;
    void strokeMoved(QPointF p) override;
    bool keyEndsTouchMode(const QKeyEvent& event) const override;
    void touchModeFinishedByKey() override;

private:
    bool m_isInView = false;
};
