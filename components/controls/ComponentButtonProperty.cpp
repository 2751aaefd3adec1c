/*
 * Resolves the look of a push button from its record. The key builders turn a style number, a size
 * number and a state into a token key, and return an empty string for a combination that has none.
 * configButtonComponent looks the keys up in the library and writes colours, font and metrics into
 * the record's shared propertyInfo. It covers the normal, hover, pressed and disabled looks in one
 * pass and never reads the record's state, so a hover or press needs no new pass. A change of
 * style, size, text, icons or disabled flag does.
 */
#include "ComponentButtonProperty.h"

#include "theme/ComponentLibrary.h"

namespace {

// The style part of a colour key, or null for a number without a style, such as 17. Style 18
// shares the word of style 0, but fillKeys and borderKeys give it no bits, so only its text
// colours come from those keys.
const char* styleWord(int type)
{
    switch (type) {
    case 0: return "primary";
    case 1: return "secondary";
    case 2: return "default";
    case 3: return "gray";
    case 4: return "textPrimary";
    case 5: return "textGray";
    case 6: return "textGrayOpacity";
    case 7: return "textGrayLow";
    case 8: return "danger";
    case 9: return "dangerGhost";
    case 10: return "textDanger";
    case 11: return "white";
    case 12: return "whiteGhost";
    case 13: return "textWhite";
    case 14: return "linkWhite";
    case 15: return "linkAccent";
    case 16: return "linkGray";
    case 18: return "primary";
    default: return nullptr;
    }
}

// Which of the four suffixes a style has a key for: bits nor, hov, pres, dis.
enum : unsigned { kNor = 1, kHov = 2, kPres = 4, kDis = 8, kAll = 15, kHovPres = kHov | kPres };

// The states for which a style has a fill key. A style with kHovPres has no key for the normal and
// disabled looks, and those end up with the clear colour in configButtonComponent.
unsigned fillKeys(int type)
{
    switch (type) {
    case 0: case 2: case 3: case 8: case 11: return kAll;
    case 1: case 5: case 6: case 9: case 12: case 13: return kHovPres;
    default: return 0;
    }
}

// Kept in step with getBorderWidth: styles with kAll have width 1 throughout, and styles 5 and 13
// have a border only while hovered or pressed.
unsigned borderKeys(int type)
{
    switch (type) {
    case 1: case 2: case 9: case 12: return kAll;
    case 5: case 13: return kHovPres;
    default: return 0;
    }
}

unsigned textKeys(int type) { return styleWord(type) ? unsigned(kAll) : 0u; }

// Builds one colour key. The disabled flag is tested first and so overrides the state; a state
// outside 0 to 2 gives an empty key unless the flag is set.
QString colorKey(int type, int state, bool isDisable, const char* part, unsigned available)
{
    const char* word = styleWord(type);
    if (!word)
        return {};
    unsigned bit;
    const char* suffix;
    if (isDisable) {
        bit = kDis;
        suffix = "dis";
    } else if (state == 0) {
        bit = kNor;
        suffix = "nor";
    } else if (state == 1) {
        bit = kHov;
        suffix = "hov";
    } else if (state == 2) {
        bit = kPres;
        suffix = "pres";
    } else {
        return {};
    }
    // Style 1, state 2, part colorFill: available is 6 and the bit is 4, so the key is
    // "comp-button/secondary-colorFill-pres". With state 0 the bit is 1, 6 & 1 is 0, and the key
    // stays empty.
    if (!(available & bit))
        return {};
    return QStringLiteral("comp-button/%1-%2-%3").arg(QLatin1String(word), QLatin1String(part), QLatin1String(suffix));
}

// Both arrays are indexed by the raw size, 0 to 6, as are the font tables in getFont. A new size
// needs an entry in each of them and wider range checks.
const char* const kSizeWord[] = {"sizeXL", "sizeL", "sizeM", "sizeS", "sizeXS", "size2XS", "size3XS"};
const qreal kImageWidth[] = {24, 20, 20, 20, 20, 16, 16};

// The tail brings its own hyphen: size 2 with "-gap" gives "comp-button/sizeM-gap".
QString sizeKey(int size, const char* tail)
{
    if (size < 0 || size > 6)
        return {};
    return QStringLiteral("comp-button/") + kSizeWord[size] + QLatin1String(tail);
}

}  // namespace

