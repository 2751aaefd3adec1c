#pragma once

#include "base/ComponentPropertyInfo.h"
#include "theme/ComponentTypes.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

// Kind of progress display.
enum class componentProgressType : int { circle = 0, line = 1, popup = 2 };
std::optional<componentProgressType> componentProgressTypeFromRaw(int raw);

// Variant of a progress display; each view reads the values it knows and ignores the others.
enum class componentProgressSubType : int {
    none = 0,
    circleWaiting = 1,
    circleRing = 2,
    circleRingError = 3,
    loading = 4,
    circleError = 5,
    circleSuccess = 6,
    linePercent = 7,
    lineError = 8,
    lineSuccess = 9,
    bigCircle = 10,
    window = 11,
    bigCircleError = 12,
};
std::optional<componentProgressSubType> componentProgressSubTypeFromRaw(int raw);

class ProgressPropertyInfo : public ComponentPropertyInfo {
public:
    // Track, filled part, and the stroke of the small circle's rings.
    std::optional<QColor> progressBaseColor;
    std::optional<QColor> progressTipColor;
    std::optional<qreal> progressBorderWidth;
};

// What a progress component shows.
class ComponentProgressProperty {
public:
    ComponentProgressProperty(ComponentSize size, componentProgressType progressType,
                              componentProgressSubType subType, double progress, std::optional<QString> titleString,
                              std::optional<QString> cancelString, std::optional<QImage> iconImage);

    ComponentSize size = ComponentSize::m;
    componentProgressType progressType = componentProgressType::circle;
    componentProgressSubType progressSubType = componentProgressSubType::circleWaiting;
    double progress = 0;
    std::optional<QString> titleString;
    std::optional<QString> cancelString;
    std::optional<QImage> iconImage;
    std::shared_ptr<ProgressPropertyInfo> propertyInfo;
};
