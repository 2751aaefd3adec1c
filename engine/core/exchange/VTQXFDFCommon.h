#pragma once

// What every XFDF writer and reader of the engine shares: the shape of the document, the
// attribute tables from PDF keys to XML attribute names, the value forms, appearance object
// trees, rich-text values and line-ending names.

#include <mupdf/pdf.h>
#include <tinyxml2.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

class VTQPDFDocument;

// The state of one export or import: the document it works on and the generator of annotation
// names. Each call makes its own, so two exchanges never share anything.
struct VTQXFDFContext {
    pdf_document* document = nullptr;
    std::mt19937 names;
    // The names given on export to annotations that have none, so that a reply and its parent
    // agree; the document itself is not written to.
    std::unordered_map<pdf_obj*, std::string> given;

    explicit VTQXFDFContext(pdf_document* doc);
    // A fresh annotation name: a 32-bit draw of the generator.
    uint32_t nextName() { return names(); }
};

// A row of an attribute table: the PDF key, then one or more XML attribute names, ended by null.
using VTQXFDFAttributeRow = const char* const*;

// The attribute tables, each a null-ended list of rows.
extern const VTQXFDFAttributeRow common_annotation_attributes[];
extern const VTQXFDFAttributeRow markup_annotation_attributes[];
extern const VTQXFDFAttributeRow textmarkup_annotation_attributes[];
extern const VTQXFDFAttributeRow text_annotation_attributes[];
extern const VTQXFDFAttributeRow line_annotation_attributes[];
extern const VTQXFDFAttributeRow circle_square_annotation_attributes[];
extern const VTQXFDFAttributeRow caret_annotation_attributes[];
extern const VTQXFDFAttributeRow polygon_polyline_annotation_attributes[];
extern const VTQXFDFAttributeRow freetext_annotation_attributes[];
extern const VTQXFDFAttributeRow stamp_annotation_attributes[];
extern const VTQXFDFAttributeRow fileattachment_annotation_attributes[];
extern const VTQXFDFAttributeRow sound_annotation_attributes[];
extern const VTQXFDFAttributeRow popup_annotation_attributes[];
extern const VTQXFDFAttributeRow link_annotation_attributes[];
extern const VTQXFDFAttributeRow redaction_annotation_attributes[];
extern const VTQXFDFAttributeRow border_effect_attributes[];
extern const VTQXFDFAttributeRow border_style_attributes[];
extern const VTQXFDFAttributeRow embedded_file_parameter_attributes[];
extern const VTQXFDFAttributeRow stream_attributes[];
extern const VTQXFDFAttributeRow file_specification_attributes[];
extern const VTQXFDFAttributeRow coustom_widget_attributes[];
extern const VTQXFDFAttributeRow appearance_characteristics_attributes[];

// The nine annotation-flag words, bit 0 first.
extern const char* const flagbuf[9];

// Writes each row of `table` whose key `dict` holds (indirect values resolved).
void pdftoxfdf_add_table(tinyxml2::XMLElement* element, const VTQXFDFAttributeRow* table, pdf_obj* dict);

// Appends "f" with "href" and, when the document has a file trailer, "ids" to the root.
void pdftoxfdf_doc_info(pdf_document* document, tinyxml2::XMLDocument& xml, tinyxml2::XMLElement* root,
                        const std::wstring& fileName);
// Writes `value` as attributes of `element` under the row's names.
void pdftoxfdf_add_attributes(tinyxml2::XMLElement* element, VTQXFDFAttributeRow row, pdf_obj* value);
// "yes" or "no" under the row's first name.
void pdftoxfdf_bool(tinyxml2::XMLElement* element, VTQXFDFAttributeRow row, pdf_obj* value);
// Appends one array element (boolean, number, name or string) to a list text.
void pdftoxfdf_arraybuf(std::string& text, pdf_obj* element);
// Two upper-case hexadecimal digits a byte and a terminating zero into `out` (2 × count + 1).
void stringToHex(char* out, const unsigned char* bytes, int count);
std::string stringToHex(const std::string& bytes);
// The numbers a destination of fit type `fit` carries after its page, as the attributes of its
// element name them, in the order of the array; null for a name that is no fit type.
const std::vector<const char*>* xfdfDestFields(const std::string& fit);
// One destination element under `parent`: an explicit destination by its fit type ("XYZ",
// "Fit" ...), a named one (a name or string) as "Named" with its "Name".
void pdftoxfdf_dest(VTQPDFDocument* document, tinyxml2::XMLDocument& xml, tinyxml2::XMLElement* parent,
                    pdf_obj* dest);
void pdftoxfdf_dest(pdf_document* document, tinyxml2::XMLDocument& xml, tinyxml2::XMLElement* parent, pdf_obj* dest);

