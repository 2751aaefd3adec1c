#pragma once

#include "annotations/defaults/CAnnotationType.h"
#include "panels/ZQStrokePanel.h"

// The rectangle and ellipse tools' panel: border and fill colours, opacity, style, width and dash
// of the selected squares and circles. A change writes the defaults of each active tool: the
// ellipse when circles are selected or its tool is active, the rectangle likewise.
class ZQRectangleController : public ZQStrokePanel {
    Q_OBJECT
public:
    explicit ZQRectangleController(QWidget* parent = nullptr);

    ComponentCColorGroup* fillColorGroup = nullptr;

    void reloadData() override;
    bool ellipseTarget() const;
    bool rectangleTarget() const;

protected:
    QString paletteKey(ComponentCColorGroup* group) const override;
    void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) override;
    void applyValue(size_t row, double value) override;
    void applySelector(ComponentCSelectorGroup* group, ComponentCSelectorItem* item) override;
    void storePalette(ComponentCColorGroup* group, const QList<QColor>& colors) override;
    void restoreDefaultColor(ComponentCColorGroup* group, ComponentCColorItem* swatch) override;

private:
    QString paletteKeyFor(ComponentCColorGroup* group, bool ellipse) const;
    // The active tools' kinds, ellipse first.
    std::vector<CAnnotationType> targets() const;
    ZQPDFSubToolMode toolMode() const;
};
