#include "fillsign/FillTickController.h"

#include "cards/ComponentCSelector.h"
#include "cards/ComponentCSelectorProperty.h"
#include "fillsign/CSelfSignAnnotation.h"
#include "menus/ComponentMenuitemProperty.h"
#include "pdfview/TPDFListView.h"
#include "page/TPDFPage.h"
#include "selects/ComponentSelectProperties.h"
#include "toolbar/ZQPDFViewManager.h"
#include "tools/ZQOCLanguage.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const char* const kIcons[5] = {"fill_tick", "fill_fork", "fill_rectangle", "fill_line", "fill_dot"};

QString localized(const char* key) { return ZQOCLanguage::defaults().localizedString(QString::fromLatin1(key)); }

std::shared_ptr<ComponentSelectProperties> selectProperties(const QString& text, const QString& unit,
                                                            const QString& characters)
{
    return std::make_shared<ComponentSelectProperties>(ComponentSelectType::single, ComponentSize::s,
                                                       ComponentState::normal, false, false, false, std::nullopt,
                                                       std::nullopt, true, text, unit, characters);
}

MenuItems menuItems(std::initializer_list<const char*> texts)
{
    MenuItems items;
    for (const char* text : texts)
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, QString::fromLatin1(text), QString(),
                                                                 QVariant()));
    return items;
}

void showSlider(ComponentSlider* slider, double percent)
{
    slider->properties()->percent = percent;
    slider->reloadData();
}

void showText(ComponentSelect* select, const QString& text)
{
    select->properties()->text = text;
    select->reloadData();
}

}  // namespace

void FillTickController::initContentView()
{
    QWidget* content = view();
    auto* layout = new QVBoxLayout(content);
    colorSlider = new ComponentSlider(content);
    colorOpacitySelect = new ComponentSelect(content);
    lineBGView = new QWidget(content);
    auto* lineLayout = new QVBoxLayout(lineBGView);
    lineLabel = new QLabel(lineBGView);
    lineWidthSlider = new ComponentSlider(lineBGView);
    lineWidthSelect = new ComponentSelect(lineBGView);
    lineLayout->addWidget(lineLabel);
    lineLayout->addWidget(lineWidthSlider);
    lineLayout->addWidget(lineWidthSelect);
    typeBGView = new QWidget(content);
    auto* typeLayout = new QHBoxLayout(typeBGView);
    typeLabel = new QLabel(typeBGView);
    typeLayout->addWidget(typeLabel);
    for (int i = 0; i < 5; ++i) {
        typeItems[i] = new ComponentCSelector(typeBGView);
        typeItems[i]->setProperties(std::make_shared<ComponentCSelectorProperty>(
            ComponentSize::m, ComponentState::normal, true, std::nullopt,
            QImage(QStringLiteral(":/toolbar/") + kIcons[i]), std::nullopt, QString()));
        typeItems[i]->setTarget(this, [this](ComponentCSelector* sender) { selectItemClick(sender); });
        typeLayout->addWidget(typeItems[i]);
    }
    layout->addWidget(colorSlider);
    layout->addWidget(colorOpacitySelect);
    layout->addWidget(lineBGView);
    layout->addWidget(typeBGView);
    layout->addStretch();

    for (ComponentSlider* slider : {colorSlider, lineWidthSlider}) {
        slider->setProperties(std::make_shared<ComponentSliderProperty>(ComponentSize::m, ComponentState::normal, false, 1.0));
        slider->delegate = this;
    }
    colorOpacitySelect->setProperties(selectProperties("100%", "%", "0123456789%"));
    colorOpacitySelect->updateMenuItemsArr(menuItems({"25%", "50%", "75%", "100%"}));
    colorOpacitySelect->delegate = this;
    lineWidthSelect->setProperties(selectProperties("2", " pt", "0123456789 pt"));
    lineWidthSelect->updateMenuItemsArr(menuItems({"1 pt", "2 pt", "4 pt", "6 pt", "8 pt", "10 pt"}));
    lineWidthSelect->delegate = this;
}

void FillTickController::updateUILanguage()
{
    lineLabel->setText(localized("Line Width"));
    typeLabel->setText(localized("Type"));
}

int64_t FillTickController::toolAnnotationType() const
{
    if (!viewManager)
        return 0;
    switch (viewManager->subToolMode()) {
    case ZQPDFSubToolMode::fillTick: return 202;
    case ZQPDFSubToolMode::fillFork: return 201;
    case ZQPDFSubToolMode::fillRectangle: return 203;
    case ZQPDFSubToolMode::fillLine: return 204;
    case ZQPDFSubToolMode::fillDot: return 205;
    default: return 0;
    }
}

