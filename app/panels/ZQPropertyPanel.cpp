/*
 * Builds the captioned sections, value rows, swatch rows and selector rows of a property panel,
 * and turns what the user does with them into calls a subclass implements. Slider moves, list
 * choices, typed numbers, selector clicks and swatch picks arrive as delegate calls, are matched
 * to their control, and go through performGated, which runs the change at once or after a password
 * prompt. The apply functions of the subclass then change the annotations, and reloadData brings
 * the controls back in line with the result. Value rows live in one vector and are known by their
 * index, which ties a slider and its field to a range and a text scale. The show functions work
 * the other way, writing values, or a mixed state, into the controls.
 */
#include "panels/ZQPropertyPanel.h"
#include "panels/ZQPanelImages.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "document/TPDFDocument.h"
#include "fonts/TPDFFont.h"
#include "menus/ComponentMenuitemProperty.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "selects/ComponentSelectProperties.h"
#include "tools/ZQLocalNumbers.h"
#include "widgets/base/ZQOwnerPasswordGate.h"
#include "shell/ZQOCLanguage.h"
#include "widgets/ZQSharedPanels.h"

#include <QHBoxLayout>

namespace {

constexpr int kRowWidth = 232;
// Bare numbers without a unit: addFontSection adds " pt" for the visible text and keeps the number
// itself as the entry's identifier.
const char* const kFontSizes[] = {"6",  "8",  "10", "12", "14", "16", "18", "20", "22", "24", "26",
                                  "28", "30", "32", "34", "36", "40", "48", "64", "80", "96", "112"};

// The section must already have a layout, as those from addSection do. The delegate is left unset
// here; addFontSection sets it once its three selects exist.
ComponentSelect* fontSelect(QWidget* section, bool editable, const QString& text, std::optional<QString> unit,
                            std::optional<QString> characters)
{
    auto* select = new ComponentSelect(section);
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, editable, text, std::move(unit), std::move(characters)));
    select->setFixedHeight(28);
    section->layout()->addWidget(select);
    return select;
}

// The colour starts transparent and stays so until showPalette finds a palette long enough to fill
// the row.
std::shared_ptr<ComponentCColorProperty> swatchRecord(bool custom)
{
    return std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal, custom,
                                                     QColor(Qt::transparent), true, true);
}

}  // namespace

ZQPropertyPanel::ZQPropertyPanel(ZQRightPanelKind kind, QWidget* parent) : ZQRightSidePanel(kind, parent), m_gate(std::make_unique<ZQOwnerPasswordGate>(this))
{
    // The placeholder's caption goes: the panel shows its own controls.
    delete findChild<QLabel*>(QStringLiteral("placeholderLabel"));
    // A widget holds one layout at a time, and Qt refuses a second while the first is installed,
    // so the base's layout has to go before the new one is made.
    delete layout();
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(16, 16, 16, 16);
    m_layout->setSpacing(12);
}

// Defined here because the header only forward-declares ZQOwnerPasswordGate, and the unique_ptr
// needs the complete type to delete it.
ZQPropertyPanel::~ZQPropertyPanel() = default;

void ZQPropertyPanel::mousePressEvent(QMouseEvent* event)
{
    ZQRightSidePanel::mousePressEvent(event);
    if (pdfView)
        pdfView->setFocus(Qt::OtherFocusReason);
}

QString ZQPropertyPanel::localized(const char* key)
{
    return ZQOCLanguage::defaults().localizedString(QString::fromLatin1(key));
}

void ZQPropertyPanel::postToolbarColorChange()
{
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("ToolbarImageColorChangedNotificationName"));
}

