/*
 * Builds the record a select is drawn from and fills in its look from the theme. The constructor
 * gives each record its own style object, and configSelectComponent writes sizes, colours and
 * fonts into that same object, so it can run again after a change of size, error state or theme. A
 * number or colour key looked up here that yields nothing leaves the earlier value standing.
 */
#include "ComponentSelectProperties.h"

#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

namespace {
constexpr qreal kErrorLineHeight = 18;
}  // namespace

// The placeholder is copied, not moved, because it also initialises englishPlaceholder at the end
// of the list.
ComponentSelectProperties::ComponentSelectProperties(ComponentSelectType type, ComponentSize size,
                                                     ComponentState state, bool isDisabled, bool isError,
                                                     bool leftIcon, std::optional<QString> placeholder,
                                                     std::optional<QString> errorText, bool creatable,
                                                     std::optional<QString> text, std::optional<QString> textUnit,
                                                     std::optional<QString> regexString)
    : type(type), size(size), state(state), isDisabled(isDisabled), isError(isError), showLeftIcon(leftIcon),
      placeholder(placeholder), errorText(std::move(errorText)), creatable(creatable), text(std::move(text)),
      textUnit(std::move(textUnit)), regexString(std::move(regexString)),
      propertyInfo(std::make_shared<SelectPropertyInfo>()), englishPlaceholder(placeholder)
{
}

void ComponentLibrary::configSelectComponent(ComponentSelectProperties& properties) const
{
    SelectPropertyInfo& info = *properties.propertyInfo;
    const int size = int(properties.size);
    // Room for the error line is part of the view height: a field 32 high takes 32 + 18 = 50 while
    // isError is set.
    if (const std::optional<qreal> height = numberFromKey(getCompFieldHeightKeyWithType(size)))
        info.viewHeight = *height + (properties.isError ? kErrorLineHeight : 0);
    resolveFieldColors(info, true, true);
    // Comes after resolveFieldColors, so normal, hover and active text share one colour whatever
    // that call chose.
    if (const std::optional<QColor> text = colorFromKey("comp-field/colorText-filled-active"))
        info.textColor = info.textColor_hov = info.textColor_Active = *text;
    if (const std::optional<QColor> disabled = colorFromKey("comp-field/colorText-filled-dis"))
        info.textColor_dis = *disabled;
    // Only size m uses the body-m key; every other size takes body-s, and a missing font falls
    // back to the system font at 12.
    info.textFont = getValidFontFromKey(properties.size == ComponentSize::m ? "mac/body-m-regular" : "mac/body-s-regular")
                        .value_or(ComponentPropertyInfo::systemFont(12));
    info.borderWidth = 1;
    if (const std::optional<qreal> radius = numberFromKey("comp-field/radius"))
        info.cornerRadius = *radius;
    const bool small = properties.size == ComponentSize::xs || properties.size == ComponentSize::xxs ||
                       properties.size == ComponentSize::xxxs;
    info.leftIconWidth = small ? 16 : 20;
    if (const std::optional<QColor> error = colorFromKey("comp-field/colorText-error"))
        info.errorTipTextColor = *error;
    if (const std::optional<QFont> font = getValidFontFromKey("mac/body-s-regular"))
        info.errorTipTextFont = *font;
}
