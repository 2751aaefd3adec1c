#pragma once

#include "fillsign/FillSignPanel.h"

#include <memory>
#include <optional>
#include <vector>

class CSelfSignAnnotationFreeText;
class ComponentCheckBox;

// The date and text panel: date format, time, font, alignment, text and fill colours and opacity
// of the selected fill-and-sign text and date marks. Every change is also stored as the date
// default, so with none selected the panel edits the defaults alone.
class FillDateController : public FillSignPanel {
    Q_OBJECT
public:
    explicit FillDateController(QWidget* parent = nullptr);

    QWidget* typeBGView = nullptr;
    QLabel* typeLabel = nullptr;
    ComponentSelect* typeSelect = nullptr;
    ComponentCheckBox* typeShowTimeCheckBox = nullptr;
    QWidget* fontBGView = nullptr;
    QLabel* fontLabel = nullptr;
    ComponentSelect* fontNameSelect = nullptr;
    ComponentSelect* fontStyleSelect = nullptr;
    ComponentSelect* fontSizeSelect = nullptr;
    ComponentCSelectorGroup* fontAlignmentGroup = nullptr;
    QWidget* colorBGView = nullptr;
    QLabel* colorLabel = nullptr;
    ComponentCColorGroup* fontColorGroup = nullptr;
    ComponentCColorGroup* fillColorGroup = nullptr;
    ComponentSlider* opacitySlider = nullptr;
    ComponentSelect* opacitySelect = nullptr;
    // Read once: the family list is built once from them.
    const QStringList familyNames;
    const std::shared_ptr<ComponentCSelectorProperty> fontAlign_leftItem, fontAlign_centerItem, fontAlign_rightItem;
    // The selected marks as the last reload found them; also the host's `annotations`.
    std::vector<std::shared_ptr<CSelfSignAnnotationFreeText>> marks;

    void reloadData() override;
    // The check box has toggled itself: the marks and the default follow it, with no reload.
    void showTimeCheck();

protected:
    QString paletteKey(ComponentCColorGroup* group) const override;
    void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) override;
    void applyValue(size_t row, double value) override;
    void applySelector(ComponentCSelectorGroup* group, ComponentCSelectorItem* item) override;
    bool acceptsMenuChoice(const ComponentSelect* select) const override;
    void applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item) override;
    void applyTypedNumber(ComponentSelect* select, double number) override;

private:
    ZQAnnotationList list() const;

    ZQFontSection m_font;
    size_t m_opacityRow = 0;
};
