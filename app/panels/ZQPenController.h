#pragma once

#include "panels/ZQPropertyPanel.h"

class TPDFInkAnnotation;
struct TPDFBorder;

// The pen tool's panel: colour, opacity, line style, width and dash length of the selected ink
// drawings, or of the pen's defaults when none is selected. Every change is also the new default.
class ZQPenController : public ZQPropertyPanel {
    Q_OBJECT
public:
    explicit ZQPenController(QWidget* parent = nullptr);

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
    std::vector<std::shared_ptr<TPDFInkAnnotation>> inkAnnotations;

    void reloadData() override;

protected:
    QString paletteKey(ComponentCColorGroup*) const override;
    void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) override;
    void applyValue(size_t row, double value) override;
    void applySelector(ComponentCSelectorGroup* group, ComponentCSelectorItem* item) override;

private:
    ZQAnnotationList list() const;
    void showBorder(const TPDFBorder& border, bool dashOnlyWhenDashed);

    size_t m_opacityRow = 0, m_widthRow = 0, m_dashRow = 0;
};
