#pragma once

#include <optional>

namespace orlo::test {

// The network state that the program reads through QNetworkInformation, as the test sets it:
// online (true), disconnected (false) or unknown (none, what it starts as). The tests' own
// backend serves it; it is loaded at the first call, on the application's thread, and no
// other backend is loaded after it. False when another backend was loaded first.
bool setNetworkReachability(std::optional<bool> online);

}  // namespace orlo::test
