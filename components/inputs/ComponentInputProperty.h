#pragma once

#include "base/ComponentPropertyInfo.h"
#include "theme/ComponentTypes.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class InputPropertyInfo : public ComponentPropertyInfo {
public:
    QColor errorTextColor = clearColor();
    // None: the label's standard font.
    std::optional<QFont> errorTextFont;
};

// What a text input shows; shared by the owner and the view, which writes `state` and `text`.
class ComponentInputProperty {
public:
    ComponentInputProperty(ComponentSize size, ComponentState state, bool isError, QString errorString,
                           bool showPrefix, bool showSuffix, bool showClear, bool isDisabled,
                           std::optional<QString> placeholder, std::optional<QImage> leftIcon, QString text,
                           ComponentTextAlignment alignment, bool creatable, std::optional<QString> rightText,
                           std::optional<QString> regexString, bool autoSetTooltip);

    ComponentSize size;
    ComponentState state;
    bool isError;
    QString errorString;
    bool showPrefix;
    bool showSuffix;
    bool showClear;
    bool isDisabled;
    std::optional<QString> placeholder;
    std::optional<QImage> leftIcon;
    QString text;
    ComponentTextAlignment alignment;
    // False makes the input read-only: it cannot be typed in and reports clicks instead.
    bool creatable;
    std::optional<QString> rightText;
    // The characters that may be typed (a set of characters, not a pattern).
    std::optional<QString> regexString;
    bool autoSetTooltip;
    // In characters as the user sees them.
    std::optional<int> maxCount;
    // The characters that are removed, with the alert sound (a set, not a pattern).
    std::optional<QString> invalidRegexString;
    std::shared_ptr<InputPropertyInfo> propertyInfo;

    // A record with every default: size M, normal, enabled, editable, empty.
    static std::shared_ptr<ComponentInputProperty> makeDefault();
};
