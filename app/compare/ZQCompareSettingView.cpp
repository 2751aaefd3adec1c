/*
 * Builds the settings forms for the two kinds of compare and the dialog that hosts them. The
 * controls edit tempConfig, a working copy: swatches write through pointers into it, while
 * selects, number fields and the checkbox report through delegate calls or targets that copy their
 * value over. OK saves tempConfig, Cancel loads it again, Reset refills it, and reloadData()
 * carries its values back to the controls. The base view owns the page ranges and buttons; each
 * subclass adds its rows to the same grid and then calls setUp(). Colours are picked in one shared
 * panel, which reports back by swatch index.
 */
#include "compare/ZQCompareSettingView.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQSharedPanels.h"
#include "widgets/ZQThemeFill.h"

#include "theme/ComponentLibrary.h"

#include <QGridLayout>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString tr_(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

QColor token(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

const char* const kCustomRange = "e.g. 1,3-5,10";

// A page-range select is given the custom-range hint, "All Pages" and a set of characters made of
// digits, comma and hyphen; the blend-mode select goes without the hint and the set.
ComponentSelect* makeSelect(QWidget* parent, ComponentSelectDelegate* delegate, bool pageRange)
{
    auto* select = new ComponentSelect(parent);
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false,
        pageRange ? std::optional<QString>(tr_(kCustomRange)) : std::nullopt, std::nullopt, false,
        pageRange ? std::optional<QString>(tr_("All Pages")) : std::optional<QString>(QString()), std::nullopt,
        pageRange ? std::optional<QString>(QStringLiteral("0123456789,-")) : std::nullopt));
    // The select keeps its delegate as a QObject, which ComponentSelectDelegate does not convert
    // to by itself. The cross-cast finds the QObject part of the view and would give null for a
    // delegate that has none.
    select->delegate = dynamic_cast<QObject*>(delegate);
    select->setFixedHeight(32);
    return select;
}

// With `identified` set, each item carries its translated title as identifier as well, which is
// how componentSelectDidSelectWithView() recognises the custom entry. The blend-mode menu goes by
// row and leaves the identifier empty.
MenuItems menuItems(const std::vector<const char*>& keys, bool identified)
{
    MenuItems items;
    for (const char* key : keys)
        items.append(std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
            tr_(key), identified ? tr_(key) : QString(), QVariant()));
    return items;
}

ComponentButton* makeButton(QWidget* parent, componentButtonType type, const char* title)
{
    auto* button = new ComponentButton(parent);
    button->setProperties(std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, ComponentState::normal,
                                                                    false, false, false, false, tr_(title),
                                                                    std::nullopt, false, QString()));
    button->setFixedHeight(32);
    return button;
}

void setButtonTitle(ComponentButton* button, const char* title)
{
    button->properties()->buttonText = tr_(title);
    button->configProperty(true);
    button->reloadData();
    // The width depends on the translated title, so it is read again after the new text is
    // configured. It drops the fraction and has a floor of 64: a measured 51.6 gives 64, and 90.7
    // gives 90.
    if (button->properties()->propertyInfo)
        button->setFixedWidth(qMax(64, int(button->properties()->propertyInfo->viewWidth)));
}

// The colour as the swatch and the panel show it: the colour's RGB with the opacity as alpha.
QColor withOpacity(const QColor& color, double opacity)
{
    QColor shown = color.toRgb();
    // The alpha has to lie within 0 to 1, so a stored opacity outside that range is clamped for
    // display; 1.2 shows as 1. The stored value is not touched.
    shown.setAlphaF(float(qBound(0.0, opacity, 1.0)));
    return shown;
}

}  // namespace

