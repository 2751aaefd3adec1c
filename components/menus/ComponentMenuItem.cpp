#include "ComponentMenuItem.h"

#include "base/ImageTinting.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "inputs/ComponentInput.h"
#include "navigation/ComponentDivider.h"
#include "theme/ComponentLibrary.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kIconSide = 16;
constexpr int kMarkSide = 20;
constexpr int kPartInsetX = 4;
constexpr int kPartInsetY = 2;
constexpr int kFooterPadding = 12;
constexpr int kFooterGap = 8;
constexpr int kSearchInsetX = 8;

std::shared_ptr<ComponentMenuitemProperty> blankEntry()
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, std::nullopt, QString(), QString(),
                                                       QVariant());
}

QPixmap pixmapOf(const QImage& image) { return QPixmap::fromImage(image); }
}  // namespace

void postMenuItemUpdated(const QString& identifier)
{
    orlo::NotificationCenter::defaultCenter().post(ComponentMenuItemUpdatedKey, nullptr,
                                                   QVariantMap{{QStringLiteral("object"), identifier}});
}

void MenuItemBox::paintEvent(QPaintEvent*)
{
    if (fillColor.alpha() == 0 && (borderWidth <= 0 || borderColor.alpha() == 0))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = borderWidth / 2;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
    painter.fillPath(path, fillColor);
    if (borderWidth > 0 && borderColor.alpha() > 0)
        painter.strokePath(path, QPen(borderColor, borderWidth));
}

ComponentMenuItem::ComponentMenuItem(QWidget* parent) : ComponentBaseXibView(parent), m_properties(blankEntry())
{
    contendBox = new MenuItemBox(contentView);
    contendBox->cornerRadius = 4;
    contendButton = new MenuItemPartButton(contendBox);
    connect(contendButton, &QAbstractButton::clicked, this, [this] { contendBoxClicked(); });
    leftIconImage = new QLabel(contendBox);
    righticonImage = new QLabel(contendBox);
    for (QLabel* icon : {leftIconImage, righticonImage}) {
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setAlignment(Qt::AlignCenter);
        icon->setVisible(false);
    }
    titleLabel = new ComponentTextLabel(contendBox);
    keyEquivalentLabel = new ComponentTextLabel(contendBox);
    keyEquivalentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    checkBox = new ComponentCheckBox(contendBox);
    checkBox->setVisible(false);

    separatorBox = new MenuItemBox(contentView);
    separatorDivider = new ComponentDivider(separatorBox);
    headerBox = new MenuItemBox(contentView);
    headerLabel = new ComponentTextLabel(headerBox);
    footerBox = new MenuItemBox(contentView);
    footerFirstButton = new ComponentButton(footerBox);
    footerSecButton = new ComponentButton(footerBox);
    searchBox = new MenuItemBox(contentView);
    searchInput = new ComponentInput(searchBox);
    for (QWidget* part : std::initializer_list<QWidget*>{separatorBox, headerBox, footerBox, searchBox})
        part->setVisible(false);
    setUp();
}

ComponentMenuItem::~ComponentMenuItem() = default;

void ComponentMenuItem::setUp()
{
    stopObservingAppearance();
    m_updateObserver = orlo::NotificationCenter::defaultCenter().addObserver(
        ComponentMenuItemUpdatedKey, nullptr, [this](const orlo::Notification& n) { propertyUpdatedNoti(n); });
    for (ComponentButton* button : {footerFirstButton, footerSecButton})
        button->setTarget(this, [this](ComponentButton* sender) { buttonAction(sender); });
}

