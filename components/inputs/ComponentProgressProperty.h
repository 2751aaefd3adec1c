#pragma once

#include "base/ComponentPropertyInfo.h"
#include "theme/ComponentTypes.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

// Kinds and sub-kinds of progress display; the progress component gives the values their names.
enum class componentProgressType : int {};
enum class componentProgressSubType : int {};

class ProgressPropertyInfo : public ComponentPropertyInfo {};

// What a progress component shows.
class ComponentProgressProperty {
public:
    ComponentProgressProperty(ComponentSize size, componentProgressType progressType,
                              componentProgressSubType subType, double progress, std::optional<QString> titleString,
                              std::optional<QString> cancelString, std::optional<QImage> iconImage);

    ComponentSize size = ComponentSize::m;
    componentProgressType progressType = componentProgressType(0);
    componentProgressSubType progressSubType = componentProgressSubType(1);
    double progress = 0;
    std::optional<QString> titleString;
    std::optional<QString> cancelString;
    std::optional<QImage> iconImage;
    std::shared_ptr<ProgressPropertyInfo> propertyInfo;
};
