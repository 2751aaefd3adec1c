#pragma once

// Window controllers whose window can be kept above the others (the snapshot windows).
class ZQForceProtocol {
public:
    virtual ~ZQForceProtocol() = default;
    virtual void setForceOnTop(bool forceOnTop) {}
};
