#pragma once

#include "ComponentSegmentedItem.h"

#include <QList>

class ComponentSegmented;

// Told of every choice, also when the active segment is clicked again.
class ComponentSegmentedDelegate {
public:
    virtual ~ComponentSegmentedDelegate() = default;
    virtual void componentSegmentedDidSelected(ComponentSegmented* segmented, ComponentSegmentedItem* item)
    {
        (void)segmented;
        (void)item;
    }
};

// A rounded box holding a row of equal-width segments, one per record, laid out with the
// padding and gap of the first record.
class ComponentSegmented : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentSegmented(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    // Assigning it only stores the list; updateItemProperty() also rebuilds.
    QList<std::shared_ptr<ComponentSegmentedProperty>> propertyArr;
    // Held weakly; an object that is also a ComponentSegmentedDelegate.
    QPointer<QObject> delegate;

    // Stores the list and rebuilds the segments 10 ms later on the main queue.
    void updateItemProperty(const QList<std::shared_ptr<ComponentSegmentedProperty>>& items);
    void setUp();
    void reloadData();
    void uiThemeChanged() override;
    void cSelectorItemClicked(ComponentSegmentedItem* item);

    QList<ComponentSegmentedItem*> items() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillBox();
    std::unique_ptr<orlo::DelayedTask> m_rebuild;
};