void ComponentMenuItem::setProperties(std::shared_ptr<ComponentMenuitemProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configMenuItemComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentMenuItem::uiThemeChanged()
{
    ComponentLibrary::shared()->configMenuItemComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentMenuItem::setTarget(QObject* target, Action action)
{
    if (!target || !action)
        return;
    m_target = target;
    m_action = std::move(action);
}

void ComponentMenuItem::setupUI()
{
    ComponentMenuitemProperty& p = *m_properties;
    ComponentLibrary* store = ComponentLibrary::shared();
    for (QWidget* part : std::initializer_list<QWidget*>{contendBox, separatorBox, headerBox, footerBox, searchBox})
        part->setVisible(false);
    switch (p.type) {
    case MenuItemType::item:
        contendBox->setVisible(true);
        break;
    case MenuItemType::divider:
        separatorBox->setVisible(true);
        separatorBox->borderWidth = 0;
        separatorBox->borderColor = separatorBox->fillColor = ComponentPropertyInfo::clearColor();
        separatorDivider->setProperties(std::make_shared<ComponentDividerProperty>(dividerType::horizontal, false, 1));
        break;
    case MenuItemType::header:
        headerBox->setVisible(true);
        headerBox->fillColor = ComponentPropertyInfo::clearColor();
        headerLabel->setTextColor(store->getComponentColorFromKey("colorText/3"));
        headerLabel->setLabelFont(store->getFontFromKey("mac/body-s-medium"));
        break;
    case MenuItemType::footer:
        footerBox->setVisible(true);
        footerBox->fillColor = ComponentPropertyInfo::clearColor();
        if (p.footerPropertys.isEmpty()) {
            footerFirstButton->setVisible(false);
            footerSecButton->setVisible(false);
        } else if (p.footerPropertys.size() == 1) {
            footerFirstButton->setVisible(true);
            footerSecButton->setVisible(false);
            footerFirstButton->setProperties(p.footerPropertys.first());
            footerFirstBtnWidthConst = p.footerPropertys.first()->propertyInfo->viewWidth;
        } else if (p.footerPropertys.size() == 2) {
            footerFirstButton->setVisible(true);
            footerSecButton->setVisible(true);
            footerFirstButton->setProperties(p.footerPropertys.first());
            footerSecButton->setProperties(p.footerPropertys.last());
            footerFirstBtnWidthConst = p.footerPropertys.first()->propertyInfo->viewWidth;
            footerSecBtnWidthConst = p.footerPropertys.last()->propertyInfo->viewWidth;
        }
        break;
    case MenuItemType::search:
        searchBox->setVisible(true);
        searchBox->fillColor = ComponentPropertyInfo::clearColor();
        if (!p.searchProperty) {
            p.searchProperty = std::make_shared<ComponentInputProperty>(
                ComponentSize::s, ComponentState::normal, false, QString(), true, false, true, false,
                QStringLiteral("Search"), store->image(QStringLiteral("input_search")), QString(),
                ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false);
        }
        searchInput->setProperties(p.searchProperty);
        break;
    }

    checkBox->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::m, ComponentState::normal, p.isDisabled, false, std::nullopt, componentCheckboxType::unselected));
    checkBox->setTarget(this, [this](ComponentCheckBox* sender) { checkBoxAction(sender); });

    m_leftIcon = p.lefticon;
    if (p.lefticon) {
        leftIconImage->setPixmap(pixmapOf(*p.lefticon));
        leftIconImage->setVisible(true);
        titleLabelLeftConst = 40;
    } else {
        leftIconImage->setVisible(false);
        titleLabelLeftConst = 16;
    }
    if (!p.subPropertys.isEmpty())
        p.righticon = store->image(QStringLiteral("arrowRight"));
    if (p.righticon) {
        righticonImage->setPixmap(pixmapOf(*p.righticon));
        righticonImage->setVisible(true);
    } else {
        righticonImage->setVisible(false);
    }
    if (p.keyEquivalent && !p.keyEquivalent->isEmpty()) {
        keyEquivalentLabel->setVisible(true);
        keyEquivalentRightConst = p.righticon ? 32 : 8;
    } else {
        keyEquivalentLabel->setVisible(false);
        keyEquivalentRightConst = 8;
    }
    if (p.multipleSelect) {
        checkBox->setVisible(true);
        leftIconImage->setVisible(false);
        righticonImage->setVisible(false);
        titleLabelLeftConst = 40;
    } else {
        checkBox->setVisible(false);
    }
    titleLabel->setStringValue(p.text);
    headerLabel->setStringValue(p.text);
    layoutParts();
}

void ComponentMenuItem::refreshUI()
{
    const ComponentMenuitemProperty& p = *m_properties;
    const MenuitemPropertyInfo& info = *p.propertyInfo;
    checkBox->properties()->checkboxType =
        p.itemSelected ? componentCheckboxType::selected : componentCheckboxType::unselected;
    checkBox->reloadData();
    contendBox->borderWidth = 0;
    contendBox->borderColor = ComponentPropertyInfo::clearColor();
    QColor background = info.color_nor;
    QColor title = info.textColor;
    if (p.state == ComponentState::hover)
        background = info.color_hov;
    if (p.itemSelected)
        background = info.color_active;
    if (p.isDisabled) {
        background = info.color_dis;
        title = info.textColor_dis;
    }
    if (p.isDisabled && !leftIconImage->isHidden() && m_leftIcon) {
        if (const std::optional<QImage> tinted = filled(*m_leftIcon, info.textColor_dis))
            leftIconImage->setPixmap(pixmapOf(*tinted));
    }
    contendBox->fillColor = background;
    titleLabel->setTextColor(title);
    titleLabel->setLabelFont(info.textFont);
    keyEquivalentLabel->setLabelFont(info.textFont);
    keyEquivalentLabel->setTextColor(info.keyEquivalent_textColor);
    keyEquivalentLabel->setStringValue(p.keyEquivalent.value_or(QString()));
    layoutParts();
    contendBox->update();
    update();
}

