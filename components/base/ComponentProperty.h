#pragma once

// Part of the library's interface; no record derives from it.
class ComponentProperty {
public:
    ComponentProperty() = default;
};
