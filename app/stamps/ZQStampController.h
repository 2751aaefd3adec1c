#pragma once

#include "panels/ZQPropertyPanel.h"

#include "controls/ComponentButton.h"

#include <functional>

// The panel of placed stamps and hand signatures: their rotation (quarter turns, a slider over
// −180 … 180 and a box of degrees) and their opacity (a slider and a box of percent), applied at
// once to every selected stamp and signature through the page view, with undo. A document that
// forbids changes asks for its owner password once and then applies the change.
class ZQStampController : public ZQPropertyPanel {
    Q_OBJECT
public:
    enum Row : size_t { rotationRow = 0, opacityRow = 1 };

    explicit ZQStampController(QWidget* parent = nullptr);

    QWidget* rotateBGView = nullptr;
    QLabel* rotateLabel = nullptr;
    ComponentButton* rotateRightButton = nullptr;
    ComponentButton* rotateLeftButton = nullptr;
    ComponentSlider* rotateSlider = nullptr;
    ComponentSelect* rotateSelect = nullptr;
    QWidget* opacityBGView = nullptr;
    QLabel* opacityLabel = nullptr;
    ComponentSlider* opacitySlider = nullptr;
    ComponentSelect* opacitySelect = nullptr;

    // The quarter turns, carried out by the host (right: true).
    std::function<void(const ZQAnnotationList&, TPDFListView*, bool right)> rotateRequested;

    ZQAnnotationList stampAnnotations() const;
    ZQAnnotationList signatureAnnotations() const;

    void reloadData() override;
    void rotateButtonClicked(ComponentButton* sender);
    // "-" is the mixed-value mark: leaving it in a box changes nothing.
    void componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& text) override;

    // A rotation shown between −180 and 180.
    static int64_t shownRotation(int64_t rotation);

protected:
    QString paletteKey(ComponentCColorGroup*) const override { return QString(); }
    void applyColor(ComponentCColorGroup*, const std::optional<QColor>&, bool) override {}
    void applyValue(size_t row, double value) override;
};
