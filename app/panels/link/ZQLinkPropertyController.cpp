/*
 * Edits the look of one link: whether its rectangle shows, and its border style, line width and
 * colour. Each control's callback changes the link through the bulk setters, saves most choices
 * under the settings keys below, and calls reloadData, which reads the controls' state back from
 * the link. The rectangle counts as visible when the link has a border wider than zero, and the
 * other controls are enabled only then. The callbacks do nothing to a link while linkAnnotation is
 * null.
 */
#include "panels/link/ZQLinkPropertyController.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/extensions/TPDFLinkAnnotationExtension.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "cards/ComponentCColorProperty.h"
#include "controls/ComponentSwitch.h"
#include "panels/ZQPanelValues.h"
#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQImageUtilities.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// The last choices made in this panel are saved under these keys. Only the width is read back
// here, in shownLineWidth.
const QString kLineWidthKey = QStringLiteral("CLinkNoteLineWidthKey");
const QString kLineStyleKey = QStringLiteral("CLinkNoteLineStyleKey");
const QString kOpenKey = QStringLiteral("CLinkNoteOpenKey");
const QString kColorKey = QStringLiteral("CLinkNoteColorKey");
constexpr double kDefaultShownWidth = 2;

// The pictures of the style items and the width row, drawn for want of shipped ones.
QImage linkImage(const QString& name, const QColor& ink)
{
    constexpr int side = 40;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == u"borderStyle_border") {
        p.setPen(QPen(ink, 2));
        p.drawRect(QRectF(9, 12, 22, 16));
    } else if (name == u"borderStyle_dash") {
        p.setPen(QPen(ink, 2, Qt::DashLine, Qt::FlatCap));
        p.drawRect(QRectF(9, 12, 22, 16));
    } else if (name == u"borderStyle_underLine") {
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(9, 28), QPointF(31, 28));
    } else {  // lineWidth_icon
        // Three lines of growing width, 1, 2.5 and 4, at heights 12, 20 and 28. Any name not
        // matched above also ends here.
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(ink, 1 + i * 1.5, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(8, 12 + i * 8), QPointF(32, 12 + i * 8));
        }
    }
    // Ends the painting first, so that the image is returned with no painter active on it.
    p.end();
    return image;
}

// The drawn pictures follow the theme's text colour, so that they show in the dark look too.
QColor iconInk()
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/2"));
}

// All style items get the same identifier, so they can be told apart only by pointer, as
// componentCSelectorGroupDidChoose does.
std::shared_ptr<ComponentCSelectorProperty> styleItem(const char* image)
{
    return std::make_shared<ComponentCSelectorProperty>(ComponentSize::m, ComponentState::normal, true, std::nullopt,
                                                        linkImage(QString::fromLatin1(image), iconInk()), std::nullopt,
                                                        QStringLiteral("style_borderItemID"));
}

std::shared_ptr<ComponentCColorProperty> colorItem(const QColor& color, bool custom)
{
    return std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal, custom, color,
                                                     true, true);
}

void store(const QString& key, const QVariant& value)
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    settings.setValue(key, value);
    settings.synchronize();
}

// Looks up the text, colour and font anew at each call, so setUpUI can run again to refresh a
// caption.
void styleCaption(QLabel* label, const char* key, const char* colour, const char* font)
{
    ComponentLibrary* theme = ComponentLibrary::shared();
    label->setText(appLocalizedString(QString::fromLatin1(key)));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme->getComponentColorFromKey(QString::fromLatin1(colour)));
    label->setPalette(palette);
    label->setFont(theme->getFontFromKey(QString::fromLatin1(font)));
}

}  // namespace

