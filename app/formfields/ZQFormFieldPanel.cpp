#include "formfields/ZQFormFieldPanel.h"

#include "annotations/TPDFWidgetAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "controls/ComponentCheckBox.h"
#include "fonts/TPDFFont.h"
#include "annotations/widgets/WidgetTools.h"
#include "menus/ComponentMenuitemProperty.h"
#include "pdfview/TPDFListView.h"
#include "preferences/UserDefaults.h"
#include "selects/ComponentSelectProperties.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQLocalNumbers.h"

#include <QTimer>

namespace {

constexpr double kMaxFontSize = 288;
const QString kMixed = QStringLiteral("-");

// A dashed border's dash: its first number, else 1; other styles have none.
std::optional<double> dashOf(const TPDFBorder& border)
{
    if (border.style != 1)
        return std::nullopt;
    if (border.dashPattern && !border.dashPattern->empty())
        return border.dashPattern->front();
    return 1.0;
}

}  // namespace

std::shared_ptr<ComponentInputProperty> ZQFormFieldPanel::inputRecord(bool disabled)
{
    return std::make_shared<ComponentInputProperty>(ComponentSize::s, ComponentState::normal, false, QString(), false,
                                                    false, false, disabled, std::nullopt, std::nullopt, QString(),
                                                    ComponentTextAlignment::natural, true, std::nullopt, std::nullopt,
                                                    false);
}

void ZQFormFieldBinding::setWidgetColors(const QString& paletteName, const QString& fontKey, const QString& borderKey,
                                         const QString& fillKey)
{
    const auto setter = [](void (TPDFWidgetAnnotation::*set)(const std::optional<QColor>&)) {
        return ColorSetter([set](const List& fields, const std::optional<QColor>& color, TPDFAnnotationRedrawing* view) {
            WidgetTools::eachField(fields, view, [&](TPDFWidgetAnnotation& field) { (field.*set)(color); });
        });
    };
    fontPaletteKey = QStringLiteral("ZQ_Form_%1_Font_ColorsKey").arg(paletteName);
    borderPaletteKey = QStringLiteral("ZQ_Form_%1_Border_ColorsKey").arg(paletteName);
    fillPaletteKey = QStringLiteral("ZQ_Form_%1_Fill_ColorsKey").arg(paletteName);
    setFontColor = setter(&TPDFWidgetAnnotation::setFontColor);
    setBorderColor = setter(&TPDFWidgetAnnotation::setBorderColor);
    setFillColor = setter(&TPDFWidgetAnnotation::setBackgroundColor);
    fontColorKey = fontKey;
    borderColorKey = borderKey;
    fillColorKey = fillKey;
}

QStringList ZQFormFieldPanel::visibilityKeys()
{
    return {"Visible", "Hidden", "Visible but doesn't print", "Hidden but printable"};
}

