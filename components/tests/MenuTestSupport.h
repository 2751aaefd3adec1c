#pragma once

#include "InputTestSupport.h"

#include "menus/ComponentMenuitemProperty.h"

// The input theme with the tokens of the menu rows, the pop-up list and the divider, each
// colour distinct and opaque.
inline QJsonObject menuTheme(const QStringList& leaveOut = {})
{
    using namespace theme;
    QJsonObject base = inputTheme();
    QJsonArray collections = base.value("collections").toArray();
    QJsonArray colours;
    int n = 1;
    for (const char* key : {"colorFill/hov", "colorPrimary/bg-active", "colorText/1", "colorText/3", "colorText/4",
                            "colorBorder/divider", "colorBg/popup", "colorPicture/empty-textSecondary"}) {
        if (!leaveOut.contains(key))
            colours.append(color(key, rgba(20 + n * 23, 230 - n * 19, 60 + n * 17, 1)));
        ++n;
    }
    QJsonArray fonts;
    for (const char* key : {"mac/body-m-regular", "mac/body-s-medium", "mac/body-s-regular"})
        if (!leaveOut.contains(key))
            fonts.append(value(key, font(14, "Inter", "Regular"), "typography"));
    collections.append(lightDark("Menus", colours, colours));
    collections.append(single("Menu fonts", fonts));
    // The menu tokens come first so that they win over the inputs' values of the same keys.
    QJsonArray ordered{collections.at(collections.size() - 2), collections.at(collections.size() - 1)};
    for (int i = 0; i < collections.size() - 2; ++i) {
        const QJsonObject c = collections.at(i).toObject();
        QJsonArray modes;
        for (const QJsonValue& m : c.value("modes").toArray()) {
            QJsonObject mode = m.toObject();
            QJsonArray vars;
            for (const QJsonValue& v : mode.value("variables").toArray())
                if (!leaveOut.contains(v.toObject().value("name").toString()))
                    vars.append(v);
            mode.insert("variables", vars);
            modes.append(mode);
        }
        QJsonObject copy = c;
        copy.insert("modes", modes);
        ordered.append(copy);
    }
    return app(ordered);
}

// An ordinary entry with the given text and identifier, every flag off.
inline std::shared_ptr<ComponentMenuitemProperty> entry(const QString& text, const QString& identifier = {},
                                                        MenuItemType type = MenuItemType::item)
{
    return std::make_shared<ComponentMenuitemProperty>(type, false, false, false, ComponentState::normal, std::nullopt,
                                                       std::nullopt, std::nullopt, text,
                                                       identifier.isEmpty() ? text : identifier, QVariant());
}

inline QImage squareIcon(const QColor& color = Qt::black)
{
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(color);
    return icon;
}