ZQLinkPropertyController::ZQLinkPropertyController(QWidget* parent)
    : ZQPropertyPanel(ZQRightPanelKind::link, parent),
      style_borderItem(styleItem("borderStyle_border")),
      style_dashItem(styleItem("borderStyle_dash")),
      style_lineItem(styleItem("borderStyle_underLine"))
{
    // The sections start with empty titles; setUpUI fills in the captions through the label
    // pointers received here.
    appearanceView = addSection(QString(), &appearanceLabel);

    QWidget* rectangleRow = new QWidget(appearanceView);
    auto* rectangleLayout = new QHBoxLayout(rectangleRow);
    rectangleLayout->setContentsMargins(0, 0, 0, 0);
    rectangleLabel = new QLabel(rectangleRow);
    rectangleSwitch = new ComponentSwitch(rectangleRow);
    rectangleSwitch->setFixedSize(28, 16);
    rectangleLayout->addWidget(rectangleLabel, 1);
    rectangleLayout->addWidget(rectangleSwitch);
    appearanceView->layout()->addWidget(rectangleRow);

    borderStyleView = addSection(QString(), &borderStyleLabel);
    borderStyleSelector = addSelectorGroup(borderStyleView, {style_borderItem, style_dashItem});

    lineView = addSection(QString(), &lineLabel);
    // The width icon stands before the caption.
    auto* captionRow = new QWidget(lineView);
    auto* captionLayout = new QHBoxLayout(captionRow);
    captionLayout->setContentsMargins(0, 0, 0, 0);
    lineImage = new QLabel(captionRow);
    lineImage->setFixedSize(20, 20);
    lineImage->setScaledContents(true);
    // The caption moves out of the section and into the row beside the icon; the row is then
    // inserted at index 0 to stand above the width controls.
    lineLabel->setParent(captionRow);
    captionLayout->addWidget(lineImage);
    captionLayout->addWidget(lineLabel, 1);
    qobject_cast<QVBoxLayout*>(lineView->layout())->insertWidget(0, captionRow);
    // The returned row number is kept because valueRow and applyValue identify the width row by
    // it.
    m_widthRow = addValueRow(lineView, &lineWidthSlider, &lineWidthSelect, QStringLiteral(" pt"), 1, 10, 1,
                             QStringLiteral("2"), QStringLiteral("0123456789 pt"),
                             {"1 pt", "2 pt", "4 pt", "6 pt", "8 pt", "10 pt"});
    valueRow(m_widthRow).textMinimum = 1;

    colorView = addSection(QString(), &colorLabel);
    colorGroup = addColorGroup(colorView);
    contentLayout()->addStretch();

    // Needs all the widgets made above. Both hooks run it again later, so everything in it must
    // bear repeating.
    setUpUI();
    m_hooks.observe(this, [this] { setUpUI(); }, [this] { setUpUI(); });
}

void ZQLinkPropertyController::showEvent(QShowEvent* event)
{
    ZQPropertyPanel::showEvent(event);
    // The link may have been set or changed while the panel was hidden.
    reloadData();
}

QString ZQLinkPropertyController::paletteKey(ComponentCColorGroup*) const
{
    return kPaletteKey;
}

std::vector<std::shared_ptr<TPDFAnnotation>> ZQLinkPropertyController::edited() const
{
    // The bulk setters take a list, so the single link is wrapped in one; without a link the list
    // is empty.
    if (!linkAnnotation)
        return {};
    return {linkAnnotation};
}

void ZQLinkPropertyController::setUpUI()
{
    styleCaption(appearanceLabel, "Link Appearance", "colorText/2", "mac/body-s-medium");
    styleCaption(rectangleLabel, "Visible Rectangle", "comp-form/colorText-label", "mac/body-m-regular");
    rectangleSwitch->setProperties(std::make_shared<ComponentSwitchProperty>(ComponentSize::s, false, false, QString()));
    QPointer<ZQLinkPropertyController> self = this;
    rectangleSwitch->setTarget(this, [self](ComponentSwitch* sender) {
        if (self)
            self->switchAction(sender);
    });
    styleCaption(borderStyleLabel, "Border Style", "colorText/2", "mac/body-s-medium");
    // The ink colour is drawn into the pictures, so they must be redrawn to follow a changed
    // theme.
    style_borderItem->iconImage = linkImage(QStringLiteral("borderStyle_border"), iconInk());
    style_dashItem->iconImage = linkImage(QStringLiteral("borderStyle_dash"), iconInk());
    style_lineItem->iconImage = linkImage(QStringLiteral("borderStyle_underLine"), iconInk());
    borderStyleSelector->updateItemProperty({style_borderItem, style_dashItem});
    borderStyleSelector->delegate = this;
    styleCaption(lineLabel, "Line Width", "colorText/2", "mac/body-s-medium");
    // The slider and field values here are only starting ones; reloadData replaces them with the
    // link's.
    lineWidthSlider->properties()->size = ComponentSize::m;
    lineWidthSlider->properties()->percent = 1.0;
    lineWidthSlider->reloadData();
    lineWidthSelect->properties()->text = QStringLiteral("2");
    lineWidthSelect->reloadData();
    styleCaption(colorLabel, "Color", "colorText/2", "mac/body-s-medium");

    const QList<QColor> palette = ZQAnnotationPropertiesColorManager::manager().storedColors(kPaletteKey);
    // The group needs four preset colours and a fifth, custom one. A shorter palette leaves the
    // group's present colours alone.
    if (palette.size() >= 5) {
        colorPropertys.clear();
        for (int i = 0; i < 5; ++i)
            colorPropertys.push_back(colorItem(palette[i], i == 4));
        colorGroup->setUpWithColorPropertys({colorPropertys.begin(), colorPropertys.begin() + 4}, colorPropertys.back());
    }
    colorGroup->delegate = this;
}