// The element tree of `object` under `parent`; `key` is the entry's name object, or null.
// An object met again on its own path is not followed, and the tree goes at most
// kVTQAppearanceDepth levels deep.
constexpr int kVTQAppearanceDepth = 64;
void appearence_object(VTQXFDFContext& context, tinyxml2::XMLDocument& xml, tinyxml2::XMLElement* parent,
                       pdf_obj* key, pdf_obj* object);
// Builds objects from `first` and its following sibling elements into `parent` (a dictionary,
// stream or array).
void appearence_xml_to_pdfobject(const tinyxml2::XMLNode* first, pdf_document* document, pdf_obj* parent);

// The values a rich-text element holds: the first paragraph's first span.
struct RichTextRecord {
    char* text = nullptr;        // UTF-8, owned
    char* fontFamily = nullptr;  // owned
    float fontSize = 0;
    float red = 0, green = 0, blue = 0;
    ~RichTextRecord();
};
RichTextRecord* xfdftopdf_parse_richtext(const tinyxml2::XMLElement* element);

// The engine's line-type number of an XFDF line-ending name; 0 for none or an unknown one.
int GetTailType(const char* name);
// The object as a string object, or null when it is none.
pdf_obj* ToString(pdf_obj* object);

// The value forms.
std::string xfdfColor(pdf_obj* array);       // "#RRGGBB"; empty unless three components
std::string xfdfNumber(float value);         // "1.000000"
std::string xfdfFlags(int flags);            // "hidden,print"
std::string xfdfText(pdf_obj* string);       // the text string as UTF-8
// Readers: false when the text is not a colour; the flag bits of a flags text.
bool xfdfReadColor(const char* text, float rgb[3]);
int xfdfReadFlags(const char* text);
// Hexadecimal pairs to bytes; an odd last digit makes a byte of its own (half the digit count,
// rounded up). Characters that are no digits read as 0.
std::string xfdfReadHex(const char* text, size_t length);

// The group of that name: the root's first child element with it; null when missing.
const tinyxml2::XMLElement* xfdfGroup(const tinyxml2::XMLDocument& xml, const char* name);
// The page a record names, or -1 when its "page" is not a plain decimal number (a sign, another
// character first, or more than an int holds). An empty or missing value reads as 0.
int xfdfRecordPage(const tinyxml2::XMLElement* record);

// Helpers every exchange file uses.
// A hexadecimal digit's value, -1 for any other character.
int xfdfHexDigit(char c);
// A number in plain decimals, at most six after the point, no trailing zeros ("2", "0.5").
std::string xfdfPlainNumber(float value);
// A stream's bytes with every filter undone, or as stored with `raw`; empty when unreadable.
std::string xfdfStreamBytes(pdf_obj* stream, bool raw = false);
// The page dictionary at `index`, or null when the document has no such page.
pdf_obj* xfdfPageAt(pdf_document* doc, int index);
// Calls `visit(entry, pageIndex)` for every annotation dictionary the pages list, in page order
// and in the order of each page's /Annots, without loading the pages.
void xfdfForEachAnnotation(pdf_document* doc, const std::function<void(pdf_obj*, int)>& visit);

// Whether an export of `scope` (VTQ_EXCHANGE_MARKUPS or VTQ_EXCHANGE_ALL) writes an annotation of
// that kind: the markups always, links only when all are asked for; pop-ups and widgets never
// (they travel with their parents and with the form).
bool xfdfExportsKind(int type, int scope);

// What an import compares to tell an annotation already on the page from a new one.
struct VTQExchangeIdentity {
    std::string subtype;
    float rect[4] = {0, 0, 0, 0};  // normalised: left, bottom, right, top
    std::string name;              // "NM", UTF-8; empty when none
    std::string contents;          // "Contents", UTF-8; empty when none
};
// The annotation of `page` that is the same as `identity`, or null; its object number goes to
// `number`. The same: of the same subtype and rectangle, and of the same name when both have a
// name, else of the same contents.
pdf_obj* xfdfSameAnnotation(pdf_obj* page, const VTQExchangeIdentity& identity, int* number);

// The options every XFDF document is built and parsed with.
inline tinyxml2::XMLDocument* newXFDFDocument()
{
    return new tinyxml2::XMLDocument(true, tinyxml2::PRESERVE_WHITESPACE);
}
// The declaration and the root "xfdf" element, appended to an empty document.
tinyxml2::XMLElement* xfdfStart(tinyxml2::XMLDocument& xml);
// The text in the printer's indented form.
std::string xfdfPrint(const tinyxml2::XMLDocument& xml);

// Base64 with padding. The decoder skips every byte outside the alphabet, stops at the first "="
// and drops an unfinished group at the end of unpadded text; it fails only on a single
// character before the padding. Its output is never longer than three quarters of the text.
std::string base64Encode(const std::string& bytes);
bool base64Decode(const char* text, size_t length, std::string& out);
