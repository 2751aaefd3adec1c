#pragma once

#include "ComponentPaginationItem.h"
#include "base/ComponentNumberFormatter.h"
#include "inputs/ComponentInput.h"

class ComponentPagination;

class ComponentPaginationDelegate {
public:
    virtual ~ComponentPaginationDelegate() = default;
    virtual void componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination)
    {
        (void)pagination;
    }
};

class PaginationPropertyInfo : public ComponentPropertyInfo {};

class ComponentPaginationProperty {
public:
    ComponentPaginationProperty(bool doubleArrow_show, qint64 currentIndex, qint64 totalCount);

    bool doubleArrow_show;
    // Counted from 1; not clamped to the page count.
    qint64 currentIndex;
    qint64 totalCount;
    std::shared_ptr<PaginationPropertyInfo> propertyInfo;
};

// A page field with the page count, single-step arrows and optional jumps to either end; tells
// its delegate of every change of page. The field accepts only pages that exist.
class ComponentPagination : public ComponentBaseXibView, public ComponentInputDelegate {
    Q_OBJECT
public:
    explicit ComponentPagination(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    ComponentPaginationItem* doubleLeftItem = nullptr;
    ComponentPaginationItem* arrowLeftItem = nullptr;
    ComponentInput* inputView = nullptr;
    ComponentTextLabel* totalIndexField = nullptr;
    ComponentPaginationItem* arrowRightItem = nullptr;
    ComponentPaginationItem* doubleRightItem = nullptr;
    // Held weakly; an object that is also a ComponentPaginationDelegate.
    QPointer<QObject> delegate;

    // The very records the items and the page field hold.
    const std::shared_ptr<ComponentPaginationItemProperty> doubleLeftProperty;
    const std::shared_ptr<ComponentPaginationItemProperty> arrowLeftProperty;
    const std::shared_ptr<ComponentPaginationItemProperty> arrowRightProperty;
    const std::shared_ptr<ComponentPaginationItemProperty> doubleRightProperty;
    const std::shared_ptr<ComponentInputProperty> inputProperty;

    std::shared_ptr<ComponentPaginationProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentPaginationProperty> properties);
    void setupUI();
    void refreshUI();
    void reloadData();
    void uiThemeChanged() override;
    void configProperty(bool unused) override;
    void buttonClicked(ComponentPaginationItem* sender);
    void componentInputDidEndEditing(ComponentInput* inputView) override;
    void mouseDown(QMouseEvent* event) override;

    const ComponentNumberFormatter& formatter() const { return m_formatter; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeParts();
    void tellDelegate();

    std::shared_ptr<ComponentPaginationProperty> m_properties;
    ComponentNumberFormatter m_formatter;
};
