/*
 * Draws a flat toolbar button with an optional icon, title and arrow, and opens a pop-up list of
 * entries on a click. configDropdownToolComponent writes the theme's colours, font and sizes into
 * the property object, setupUI decides which parts show and where, and refreshUI paints them for
 * the current state; the later steps read what the earlier ones wrote, so the order matters. The
 * property object is shared with the owner, and clicks, pointer moves and the list's dismissal
 * write its state before repainting. Events of the list reach the owner through an optional
 * delegate.
 */
#include "ComponentDropdownTool.h"

#include "SelectParts.h"

#include "base/ImageTinting.h"
#include "base/NibLoadable.h"
#include "controls/ComponentButton.h"
#include "menus/ComponentMenuItem.h"
#include "theme/ComponentLibrary.h"

namespace {
constexpr qreal kTitleWrapWidth = 300;
constexpr int kArrowSide = 16;
constexpr int kInset = 4;
constexpr int kArrowRight = 2;
constexpr qreal kListGap = 4;
}  // namespace

ComponentDropdownToolProperty::ComponentDropdownToolProperty(ComponentState state, std::optional<QString> text,
                                                             bool disabled, std::optional<QImage> leftIcon,
                                                             bool showDropdown, std::optional<QImage> arrowIcon,
                                                             QString identifier)
    : state(state), text(text), showDropdown(showDropdown), leftIcon(std::move(leftIcon)), isDisabled(disabled),
      arrowIcon(std::move(arrowIcon)), identifier(std::move(identifier)),
      propertyInfo(std::make_shared<DropDownPropertyInfo>()), englishTitle(text)
{
}

void ComponentLibrary::configDropdownToolComponent(ComponentDropdownToolProperty& properties) const
{
    DropDownPropertyInfo& info = *properties.propertyInfo;
    info.borderWidth = 0;
    // A radius or font key that the theme lacks leaves the value already in the info untouched.
    if (const std::optional<qreal> radius = numberFromKey("comp-button/size2XS-radius"))
        info.cornerRadius = *radius;
    info.borderColor_nor = info.color_nor = ComponentPropertyInfo::clearColor();
    info.color_hov = getComponentColorFromKey("colorFill/hov-opacity");
    info.color_active = getComponentColorFromKey("colorFill/pres-opacity");
    info.color_dis = getComponentColorFromKey("comp-button/textGrayOpacity-colorText-dis");
    info.textColor = info.textColor_hov = info.textColor_Active = getComponentColorFromKey("colorText/1");
    info.textColor_dis = getComponentColorFromKey("colorText/4");
    if (const std::optional<QFont> font = getValidFontFromKey("mac/body-m-regular"))
        info.textFont = *font;
    info.viewHeight = 28;
    // Only the parts present add to the width, and the font has to be set before the title is
    // measured with it. A title 50 wide with an icon and an arrow gives 50 + 6 + 24 + 20 = 100.
    qreal width = 0;
    if (properties.text)
        width += sizeOfString(*properties.text, info.textFont, kTitleWrapWidth, 0, 0).width() + 4 + 2;
    if (properties.leftIcon)
        width += 20 + 4;
    if (properties.showDropdown)
        width += 16 + 4;
    info.viewWidth = width;
}

ComponentDropdownTool::ComponentDropdownTool(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentDropdownToolProperty>(ComponentState::normal, std::nullopt, false,
                                                                   std::nullopt, false, std::nullopt, QString()))
{
    contendBox = new MenuItemBox(contentView);
    iconImage = new QLabel(contendBox);
    dropImage = new QLabel(contendBox);
    for (QLabel* image : {iconImage, dropImage})
        image->setAlignment(Qt::AlignCenter);
    titleLabel = new ComponentTextLabel(contendBox);
    // Created after the box, so it is stacked above the box with its icon, title and arrow and
    // gets the clicks.
    contendButton = new CButton(contentView);
    contendButton->setFocusPolicy(Qt::NoFocus);
    connect(contendButton, &QAbstractButton::clicked, this, [this] { contendClicked(); });
    layoutParts();
}

