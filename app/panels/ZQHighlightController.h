#pragma once

#include "panels/ZQPropertyPanel.h"

class TPDFMarkupAnnotation;

// The panel of the four text-markup tools and of selected markups: colour and opacity, applied
// to the selection and stored as each markup kind's default, with one palette per kind.
class ZQHighlightController : public ZQPropertyPanel {
    Q_OBJECT
public:
    explicit ZQHighlightController(QWidget* parent = nullptr);

    QWidget* colorBGView = nullptr;
    QLabel* colorLabel = nullptr;
    ComponentCColorGroup* colorGroup = nullptr;
    ComponentSlider* colorSlider = nullptr;
    ComponentSelect* colorOpacitySelect = nullptr;
    std::vector<std::shared_ptr<TPDFMarkupAnnotation>> markups;
    std::optional<QString> colorsSavedKey;

    void reloadData() override;
    // The palette key of a markup kind (0 highlight, 1 strike-out, 2 underline, 3 squiggly) or
    // of the other kind.
    static QString paletteKeyForMarkupType(std::optional<int64_t> markupType);

protected:
    QString paletteKey(ComponentCColorGroup*) const override { return colorsSavedKey.value_or(QString()); }
    void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) override;
    void applyValue(size_t row, double value) override;
    void storePalette(ComponentCColorGroup* group, const QList<QColor>& colors) override;

private:
    ZQAnnotationList list() const;
    // The markup kind of the current tool, none for another tool or without a view manager.
    std::optional<int64_t> toolMarkupType() const;
    int64_t toolAnnotationType() const;
};
