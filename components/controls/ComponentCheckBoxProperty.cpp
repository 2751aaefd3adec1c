/*
 * Resolves the look and size of check boxes and radio buttons, which share one record type. Both
 * entry points first run resolveFieldLook, which fills colours, font, border and height from the
 * input-field tokens, and then work out the view width from the title measured in that font. The
 * fixed parts of the widths have to agree with the distances ComponentMarkView lays its parts out
 * by.
 */
#include "ComponentCheckBoxProperty.h"

#include "theme/ComponentLibrary.h"

ComponentCheckBoxProperty::ComponentCheckBoxProperty(ComponentSize size, ComponentState state, bool isDisabled,
                                                     bool showhelp, std::optional<QString> text,
                                                     componentCheckboxType checkboxType)
    : size(size), state(state), isDisabled(isDisabled), showhelp(showhelp), text(std::move(text)),
      checkboxType(checkboxType), propertyInfo(std::make_shared<CheckBoxPropertyInfo>())
{
}

namespace {

QString checkBoxFontKey(ComponentSize size)
{
    // Sizes XL and L have no title font token.
    return (size == ComponentSize::xl || size == ComponentSize::l) ? QString() : QStringLiteral("mac/body-s-regular");
}

// The keys of the input-field family, shared by check boxes and radio buttons.
void resolveFieldLook(const ComponentLibrary& store, ComponentCheckBoxProperty& properties)
{
    // A lookup without a result leaves the field alone, so the values already in propertyInfo act
    // as defaults.
    CheckBoxPropertyInfo& info = *properties.propertyInfo;
    auto setNumber = [&](qreal& field, const QString& key) {
        if (auto value = store.numberFromKey(key))
            field = *value;
    };
    auto setColor = [&](QColor& field, const QString& key) {
        if (auto value = store.colorFromKey(key))
            field = *value;
    };
    setNumber(info.viewHeight, ComponentLibrary::getCompFieldHeightKeyWithType(int(properties.size)));
    setColor(info.color_nor, "comp-field/colorFill-nor");
    setColor(info.color_hov, "comp-field/colorFill-hov");
    setColor(info.color_active, "comp-field/colorFill-active");
    setColor(info.color_dis, "comp-field/colorFill-dis");
    setColor(info.color_error_hov, "comp-field/colorFill-error-hov");
    setColor(info.borderColor_nor, "comp-field/colorBorder-nor");
    setColor(info.borderColor_hov, "comp-field/colorBorder-hov");
    setColor(info.borderColor_active, "comp-field/colorBorder-active");
    setColor(info.borderColor_dis, "comp-field/colorBorder-dis");
    setColor(info.borderColor_error, "comp-field/colorBorder-error");
    setColor(info.textColor, "colorText/1");
    setColor(info.textColor_dis, "colorText/4");
    if (auto font = store.getValidFontFromKey(checkBoxFontKey(properties.size)))
        info.textFont = *font;
    info.borderWidth = 1;
    setNumber(info.cornerRadius, "comp-field/radius");
}

}  // namespace

// The base of 32 is the title's left edge at 28 plus 4 on the right; the help icon adds 24. A
// title measured at 50 gives 32 + 50 + 4 = 86, or 110 with help.
void ComponentLibrary::configCheckBoxComponent(ComponentCheckBoxProperty& properties) const
{
    resolveFieldLook(*this, properties);
    CheckBoxPropertyInfo& info = *properties.propertyInfo;
    qreal width = properties.showhelp ? 56 : 32;
    if (properties.text) {
        if (!info.maxWidth) {
            width += sizeOfString(*properties.text, info.textFont, 1000, 0, 0).width() + 4;
        } else {
            // With a wrap width the title may take several lines, so its measured height, at least
            // 24, replaces the token height set by resolveFieldLook.
            const QSizeF measured = sizeOfString(*properties.text, info.textFont, *info.maxWidth, 0, 0);
            width += measured.width();
            info.viewHeight = qMax<qreal>(measured.height(), 24);
        }
    }
    info.viewWidth = width;
}

// The base is 4 less than for a check box and the title slack 4 more, so titled views of both
// kinds come out equal: 28 + 50 + 8 = 86. A radio ignores maxWidth and keeps the token height.
void ComponentLibrary::configRadioComponent(ComponentCheckBoxProperty& properties) const
{
    resolveFieldLook(*this, properties);
    CheckBoxPropertyInfo& info = *properties.propertyInfo;
    qreal width = properties.showhelp ? 52 : 28;
    if (properties.text)
        width += sizeOfString(*properties.text, info.textFont, 1000, 0, 0).width() + 8;
    info.viewWidth = width;
}
