/*
 * Converts between PDF objects and XFDF's XML in both directions. On export, attribute tables
 * drive pdftoxfdf_add_table, which hands each value to pdftoxfdf_add_attributes to be spelled
 * according to its type and attribute name; whole object trees, such as appearances, go through
 * TreeWriter. On import, TreeReader rebuilds those trees, and small readers turn attribute text
 * into colors, flags, page numbers and rich text. Work that can raise a MuPDF error mostly runs
 * inside vtq::guarded, with results in volatile locals so that they can still be dropped after a
 * failure. The functions share the engine context that C() returns.
 */
#include "VTQXFDFCommon.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/content/VTQNumberText.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFCreator.h"
#include "core/document/VTQPDFDocument.h"
#include "core/exchange/VTQXFDFExchange.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_set>
#include <vector>

using vtq::nav::decodeTextString;
using vtq::nav::newTextString;
using vtq::nav::utf16FromUTF8;
using vtq::nav::utf8FromUTF16;

// Rows hold the key, then the attribute names; a table ends with a null row.
static const char* const kC[] = {"C", "color", nullptr};
static const char* const kM[] = {"M", "date", nullptr};
static const char* const kF[] = {"F", "flags", nullptr};
static const char* const kNM[] = {"NM", "name", nullptr};
static const char* const kRect[] = {"Rect", "rect", nullptr};
static const char* const kT[] = {"T", "title", nullptr};
const VTQXFDFAttributeRow common_annotation_attributes[] = {kC, kM, kF, kNM, kRect, kT, nullptr};

static const char* const kCreationDate[] = {"CreationDate", "creationdate", nullptr};
static const char* const kCA[] = {"CA", "opacity", nullptr};
static const char* const kSubj[] = {"Subj", "subject", nullptr};
static const char* const kca[] = {"ca", "interior-opacity", nullptr};
const VTQXFDFAttributeRow markup_annotation_attributes[] = {kCreationDate, kCA, kSubj, kca, nullptr};

static const char* const kQuadPoints[] = {"QuadPoints", "coords", nullptr};
static const char* const kIRT[] = {"IRT", "inreplyto", nullptr};
static const char* const kRT[] = {"RT", "replyType", nullptr};
const VTQXFDFAttributeRow textmarkup_annotation_attributes[] = {kQuadPoints, kIRT, kRT, nullptr};

static const char* const kNameIcon[] = {"Name", "icon", nullptr};
static const char* const kState[] = {"State", "state", nullptr};
static const char* const kStateModel[] = {"StateModel", "statemodel", nullptr};
const VTQXFDFAttributeRow text_annotation_attributes[] = {kNameIcon, kState, kStateModel, nullptr};

// Two attribute names make pdftoxfdf_add_attributes cut the array in equal parts, so the four
// numbers of "L" become two points: [10 20 30 40] gives start="10,20" and end="30,40".
static const char* const kL[] = {"L", "start", "end", nullptr};
static const char* const kLE[] = {"LE", "head", "tail", nullptr};
static const char* const kIC[] = {"IC", "interior-color", nullptr};
static const char* const kLL[] = {"LL", "leaderLength", nullptr};
static const char* const kLLE[] = {"LLE", "leaderExtend", nullptr};
static const char* const kCap[] = {"Cap", "caption", nullptr};
static const char* const kIT[] = {"IT", "intent", nullptr};
static const char* const kLLO[] = {"LLO", "leader-offset", nullptr};
static const char* const kCP[] = {"CP", "caption-style", nullptr};
static const char* const kCO[] = {"CO", "caption-offset-h", "caption-offset-v", nullptr};
const VTQXFDFAttributeRow line_annotation_attributes[] = {kL, kLE, kIC, kLL, kLLE, kCap, kIT, kLLO, kCP, kCO, nullptr};

static const char* const kRD[] = {"RD", "fringe", nullptr};
const VTQXFDFAttributeRow circle_square_annotation_attributes[] = {kIC, kRD, nullptr};

static const char* const kSy[] = {"Sy", "symbol", nullptr};
const VTQXFDFAttributeRow caret_annotation_attributes[] = {kSy, kRD, nullptr};

const VTQXFDFAttributeRow polygon_polyline_annotation_attributes[] = {kIC, kLE, kIT, nullptr};

static const char* const kQ[] = {"Q", "justification", nullptr};
static const char* const kRotate[] = {"Rotate", "rotation", nullptr};
const VTQXFDFAttributeRow freetext_annotation_attributes[] = {kQ, kRotate, kIT, nullptr};

const VTQXFDFAttributeRow stamp_annotation_attributes[] = {kNameIcon, kRotate, nullptr};

const VTQXFDFAttributeRow fileattachment_annotation_attributes[] = {kNameIcon, nullptr};

static const char* const kB[] = {"B", "bits", nullptr};
// The same key means different things in different dictionaries, so it has a row of its own here.
// Because "channels" is no color name, the value is not taken for a color as the "C" of kC is.
static const char* const kChannels[] = {"C", "channels", nullptr};
static const char* const kE[] = {"E", "encoding", nullptr};
static const char* const kR[] = {"R", "rate", nullptr};
const VTQXFDFAttributeRow sound_annotation_attributes[] = {kNameIcon, kB, kChannels, kE, kR, nullptr};

static const char* const kOpen[] = {"Open", "open", nullptr};
const VTQXFDFAttributeRow popup_annotation_attributes[] = {kOpen, nullptr};

static const char* const kH[] = {"H", "Highlight", nullptr};
const VTQXFDFAttributeRow link_annotation_attributes[] = {kH, kQuadPoints, nullptr};

static const char* const kOverlayText[] = {"OverlayText", "overlay-text", nullptr};
static const char* const kRepeat[] = {"Repeat", "overlay-text-repeat", nullptr};
const VTQXFDFAttributeRow redaction_annotation_attributes[] = {kQuadPoints, kIC, kOverlayText, kRepeat, kQ, nullptr};

static const char* const kI[] = {"I", "intensity", nullptr};
static const char* const kS[] = {"S", "style", nullptr};
const VTQXFDFAttributeRow border_effect_attributes[] = {kI, kS, nullptr};

static const char* const kW[] = {"W", "width", nullptr};
static const char* const kD[] = {"D", "dashes", nullptr};
const VTQXFDFAttributeRow border_style_attributes[] = {kW, kD, kS, nullptr};

static const char* const kCheckSum[] = {"CheckSum", "checksum", nullptr};
static const char* const kCreation[] = {"CreationDate", "creation", nullptr};
static const char* const kModDate[] = {"ModDate", "modification", nullptr};
static const char* const kSize[] = {"Size", "size", nullptr};
const VTQXFDFAttributeRow embedded_file_parameter_attributes[] = {kCheckSum, kCreation, kModDate, kSize, nullptr};

static const char* const kLength[] = {"Length", "length", nullptr};
static const char* const kFilter[] = {"Filter", "filter", nullptr};
const VTQXFDFAttributeRow stream_attributes[] = {kLength, kFilter, nullptr};

static const char* const kFile[] = {"F", "file", nullptr};
// With no attribute name after the key, this row writes nothing: pdftoxfdf_add_attributes returns
// when row[1] is null.
static const char* const kOriginalName[] = {"OriginalName", nullptr};
const VTQXFDFAttributeRow file_specification_attributes[] = {kFile, kOriginalName, nullptr};

static const char* const kFieldName[] = {"T", "fieldname", nullptr};
static const char* const kFieldFlags[] = {"Ff", "fieldflags", nullptr};
const VTQXFDFAttributeRow coustom_widget_attributes[] = {kFieldName, kFieldFlags, nullptr};

