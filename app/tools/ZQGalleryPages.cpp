/*
 * Builds two gallery pages whose controls drive live components. Each page creates its widgets in
 * the constructor and first fills the components in viewDidLoad(), which has to be called after
 * construction. From then on a control's signal leads to configure(), which reads the controls
 * afresh and hands the component a new property record. No setting is kept outside the widgets, so
 * what they show is what the next record contains.
 */
#include "tools/ZQGalleryPages.h"

#include "navigation/ComponentNavBarItem.h"
#include "selects/ComponentSelect.h"
#include "selects/ComponentSelectProperties.h"
#include "selects/ComponentSelectZoom.h"
#include "tools/images/ZQDrawnImages.h"

#include <QFormLayout>
#include <QVBoxLayout>

SelectVC::SelectVC(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QFormLayout(this);
    selectItemView = new ComponentSelect(this);
    selectZoom = new ComponentSelectZoom(this);
    sizeBox = new QComboBox(this);
    sizeBox->addItems({QStringLiteral("m"), QStringLiteral("s"), QStringLiteral("xs"), QStringLiteral("xxs")});
    // Adding entries to an empty box selects the first one. Going back to -1 makes the later
    // choice of entry 0 in viewDidLoad() a real change.
    sizeBox->setCurrentIndex(-1);
    disableBtn = new QCheckBox(QStringLiteral("Disabled"), this);
    errorBtn = new QCheckBox(QStringLiteral("Error"), this);
    showLeftIcon = new QCheckBox(QStringLiteral("Left icon"), this);
    placeholderField = new QLineEdit(QStringLiteral("Placeholder"), this);
    errorField = new QLineEdit(QStringLiteral("Error text"), this);
    createableBtn = new QCheckBox(QStringLiteral("Creatable"), this);
    zoomDisableBtn = new QCheckBox(QStringLiteral("Zoom disabled"), this);
    layout->addRow(selectItemView);
    layout->addRow(QStringLiteral("Size"), sizeBox);
    for (QCheckBox* box : {disableBtn.data(), errorBtn.data(), showLeftIcon.data(), createableBtn.data()}) {
        layout->addRow(box);
        connect(box, &QCheckBox::toggled, this, &SelectVC::btnAction);
    }
    layout->addRow(QStringLiteral("Placeholder"), placeholderField);
    layout->addRow(QStringLiteral("Error text"), errorField);
    // editingFinished comes on Return or loss of focus, so the record is not rebuilt at each key
    // press.
    connect(placeholderField, &QLineEdit::editingFinished, this, &SelectVC::btnAction);
    connect(errorField, &QLineEdit::editingFinished, this, &SelectVC::btnAction);
    layout->addRow(selectZoom);
    layout->addRow(zoomDisableBtn);
    connect(zoomDisableBtn, &QCheckBox::toggled, this, &SelectVC::btnAction);
    // Connected after the box has been filled and reset, so those index changes do not run
    // configure() on a half-built page.
    connect(sizeBox, &QComboBox::currentIndexChanged, this, &SelectVC::boxAction);
}

void SelectVC::viewDidLoad()
{
    // On the first call this index change already runs configure() through boxAction(). The direct
    // call below also covers the case where entry 0 was chosen before and no signal comes.
    sizeBox->setCurrentIndex(0);
    configure();
}

int SelectVC::componentSize() const
{
    // A deleted box counts as no choice. The sizes start at 2, so "xs" at index 2 gives 4.
    switch (sizeBox ? sizeBox->currentIndex() : -1) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 5;
    default: return 2;
    }
}

void SelectVC::configure()
{
    // These are QPointers and turn null when their widgets are deleted.
    if (!selectItemView || !selectZoom)
        return;
    const ComponentSize size = ComponentSize(componentSize());
    auto properties = std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, size, ComponentState::normal, disableBtn->isChecked(), errorBtn->isChecked(),
        showLeftIcon->isChecked(), placeholderField->text(), errorField->text(), createableBtn->isChecked(),
        std::nullopt, std::nullopt, std::nullopt);
    selectItemView->setProperties(properties);
    // Without propertyInfo the select keeps its present height; a fractional height loses its
    // fraction, so 31.5 would become 31.
    if (properties->propertyInfo)
        selectItemView->setFixedHeight(int(properties->propertyInfo->viewHeight));
    MenuItems items;
    // The menu is built anew each time, with the texts "menu item - 0" to "menu item - 5".
    for (int i = 0; i < 6; ++i)
        items << std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                             std::nullopt, std::nullopt, std::nullopt,
                                                             QStringLiteral("menu item - %1").arg(i), QString(), QVariant());
    selectItemView->updateMenuItemsArr(items);
    // Of the page's controls only the zoom checkbox matters here; the text starts again at "100"
    // whenever any control triggers a rebuild.
    selectZoom->setProperties(std::make_shared<ComponentSelectZoomProperty>(
        ComponentState::normal, zoomDisableBtn->isChecked(), QStringLiteral("100"), std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, false, std::nullopt, std::nullopt));
}

NavigationDemoVC::NavigationDemoVC(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    navigationView = new ComponentNavBarItem(this);
    showIcon = new QCheckBox(QStringLiteral("Icon"), this);
    textField = new QLineEdit(QStringLiteral("Navigation"), this);
    layout->addWidget(navigationView);
    layout->addWidget(showIcon);
    layout->addWidget(textField);
    connect(showIcon, &QCheckBox::toggled, this, &NavigationDemoVC::showIconAction);
}

void NavigationDemoVC::viewDidLoad()
{
    // Connected here and not in the constructor, so ended edits have no effect before this call.
    // Calling viewDidLoad() twice would connect twice and configure twice per edit.
    connect(textField, &QLineEdit::editingFinished, this, &NavigationDemoVC::textFieldDidEndEditingNotification);
    configure();
}

void NavigationDemoVC::textFieldDidEndEditingNotification()
{
    if (!textField->text().isEmpty())
        configure();
}

void NavigationDemoVC::configure()
{
    // The title is not checked here: toggling the icon while the text field is empty passes the
    // empty title on, unlike ending an edit.
    std::optional<QImage> icon;
    if (showIcon->isChecked())
        icon = ZQDrawnImages::imageNamed(QStringLiteral("ZQImageNameHomePDFToExcel"))->representation(2);
    navigationView->setProperties(std::make_shared<ComponentNavbarItemProperty>(
        ComponentState::normal, textField->text(), icon, std::nullopt, std::nullopt, true, false));
    navigationView->setTarget(this, [this](ComponentNavBarItem*) { butotnAction_test(); });
}
