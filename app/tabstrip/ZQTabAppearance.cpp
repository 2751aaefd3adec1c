/*
 * Picks tab strip and tool bar colours by the appearance in force at the moment of the call;
 * nothing is cached, so the order of calls does not matter. The title and border colours go
 * through namedColour, which asks the theme first and falls back to pick. The remaining colours go
 * straight to pick with fixed light and dark values.
 */
#include "tabstrip/ZQTabAppearance.h"

#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

namespace {

// The three-integer constructor gives an opaque colour, so the alpha is set afterwards. Level runs
// from 0 to 255, alpha from 0 to 1.
QColor grey(int level, qreal alpha)
{
    QColor colour(level, level, level);
    colour.setAlphaF(alpha);
    return colour;
}

QColor pick(const QColor& light, const QColor& dark)
{
    return ZQTabAppearance::isDark() ? dark : light;
}

// A named colour of the application: the theme token of that name when the theme has one,
// else the application's own light and dark values.
QColor namedColour(const QString& name, const QColor& light, const QColor& dark)
{
    // A fully transparent token counts as absent, so the application's own pair is used instead.
    if (std::optional<QColor> token = ComponentLibrary::shared()->colorFromKey(name); token && token->alpha() > 0)
        return *token;
    return pick(light, dark);
}

}  // namespace

namespace ZQTabAppearance {

bool isDark()
{
    return ComponentAppearance::isDark();
}

QColor tabsTitleColor()
{
    return namedColour(QStringLiteral("ZQTabsTitleColor"), QColor(0x42, 0x46, 0x4D), QColor(0x7E, 0x7F, 0x85));
}

QColor tabsBorderColor()
{
    return namedColour(QStringLiteral("ZQTabsBorderColor"), QColor(0xD0, 0xD2, 0xD6), QColor(0x2C, 0x33, 0x40));
}

QColor tabsBackgroundColor() { return pick(grey(198, 1), grey(73, 1)); }
QColor tabsActiveBackgroundColor() { return pick(grey(247, 1), grey(51, 1)); }
QColor mainToolBarBackgroundColor() { return pick(grey(247, 1), grey(51, 1)); }
QColor tabsViewBackgroundColor() { return pick(grey(210, 1), grey(61, 1)); }
QColor childToolBarBackgroundColor() { return pick(grey(234, 0.87), grey(12, 0.87)); }
QColor mainToolBarBorderColor() { return pick(grey(192, 0.6), grey(0, 0.6)); }
QColor childToolBarBorderColor() { return pick(grey(192, 1), grey(0, 0.6)); }

QColor bottomToolBarBackgroundColor()
{
    QColor light;
    light.setRgbF(226.0 / 255.0, 226.0 / 255.0, 192.0 / 226.0, 0.87);
    return pick(light, grey(45, 0.87));
}

}  // namespace ZQTabAppearance