// The change may run before this returns or much later, when the prompt is answered. Callers
// therefore work out their values beforehand and hold controls by QPointer. Capturing the panel as
// a plain pointer is enough in the change itself, since the late path checks that the panel still
// exists before calling it.
void ZQPropertyPanel::performGated(std::function<void()> change)
{
    const std::shared_ptr<TPDFDocument> document = pdfView ? pdfView->document() : nullptr;
    // Three cases need no prompt: no document is shown, the subclass does not ask, or the document
    // already allows changes.
    if (!document || !asksOwnerPassword() || document->allowsDocumentChanges()) {
        willApplyChange();
        change();
        return;
    }
    // The panel can be destroyed and the document closed while the prompt is open. Weak references
    // let the answer notice either and keep the prompt from holding the document in memory.
    QPointer<ZQPropertyPanel> self = this;
    const std::weak_ptr<TPDFDocument> target = document;
    m_gate->openPermissWithUrl(document->documentURL(), [self, target, change](bool success, const QString& password) {
        if (!self)
            return;
        const std::shared_ptr<TPDFDocument> shown = target.lock();
        if (!success || !shown) {
            // The control already shows what the user picked, so a cancelled prompt has to reload
            // to bring back the value that is really in force.
            self->reloadData();
            return;
        }
        shown->unlockWithPassword(password);
        // A prompt can succeed without granting anything (the file on disk is not encrypted
        // while the open document still refuses changes): asking again would never end.
        if (!shown->allowsDocumentChanges()) {
            self->reloadData();
            return;
        }
        self->willApplyChange();
        change();
        // The change is subclass code and may end up destroying the panel, so the pointer is
        // tested again before the view is reached through it.
        if (self && self->pdfView)
            self->pdfView->updateActiveAnnotations({});
    });
}

// The default index of -1 makes insertWidget append. The section gets a QVBoxLayout, which the
// functions adding rows to it cast to and use without a null check. The label pointer may be null
// when the caller does not need the caption.
QWidget* ZQPropertyPanel::addSection(const QString& caption, QLabel** label, int index)
{
    auto* section = new QWidget(this);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* title = new QLabel(caption, section);
    title->setObjectName(QStringLiteral("sectionCaption"));
    layout->addWidget(title);
    if (label)
        *label = title;
    m_layout->insertWidget(index, section);
    return section;
}

ComponentCColorGroup* ZQPropertyPanel::addColorGroup(QWidget* section)
{
    auto* group = new ComponentCColorGroup(section);
    group->setFixedSize(kRowWidth, 32);
    group->delegate = this;
    qobject_cast<QVBoxLayout*>(section->layout())->addWidget(group);
    return group;
}

// Returns the row's index, which stays valid because rows are only ever appended. A reference to a
// row does not have that guarantee, since a later push_back may move the vector's storage.
size_t ZQPropertyPanel::addValueRow(QWidget* section, ComponentSlider** slider, ComponentSelect** select,
                                    const QString& unit, double minimum, double maximum, double textScale,
                                    const QString& initialText, const QString& characters,
                                    std::initializer_list<const char*> choices)
{
    auto* line = new QWidget(section);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* s = new ComponentSlider(line);
    s->setProperties(std::make_shared<ComponentSliderProperty>(ComponentSize::m, ComponentState::normal, false, 1.0));
    s->delegate = this;
    // With the field fixed at 84, a slider of 130 takes the row to 214, which leaves 18 of the 232
    // used by the other rows for the gap between them.
    s->setMinimumWidth(130);
    s->setFixedHeight(20);
    auto* field = new ComponentSelect(line);
    // An empty character set is passed on empty; a set that names characters is extended with
    // those from localNumberCharacters().
    field->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, true, initialText, unit,
        characters.isEmpty() ? characters : characters + localNumberCharacters()));
    // The entries have an empty identifier, so a choice is later read back from its text by
    // componentSelectDidSelectWithView. Each choice therefore has to be a number followed by the
    // row's unit, such as "4 pt".
    MenuItems items;
    for (const char* text : choices)
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, QString::fromLatin1(text), QString(),
                                                                 QVariant()));
    field->updateMenuItemsArr(items);
    field->delegate = this;
    field->setFixedSize(84, 28);
    layout->addWidget(s, 1);
    layout->addWidget(field);
    qobject_cast<QVBoxLayout*>(section->layout())->addWidget(line);
    *slider = s;
    *select = field;
    // The text minimum and the number of decimals keep their defaults here. A caller that needs
    // others sets them through the returned index, as addLineSection does.
    ZQValueRow row;
    row.slider = s;
    row.select = field;
    row.unit = unit;
    row.minimum = minimum;
    row.maximum = maximum;
    row.textScale = textScale;
    m_rows.push_back(row);
    return m_rows.size() - 1;
}

