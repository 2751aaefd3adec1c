/*
 * Adds up row heights: two items and a divider give 8 + 36 + 36 + 8 = 88.
 */
#include "widgets/ZQMenuRowsHeight.h"

qreal ZQMenuRowsHeight(const MenuItems& rows)
{
    qreal height = 8;
    for (const auto& row : rows) {
        if (row->type == MenuItemType::item)
            height += 36;
        else if (row->type == MenuItemType::divider)
            height += 8;
    }
    return height;
}
