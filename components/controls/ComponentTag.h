/*
 * Declares the tag view, the box it draws in and the record that describes it. The record carries
 * the type, size, state and text, plus a propertyInfo that the library fills and the view reads.
 * View and caller share one record, so mouse input on a selectable tag is visible to the caller
 * through `state`.
 */
#pragma once

#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"
#include "base/ComponentTextLabel.h"

#include <functional>
#include <memory>
#include <optional>

// The numbers are part of the contract: the theme lookup, the width rule and
// componentTagTypeFromRaw all work on raw values and ranges such as 3 to 10. A new or moved value
// must be matched there.
enum class ComponentTagType : int {
    capsuleDark = 0, capsuleLight = 1, selectable = 2, primary = 3, primaryLight = 4, dark = 5, gray = 6,
    success = 7, successLight = 8, danger = 9, dangerLight = 10,
};
std::optional<ComponentTagType> componentTagTypeFromRaw(int raw);

class TagPropertyInfo : public ComponentPropertyInfo {
public:
    QColor color_Sel_Hov = ComponentPropertyInfo::clearColor();
    QColor textColor_Sel_Hov = ComponentPropertyInfo::clearColor();
    // Used whenever the tag is selected, with or without the pointer over it.
    QFont textFont_Sel_Hov = ComponentPropertyInfo::systemFont(14);
};

class ComponentTagProperty {
public:
    ComponentTagProperty(ComponentTagType tagType, ComponentSize size, ComponentState state, bool isSelected,
                         QString text);

    ComponentTagType tagType;
    ComponentSize size;
    // For a selectable tag: normal, hover, or pressed meaning selected.
    ComponentState state;
    bool isSelected;
    QString text;
    std::shared_ptr<TagPropertyInfo> propertyInfo;
};

// The box of a tag: fill, border and corner radius.
class ComponentTagBox : public QWidget {
    Q_OBJECT
public:
    explicit ComponentTagBox(QWidget* parent = nullptr);
    // refreshUI writes these four fields directly and then calls update(); setting one alone does
    // not repaint.
    QColor fillColor;
    QColor borderColor;
    qreal cornerRadius = 0;
    qreal borderWidth = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A short text in a box with curved corners, in one of eleven looks; the selectable look
// toggles on clicks and reports each one to its target.
class ComponentTag : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentTag*)>;

    explicit ComponentTag(QWidget* parent = nullptr);

    ComponentTagBox* contendBox = nullptr;
    ComponentTextLabel* titleLabel = nullptr;

    // Gives out the live record; after editing it, call reloadData, or configProperty if the type
    // or size changed.
    std::shared_ptr<ComponentTagProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentTagProperty> properties);

    void setupUI();
    void refreshUI();
    void reloadData();
    void setTarget(QObject* target, Action action);
    bool isMouseEnter() const { return m_isMouseEnter; }

    void configProperty(bool unused) override;
    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isSelectable() const { return m_properties->tagType == ComponentTagType::selectable; }

    // Kept apart from `state`, because a selected tag stays pressed and could not show the hover
    // there.
    bool m_isMouseEnter = false;
    std::shared_ptr<ComponentTagProperty> m_properties;
    Action m_action;
    QPointer<QObject> m_target;
};