// A border with a positive width shows that width. Otherwise a link whose original-open mark is
// "1" shows the last saved width, and the rest show 2. With 6 saved, a link of width 0 shows 6 if
// marked "1" and 2 if marked "0".
double ZQLinkPropertyController::shownLineWidth(const TPDFLinkAnnotation& link)
{
    if (link.hasBorder() && link.border().lineWidth > 0)
        return link.border().lineWidth;
    if (TPDFLinkAnnotationExtension::originalOpen(link) == u"1")
        return userDefaultsCGFloat(kLineWidthKey).value_or(kDefaultShownWidth);
    return kDefaultShownWidth;
}

void ZQLinkPropertyController::reloadData()
{
    ZQRightSidePanel::reloadData();
    if (!linkAnnotation)
        return;
    const TPDFLinkAnnotation& link = *linkAnnotation;
    // A border of width 0 counts as hidden, which is how switchAction turns the rectangle off.
    const bool visible = link.hasBorder() && link.border().lineWidth > 0;

    rectangleSwitch->properties()->open = visible;
    rectangleSwitch->reloadData();

    // All items are reset first, so that the style of a link shown earlier does not stay pressed.
    for (const auto& item : {style_borderItem, style_dashItem, style_lineItem}) {
        item->state = ComponentState::normal;
        item->isEnabled = visible;
    }
    if (link.hasBorder()) {
        // These numbers must match the ones componentCSelectorGroupDidChoose writes. Style 4
        // presses an item that the selector is not given, so neither of its two pictures appears
        // pressed.
        switch (link.border().style) {
        case 0: style_borderItem->state = ComponentState::pressed; break;
        case 1: style_dashItem->state = ComponentState::pressed; break;
        case 4: style_lineItem->state = ComponentState::pressed; break;
        default: break;
        }
    }
    borderStyleSelector->reloadData();

    const QImage icon = linkImage(QStringLiteral("lineWidth_icon"), iconInk());
    // The icon is a plain picture, so it is tinted by hand to look disabled along with the slider
    // and field.
    lineImage->setPixmap(QPixmap::fromImage(
        visible ? icon : ZQImageUtilities::zq_tinted(icon, ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/4")))));

    const double width = shownLineWidth(link);
    // The slider holds a fraction of the row's range, not points, so the width is converted here
    // and back again with fromFraction.
    lineWidthSlider->properties()->percent = valueRow(m_widthRow).fraction(width);
    lineWidthSlider->properties()->isDisabled = !visible;
    lineWidthSlider->reloadData();
    lineWidthSelect->properties()->text = panelValueText(width, QStringLiteral(" pt"));
    lineWidthSelect->properties()->isDisabled = !visible;
    lineWidthSelect->reloadData();

    for (const auto& item : colorPropertys)
        item->isEnabled = visible;
    // Black is only what the group displays for a link without a colour; nothing is written to the
    // link here.
    colorGroup->currentColor = link.color().value_or(QColor(Qt::black));
    colorGroup->refreshUI();
}

void ZQLinkPropertyController::switchAction(ComponentSwitch* sender)
{
    if (sender != rectangleSwitch || !linkAnnotation)
        return;
    const bool open = rectangleSwitch->properties()->open;
    if (open) {
        TPDFLinkAnnotationExtension::setOriginalOpen(*linkAnnotation, QStringLiteral("1"));
        // The slider still holds the width that the last reloadData showed. After switching off a
        // 6 pt link, the mark is "0" and the slider stands at 2 pt, so switching on again gives 2
        // pt.
        const double width = valueRow(m_widthRow).fromFraction(lineWidthSlider->properties()->percent);
        store(kLineWidthKey, width);
        // A link without a colour takes the one the group displays; an existing colour is kept.
        if (!linkAnnotation->color())
            TPDFAnnotationBulkSetters::updateColor(edited(), pdfView.data(), colorGroup->currentColor);
        TPDFAnnotationBulkSetters::updateLineWidth(edited(), pdfView.data(), width);
        // Asked after the width update, so that it sees the border as that update left it. The
        // style is applied again unchanged and saved as the latest choice.
        if (linkAnnotation->hasBorder()) {
            const int64_t style = linkAnnotation->border().style;
            TPDFAnnotationBulkSetters::updateBorderStyle(edited(), pdfView.data(), style);
            storeStyle(style);
        }
    } else {
        // Hides the rectangle by width alone; the link's colour and style are not changed here.
        TPDFAnnotationBulkSetters::updateLineWidth(edited(), pdfView.data(), 0);
        TPDFLinkAnnotationExtension::setOriginalOpen(*linkAnnotation, QStringLiteral("0"));
    }
    store(kOpenKey, open);
    // Enables or disables the other controls to match the new width.
    reloadData();
}

void ZQLinkPropertyController::storeStyle(int64_t style)
{
    store(kLineStyleKey, qint64(style));
}

void ZQLinkPropertyController::componentCSelectorGroupDidChoose(ComponentCSelectorGroup* group, ComponentCSelectorItem* item)
{
    if (!linkAnnotation)
        return;
    if (group == borderStyleSelector && item) {
        std::optional<int64_t> style;
        // Compares pointers to the shared items. An item that matches none leaves style empty, and
        // the link and the saved style stay unchanged.
        if (item->properties() == style_borderItem)
            style = 0;
        else if (item->properties() == style_dashItem)
            style = 1;
        else if (item->properties() == style_lineItem)
            style = 4;
        if (style) {
            TPDFAnnotationBulkSetters::updateBorderStyle(edited(), pdfView.data(), *style);
            storeStyle(*style);
        }
    }
    // Runs even when nothing was applied, so the pressed picture again follows the link's own
    // style.
    reloadData();
}

void ZQLinkPropertyController::applyLineWidth(double width)
{
    // Callers check for a link first, since the width would be saved even without one.
    TPDFAnnotationBulkSetters::updateLineWidth(edited(), pdfView.data(), width);
    store(kLineWidthKey, width);
    // A width chosen for a link's border asks for borders on the links made next too: new links
    // are borderless only until the user wants otherwise.
    if (width > 0)
        store(kOpenKey, true);
}

void ZQLinkPropertyController::componentSliderDidUpdate(ComponentSlider* slider)
{
    if (!linkAnnotation)
        return;
    // The reload below then brings the text field into line with the slider.
    if (slider == lineWidthSlider)
        applyLineWidth(valueRow(m_widthRow).fromFraction(slider->properties()->percent));
    reloadData();
}

void ZQLinkPropertyController::componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& text)
{
    // An emptied field changes nothing and shows the link's width again.
    if (text.isEmpty()) {
        // Returning here keeps the empty text from reaching the base class.
        reloadData();
        return;
    }
    ZQPropertyPanel::componentSelectTextDidEndEditingRemoveUnit(select, text);
}

void ZQLinkPropertyController::applyValue(size_t row, double value)
{
    if (row == m_widthRow && linkAnnotation)
        applyLineWidth(value);
}

void ZQLinkPropertyController::componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color)
{
    if (sender == colorGroup) {
        if (!linkAnnotation)
            return;
        // Passes false because the reload below already covers both this group and other senders.
        applyColor(colorGroup, color, false);
    }
    reloadData();
}

void ZQLinkPropertyController::storePalette(ComponentCColorGroup*, const QList<QColor>& colors)
{
    // Saves the palette only; the link's colour changes through applyColor.
    ZQAnnotationPropertiesColorManager::manager().setLinkAppearanceColors(colors);
}

void ZQLinkPropertyController::applyColor(ComponentCColorGroup*, const std::optional<QColor>& color, bool reload)
{
    if (!linkAnnotation)
        return;
    TPDFAnnotationBulkSetters::updateColor(edited(), pdfView.data(), color);
    // Choosing no colour still updates the link, but leaves the saved colour as it was.
    if (color)
        setUserDefaultsColor(color, kColorKey);
    if (reload)
        reloadData();
}
