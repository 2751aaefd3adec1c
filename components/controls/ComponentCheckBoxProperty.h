#pragma once

#include "base/ComponentPropertyInfo.h"
#include "theme/ComponentTypes.h"

#include <QString>

#include <memory>
#include <optional>

enum class componentCheckboxType : int { unselected = 0, indeterminate = 1, selected = 2 };

class CheckBoxPropertyInfo : public ComponentPropertyInfo {
public:
    // When set, the title wraps at this width and the view's height follows the text.
    std::optional<qreal> maxWidth;
};

// What a check box or a radio button shows; shared by the owner and the view.
class ComponentCheckBoxProperty {
public:
    ComponentCheckBoxProperty(ComponentSize size, ComponentState state, bool isDisabled, bool showhelp,
                              std::optional<QString> text, componentCheckboxType checkboxType);

    ComponentSize size;
    ComponentState state;
    bool isDisabled;
    bool showhelp;
    std::optional<QString> text;
    componentCheckboxType checkboxType;
    std::shared_ptr<CheckBoxPropertyInfo> propertyInfo;
};