ComponentDropdownTool::~ComponentDropdownTool()
{
    // The list reports to this object, so it is taken down while the object is still whole.
    if (m_groupView)
        m_groupView->removeGroupView();
}

ComponentDropdownToolDelegate* ComponentDropdownTool::toolDelegate() const
{
    // Null when the delegate has been destroyed or does not implement the interface, so each
    // caller fetches and tests it anew.
    return dynamic_cast<ComponentDropdownToolDelegate*>(delegate.data());
}

void ComponentDropdownTool::setProperties(std::shared_ptr<ComponentDropdownToolProperty> properties)
{
    // Ignoring null keeps m_properties pointing at an object from the constructor on; the other
    // methods dereference it unchecked.
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configDropdownToolComponent(*m_properties);
    setupUI();
    refreshUI();
}

// Setting the same object again resolves its theme values anew, which reloadData does not do.
void ComponentDropdownTool::uiThemeChanged() { setProperties(m_properties); }

void ComponentDropdownTool::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentDropdownTool::setupUI()
{
    const ComponentDropdownToolProperty& p = *m_properties;
    // A null image counts as no icon, so the title then moves to the left edge.
    const bool hasIcon = p.leftIcon && !p.leftIcon->isNull();
    iconImage->setVisible(hasIcon);
    if (hasIcon)
        showImage(iconImage, m_shownIcon, *p.leftIcon);
    dropImage->setVisible(p.showDropdown);
    if (p.showDropdown && p.arrowIcon)
        showImage(dropImage, m_shownArrow, *p.arrowIcon);
    imageWidthConst = 20;
    imageLeftConst = kInset;
    if (p.text) {
        titleLabel->setStringValue(*p.text);
        titleLabel->setVisible(true);
        // With an icon the title starts after the inset of 4, the icon of 20 and a gap of 4, which
        // makes 28.
        labelLeftConst = hasIcon ? 28 : 4;
    } else {
        titleLabel->setVisible(false);
        // An icon alone spans the tool, 4 from each side.
        if (!p.showDropdown)
            imageWidthConst = width() - 2 * kInset;
    }
    layoutParts();
}

void ComponentDropdownTool::refreshUI()
{
    const ComponentDropdownToolProperty& p = *m_properties;
    const DropDownPropertyInfo& info = *p.propertyInfo;
    contendBox->cornerRadius = info.cornerRadius;
    contendBox->borderWidth = info.borderWidth;
    contendBox->borderColor = info.borderColor_nor;
    // Starting from the colours now shown means that a state outside the three cases changes
    // neither of them.
    QColor fill = contendBox->fillColor, text = titleLabel->textColor();
    switch (p.state) {
    case ComponentState::normal:
        fill = info.color_nor;
        text = info.textColor;
        break;
    case ComponentState::hover:
        fill = info.color_hov;
        text = info.textColor_hov;
        break;
    case ComponentState::pressed:
        fill = info.color_active;
        text = info.textColor_Active;
        break;
    }
    // The arrow is set from its source image before any tinting, so a tool that is enabled again
    // gets its plain arrow back.
    if (p.arrowIcon)
        showImage(dropImage, m_shownArrow, *p.arrowIcon);
    else if (const std::optional<QImage> suffix = ComponentLibrary::shared()->image(QStringLiteral("suffix")))
        showImage(dropImage, m_shownArrow, *suffix);
    // Being disabled overrides the colours picked for the state. The icon is tinted from the
    // owner's image, which itself stays unchanged, and the arrow from the one just shown.
    if (p.isDisabled) {
        fill = ComponentPropertyInfo::clearColor();
        text = info.textColor_dis;
        if (p.leftIcon)
            if (const std::optional<QImage> tinted = filled(*p.leftIcon, info.color_dis))
                showImage(iconImage, m_shownIcon, *tinted);
        if (m_shownArrow)
            if (const std::optional<QImage> tinted = filled(*m_shownArrow, info.color_dis))
                showImage(dropImage, m_shownArrow, *tinted);
    } else if (p.leftIcon && !p.leftIcon->isNull()) {
        showImage(iconImage, m_shownIcon, *p.leftIcon);
    }
    contendBox->fillColor = fill;
    titleLabel->setTextColor(text);
    titleLabel->setLabelFont(info.textFont);
    contendBox->update();
}