ComponentCSelectorGroup* ZQPropertyPanel::addSelectorGroup(QWidget* section, const ComponentCSelectorGroup::Records& records)
{
    auto* group = new ComponentCSelectorGroup(section);
    group->setFixedSize(kRowWidth, 32);
    group->delegate = this;
    group->updateItemProperty(records);
    qobject_cast<QVBoxLayout*>(section->layout())->addWidget(group);
    return group;
}

ZQLineSection ZQPropertyPanel::addLineSection(const ComponentCSelectorGroup::Records& styles, double sliderMinimum)
{
    ZQLineSection line;
    line.view = addSection(localized("Line Width"), &line.label);
    line.typeSelector = addSelectorGroup(line.view, styles);
    // Width and dash share one recipe, so their range, unit and menu cannot drift apart; the
    // section and the two controls are what differs.
    const auto points = [&](QWidget* section, ComponentSlider** slider, ComponentSelect** select) {
        const size_t row = addValueRow(section, slider, select, QStringLiteral(" pt"), sliderMinimum, 18, 1,
                                       QStringLiteral("2"), QStringLiteral("0123456789 pt"),
                                       {"1 pt", "2 pt", "4 pt", "6 pt", "8 pt", "10 pt"});
        // The slider may start lower than typed numbers can go. With a slider minimum of 0,
        // dragging fully left gives 0, while typing 0.5 gives 1 and typing 30 gives 18.
        m_rows[row].textMinimum = 1;
        m_rows[row].decimals = 1;
        return row;
    };
    line.widthRow = points(line.view, &line.widthSlider, &line.widthSelect);
    line.widthSlider->setToolTip(localized("Line Width"));
    // The dash row sits in a widget of its own so that hiding that widget takes the slider and
    // field away together and the layout closes the gap. It needs a QVBoxLayout because
    // addValueRow casts the section's layout to that type.
    line.dashInfoView = new QWidget(line.view);
    auto* dashLayout = new QVBoxLayout(line.dashInfoView);
    dashLayout->setContentsMargins(0, 0, 0, 0);
    line.view->layout()->addWidget(line.dashInfoView);
    line.dashRow = points(line.dashInfoView, &line.dashSlider, &line.dashSelect);
    line.dashSlider->setToolTip(localized("Dash Interval"));
    line.dashInfoView->hide();
    return line;
}

// These selects are not entered in the value rows, so rowOf finds nothing for them and their edits
// reach the subclass through acceptsMenuChoice, then applyMenuChoice or applyTypedNumber.
ZQFontSection ZQPropertyPanel::addFontSection(const QStringList& families, const ComponentCSelectorGroup::Records& alignments)
{
    ZQFontSection font;
    font.view = addSection(localized("Font"), &font.label);
    font.nameSelect = fontSelect(font.view, false, QString(), std::nullopt, std::nullopt);
    font.nameSelect->updateMenuItemsArr(namedItems(families));
    // The style list stays empty for now: its entries depend on the family, so showFont fills it.
    font.styleSelect = fontSelect(font.view, false, QString(), std::nullopt, std::nullopt);
    font.sizeSelect = fontSelect(font.view, true, QStringLiteral("12 pt"), QStringLiteral(" pt"), QStringLiteral("0123456789"));
    QStringList sizes;
    for (const char* size : kFontSizes)
        sizes.append(QString::fromLatin1(size));
    font.sizeSelect->updateMenuItemsArr(namedItems(sizes, QStringLiteral(" pt")));
    for (ComponentSelect* select : {font.nameSelect, font.styleSelect, font.sizeSelect})
        select->delegate = this;
    // Without records alignmentGroup stays null, which showSelector accepts.
    if (!alignments.empty())
        font.alignmentGroup = addSelectorGroup(font.view, alignments);
    return font;
}

