#pragma once

#include "FeedbackParts.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentTextLabel.h"
#include "inputs/ComponentProgressProperty.h"

#include <QPainterPath>

// A new progress record of the given kind with no texts and no image.
std::shared_ptr<ComponentProgressProperty> makeProgressProperty(ComponentSize size, componentProgressType type,
                                                                componentProgressSubType subType, double progress = 0);

// Holds a newly assigned record with its style resolved; false (and nothing held) for none.
bool assignProgressRecord(std::shared_ptr<ComponentProgressProperty>& held,
                          std::shared_ptr<ComponentProgressProperty> assigned);

// The arc of a progress ring in a widget: a circle of radius r around the centre, starting at
// the top and running clockwise over the given fraction of a turn (1 or more is a whole ring).
QPainterPath progressArc(QPointF centre, qreal r, double fraction);

// The small progress mark: a progress ring, a waiting, error or success image, or a spinning
// indicator, by the record's sub-type.
class ComponentProgressCircle : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentProgressCircle(QWidget* parent = nullptr);
    ~ComponentProgressCircle() override;

    QWidget* contendBox = nullptr;
    FeedbackImageView* iconImage = nullptr;
    ComponentSpinner* indicator = nullptr;

    std::shared_ptr<ComponentProgressProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentProgressProperty> properties);
    // Replaces the record without resolving its style (the owner resolves it).
    void setPropertiesDirectly(std::shared_ptr<ComponentProgressProperty> properties);

    void setupUI();
    void refreshUI() {}
    void reloadData() { setupUI(); }

    // Stroke widths of the track and of the progress arc.
    qreal trackWidth() const;
    qreal arcWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<ComponentProgressProperty> m_properties;
};

// The large progress ring: a thick ring with a percent label, a spinning indicator, or a whole
// error ring with an icon.
class ComponentProgressBigCircle : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentProgressBigCircle(QWidget* parent = nullptr);
    ~ComponentProgressBigCircle() override;

    QWidget* contendBox = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    FeedbackImageView* iconImg = nullptr;
    ComponentSpinner* indicator = nullptr;
    // Side of the indicator; its owner sets it and lays the view out again.
    qreal indicatorWidthConst = 80;

    std::shared_ptr<ComponentProgressProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentProgressProperty> properties);

    void setupUI();
    void refreshUI();
    void reloadData() { refreshUI(); }
    void layoutParts();

    static constexpr qreal kRingWidth = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<ComponentProgressProperty> m_properties;
    // The ring colours, taken from the tokens when the label is styled.
    QColor m_trackColor, m_errorColor;
};
