#pragma once

// What the application object may be handed as its extra delegate.
class ZQApplicationDelegate {
public:
    virtual ~ZQApplicationDelegate() = default;
};
