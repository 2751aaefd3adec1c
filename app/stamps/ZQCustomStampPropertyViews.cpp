/*
 * Builds the two property panes for the elements of a stamp and carries values both ways between
 * controls and annotation. A pane works on _currentAnnotation through pdfView; its owner sets both
 * and then calls reloadData, which copies the annotation's values into the controls. A user's
 * change comes back through the callbacks, is read as a number where needed and goes to the
 * annotation. The text pane applies it with TPDFAnnotationBulkSetters, stores it as the new
 * default and reloads itself; the image pane hands its one value, the opacity, to pdfView.
 */
#include "stamps/ZQCustomStampPropertyViews.h"

#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "preferences/UserDefaults.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"
#include "stamps/ZQPDFSignatureDrawView.h"
#include "widgets/ZQSharedPanels.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "controls/ComponentButtonProperty.h"
#include "fonts/TPDFFont.h"
#include "menus/ComponentMenuitemProperty.h"
#include "platform/SettingsStore.h"
#include "selects/ComponentSelectProperties.h"
#include "theme/ComponentLibrary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

// The opacity and line width presets pass an empty identifier, since the selection handlers here
// go by the item's text and not by its identifier.
std::shared_ptr<ComponentMenuitemProperty> menuItem(const QString& title, const QString& identifier)
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, std::nullopt, title, identifier,
                                                       QVariant());
}

// A select of the property views: creatable ones take typed values with a unit.
ComponentSelect* makeSelect(QWidget* parent, QObject* delegate, bool creatable, const QString& shown,
                            const std::optional<QString>& unit, const std::optional<QString>& characters)
{
    // The parent owns the select, so the pane keeps plain pointers. A select without a unit makes
    // itemValueText return an item's text unchanged.
    auto* select = new ComponentSelect(parent);
    select->setProperties(std::make_shared<ComponentSelectProperties>(ComponentSelectType(0), ComponentSize::s,
                                                                      ComponentState::normal, false, false, false,
                                                                      std::nullopt, std::nullopt, creatable, shown,
                                                                      unit, characters));
    select->delegate = delegate;
    select->setFixedHeight(32);
    return select;
}

ComponentSlider* makeSlider(QWidget* parent, QObject* delegate, double percent)
{
    auto* slider = new ComponentSlider(parent);
    slider->setProperties(std::make_shared<ComponentSliderProperty>(ComponentSize::m, ComponentState::normal, false, percent));
    slider->delegate = delegate;
    slider->setFixedHeight(24);
    return slider;
}

void setSelectText(ComponentSelect* select, const QString& shown)
{
    // The properties object is changed in place, so reloadData has to follow for the select to
    // show the new text.
    select->properties()->text = shown;
    select->reloadData();
}

void setSliderPercent(ComponentSlider* slider, double percent)
{
    // Percent is a fraction, so 0.5 is half way. Callers scale to their own range: opacity goes in
    // as it is, a line width is divided by 18 first.
    slider->properties()->percent = percent;
    slider->reloadData();
}

// The menu item's text without the characters of the select's unit.
QString itemValueText(ComponentSelect* select, const ComponentMenuitemProperty& item)
{
    // The unit " pt" turns "12 pt" into "12", and "%" turns "75%" into "75".
    const std::optional<QString>& unit = select->properties()->textUnit;
    return unit ? ComponentSelect::stringByDeleteCharString(item.text, *unit) : item.text;
}

// Rounds to whole percent: 0.256 gives "26%".
QString percentText(double fraction) { return QString::number(fraction * 100, 'f', 0) + u'%'; }

void storeNumber(const QString& key, const QVariant& value)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // Each value is followed by its own synchronize, so a slider drag costs one for every update
    // it reports.
    store.setValue(key, value);
    store.synchronize();
}

QLabel* sectionLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    ComponentLibrary* theme = ComponentLibrary::shared();
    label->setFont(theme->font(QStringLiteral("mac/body-s-medium")));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme->getComponentColorFromKey(QStringLiteral("colorText/2")));
    label->setPalette(palette);
    return label;
}

}  // namespace

