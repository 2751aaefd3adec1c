#pragma once

#include "menus/ComponentMenuitemProperty.h"

#include <QtGlobal>

// The height of a pop-up menu of component rows, as the sidebar and the page grid show it: 8,
// then 36 for each item and 8 for each divider.
qreal ZQMenuRowsHeight(const MenuItems& rows);
