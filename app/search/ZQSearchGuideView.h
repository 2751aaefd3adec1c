#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

class ComponentButton;
class QLabel;

// The one-time card that points at search and replace ("Replace Text Here"): a ring over the
// target control and a card with a title, an explanation and a "Got it" button. The guide window
// sets `targetRect` and `clickHandle`; the button reports action 5, on which it closes.
class ZQSearchGuideView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCloseAction = 5;

    explicit ZQSearchGuideView(QWidget* parent = nullptr);

    QPointer<QWidget> contendView;
    QWidget* circleView = nullptr;
    // The ring's top, in the card's coordinates (y down).
    qreal circleTopConst = 0;
    QPointer<QWidget> shadowView;
    QPointer<QWidget> infoContendView;
    QPointer<QLabel> titleLabel;
    QPointer<QLabel> subTitleLabel;
    ComponentButton* cancelButton = nullptr;
    QRectF targetRect;
    std::function<void(ZQSearchGuideView*, int action)> clickHandle;

    void updateContent();
    void cancelButtonAction();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
