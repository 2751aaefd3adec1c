#pragma once

#include "panels/ZQRightSidePanel.h"

#include <QLabel>
#include <QPointer>

#include <array>

class ComponentButton;
class ZQNAlignmentController;

class ZQNAlignmentControllerDelegate {
public:
    virtual ~ZQNAlignmentControllerDelegate() = default;
    virtual void alignmentControllerDidClick(ZQNAlignmentController*, int64_t alignment) { (void)alignment; }
};

// The "Alignment" section: eight buttons that turn a click into an alignment code for the
// delegate (0 left, 1 vertical centre, 2 right, 3 top, 4 horizontal centre, 5 bottom, 6 and 7
// distribute horizontally and vertically). It moves nothing itself.
class ZQNAlignmentController : public ZQRightSidePanel {
    Q_OBJECT
public:
    explicit ZQNAlignmentController(QWidget* parent = nullptr);

    QWidget* contendBox = nullptr;
    QLabel* titleLabel = nullptr;
    ComponentButton* aligLeftButton = nullptr;
    ComponentButton* aligLeftCenterButton = nullptr;
    ComponentButton* aligRightButton = nullptr;
    ComponentButton* aligTopButton = nullptr;
    ComponentButton* aligTopCenterButton = nullptr;
    ComponentButton* aligBottomButton = nullptr;
    ComponentButton* aligHorizontalXButton = nullptr;
    ComponentButton* aligVerticalYButton = nullptr;
    int horizontalXLeftConst = 240, horizontalXTopConst = 0, verticalYLeftConst = 280, verticalYTopConst = 0;
    // An object that is also a ZQNAlignmentControllerDelegate; held weakly.
    QPointer<QObject> delegate;

    // The distribution buttons are enabled for more than two objects.
    void setMultipleSelection(bool multiple) override;
    void buttonClicked(ComponentButton* sender);
    // Places the distribution buttons for the box's width: one row above 312, the vertical one
    // on a second row above 280, both on the second row otherwise.
    void viewWillLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<ComponentButton*, 8> buttonsInCodeOrder() const;
};
