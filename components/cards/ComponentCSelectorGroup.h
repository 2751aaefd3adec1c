#pragma once

#include "base/ComponentBaseXibView.h"
#include "cards/ComponentCSelectorItem.h"
#include "cards/ComponentCSelectorProperty.h"

#include <QLabel>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class ComponentCSelectorGroup;

class ComponentCSelectorGroupDelegate {
public:
    virtual ~ComponentCSelectorGroupDelegate() = default;
    virtual void componentCSelectorGroupDidChoose(ComponentCSelectorGroup*, ComponentCSelectorItem*) {}
};

// A segmented row of icon items in equal widths inside a rounded field frame. It has no choice
// rule of its own: the delegate sets the records' states and reloads.
class ComponentCSelectorGroup : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Records = std::vector<std::shared_ptr<ComponentCSelectorProperty>>;
    explicit ComponentCSelectorGroup(QWidget* parent = nullptr);

    QWidget* contendView = nullptr;
    Records csPropertyArr;
    // An object that is also a ComponentCSelectorGroupDelegate; held weakly.
    QPointer<QObject> delegate;

    void updateItemProperty(const Records& records);
    void reloadData();
    void refreshData();
    void cSelectorItemClicked(ComponentCSelectorItem* item);
    QList<ComponentCSelectorItem*> items() const;
    void uiThemeChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