double csNumberFromText(const QString& value)
{
    // Trimmed because from_chars does not skip leading blanks. It reads the longest number at the
    // start and takes a dot as the decimal sign in any locale: "12 pt" gives 12, "1,5" gives 1.
    // Empty text, text that starts with no number and numbers out of range give 0.
    const QByteArray bytes = value.trimmed().toLatin1();
    double number = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), number);
    return error == std::errc() ? number : 0;
}

// --- the text property view ---

CSTextPropertyView::CSTextPropertyView(QWidget* parent) : QWidget(parent), familyNames(TPDFFont::familyNames())
{
    setFixedWidth(256);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    fontLabel = sectionLabel(this);
    column->addWidget(fontLabel);
    fontNameSelect = makeSelect(this, this, false, QString(), std::nullopt, std::nullopt);
    column->addWidget(fontNameSelect);
    auto* styleRow = new QHBoxLayout;
    fontStyleSelect = makeSelect(this, this, false, QString(), std::nullopt, std::nullopt);
    // The creatable selects, here and below, also take typed values, which arrive in
    // componentSelectTextDidEndEditingRemoveUnit; family and style can be picked from the menu but
    // not typed.
    fontSizeSelect = makeSelect(this, this, true, QStringLiteral("12 pt"), QStringLiteral(" pt"), QStringLiteral("0123456789"));
    styleRow->addWidget(fontStyleSelect, 3);
    styleRow->addWidget(fontSizeSelect, 2);
    column->addLayout(styleRow);
    auto* alignRow = new QHBoxLayout;
    static const char* const alignTitles[] = {"Left", "Center", "Right"};
    // In button order left, centre, right, so centre is 2 and right is 1. reloadData holds the
    // same order in itemAlignment; the two tables must change together.
    static const int64_t alignValues[] = {0, 2, 1};
    for (size_t i = 0; i < 3; ++i) {
        auto* button = new ComponentButton(this);
        button->setProperties(std::make_shared<ComponentButtonProperty>(componentButtonType::default_, ComponentSize::xs,
                                                                        ComponentState::normal, false, false, false,
                                                                        false, text(alignTitles[i]), std::nullopt,
                                                                        false, QString()));
        button->setFixedHeight(28);
        // Copied in each pass, so that the lambda of each button keeps its own alignment.
        const int64_t value = alignValues[i];
        button->setTarget(this, [this, value](ComponentButton*) { chooseAlignment(value); });
        alignmentItems[i] = button;
        alignRow->addWidget(button);
    }
    column->addLayout(alignRow);

    colorLabel = sectionLabel(this);
    column->addWidget(colorLabel);
    // Each call adds its row to the column at once, so the order of the three calls is the order
    // on screen: text, border, fill.
    const auto colorRow = [&] {
        auto* group = new ComponentCColorGroup(this);
        group->delegate = this;
        group->setFixedHeight(32);
        column->addWidget(group);
        return group;
    };
    fontColorGroup = colorRow();
    borderColorGroup = colorRow();
    fillColorGroup = colorRow();
    auto* opacityRow = new QHBoxLayout;
    // The starting percentages and texts of the sliders and selects hold until reloadData finds an
    // annotation.
    opacitySlider = makeSlider(this, this, 0.2);
    opacitySelect = makeSelect(this, this, true, QStringLiteral("100%"), QStringLiteral("%"), QStringLiteral("0123456789%"));
    opacityRow->addWidget(opacitySlider, 3);
    opacityRow->addWidget(opacitySelect, 2);
    column->addLayout(opacityRow);

    lineLabel = sectionLabel(this);
    column->addWidget(lineLabel);
    auto* lineRow = new QHBoxLayout;
    lineWidthSlider = makeSlider(this, this, 1.0);
    lineWidthSelect = makeSelect(this, this, true, QStringLiteral("2"), QStringLiteral(" pt"), QStringLiteral("0123456789 pt"));
    lineRow->addWidget(lineWidthSlider, 3);
    lineRow->addWidget(lineWidthSelect, 2);
    column->addLayout(lineRow);
    column->addStretch();
    // These calls go through the control pointers, so they come after all controls are made. The
    // last one returns early here unless an annotation is set, which a new pane does not have.
    updateTextsAndColors();
    setupProperty();
    reloadData();
}

