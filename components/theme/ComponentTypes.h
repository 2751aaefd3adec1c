#pragma once

#include <optional>

// Size steps shared by every component; token keys spell them sizeXL ... size3XS.
enum class ComponentSize : int { xl = 0, l = 1, m = 2, s = 3, xs = 4, xxs = 5, xxxs = 6 };

// Interaction state of a component; being disabled is a separate flag of each record.
enum class ComponentState : int { normal = 0, hover = 1, pressed = 2 };

enum class ComponentMouseState : int { entered = 0, moved = 1, exited = 2 };

// Alignment of a field's text; natural follows the writing direction.
enum class ComponentTextAlignment : int { left = 0, center = 1, right = 2, justified = 3, natural = 4 };

inline std::optional<ComponentSize> componentSizeFromRaw(int raw)
{
    if (raw < 0 || raw > 6)
        return std::nullopt;
    return static_cast<ComponentSize>(raw);
}

inline std::optional<ComponentState> componentStateFromRaw(int raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<ComponentState>(raw);
}
