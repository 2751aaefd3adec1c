#pragma once

// A callback and its context, handed in by the kit for rendering through the GPU.
struct _GPUCallbackObject {
    void* callback = nullptr;
    void* context = nullptr;
};

// The process-wide holder of the GPU callback; whoever renders through the GPU reads it here.
// Set and read on the kit's engine queue.
class GPUCallback {
public:
    static GPUCallback& GetInstance();
    void* callback = nullptr;
    void* context = nullptr;
};
