#pragma once

#include <atomic>
#include <cstdint>

// The view's shared scroll, zoom and render state, read by the renderers and the document; and
// what the GPU page view may use of the graphics device.
class CMetalShared {
public:
    static CMetalShared& metalShared();
    // The widest texture the renderer asks for: 16384, 8192 or 4096, from the largest texture
    // the OpenGL device takes; 4096 when there is no device to ask.
    static int64_t maxTextureWidthSupport();
    // The mapping of a device's largest texture size to the width used.
    static int64_t textureWidthForDeviceLimit(int64_t maxTextureSize);

    // 0 a scroll begins, 1 scrolling, 2 none under way.
    int64_t scrollState() const { return m_scrollState; }
    void setScrollState(int64_t state) { m_scrollState = state; }
    // 0 a live zoom is about to start, 1 zooming, 2 none under way.
    int64_t scaleState() const { return m_scaleState; }
    void setScaleState(int64_t state) { m_scaleState = state; }
    uint64_t handleType() const { return m_handleType; }
    void setHandleType(uint64_t type) { m_handleType = type; }
    uint64_t renderType() const { return m_renderType; }
    void setRenderType(uint64_t type) { m_renderType = type; }

    // True while a scroll or a zoom is under way (either state 1): text work waits meanwhile.
    bool isScrollingOrZooming() const { return m_scrollState == 1 || m_scaleState == 1; }

private:
    CMetalShared() = default;

    // Written by the view on the main thread, read by renderers on theirs.
    std::atomic<int64_t> m_scrollState{0};
    std::atomic<int64_t> m_scaleState{0};
    std::atomic<uint64_t> m_handleType{0};
    std::atomic<uint64_t> m_renderType{0};
};
