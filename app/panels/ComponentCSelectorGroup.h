#pragma once

#include "base/ComponentBaseXibView.h"
#include "cards/ComponentCSelectorProperty.h"

#include <QLabel>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// One segment of a selector row: an icon on a shape of its own with individually rounded
// corners. It presses itself on a press (when enabled) and stays pressed until its owner
// changes the record; a release reports to the target.
class ComponentCSelectorItem : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentCSelectorItem*)>;
    explicit ComponentCSelectorItem(QWidget* parent = nullptr);

    QLabel* iconImage = nullptr;
    qreal iconImgWidthConst = 20;
    QVariant customData;

    std::shared_ptr<ComponentCSelectorProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentCSelectorProperty> properties);
    // Stores the record without the theme fill (the group fills it).
    void setRecord(std::shared_ptr<ComponentCSelectorProperty> properties) { m_properties = std::move(properties); }
    void setupUI();
    void refreshUI();
    void reloadData()
    {
        setupUI();
        refreshUI();
    }
    void setTarget(QObject* target, Action action);

    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<ComponentCSelectorProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
};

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
