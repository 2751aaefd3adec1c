#pragma once

#include "base/ComponentProperty.h"

#include "base/ComponentPropertyInfo.h"

#include <memory>
#include <optional>

enum class dividerType : int { horizontal = 0, vertical = 1 };

// None for a number that is no divider type.
std::optional<dividerType> dividerTypeFromRaw(int raw);

// Of the inherited fields the divider draws with borderColor_nor.
class DividerPropertyInfo : public ComponentPropertyInfo {};

// What a divider line shows.
class ComponentDividerProperty : public ComponentProperty {
public:
    ComponentDividerProperty(dividerType type, bool dash, qreal lineWidth);

    dividerType type = dividerType::horizontal;
    bool dash = false;
    qreal lineWidth = 1;
    std::shared_ptr<DividerPropertyInfo> propertyInfo;
};
