/*
 * Declares an icon button for paging and the record that describes it. The item and its owner
 * share the record through a shared pointer, so the type, state, disabled flag and icons have one
 * home, and the item reads them again on each setupUI().
 */
#pragma once

#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

class InputBox;
class NavImageView;

enum class PaginationType : int { arrowLeft = 0, arrowRight = 1, dbArrowLeft = 2, dbArrowRight = 3, more = 4 };

class PaginationItemPropertyInfo : public ComponentPropertyInfo {};

class ComponentPaginationItemProperty {
public:
    ComponentPaginationItemProperty(PaginationType type, ComponentState state, bool isDisabled,
                                    std::optional<QImage> iconImage_nor, std::optional<QImage> iconImage_hov,
                                    std::optional<QImage> iconImage_dis);

    PaginationType type;
    ComponentState state;
    bool isDisabled;
    // An icon set here takes the place of the library's. The normal one also serves for hover and
    // disabled when those are empty.
    std::optional<QImage> iconImage_nor;
    std::optional<QImage> iconImage_hov;
    std::optional<QImage> iconImage_dis;
    // Created by the constructor and filled by the library; setupUI() dereferences it unchecked,
    // so it must not be null.
    std::shared_ptr<PaginationItemPropertyInfo> propertyInfo;
};

// One arrow of the pagination control; hover follows the pointer while enabled, a release
// sends the action wherever the pointer is.
class ComponentPaginationItem : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentPaginationItem*)>;

    // Starts with a record of its own, an enabled arrowLeft, which has no library style until
    // setProperties() or configProperty() runs.
    explicit ComponentPaginationItem(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    NavImageView* iconImage = nullptr;

    std::shared_ptr<ComponentPaginationItemProperty> properties() const { return m_properties; }
    // A null record is ignored and the current one kept.
    void setProperties(std::shared_ptr<ComponentPaginationItemProperty> properties);
    void setupUI();
    void reloadData() { setupUI(); }
    void configProperty(bool unused) override;
    void uiThemeChanged() override;
    void setTarget(QObject* target, Action action);

    // The library image base of a type; the single arrows swap right to left.
    static QString imageBase(PaginationType type, Qt::LayoutDirection direction);

    void mouseEntered() override;
    void mouseExited() override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<ComponentPaginationItemProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
};