// Refuses numbers without an enumerator, such as -1, 17 or 19, before the cast can turn them into
// a style.
std::optional<componentButtonType> componentButtonTypeFromRaw(int raw)
{
    if ((raw >= 0 && raw <= 16) || raw == 18)
        return static_cast<componentButtonType>(raw);
    return std::nullopt;
}

// The text parameter is copied, not moved, into buttonText because englishTitle is initialised
// from the same parameter afterwards. Each record gets its own propertyInfo, which
// configButtonComponent dereferences without a check.
ComponentButtonProperty::ComponentButtonProperty(componentButtonType type, ComponentSize size, ComponentState state,
                                                 bool isDisable, bool onlyIcon, bool showLeftIcon, bool showRightIcon,
                                                 std::optional<QString> buttonText, std::optional<QImage> icon,
                                                 bool keepPressState, QString identifier)
    : type(type), size(size), state(state), onlyIcon(onlyIcon), showLeftIcon(showLeftIcon),
      showRightIcon(showRightIcon), isDisabled(isDisable), buttonText(buttonText), icon(std::move(icon)),
      keepPressState(keepPressState), identifier(std::move(identifier)),
      propertyInfo(std::make_shared<ButtonPropertyInfo>()), englishTitle(buttonText)
{
}

namespace ComponentButtonKeys {

QString getFillColorKey(int type, int state, bool isDisable)
{
    return colorKey(type, state, isDisable, "colorFill", fillKeys(type));
}

QString getBorderColor(int type, int state, bool isDisable)
{
    return colorKey(type, state, isDisable, "colorBorder", borderKeys(type));
}

QString getTextColor(int type, int state, bool isDisable)
{
    return colorKey(type, state, isDisable, "colorText", textKeys(type));
}

// Link styles, 14 to 16, have their own font table: at size 0 a link gets "mac/body-l-regular",
// while the other styles get "mac/title-m-medium".
QString getFont(int type, int size)
{
    static const char* const link[] = {"mac/body-l-regular", "mac/body-l-regular", "mac/body-m-regular",
                                       "mac/body-s-regular", "mac/body-s-regular", "mac/body-s-regular",
                                       "mac/body-s-regular"};
    static const char* const other[] = {"mac/title-m-medium", "mac/body-l-medium", "mac/body-m-medium",
                                        "mac/body-m-regular", "mac/body-m-regular", "mac/body-s-regular",
                                        "mac/body-xs-regular"};
    if (size < 0 || size > 6)
        return {};
    const bool isLink = type >= 14 && type <= 16;
    return QLatin1String(isLink ? link[size] : other[size]);
}

QString getCornerRadius(int size) { return sizeKey(size, "-radius"); }

qreal getBorderWidth(int type, int state, bool isDisable)
{
    switch (type) {
    case 1: case 2: case 9: case 12: return 1;
    case 5: case 13: return (!isDisable && (state == 1 || state == 2)) ? 1 : 0;
    default: return 0;
    }
}

}  // namespace ComponentButtonKeys