void CSTextPropertyView::updateTextsAndColors()
{
    // Changes labels and tooltips but no values or menus, so it can run again after a language
    // change without disturbing what is shown of the annotation.
    fontLabel->setText(text("Font"));
    colorLabel->setText(text("Color"));
    lineLabel->setText(text("Line Width"));
    fontColorGroup->setToolTip(text("Text Color"));
    borderColorGroup->setToolTip(text("Border Color"));
    fillColorGroup->setToolTip(text("Fill Color"));
    opacitySlider->setToolTip(text("Opacity"));
    lineWidthSlider->setToolTip(text("Line Width"));
}

void CSTextPropertyView::setupProperty()
{
    // The menus do not depend on the annotation. Each list is built in full and then replaces the
    // former one, so repeated calls, as the right pane makes before reloadData, add no duplicates.
    MenuItems families;
    for (const QString& family : familyNames)
        families.append(menuItem(family, family));
    fontNameSelect->updateMenuItemsArr(families);
    MenuItems sizes;
    // The handler reads the chosen item's text, "14 pt", and strips the unit; the bare number in
    // the identifier is not what it parses.
    for (int size : {6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 40, 48, 64, 80, 96, 112})
        sizes.append(menuItem(QString::number(size) + QStringLiteral(" pt"), QString::number(size)));
    fontSizeSelect->updateMenuItemsArr(sizes);
    MenuItems opacities;
    for (const char* value : {"25%", "50%", "75%", "100%"})
        opacities.append(menuItem(QString::fromLatin1(value), QString()));
    opacitySelect->updateMenuItemsArr(opacities);
    MenuItems widths;
    for (const char* value : {"1 pt", "2 pt", "4 pt", "6 pt", "8 pt", "10 pt"})
        widths.append(menuItem(QString::fromLatin1(value), QString()));
    lineWidthSelect->updateMenuItemsArr(widths);
}

std::shared_ptr<TPDFFreeTextAnnotation> CSTextPropertyView::element() const
{
    // Null without an annotation and also for one of another class. The handlers test this before
    // they call an apply method.
    return std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(_currentAnnotation);
}

void CSTextPropertyView::reloadData()
{
    // Copies one way, from annotation to controls. The change handlers end with it, so the
    // controls show the value that was really applied: a typed line width of 40 comes back as 18.
    const auto annotation = element();
    if (!annotation)
        return;
    // The palettes go in first, the current colours further down, and refreshUI comes last so that
    // a group is drawn with both.
    for (ComponentCColorGroup* group : {fontColorGroup, borderColorGroup, fillColorGroup})
        ZQPDFSignatureDrawView::setUpColorRow(group, ZQAnnotationPropertiesColorManager::manager().storedColors(paletteKey(group)));
    // The font, its family name and its style name can each be missing. A missing family shows as
    // empty text.
    const std::optional<TPDFFont> font = annotation->zcFont();
    const QString family = font && font->familyName() ? *font->familyName() : QString();
    QString style = font && font->styleName() ? *font->styleName() : QString();
    setSelectText(fontNameSelect, family);
    MenuItems styles;
    if (!family.isEmpty() && family != QLatin1String("-")) {
        QStringList names = TPDFFont::fontNamesForFamilyName(family);
        // A family without listed faces offers "Regular" alone and shows it whatever style the
        // font named. Choosing such a family in the menu applies the same name.
        if (names.isEmpty()) {
            names = {QStringLiteral("Regular")};
            style = names.first();
        }
        for (const QString& name : names)
            styles.append(menuItem(name, name));
    }
    // Replaced even when the list is empty, so that the styles of an earlier family do not stay on
    // offer.
    fontStyleSelect->updateMenuItemsArr(styles);
    setSelectText(fontStyleSelect, style.isEmpty() ? QStringLiteral("-") : style);
    setSelectText(fontSizeSelect, QString::number(annotation->fontSize(), 'f', 0));
    const int64_t alignment = annotation->alignment();
    // Indexed by button: alignment 2 presses button 1, the centre one. A value not in the table
    // leaves all three buttons normal.
    const int64_t itemAlignment[] = {0, 2, 1};
    for (size_t i = 0; i < 3; ++i) {
        alignmentItems[i]->properties()->state = alignment == itemAlignment[i] ? ComponentState::pressed : ComponentState::normal;
        alignmentItems[i]->reloadData();
    }
    fontColorGroup->currentColor = annotation->fontColor();
    borderColorGroup->currentColor = annotation->cAnBorderColor();
    fillColorGroup->currentColor = annotation->color();
    for (ComponentCColorGroup* group : {fontColorGroup, borderColorGroup, fillColorGroup})
        group->refreshUI();
    const double opacity = annotation->opacity();
    setSliderPercent(opacitySlider, opacity);
    setSelectText(opacitySelect, percentText(opacity));
    const TPDFBorder border = annotation->border();
    if (border.lineWidth > 0) {
        // The slider spans widths up to 18, so a width of 9 gives 0.5. componentSliderDidUpdate
        // multiplies by the same 18; both must agree or the slider jumps after each change.
        setSliderPercent(lineWidthSlider, border.lineWidth / 18);
        setSelectText(lineWidthSelect, QString::number(border.lineWidth, 'f', 0) + QStringLiteral(" pt"));
    } else {
        // Without a border line the select shows "-" instead of a width.
        setSliderPercent(lineWidthSlider, 0);
        lineWidthSelect->resetText(QStringLiteral("-"));
    }
}

