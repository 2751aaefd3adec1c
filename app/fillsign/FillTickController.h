#pragma once

#include "widgets/base/ZQNBaseViewController.h"

#include "inputs/ComponentSlider.h"
#include "selects/ComponentSelect.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CSelfSignAnnotation;
class TPDFAnnotation;
class ComponentCSelector;
class QLabel;
class TPDFListView;
class TPDFPage;
class ZQPDFViewManager;

// The marks panel: opacity, line width and mark type of the selected fill-and-sign marks, or
// with none selected the stored defaults of the active mark tool.
class FillTickController : public ZQNBaseViewController, public ComponentSliderDelegate, public ComponentSelectDelegate {
public:
    using ZQNBaseViewController::ZQNBaseViewController;

    QPointer<TPDFListView> pdfView;
    ZQPDFViewManager* viewManager = nullptr;
    std::function<void(const std::vector<std::shared_ptr<TPDFPage>>&)> updateBotaPDFViewCallback;
    std::vector<std::shared_ptr<CSelfSignAnnotation>> annotations;

    QWidget* lineBGView = nullptr;
    QWidget* typeBGView = nullptr;
    QLabel* lineLabel = nullptr;
    QLabel* typeLabel = nullptr;
    ComponentSlider* colorSlider = nullptr;
    ComponentSelect* colorOpacitySelect = nullptr;
    ComponentSlider* lineWidthSlider = nullptr;
    ComponentSelect* lineWidthSelect = nullptr;
    ComponentCSelector* typeItems[5] = {};
    // The type row's top offset: 112, or 16 when the line-width row is hidden for dots.
    int typeBGTopConst = 112;

    // The mark type of the active tool (sub-modes 27 to 31); 0 for any other.
    int64_t toolAnnotationType() const;
    void reloadData();
    // The colour chosen for the marks, or the tool's default with none selected.
    void applyColor(const std::optional<QColor>& color);
    void selectItemClick(ComponentCSelector* sender);

    void componentSliderDidUpdate(ComponentSlider* slider) override;
    void componentSelectDidSelectWithView(ComponentSelect* select,
                                          std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& text) override;

    // The mark type of each type button, in button order.
    static constexpr int64_t kTypes[5] = {202, 201, 203, 204, 205};

protected:
    void initContentView() override;
    void updateUILanguage() override;

private:
    void applyNumber(ComponentSelect* select, const QString& text);
    void applyOpacity(double opacity);
    void applyWidth(double width);
    std::vector<std::shared_ptr<TPDFAnnotation>> annotationList() const;
};