static const char* const kBC[] = {"BC", "border-color", nullptr};
static const char* const kBG[] = {"BG", "background-color", nullptr};
const VTQXFDFAttributeRow appearance_characteristics_attributes[] = {kBC, kBG, nullptr};

// The position of a word is its bit number in the annotation's "F" entry. xfdfFlags and
// xfdfReadFlags both index this array, so reordering it would change the meaning of files already
// written.
const char* const flagbuf[9] = {"invisible", "hidden", "print", "nozoom", "norotate",
                                "noview", "readonly", "locked", "togglenoview"};

namespace {

fz_context* C() { return vtq::ctx(); }

// An array under one of these names is written as one #RRGGBB value instead of a comma-separated
// list, so a new color attribute has to be added here as well as to its table.
bool isColorName(const char* n)
{
    return !std::strcmp(n, "color") || !std::strcmp(n, "interior-color") || !std::strcmp(n, "border-color") ||
           !std::strcmp(n, "background-color");
}

const char* justificationWord(int q)
{
    // Null for anything but 0, 1 and 2 makes the caller leave the attribute out.
    switch (q) {
    case 0: return "left";
    case 1: return "centered";
    case 2: return "right";
    default: return nullptr;
    }
}

// A number in the PDF text form: an integer without a fraction, a real in plain decimals.
std::string pdfNumberText(pdf_obj* obj)
{
    // A real without a fraction ends up looking like an integer too, since xfdfPlainNumber strips
    // its zeros: 12.0 gives "12".
    if (pdf_is_int(C(), obj))
        return std::to_string(pdf_to_int(C(), obj));
    return xfdfPlainNumber(pdf_to_real(C(), obj));
}

std::string listText(pdf_obj* array, int from, int count)
{
    // Elements that have no text form leave no gap behind: [1 null 3] gives "1,3".
    std::string text;
    for (int i = from; i < from + count; ++i)
        pdftoxfdf_arraybuf(text, pdf_array_get(C(), array, i));
    return text;
}

std::string nameText(pdf_obj* name)
{
    const char* n = pdf_to_name(C(), name);
    return n ? n : "";
}

int intReading(pdf_obj* obj)
{
    // Reading through a real accepts values stored as 4.0 as well as 4, and drops fractions: 3.9
    // gives 3. The clamp runs in double because INT_MAX has no exact float, and converting a
    // number outside the int range is undefined.
    float v = pdf_to_real(C(), obj);
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp<double>(v, INT_MIN, INT_MAX));
}

}  // namespace

// Seeding from the system's random source gives each context its own sequence, so that generated
// names are unlikely to repeat between exchanges.
VTQXFDFContext::VTQXFDFContext(pdf_document* doc) : document(doc), names(std::random_device {}()) {}

// The record owns both texts and frees them with delete[], so whatever is stored in them must come
// from new[], as ownedCopy provides. Null is fine for either.
RichTextRecord::~RichTextRecord()
{
    delete[] text;
    delete[] fontFamily;
}

// Infinity and NaN have no XFDF spelling and become 0. Unlike xfdfPlainNumber, this form does not
// strip trailing zeros.
std::string xfdfNumber(float value)
{
    if (!std::isfinite(value))
        value = 0;
    return vtq::fixedText(value, 6);
}

// Joins the words of the set bits in ascending bit order: 132 is bits 2 and 7 and gives
// "print,locked". Bits above the ninth are dropped, and 0 gives an empty text, for which the
// caller writes no attribute.
std::string xfdfFlags(int flags)
{
    std::string text;
    for (int bit = 0; bit < 9; ++bit) {
        if (!(flags & (1 << bit)))
            continue;
        if (!text.empty())
            text += ',';
        text += flagbuf[bit];
    }
    return text;
}

// Only arrays of three components are converted. Gray, CMYK and empty color arrays give an empty
// text, which callers take as "write no attribute".
std::string xfdfColor(pdf_obj* array)
{
    if (!pdf_is_array(C(), array) || pdf_array_len(C(), array) != 3)
        return {};
    char buffer[8];
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        float v = pdf_to_real(C(), pdf_array_get(C(), array, i));
        if (!std::isfinite(v) || v < 0)
            v = 0;
        // Clamping to 0..1 keeps every component within two hexadecimal digits, which the buffer
        // of eight (sign, six digits, terminator) relies on. The conversion truncates: 0.5 * 255 =
        // 127.5 becomes 127, written 7F.
        parts[i] = static_cast<int>(std::min(v, 1.0f) * 255);
    }
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", parts[0], parts[1], parts[2]);
    return buffer;
}

// Goes through UTF-16 because a PDF text string may come in more than one encoding, while the XML
// is UTF-8. Anything that is not a string gives an empty text.
std::string xfdfText(pdf_obj* string)
{
    if (!pdf_is_string(C(), string))
        return {};
    std::u16string text = decodeTextString(pdf_to_str_buf(C(), string), pdf_to_str_len(C(), string));
    return utf8FromUTF16(reinterpret_cast<const unsigned short*>(text.data()), text.size());
}

// `out` needs room for 2 * count + 1 characters. With a count of zero or less only the terminator
// is written, at out[0], which is what the max is for.
void stringToHex(char* out, const unsigned char* bytes, int count)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < count; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    out[2 * std::max(count, 0)] = 0;
}

std::string stringToHex(const std::string& bytes)
{
    // The extra character takes the terminator the other overload writes. Each slice's terminator
    // is overwritten by the first digit of the next slice, and the last one is removed at the end.
    std::string out(bytes.size() * 2 + 1, '\0');
    for (size_t at = 0; at < bytes.size();) {
        // In slices an int can count.
        int n = static_cast<int>(std::min<size_t>(bytes.size() - at, 1 << 20));
        stringToHex(&out[2 * at], reinterpret_cast<const unsigned char*>(bytes.data() + at), n);
        at += n;
    }
    out.pop_back();
    return out;
}

void pdftoxfdf_arraybuf(std::string& text, pdf_obj* element)
{
    // The element may be a reference, and the kind tests decide on the object behind it. A kind
    // not listed returns before the comma is added, so the list gets no empty field.
    pdf_obj* v = pdf_resolve_indirect(C(), element);
    std::string piece;
    if (pdf_is_bool(C(), v))
        piece = pdf_to_bool(C(), v) ? "yes" : "no";
    else if (pdf_is_number(C(), v))
        piece = pdfNumberText(v);
    else if (pdf_is_name(C(), v))
        piece = nameText(v);
    else if (pdf_is_string(C(), v))
        piece.assign(pdf_to_str_buf(C(), v), pdf_to_str_len(C(), v));
    else
        return;
    if (!text.empty())
        text += ',';
    text += piece;
}

void pdftoxfdf_bool(tinyxml2::XMLElement* element, VTQXFDFAttributeRow row, pdf_obj* value)
{
    if (!element || !row || !row[1] || !value)
        return;
    // Accepts a number as well as a boolean: any nonzero whole part or a true gives "yes". Both
    // readings are needed because a boolean reads as 0 when taken as a number.
    element->SetAttribute(row[1], intReading(pdf_resolve_indirect(C(), value)) != 0 ||
                                          pdf_to_bool(C(), pdf_resolve_indirect(C(), value))
                                      ? "yes"
                                      : "no");
}

