#pragma once

// The browser window controller lives with the window it drives.
#include "browser/HBBrowserWindowController.h"
