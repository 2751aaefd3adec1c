/*
 * Builds a text input with a box on either side and derives the records of all three children from
 * one small record. setProperties() and uiThemeChanged() both resolve the theme and then run
 * setupUI(), which fills the child records, has them configured and reads back the widths and
 * height they arrive at. layoutParts() gives the boxes those widths and the input the rest. The
 * child records are kept for the life of the view and rewritten in place.
 */
#include "ComponentInputWithAddon.h"

#include "theme/ComponentLibrary.h"

namespace {
// The sample texts of the boxes: a web address scheme and a domain ending.
const QString kSchemeText = QStringLiteral("http://");
const QString kDomainText = QStringLiteral(".com");
}  // namespace

ComponentInputWithAddonProperty::ComponentInputWithAddonProperty(ComponentSize size, bool isDisabled,
                                                                 InputWithAddonType addonType)
    : size(size), isDisabled(isDisabled), addonType(addonType),
      propertyInfo(std::make_shared<InputWithAddonPropertyInfo>())
{
}

void ComponentLibrary::configInputWithAddonComponent(ComponentInputWithAddonProperty& properties) const
{
    // Medium is the fallback for sizes not named below. If the token is missing, the height
    // already in the record stays.
    QString key = "comp-field/sizeM";
    if (properties.size == ComponentSize::s)
        key = "comp-field/sizeS";
    else if (properties.size == ComponentSize::xxs)
        key = "comp-field/size2XS";
    else if (properties.size == ComponentSize::xs)
        key = "comp-field/sizeXS";
    if (const std::optional<qreal> height = numberFromKey(key))
        properties.propertyInfo->viewHeight = *height;
}

ComponentInputWithAddon::ComponentInputWithAddon(QWidget* parent)
    : ComponentBaseXibView(parent),
      leftAddonProperty(ComponentInputAddonProperty::makeDefault()),
      inputProperty(ComponentInputProperty::makeDefault()),
      rightAddonProperty(ComponentInputAddonProperty::makeDefault()),
      m_properties(std::make_shared<ComponentInputWithAddonProperty>(ComponentSize::m, false, InputWithAddonType::label))
{
    leftAddon = new ComponentInputAddon(contentView);
    inputView = new ComponentInput(contentView);
    rightAddon = new ComponentInputAddon(contentView);
    rightAddon->setTarget(this, [this](ComponentInputAddon* sender) { addOnItemClick(sender); });
}

void ComponentInputWithAddon::setProperties(std::shared_ptr<ComponentInputWithAddonProperty> properties)
{
    // Null is ignored, so m_properties can be dereferenced without a check elsewhere.
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configInputWithAddonComponent(*m_properties);
    setupUI();
}

void ComponentInputWithAddon::uiThemeChanged()
{
    ComponentLibrary::shared()->configInputWithAddonComponent(*m_properties);
    setupUI();
}

// Overwrites its fields in the child records on each run, so changes an owner makes to them
// directly, such as a box's text or the placeholder, last only until the next run. The input's own
// text isn't touched and survives a theme change.
void ComponentInputWithAddon::setupUI()
{
    const ComponentInputWithAddonProperty& p = *m_properties;
    ComponentInputAddonProperty& before = *leftAddonProperty;
    before.size = p.size;
    before.isDisabled = p.isDisabled;
    before.addOnBefore = true;
    before.text = kSchemeText;
    ComponentInputAddonProperty& after = *rightAddonProperty;
    after.size = p.size;
    after.isDisabled = p.isDisabled;
    after.addOnBefore = false;
    ComponentInputProperty& input = *inputProperty;
    input.size = p.size;
    input.isError = false;
    input.showPrefix = false;
    input.showSuffix = false;
    input.showClear = true;
    input.isDisabled = p.isDisabled;
    input.placeholder = QStringLiteral("Please enter...");
    // Chooses the kind of each box and the right box's text. The left box is read-only in all
    // three cases; the right one only for label.
    switch (p.addonType) {
    case InputWithAddonType::label:
        before.onlyRead = true;
        before.addonType = InputAddonType::label;
        after.onlyRead = true;
        after.addonType = InputAddonType::label;
        after.text = kDomainText;
        break;
    case InputWithAddonType::button:
        before.onlyRead = true;
        before.addonType = InputAddonType::text;
        after.onlyRead = false;
        after.addonType = InputAddonType::text;
        after.text = QStringLiteral("Submit");
        break;
    case InputWithAddonType::dropdown:
        before.onlyRead = true;
        before.addonType = InputAddonType::text;
        after.onlyRead = false;
        after.addonType = InputAddonType::dropdown;
        after.text = kDomainText;
        break;
    }
    ComponentLibrary* theme = ComponentLibrary::shared();
    // The order matters: the box gets its record, the theme fills that record, and only then does
    // the box reload from it.
    for (auto [box, record] : {std::pair{leftAddon, leftAddonProperty}, std::pair{rightAddon, rightAddonProperty}}) {
        box->storeProperties(record);
        theme->configInputAddonComponent(*record);
        box->reloadData();
    }
    inputView->setProperties(inputProperty);
    // Read after the loop, once the theme has configured both records; reading earlier would give
    // the widths of the previous setup.
    leftAddonWidthConst = leftAddonProperty->propertyInfo->viewWidth;
    rightAddonWidthConst = rightAddonProperty->propertyInfo->viewWidth;
    // Replaces the height found from the size token, so the view reports the same height as the
    // input inside it.
    m_properties->propertyInfo->viewHeight = inputProperty->propertyInfo->viewHeight;
    // Squares the input's corners beside button and dropdown boxes. This follows setProperties(),
    // so nothing stored by that call can replace the zeros, and it needs a reload of its own to
    // show.
    if (p.addonType == InputWithAddonType::button || p.addonType == InputWithAddonType::dropdown) {
        InputPropertyInfo& info = *inputProperty->propertyInfo;
        info.cornerRadius = 0;
        info.cornerRadius_topLeft = info.cornerRadius_topRight = 0;
        info.cornerRadius_bottomLeft = info.cornerRadius_bottomRight = 0;
        inputView->reloadData();
    }
    layoutParts();
}

void ComponentInputWithAddon::layoutParts()
{
    const int h = height();
    // Rounded up so that a fractional width doesn't cut off a box: 61.2 becomes 62. In a view 300
    // wide with a right box of 50, the input then gets 188.
    const int left = qCeil(leftAddonWidthConst), right = qCeil(rightAddonWidthConst);
    const int w = width();
    auto place = [&](QWidget* view, QRect r) { view->setGeometry(placedForDirection(r, w, layoutDirection())); };
    place(leftAddon, QRect(0, 0, left, h));
    // Boxes wider than the view leave the input a width of zero, not a negative one.
    place(inputView, QRect(left, 0, qMax(0, w - left - right), h));
    place(rightAddon, QRect(w - right, 0, right, h));
}

void ComponentInputWithAddon::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

void ComponentInputWithAddon::addOnItemClick(ComponentInputAddon*) {}