void CSTextPropertyView::applyFont(const QString& family, const QString& style)
{
    // Callers have tested element() before, so the list holds a real annotation. The same family
    // and style are then made the default.
    const auto annotation = element();
    TPDFAnnotationBulkSetters::updateFont({annotation}, pdfView.data(), TPDFFont(family, style));
    TPDFFreeTextAnnotationExtension::updateDefaultFont(TPDFFont(family, style));
}

void CSTextPropertyView::applyFontSize(double size)
{
    // The range is the caller's matter: typed sizes arrive capped at 288, menu sizes come from the
    // list in setupProperty.
    TPDFAnnotationBulkSetters::updateFontSize({element()}, pdfView.data(), size);
    storeNumber(QStringLiteral("SKFreeTextNoteFontSize"), size);
}

void CSTextPropertyView::applyOpacity(double opacity)
{
    // Takes a fraction from 0 to 1, not a percentage; the select handlers divide by 100 before
    // they call it.
    TPDFAnnotationBulkSetters::updateOpacity({element()}, pdfView.data(), opacity);
    storeNumber(QStringLiteral("CFreeTextNoteOpacity"), opacity);
}

void CSTextPropertyView::applyLineWidth(double width)
{
    // Takes the width itself, not the slider's fraction of 18.
    TPDFAnnotationBulkSetters::updateLineWidth({element()}, pdfView.data(), width);
    storeNumber(QStringLiteral("SKFreeTextNoteLineWidth"), width);
}

QString CSTextPropertyView::paletteKey(const ComponentCColorGroup* group) const
{
    // The groups are told apart by pointer. The keys name stored palettes, so with a changed key
    // the colours saved under the old one are no longer found.
    if (group == fontColorGroup)
        return QStringLiteral("ZQFreeTextPropertColorsKey");
    if (group == borderColorGroup)
        return QStringLiteral("ZQFreeText_BorderColorsKey");
    if (group == fillColorGroup)
        return QStringLiteral("ZQFreeText_FillColorsKey");
    // An empty key tells componentCColorGroupColorsUpdates to store nothing.
    return {};
}

void CSTextPropertyView::componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color)
{
    // Without a colour, or from a sender that is no colour group, nothing is applied and the
    // reload puts the annotation's own colours back on show.
    auto* group = qobject_cast<ComponentCColorGroup*>(sender);
    if (group && color)
        chooseColor(group, *color);
    else
        reloadData();
}

void CSTextPropertyView::componentCColorGroupColorsUpdates(ComponentCColorGroup* group, const QList<QColor>& colors)
{
    // This stores the set of colours on offer, not the element's colour, so it needs no
    // annotation.
    const QString key = paletteKey(group);
    if (!key.isEmpty())
        ZQAnnotationPropertiesColorManager::manager().updateDefaultColors(colors, key);
}