void ComponentDropdownTool::contendClicked()
{
    ComponentDropdownToolProperty& p = *m_properties;
    // No entries at all ends the click here with the hover look, before the delegate is told. An
    // empty array is a different case: it goes on and opens a list without rows.
    if (!p.menuItemArr) {
        p.state = ComponentState::hover;
        refreshUI();
        return;
    }
    if (p.isDisabled)
        return;
    p.state = p.state == ComponentState::pressed ? ComponentState::hover : ComponentState::pressed;
    refreshUI();
    if (ComponentDropdownToolDelegate* d = toolDelegate())
        d->componentDropdownToolDidClickedSelf(this);
    // The list is built on the first click that needs it and reused afterwards. If it cannot be
    // created, the click ends without the report that a list was shown.
    if (!m_groupView)
        m_groupView = createFromNib<ComponentGroup>(ComponentBundle::library());
    if (!m_groupView)
        return;
    // Every row kind counts with the height it is drawn with; no entry shows as chosen.
    const MenuItems items = *p.menuItemArr;
    const QSizeF size = ComponentMenuitemProperty::valieSizeWithItems(items);
    // The entries are shared pointers, so this reset also reaches the owner's own objects.
    for (const auto& entry : items)
        entry->state = ComponentState::normal;
    const QPoint anchor = contendBox->mapTo(window(), QPoint(0, 0));
    ComponentGroup* list = m_groupView.get();
    list->groupDelegate = this;
    list->resize(qCeil(size.width()), qCeil(size.height()));
    list->updateGroupInfo(items, true);
    // The point's y is the tool's top in the window plus the list height plus the gap: a tool at
    // 40 with a list 120 high gives 164. The list must have its size and entries by now.
    list->showWithPoint(QPointF(anchor.x(), anchor.y() + size.height() + kListGap), contendBox,
                        ComponentGroupPositionType::below);
    if (ComponentDropdownToolDelegate* d = toolDelegate())
        d->componentDropdownToolDidShowPopupView(this);
}

void ComponentDropdownTool::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // A pressed tool keeps its look while the pointer comes and goes, since its list may be open;
    // componentGroupDidDismiss ends that look.
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentDropdownTool::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentDropdownTool::componentGroupDidDismiss(ComponentGroup*)
{
    m_properties->state = ComponentState::normal;
    refreshUI();
    if (ComponentDropdownToolDelegate* d = toolDelegate())
        d->componentDropdownToolDidDismissPopupView(this);
}

void ComponentDropdownTool::componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> entry)
{
    // The choice is only passed on. The tool keeps no record of it and its title stays as it was.
    if (ComponentDropdownToolDelegate* d = toolDelegate())
        d->componentDropdownToolDidClicked(this, entry);
}

void ComponentDropdownTool::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

void ComponentDropdownTool::layoutParts()
{
    const int w = width(), h = height();
    contendBox->setGeometry(rect());
    contendButton->setGeometry(rect());
    const int icon = qMax(0, int(imageWidthConst));
    // The icon is never taller than the tool. In a tool 28 high, an icon of 20 sits at y 4 and the
    // arrow of 16 at y 6.
    iconImage->setGeometry(int(imageLeftConst), (h - qMin(icon, h)) / 2, icon, qMin(icon, h));
    const int arrowX = w - kArrowSide - kArrowRight;
    dropImage->setGeometry(arrowX, (h - kArrowSide) / 2, kArrowSide, kArrowSide);
    // The label's own inset puts its text at the title's distance.
    const int titleX = int(labelLeftConst) - int(ComponentTextLabel::kInset);
    // isVisibleTo also answers correctly before the tool itself is on screen, where isVisible
    // would be false. The title ends at the arrow, which in a tool 100 wide starts at 100 - 16 - 2
    // = 82.
    const int titleRight = dropImage->isVisibleTo(this) ? arrowX : w;
    titleLabel->setGeometry(titleX, 0, qMax(0, titleRight - titleX), h);
}
