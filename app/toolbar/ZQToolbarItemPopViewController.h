#pragma once

#include <QLabel>
#include <QWidget>

// The content of the small pop-over that shows one help tip beside a hovered control; the
// pop-over takes its size from this view.
class ZQToolbarItemPopViewController : public QWidget {
    Q_OBJECT
public:
    explicit ZQToolbarItemPopViewController(QWidget* parent = nullptr);

    // The label shows the text; an empty text leaves it empty.
    void updateWithHelpTipWithHelpTip(const QString& tip);

    QLabel* toolbarHelpTipLabel = nullptr;
};
