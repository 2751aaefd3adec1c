#pragma once

#include "base/ComponentPropertyInfo.h"
#include "theme/ComponentTypes.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class CSelectorPropertyInfo : public ComponentPropertyInfo {};

// What an icon selector shows; shared by the owner and the view, which writes `state`.
// Only the small size has its own metrics; only the medium size has the medium font.
class ComponentCSelectorProperty {
public:
    ComponentCSelectorProperty(ComponentSize size, ComponentState state, bool isEnabled, std::optional<QString> text,
                               std::optional<QImage> iconImage, std::optional<QImage> icon_hov_Image,
                               QString identifier);

    ComponentSize size;
    ComponentState state;
    bool isEnabled;
    std::optional<QString> text;
    std::optional<QImage> iconImage;
    std::optional<QImage> icon_hov_Image;
    QString identifier;
    std::shared_ptr<CSelectorPropertyInfo> propertyInfo;
};
