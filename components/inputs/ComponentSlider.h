#pragma once

#include "InputParts.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"

#include <functional>

class SliderPropertyInfo : public ComponentPropertyInfo {
public:
    QColor lineColor_nor = clearColor();
    QColor lineColor_hov = clearColor();
    QColor pointColor = clearColor();
};

// What a slider shows; shared by the owner, the slider and its knob. The slider writes
// `percent` (held to 0...1 when the mouse sets it) and `state`.
class ComponentSliderProperty {
public:
    ComponentSliderProperty(ComponentSize size, ComponentState state, bool isDisabled, double percent);

    ComponentSize size;
    ComponentState state;
    bool isDisabled;
    double percent;
    std::shared_ptr<SliderPropertyInfo> propertyInfo;

    static std::shared_ptr<ComponentSliderProperty> makeDefault();
};

// The slider's knob: a small circle that reports the pointer entering, moving over and
// leaving it. Presses go on to the slider.
class ComponentSliderPoint : public ComponentBaseXibView {
    Q_OBJECT
public:
    using StateHandle = std::function<void(ComponentSliderPoint*, ComponentMouseState)>;

    explicit ComponentSliderPoint(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    qreal contendWidthConst = 12;
    StateHandle stateHandle;
    bool isMouseEnter = false;

    std::shared_ptr<ComponentSliderProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentSliderProperty> properties);
    void reloadData();
    void uiThemeChanged() override { reloadData(); }

    void mouseEntered() override;
    void mouseMoved() override;
    void mouseExited() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void placeCircle();

    std::shared_ptr<ComponentSliderProperty> m_properties;
    QPoint m_pointer;
};

class ComponentSlider;

// Told of the value set through the mouse; both methods are optional.
class ComponentSliderDelegate {
public:
    virtual ~ComponentSliderDelegate() = default;
    virtual void componentSliderDidUpdate(ComponentSlider*) {}
    virtual void componentSliderDidUpdateFinish(ComponentSlider*) {}
};

// The horizontal value slider: a track, a filled bar from the left end to the value and a
// round knob. The value is a fraction from 0 to 1.
class ComponentSlider : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentSlider(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    InputBox* bottomBox = nullptr;
    InputBox* upBox = nullptr;
    QWidget* sliderBGView = nullptr;
    ComponentSliderPoint* sliderPoint = nullptr;
    bool dragEnable = false;
    bool isDraging = false;
    // Held weakly; an object that is also a ComponentSliderDelegate.
    QPointer<QObject> delegate;

    std::shared_ptr<ComponentSliderProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentSliderProperty> properties);

    void configProperty(bool unused) override;
    void uiThemeChanged() override;
    void reloadData();
    void setupUI();
    void refreshUI();
    void updatePercentValue(bool notify);

    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseDragged(QMouseEvent* event);
    void mouseUp(QMouseEvent* event) override;

    // The track's frame in the container, as laid out.
    QRectF trackFrame() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double valueAt(QMouseEvent* event) const;
    ComponentSliderDelegate* sliderDelegate() const;

    std::shared_ptr<ComponentSliderProperty> m_properties;
};