ZQFormFieldPanel::ZQFormFieldPanel(ZQRightPanelKind kind, const QStringList& tabKeys, FontRows fontRows,
                                   QWidget* parent)
    : ZQPropertyPanel(kind, parent),
      solidProperty(selectorRecord(QStringLiteral("lineStyle_solid"))),
      dashProperty(selectorRecord(QStringLiteral("lineStyle_dash"))),
      familyNames(TPDFFont::familyNames()),
      m_tabKeys(tabKeys)
{
    infoContendView = new QWidget(this);
    auto* info = new QVBoxLayout(infoContendView);
    info->setContentsMargins(0, 0, 0, 0);
    info->setSpacing(12);
    contentLayout()->addWidget(infoContendView);
    contentLayout()->addStretch();

    typeTabs = new ComponentTabs(infoContendView);
    typeTabs->setFixedHeight(32);
    QList<std::shared_ptr<ComponentTabsProperty>> records;
    for (const QString& key : tabKeys) {
        const QByteArray latin = key.toLatin1();
        tabProperties.push_back(std::make_shared<ComponentTabsProperty>(
            ComponentTabsType::fullUnderline, ComponentState::normal, false, localized(latin.constData()), QString()));
        records.append(tabProperties.back());
        auto* box = new QWidget(infoContendView);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        tabBoxes.push_back(box);
    }
    typeTabs->updateItemProperty(records);
    typeTabs->delegate = this;
    info->addWidget(typeTabs);
    for (QWidget* box : tabBoxes)
        info->addWidget(box);

    nameBGView = addTabSection(0, "Field Name", &nameLabel);
    nameInput = new ComponentInput(nameBGView);
    nameInput->setProperties(inputRecord());
    nameInput->delegate = this;
    nameInput->setFixedHeight(28);
    nameBGView->layout()->addWidget(nameInput);

    formFieldBGView = addTabSection(0, "Form Field", &formFieldLabel);
    formFieldSelect = new ComponentSelect(formFieldBGView);
    formFieldSelect->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, localized("Visible"), std::nullopt, std::nullopt));
    formFieldSelect->updateMenuItemsArr(visibilityItems());
    formFieldSelect->delegate = this;
    formFieldSelect->setFixedHeight(28);
    formFieldBGView->layout()->addWidget(formFieldSelect);

    const ZQColorSection color = addColorSection();
    colorBGView = color.view, colorLabel = color.label;
    fontColorGroup = color.fontGroup, borderColorGroup = color.borderGroup, fillColorGroup = color.fillGroup;
    tabBoxes[1]->layout()->addWidget(colorBGView);

    if (fontRows != FontRows::none) {
        const ZQFontSection font = addFontSection(familyNames, fontRows == FontRows::fontAndAlignment);
        tabBoxes[1]->layout()->addWidget(font.view);
        fontBGView = font.view, fontLabel = font.label, fontNameSelect = font.nameSelect;
        fontStyleSelect = font.styleSelect, fontSizeSelect = font.sizeSelect, fontAlignmentGroup = font.alignmentGroup;
        fontAlign_leftItem = font.leftItem, fontAlign_centerItem = font.centerItem, fontAlign_rightItem = font.rightItem;
    }

    // Slider position p is the width p × 17 + 1.
    const ZQLineSection line = addLineSection({solidProperty, dashProperty}, 1);
    tabBoxes[1]->layout()->addWidget(line.view);
    lineBGView = line.view, lineLabel = line.label, lineTypeSelector = line.typeSelector;
    lineWidthSlider = line.widthSlider, lineWidthSelect = line.widthSelect, m_widthRow = line.widthRow;
    linedashInfoView = line.dashInfoView, lineDashSlider = line.dashSlider, lineDashSelect = line.dashSelect;
    m_dashRow = line.dashRow;

    for (const auto& [caption, key] : {std::pair{colorLabel, "Color"}, {fontLabel, "Font"}, {lineLabel, "Line Width"}})
        if (caption)
            m_captions.emplace_back(caption, key);
    updateTextsAndColors();
    m_hooks.observe(this, [this] { updateTextsAndColors(); }, [this] { updateLanguage(); });
}

MenuItems ZQFormFieldPanel::visibilityItems()
{
    MenuItems visibility;
    for (const QString& key : visibilityKeys())
        visibility.append(std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
            localized(key.toLatin1().constData()), QString(), QVariant()));
    return visibility;
}

void ZQFormFieldPanel::setCaption(QLabel* label, const char* key)
{
    const auto known = std::find_if(m_captions.begin(), m_captions.end(), [&](const auto& c) { return c.first == label; });
    if (known != m_captions.end())
        known->second = key;
    else
        m_captions.emplace_back(label, key);
    showCaption(label, key);
}

void ZQFormFieldPanel::showCaption(QLabel* caption, const char* key)
{
    const ComponentLibrary* library = ComponentLibrary::shared();
    caption->setText(localized(key));
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, library->getComponentColorFromKey(QStringLiteral("colorText/2")));
    caption->setPalette(palette);
    caption->setFont(library->getFontFromKey(QStringLiteral("mac/body-s-medium")));
}