ZQFontSection ZQPropertyPanel::addFontSection(const QStringList& families, bool withAlignment)
{
    // The type is spelled out on purpose. A bare pair of braces would convert to bool as false,
    // select this same overload and recurse without end.
    if (!withAlignment)
        return addFontSection(families, ComponentCSelectorGroup::Records{});
    const auto left = alignmentRecord("fontAlign_left");
    const auto centre = alignmentRecord("fontAlign_center");
    const auto right = alignmentRecord("fontAlign_right");
    // The order matters: showFont presses these buttons by position, 0 for left, 1 for centre and
    // 2 for right.
    ZQFontSection font = addFontSection(families, ComponentCSelectorGroup::Records{left, centre, right});
    font.leftItem = left;
    font.centerItem = centre;
    font.rightItem = right;
    return font;
}

ZQColorSection ZQPropertyPanel::addColorSection()
{
    ZQColorSection color;
    color.view = addSection(localized("Color"), &color.label);
    color.fontGroup = addColorGroup(color.view);
    // One caption covers three swatch rows, so the tooltips are what tells them apart.
    color.fontGroup->setToolTip(localized("Text Color"));
    color.borderGroup = addColorGroup(color.view);
    color.borderGroup->setToolTip(localized("Border Color"));
    color.fillGroup = addColorGroup(color.view);
    color.fillGroup->setToolTip(localized("Fill Color"));
    return color;
}

std::shared_ptr<ComponentCSelectorProperty> ZQPropertyPanel::alignmentRecord(const char* name)
{
    return std::make_shared<ComponentCSelectorProperty>(ComponentSize::m, ComponentState::normal, true, std::nullopt,
                                                        ZQPanelImages::image(QString::fromLatin1(name)),
                                                        std::nullopt, QString::fromLatin1(name));
}

MenuItems ZQPropertyPanel::namedItems(const QStringList& names, const QString& suffix)
{
    MenuItems items;
    items.reserve(names.size());
    for (const QString& name : names)
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, name + suffix, name, QVariant()));
    return items;
}

// The result always has at least one entry, which chosenFont relies on when it takes the first
// without checking.
QStringList ZQPropertyPanel::stylesOf(const QString& family)
{
    QStringList styles = TPDFFont::fontNamesForFamilyName(family);
    if (styles.isEmpty())
        styles.append(QStringLiteral("Regular"));
    return styles;
}

// An empty list, or a first entry that is not a free text annotation, gives values with nothing
// set, which showFont displays as "-" throughout.
ZQFontValues ZQPropertyPanel::fontValuesOf(const ZQAnnotationList& boxes)
{
    auto* first = boxes.empty() ? nullptr : dynamic_cast<TPDFFreeTextAnnotation*>(boxes.front().get());
    if (!first)
        return {};
    // The first box's values are taken as they are, then those that differ across the list are
    // cleared. Two boxes in Helvetica at 12 and 14 points keep the family and lose the size. A box
    // without a font leaves family and style unset as well.
    ZQFontValues values;
    if (const auto font = first->cFont()) {
        values.family = font->familyName();
        values.style = font->styleName();
    }
    values.size = first->fontSize();
    values.alignment = first->alignment();
    using K = AnnotationPropertyKind;
    if (annotationsDiffer(boxes, K::fontName))
        values.family.reset();
    if (annotationsDiffer(boxes, K::fontStyle))
        values.style.reset();
    if (annotationsDiffer(boxes, K::fontSize))
        values.size.reset();
    if (annotationsDiffer(boxes, K::alignment))
        values.alignment.reset();
    return values;
}

