#pragma once

#include "panels/ZQStrokePanel.h"

class TPDFInkAnnotation;

// The pen tool's panel: colour, opacity, line style, width and dash length of the selected ink
// drawings, or of the pen's defaults when none is selected. Every change is also the new default.
class ZQPenController : public ZQStrokePanel {
    Q_OBJECT
public:
    explicit ZQPenController(QWidget* parent = nullptr);

    std::vector<std::shared_ptr<TPDFInkAnnotation>> inkAnnotations;

    void reloadData() override;

protected:
    QString paletteKey(ComponentCColorGroup*) const override;
    void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) override;
    void applyValue(size_t row, double value) override;
    void applySelector(ComponentCSelectorGroup* group, ComponentCSelectorItem* item) override;

private:
    ZQAnnotationList list() const;
};
