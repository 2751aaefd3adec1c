/*
 * Keeps one process-wide set of factory and lookup functions and forwards the static calls to it,
 * answering null for a function that has not been supplied.
 */
#include "tabs/HBBrowserWindowControllerProtocol.h"

namespace {
HBBrowserWindowControllerProtocol::Supply& supplied()
{
    // Built on first use, so a supply() made during another file's static initialisation finds it
    // ready.
    static HBBrowserWindowControllerProtocol::Supply held;
    return held;
}
}  // namespace

void HBBrowserWindowControllerProtocol::supply(Supply supply) { supplied() = std::move(supply); }

std::shared_ptr<HBBrowserWindowControllerProtocol> HBBrowserWindowControllerProtocol::make(
    const std::shared_ptr<HBBrowser>& browser)
{
    return supplied().make ? supplied().make(browser) : nullptr;
}

HBBrowserWindowControllerProtocol* HBBrowserWindowControllerProtocol::mainController()
{
    return supplied().main ? supplied().main() : nullptr;
}

HBBrowserWindowControllerProtocol* HBBrowserWindowControllerProtocol::controllerOfWindow(const QWidget* window)
{
    return supplied().ofWindow ? supplied().ofWindow(window) : nullptr;
}
