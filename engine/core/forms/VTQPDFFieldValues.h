#pragma once

// Helpers of the document's field value lookups.

#include <string>

typedef struct pdf_obj pdf_obj;

// A rich-text field: bit 26 of its /Ff, or of its parent's /Ff when it has none of its own.
bool isRichText(pdf_obj* field);

// The number at the end of a value text: the text itself when it is a plain number, otherwise
// the digits, one point and a sign gathered from its end ("Total: 12.50" gives "12.50").
std::string getDigitalText(const std::string& text);

// The standard text-to-number conversion, independent of the process locale.
double VTQTextToDouble(const std::string& text);