void ZQFormFieldPanel::retitle(ComponentCheckBox* box, const char* key)
{
    if (!box || !box->properties())
        return;
    box->properties()->text = localized(key);
    box->configProperty(true);
}

void ZQFormFieldPanel::updateTextsAndColors()
{
    for (const auto& [caption, key] : m_captions)
        showCaption(caption, key.constData());
    for (size_t i = 0; i < tabProperties.size() && i < size_t(m_tabKeys.size()); ++i)
        tabProperties[i]->title = localized(m_tabKeys[int(i)].toLatin1().constData());
    typeTabs->refreshItems();
}

void ZQFormFieldPanel::updateLanguage()
{
    fontColorGroup->setToolTip(localized("Text Color"));
    borderColorGroup->setToolTip(localized("Border Color"));
    fillColorGroup->setToolTip(localized("Fill Color"));
    formFieldSelect->updateMenuItemsArr(visibilityItems());
    updateTextsAndColors();
    updateOwnTexts();
    reloadData();
}

QWidget* ZQFormFieldPanel::addTabSection(size_t tab, const char* captionKey, QLabel** label)
{
    QWidget* section = addSection(localized(captionKey), label);
    tabBoxes.at(tab)->layout()->addWidget(section);
    if (label)
        setCaption(*label, captionKey);
    return section;
}

void ZQFormFieldPanel::showText(ComponentInput* input, const std::optional<QString>& text)
{
    const bool mixed = !text || text->isEmpty();
    input->properties()->text = mixed ? kMixed : *text;
    input->properties()->isDisabled = mixed;
    input->reloadData();
}

void ZQFormFieldPanel::showTabs()
{
    for (size_t i = 0; i < tabBoxes.size(); ++i) {
        const bool chosen = int64_t(i) == tabIndex;
        tabBoxes[i]->setVisible(chosen);
        tabProperties[i]->state = chosen ? ComponentState::pressed : ComponentState::normal;
    }
    typeTabs->refreshItems();
    // The bar is laid out again once this pass has placed the panel.
    QPointer<ComponentTabs> tabs = typeTabs;
    QTimer::singleShot(0, this, [tabs] {
        if (tabs)
            tabs->reloadData();
    });
}

ZQFormFieldStyle ZQFormFieldPanel::styleOfSelection() const
{
    ZQFormFieldStyle style;
    const auto* first = fields.empty() ? nullptr : dynamic_cast<const TPDFWidgetAnnotation*>(fields.front().get());
    if (!first)
        return style;
    style.fontColor = first->fontColor();
    style.borderColor = first->borderColor();
    style.fillColor = first->backgroundColor();
    if (const auto font = first->cFont()) {
        style.family = font->familyName();
        style.style = font->styleName();
    }
    style.size = first->fontSize();
    style.alignment = first->alignment();
    // A field without a border counts as one of style 0 and width 0.
    const TPDFBorder border = first->hasBorder() ? first->border() : TPDFBorder{};
    style.lineStyle = border.style;
    style.width = border.lineWidth;
    style.dash = dashOf(border);
    if (fields.size() < 2)
        return style;
    using K = AnnotationPropertyKind;
    const auto mixed = [this](K kind) { return annotationsDiffer(fields, kind); };
    style.fontColorMixed = WidgetTools::fontColorsDiffer(fields);
    style.borderColorMixed = WidgetTools::borderColorsDiffer(fields);
    style.fillColorMixed = WidgetTools::backgroundColorsDiffer(fields);
    if (mixed(K::fontName))
        style.family.reset();
    if (mixed(K::fontStyle))
        style.style.reset();
    if (mixed(K::fontSize))
        style.size.reset();
    if (mixed(K::alignment))
        style.alignment.reset();
    if (mixed(K::borderStyle))
        style.lineStyle.reset();
    if (mixed(K::lineWidth))
        style.width.reset();
    if (mixed(K::dashPattern) || !style.lineStyle)
        style.dash.reset();
    return style;
}

