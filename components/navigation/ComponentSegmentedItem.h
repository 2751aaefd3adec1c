#pragma once

#include "base/ComponentBaseXibView.h"
#include "base/ComponentSegmentedProperty.h"

#include <functional>
#include <memory>

class InputBox;
class NavImageView;
class ComponentTextLabel;

// One segment of the segmented control: an optional icon and title centred as a group on a
// box filled with the active background while its record is active. A release after a press
// makes the record active and sends the action.
class ComponentSegmentedItem : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentSegmentedItem*)>;

    explicit ComponentSegmentedItem(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    NavImageView* iconImage = nullptr;
    ComponentTextLabel* infoLabel = nullptr;
    qreal iconWidthConst = 16;
    qreal imageLeftConst = 0;
    qreal labelLeftConst = 0;
    // The frame its control gave it, before rounding to whole pixels.
    QRectF segmentFrame;

    std::shared_ptr<ComponentSegmentedProperty> properties() const { return m_properties; }
    // Stores the record, resolves its style and runs setupUI().
    void setProperties(std::shared_ptr<ComponentSegmentedProperty> properties);
    int tagIndex() const { return _tagIndex; }
    void setTagIndex(int index) { _tagIndex = index; }

    void setupUI();
    void updateUI();
    // Queues setupUI() for a later turn of the main queue.
    void reloadData();
    void setTarget(QObject* target, Action action);

    void uiThemeChanged() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<ComponentSegmentedProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
    int _tagIndex = 0;
};
