#pragma once

#include "base/ComponentBaseXibView.h"
#include "inputs/ComponentDividerProperty.h"

#include <QLineF>

// One thin separator line, horizontal or vertical, solid or dashed, across the middle of the
// view, in the theme's divider colour.
class ComponentDivider : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentDivider(QWidget* parent = nullptr);

    std::shared_ptr<ComponentDividerProperty> properties() const { return m_properties; }
    // Stores the record, resolves its colour and redraws at once.
    void setProperties(std::shared_ptr<ComponentDividerProperty> properties);
    void configProperty(bool unused) override;
    void uiThemeChanged() override;
    void reloadUI();

    // The line drawn in a view of the given size; none for a record that draws nothing.
    static std::optional<QLineF> lineIn(const ComponentDividerProperty& properties, QSizeF size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<ComponentDividerProperty> m_properties;
};
