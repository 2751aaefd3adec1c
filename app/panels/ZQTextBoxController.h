#pragma once

#include "panels/ZQPropertyPanel.h"

class TPDFFont;
class TPDFFreeTextAnnotation;

// The text-box tool's panel: font family, style, size and alignment; text, border and fill
// colours and opacity; border style, width and dash of the selected text boxes, or of the
// text-box defaults with none selected. Every change is also the new default.
class ZQTextBoxController : public ZQPropertyPanel {
    Q_OBJECT
public:
    explicit ZQTextBoxController(QWidget* parent = nullptr);

    QWidget* fontBGView = nullptr;
    QLabel* fontLabel = nullptr;
    ComponentSelect* fontNameSelect = nullptr;
    ComponentSelect* fontStyleSelect = nullptr;
    ComponentSelect* fontSizeSelect = nullptr;
    ComponentCSelectorGroup* fontAlignmentGroup = nullptr;
    QWidget* colorBGView = nullptr;
    QLabel* colorLabel = nullptr;
    ComponentCColorGroup* fontColorGroup = nullptr;
    ComponentCColorGroup* borderColorGroup = nullptr;
    ComponentCColorGroup* fillColorGroup = nullptr;
    ComponentSlider* opacitySlider = nullptr;
    ComponentSelect* opacitySelect = nullptr;
    QWidget* lineBGView = nullptr;
    QLabel* lineLabel = nullptr;
    ComponentCSelectorGroup* lineTypeSelector = nullptr;
    ComponentSlider* lineWidthSlider = nullptr;
    ComponentSelect* lineWidthSelect = nullptr;
    QWidget* linedashInfoView = nullptr;
    ComponentSlider* lineDashSlider = nullptr;
    ComponentSelect* lineDashSelect = nullptr;
    // Read once: a system has thousands of families, and the menu is built once from them.
    const QStringList familyNames;
    std::shared_ptr<ComponentCSelectorProperty> fontAlign_leftItem, fontAlign_centerItem, fontAlign_rightItem;
    const std::shared_ptr<ComponentCSelectorProperty> solidProperty, dashProperty;
    std::vector<std::shared_ptr<TPDFFreeTextAnnotation>> boxes;

    void reloadData() override;

protected:
    QString paletteKey(ComponentCColorGroup* group) const override;
    void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) override;
    void applyValue(size_t row, double value) override;
    void applySelector(ComponentCSelectorGroup* group, ComponentCSelectorItem* item) override;
    bool acceptsMenuChoice(const ComponentSelect* select) const override;
    void applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item) override;
    void applyTypedNumber(ComponentSelect* select, double number) override;
    void willApplyChange() override;

private:
    ZQAnnotationList list() const;
    void applyFontSize(double size);
    void applyFont(const TPDFFont& font);

    ZQFontSection m_font;
    size_t m_opacityRow = 0, m_widthRow = 0, m_dashRow = 0;
};