void ComponentMenuItem::checkBoxAction(ComponentCheckBox* sender)
{
    if (m_properties->isDisabled)
        return;
    m_properties->itemSelected = sender->properties()->checkboxType == componentCheckboxType::selected;
    refreshUI();
    if (m_target && m_action)
        m_action(this);
}

void ComponentMenuItem::contendBoxClicked()
{
    if (m_properties->isDisabled || m_properties->type != MenuItemType::item)
        return;
    m_properties->itemSelected = checkBox->properties()->checkboxType != componentCheckboxType::selected;
    refreshUI();
    if (m_target && m_action)
        m_action(this);
}

void ComponentMenuItem::buttonAction(ComponentButton* sender)
{
    if (buttonHandle)
        buttonHandle(this, sender->properties());
}

void ComponentMenuItem::propertyUpdatedNoti(const orlo::Notification& notification)
{
    const QVariant object = notification.userInfo.value(QStringLiteral("object"));
    if (object.typeId() != QMetaType::QString || object.toString() != m_properties->identifier)
        return;
    setupUI();
    refreshUI();
}

void ComponentMenuItem::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    hoverChanged(ComponentState::hover, ComponentMouseState::entered);
}

void ComponentMenuItem::hoverChanged(ComponentState state, ComponentMouseState report)
{
    if (!m_properties->isDisabled && !m_properties->itemSelected) {
        m_properties->state = state;
        refreshUI();
    }
    if (mouseHandle)
        mouseHandle(this, report);
}

void ComponentMenuItem::mouseMoved()
{
    ComponentBaseXibView::mouseMoved();
    if (mouseHandle)
        mouseHandle(this, ComponentMouseState::moved);
}

void ComponentMenuItem::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    hoverChanged(ComponentState::normal, ComponentMouseState::exited);
}

void ComponentMenuItem::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

void ComponentMenuItem::layoutParts()
{
    const QRect all = rect();
    contentView->setGeometry(all);
    const QRect part = all.adjusted(kPartInsetX, kPartInsetY, -kPartInsetX, -kPartInsetY);
    contendBox->setGeometry(part);
    contendButton->setGeometry(contendBox->rect());
    const int w = part.width();
    const int h = part.height();
    const int midIcon = (h - kIconSide) / 2;
    checkBox->setGeometry(12, (h - kMarkSide) / 2, kMarkSide, kMarkSide);
    leftIconImage->setGeometry(12, midIcon, kIconSide, kIconSide);
    righticonImage->setGeometry(w - 8 - kIconSide, midIcon, kIconSide, kIconSide);
    int titleRight = w - 8;
    if (!keyEquivalentLabel->isHidden()) {
        const int keyWidth = qCeil(keyEquivalentLabel->fittingSize().width());
        const int keyRight = w - int(keyEquivalentRightConst);
        keyEquivalentLabel->setGeometry(keyRight - keyWidth, 0, keyWidth, h);
        titleRight = keyRight - keyWidth - 8;
    } else if (!righticonImage->isHidden()) {
        titleRight = w - 8 - kIconSide - 8;
    }
    const int titleLeft = int(titleLabelLeftConst) - kPartInsetX;
    titleLabel->setGeometry(titleLeft, 0, qMax(0, titleRight - titleLeft), h);

    separatorBox->setGeometry(all);
    separatorDivider->setGeometry(separatorBox->rect().adjusted(8, 0, -8, 0));
    headerBox->setGeometry(all);
    headerLabel->setGeometry(16, 0, qMax(0, all.width() - 32), all.height());
    footerBox->setGeometry(all);
    {
        const int firstW = qCeil(footerFirstBtnWidthConst);
        const int secW = qCeil(footerSecBtnWidthConst);
        const int btnH = 32;
        const int top = (all.height() - btnH) / 2;
        int right = all.width() - kFooterPadding;
        if (!footerSecButton->isHidden()) {
            footerSecButton->setGeometry(right - secW, top, secW, btnH);
            right -= secW + kFooterGap;
        }
        footerFirstButton->setGeometry(right - firstW, top, firstW, btnH);
    }
    searchBox->setGeometry(all);
    const int inputH = qMax(24, qCeil(searchInput->properties()->propertyInfo->viewHeight));
    searchInput->setGeometry(kSearchInsetX, (all.height() - inputH) / 2, qMax(0, all.width() - 2 * kSearchInsetX),
                             inputH);
}