// Builds what both forms share. It does not call setUp(), because the subclass's rows do not exist
// yet at this point.
ZQCompareSettingView::ZQCompareSettingView(ZQCompareFilesType type, QWidget* parent)
    : QWidget(parent), tempConfig(type)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, token("colorBg/popup"));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    titleLabel = addLabel("mac/body-m-medium", "colorText/1");
    // m_texts pairs a label with its untranslated key, so updateUILanguage() can set the text
    // again in the current language. A label left out of it gets no text there.
    m_texts.emplace_back(titleLabel, QStringLiteral("Settings"));
    layout->addWidget(titleLabel);
    // Four columns hold label, control, label, control, with the controls taking the spare width.
    // Rows 0 and 1 are filled here, so a subclass starts at row 2.
    body = new QGridLayout;
    body->setHorizontalSpacing(12);
    body->setVerticalSpacing(10);
    body->setColumnStretch(1, 1);
    body->setColumnStretch(3, 1);
    pageRangeTitleLabel = addLabel("mac/body-s-medium", "colorText/2");
    m_texts.emplace_back(pageRangeTitleLabel, QStringLiteral("Compare Page Range"));
    oldFileRangeTitleLabel = addLabel("mac/body-s-regular", "comp-form/colorText-label");
    newFileRangeTitleLabel = addLabel("mac/body-s-regular", "comp-form/colorText-label");
    m_texts.emplace_back(oldFileRangeTitleLabel, QStringLiteral("Old File:"));
    m_texts.emplace_back(newFileRangeTitleLabel, QStringLiteral("New File:"));
    oldFileRangeSelectView = makeSelect(this, this, true);
    oldFileRangeSelectView->setObjectName(QStringLiteral("oldFileRangeSelectView"));
    newFileRangeSelectView = makeSelect(this, this, true);
    newFileRangeSelectView->setObjectName(QStringLiteral("newFileRangeSelectView"));
    body->addWidget(pageRangeTitleLabel, 0, 0, 1, 4);
    body->addWidget(oldFileRangeTitleLabel, 1, 0);
    body->addWidget(oldFileRangeSelectView, 1, 1);
    body->addWidget(newFileRangeTitleLabel, 1, 2);
    body->addWidget(newFileRangeSelectView, 1, 3);
    layout->addLayout(body);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    resetButton = makeButton(this, componentButtonType::default_, "Reset");
    cancelButton = makeButton(this, componentButtonType::default_, "Cancel");
    // Character 27 is Escape, so that key triggers Cancel.
    cancelButton->setKeyEquivalent(QString(QChar(27)));
    confirmButton = makeButton(this, componentButtonType::primary, "OK");
    resetButton->setTarget(this, [this](ComponentButton*) { resetButtonAction(); });
    cancelButton->setTarget(this, [this](ComponentButton*) { cancelButtonAction(); });
    confirmButton->setTarget(this, [this](ComponentButton*) { confirmButtonAction(); });
    buttons->addWidget(resetButton);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(confirmButton);
    layout->addLayout(buttons);
    // The opacity of a colour is picked as the panel's alpha, so the panel has to offer it.
    ZQSharedColorPanel::shared().setShowsAlpha(true);
}

// The last step of a subclass constructor, once its controls exist. The texts come first because
// they fill the menus: reloadData() selects entries by index, and with an empty menu it would
// select none.
void ZQCompareSettingView::setUp()
{
    updateUILanguage();
    reloadData();
}

QLabel* ZQCompareSettingView::addLabel(const char* font, const char* color)
{
    auto* label = new QLabel(this);
    styleThemeLabel(label, font, color);
    return label;
}

// Ties a swatch to one colour and one opacity, both members of tempConfig, so the pointers stay
// valid as long as the view does. The position in m_swatches is the index that colorChange() gets
// later, so entries must not be removed or reordered while the panel may still report.
ComponentCColorCustom* ZQCompareSettingView::addSwatch(QColor* color, double* opacity)
{
    auto* view = new ComponentCColorCustom(this);
    view->setProperties(std::make_shared<ComponentCColorProperty>(ComponentColorType::panel, ComponentState::normal, true,
                                                                  QColor(Qt::transparent), true, true));
    view->delegate = this;
    view->setFixedSize(40, 28);
    m_swatches.push_back({view, color, opacity});
    return view;
}

