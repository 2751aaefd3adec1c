/*
 * Builds the theme that the card tests load and looks up its colours again for their expectations.
 * A test passes the result of cardTheme to ThemeFixture::load, and from then on tokenColor answers
 * from the shared library. Leaving keys out lets a test see how a card copes with a missing token.
 */
#pragma once

#include "ComponentTestSupport.h"

#include <QStringList>

// A theme with a distinct opaque colour for every colour token the cards and the position grid
// read (other colours in the dark appearance), their radii and fonts. Keys in `leaveOut` are
// missing from it.
inline QJsonObject cardTheme(const QStringList& leaveOut = {})
{
    using namespace theme;
    // Channels run from 0 to 255 and the formulas stay inside that range for all 17 keys. The
    // seventh key, colorText/2, becomes (77, 177, 79) in light.
    QJsonArray light, dark;
    int n = 1;
    for (const char* key :
         {"colorBorder/3-default", "colorPrimary/base", "comp-field/colorFill-nor", "comp-field/colorFill-dis",
          "colorFill/hov", "colorPrimary/bg-active", "colorText/2", "colorText/white2", "colorBorder/divider",
          "colorPrimary/border1", "colorFill/hov-opacity", "colorPrimary/bg-opacity-light", "colorPrimary/text",
          "colorText/3", "colorPrimary/border2", "colorFill/hight", "colorText/4"}) {
        if (!leaveOut.contains(key)) {
            light.append(color(key, rgba(n * 11, 240 - n * 9, 30 + n * 7, 1)));
            dark.append(color(key, rgba(250 - n * 7, n * 5, 200 - n * 3, 1)));
        }
        // Also counts the keys that are left out, so the remaining tokens have the same colours in
        // a reduced theme as in the full one.
        ++n;
    }
    QJsonArray sizes;
    for (const auto& [key, v] : {std::pair{"radius/xs", 3}, {"radius/s", 6}, {"comp-field/radius", 5}, {"radius/m", 8}, {"spacing/xs-2", 2}, {"spacing/s-1", 6}})
        if (!leaveOut.contains(key))
            sizes.append(value(key, v));
    QJsonArray fonts;
    for (const auto& [key, size, face] : {std::tuple{"mac/body-s-medium", 12, "Medium"},
                                          {"mac/body-s-regular", 12, "Regular"},
                                          {"mac/body-xs-regula", 11, "Regular"},
                                          {"mac/body-m-medium", 14, "Medium"},
                                          {"mac/body-xs-regular", 11, "Regular"}})
        if (!leaveOut.contains(key))
            fonts.append(value(key, font(size, "Inter", face), "typography"));
    return app({lightDark("3. Components", light, dark), single("2. Global Size", sizes), single("Typography", fonts)});
}

// Answers for the theme and appearance in force at the call. To compare across a change, keep the
// returned colour first.
inline QColor tokenColor(const QString& key) { return ComponentLibrary::shared()->getComponentColorFromKey(key); }