void ZQPropertyPanel::showFont(const ZQFontSection& font, const ZQFontValues& values, const QString& sizeUnit)
{
    // The names bind by position, so they must follow the order in which ZQFontValues declares its
    // members.
    const auto& [family, style, size, alignment] = values;
    const QString dash = QStringLiteral("-");
    font.nameSelect->properties()->text = family.value_or(dash);
    font.nameSelect->reloadData();
    // The list is rebuilt on each call so that it matches the family now shown; styles left over
    // from another family could otherwise be picked.
    font.styleSelect->updateMenuItemsArr(family ? namedItems(stylesOf(*family)) : MenuItems());
    font.styleSelect->properties()->text = style.value_or(dash);
    font.styleSelect->reloadData();
    font.sizeSelect->properties()->text = size ? panelValueText(*size, sizeUnit) : dash;
    font.sizeSelect->reloadData();
    // The stored codes do not follow the button order: 2 is centre but the second button, and 1 is
    // right but the third. An unset alignment equals none of the codes, so it falls through to no
    // button pressed, as does an unknown code.
    showSelector(font.alignmentGroup, alignment == 0   ? std::optional<size_t>(0)
                                      : alignment == 2 ? std::optional<size_t>(1)
                                      : alignment == 1 ? std::optional<size_t>(2)
                                                       : std::nullopt);
}

std::optional<TPDFFont> ZQPropertyPanel::chosenFont(const ZQFontSection& font, const ComponentSelect* select,
                                                    const QString& text)
{
    // The style shown before may not exist in the new family, so the first style of that family is
    // used.
    if (select == font.nameSelect)
        return TPDFFont(text, stylesOf(text).front());
    if (select == font.styleSelect) {
        // The family is read from the text on display, where showFont writes "-" for a mixed or
        // unknown family. The marker has to be recognised here so that it is not taken for a font
        // name.
        const QString family = font.nameSelect->properties()->text.value_or(QString());
        return TPDFFont(family.isEmpty() || family == u"-" ? QStringLiteral("Helvetica") : family, text);
    }
    return std::nullopt;
}

std::shared_ptr<ComponentCSelectorProperty> ZQPropertyPanel::selectorRecord(const QString& icon)
{
    return std::make_shared<ComponentCSelectorProperty>(ComponentSize::s, ComponentState::normal, true, QString(),
                                                        ZQPanelImages::image(icon), std::nullopt,
                                                        QString());
}

void ZQPropertyPanel::showPalette(ComponentCColorGroup* group, const QString& key)
{
    const QList<QColor> palette = ZQAnnotationPropertiesColorManager::manager().storedColors(key);
    // The records persist between reloads so that a short palette leaves the row as it was.
    auto records = group->property("swatchRecords").value<std::shared_ptr<ComponentCColorGroup::Records>>();
    // The first call for a group makes five records, the last flagged as custom, and hangs them on
    // the group as a dynamic property, so they live as long as the group does.
    if (!records) {
        records = std::make_shared<ComponentCColorGroup::Records>();
        for (int i = 0; i < 5; ++i)
            records->push_back(swatchRecord(i == 4));
        group->setProperty("swatchRecords", QVariant::fromValue(records));
    }
    // The colours are copied all or none: a palette of three changes nothing, and a row that has
    // never been filled stays transparent.
    if (palette.size() >= 5)
        for (int i = 0; i < 5; ++i)
            (*records)[size_t(i)]->color = palette[i];
    group->setUpWithColorPropertys({records->begin(), records->begin() + 4}, records->back());
}

void ZQPropertyPanel::showColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool mixed)
{
    // The colour argument is ignored when the values are mixed; the selection mark is removed so
    // that no swatch seems to apply.
    if (mixed) {
        group->currentColor = QColor(Qt::transparent);
        group->deSelectedAll();
        return;
    }
    group->currentColor = color;
    group->refreshUI();
}

// An index outside the rows throws, because the lookup uses at().
void ZQPropertyPanel::showValue(size_t row, std::optional<double> value)
{
    const ZQValueRow& r = m_rows.at(row);
    if (!value) {
        r.slider->properties()->percent = 0;
        r.slider->reloadData();
        r.select->resetText(QStringLiteral("-"));
        return;
    }
    // The slider takes the plain value and the text the scaled one. In a row from 1 to 18 with
    // scale 1, a value of 4 puts the slider at 3/17, about 0.18; with a scale of 100, a value of
    // 0.5 would read 50.
    r.slider->properties()->percent = r.fraction(*value);
    r.slider->reloadData();
    r.select->properties()->text = panelValueText(*value * r.textScale, r.unit, r.decimals);
    r.select->reloadData();
}