void ZQCompareSettingView::updateUILanguage()
{
    for (const auto& [label, key] : m_texts)
        label->setText(appLocalizedString(key));
    // The order matters: updatePageRangeDataWithIsNew() stores the menu index as the pages type,
    // and the custom range is expected at index 3.
    const MenuItems ranges = menuItems({"All Pages", "Odd Pages Only", "Even Pages Only", kCustomRange}, true);
    oldFileRangeSelectView->updateMenuItemsArr(ranges);
    newFileRangeSelectView->updateMenuItemsArr(ranges);
    setButtonTitle(resetButton, "Reset");
    setButtonTitle(cancelButton, "Cancel");
    setButtonTitle(confirmButton, "OK");
}

void ZQCompareSettingView::reloadSwatches()
{
    for (const Swatch& swatch : m_swatches) {
        swatch.view->properties()->color = withOpacity(*swatch.color, *swatch.opacity);
        swatch.view->reloadData();
    }
}

// Refreshes the controls from tempConfig, not the other way round; call it after tempConfig has
// changed as a whole, as Reset and Cancel do.
void ZQCompareSettingView::reloadData()
{
    reloadSwatches();
    updatePageRangeViewByView(oldFileRangeSelectView, tempConfig.oldPagesType, tempConfig.oldPagesString);
    updatePageRangeViewByView(newFileRangeSelectView, tempConfig.newPagesType, tempConfig.newPagesString);
}

// Starts editing at once when called on the view's own thread; otherwise the call is posted to
// that thread, since widgets may be used only there. The QPointer covers a select destroyed before
// the posted call runs.
void ZQCompareSettingView::beginEditing(ComponentSelect* select)
{
    QPointer<ComponentSelect> guarded(select);
    const auto begin = [guarded] {
        if (guarded)
            guarded->beginEditing();
    };
    if (QThread::currentThread() == thread())
        begin();
    else
        QTimer::singleShot(0, this, begin);
}

// Shows a stored range. The types below custom serve directly as the menu index, while custom also
// opens the select for typing. Any other type, or a menu too short for the entry, leaves the
// selection alone.
void ZQCompareSettingView::updatePageRangeViewByView(ComponentSelect* select, int64_t pagesType,
                                                     const QString& pagesString)
{
    if (pagesType >= ZQNFileAttribute::allPage && pagesType < ZQNFileAttribute::custom) {
        if (select->menuitemPropertys.size() > pagesType)
            select->selectItemAtIndex(int(pagesType), false);
        select->properties()->creatable = false;
        select->reloadData();
    } else if (pagesType == ZQNFileAttribute::custom && select->menuitemPropertys.size() >= 4) {
        select->selectItemAtIndex(3, false);
        select->properties()->creatable = true;
        // Written after the entry is selected, so the stored range, such as "1,3-5", is the text
        // the select ends up with.
        select->properties()->text = pagesString;
        select->reloadData();
        beginEditing(select);
    }
}

// Copies one select into tempConfig for the old or the new file. Index 0 sets the all-pages flag
// and type 0; index 2 clears the flag and stores type 2. The range text is taken over only at
// index 3, so switching to another entry keeps the last custom range. An index outside 0 to 3,
// such as -1 for no selection, changes nothing.
void ZQCompareSettingView::updatePageRangeDataWithIsNew(bool isNew)
{
    ComponentSelect* select = isNew ? newFileRangeSelectView : oldFileRangeSelectView;
    const int index = select->indexOfSelect();
    if (index < 0 || index > 3)
        return;
    (isNew ? tempConfig.newAllPages : tempConfig.oldAllPages) = index == 0;
    (isNew ? tempConfig.newPagesType : tempConfig.oldPagesType) = index;
    if (index == 3)
        (isNew ? tempConfig.newPagesString : tempConfig.oldPagesString) = select->properties()->text.value_or(QString());
}