// The kind of the value chooses the branch, and the attribute name then picks special spellings
// inside it. Kinds without a branch, such as dictionaries, and values without an XFDF word leave
// the element unchanged.
void pdftoxfdf_add_attributes(tinyxml2::XMLElement* element, VTQXFDFAttributeRow row, pdf_obj* value)
{
    if (!element || !row || !row[1])
        return;
    pdf_obj* v = pdf_resolve_indirect(C(), value);
    if (!v)
        return;
    const char* n = row[1];
    if (pdf_is_array(C(), v)) {
        // Returns even when the color could not be converted, so that a gray or CMYK array does
        // not fall through and get written as a list of numbers.
        if (isColorName(n)) {
            std::string color = xfdfColor(v);
            if (!color.empty())
                element->SetAttribute(n, color.c_str());
            return;
        }
        int names = 0;
        while (row[1 + names])
            ++names;
        int count = pdf_array_len(C(), v);
        if (names >= 2) {
            // The division rounds down. Five values for two names give groups of two and leave the
            // fifth unwritten; fewer values than names give groups of zero, and no attribute is
            // set.
            int group = count / names;
            for (int i = 0; i < names; ++i) {
                std::string text = listText(v, i * group, group);
                if (!text.empty())
                    element->SetAttribute(row[1 + i], text.c_str());
            }
            return;
        }
        std::string text = listText(v, 0, count);
        if (!text.empty())
            element->SetAttribute(n, text.c_str());
        return;
    }
    if (pdf_is_name(C(), v)) {
        std::string name = nameText(v);
        // Only the two caret symbols with an XFDF word are written; any other name sets no
        // attribute.
        if (!std::strcmp(n, "symbol")) {
            if (name == "None")
                element->SetAttribute(n, "none");
            else if (name == "P")
                element->SetAttribute(n, "paragraph");
        } else if (!std::strcmp(n, "justification")) {
            // Alignment is normally a number, handled in the number branch below; a name in its
            // place is written as "left" whatever it says.
            element->SetAttribute(n, "left");
        } else if (!std::strcmp(n, "encoding")) {
            // PDF and XFDF spell the sound encodings differently. A name outside this map leaves
            // the attribute out.
            static const std::map<std::string, const char*> words = {
                {"Raw", "raw"}, {"Signed", "signed"}, {"muLaw", "mulaw"}, {"ALaw", "alaw"}};
            auto it = words.find(name);
            if (it != words.end())
                element->SetAttribute(n, it->second);
        } else if (!std::strcmp(n, "replyType")) {
            // Everything but "R" counts as a grouped reply.
            element->SetAttribute(n, name == "R" ? "reply" : "group");
        } else if (!std::strcmp(n, "style")) {
            // "C" is the cloudy border effect; other style letters pass through as they are.
            element->SetAttribute(n, name == "C" ? "cloudy" : name.c_str());
        } else {
            element->SetAttribute(n, name.c_str());
        }
        return;
    }
    if (pdf_is_string(C(), v)) {
        // A checksum is binary, so its bytes go out as hexadecimal; decoding them as text would
        // alter them.
        if (!std::strcmp(n, "checksum")) {
            std::string bytes(pdf_to_str_buf(C(), v), pdf_to_str_len(C(), v));
            element->SetAttribute(n, stringToHex(bytes).c_str());
        } else {
            element->SetAttribute(n, xfdfText(v).c_str());
        }
        return;
    }
    if (pdf_is_number(C(), v)) {
        // With no known bit set the attribute is omitted instead of being written empty.
        if (!std::strcmp(n, "flags")) {
            std::string flags = xfdfFlags(intReading(v));
            if (!flags.empty())
                element->SetAttribute(n, flags.c_str());
        } else if (!std::strcmp(n, "justification")) {
            if (const char* word = justificationWord(intReading(v)))
                element->SetAttribute(n, word);
        } else {
            // Integers take this path too and get the same fixed-decimals form as reals.
            element->SetAttribute(n, xfdfNumber(pdf_to_real(C(), v)).c_str());
        }
        return;
    }
    if (pdf_is_bool(C(), v))
        pdftoxfdf_bool(element, row, v);
}

void pdftoxfdf_add_table(tinyxml2::XMLElement* element, const VTQXFDFAttributeRow* table, pdf_obj* dict)
{
    if (!element || !table || !pdf_is_dict(C(), dict))
        return;
    for (const VTQXFDFAttributeRow* row = table; *row; ++row) {
        // Looks only in this dictionary and does not climb to a parent. A missing key leaves its
        // attribute off the element, so absent and empty values stay distinguishable.
        pdf_obj* value = pdf_dict_gets(C(), dict, (*row)[0]);
        if (value)
            pdftoxfdf_add_attributes(element, *row, value);
    }
}

