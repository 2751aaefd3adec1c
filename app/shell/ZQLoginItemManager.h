#pragma once

#include <memory>

// Switches the start of the login launcher at login on or off. For now the requested state is
// only recorded in the settings store; the launcher's autostart entry is written by the login
// item's own code when it lands. Callable from any thread.
class ZQLoginItemManager {
public:
    static std::shared_ptr<ZQLoginItemManager> shared();
    virtual ~ZQLoginItemManager() = default;

    virtual bool isEnabled() const;
    // True when the change was accepted.
    virtual bool setEnabled(bool enabled);
    bool enable() { return setEnabled(true); }
    bool disable() { return setEnabled(false); }
};