void ZQCompareSettingView::componentSelectDidSelectWithView(ComponentSelect* select,
                                                             std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (select != oldFileRangeSelectView && select != newFileRangeSelectView)
        return;
    updatePageRangeDataWithIsNew(select == newFileRangeSelectView);
    // The identifier was made by the same translation in menuItems(), so both sides match as long
    // as the menu was filled in the current language. updateUILanguage() has to refill it after a
    // change.
    if (item && item->identifier == tr_(kCustomRange)) {
        select->properties()->creatable = true;
        select->properties()->text = QString();
        select->reloadData();
        QPointer<ComponentSelect> guarded(select);
        // The zero timer delays editing until control is back in the event loop, after the
        // select's own handling of this choice has returned.
        QTimer::singleShot(0, this, [guarded] {
            if (guarded)
                guarded->beginEditing();
        });
    } else {
        select->properties()->creatable = false;
        select->reloadData();
    }
}

// The typed range reaches tempConfig here, when editing ends, and not with each keystroke.
void ZQCompareSettingView::componentSelectTextDidEndEditing(ComponentSelect* select)
{
    if (select == oldFileRangeSelectView || select == newFileRangeSelectView)
        updatePageRangeDataWithIsNew(select == newFileRangeSelectView);
}

void ZQCompareSettingView::componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color)
{
    strokeColorChoose(sender, color);
}

void ZQCompareSettingView::componentCColorDidChoosePanelColor(QWidget* sender, const std::optional<QColor>& color)
{
    strokeColorChoose(sender, color);
}

// Both colour callbacks end here. The given colour only tells that something was chosen; the panel
// opens with the colour and opacity from tempConfig. An unknown sender or an absent colour does
// nothing.
void ZQCompareSettingView::strokeColorChoose(QWidget* view, const std::optional<QColor>& color)
{
    if (!color)
        return;
    for (size_t i = 0; i < m_swatches.size(); ++i) {
        const Swatch& swatch = m_swatches[i];
        if (swatch.view != view)
            continue;
        swatch.view->properties()->state = ComponentState::normal;
        swatch.view->reloadData();
        ZQSharedColorPanel& panel = ZQSharedColorPanel::shared();
        // The panel is shared and can outlive this view, so its callback holds a QPointer and does
        // nothing once the view is gone. The index is captured to find the swatch again.
        QPointer<ZQCompareSettingView> self(this);
        panel.setTarget(this, [self, i](const QColor& picked) {
            if (self)
                self->colorChange(i, picked);
        });
        panel.setShowsAlpha(true);
        panel.setColor(withOpacity(*swatch.color, *swatch.opacity));
        panel.orderFront();
        return;
    }
}

// Splits a picked colour into the two values the configuration keeps. Red with alpha 0.4 is shown
// on the swatch as it is, but stored as opaque red and an opacity of about 0.4; withOpacity()
// joins the two again for display. An invalid colour or an index past the end is ignored.
void ZQCompareSettingView::colorChange(size_t index, const QColor& color)
{
    if (index >= m_swatches.size() || !color.isValid())
        return;
    const Swatch& swatch = m_swatches[index];
    swatch.view->properties()->color = color;
    swatch.view->reloadData();
    // The opacity has to be read from this copy before its alpha is set to 1, or each pick would
    // store full opacity.
    QColor opaque = color.toRgb();
    *swatch.opacity = opaque.alphaF();
    opaque.setAlphaF(1);
    *swatch.color = opaque;
}

void ZQCompareSettingView::confirmButtonAction()
{
    // save() is called only here, so edits stay in tempConfig until OK.
    tempConfig.save();
    if (tempConfig.type() == ZQCompareFilesType::content)
        ZQSharedColorPanel::shared().close();
    emit closeRequested();
}

