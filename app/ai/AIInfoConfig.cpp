/*
 * Turns raw numbers into the chat's enumerations through one range check; a case added after an
 * enumeration's last must be named as the bound here, or its number gives none.
 */
#include "ai/AIInfoConfig.h"

namespace {
template <typename Enum>
std::optional<Enum> inRange(int64_t raw, Enum last)
{
    if (raw < 0 || raw > static_cast<int64_t>(last))
        return std::nullopt;
    return static_cast<Enum>(raw);
}
}  // namespace

std::optional<AIConfigType> aiConfigTypeFromRawValue(int64_t raw)
{
    return inRange(raw, AIConfigType::deepThink);
}

std::optional<AIChatInfoType> aiChatInfoTypeFromRawValue(int64_t raw)
{
    return inRange(raw, AIChatInfoType::introduce);
}

std::optional<AIChatInfoState> aiChatInfoStateFromRawValue(int64_t raw)
{
    return inRange(raw, AIChatInfoState::awaitingConfirmation);
}
