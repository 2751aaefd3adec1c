#pragma once

#include "fillsign/FillSignPanel.h"

#include <memory>
#include <optional>
#include <vector>

class CSelfSignAnnotation;
class ComponentCSelector;

// The marks panel: colour, opacity, line width and mark type of the selected fill-and-sign marks,
// or with none selected the stored defaults of the active mark tool.
class FillTickController : public FillSignPanel {
    Q_OBJECT
public:
    explicit FillTickController(QWidget* parent = nullptr);

    // The selected marks as the last reload found them; also the host's `annotations`.
    std::vector<std::shared_ptr<CSelfSignAnnotation>> marks;

    QWidget* colorBGView = nullptr;
    QLabel* colorLabel = nullptr;
    ComponentCColorGroup* colorGroup = nullptr;
    ComponentSlider* colorSlider = nullptr;
    ComponentSelect* colorOpacitySelect = nullptr;
    QWidget* lineBGView = nullptr;
    QLabel* lineLabel = nullptr;
    ComponentSlider* lineWidthSlider = nullptr;
    ComponentSelect* lineWidthSelect = nullptr;
    QWidget* typeBGView = nullptr;
    QLabel* typeLabel = nullptr;
    // The type buttons A to E: tick, cross, circle, line, dot.
    ComponentCSelector* typeItems[5] = {};
    // The type row's top offset: 112, or 16 when the line-width row is hidden for dots.
    int typeBGTopConst = 112;

    // The mark type of each type button, in button order.
    static constexpr int64_t kTypes[5] = {202, 201, 203, 204, 205};

    // The mark type of the active tool (sub-modes 27 to 31); 0 for any other or no view manager.
    int64_t toolAnnotationType() const;
    void reloadData() override;
    // A type button's choice: the selected marks take its type, then the host's callback gets
    // the first mark of each of their pages, in order of first appearance.
    void selectItemClick(ComponentCSelector* sender);

protected:
    QString paletteKey(ComponentCColorGroup* group) const override;
    void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) override;
    void applyValue(size_t row, double value) override;
    // The type icons in the caption colour, so that they read in the dark look too.
    void refreshIcons() override;

private:
    ZQAnnotationList list() const;

    size_t m_opacityRow = 0, m_widthRow = 0;
};
