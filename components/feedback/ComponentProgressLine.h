#pragma once

#include "FeedbackParts.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentTextLabel.h"
#include "inputs/ComponentProgressProperty.h"
#include "inputs/InputParts.h"

// The horizontal progress bar: a thin track with a filled part, and by variant a percent label
// or a success or error image at its right end.
class ComponentProgressLine : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentProgressLine(QWidget* parent = nullptr);
    ~ComponentProgressLine() override;

    FeedbackImageView* iconImage = nullptr;
    InputBox* bottomBox = nullptr;
    // Inside the track, so that its origin is the track's start.
    InputBox* upBox = nullptr;
    ComponentTextLabel* titleLabel = nullptr;

    std::shared_ptr<ComponentProgressProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentProgressProperty> properties);

    void setupUI();
    void refreshUI();
    // Refreshes in a later pass of the event loop.
    void reloadData();

    static constexpr qreal kTrackHeight = 4;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::shared_ptr<ComponentProgressProperty> m_properties;
    qreal m_labelWidth = 0;
};