void ZQFormFieldPanel::showStyle(const ZQFormFieldStyle& style)
{
    showColor(fontColorGroup, style.fontColorMixed ? std::nullopt : style.fontColor, style.fontColorMixed);
    showColor(borderColorGroup, style.borderColorMixed ? std::nullopt : style.borderColor, style.borderColorMixed);
    showColor(fillColorGroup, style.fillColorMixed ? std::nullopt : style.fillColor, style.fillColorMixed);

    if (fontNameSelect) {
        const bool familyShown = style.family && *style.family != kMixed;
        fontStyleSelect->updateMenuItemsArr(familyShown ? namedItems(stylesOf(*style.family)) : MenuItems());
        fontNameSelect->properties()->text = style.family.value_or(kMixed);
        fontNameSelect->reloadData();
        fontStyleSelect->properties()->text = style.style.value_or(kMixed);
        fontStyleSelect->reloadData();
        fontSizeSelect->properties()->text = style.size ? localNumberText(*style.size, 0) : kMixed;
        fontSizeSelect->reloadData();
    }
    if (fontAlignmentGroup)
        showSelector(fontAlignmentGroup, style.alignment == 0   ? std::optional<size_t>(0)
                                         : style.alignment == 2 ? std::optional<size_t>(1)
                                         : style.alignment == 1 ? std::optional<size_t>(2)
                                                                : std::nullopt);
    showSelector(lineTypeSelector, style.lineStyle == 0   ? std::optional<size_t>(0)
                                   : style.lineStyle == 1 ? std::optional<size_t>(1)
                                                          : std::nullopt);
    linedashInfoView->setVisible(style.lineStyle == 1);
    showValue(m_widthRow, style.width);
    showValue(m_dashRow, style.dash);
}

void ZQFormFieldPanel::reloadData()
{
    ZQRightSidePanel::reloadData();
    if (!pdfView)
        return;
    const ZQFormFieldBinding& b = binding();
    fields.clear();
    for (const auto& annotation : pdfView->activeAnnotations())
        if (annotation && b.accepts(*annotation))
            fields.push_back(annotation);
    annotations = fields;

    std::optional<ZQFormFieldStyle> style;
    if (!fields.empty())
        style = styleOfSelection();
    else if (b.defaults)
        style = b.defaults();
    infoContendView->setVisible(style.has_value());
    showTabs();
    for (ComponentCColorGroup* group : {fontColorGroup, borderColorGroup, fillColorGroup})
        showPalette(group, paletteKey(group));

    const auto* first = fields.empty() ? nullptr : dynamic_cast<const TPDFWidgetAnnotation*>(fields.front().get());
    showText(nameInput, first && !WidgetTools::fieldNamesDiffer(fields) ? std::optional<QString>(first->fieldName())
                                                                        : std::nullopt);
    if (!first || WidgetTools::visibilitiesDiffer(fields)) {
        formFieldSelect->resetText(kMixed);
    } else {
        formFieldSelect->selectItemAtIndex(int(WidgetTools::visibilityIndex(*first)), false);
        formFieldSelect->reloadData();
    }
    showStyle(style.value_or(ZQFormFieldStyle{}));
    reloadOwnRows();
}

void ZQFormFieldPanel::componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty> property)
{
    for (size_t i = 0; i < tabProperties.size(); ++i)
        if (tabProperties[i] == property)
            tabIndex = int64_t(i);
    reloadData();
}

void ZQFormFieldPanel::componentInputDidEndEditing(ComponentInput* input)
{
    if (input != nameInput)
        return;
    const QString name = nameInput->properties()->text;
    performGated([this, name] {
        if (binding().rename)
            binding().rename(fields, name, pdfView);
        if (updatePDFViewCallback)
            updatePDFViewCallback();
        reloadData();
    });
}

QString ZQFormFieldPanel::paletteKey(ComponentCColorGroup* group) const
{
    const ZQFormFieldBinding& b = binding();
    if (group == fontColorGroup)
        return b.fontPaletteKey;
    if (group == borderColorGroup)
        return b.borderPaletteKey;
    if (group == fillColorGroup)
        return b.fillPaletteKey;
    return QString();
}