void ZQCompareSettingView::cancelButtonAction()
{
    cancelButton->properties()->state = ComponentState::normal;
    cancelButton->reloadData();
    // Loading tempConfig again drops the edits, and reloadData() then puts the loaded values back
    // into the controls, so nothing abandoned shows if the same view is opened again.
    tempConfig.load();
    reloadData();
    ZQSharedColorPanel::shared().close();
    emit closeRequested();
}

// Refills tempConfig and the controls but neither saves nor closes; the values still wait for OK,
// and Cancel loads over them.
void ZQCompareSettingView::resetButtonAction()
{
    tempConfig.reset();
    reloadData();
}

// Adds three swatches below the page ranges. Each is bound to its own colour and opacity in
// tempConfig, so the base class handles their edits without any code here.
ZQCompareContentSettingView::ZQCompareContentSettingView(QWidget* parent)
    : ZQCompareSettingView(ZQCompareFilesType::content, parent)
{
    setObjectName(QStringLiteral("ZQCompareContentSettingView"));
    compareColorLabel = addLabel("mac/body-s-medium", "colorText/2");
    m_texts.emplace_back(compareColorLabel, QStringLiteral("Differences highlighted"));
    body->addWidget(compareColorLabel, 2, 0, 1, 4);
    replaceColorItem = addSwatch(&tempConfig.replaceColor, &tempConfig.replaceOpacity);
    insertColorItem = addSwatch(&tempConfig.insertColor, &tempConfig.insertOpacity);
    deleteColorItem = addSwatch(&tempConfig.deleteColor, &tempConfig.deleteOpacity);
    const std::pair<const char*, ComponentCColorCustom*> rows[] = {
        {"Replace Color", replaceColorItem}, {"Insert Color", insertColorItem}, {"Delete Color", deleteColorItem}};
    // Row 2 holds the heading, so replace, insert and delete land on rows 3, 4 and 5. The counter
    // moves on with the swatch, after the label has used the same row.
    int row = 3;
    for (const auto& [key, item] : rows) {
        QLabel* label = addLabel("mac/body-s-regular", "comp-form/colorText-label");
        m_texts.emplace_back(label, QString::fromLatin1(key));
        body->addWidget(label, row, 0);
        body->addWidget(item, row++, 1, Qt::AlignLeft);
    }
    setUp();
}

// Menu titles with the numbers stored for them. A number is not the menu row: "Darken" is row 2
// but stored as 4, and "Difference" is row 5 but stored as 10. Code that reads the select has to
// translate through this table, in both directions.
const std::vector<std::pair<const char*, int>>& ZQCompareCoveringSettingView::blendModes()
{
    static const std::vector<std::pair<const char*, int>> modes = {
        {"Normal", 0},      {"Multiply", 1},    {"Darken", 4},     {"ColorBurn", 7},
        {"Hard Light", 8},  {"Difference", 10}, {"Exclusion", 11}, {"Luminosity", 15}};
    return modes;
}

