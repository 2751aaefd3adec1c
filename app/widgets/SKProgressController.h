#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <functional>
#include <optional>

class QPushButton;

// The sheet's bar: the platform's bar over a thin grey track.
class SKProgressController_ProgressIndicator : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;
    // The track, 2.4 points high and centred in the bar.
    QRectF trackRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The progress sheet of long document operations: a message, a bar and an optional close button
// in the corner. Value updates may come from any thread and reach the bar on the GUI thread in
// the order they were made.
class SKProgressController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit SKProgressController(QObject* parent = nullptr);

    static inline const QString kWindowName = QStringLiteral("ProgressSheet");

    QPointer<SKProgressController_ProgressIndicator> progressBar;
    QPointer<QLabel> progressField;
    QPointer<QPushButton> closeButton;

    std::optional<QString> _message;
    bool _indeterminate = false;
    double _maxValue = 100.0;
    double _doubleValue = 0.0;
    bool showClose = true;
    std::function<void()> closeBlock;

    // Any thread.
    void setDoubleValue(double value);
    // The close button: closeBlock, then dismiss().
    void buttonAction();
    void dismissSheet() { dismiss(); }
    // Stops the bar, ends the sheet on its remembered parent window, and orders the window out.
    void dismiss();

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeCloseButton();
};
