#pragma once

#include "panels/ZQStrokePanel.h"

class TPDFLineAnnotation;

// The line and arrow tools' panel: colour, opacity, style, width, dash and, for arrows, the two
// line endings of the selected lines, or the active tool's defaults with none selected.
class ZQLineController : public ZQStrokePanel {
    Q_OBJECT
public:
    explicit ZQLineController(QWidget* parent = nullptr);

    QWidget* arrowTypeView = nullptr;
    // The distance of the line-ending row below its anchor: 8, or 48 with the dash row shown.
    int arrowTypeTopConst = 8;
    ComponentSelect* arrow_leftTypeSelect = nullptr;
    ComponentSelect* arrow_RightTypeSelect = nullptr;
    std::vector<std::shared_ptr<TPDFLineAnnotation>> lines;

    void reloadData() override;
    // The tool whose defaults and palette a change writes: 4 line, 5 arrow, none.
    std::optional<int64_t> defaultTarget() const;

protected:
    QString paletteKey(ComponentCColorGroup*) const override;
    void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) override;
    void applyValue(size_t row, double value) override;
    void applySelector(ComponentCSelectorGroup* group, ComponentCSelectorItem* item) override;
    bool acceptsMenuChoice(const ComponentSelect* select) const override;
    void applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item) override;

private:
    ZQAnnotationList list() const;
    ZQPDFSubToolMode toolMode() const;
};
