#pragma once

// The XFDF groups of form fields: the field tree with its values ("fields") and the engine's own
// record of each widget ("widgets"), both ways.

#include "core/exchange/VTQXFDFCommon.h"

#include <map>
#include <string>
#include <vector>

class VTQPDFDocument;

// The kind of a field or widget from its inherited "FT" and "Ff": "radiobutton", "pushbutton",
// "checkbox", "textfield", "combobox", "listbox", "signature"; null for none.
const char* get_filed_type(pdf_obj* dict);

// Appends the "field" element of one top-level field, its kids inside it.
void vtq_pdftoxfdf_widget(VTQXFDFContext& context, VTQPDFDocument* document, tinyxml2::XMLDocument& xml,
                          tinyxml2::XMLElement* fields, pdf_obj* dict);
// Appends the record of one widget annotation of a known kind to "widgets".
void vtq_pdftoxfdf_custom_widget(VTQXFDFContext& context, VTQPDFDocument* document, tinyxml2::XMLDocument& xml,
                                 tinyxml2::XMLElement* widgets, pdf_obj* dict, int page);

// Full field names ("a.b") to values; the first value given for a name stays.
using FieldValueMap = std::map<std::wstring, std::wstring>;
void GetFullName(const tinyxml2::XMLElement* element, std::string path, FieldValueMap& values);
// Writes the values into the fields they name; a field the map does not name keeps its value.
void vtq_xfdftopdf_widget(VTQPDFDocument* document, FieldValueMap values);
// Writes one value into a field dictionary as its kind takes it.
void setValue(const char* kind, const std::wstring& value, pdf_obj* dict);

// Creates the widget a "textfield", "checkbox" or "signature" record describes; with
// `signToAnnotation` a signature record becomes an image stamp instead. The font is used for a
// text field's appearance when both are given.
void vtq_xfdftopdf_custom_widget(VTQXFDFContext& context, VTQPDFDocument* document, tinyxml2::XMLElement* record,
                                 const char* fontPath, const char* fontName, bool signToAnnotation);

class VTQPDFWatermark;
// Appends one "WatermarkSettings" element for a loaded watermark.
void vtq_pdftoxfdf_watermarks(VTQPDFDocument* document, tinyxml2::XMLDocument& xml, tinyxml2::XMLElement* watermarks,
                              VTQPDFWatermark& watermark);
// The smallest start and largest end of a page-range text ("2-5,1,8-" gives 1 and 5); -1 and -1
// without a text.
void xfdfPageRangeBounds(const char* pages, int* start, int* end);

// The partial name of a widget: its own "T" or the nearest one up its "Parent" chain, as stored.
bool xfdfPartialName(pdf_obj* dict, std::string& name);
// Whether that partial name is one of `names`, byte for byte; false without one.
bool xfdfNameListed(pdf_obj* dict, const std::vector<const char*>& names);