void CSTextPropertyView::chooseColor(ComponentCColorGroup* row, const QColor& color)
{
    const auto annotation = element();
    if (!annotation)
        return;
    // An open text edit is committed before the property changes, so the setter meets the
    // annotation with its typed text in place. The other change handlers of this pane keep the
    // same order.
    if (pdfView)
        pdfView->commitEditAnnotationFreeText(annotation);
    // Each row has its own setter and its own settings key. A group that is none of the three
    // changes nothing.
    if (row == fontColorGroup) {
        TPDFAnnotationBulkSetters::updateFontColor({annotation}, pdfView.data(), color);
        setUserDefaultsColor(color, QStringLiteral("SKFreeTextNoteFontColor"));
    } else if (row == borderColorGroup) {
        TPDFAnnotationBulkSetters::updateBorderColor({annotation}, pdfView.data(), color);
        setUserDefaultsColor(color, QStringLiteral("CFreeTextNoteBorderColor"));
    } else if (row == fillColorGroup) {
        TPDFAnnotationBulkSetters::updateColor({annotation}, pdfView.data(), color);
        setUserDefaultsColor(color, QStringLiteral("SKFreeTextNoteColor"));
    }
    reloadData();
}

void CSTextPropertyView::chooseAlignment(int64_t alignment)
{
    const auto annotation = element();
    if (!annotation)
        return;
    if (pdfView)
        pdfView->commitEditAnnotationFreeText(annotation);
    // The value is the annotation's own code, not the button's position: the right button sends 1.
    // The reload below presses the matching button.
    TPDFAnnotationBulkSetters::updateAlignment({annotation}, pdfView.data(), alignment);
    storeNumber(QStringLiteral("SKFreeTextNoteAlignment"), qlonglong(alignment));
    reloadData();
}

void CSTextPropertyView::componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item)
{
    // A menu choice also needs the element to be on a page; one that has been taken off its page
    // is left alone.
    const auto annotation = element();
    if (!annotation || !annotation->page())
        return;
    if (pdfView)
        pdfView->commitEditAnnotationFreeText(annotation);
    // Tested after the commit, so a callback without an item still commits the open text edit.
    if (!item)
        return;
    const QString value = itemValueText(select, *item);
    if (select == fontNameSelect) {
        // The old style may not exist in the new family, so its first listed face is taken, or
        // "Regular" when none is listed.
        const QStringList styles = TPDFFont::fontNamesForFamilyName(item->text);
        applyFont(item->text, styles.isEmpty() ? QStringLiteral("Regular") : styles.first());
    } else if (select == fontStyleSelect) {
        // The chosen style is combined with the family on show; when none is shown, Helvetica
        // steps in.
        const std::optional<QString>& family = fontNameSelect->properties()->text;
        applyFont(family && !family->isEmpty() ? *family : QStringLiteral("Helvetica"), item->text);
    } else if (select == fontSizeSelect) {
        applyFontSize(csNumberFromText(value));
    } else if (select == opacitySelect) {
        // "75%" loses its unit, reads as 75 and is applied as 0.75.
        applyOpacity(std::clamp(csNumberFromText(value) / 100, 0.0, 1.0));
    } else if (select == lineWidthSelect) {
        // Held to 1 … 18, the upper end being the slider's full range. Text without a number reads
        // as 0 and so becomes 1.
        applyLineWidth(std::clamp(csNumberFromText(value), 1.0, 18.0));
    }
    reloadData();
}

void CSTextPropertyView::componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& typed)
{
    const auto annotation = element();
    if (!annotation)
        return;
    if (pdfView)
        pdfView->commitEditAnnotationFreeText(annotation);
    // Typed text can hold any number, hence the limits: "250" gives an opacity of 1, "999" a font
    // size of 288 and "40" a line width of 18.
    if (select == opacitySelect)
        applyOpacity(std::clamp(csNumberFromText(typed) / 100, 0.0, 1.0));
    else if (select == fontSizeSelect)
        applyFontSize(std::min(csNumberFromText(typed), 288.0));
    else if (select == lineWidthSelect)
        applyLineWidth(std::clamp(csNumberFromText(typed), 1.0, 18.0));
    reloadData();
}