void ZQFormFieldPanel::applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload)
{
    if (!color)
        return;
    const ZQFormFieldBinding& b = binding();
    const auto apply = [&](const ZQFormFieldBinding::ColorSetter& set, const QString& key) {
        if (set)
            set(fields, color, pdfView);
        if (!key.isEmpty())
            setUserDefaultsColor(color, key);
    };
    if (group == fontColorGroup)
        apply(b.setFontColor, b.fontColorKey);
    else if (group == borderColorGroup)
        apply(b.setBorderColor, b.borderColorKey);
    else if (group == fillColorGroup)
        apply(b.setFillColor, b.fillColorKey);
    if (reload)
        reloadData();
}

void ZQFormFieldPanel::applyValue(size_t row, double value)
{
    const ZQFormFieldBinding& b = binding();
    if (row == m_widthRow) {
        TPDFAnnotationBulkSetters::updateLineWidth(fields, pdfView, value);
        WidgetTools::refreshAppearances(fields);
        if (b.saveLineWidth)
            b.saveLineWidth(value);
    } else if (row == m_dashRow) {
        TPDFAnnotationBulkSetters::updateDashPattern(fields, pdfView, value);
        WidgetTools::refreshAppearances(fields);
        if (b.saveDash)
            b.saveDash(value);
    }
}

void ZQFormFieldPanel::applySelector(ComponentCSelectorGroup* group, ComponentCSelectorItem* item)
{
    if (!item)
        return;
    const auto chosen = item->properties();
    const ZQFormFieldBinding& b = binding();
    if (fontAlignmentGroup && group == fontAlignmentGroup) {
        const int64_t alignment = chosen == fontAlign_leftItem     ? 0
                                  : chosen == fontAlign_centerItem ? 2
                                  : chosen == fontAlign_rightItem  ? 1
                                                                   : -1;
        if (alignment >= 0 && b.setAlignment)
            b.setAlignment(fields, alignment, pdfView);
    } else if (group == lineTypeSelector) {
        const int64_t style = chosen == solidProperty ? 0 : chosen == dashProperty ? 1 : -1;
        if (style < 0)
            return;
        TPDFAnnotationBulkSetters::updateBorderStyle(fields, pdfView, style);
        WidgetTools::refreshAppearances(fields);
        if (b.saveLineStyle)
            b.saveLineStyle(style);
    }
}

bool ZQFormFieldPanel::acceptsMenuChoice(const ComponentSelect* select) const
{
    return select && (select == fontNameSelect || select == fontStyleSelect || select == fontSizeSelect ||
                      select == formFieldSelect);
}

void ZQFormFieldPanel::applyFont(const QString& family, const QString& style)
{
    if (binding().setFont)
        binding().setFont(fields, TPDFFont(family, style), pdfView);
}

void ZQFormFieldPanel::applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item)
{
    if (select == fontNameSelect) {
        applyFont(item.text, stylesOf(item.text).front());
    } else if (select == fontStyleSelect) {
        const QString family = fontNameSelect->properties()->text.value_or(QString());
        applyFont(family.isEmpty() || family == kMixed ? QStringLiteral("Helvetica") : family, item.text);
    } else if (select == fontSizeSelect) {
        // A chosen size is taken as it is; only typed sizes are limited.
        if (binding().setFontSize)
            binding().setFontSize(fields, pdfView, panelNumberFromText(item.text, QStringLiteral(" pt")));
    } else if (select == formFieldSelect) {
        int64_t index = -1;
        for (int i = 0; i < select->menuitemPropertys.size(); ++i)
            if (select->menuitemPropertys[i].get() == &item || select->menuitemPropertys[i]->text == item.text)
                index = i;
        if (index >= 0 && index <= 3 && binding().setVisibility)
            binding().setVisibility(fields, index, pdfView);
    }
}

void ZQFormFieldPanel::applyTypedNumber(ComponentSelect* select, double number)
{
    if (select == fontSizeSelect && binding().setFontSize)
        binding().setFontSize(fields, pdfView, std::min(number, kMaxFontSize));
}
