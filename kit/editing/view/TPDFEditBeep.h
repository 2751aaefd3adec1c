#pragma once

#include <functional>

// The one sound content editing makes when it refuses a key or a change. The system beep unless
// a hook is installed (tests count the refusals this way).
namespace TPDFEditBeep {

using Hook = std::function<void()>;

void beep();
// Installs the hook and answers the one it replaces; an empty hook brings the system beep back.
Hook setHook(Hook hook);

}  // namespace TPDFEditBeep
