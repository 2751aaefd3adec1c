/*
 * Puts a message and a progress bar in a small dialog and carries progress values from the calling
 * thread to the GUI thread. loadWindow() builds the label and bar in a layout; windowDidLoad()
 * adds the close button outside it, so an event filter on the window places the button again at
 * each resize. The button and dismissSheet() both end in dismiss().
 */
#include "widgets/SKProgressController.h"

#include "tools/images/ZQDrawnImages.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

QRectF SKProgressController_ProgressIndicator::trackRect() const
{
    // In a bar 12 high the track runs from (12 − 2.4) / 2 = 4.8 down to 7.2.
    return QRectF(1.5, (height() - 2.4) / 2, width() - 2, 2.4);
}

void SKProgressController_ProgressIndicator::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class paints, as a widget takes one
        // active painter at a time.
        QPainter painter(this);
        const QColor grey(206, 208, 212);
        painter.setPen(QPen(grey, 1));
        painter.setBrush(grey);
        painter.drawRect(trackRect());
    }
    QProgressBar::paintEvent(event);
}

SKProgressController::SKProgressController(QObject* parent) : ZQNBaseWindowController(parent) {}

QWidget* SKProgressController::loadWindow()
{
    auto* window = new QWidget(nullptr, Qt::Dialog);
    window->setObjectName(kWindowName);
    window->resize(360, 110);
    auto* layout = new QVBoxLayout(window);
    // The right margin of 40 keeps the label and bar clear of the close button, whose left edge is
    // 30 from the window's right.
    layout->setContentsMargins(20, 20, 40, 20);
    progressField = new QLabel(window);
    progressField->setObjectName(QStringLiteral("progressField"));
    progressBar = new SKProgressController_ProgressIndicator(window);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setTextVisible(false);
    progressBar->setFixedHeight(12);
    layout->addWidget(progressField);
    layout->addWidget(progressBar);
    return window;
}

void SKProgressController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    QWidget* content = window();
    closeButton = new QPushButton(content);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setFlat(true);
    closeButton->setIcon(ZQDrawnImages::imageNamed(QStringLiteral("ZQImageNameWhiteClose"))->icon());
    closeButton->setIconSize(QSize(20, 20));
    closeButton->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
    connect(closeButton, &QPushButton::clicked, this, [this] { buttonAction(); });
    closeButton->setVisible(showClose);
    content->installEventFilter(this);
    placeCloseButton();
}

void SKProgressController::placeCloseButton()
{
    if (!closeButton)
        return;
    // 20 by 20, 10 in from the right edge and 28 up from the bottom.
    const QWidget* content = closeButton->parentWidget();
    closeButton->setGeometry(content->width() - 20 - 10, content->height() - 28 - 20, 20, 20);
}

bool SKProgressController::eventFilter(QObject* watched, QEvent* event)
{
    if (closeButton && watched == closeButton->parentWidget() && event->type() == QEvent::Resize)
        placeCloseButton();
    return ZQNBaseWindowController::eventFilter(watched, event);
}

void SKProgressController::setDoubleValue(double value)
{
    // The update is queued even on the GUI thread, so _doubleValue is still the old one on return.
    // The QPointer turns the update into nothing if the controller has gone by then.
    QPointer<SKProgressController> self(this);
    auto apply = [self, value] {
        if (!self)
            return;
        self->_doubleValue = value;
        if (self->progressBar) {
            // The bar counts in thousandths of the range.
            self->progressBar->setRange(0, self->_indeterminate ? 0 : int(self->_maxValue * 1000));
            // With a maximum of 100 the range is 0 to 100000 and 42.5 becomes 42500. QProgressBar
            // ignores a value outside its range.
            self->progressBar->setValue(int(value * 1000));
            self->progressBar->repaint();
        }
    };
    QMetaObject::invokeMethod(qApp, std::move(apply), Qt::QueuedConnection);
}

void SKProgressController::buttonAction()
{
    if (closeBlock)
        closeBlock();
    dismiss();
}

void SKProgressController::dismiss()
{
    // A range of 0 to 0 shows an indeterminate bar as busy; this range ends that state.
    if (progressBar)
        progressBar->setRange(0, 1);
    if (parentWindow)
        endOwnSheet();
    if (isWindowLoaded())
        window()->hide();
}
