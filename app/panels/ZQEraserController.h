#pragma once

#include "panels/ZQPropertyPanel.h"

// The eraser's panel: its size in points, kept only in the settings store, where the page view's
// erasing and its cursor read it. It touches no document, so it asks for no permission.
class ZQEraserController : public ZQPropertyPanel {
    Q_OBJECT
public:
    static constexpr double MaxLineWidth = 64;
    static constexpr double MinLineWidth = 5;
    static inline const QString kSizeKey = QStringLiteral("CEraserkNoteLineWidth");

    explicit ZQEraserController(QWidget* parent = nullptr);

    QWidget* eraserBGView = nullptr;
    QLabel* eraserLabel = nullptr;
    ComponentSlider* eraserSlider = nullptr;
    ComponentSelect* eraserSelect = nullptr;

    void reloadData() override;

protected:
    QString paletteKey(ComponentCColorGroup*) const override { return QString(); }
    void applyColor(ComponentCColorGroup*, const std::optional<QColor>&, bool) override {}
    void applyValue(size_t row, double value) override;
};
