#pragma once

#include "base/ComponentPropertyInfo.h"

#include <memory>

class CPositionPropertyInfo : public ComponentPropertyInfo {
public:
    // The fill of a selected cell; the cells read the same token themselves.
    QColor itemFillColor = clearColor();
};

// What a position grid shows. Shared by the owner and the grid, which writes the choice into
// `selRow` and `selColumn`. Row 0 is the bottom row, column 0 the left column; a row or column
// that names no cell (-1 by convention) means no selection.
class ComponentCPositionProperty {
public:
    ComponentCPositionProperty(int rowCount, int columnCount, bool dash, bool isDisable, int selRow, int selColumn);

    int rowCount;
    int columnCount;
    bool dash;
    bool isDisabled;
    int selRow;
    int selColumn;
    std::shared_ptr<CPositionPropertyInfo> propertyInfo;
};