void CSTextPropertyView::componentSliderDidUpdate(ComponentSlider* slider)
{
    const auto annotation = element();
    if (!annotation)
        return;
    if (pdfView)
        pdfView->commitEditAnnotationFreeText(annotation);
    // The percent is the opacity itself, while a width is its 18-fold: 0.25 gives 4.5. The lower
    // limit of 1 that the select has does not apply here; the slider at 0 gives width 0, which
    // reloadData shows as "-".
    if (slider == opacitySlider)
        applyOpacity(slider->properties()->percent);
    else if (slider == lineWidthSlider)
        applyLineWidth(slider->properties()->percent * 18);
    reloadData();
}

void CSTextPropertyView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // A press that reaches the pane itself takes the focus from whichever widget of the window has
    // it, also one outside this pane.
    if (QWidget* focus = window()->focusWidget())
        focus->clearFocus();
}

// --- the image property view ---

CSImagePropertyView::CSImagePropertyView(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(256);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    titleLabel = sectionLabel(this);
    column->addWidget(titleLabel);
    auto* row = new QHBoxLayout;
    // The constructor does not call reloadData, so 100% is shown until an annotation is set and
    // loaded.
    colorSlider = makeSlider(this, this, 1.0);
    colorOpacitySelect = makeSelect(this, this, true, QStringLiteral("100%"), QStringLiteral("%"), QStringLiteral("0123456789%"));
    row->addWidget(colorSlider, 3);
    row->addWidget(colorOpacitySelect, 2);
    column->addLayout(row);
    column->addStretch();
    setupProperty();
}

void CSImagePropertyView::setupProperty()
{
    // Doubles as the language update: the right pane calls it again from its updateTextsAndColors.
    titleLabel->setText(text("Opacity"));
    MenuItems opacities;
    for (const char* value : {"25%", "50%", "75%", "100%"})
        opacities.append(menuItem(QString::fromLatin1(value), QString()));
    colorOpacitySelect->updateMenuItemsArr(opacities);
}

void CSImagePropertyView::reloadData()
{
    if (!_currentAnnotation)
        return;
    // The opacity is read through the base class, so no cast to a stamp is needed here.
    const double opacity = _currentAnnotation->opacity();
    setSliderPercent(colorSlider, opacity);
    setSelectText(colorOpacitySelect, percentText(opacity));
}

double CSImagePropertyView::opacityFromText(const QString& value)
{
    // The limits catch typed values such as "250", which would otherwise give 2.5.
    return std::clamp(csNumberFromText(value) / 100, 0.0, 1.0);
}

void CSImagePropertyView::apply(double alpha)
{
    // Slider, menu and typed text meet here. The change needs an annotation that is on a page and
    // a view that still exists; otherwise nothing is applied.
    if (!_currentAnnotation || !_currentAnnotation->page() || !pdfView)
        return;
    // Unlike in the text pane, the value is not stored as a default.
    pdfView->setStampAnnotationForImageAlpha(std::dynamic_pointer_cast<TPDFListStampAnnotation>(_currentAnnotation), alpha);
    if (updateHandle) {
        updateHandle(_currentAnnotation);
        reloadData();
    }
}

void CSImagePropertyView::componentSliderDidUpdate(ComponentSlider* slider)
{
    // The pane has one slider, so the sender needs no test.
    apply(slider->properties()->percent);
}

void CSImagePropertyView::componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item)
{
    // "50%" loses its unit and is applied as 0.5; a callback without an item is ignored.
    if (item)
        apply(opacityFromText(itemValueText(select, *item)));
}

void CSImagePropertyView::componentSelectTextDidEndEditingRemoveUnit(ComponentSelect*, const QString& typed)
{
    apply(opacityFromText(typed));
}

void CSImagePropertyView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // As in the text pane, a press on the free area takes the focus from a field that has it.
    if (QWidget* focus = window()->focusWidget())
        focus->clearFocus();
}
