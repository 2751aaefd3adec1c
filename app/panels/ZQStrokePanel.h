#pragma once

#include "panels/ZQPropertyPanel.h"

class TPDFAnnotation;
struct TPDFBorder;

// The controls the pen, line and shape panels share: a colour row with opacity, and a line
// section of style (solid or dashed), width and, for a dashed line, dash length.
class ZQStrokePanel : public ZQPropertyPanel {
    Q_OBJECT
public:
    QWidget* colorBGView = nullptr;
    QLabel* colorLabel = nullptr;
    ComponentCColorGroup* colorGroup = nullptr;
    ComponentSlider* colorSlider = nullptr;
    ComponentSelect* colorOpacitySelect = nullptr;
    QWidget* lineBGView = nullptr;
    QLabel* lineLabel = nullptr;
    ComponentCSelectorGroup* lineTypeSelector = nullptr;
    ComponentSlider* lineWidthSlider = nullptr;
    ComponentSelect* lineWidthSelect = nullptr;
    QWidget* linedashInfoView = nullptr;
    ComponentSlider* lineDashSlider = nullptr;
    ComponentSelect* lineDashSelect = nullptr;
    const std::shared_ptr<ComponentCSelectorProperty> solidProperty;
    const std::shared_ptr<ComponentCSelectorProperty> dashProperty;

protected:
    ZQStrokePanel(ZQRightPanelKind kind, QWidget* parent);

    // 0 solid, 1 dashed, or none for the unpressed (mixed) state.
    void showStyle(std::optional<int64_t> style);
    // One source's border: style, width, and the dash row for a dashed border (the dash values
    // stay as they were for a solid one).
    void showBorder(const TPDFBorder& border);
    static double dashLength(const TPDFBorder& border);
    // One source: the annotation, or without one the tool's defaults.
    void showStroke(const TPDFAnnotation* one, const QColor& color, double opacity, const TPDFBorder& border);
    // Several annotations: the first one's values, each property that differs in its mixed state.
    void showStrokeMix(const ZQAnnotationList& all);
    // 0 or 1 for the two style items, none for anything else.
    std::optional<int64_t> chosenStyle(const ComponentCSelectorItem* item) const;
    // A list of the ten line endings in the order of their style numbers (0 None ... 9 Slash),
    // pictured as at the start or at the end of a line.
    static ComponentSelect* endingSelect(QWidget* parent, bool start);

    size_t m_opacityRow = 0, m_widthRow = 0, m_dashRow = 0;
};