void ZQPropertyPanel::showSelector(ComponentCSelectorGroup* group, std::optional<size_t> pressed)
{
    // A font section without the alignment row has no group.
    if (!group)
        return;
    // One pass both presses the wanted button and releases the rest. No index, or one past the
    // end, leaves them all released.
    for (size_t i = 0; i < group->csPropertyArr.size(); ++i)
        group->csPropertyArr[i]->state = pressed && *pressed == i ? ComponentState::pressed : ComponentState::normal;
    group->reloadData();
}

// Either control of the pair finds the row. No result means that the control is not part of a
// value row, which the callers use to choose another route.
std::optional<size_t> ZQPropertyPanel::rowOf(const QObject* control) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].slider == control || m_rows[i].select == control)
            return i;
    return std::nullopt;
}

void ZQPropertyPanel::componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color)
{
    auto* group = qobject_cast<ComponentCColorGroup*>(sender);
    if (!group)
        return;
    // The group may be gone by the time a prompt is answered; the pick is then dropped.
    QPointer<ComponentCColorGroup> target = group;
    performGated([this, target, color] {
        if (target)
            applyColor(target, color, true);
    });
}

std::optional<QStringList> ZQPropertyPanel::componentCColorDidRightMouseUpWithStrings(ComponentCColorItem*)
{
    return QStringList{localized("Change Color"), localized("Restore Default Colors")};
}

void ZQPropertyPanel::componentCColorDidRightMenuItemClicked(ComponentCColorGroup* group, ComponentCColorItem* item,
                                                             const std::shared_ptr<ComponentMenuitemProperty>& menuItem)
{
    if (!menuItem || !group)
        return;
    // The entry is recognised by its visible text, so these two keys must stay the same as those
    // offered by componentCColorDidRightMouseUpWithStrings.
    if (menuItem->text == localized("Change Color")) {
        ZQSharedColorPanel& panel = ZQSharedColorPanel::shared();
        // The colour panel later reports a colour and nothing else, so the row is remembered here
        // for colorChoose. The QPointer turns null if the row is deleted while the colour panel is
        // still open.
        m_colorPanelGroup = group;
        panel.setTarget(this, [this](const QColor& color) { colorChoose(color); });
        if (item && item->properties() && item->properties()->color)
            panel.setColor(*item->properties()->color);
        panel.setFrameOrigin(colorPanelOrigin(item));
        panel.orderFront();
    } else if (menuItem->text == localized("Restore Default Colors")) {
        if (ComponentCColorItem* swatch = group->rightClickedItem)
            restoreDefaultColor(group, swatch);
    }
}

void ZQPropertyPanel::restoreDefaultColor(ComponentCColorGroup* group, ComponentCColorItem* swatch)
{
    restoreSwatch(group, swatch, paletteKey(group));
}

bool ZQPropertyPanel::restoreSwatch(ComponentCColorGroup* group, ComponentCColorItem* swatch, const QString& key)
{
    if (key.isEmpty() || !swatch->properties())
        return false;
    // The swatch's position is its index into the built-in palette, so a palette of five serves
    // indices 0 to 4. A shorter palette or an index outside it leaves the swatch untouched.
    const QList<QColor> builtIn = ZQAnnotationPropertiesColorManager::manager().defaultColorsWithKey(key);
    if (builtIn.size() < 5 || swatch->itemIndex < 0 || swatch->itemIndex >= builtIn.size())
        return false;
    // The swatch gets its colour before the group is called, because the group reports the row's
    // colours and would otherwise pass on the old one.
    swatch->properties()->color = builtIn[swatch->itemIndex];
    swatch->reloadData();
    group->componentCColorDidChoosePanelColor(group, std::nullopt);
    applyColor(group, swatch->properties()->color, false);
    return true;
}