// The order matters: font, padding, gap, image width and height must be in place before the label
// is measured and the width is added up at the end.
void ComponentLibrary::configButtonComponent(ComponentButtonProperty& properties) const
{
    using namespace ComponentButtonKeys;
    ButtonPropertyInfo& info = *properties.propertyInfo;
    const int type = int(properties.type);
    const int size = int(properties.size);
    const QColor clear = ComponentPropertyInfo::clearColor();
    // A missing fill or border colour becomes clear instead of keeping the old value, since
    // propertyInfo is reused and would otherwise still show the colour of an earlier style.
    auto colorOrClear = [&](const QString& key) { return colorFromKey(key).value_or(clear); };

    info.color_nor = colorOrClear(getFillColorKey(type, 0, false));
    info.color_hov = colorOrClear(getFillColorKey(type, 1, false));
    info.color_active = colorOrClear(getFillColorKey(type, 2, false));
    info.color_dis = colorOrClear(getFillColorKey(type, 0, true));

    info.borderColor_nor = colorOrClear(getBorderColor(type, 0, false));
    info.borderColor_hov = colorOrClear(getBorderColor(type, 1, false));
    info.borderColor_active = colorOrClear(getBorderColor(type, 2, false));
    info.borderColor_dis = colorOrClear(getBorderColor(type, 0, true));

    // Text colours, unlike fills, keep their present value when the lookup finds nothing, so the
    // title does not turn clear.
    info.textColor = colorFromKey(getTextColor(type, 0, false)).value_or(info.textColor);
    info.textColor_hov = colorFromKey(getTextColor(type, 1, false)).value_or(info.textColor_hov);
    info.textColor_Active = colorFromKey(getTextColor(type, 2, false)).value_or(info.textColor_Active);
    info.textColor_dis = colorFromKey(getTextColor(type, 0, true)).value_or(info.textColor_dis);

    if (std::optional<QFont> font = getValidFontFromKey(getFont(type, size)))
        info.textFont = *font;

    // The disabled flag goes into all three widths, so styles 5 and 13 get 0, 1, 1 when enabled
    // and 0, 0, 0 when disabled.
    info.borderWidth = getBorderWidth(type, 0, properties.isDisabled);
    info.borderWidth_hov = getBorderWidth(type, 1, properties.isDisabled);
    info.borderWidth_active = getBorderWidth(type, 2, properties.isDisabled);

    // One token sets all four corners, so corner radii an owner set separately are overwritten on
    // each pass that finds it.
    if (std::optional<qreal> radius = numberFromKey(getCornerRadius(size))) {
        info.cornerRadius = *radius;
        info.cornerRadius_topLeft = *radius;
        info.cornerRadius_topRight = *radius;
        info.cornerRadius_bottomLeft = *radius;
        info.cornerRadius_bottomRight = *radius;
    }

    if (size >= 0 && size <= 6)
        info.imageWidth = kImageWidth[size];
    const QString paddingKey = sizeKey(size, type == 4 ? "-spacing-compact" : "-spacing");
    if (std::optional<qreal> padding = numberFromKey(paddingKey)) {
        info.layout_paddingLeft = *padding;
        info.layout_paddingRight = *padding;
    }
    // Must follow the padding lookup, whose result it replaces. Style 14 is not included and keeps
    // the padding from the token.
    if (type == 15 || type == 16) {
        info.layout_paddingLeft = 0;
        info.layout_paddingRight = 0;
    }
    if (std::optional<qreal> gap = numberFromKey(sizeKey(size, "-gap")))
        info.layout_gap = *gap;
    if (std::optional<qreal> height = numberFromKey(getCompButtonHeightKeyWithType(size)))
        info.viewHeight = *height;

    // An icon-only button is square, which is why the height has to be resolved before this point.
    if (properties.onlyIcon) {
        info.viewWidth = info.viewHeight;
        info.labelWidth = 0;
        return;
    }
    // The 4 is slack added to the measured text. For example, a label of 60 with paddings of 12
    // and a left icon of 20 with a gap of 4 gives 60 + 24 + 24 = 108.
    info.labelWidth = sizeOfString(properties.buttonText.value_or(QString()), info.textFont, 500, 0, 0).width() + 4;
    qreal width = info.labelWidth + info.layout_paddingLeft + info.layout_paddingRight;
    if (properties.showLeftIcon)
        width += info.imageWidth + info.layout_gap;
    if (properties.showRightIcon)
        width += info.imageWidth + info.layout_gap;
    info.viewWidth = width;
}
