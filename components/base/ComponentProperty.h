#pragma once

// The common base of the item records (buttons, drop-down tools, selects, zoom selects, menu
// entries, tabs and dividers), so that an owner can keep records of several kinds in one list
// and tell them apart with dynamic_pointer_cast.
class ComponentProperty {
public:
    ComponentProperty() = default;
    virtual ~ComponentProperty() = default;
};
