#pragma once

#include "stamps/ZQSignaturePad.h"

#include <functional>
#include <optional>

// The drawing pad of the create-signature window: strokes everywhere the pointer goes while
// pressed, the first curve at the fourth drag point; any key ends trackpad mode; its picture is
// the ink where it lies on a transparent picture of the pad's size.
class ZQDrawSignatureView : public ZQSignaturePad {
    Q_OBJECT
public:
    explicit ZQDrawSignatureView(QWidget* parent = nullptr);

    const QPainterPath& drawBezierPath() const { return m_bezierPath; }
    void clearImage();
    std::optional<QImage> signatureImage() const;

    std::function<void(bool)> touchBeginCallback;
    std::function<void(bool)> touchEndCallback;
    std::function<void(bool)> changeDrawCallback;
    // Trackpad mode was left from the keyboard.
    std::function<void()> drawViewDidFinishTouchMode;

protected:
    void strokeBegan(QPointF p) override;
    void strokeMoved(QPointF p) override;
    void strokeEnded() override;
    void touchBegan(QPointF p) override;
    void touchEnded() override;
    bool keyEndsTouchMode(const QKeyEvent& event) const override;
    void touchModeFinishedByKey() override;
};
