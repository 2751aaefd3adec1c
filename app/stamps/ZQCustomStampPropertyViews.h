#pragma once

#include "cards/ComponentCColorGroup.h"
#include "controls/ComponentButton.h"
#include "inputs/ComponentSlider.h"
#include "selects/ComponentSelect.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class TPDFAnnotation;
class TPDFListView;

// The properties of a text element: font, size, alignment, colours, opacity and border width.
// Each change goes to the element at once and becomes the default of new text boxes.
class CSTextPropertyView : public QWidget,
                           public ComponentSelectDelegate,
                           public ComponentSliderDelegate,
                           public ComponentCColorDelegate,
                           public ComponentCColorGroupDelegate {
    Q_OBJECT
public:
    explicit CSTextPropertyView(QWidget* parent = nullptr);

    QLabel* fontLabel = nullptr;
    QLabel* colorLabel = nullptr;
    QLabel* lineLabel = nullptr;
    ComponentSelect* fontNameSelect = nullptr;
    ComponentSelect* fontStyleSelect = nullptr;
    ComponentSelect* fontSizeSelect = nullptr;
    std::array<ComponentButton*, 3> alignmentItems{};  // left, centre, right
    ComponentCColorGroup* fontColorGroup = nullptr;
    ComponentCColorGroup* borderColorGroup = nullptr;
    ComponentCColorGroup* fillColorGroup = nullptr;
    ComponentSlider* opacitySlider = nullptr;
    ComponentSelect* opacitySelect = nullptr;
    ComponentSlider* lineWidthSlider = nullptr;
    ComponentSelect* lineWidthSelect = nullptr;
    QStringList familyNames;
    QPointer<TPDFListView> pdfView;
    std::shared_ptr<TPDFAnnotation> _currentAnnotation;

    void updateTextsAndColors();
    void setupProperty();
    void reloadData();
    // The alignment item chosen: 0 left, 2 centre, 1 right.
    void chooseAlignment(int64_t alignment);
    void chooseColor(ComponentCColorGroup* group, const QColor& color);
    // The stored palette of the group's colours; empty for another group.
    QString paletteKey(const ComponentCColorGroup* group) const;

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& text) override;
    void componentSliderDidUpdate(ComponentSlider* slider) override;
    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    void componentCColorGroupColorsUpdates(ComponentCColorGroup* group, const QList<QColor>& colors) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<class TPDFFreeTextAnnotation> element() const;
    void applyFont(const QString& family, const QString& style);
    void applyFontSize(double size);
    void applyOpacity(double opacity);
    void applyLineWidth(double width);
};

// The opacity of an image element, as a slider and a select of percentages.
class CSImagePropertyView : public QWidget, public ComponentSelectDelegate, public ComponentSliderDelegate {
    Q_OBJECT
public:
    explicit CSImagePropertyView(QWidget* parent = nullptr);

    QLabel* titleLabel = nullptr;
    ComponentSlider* colorSlider = nullptr;
    ComponentSelect* colorOpacitySelect = nullptr;
    QPointer<TPDFListView> pdfView;
    std::shared_ptr<TPDFAnnotation> _currentAnnotation;
    std::function<void(const std::shared_ptr<TPDFAnnotation>&)> updateHandle;

    void setupProperty();
    void reloadData();
    // A select text as opacity: its number / 100 (0 when it is none), held to 0 … 1.
    static double opacityFromText(const QString& text);

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& text) override;
    void componentSliderDidUpdate(ComponentSlider* slider) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void apply(double alpha);
};

// A select's typed or chosen text read as a number, the locale aside; 0 when it is none.
double csNumberFromText(const QString& text);
