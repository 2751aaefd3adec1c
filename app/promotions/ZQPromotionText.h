#pragma once

#include <QString>

#include <optional>

// How the promotion and configuration replies write their numbers and switches.
namespace ZQPromotionText {
// An optional "+" or "-" and one or more digits 0-9, nothing else, within the signed 64-bit range.
std::optional<qint64> decimalInteger(const QString& text);
// A switch is on when its text is exactly "1".
inline bool isOn(const std::optional<QString>& value) { return value && *value == QLatin1String("1"); }
}  // namespace ZQPromotionText

// The promotions' resources (the configuration defaults, the banner's close button) are compiled
// into a static library: registered on first use.
void initPromotionResources();