void ZQPropertyPanel::colorChoose(const QColor& color)
{
    ComponentCColorGroup* group = m_colorPanelGroup;
    // The colour goes to the swatch last right-clicked in the remembered row; if the row or that
    // swatch is gone, it is dropped.
    ComponentCColorItem* swatch = group ? group->rightClickedItem.data() : nullptr;
    if (!swatch || !swatch->properties())
        return;
    swatch->properties()->color = color;
    swatch->reloadData();
    group->componentCColorDidChoosePanelColor(group, std::nullopt);
    applyColor(group, color, false);
}

QPoint ZQPropertyPanel::colorPanelOrigin(const QWidget* swatch)
{
    if (!swatch || !swatch->parentWidget())
        return QPoint(0, 30);
    // The window is y down: "below" the swatch is a larger y.
    return swatch->mapToGlobal(QPoint(0, swatch->height())) + QPoint(0, 30);
}

void ZQPropertyPanel::storePalette(ComponentCColorGroup* group, const QList<QColor>& colors)
{
    // An empty key means the row has no palette of its own, and nothing is written.
    const QString key = paletteKey(group);
    if (!key.isEmpty())
        ZQAnnotationPropertiesColorManager::manager().updateDefaultColors(colors, key);
}

void ZQPropertyPanel::componentCColorGroupColorsUpdates(ComponentCColorGroup* group, const QList<QColor>& colors)
{
    storePalette(group, colors);
}

void ZQPropertyPanel::componentSliderDidUpdate(ComponentSlider* slider)
{
    const std::optional<size_t> row = rowOf(slider);
    if (!row) {
        reloadData();
        return;
    }
    // The value is worked out before the gate, since a reload during the prompt could move the
    // slider. In a row from 1 to 18, a slider at half way gives 0.5 * 17 + 1 = 9.5.
    const double value = m_rows[*row].fromFraction(slider->properties()->percent);
    performGated([this, row, value] {
        applyValue(*row, value);
        reloadData();
    });
}

void ZQPropertyPanel::applyNumber(ComponentSelect* select, double number)
{
    const std::optional<size_t> row = rowOf(select);
    if (!row) {
        reloadData();
        return;
    }
    // The number is in the units of the text: with a scale of 100, 50 becomes 0.5. It is then
    // clamped, so 25 in a line width row becomes 18.
    const double value = m_rows[*row].fromText(number);
    performGated([this, row, value] {
        applyValue(*row, value);
        reloadData();
    });
}

void ZQPropertyPanel::componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!item) {
        reloadData();
        return;
    }
    // Value rows come first, then selects the subclass accepts. Anything else drops to
    // applyNumber, which finds no row and just reloads.
    if (!rowOf(select) && acceptsMenuChoice(select)) {
        QPointer<ComponentSelect> target = select;
        // The shared pointer keeps the chosen entry alive until the prompt is answered, even if
        // the select's menu is rebuilt meanwhile.
        performGated([this, target, item] {
            if (target)
                applyMenuChoice(target, *item);
            reloadData();
        });
        return;
    }
    const QString unit = select && select->properties() ? select->properties()->textUnit.value_or(QString()) : QString();
    applyNumber(select, panelNumberFromText(item->text, unit));
}

void ZQPropertyPanel::componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& text)
{
    if (text.isEmpty())
        return;
    // Text that is not a number counts as 0. A value row clamps that to its least typed value, but
    // applyTypedNumber receives it as it is, so its implementations have to handle 0 and numbers
    // out of range.
    const double number = localNumberFromText(text).value_or(0);
    if (!rowOf(select) && acceptsMenuChoice(select)) {
        QPointer<ComponentSelect> target = select;
        performGated([this, target, number] {
            if (target)
                applyTypedNumber(target, number);
            reloadData();
        });
        return;
    }
    applyNumber(select, number);
}

void ZQPropertyPanel::componentCSelectorGroupDidChoose(ComponentCSelectorGroup* group, ComponentCSelectorItem* item)
{
    QPointer<ComponentCSelectorGroup> target = group;
    // The item is handed on without a test and may have become null while the prompt was open, so
    // applySelector must allow for that. The reload follows even when the group has gone.
    QPointer<ComponentCSelectorItem> chosen = item;
    performGated([this, target, chosen] {
        if (target)
            applySelector(target, chosen);
        reloadData();
    });
}
