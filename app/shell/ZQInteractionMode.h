#pragma once

#include <cstdint>

// The state a document window is in.
enum class ZQInteractionMode : int64_t {
    normal = 0,
    fullScreen = 1,
    presentation = 2,
    // Full screen in a separate window of its own.
    fullScreenWindow = 3,
};

// A stored value outside the known modes reads as normal.
inline ZQInteractionMode interactionModeFromInteger(int64_t value)
{
    return value >= 0 && value <= 3 ? static_cast<ZQInteractionMode>(value) : ZQInteractionMode::normal;
}

// Both full-screen forms count alike.
inline bool isFullScreenMode(ZQInteractionMode mode)
{
    return mode == ZQInteractionMode::fullScreen || mode == ZQInteractionMode::fullScreenWindow;
}
