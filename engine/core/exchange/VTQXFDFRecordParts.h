#pragma once

// The pieces of annotation records that widget records share: common, markup and border-style
// attributes, default appearances, pictures and appearance trees, extension text.

#include "core/exchange/VTQXFDFCommon.h"

class VTQPDFDocument;
class VTQPDFDictEngine;

void pdftoxfdf_common_attributes(VTQXFDFContext& context, tinyxml2::XMLElement* e, pdf_obj* dict);
void pdftoxfdf_markup_attributes(tinyxml2::XMLElement* e, pdf_obj* dict);
void pdftoxfdf_borderstyle_attributes(tinyxml2::XMLElement* e, pdf_obj* dict);
// A child `name` holding the text of the entry `key` ("DA", "DS").
void pdftoxfdf_defaultap(tinyxml2::XMLDocument& xml, tinyxml2::XMLElement* e, pdf_obj* dict, const char* key,
                         const char* name);
// "image": the annotation drawn at three times its size with its page's turn, as PNG bytes in
// hexadecimal (an engine-turned stamp gives the picture inside its appearance instead).
void pdftoxfdf_image(VTQPDFDocument* document, int pageIndex, tinyxml2::XMLDocument& xml, tinyxml2::XMLElement* e,
                     pdf_obj* dict);
// "appearance": the normal appearance as an object tree, printed and Base64-encoded.
void pdftoxfdf_appearance(VTQXFDFContext& context, tinyxml2::XMLDocument& xml, tinyxml2::XMLElement* e,
                          pdf_obj* dict);
void pdftoxfdf_extension(tinyxml2::XMLDocument& xml, tinyxml2::XMLElement* e, pdf_obj* dict);

void xfdftopdf_common_attributes(const tinyxml2::XMLElement* e, VTQPDFDictEngine& engine);
// The Base64 object tree of `e` built into `into`.
void xfdftopdf_parse_ap(const tinyxml2::XMLElement* e, pdf_document* doc, pdf_obj* into);
// A child's text as a text string under `key`.
void xfdftopdf_da(const tinyxml2::XMLElement* e, pdf_obj* dict, const char* child, const char* key);
void xfdftopdf_extension(const tinyxml2::XMLElement* e, pdf_obj* dict);

// Helpers of the readers.
int xfdfPageRotation(pdf_obj* page);
pdf_obj* xfdfNewAnnotation(pdf_document* doc, pdf_obj* page, const char* subtype);
void xfdfPutText(pdf_obj* dict, const char* key, const char* utf8);
void xfdfPutName(pdf_obj* dict, const char* key, const char* name);
