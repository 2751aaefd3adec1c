#pragma once

#include <functional>
#include <optional>

// Whether the computer has a way to the maker's services, from the current network state
// (QNetworkInformation with a reachability backend). Never waits on the network.
class NetworkChecker {
public:
    // Calls back on the GUI thread in a later pass of its event loop: false only when the
    // network state says there is no way out; when the check cannot be made (no backend, or
    // an unknown state) the action goes on. While a launch waits for its first page, the check
    // waits with it.
    static void isNetworkAvailable(std::function<void(bool available)> completion);
    // The state now: true or false, or none when it cannot be told.
    static std::optional<bool> reachability();
};