ZQCompareCoveringSettingView::ZQCompareCoveringSettingView(QWidget* parent)
    : ZQCompareSettingView(ZQCompareFilesType::coverting, parent)
{
    setObjectName(QStringLiteral("ZQCompareCoveringSettingView"));
    // Registers the label in m_texts under its key, so it gets its text when setUp() runs at the
    // end.
    const auto label = [this](const char* key, const char* font, const char* color) {
        QLabel* made = addLabel(font, color);
        m_texts.emplace_back(made, QString::fromLatin1(key));
        return made;
    };
    // The field shows a whole percentage while tempConfig holds a fraction, 40 against 0.4;
    // reloadData() and opacityTextDidEndEditing() convert between them.
    const auto opacityField = [this] {
        auto* input = new ComponentInputNumber(this);
        input->setProperties(std::make_shared<ComponentInputNumberProperty>(
            ComponentTextAlignment::left, ComponentSize::s, ComponentState::normal, false, false, false, false,
            std::nullopt, false, std::nullopt, 1, 100, QStringLiteral("100"), false, inputNumberValueType::integer, true));
        input->delegate = this;
        input->setFixedSize(96, 32);
        return input;
    };
    opacityOldTextField = opacityField();
    opacityOldTextField->setObjectName(QStringLiteral("opacityOldTextField"));
    opacityNewTextField = opacityField();
    opacityNewTextField->setObjectName(QStringLiteral("opacityNewTextField"));
    oldStrokeColorItem = addSwatch(&tempConfig.oldStrokeColor, &tempConfig.oldStrokeOpacity);
    newStrokeColorItem = addSwatch(&tempConfig.newStrokeColor, &tempConfig.newStrokeOpacity);
    modelSelectView = makeSelect(this, this, false);
    modelSelectView->setObjectName(QStringLiteral("modelSelectView"));
    fillInButton = new ComponentCheckBox(this);
    fillInButton->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::s, ComponentState::normal, false, false, QString(), componentCheckboxType::unselected));
    fillInButton->setFixedHeight(22);
    fillInButton->widthConstraint = 0.0;
    fillInButton->setTarget(this, [this](ComponentCheckBox* box) { fillInButtonAction(box); });

    const char* regular = "mac/body-s-regular";
    const char* medium = "mac/body-s-medium";
    const char* formText = "comp-form/colorText-label";
    const auto unitRow = [&](ComponentInputNumber* field) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(field);
        // The percent sign is the same in each language, so this label gets its text directly and
        // stays out of m_texts.
        QLabel* unit = addLabel(regular, "comp-field/colorText-filled-nor");
        unit->setText(QStringLiteral("%"));
        row->addWidget(unit);
        row->addStretch(1);
        return row;
    };
    body->addWidget(label("Document Opacity", medium, "colorText/2"), 2, 0, 1, 4);
    body->addWidget(label("Old File:", regular, formText), 3, 0);
    body->addLayout(unitRow(opacityOldTextField), 3, 1);
    body->addWidget(label("New File:", regular, formText), 3, 2);
    body->addLayout(unitRow(opacityNewTextField), 3, 3);
    body->addWidget(label("Stroke Color:", medium, "colorText/2"), 4, 0, 1, 4);
    body->addWidget(label("Old File:", regular, formText), 5, 0);
    body->addWidget(oldStrokeColorItem, 5, 1, Qt::AlignLeft);
    body->addWidget(label("New File:", regular, formText), 5, 2);
    body->addWidget(newStrokeColorItem, 5, 3, Qt::AlignLeft);
    body->addWidget(label("Blend Mode:", medium, "colorText/2"), 6, 0);
    body->addWidget(modelSelectView, 6, 1);
    body->addWidget(fillInButton, 7, 0, 1, 4);
    // Has to come last: the language and reload steps use the checkbox, the blend-mode select and
    // both opacity fields, which must exist by then.
    setUp();
}

void ZQCompareCoveringSettingView::updateUILanguage()
{
    ZQCompareSettingView::updateUILanguage();
    fillInButton->properties()->text = tr_("Fill the white box (some content will be covered)");
    fillInButton->reloadData();
    std::vector<const char*> keys;
    for (const auto& mode : blendModes())
        keys.push_back(mode.first);
    // The menu is replaced before selectBlendMode() runs, since that selects by row and sets the
    // translated title of the stored mode.
    modelSelectView->updateMenuItemsArr(menuItems(keys, false));
    selectBlendMode();
}

