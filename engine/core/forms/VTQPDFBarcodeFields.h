#pragma once

#include <string>
#include <vector>

typedef struct pdf_obj pdf_obj;

// Reads one XFA template stream and appends the names of its barcode fields: the "field"
// children of the "subform" children of the template's first "subform" whose first "ui" holds a
// "barcode". Nothing is appended when the stream cannot be read or is not XML of that shape.
void ReadBarcodeName(pdf_obj* templateStream, std::vector<std::string>& names);
