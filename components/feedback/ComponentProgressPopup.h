#pragma once

#include "ComponentProgressLine.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentTextLabel.h"
#include "controls/ComponentButton.h"
#include "inputs/InputParts.h"

// A dark pop-up box with a title, a progress line with its percent label and a small close
// button, which whoever shows the pop-up connects.
class ComponentProgressPopup : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentProgressPopup(QWidget* parent = nullptr);
    ~ComponentProgressPopup() override;

    InputBox* contendBox = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    ComponentProgressLine* progressLine = nullptr;
    ComponentButton* closeButton = nullptr;

    std::shared_ptr<ComponentProgressProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentProgressProperty> properties);

    void setupUI();
    // Both copy the record's progress into the line and refresh it in a later pass.
    void refreshUI();
    void reloadData() { refreshUI(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::shared_ptr<ComponentProgressProperty> m_properties;
};