// Finds the row whose number equals tempConfig.blendMode, so a stored 4 selects row 2. A number
// that is not in the table leaves the selected row and the text as they were.
void ZQCompareCoveringSettingView::selectBlendMode()
{
    const auto& modes = blendModes();
    for (size_t i = 0; i < modes.size(); ++i) {
        if (modes[i].second != tempConfig.blendMode)
            continue;
        modelSelectView->selectItemAtIndex(int(i), false);
        modelSelectView->properties()->text = tr_(modes[i].first);
    }
    modelSelectView->properties()->creatable = false;
    modelSelectView->reloadData();
}

void ZQCompareCoveringSettingView::reloadData()
{
    const auto showOpacity = [](ComponentInputNumber* field, double opacity) {
        // Formatting rounds to the nearest whole percent. That matters because 0.29 * 100 comes
        // out slightly below 29 in binary; cutting off the fraction would show 28.
        field->properties()->text = QString::asprintf("%.0f", opacity * 100);
        field->reloadData();
    };
    showOpacity(opacityOldTextField, tempConfig.oldFillOpacity);
    showOpacity(opacityNewTextField, tempConfig.newFillOpacity);
    fillInButton->properties()->checkboxType =
        tempConfig.isNoFill ? componentCheckboxType::selected : componentCheckboxType::unselected;
    fillInButton->reloadData();
    selectBlendMode();
    ZQCompareSettingView::reloadData();
}

// Takes the percentage when editing ends: "55" is stored as 0.55, and text that is no number as 0.
// The sender decides between the old and the new file, and any other field is ignored. The reload
// then shows the stored value in the field again.
void ZQCompareCoveringSettingView::opacityTextDidEndEditing(ComponentInputNumber* input)
{
    double* opacity = input == opacityNewTextField   ? &tempConfig.newFillOpacity
                      : input == opacityOldTextField ? &tempConfig.oldFillOpacity
                                                     : nullptr;
    if (!opacity)
        return;
    bool ok = false;
    const double value = input->properties()->text.trimmed().toDouble(&ok);
    *opacity = ok ? value / 100 : 0;
    reloadData();
}

void ZQCompareCoveringSettingView::fillInButtonAction(ComponentCheckBox* box)
{
    tempConfig.isNoFill = box->properties()->checkboxType == componentCheckboxType::selected;
}

// Page-range selects go on to the base class. For the blend mode, the chosen row is turned into
// its number from blendModes(), so row 1 stores 1 but row 3 stores 7; without an item or with a
// row outside the table the old mode stays.
void ZQCompareCoveringSettingView::componentSelectDidSelectWithView(ComponentSelect* select,
                                                                     std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (select != modelSelectView) {
        ZQCompareSettingView::componentSelectDidSelectWithView(select, item);
        return;
    }
    const int index = select->indexOfSelect();
    if (item && index >= 0 && size_t(index) < blendModes().size())
        tempConfig.blendMode = blendModes()[size_t(index)].second;
    select->properties()->creatable = false;
    select->reloadData();
}

// A modal frame around the form that matches the compare type. The size is fixed per type because
// the overlay form has more rows than the content form.
ZQCompareSettingViewController::ZQCompareSettingViewController(ZQCompareFilesType type, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(type == ZQCompareFilesType::content ? QStringLiteral("ZQCompareContentSettingViewController")
                                                      : QStringLiteral("ZQCompareCoveringSettingViewController"));
    setWindowTitle(tr_("Settings"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // The view brings its own margins, so the dialog adds none.
    layout->setContentsMargins(0, 0, 0, 0);
    if (type == ZQCompareFilesType::content)
        settingView = new ZQCompareContentSettingView(this);
    else
        settingView = new ZQCompareCoveringSettingView(this);
    layout->addWidget(settingView);
    if (type == ZQCompareFilesType::content)
        setFixedSize(480, 388);
    else
        setFixedSize(520, 420);
    // OK and Cancel both emit closeRequested, so both end in accept(); the dialog's result does
    // not tell them apart.
    connect(settingView, &ZQCompareSettingView::closeRequested, this, &QDialog::accept);
}
