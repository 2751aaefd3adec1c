#pragma once

#include "shell/ZQScreenShotMaskView.h"

#include <QWidget>

class QLabel;
class ZQScreenShotEditViewController;

// The content of the selection mask: the mask view, the edit panel beside the selection and the
// drag symbol in its middle, and what connects them.
class ZQScreenShotMaskViewController : public QWidget {
    Q_OBJECT
public:
    explicit ZQScreenShotMaskViewController(ZQScreenShotMaskView::ImageCallBack callBack, QWidget* parent = nullptr);

    void startCapture(bool windowCapture);

    ZQScreenShotMaskView* screenShotMaskView() const { return m_maskView; }
    ZQScreenShotEditViewController* editViewController() const { return m_editViewController; }
    QLabel* holeDragImageView() const { return m_holeDragImageView; }

    // Where the panel of size `panel` goes for the selection `rect` on a screen of `screen`, in
    // the mask's coordinates.
    static QPointF panelOrigin(const QRectF& rect, const QSizeF& panel, const QRectF& screen);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rectChanged(const QRectF& rect);
    void buttonClicked(bool confirmed);
    void sizeChanged(double width, double height);
    void pointerMoved(const QPointF& point);
    void centreDragSymbol(const QRectF& rect);
    // `rect` in the mask's coordinates, placed as a widget of this view.
    void place(QWidget* widget, const QPointF& origin);

    ZQScreenShotMaskView* m_maskView = nullptr;
    ZQScreenShotEditViewController* m_editViewController = nullptr;
    QLabel* m_holeDragImageView = nullptr;
};