void pdftoxfdf_doc_info(pdf_document* document, tinyxml2::XMLDocument& xml, tinyxml2::XMLElement* root,
                        const std::wstring& fileName)
{
    if (!root)
        return;
    tinyxml2::XMLElement* f = xml.NewElement("f");
    std::u16string wide;
    for (wchar_t c : fileName) {
        // Where wchar_t has 32 bits, a character above U+FFFF must be split into a surrogate pair:
        // U+1F600 minus 0x10000 is 0xF600, giving D83D and DE00. Where it has 16 bits the name
        // already holds such pairs and this branch is not taken.
        if (static_cast<uint32_t>(c) > 0xFFFF) {
            uint32_t u = static_cast<uint32_t>(c) - 0x10000;
            wide.push_back(static_cast<char16_t>(0xD800 + (u >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + (u & 0x3FF)));
        } else {
            wide.push_back(static_cast<char16_t>(c));
        }
    }
    f->SetAttribute("href", utf8FromUTF16(reinterpret_cast<const unsigned short*>(wide.data()), wide.size()).c_str());
    root->InsertEndChild(f);
    // A document made in memory has no file trailer.
    if (!document || !document->file)
        return;
    tinyxml2::XMLElement* ids = xml.NewElement("ids");
    // The trailer's "ID" holds two binary strings, written as hexadecimal. Without the array the
    // "ids" element is still added but has no attributes; a part that is not a string gives an
    // empty one.
    pdf_obj* id = pdf_dict_get(C(), pdf_trailer(C(), document), PDF_NAME(ID));
    if (pdf_is_array(C(), id)) {
        const char* names[2] = {"original", "modified"};
        for (int i = 0; i < 2; ++i) {
            pdf_obj* part = pdf_array_get(C(), id, i);
            std::string bytes;
            if (pdf_is_string(C(), part))
                bytes.assign(pdf_to_str_buf(C(), part), pdf_to_str_len(C(), part));
            ids->SetAttribute(names[i], stringToHex(bytes).c_str());
        }
    }
    root->InsertEndChild(ids);
}

// Names the numbers that follow the page and the fit type in a destination array, in array order.
// Null means an unknown fit type, while an empty list is a known type without numbers, such as
// "Fit". The pointer refers to a static map and stays valid; it must not be freed.
const std::vector<const char*>* xfdfDestFields(const std::string& fit)
{
    static const std::map<std::string, std::vector<const char*>> fields = {
        {"XYZ", {"Left", "Top", "Zoom"}}, {"Fit", {}}, {"FitB", {}}, {"FitH", {"Top"}}, {"FitBH", {"Top"}},
        {"FitV", {"Left"}}, {"FitBV", {"Left"}}, {"FitR", {"Left", "Bottom", "Right", "Top"}}};
    const auto it = fields.find(fit);
    return it == fields.end() ? nullptr : &it->second;
}

void pdftoxfdf_dest(pdf_document* document, tinyxml2::XMLDocument& xml, tinyxml2::XMLElement* parent, pdf_obj* dest)
{
    dest = pdf_resolve_indirect(C(), dest);
    if (parent && (pdf_is_name(C(), dest) || pdf_is_string(C(), dest))) {
        // A named destination travels by its name; the document it is read into looks it up.
        tinyxml2::XMLElement* named = xml.NewElement("Named");
        named->SetAttribute("Name", (pdf_is_name(C(), dest) ? nameText(dest) : xfdfText(dest)).c_str());
        parent->InsertEndChild(named);
        return;
    }
    if (!parent || !pdf_is_array(C(), dest))
        return;
    // An explicit destination is [page fit numbers...]. Without a name in second place there is no
    // fit type to write, so nothing is added to the parent.
    pdf_obj* fit = pdf_array_get(C(), dest, 1);
    if (!pdf_is_name(C(), fit))
        return;
    const std::string type = nameText(fit);
    const std::vector<const char*>* numbers = xfdfDestFields(type);
    if (!numbers)
        return;
    // Stays -1 when the target is not a page of the document or the lookup fails; the element is
    // written all the same, with Page="-1". Pages count from zero.
    volatile int page = -1;
    pdf_obj* target = pdf_array_get(C(), dest, 0);
    if (document && pdf_is_dict(C(), target)) {
        // MuPDF answers a number for any dictionary: only one of the document's pages counts.
        vtq::guarded(C(), [&] {
            int found = pdf_lookup_page_number(C(), document, target);
            if (pdf_is_indirect(C(), target) && found >= 0 && found < pdf_count_pages(C(), document) &&
                pdf_to_num(C(), pdf_lookup_page_obj(C(), document, found)) == pdf_to_num(C(), target))
                page = found;
        });
    } else if (pdf_is_int(C(), target)) {
        // A destination may give the page as a plain number, which is passed on without checking
        // it against the page count.
        page = pdf_to_int(C(), target);
    }
    // The fit type can serve as an element name because xfdfDestFields has already limited it to
    // its eight keys; arbitrary names from the document do not get this far.
    tinyxml2::XMLElement* element = xml.NewElement(type.c_str());
    element->SetAttribute("Page", page);
    // A null place (the viewer keeps its own) is left out, which an import reads back as null;
    // a null zoom is 0, which means the same; a missing entry counts as 0.
    for (size_t i = 0; i < numbers->size(); ++i) {
        // The first two array entries are the target and the fit type. For [page /XYZ null 700
        // null], Left is left out, Top is written from 700 and Zoom is written as 0.
        const int at = static_cast<int>(i) + 2;
        const bool zoom = !std::strcmp((*numbers)[i], "Zoom");
        if (!zoom && at < pdf_array_len(C(), dest) && pdf_is_null(C(), pdf_array_get(C(), dest, at)))
            continue;
        element->SetAttribute((*numbers)[i], xfdfNumber(pdf_to_real(C(), pdf_array_get(C(), dest, at))).c_str());
    }
    parent->InsertEndChild(element);
}

void pdftoxfdf_dest(VTQPDFDocument* document, tinyxml2::XMLDocument& xml, tinyxml2::XMLElement* parent, pdf_obj* dest)
{
    // Without a document only numeric page targets can be resolved; a page dictionary then gives
    // -1.
    pdftoxfdf_dest(document ? document->GetDocument() : nullptr, xml, parent, dest);
}

namespace {

bool isImageCodec(pdf_obj* filter)
{
    // Holds the full filter names and the short forms DCT and CCF. These filters carry pictures,
    // whose pixels are obtained by loading the image instead of the plain stream.
    static const char* const codecs[] = {"DCTDecode", "DCT", "JPXDecode", "JBIG2Decode", "CCITTFaxDecode", "CCF"};
    const char* n = pdf_to_name(C(), filter);
    for (const char* codec : codecs)
        if (!std::strcmp(n, codec))
            return true;
    return false;
}

// The decoded scanlines of an image stream, row after row; empty when it cannot be loaded.
std::string imageScanlines(pdf_document* document, pdf_obj* stream)
{
    std::string data;
    fz_image* volatile image = nullptr;
    fz_pixmap* volatile pixmap = nullptr;
    // `data` is assigned last, so a failure at any step leaves it empty. The pixmap and image are
    // dropped outside the guard, which releases whatever had been made by then; dropping null does
    // nothing.
    vtq::guarded(C(), [&] {
        image = pdf_load_image(C(), document, stream);
        pixmap = fz_get_pixmap_from_image(C(), image, nullptr, nullptr, nullptr, nullptr);
        const unsigned char* samples = fz_pixmap_samples(C(), pixmap);
        size_t stride = static_cast<size_t>(fz_pixmap_stride(C(), pixmap));
        size_t rows = static_cast<size_t>(fz_pixmap_height(C(), pixmap));
        data.assign(reinterpret_cast<const char*>(samples), stride * rows);
    });
    fz_drop_pixmap(C(), pixmap);
    fz_drop_image(C(), image);
    return data;
}

// The stream's data with every filter undone; for an image codec, its scanlines.
std::string decodedStreamData(pdf_document* document, pdf_obj* stream)
{
    pdf_obj* filter = pdf_dict_get(C(), stream, PDF_NAME(Filter));
    // Filters are listed in decoding order, so an image codec stands last even when the stream is
    // wrapped in others.
    pdf_obj* last = pdf_is_array(C(), filter) ? pdf_array_get(C(), filter, pdf_array_len(C(), filter) - 1) : filter;
    if (isImageCodec(last))
        return document ? imageScanlines(document, stream) : std::string();
    return xfdfStreamBytes(stream);
}

// Writes an object and everything below it: write() filters and resolves, writeResolved() makes
// the element, and containers call write() again for their children. `path` holds only the objects
// currently being written, not all those seen, so a shared object is written out in full wherever
// it is used and only a cycle is cut.
struct TreeWriter {
    VTQXFDFContext& context;
    tinyxml2::XMLDocument& xml;
    std::unordered_set<int> path;  // indirect objects on the way down

    void write(tinyxml2::XMLElement* parent, pdf_obj* key, pdf_obj* object, int depth)
    {
        // streamData writes its own "Filter" entry to match the bytes it emits, so the original
        // one must not appear as well.
        const char* keyText = key ? pdf_to_name(C(), key) : nullptr;
        if (keyText && !std::strcmp(keyText, "Filter"))
            return;
        if (depth >= kVTQAppearanceDepth || !parent)
            return;
        // Direct objects get 0 and skip the cycle check, since a cycle has to pass through a
        // reference.
        int number = pdf_is_indirect(C(), object) ? pdf_to_num(C(), object) : 0;
        // The object is its own ancestor here, for example a form whose resources name the form
        // again. Leaving the entry out ends the recursion.
        if (number && path.count(number))
            return;
        pdf_obj* v = pdf_resolve_indirect(C(), object);
        if (!v || pdf_is_null(C(), v))
            return;
        if (number)
            path.insert(number);
        // MuPDF finds stream data through the object number, so a stream is handed on as its
        // reference; the resolved dictionary alone would be written as a plain DICT.
        writeResolved(parent, keyText, pdf_is_stream(C(), object) ? object : v, depth);
        if (number)
            path.erase(number);
    }

    // `withParms` is false when the stream's filters have been undone: "DecodeParms" describes
    // those filters and would mislead a reader of the repacked bytes.
    void entries(tinyxml2::XMLElement* element, pdf_obj* dict, int depth, bool withParms = true)
    {
        int n = pdf_dict_len(C(), dict);
        for (int i = 0; i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(C(), dict, i);
            if (!withParms && pdf_name_eq(C(), key, PDF_NAME(DecodeParms)))
                continue;
            write(element, key, pdf_dict_get_val(C(), dict, i), depth + 1);
        }
    }

    // A stream's data as XFDF carries it filtered: a JPEG keeps its own bytes, anything else is
    // packed with Flate, each with the filter named in the stream's dictionary and the bytes in
    // base64. Unpacked hexadecimal made appearances many times their size in the PDF.
    void streamData(tinyxml2::XMLElement* e, pdf_obj* v, int depth)
    {
        pdf_obj* filter = pdf_dict_get(C(), v, PDF_NAME(Filter));
        // Only a stream whose sole filter is DCTDecode keeps its bytes. A JPEG inside a further
        // filter, such as [FlateDecode DCTDecode], is decoded to pixels and packed again.
        const bool jpeg = pdf_name_eq(C(), filter, PDF_NAME(DCTDecode)) ||
                          (pdf_array_len(C(), filter) == 1 &&
                           pdf_name_eq(C(), pdf_array_get(C(), filter, 0), PDF_NAME(DCTDecode)));
        std::string bytes;
        const char* name = "DCTDecode";
        if (jpeg) {
            bytes = xfdfStreamBytes(v, true);
        } else {
            const std::string plain = decodedStreamData(context.document, v);
            name = "FlateDecode";
            // If packing fails the plain bytes are written instead. The null name then suppresses
            // the "Filter" entry and sets the mode to RAW, so that description and data still
            // agree.
            if (!VTQDeflate(plain, bytes, VTQDeflateEffort::Best)) {
                bytes = plain;
                name = nullptr;
            }
        }
        entries(e, v, depth, jpeg);
        // The filter must precede DATA: TreeReader reads children in order and accepts filtered
        // bytes only if the stream's dictionary already holds a "Filter".
        if (name) {
            tinyxml2::XMLElement* f = xml.NewElement("NAME");
            f->SetAttribute("KEY", "Filter");
            f->SetAttribute("VAL", name);
            e->InsertEndChild(f);
        }
        tinyxml2::XMLElement* data = xml.NewElement("DATA");
        data->SetAttribute("MODE", name ? "FILTERED" : "RAW");
        data->SetAttribute("ENCODING", "BASE64");
        data->SetText(base64Encode(bytes).c_str());
        e->InsertEndChild(data);
    }

    void writeResolved(tinyxml2::XMLElement* parent, const char* key, pdf_obj* v, int depth)
    {
        // Array elements have no key and so get no KEY attribute, which is how TreeReader knows to
        // append them instead of storing them under a name.
        auto make = [&](const char* name) {
            tinyxml2::XMLElement* e = xml.NewElement(name);
            if (key)
                e->SetAttribute("KEY", key);
            return e;
        };
        if (pdf_is_array(C(), v)) {
            tinyxml2::XMLElement* e = make("ARRAY");
            int n = pdf_array_len(C(), v);
            for (int i = 0; i < n; ++i)
                write(e, nullptr, pdf_array_get(C(), v, i), depth + 1);
            parent->InsertEndChild(e);
        } else if (pdf_is_name(C(), v)) {
            tinyxml2::XMLElement* e = make("NAME");
            std::string name = nameText(v);
            std::u16string text = decodeTextString(name.data(), name.size());
            e->SetAttribute("VAL",
                            utf8FromUTF16(reinterpret_cast<const unsigned short*>(text.data()), text.size()).c_str());
            parent->InsertEndChild(e);
        } else if (pdf_is_string(C(), v)) {
            tinyxml2::XMLElement* e = make("STRING");
            e->SetAttribute("VAL", xfdfText(v).c_str());
            parent->InsertEndChild(e);
        } else if (pdf_is_int(C(), v)) {
            // Integers stay integers: an image's size or a font's widths read as reals are
            // refused by some readers.
            tinyxml2::XMLElement* e = make("INT");
            e->SetAttribute("VAL", static_cast<int64_t>(pdf_to_int64(C(), v)));
            parent->InsertEndChild(e);
        } else if (pdf_is_number(C(), v)) {
            tinyxml2::XMLElement* e = make("FIXED");
            e->SetAttribute("VAL", xfdfNumber(pdf_to_real(C(), v)).c_str());
            parent->InsertEndChild(e);
        } else if (pdf_is_bool(C(), v)) {
            tinyxml2::XMLElement* e = make("BOOL");
            e->SetAttribute("VAL", pdf_to_bool(C(), v) ? "true" : "false");
            parent->InsertEndChild(e);
        } else if (pdf_is_stream(C(), v)) {
            // Streams are tested before dictionaries because MuPDF reports a stream as a
            // dictionary too; in the other order its data would be lost.
            tinyxml2::XMLElement* e = make("STREAM");
            e->SetAttribute("DEFINE", "");
            streamData(e, v, depth);
            parent->InsertEndChild(e);
        } else if (pdf_is_dict(C(), v)) {
            tinyxml2::XMLElement* e = make("DICT");
            entries(e, v, depth);
            parent->InsertEndChild(e);
        }
    }
};

}  // namespace

void appearence_object(VTQXFDFContext& context, tinyxml2::XMLDocument& xml, tinyxml2::XMLElement* parent,
                       pdf_obj* key, pdf_obj* object)
{
    // A new writer for each call starts with an empty path and at depth zero, so calls do not
    // affect one another.
    TreeWriter writer {context, xml, {}};
    writer.write(parent, key, object, 0);
}

// Reads by position, two characters to a byte, without skipping anything. A character that is no
// digit counts as 0, and a last digit without a partner is the high half: "4G5" gives the bytes 40
// and 50.
std::string xfdfReadHex(const char* text, size_t length)
{
    auto digit = [](char c) { return std::max(xfdfHexDigit(c), 0); };
    std::string out;
    if (!text)
        return out;
    out.reserve(length / 2 + 1);
    for (size_t i = 0; i < length; i += 2) {
        int hi = digit(text[i]);
        int lo = i + 1 < length ? digit(text[i + 1]) : 0;
        out.push_back(static_cast<char>(hi << 4 | lo));
    }
    return out;
}

namespace {

// Rebuilds what TreeWriter writes. read() makes one object, fills a container from its child
// elements, and only then places it in its parent, so a child always has its container ready.
struct TreeReader {
    pdf_document* document;

    // Puts `object` into `parent` under `key`, or appends it to an array parent. MuPDF errors
    // are caught here: no C++ frame is ever jumped over.
    void place(pdf_obj* parent, const char* key, pdf_obj* object)
    {
        vtq::guarded(C(), [&] {
            // A key with a parent that is no dictionary, or no key with a parent that is no array,
            // stores nothing. The container takes its own reference, so the caller still has to
            // drop `object`.
            if (key) {
                if (pdf_is_dict(C(), parent))  // a stream's dictionary too
                    pdf_dict_puts(C(), parent, key, object);
            } else if (pdf_is_array(C(), parent)) {
                pdf_array_push(C(), parent, object);
            }
        });
    }

    void readAll(const tinyxml2::XMLNode* first, pdf_obj* parent, int depth)
    {
        for (const tinyxml2::XMLNode* node = first; node; node = node->NextSibling()) {
            if (const tinyxml2::XMLElement* e = node->ToElement())
                read(e, parent, depth);
        }
    }

    // MuPDF treats an object as a stream only once it has data, so an empty buffer is attached at
    // once. The children can then be stored through the returned reference, and DATA replaces the
    // buffer. The caller owns the reference; null means that some step failed.
    pdf_obj* newStream()
    {
        pdf_obj* volatile ref = nullptr;
        pdf_obj* volatile dict = nullptr;
        fz_buffer* volatile empty = nullptr;
        bool ok = vtq::guarded(C(), [&] {
            dict = pdf_new_dict(C(), document, 4);
            ref = pdf_add_object(C(), document, dict);
            empty = fz_new_buffer(C(), 1);
            pdf_update_stream(C(), document, ref, empty, 0);
        });
        fz_drop_buffer(C(), empty);
        pdf_drop_obj(C(), dict);
        if (!ok) {
            pdf_drop_obj(C(), ref);
            return nullptr;
        }
        return ref;
    }

    // Filtered bytes keep the filters the stream's dictionary names; plain ones drop them.
    void setData(pdf_obj* stream, const std::string& bytes, bool filtered = false)
    {
        fz_buffer* volatile buffer = nullptr;
        vtq::guarded(C(), [&] {
            // The buffer gets a copy, so `bytes` may go away as soon as this returns.
            buffer = fz_new_buffer_from_copied_data(C(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                                    bytes.size());
            pdf_update_stream(C(), document, stream, buffer, filtered ? 1 : 0);
        });
        fz_drop_buffer(C(), buffer);
    }

    // Runs a creating call under guard and gives null if it fails. The caller owns the result.
    template <typename Make>
    pdf_obj* made(Make&& make)
    {
        pdf_obj* volatile object = nullptr;
        vtq::guarded(C(), [&] { object = make(); });
        return object;
    }

    void read(const tinyxml2::XMLElement* e, pdf_obj* parent, int depth)
    {
        // Elements nested this deep are ignored, which bounds the recursion whatever the XML
        // contains.
        if (depth >= kVTQAppearanceDepth)
            return;
        const char* name = e->Name();
        const char* key = e->Attribute("KEY");
        const char* val = e->Attribute("VAL");
        pdf_obj* object = nullptr;
        if (!std::strcmp(name, "DICT") || !std::strcmp(name, "ARRAY")) {
            bool dict = !std::strcmp(name, "DICT");
            object = made([&] { return dict ? pdf_new_dict(C(), document, 4) : pdf_new_array(C(), document, 4); });
            if (object)
                readAll(e->FirstChild(), object, depth + 1);
        } else if (!std::strcmp(name, "STREAM")) {
            object = newStream();
            if (object)
                readAll(e->FirstChild(), object, depth + 1);
        } else if (!std::strcmp(name, "DATA")) {
            const char* encoding = e->Attribute("ENCODING");
            // Data makes sense only inside a STREAM element; anywhere else, or without a stated
            // encoding, it is skipped.
            if (!encoding || !pdf_is_stream(C(), parent))
                return;
            const tinyxml2::XMLNode* child = e->FirstChild();
            const char* text = child && child->ToText() ? child->Value() : "";
            if (!std::strcmp(encoding, "HEX")) {
                // A line break before the digits would count as a digit of value 0 and shift all
                // the pairs: "\n41" would read as 04 10 instead of 41.
                if (*text == '\n')
                    ++text;
                setData(parent, xfdfReadHex(text, std::strlen(text)));
            } else if (!std::strcmp(encoding, "ASCII")) {
                setData(parent, text);
            } else if (!std::strcmp(encoding, "BASE64")) {
                const char* mode = e->Attribute("MODE");
                // The mode alone is not enough: filtered bytes need a "Filter" already read into
                // the dictionary. Otherwise they are stored as plain data.
                const bool filtered = mode && !std::strcmp(mode, "FILTERED") &&
                                      pdf_dict_get(C(), parent, PDF_NAME(Filter));
                std::string bytes;
                // When decoding fails the stream keeps the empty data newStream gave it.
                if (base64Decode(text, std::strlen(text), bytes))
                    setData(parent, bytes, filtered);
            }
            return;
        } else if (!val) {
            return;
        } else if (!std::strcmp(name, "INT") || !std::strcmp(name, "FIXED")) {
            const double v = vtq::readNumber(val);
            // An INT becomes a PDF integer only if it is whole and well inside the 64-bit range,
            // so the cast cannot overflow: "12" gives an integer, "12.5" a real. A FIXED stays a
            // real even when it is whole.
            const bool whole = !std::strcmp(name, "INT") && std::isfinite(v) && v == std::trunc(v) &&
                               std::fabs(v) <= static_cast<double>(INT64_MAX / 2);
            object = made([&] {
                return whole ? pdf_new_int(C(), static_cast<int64_t>(v))
                             : pdf_new_real(C(), std::isfinite(v) ? static_cast<float>(v) : 0);
            });
        } else if (!std::strcmp(name, "NAME")) {
            object = made([&] { return pdf_new_name(C(), val); });
        } else if (!std::strcmp(name, "STRING")) {
            object = newTextString(utf16FromUTF8(val));
        } else if (!std::strcmp(name, "BOOL")) {
            // These are shared constants that pdf_drop_obj leaves alone, so the common drop below
            // is right for them too.
            object = !std::strcmp(val, "true") ? PDF_TRUE : PDF_FALSE;
        } else {
            return;
        }
        if (!object)
            return;
        place(parent, key, object);
        // Gives up the reference made here; the container's own keeps the object alive.
        pdf_drop_obj(C(), object);
    }
};

}  // namespace

// Reads `first` and its following siblings into `parent`, which may be a dictionary, a stream or
// an array. Elements that cannot be read are passed over, with no report to the caller.
void appearence_xml_to_pdfobject(const tinyxml2::XMLNode* first, pdf_document* document, pdf_obj* parent)
{
    if (!first || !document || !parent)
        return;
    TreeReader {document}.readAll(first, parent, 0);
}

namespace {

// Allocates with new[] to match the delete[] of RichTextRecord, which takes over the copy.
char* ownedCopy(const std::string& text)
{
    char* out = new char[text.size() + 1];
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// Looks at direct children only and stops at the first text. The pointer belongs to the XML
// document, so it must be copied if it is to outlive it.
const char* firstText(const tinyxml2::XMLNode* node)
{
    for (const tinyxml2::XMLNode* child = node ? node->FirstChild() : nullptr; child; child = child->NextSibling())
        if (child->ToText())
            return child->Value();
    return nullptr;
}

bool hexPair(const char* s, float& out)
{
    auto digit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    // The second character is read only when the first is a digit, so the check stops at a
    // terminator. "80" is 128 and gives 128 / 255, about 0.502.
    if (!digit(s[0]) || !digit(s[1]))
        return false;
    char pair[3] = {s[0], s[1], 0};
    out = static_cast<float>(std::strtol(pair, nullptr, 16)) / 255.0f;
    return true;
}

// Hands the caller a record to delete, even when the body has no paragraph; whatever is not found
// keeps its default. Only the first "p" and its first "span" are read.
RichTextRecord* parseBody(const tinyxml2::XMLElement* body)
{
    auto* record = new RichTextRecord;
    const tinyxml2::XMLElement* p = body ? body->FirstChildElement("p") : nullptr;
    if (!p)
        return record;
    const tinyxml2::XMLElement* span = p->FirstChildElement("span");
    if (!span) {
        if (const char* text = firstText(p))
            record->text = ownedCopy(text);
        return record;
    }
    if (const char* text = firstText(span))
        record->text = ownedCopy(text);
    const char* style = span->Attribute("style");
    if (!style)
        return record;
    // Walks the "name:value;" pairs. In "font-size:12;color:#FF0000" the first colon is at 9 and
    // the semicolon at 12, so the value is "12" and the next pair starts at 13. A last pair
    // without a semicolon runs to the end.
    std::string s = style;
    size_t at = 0;
    while (at < s.size()) {
        size_t colon = s.find(':', at);
        if (colon == std::string::npos)
            break;
        size_t semi = s.find(';', colon + 1);
        std::string name = s.substr(at, colon - at);
        std::string value = s.substr(colon + 1, semi == std::string::npos ? std::string::npos : semi - colon - 1);
        at = semi == std::string::npos ? s.size() : semi + 1;
        if (value.empty())
            continue;
        if (name == "font-size") {
            float size = (float)vtq::readNumber(value);
            record->fontSize = std::isfinite(size) ? size : 0;
        } else if (name == "font-family") {
            // A style may name the family twice; the earlier copy is freed and the last one wins.
            delete[] record->fontFamily;
            record->fontFamily = ownedCopy(value);
        } else if (name == "color" && value.size() == 7 && value[0] == '#') {
            float rgb[3];
            // All three components are parsed before any is stored, so a malformed color leaves
            // the record's color as it was.
            if (hexPair(&value[1], rgb[0]) && hexPair(&value[3], rgb[1]) && hexPair(&value[5], rgb[2]))
                record->red = rgb[0], record->green = rgb[1], record->blue = rgb[2];
        }
    }
    return record;
}

}  // namespace

// Accepts rich text in two shapes: escaped markup held as text, which is parsed as a document of
// its own, or real child elements, where the body is the first child or directly below it. Null
// means that no body was found; otherwise the caller owns the record.
RichTextRecord* xfdftopdf_parse_richtext(const tinyxml2::XMLElement* element)
{
    const tinyxml2::XMLNode* first = element ? element->FirstChild() : nullptr;
    if (!first)
        return nullptr;
    if (const tinyxml2::XMLText* text = first->ToText()) {
        // This document lives only until the return. That is enough because parseBody copies the
        // texts it keeps. Whitespace is preserved so that blanks in the user's text survive.
        tinyxml2::XMLDocument inner(true, tinyxml2::PRESERVE_WHITESPACE);
        const char* value = text->Value();
        if (inner.Parse(value, std::strlen(value)) != tinyxml2::XML_SUCCESS)
            return nullptr;
        const tinyxml2::XMLElement* body = inner.FirstChildElement();
        return body ? parseBody(body) : nullptr;
    }
    if (const tinyxml2::XMLElement* e = first->ToElement()) {
        if (!std::strcmp(e->Name(), "body"))
            return parseBody(e);
        const tinyxml2::XMLElement* body = e->FirstChildElement("body");
        return body ? parseBody(body) : nullptr;
    }
    return nullptr;
}

// Gives 0 for null and for names outside the map, "None" among them. The comparison is
// case-sensitive.
int GetTailType(const char* name)
{
    static const std::map<std::string, int> lineTypeMap = {
        {"OpenArrow", 1}, {"ClosedArrow", 2}, {"Square", 3},       {"Circle", 4}, {"Diamond", 5},
        {"Butt", 6},      {"ROpenArrow", 7},  {"RClosedArrow", 8}, {"Slash", 9}};
    if (!name)
        return 0;
    auto it = lineTypeMap.find(name);
    return it == lineTypeMap.end() ? 0 : it->second;
}

// Follows a reference and returns the string behind it, or null for another kind. No reference is
// taken, so the caller must not drop the result.
pdf_obj* ToString(pdf_obj* object)
{
    pdf_obj* v = pdf_resolve_indirect(C(), object);
    return pdf_is_string(C(), v) ? v : nullptr;
}

bool xfdfReadColor(const char* text, float rgb[3])
{
    if (!text || text[0] != '#' || std::strlen(text) < 7)
        return false;
    // `rgb` counts only when the result is true, since components before a bad pair have already
    // been stored. Characters after the seventh are ignored: "#FF0000" gives 1, 0, 0.
    return hexPair(text + 1, rgb[0]) && hexPair(text + 3, rgb[1]) && hexPair(text + 5, rgb[2]);
}

// Reverses xfdfFlags: "print,locked" gives 4 | 128 = 132. Words must match exactly; unknown and
// empty ones add nothing, and a repeated word sets the same bit again.
int xfdfReadFlags(const char* text)
{
    int flags = 0;
    if (!text)
        return 0;
    std::string s = text;
    size_t at = 0;
    while (at <= s.size()) {
        size_t comma = s.find(',', at);
        std::string word = s.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        for (int bit = 0; bit < 9; ++bit)
            if (word == flagbuf[bit])
                flags |= 1 << bit;
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return flags;
}

const tinyxml2::XMLElement* xfdfGroup(const tinyxml2::XMLDocument& xml, const char* name)
{
    // Takes the root element whatever its name and returns its first child of that name, or null
    // if either is missing.
    const tinyxml2::XMLElement* root = xml.FirstChildElement();
    return root ? root->FirstChildElement(name) : nullptr;
}

// A missing or empty attribute means page 0, while text that does not start with a digit gives -1.
// Reading stops at the first other character, so "12a" is 12.
int xfdfRecordPage(const tinyxml2::XMLElement* record)
{
    const char* text = record ? record->Attribute("page") : nullptr;
    if (!text || !*text)
        return 0;
    if (*text < '0' || *text > '9')
        return -1;
    long long page = 0;
    for (const char* c = text; *c >= '0' && *c <= '9'; ++c) {
        page = page * 10 + (*c - '0');
        // Checking after each digit keeps the 64-bit sum from overflowing however long the text
        // is; 2147483648 is the first value refused.
        if (page > INT_MAX)
            return -1;
    }
    return static_cast<int>(page);
}

tinyxml2::XMLElement* xfdfStart(tinyxml2::XMLDocument& xml)
{
    // The declaration has to be the first node of the document, so it goes in before the root. The
    // returned root belongs to `xml`.
    xml.InsertEndChild(xml.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    tinyxml2::XMLElement* root = xml.NewElement("xfdf");
    root->SetAttribute("xmlns", "http://ns.adobe.com/xfdf/");
    root->SetAttribute("xml:space", "preserve");
    xml.InsertEndChild(root);
    return root;
}

std::string xfdfPrint(const tinyxml2::XMLDocument& xml)
{
    tinyxml2::XMLPrinter printer(nullptr, false);
    xml.Print(&printer);
    // CStrSize counts the terminating zero, which must not become part of the string; the max
    // covers a printer that holds nothing.
    return std::string(printer.CStr(), static_cast<size_t>(std::max(printer.CStrSize() - 1, 0)));
}

std::string base64Encode(const std::string& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Each byte passes through uint8_t first, because a negative char would otherwise spread
        // its sign over the neighbouring bits.
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    if (i < bytes.size()) {
        // One or two bytes remain and are padded to a full group. The single byte 41 gives v =
        // 0x410000, whose top two groups of six bits are both 16, hence "QQ==".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Collects six bits per character and writes three bytes for every four characters. The result is
// false only for null text or for padding that follows a single leftover character; `out` is empty
// then.
bool base64Decode(const char* text, size_t length, std::string& out)
{
    out.clear();
    if (!text)
        return false;
    out.reserve(length / 4 * 3 + 1);
    uint32_t bits = 0;
    int count = 0;
    bool padded = false;
    for (size_t i = 0; i < length && !padded; ++i) {
        const char c = text[i];
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=') {
            padded = true;  // the text ends at its padding, whatever follows
            continue;
        }
        else
            continue;  // line breaks, blanks and other stray bytes are no part of the data
        bits = bits << 6 | uint32_t(v);
        if (++count == 4) {
            out += char(bits >> 16);
            out += char(bits >> 8);
            out += char(bits);
            bits = 0;
            count = 0;
        }
    }
    if (!padded)
        return true;  // an unfinished last group is dropped
    // One leftover character holds six bits, too few for a byte.
    if (count == 1) {
        out.clear();
        return false;
    }
    // Two characters hold twelve bits, of which the lowest four are filler: "QQ==" collects 1040,
    // and 1040 >> 4 is 65, the letter A. Three hold eighteen bits with two of filler.
    if (count == 2)
        out += char(bits >> 4);
    else if (count == 3) {
        out += char(bits >> 10);
        out += char(bits >> 2);
    }
    return true;
}

// The -1 lets callers tell a bad character from the digit 0; xfdfReadHex turns it back into 0 on
// purpose.
int xfdfHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string xfdfPlainNumber(float v)
{
    if (!std::isfinite(v))
        v = 0;
    std::string text = vtq::fixedText(v, 6);
    // Zeros go first and then the point, so that "12.000000" becomes "12" and not "12.", while the
    // stop at the point protects the zeros of "100". A tiny negative number rounds to "-0", which
    // is replaced below.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    return text;
}

std::string xfdfStreamBytes(pdf_obj* stream, bool raw)
{
    std::string data;
    fz_buffer* volatile buffer = nullptr;
    vtq::guarded(C(), [&] {
        // `raw` keeps the bytes as the file stores them, with the filters still applied; otherwise
        // the filters are undone. A failed load gives an empty string, the same as an empty
        // stream.
        buffer = raw ? pdf_load_raw_stream(C(), stream) : pdf_load_stream(C(), stream);
        unsigned char* bytes = nullptr;
        // The pointer refers to memory of the buffer, so the bytes are copied before the buffer is
        // dropped.
        size_t length = fz_buffer_storage(C(), buffer, &bytes);
        data.assign(reinterpret_cast<const char*>(bytes), length);
    });
    fz_drop_buffer(C(), buffer);
    return data;
}

// Gives null for an index out of range, for a failed lookup and for an entry that is no
// dictionary, so callers need only one test.
pdf_obj* xfdfPageAt(pdf_document* doc, int index)
{
    pdf_obj* volatile page = nullptr;
    vtq::guarded(C(), [&] {
        if (index >= 0 && index < pdf_count_pages(C(), doc))
            page = pdf_lookup_page_obj(C(), doc, index);
    });
    return pdf_is_dict(C(), page) ? page : nullptr;
}

// Passes the array entry itself, not the resolved dictionary, so that `visit` can still read its
// object number. The length is taken once per page: entries appended during the visit are not
// seen, and removing one would make the walk skip its successor. If the pages cannot be counted
// nothing is visited.
void xfdfForEachAnnotation(pdf_document* doc, const std::function<void(pdf_obj*, int)>& visit)
{
    volatile int pages = 0;
    vtq::guarded(C(), [&] { pages = pdf_count_pages(C(), doc); });
    for (int index = 0; index < pages; ++index) {
        pdf_obj* annots = pdf_resolve_indirect(C(), pdf_dict_get(C(), xfdfPageAt(doc, index), PDF_NAME(Annots)));
        for (int i = 0, n = pdf_array_len(C(), annots); i < n; ++i) {
            pdf_obj* entry = pdf_array_get(C(), annots, i);
            if (pdf_is_dict(C(), pdf_resolve_indirect(C(), entry)))
                visit(entry, index);
        }
    }
}

// A kind not listed is not exported, so a new one has to be added here. Links count only when the
// scope is VTQ_EXCHANGE_ALL.
bool xfdfExportsKind(int type, int scope)
{
    switch (type) {
    case VTQ_ANNOTATION_TEXT:
    case VTQ_ANNOTATION_FREETEXT:
    case VTQ_ANNOTATION_LINE:
    case VTQ_ANNOTATION_SQUARE:
    case VTQ_ANNOTATION_CIRCLE:
    case VTQ_ANNOTATION_POLYGON:
    case VTQ_ANNOTATION_POLYLINE:
    case VTQ_ANNOTATION_HIGHLIGHT:
    case VTQ_ANNOTATION_UNDERLINE:
    case VTQ_ANNOTATION_SQUIGGLY:
    case VTQ_ANNOTATION_STRIKEOUT:
    case VTQ_ANNOTATION_STAMP:
    case VTQ_ANNOTATION_CARET:
    case VTQ_ANNOTATION_INK:
    case VTQ_ANNOTATION_FILEATTACHMENT:
    case VTQ_ANNOTATION_SOUND:
    case VTQ_ANNOTATION_REDACT:
        return true;
    case VTQ_ANNOTATION_LINK:
        return scope == VTQ_EXCHANGE_ALL;
    default:
        return false;
    }
}

namespace {

// A rectangle as written to a file is rounded to six decimals; anything closer than this is the
// same place.
constexpr float kSameRectTolerance = 0.01f;

// A missing entry and one of another kind both read as empty, so two annotations without contents
// compare as equal.
std::string textEntry(pdf_obj* dict, const char* key)
{
    pdf_obj* value = pdf_resolve_indirect(C(), pdf_dict_gets(C(), dict, key));
    return pdf_is_string(C(), value) ? xfdfText(value) : std::string();
}

}  // namespace

// Returns the first match in the order of the page's "Annots", or null. `number` may be null; it
// is set only on a match, to 0 when the annotation sits directly in the array and has no object
// number.
pdf_obj* xfdfSameAnnotation(pdf_obj* page, const VTQExchangeIdentity& identity, int* number)
{
    pdf_obj* annots = pdf_resolve_indirect(C(), pdf_dict_get(C(), page, PDF_NAME(Annots)));
    for (int i = 0, n = pdf_array_len(C(), annots); i < n; ++i) {
        pdf_obj* entry = pdf_array_get(C(), annots, i);
        pdf_obj* dict = pdf_resolve_indirect(C(), entry);
        if (!pdf_is_dict(C(), dict) || nameText(pdf_dict_get(C(), dict, PDF_NAME(Subtype))) != identity.subtype)
            continue;
        pdf_obj* rect = pdf_resolve_indirect(C(), pdf_dict_get(C(), dict, PDF_NAME(Rect)));
        if (pdf_array_len(C(), rect) < 4)
            continue;
        float r[4];
        for (int k = 0; k < 4; ++k)
            r[k] = pdf_to_real(C(), pdf_resolve_indirect(C(), pdf_array_get(C(), rect, k)));
        // A PDF rectangle may name any two opposite corners, so it is brought into left, bottom,
        // right, top order, which is also the order expected of identity.rect.
        const float left = std::min(r[0], r[2]), right = std::max(r[0], r[2]);
        const float bottom = std::min(r[1], r[3]), top = std::max(r[1], r[3]);
        const float mine[4] = {left, bottom, right, top};
        bool samePlace = true;
        // Every side must agree on its own: 100.004 matches 100, while 100.02 does not. A side
        // that is NaN fails the comparison and so never matches.
        for (int k = 0; k < 4; ++k)
            samePlace &= std::fabs(mine[k] - identity.rect[k]) <= kSameRectTolerance;
        if (!samePlace)
            continue;
        // Names tell two annotations apart when both have one; else their contents do.
        const std::string name = textEntry(dict, "NM");
        const bool named = !name.empty() && !identity.name.empty();
        // With two names, different ones mean different annotations even if place and contents
        // agree, and equal ones mean the same annotation even if the contents have changed. If
        // either name is missing, the contents must be equal.
        if (named ? name != identity.name : textEntry(dict, "Contents") != identity.contents)
            continue;
        if (number)
            *number = pdf_is_indirect(C(), entry) ? pdf_to_num(C(), entry) : 0;
        return dict;
    }
    return nullptr;
}
