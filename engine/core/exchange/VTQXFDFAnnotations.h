#pragma once

// One PDF annotation as one XFDF record of the "annots" group, and one record back as a new
// annotation on its page.

#include "core/exchange/VTQXFDFCommon.h"
#include "core/page/VTQPDFTypes.h"

class VTQPDFDocument;

// Appends the record of `dict` on page `page` to `annots`, its normal appearance with it;
// pop-ups and widgets give none. An annotation without "NM" gets a generated one, stored
// in the document. 1 when the document, the element or the dictionary is absent, else 0.
int vtq_pdftoxfdf_annotaiton(VTQXFDFContext& context, VTQPDFDocument* document, tinyxml2::XMLDocument& xml,
                             tinyxml2::XMLElement* annots, pdf_obj* dict, int page);

// Creates the annotation `record` describes on its page and sets "objNum" on the record to the
// new annotation's object number; a record of another kind or page creates nothing. A record of
// an annotation the page holds already (same subtype and rectangle, and the same name, or
// the same contents where a name is missing) creates nothing either: "objNum" names the one there and "existed" is set.
void vtq_xfdftopdf_annotaiton(VTQXFDFContext& context, VTQPDFDocument* document, tinyxml2::XMLElement* record);

// 32 digits and capital letters into `buffer` (at least 33 bytes, zeroed by the caller).
void create_annot_name(VTQXFDFContext& context, char* buffer, int unused);

// Up to four numbers separated by commas, empty fields skipped; a missing one is 0.
_VTQ_RECT string_to_rect(const char* text);
// The complete (x, y) pairs of "coords", in a block the caller frees with free(); null, with
// `count` left as it was, when the element has no "coords".
_VTQ_POINT* xfdftopdf_parse_coords(const tinyxml2::XMLElement* element, int* count);
// Hexadecimal text to bytes and a terminating zero; see the reading rules of the exchange.
void HexToString(char* out, const char* text, int length);
// The bytes HexToString writes for `text`, without the terminating zero.
std::string HexToBytes(const char* text, int length);
// The direct object of `key` in `dict` or one of its "Parent" dictionaries, at most 32 up.
pdf_obj* GetAttrRecursive(pdf_obj* dict, const char* key, int depth);

class VTQPDFAPEngineFX;
// The picture of a record's "image" (or "appearance") child, PNG bytes as hexadecimal text, as
// the appearance `builder` makes for a page turned `rotation` quarter turns. 1 when it was built
// or the text is empty, 0 when there is no text or it is no picture.
int custom_widget_image(const tinyxml2::XMLElement* record, pdf_document* document, int rotation,
                        VTQPDFAPEngineFX& builder);
