#pragma once

#include <string>
#include <vector>

// Where a widget taken off its page stood in the form, with the fields it left without a widget:
// each entry taken out of an array, in the order it was taken, so that putting them back last
// one first gives every array the order it had.
struct VTQFormPlace {
    enum Array { Fields, CalculationOrder, Kids, Options };
    Array array = Fields;
    int holder = 0;       // the field whose /Kids or /Opt held the entry; 0 for the form's arrays
    int index = 0;
    int number = 0;       // the object the entry referred to; 0 for an option
    std::string option;   // the bytes of a check box's export value in /Opt
};
using VTQFormPlaces = std::vector<VTQFormPlace>;
