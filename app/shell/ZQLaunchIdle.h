#pragma once

#include <QObject>

#include <functional>

// Work a launch leaves until what it opens is on the screen: the desktop tools the app asks
// (xdg-mime and xdg-open are shell scripts of dozens of processes each) and the welcome page.
// While a launch opens documents the work waits for the first page to be drawn, at most a few
// seconds; at any other time it runs at once.
namespace ZQLaunchIdle {

// The launch opens documents: work waits from now on.
void hold();
// The first page is drawn (or the launch gave up): what waits runs, in the order it came, and
// work runs at once from now on.
void release();
bool isHeld();
// Runs `work` now, or once the launch is released while `context` still lives.
void run(QObject* context, std::function<void()> work);

}  // namespace ZQLaunchIdle
