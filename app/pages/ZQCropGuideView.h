#pragma once

#include "userfeedback/ZQGuideInfo.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

class ComponentButton;
class QLabel;

// The one-time guide of crop mode: a ring around the anchor (the preview page's displayed top-right
// corner) and a bubble beside it explaining how to crop, with a button that dismisses it.
class ZQCropGuideView : public QWidget {
    Q_OBJECT
public:
    explicit ZQCropGuideView(QWidget* parent = nullptr);

    // The anchor, in the guide's coordinates (for crop a 1 × 1 rectangle at the anchor point).
    QRectF targetRect;
    std::function<void(ZQCropGuideView*, ZQGuideActionType)> clickHandle;

    // Texts, colours and the position of the ring and the bubble.
    void updateUI();
    void cancelButtonAction();

    // The layout's constants as updateUI leaves them.
    double circleViewXConst() const { return m_circleX; }
    double circleViewYConst() const { return m_circleY; }
    double infoContendXConst() const { return m_infoX; }

    QWidget* circleView = nullptr;
    QWidget* shadowView = nullptr;
    QWidget* infoContendView = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    ComponentButton* cancelButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    double m_circleX = 0;
    double m_circleY = 0;
    double m_infoX = 0;
};
