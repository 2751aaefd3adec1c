#pragma once

#include <vector>

// One row of the menu bar's table: the menu it is in ("File", "File/New"), its English title
// (the key its translations are looked up by; "-" is a separator), the action it sends with its
// tag, and its keys in portable text ("Ctrl+O"; several separated by ";").
struct ZQMainMenuItem {
    const char* menu;
    const char* title;
    const char* action;
    int tag;
    const char* keys;
};

// The rows of the app's menu bar, which the browser window builds (browser/ZQMainMenu.h); what
// shows a command's keys beside it reads them here.
namespace ZQMainMenu {

const std::vector<ZQMainMenuItem>& table();
// The table's rows for windows that are no browser windows: Close and Quit.
const std::vector<ZQMainMenuItem>& auxiliaryTable();

}  // namespace ZQMainMenu