std::vector<std::shared_ptr<TPDFAnnotation>> FillTickController::annotationList() const
{
    return {annotations.begin(), annotations.end()};
}

void FillTickController::reloadData()
{
    if (!pdfView)
        return;
    view();
    annotations.clear();
    for (const auto& annotation : pdfView->activeAnnotations())
        if (auto mark = std::dynamic_pointer_cast<CSelfSignAnnotation>(annotation))
            annotations.push_back(mark);
    typeBGView->setVisible(!annotations.empty());

    std::optional<double> opacity, width;
    int64_t type = 0;
    const auto list = annotationList();
    if (!annotations.empty()) {
        const auto& first = annotations.front();
        opacity = first->lineOpacity();
        width = first->lineAnnotationWidth();
        type = first->annotationType();
        if (CSelfSignAnnotation::hasMixedOpacities(list))
            opacity.reset();
        if (CSelfSignAnnotation::hasMixedLineWidths(list))
            width.reset();
        if (CSelfSignAnnotation::hasMixedTypes(list))
            type = 0;
    } else if (const int64_t tool = toolAnnotationType()) {
        opacity = CSelfSignAnnotation::defaultOpacity(tool);
        width = CSelfSignAnnotation::defaultLineWidthWithAnnotationType(tool);
        type = tool;
    }
    showSlider(colorSlider, opacity.value_or(0));
    showText(colorOpacitySelect, opacity ? QString::asprintf("%.0f%%", *opacity * 100) : QStringLiteral("-"));
    showSlider(lineWidthSlider, width ? (*width - 1) / 17 : 0);
    showText(lineWidthSelect, width ? QString::asprintf("%.0f pt", *width) : QStringLiteral("-"));

    typeBGTopConst = 112;
    lineBGView->show();
    for (int i = 0; i < 5; ++i) {
        typeItems[i]->properties()->state = kTypes[i] == type ? ComponentState::pressed : ComponentState::normal;
        typeItems[i]->reloadData();
    }
    if (type == 205) {
        typeBGTopConst = 16;
        lineBGView->hide();
    }
}

void FillTickController::applyColor(const std::optional<QColor>& color)
{
    if (!color)
        return;
    if (!annotations.empty())
        CSelfSignAnnotation::updateLineColor(annotationList(), color, pdfView);
    else
        CSelfSignAnnotation::setDefaultColor(color, toolAnnotationType());
    reloadData();
}

void FillTickController::applyOpacity(double opacity)
{
    if (!annotations.empty())
        CSelfSignAnnotation::updateLineOpacity(annotationList(), pdfView, opacity);
    else
        CSelfSignAnnotation::setDefaultOpacity(opacity, toolAnnotationType());
}

void FillTickController::applyWidth(double width)
{
    if (!annotations.empty())
        CSelfSignAnnotation::updateLineWidth(annotationList(), pdfView, width);
    else
        CSelfSignAnnotation::setDefaultLineWidth(width, toolAnnotationType());
}

void FillTickController::componentSliderDidUpdate(ComponentSlider* slider)
{
    if (slider == colorSlider)
        applyOpacity(slider->properties()->percent);
    else if (slider == lineWidthSlider)
        applyWidth(17 * slider->properties()->percent + 1);
    reloadData();
}

void FillTickController::applyNumber(ComponentSelect* select, const QString& text)
{
    const QString digits = ComponentSelect::stringByDeleteCharString(text, select->properties()->textUnit.value_or(QString()));
    bool ok = false;
    double number = digits.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        number = 0;
    if (select == colorOpacitySelect)
        applyOpacity(std::clamp(number / 100, 0.0, 1.0));
    else if (select == lineWidthSelect)
        applyWidth(std::clamp(number, 1.0, 18.0));
    reloadData();
}

void FillTickController::componentSelectDidSelectWithView(ComponentSelect* select,
                                                          std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (item)
        applyNumber(select, item->text);
}

void FillTickController::componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& text)
{
    if (!text.isEmpty())
        applyNumber(select, text);
}

void FillTickController::selectItemClick(ComponentCSelector* sender)
{
    const auto button = std::find(std::begin(typeItems), std::end(typeItems), sender);
    if (button == std::end(typeItems))
        return;
    CSelfSignAnnotation::updateType(annotationList(), kTypes[button - std::begin(typeItems)], pdfView);
    std::vector<std::shared_ptr<TPDFPage>> pages;
    for (const auto& mark : annotations)
        if (auto page = mark->page(); page && std::find(pages.begin(), pages.end(), page) == pages.end())
            pages.push_back(page);
    reloadData();
    if (updateBotaPDFViewCallback)
        updateBotaPDFViewCallback(pages);
}
