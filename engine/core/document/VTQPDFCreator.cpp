#include "core/document/VTQPDFCreator.h"

#include "core/appearance/VTQDocumentFaces.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/content/VTQNumberText.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFCrypt.h"
#include "core/fonts/VTQWholeFaceCut.h"
#include "core/document/VTQSignatureValues.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

constexpr size_t kArchiveBuffer = 32768;
constexpr int kMaxDepth = 256;
// Objects to one object stream, as qpdf packs them: small enough that a reader needing one
// object inflates little, large enough that the stream's dictionary and cross-reference
// entry are paid for.
constexpr size_t kObjectsPerStream = 100;

// MuPDF calls that can throw, each caught where it is made, so no error jumps over C++ frames.
pdf_obj* resolved(fz_context* ctx, pdf_obj* obj)
{
    pdf_obj* volatile result = nullptr;
    fz_try(ctx) {
        result = pdf_resolve_indirect(ctx, obj);
    }
    fz_catch(ctx) {
        result = nullptr;
    }
    return result;
}

pdf_obj* loadObject(fz_context* ctx, pdf_document* doc, int num)
{
    pdf_obj* volatile obj = nullptr;
    fz_try(ctx) {
        obj = pdf_load_object(ctx, doc, num);
    }
    fz_catch(ctx) {
        obj = nullptr;
    }
    return obj;
}

// The type of the xref entry ('n', 'o', 'f' or 0) and its generation; 0 when it cannot be read.
char entryOf(fz_context* ctx, pdf_document* doc, int num, int* gen)
{
    volatile char type = 0;
    volatile int generation = 0;
    fz_try(ctx) {
        if (pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, num)) {
            type = entry->type;
            generation = entry->type == 'n' || entry->type == 'f' ? entry->gen : 0;
        }
    }
    fz_catch(ctx) {
        type = 0;
    }
    *gen = generation;
    return type;
}

// What MuPDF holds of object `num` in memory now: the object, or (`data`) stream data made or
// replaced in memory (by the engine or the app) rather than read from the file.
bool heldInMemory(fz_context* ctx, pdf_document* doc, int num, bool data = false)
{
    volatile bool held = false;
    fz_try(ctx) {
        pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, num);
        held = entry && (data ? entry->stm_buf != nullptr : entry->obj != nullptr);
    }
    fz_catch(ctx) {
        held = false;
    }
    return held;
}

// Drops MuPDF's copy of an object that the writer loaded from the file and nobody else holds,
// so a full rewrite of a large file does not keep every object in memory. Objects that exist
// only in memory (changed, new, or with new stream data) are never dropped.
void unloadObject(fz_context* ctx, pdf_document* doc, int num)
{
    fz_try(ctx) {
        pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, num);
        const bool changed = doc->num_incremental_sections > 0 && pdf_xref_is_incremental(ctx, doc, num);
        if (entry && entry->obj && !entry->stm_buf && !changed && (entry->type == 'n' || entry->type == 'o') &&
            pdf_obj_refs(ctx, entry->obj) == 1) {
            pdf_drop_obj(ctx, entry->obj);
            entry->obj = nullptr;
        }
    }
    fz_catch(ctx) {
        // Kept in memory; nothing lost.
    }
}

bool isStreamNumber(fz_context* ctx, pdf_document* doc, int num)
{
    volatile bool stream = false;
    fz_try(ctx) {
        stream = pdf_obj_num_is_stream(ctx, doc, num) != 0;
    }
    fz_catch(ctx) {
        stream = false;
    }
    return stream;
}

// The stream's bytes as stored (filters kept), decrypted from the source.
bool rawStream(fz_context* ctx, pdf_document* doc, int num, std::string* out)
{
    fz_buffer* volatile buffer = nullptr;
    fz_try(ctx) {
        buffer = pdf_load_raw_stream_number(ctx, doc, num);
    }
    fz_catch(ctx) {
        return false;
    }
    unsigned char* bytes = nullptr;
    const size_t size = fz_buffer_storage(ctx, buffer, &bytes);
    bool ok = true;
    try {
        out->assign(reinterpret_cast<const char*>(bytes), size);
    } catch (...) {
        ok = false;
    }
    fz_drop_buffer(ctx, buffer);
    return ok;
}

// The shortest plain decimal that reads back as the same float; never an exponent.
void appendReal(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    const float target = static_cast<float>(value);
    std::string text;
    for (int precision = 0; precision <= 12; ++precision) {
        text = vtq::fixedText(target, precision);
        if (static_cast<float>(vtq::readNumber(text)) == target)
            break;
    }
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    if (text == "-0" || text.empty())
        text = "0";
    out += text;
}

void appendName(std::string& out, const char* name)
{
    static const char hex[] = "0123456789ABCDEF";
    out += '/';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        const unsigned char c = *p;
        if (c < 0x21 || c > 0x7E || strchr("#()<>[]{}/%", c)) {
            out += '#';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

void appendHex(std::string& out, const std::string& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    out += '<';
    for (unsigned char c : bytes) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    out += '>';
}

void appendString(std::string& out, const std::string& bytes)
{
    size_t unprintable = 0;
    for (unsigned char c : bytes)
        if (c < 0x20 || c > 0x7E)
            ++unprintable;
    if (unprintable * 4 > bytes.size()) {
        appendHex(out, bytes);
        return;
    }
    out += '(';
    for (unsigned char c : bytes) {
        switch (c) {
        case '(': case ')': case '\\': out += '\\'; out += static_cast<char>(c); break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20 || c > 0x7E) {
                char octal[5];
                snprintf(octal, sizeof octal, "\\%03o", c);
                out += octal;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += ')';
}

struct PrintContext {
    fz_context* ctx;
    const VTQSecurity* security;  // null: strings in clear
    int num;
    int gen;
    const std::map<int, int>* sameAs = nullptr;  // objects stored once: number -> the one kept
    // The edits of the object printed whose path runs through the dictionary being printed,
    // `level` keys down.
    const std::vector<const VTQEntryEdit*>* edits = nullptr;
    size_t level = 0;
    // Pages out of the page tree: a reference to one is written as null.
    const std::set<int>* gone = nullptr;
    // Dictionaries printed with their keys in order, for comparing objects rather than writing
    // them: two files may list one dictionary's keys in any order.
    bool sortedKeys = false;
};

// The edit among `edits` that ends at `level` and drops items of the array there; null when none.
const VTQEntryEdit* dropsAt(const std::vector<const VTQEntryEdit*>* edits, size_t level)
{
    if (edits)
        for (const VTQEntryEdit* edit : *edits)
            if (edit->path.size() == level && !edit->dropped.empty())
                return edit;
    return nullptr;
}

bool isDropped(const VTQEntryEdit* drops, int item)
{
    return drops && std::find(drops->dropped.begin(), drops->dropped.end(), item) != drops->dropped.end();
}

// The edits among `edits` that go on through `key` at `level`, and in `*ends` the one that ends
// there (null when none does).
std::vector<const VTQEntryEdit*> editsThrough(fz_context* ctx, const std::vector<const VTQEntryEdit*>* edits,
                                              size_t level, pdf_obj* key, const VTQEntryEdit** ends)
{
    std::vector<const VTQEntryEdit*> deeper;
    *ends = nullptr;
    if (!edits)
        return deeper;
    for (const VTQEntryEdit* edit : *edits) {
        if (level >= edit->path.size() || !pdf_name_eq(ctx, key, edit->path[level]))
            continue;
        if (level + 1 == edit->path.size())
            *ends = edit;
        else
            deeper.push_back(edit);
    }
    return deeper;
}

// Prints a direct object; references are printed, never followed. False when nested too deeply.
bool appendObject(std::string& out, pdf_obj* obj, const PrintContext& pc, int depth, pdf_obj* skipKey = nullptr,
                  pdf_obj* skipKey2 = nullptr)
{
    fz_context* ctx = pc.ctx;
    if (depth > kMaxDepth)
        return false;
    if (!obj) {
        out += "null";
    } else if (pdf_is_indirect(ctx, obj) && pc.gone && pc.gone->count(pdf_to_num(ctx, obj))) {
        out += "null";
    } else if (pdf_is_indirect(ctx, obj)) {
        int num = pdf_to_num(ctx, obj);
        int gen = pdf_to_gen(ctx, obj);
        if (pc.sameAs) {
            if (auto kept = pc.sameAs->find(num); kept != pc.sameAs->end()) {
                num = kept->second;
                gen = 0;  // only objects made in this session are stored once
            }
        }
        char buffer[48];
        snprintf(buffer, sizeof buffer, "%d %d R", num, gen);
        out += buffer;
    } else if (pdf_is_null(ctx, obj)) {
        out += "null";
    } else if (pdf_is_bool(ctx, obj)) {
        out += pdf_to_bool(ctx, obj) ? "true" : "false";
    } else if (pdf_is_int(ctx, obj)) {
        out += std::to_string(pdf_to_int64(ctx, obj));
    } else if (pdf_is_real(ctx, obj)) {
        appendReal(out, pdf_to_real(ctx, obj));
    } else if (pdf_is_name(ctx, obj)) {
        appendName(out, pdf_to_name(ctx, obj));
    } else if (pdf_is_string(ctx, obj)) {
        std::string bytes(pdf_to_str_buf(ctx, obj), pdf_to_str_len(ctx, obj));
        if (pc.security && pc.security->strings != VTQSecurity::None)
            appendHex(out, vtq::security::encrypt(*pc.security, pc.security->strings, pc.num, pc.gen, bytes));
        else
            appendString(out, bytes);
    } else if (pdf_is_array(ctx, obj)) {
        out += '[';
        const VTQEntryEdit* drops = dropsAt(pc.edits, pc.level);
        PrintContext inner = pc;
        inner.edits = nullptr;
        const int n = pdf_array_len(ctx, obj);
        bool first = true;
        for (int i = 0; i < n; ++i) {
            if (isDropped(drops, i))
                continue;
            if (!first)
                out += ' ';
            first = false;
            if (!appendObject(out, pdf_array_get(ctx, obj, i), inner, depth + 1))
                return false;
        }
        out += ']';
    } else if (pdf_is_dict(ctx, obj)) {
        out += "<<";
        const int n = pdf_dict_len(ctx, obj);
        std::vector<int> order(static_cast<size_t>(std::max(n, 0)));
        for (int i = 0; i < n; ++i)
            order[static_cast<size_t>(i)] = i;
        if (pc.sortedKeys) {
            const auto name = [&](int i) {
                pdf_obj* key = pdf_dict_get_key(ctx, obj, i);
                return std::string_view(pdf_is_name(ctx, key) ? pdf_to_name(ctx, key) : "");
            };
            std::sort(order.begin(), order.end(), [&](int a, int b) { return name(a) < name(b); });
        }
        for (const int i : order) {
            pdf_obj* key = pdf_dict_get_key(ctx, obj, i);
            if (!pdf_is_name(ctx, key) || (skipKey && pdf_name_eq(ctx, key, skipKey)) ||
                (skipKey2 && pdf_name_eq(ctx, key, skipKey2)))
                continue;
            const VTQEntryEdit* ends = nullptr;
            std::vector<const VTQEntryEdit*> deeper = editsThrough(ctx, pc.edits, pc.level, key, &ends);
            const bool dropping = ends && !ends->dropped.empty();
            if (ends && !dropping && ends->remove)
                continue;
            appendName(out, pdf_to_name(ctx, key));
            out += ' ';
            if (ends && !dropping) {
                out += std::to_string(ends->value);
                continue;
            }
            if (dropping)
                deeper.push_back(ends);
            PrintContext inner = pc;
            inner.edits = deeper.empty() ? nullptr : &deeper;
            inner.level = pc.level + 1;
            if (!appendObject(out, pdf_dict_get_val(ctx, obj, i), inner, depth + 1))
                return false;
        }
        out += ">>";
    } else {
        out += "null";
    }
    return true;
}

bool isType(fz_context* ctx, pdf_obj* obj, pdf_obj* type)
{
    obj = resolved(ctx, obj);
    return pdf_is_dict(ctx, obj) && pdf_name_eq(ctx, resolved(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type))), type);
}

bool dirtyWalk(fz_context* ctx, pdf_obj* obj, int depth)
{
    if (!obj || depth > kMaxDepth || pdf_is_indirect(ctx, obj))
        return false;
    if (pdf_obj_is_dirty(ctx, obj))
        return true;
    if (pdf_is_array(ctx, obj)) {
        const int n = pdf_array_len(ctx, obj);
        for (int i = 0; i < n; ++i) {
            pdf_obj* item = pdf_array_get(ctx, obj, i);
            if ((pdf_is_array(ctx, item) || pdf_is_dict(ctx, item)) && !pdf_is_indirect(ctx, item) &&
                dirtyWalk(ctx, item, depth + 1))
                return true;
        }
    } else if (pdf_is_dict(ctx, obj)) {
        const int n = pdf_dict_len(ctx, obj);
        for (int i = 0; i < n; ++i)
            if (dirtyWalk(ctx, pdf_dict_get_val(ctx, obj, i), depth + 1))
                return true;
    }
    return false;
}

// The objects MuPDF moved into its update section: read from the section itself, so the cost
// follows the number of changes rather than the size of the document.
std::vector<uint32_t> changedObjects(fz_context* ctx, pdf_document* doc, int len)
{
    std::vector<uint32_t> changed;
    if (doc->num_incremental_sections <= 0 || !doc->xref_sections)
        return changed;
    for (pdf_xref_subsec* sub = doc->xref_sections[0].subsec; sub; sub = sub->next) {
        for (int i = 0; i < sub->len; ++i) {
            const int num = sub->start + i;
            if (num > 0 && num < len && sub->table[i].type != 0)
                changed.push_back(static_cast<uint32_t>(num));
        }
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

// Whether object `num` was in the file the document was read from (in any of its sections),
// as opposed to made in this session.
bool inFile(pdf_document* doc, int num)
{
    for (int i = doc->num_incremental_sections; i < doc->num_xref_sections; ++i) {
        for (pdf_xref_subsec* sub = doc->xref_sections[i].subsec; sub; sub = sub->next) {
            if (num >= sub->start && num < sub->start + sub->len) {
                const char type = sub->table[num - sub->start].type;
                if (type == 'n' || type == 'o')
                    return true;
            }
        }
    }
    return false;
}

// Whether the object is of a kind that features make equal copies of, which the writer stores
// once: images, fonts, their descriptors and programs (the same picture under several stamps,
// the same face under several appearances).
bool storedOnceKind(fz_context* ctx, pdf_obj* obj)
{
    pdf_obj* dict = resolved(ctx, obj);
    if (!pdf_is_dict(ctx, dict))
        return false;
    pdf_obj* type = pdf_dict_get(ctx, dict, PDF_NAME(Type));
    pdf_obj* subtype = pdf_dict_get(ctx, dict, PDF_NAME(Subtype));
    return pdf_name_eq(ctx, type, PDF_NAME(Font)) || pdf_name_eq(ctx, type, PDF_NAME(FontDescriptor)) ||
           pdf_name_eq(ctx, subtype, PDF_NAME(Image)) || pdf_dict_get(ctx, dict, PDF_NAME(Length1)) ||
           pdf_dict_get(ctx, dict, PDF_NAME(Length2)) || pdf_name_eq(ctx, subtype, PDF_NAME(Type1C)) ||
           pdf_name_eq(ctx, subtype, PDF_NAME(CIDFontType0C)) || pdf_name_eq(ctx, subtype, PDF_NAME(OpenType));
}

// The appearance streams made in this session (numbers in `fresh`) that an annotation's or a
// widget's /AP names: /N, /R and /D, each a stream or a dictionary of states.
std::vector<int> newAppearances(fz_context* ctx, pdf_obj* dict, const std::set<int>& fresh)
{
    std::vector<int> found;
    pdf_obj* ap = pdf_dict_get(ctx, dict, PDF_NAME(AP));
    if (!pdf_is_dict(ctx, ap))
        return found;
    auto take = [&](pdf_obj* ref) {
        if (pdf_is_indirect(ctx, ref) && fresh.count(pdf_to_num(ctx, ref)) && pdf_is_stream(ctx, ref))
            found.push_back(pdf_to_num(ctx, ref));
    };
    for (pdf_obj* key : {PDF_NAME(N), PDF_NAME(R), PDF_NAME(D)}) {
        pdf_obj* entry = pdf_dict_get(ctx, ap, key);
        if (pdf_is_indirect(ctx, entry) && pdf_is_stream(ctx, entry)) {
            take(entry);
            continue;
        }
        const int states = pdf_is_dict(ctx, entry) ? pdf_dict_len(ctx, entry) : 0;
        for (int i = 0; i < states; ++i)
            take(pdf_dict_get_val(ctx, entry, i));
    }
    return found;
}

// The numbers of the objects `obj` refers to, its direct arrays and dictionaries followed; what
// `edits` leave out or replace (from `level` keys down) leads nowhere.
void collectReferences(fz_context* ctx, pdf_obj* obj, int depth, std::vector<int>& out,
                       const std::vector<const VTQEntryEdit*>* edits = nullptr, size_t level = 0)
{
    if (!obj || depth > kMaxDepth)
        return;
    if (pdf_is_indirect(ctx, obj)) {
        out.push_back(pdf_to_num(ctx, obj));
    } else if (pdf_is_array(ctx, obj)) {
        const VTQEntryEdit* drops = dropsAt(edits, level);
        const int n = pdf_array_len(ctx, obj);
        for (int i = 0; i < n; ++i)
            if (!isDropped(drops, i))
                collectReferences(ctx, pdf_array_get(ctx, obj, i), depth + 1, out);
    } else if (pdf_is_dict(ctx, obj)) {
        const int n = pdf_dict_len(ctx, obj);
        for (int i = 0; i < n; ++i) {
            const VTQEntryEdit* ends = nullptr;
            std::vector<const VTQEntryEdit*> deeper =
                editsThrough(ctx, edits, level, pdf_dict_get_key(ctx, obj, i), &ends);
            if (ends && ends->dropped.empty())
                continue;
            if (ends)
                deeper.push_back(ends);
            collectReferences(ctx, pdf_dict_get_val(ctx, obj, i), depth + 1, out, deeper.empty() ? nullptr : &deeper,
                              level + 1);
        }
    }
}

std::string sha256Of(const std::string& data)
{
    fz_sha256 state;
    fz_sha256_init(&state);
    fz_sha256_update(&state, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    unsigned char digest[32];
    fz_sha256_final(&state, digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

// The rows of an 8-bit image, each led by the PNG filter byte (None, Sub, Up, Average, Paeth)
// that leaves the smallest sum of magnitudes: the usual choice, and what lets Flate find the
// runs in photographs and smooth drawings that raw samples hide.
std::string pngPredicted(const std::string& data, size_t columns, size_t colors, size_t rows)
{
    const size_t stride = columns * colors;
    std::string out;
    out.reserve(rows * (stride + 1));
    std::string candidate[5];
    for (auto& c : candidate)
        c.resize(stride);
    const std::string zero(stride, '\0');
    for (size_t y = 0; y < rows; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(data.data() + y * stride);
        const auto* up = reinterpret_cast<const unsigned char*>(y ? data.data() + (y - 1) * stride : zero.data());
        uint64_t best = UINT64_MAX;
        int chosen = 0;
        for (int f = 0; f < 5; ++f) {
            uint64_t sum = 0;
            for (size_t i = 0; i < stride; ++i) {
                const int a = i >= colors ? row[i - colors] : 0;
                const int b = up[i];
                const int c = i >= colors ? up[i - colors] : 0;
                int predictor = 0;
                switch (f) {
                case 1: predictor = a; break;
                case 2: predictor = b; break;
                case 3: predictor = (a + b) / 2; break;
                case 4: {
                    const int p = a + b - c;
                    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    predictor = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
                    break;
                }
                default: break;
                }
                const auto value = static_cast<unsigned char>(row[i] - predictor);
                candidate[f][i] = static_cast<char>(value);
                sum += value < 128 ? value : 256 - value;
            }
            if (sum < best) {
                best = sum;
                chosen = f;
            }
        }
        out += static_cast<char>(chosen);
        out += candidate[chosen];
    }
    return out;
}

// The samples per pixel of an 8-bit image stream holding `size` bytes (1 to 4), 0 for any other
// stream.
int64_t predictableColors(fz_context* ctx, pdf_obj* dict, size_t size, int64_t& width, int64_t& height)
{
    if (!pdf_name_eq(ctx, resolved(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype))), PDF_NAME(Image)) ||
        pdf_to_int(ctx, resolved(ctx, pdf_dict_get(ctx, dict, PDF_NAME(BitsPerComponent)))) != 8)
        return 0;
    width = pdf_to_int64(ctx, resolved(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Width))));
    height = pdf_to_int64(ctx, resolved(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Height))));
    const int64_t pixels =
        width > 0 && height > 0 && width <= (int64_t(1) << 20) && height <= (int64_t(1) << 20) ? width * height : 0;
    const int64_t colors = pixels && static_cast<int64_t>(size) % pixels == 0 ? static_cast<int64_t>(size) / pixels : 0;
    return colors >= 1 && colors <= 4 ? colors : 0;
}

// Encodes stream data the app or the engine made: Flate, with the PNG predictor for 8-bit
// images when that is smaller. `entries` receives the dictionary entries that describe it.
// False leaves the data as it is: a stream too small to gain, or a failure of the encoder.
bool compressNew(fz_context* ctx, pdf_obj* dict, std::string& data, std::string& entries)
{
    if (data.size() < 64)
        return false;
    std::string filter = "/Filter/FlateDecode";
    std::string packed;
    int64_t width = 0, height = 0;
    const int64_t colors = predictableColors(ctx, dict, data.size(), width, height);
    bool predict = false;
    if (colors) {
        // Which of the two packs the picture smaller is told by a band of rows across its middle
        // (a sixteenth of it, between 16 and 256 KiB), so that the whole picture is compressed
        // once.
        const size_t stride = static_cast<size_t>(width * colors), rows = static_cast<size_t>(height);
        const std::string predicted = pngPredicted(data, static_cast<size_t>(width), static_cast<size_t>(colors), rows);
        const size_t bandBytes = std::clamp<size_t>(data.size() / 16, size_t(16) << 10, size_t(256) << 10);
        const size_t band = std::min(rows, std::max<size_t>(1, bandBytes / stride));
        const size_t first = (rows - band) / 2;
        std::string plainBand, predictedBand;
        if (!VTQDeflate(data.substr(first * stride, band * stride), plainBand, VTQDeflateEffort::Default) ||
            !VTQDeflate(predicted.substr(first * (stride + 1), band * (stride + 1)), predictedBand,
                        VTQDeflateEffort::Default))
            return false;
        predict = predictedBand.size() < plainBand.size();
        if (predict) {
            if (!VTQDeflate(predicted, packed, VTQDeflateEffort::Default))
                return false;
            filter += "/DecodeParms<</Predictor 15/Colors " + std::to_string(colors) +
                      "/BitsPerComponent 8/Columns " + std::to_string(width) + ">>";
        }
    }
    if (!predict && !VTQDeflate(data, packed, VTQDeflateEffort::Default))
        return false;
    if (packed.size() + filter.size() >= data.size())
        return false;
    data.swap(packed);
    entries = std::move(filter);
    return true;
}

// Object `num` as the document reads it now, for comparing one version of it with another: its
// value with references by number and keys in order (a stream's dictionary without its length).
// False when it cannot be read.
bool comparedValue(fz_context* ctx, pdf_document* doc, int num, const PrintContext& pc, bool isStream, std::string& out)
{
    pdf_obj* obj = loadObject(ctx, doc, num);
    if (!obj)
        return false;
    const bool ok = appendObject(out, resolved(ctx, obj), pc, 0, isStream ? PDF_NAME(Length) : nullptr);
    pdf_drop_obj(ctx, obj);
    return ok;
}

// Whether object `num`, which MuPDF holds in its update section, holds again what the file the
// document was read from holds under its number and generation (an edit taken back, its objects
// put back as read): its value, and a stream's bytes as stored. An object the file lacks, or one
// that cannot be read, never does.
bool holdsAsRead(fz_context* ctx, pdf_document* doc, int num, PrintContext pc)
{
    if (doc->num_incremental_sections <= 0 || !inFile(doc, num))
        return false;
    // MuPDF moves an object it changes into its update section under the entry it had, an object
    // stream's place included: the update writes it on its own, under generation 0.
    int gen = 0;
    const char current = entryOf(ctx, doc, num, &gen);
    if (current != 'n' && current != 'o')
        return false;
    // MuPDF reads an earlier version of the document through the sections below its update, as
    // its own check of the changes after a signature does.
    const auto asRead = [&](const auto& read) {
        const int base = doc->xref_base;
        doc->xref_base = doc->num_incremental_sections;
        const bool ok = read();
        doc->xref_base = base;
        return ok;
    };
    pc.sortedKeys = true;
    const bool isStream = isStreamNumber(ctx, doc, num);
    std::string now, then;
    if (!comparedValue(ctx, doc, num, pc, isStream, now) || !asRead([&] {
            int readGen = 0;
            const char type = entryOf(ctx, doc, num, &readGen);
            return (type == 'n' ? readGen == gen : type == 'o' && gen == 0) &&
                   isStreamNumber(ctx, doc, num) == isStream && comparedValue(ctx, doc, num, pc, isStream, then);
        }) || now != then)
        return false;
    if (!isStream)
        return true;
    // The bytes only once the dictionaries agree: a picture made anew has another one.
    now.clear();
    then.clear();
    return rawStream(ctx, doc, num, &now) && asRead([&] { return rawStream(ctx, doc, num, &then); }) && now == then;
}

// How objects are printed for comparing them: strings in clear, objects stored once and pages out
// of the tree as the output has them.
PrintContext comparing(fz_context* ctx, int num, int gen, const std::map<int, int>& sameAs, const std::set<int>& gone)
{
    PrintContext pc{ctx, nullptr, num, gen, &sameAs};
    pc.gone = &gone;
    return pc;
}

// What object `num` holds now, as a digest of its compared value and a stream's bytes, for knowing
// it again at a later update; "free" for a deleted object, empty when it cannot be read.
std::string heldForm(fz_context* ctx, pdf_document* doc, int num, PrintContext pc)
{
    int gen = 0;
    const char type = entryOf(ctx, doc, num, &gen);
    if (type == 'f' || type == 0)
        return "free";
    pc.sortedKeys = true;
    const bool isStream = isStreamNumber(ctx, doc, num);
    std::string form = std::to_string(gen) + " ";
    if (!comparedValue(ctx, doc, num, pc, isStream, form))
        return {};
    if (isStream) {
        std::string data;
        if (!rawStream(ctx, doc, num, &data))
            return {};
        form += "\nstream " + std::to_string(data.size()) + " " + sha256Of(data);
    }
    return sha256Of(form);
}

// The free list of a complete file's table: for 0 and every free number, the next free number,
// the last leading back to 0.
std::map<uint32_t, uint32_t> freeChain(const std::map<uint32_t, std::pair<int64_t, int>>& offsets)
{
    std::map<uint32_t, uint32_t> next;
    uint32_t last = 0;
    next[0] = 0;
    for (const auto& [num, place] : offsets)
        if (place.first < 0) {
            next[last] = num;
            next[num] = 0;
            last = num;
        }
    return next;
}

}  // namespace

bool VTQDeflate(const std::string& data, std::string& out, VTQDeflateEffort effort)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return false;
    unsigned char* volatile deflated = nullptr;
    volatile size_t size = 0;
    if (!vtq::guarded(ctx, [&] {
            size_t length = 0;
            deflated = fz_new_deflated_data(ctx, &length, reinterpret_cast<const unsigned char*>(data.data()),
                                            data.size(),
                                            effort == VTQDeflateEffort::Best ? FZ_DEFLATE_BEST : FZ_DEFLATE_DEFAULT);
            size = length;
        }))
        return false;
    bool ok = true;
    try {
        out.assign(reinterpret_cast<const char*>(deflated), size);
    } catch (...) {
        ok = false;
    }
    fz_free(ctx, deflated);
    return ok;
}

bool VTQFormatXrefEntry(int64_t offset, int generation, char type, char out[21])
{
    if (offset < 0 || offset > 9999999999LL || generation < 0 || generation > 65535)
        return false;
    snprintf(out, 21, "%010" PRId64 " %05d %c\r\n", offset, generation, type);
    return true;
}

// The 32 KiB buffer in front of the sink, so the sink sees large blocks.
class VTQPDFCreator::Archive {
public:
    explicit Archive(FPDF_FILEWRITE* sink) : m_sink(sink) { m_buffer.reserve(kArchiveBuffer); }
    ~Archive() { flush(); }

    bool write(const char* data, size_t size)
    {
        if (m_failed || !m_sink)
            return false;
        if (m_position > INT64_MAX - static_cast<int64_t>(size))
            return fail();
        m_position += static_cast<int64_t>(size);
        while (size > 0) {
            const size_t room = kArchiveBuffer - m_buffer.size();
            const size_t n = size < room ? size : room;
            m_buffer.append(data, n);
            data += n;
            size -= n;
            if (m_buffer.size() == kArchiveBuffer && !flush())
                return false;
        }
        return true;
    }
    bool write(const std::string& text) { return write(text.data(), text.size()); }

    bool flush()
    {
        if (m_failed || m_buffer.empty())
            return !m_failed;
        if (!m_sink->WriteBlock || !m_sink->WriteBlock(m_sink, m_buffer.data(), m_buffer.size()))
            return fail();
        m_buffer.clear();
        return true;
    }
    int64_t position() const { return m_position; }
    bool failed() const { return m_failed; }

private:
    bool fail()
    {
        m_failed = true;
        m_buffer.clear();
        return false;
    }

    FPDF_FILEWRITE* m_sink;
    std::string m_buffer;
    int64_t m_position = 0;
    bool m_failed = false;
};

VTQPDFCreator::VTQPDFCreator(pdf_document* document, FPDF_FILEWRITE* sink)
    : m_document(document), m_ctx(vtq::ctx()), m_archive(std::make_unique<Archive>(sink))
{
}

VTQPDFCreator::~VTQPDFCreator()
{
    m_archive.reset();
    if (m_encryptDict && m_ctx)
        pdf_drop_obj(m_ctx, m_encryptDict);
}

void VTQPDFCreator::RemoveSecurity() { m_securityRemoved = true; }

bool VTQPDFCreator::SetFileVersion(int version)
{
    if (version < 10 || version > 17)
        return false;
    m_fileVersion = version;
    return true;
}

void VTQPDFCreator::SetIncrementalBase(int64_t size, int64_t startxref, bool xrefIsStream)
{
    m_haveBase = true;
    m_savedOffset = size;
    m_baseStartxref = startxref;
    m_baseXrefIsStream = xrefIsStream;
}

void VTQPDFCreator::SetSignatureDict(int num, int64_t contentsBytes)
{
    m_signatureNum = num;
    m_signatureBytes = contentsBytes;
}

int64_t VTQPDFCreator::BytesWritten() const { return m_archive ? m_archive->position() : 0; }

bool VTQPDFCreator::ObjectIsDirty(pdf_obj* object)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !object)
        return false;
    return dirtyWalk(ctx, object, 0);
}

bool VTQPDFCreator::ObjectChanged(pdf_document* document, int num)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || num <= 0)
        return false;
    volatile bool changed = false;
    pdf_obj* volatile cached = nullptr;
    fz_try(ctx) {
        if (num < pdf_xref_len(ctx, document)) {
            // MuPDF moves every object it changes (dictionary or array entries, stream data or
            // stream dictionary) and every object it makes into the update section it opens on
            // the first change.
            if (document->num_incremental_sections > 0 && pdf_xref_is_incremental(ctx, document, num))
                changed = true;
            else if (pdf_xref_entry* entry = pdf_get_xref_entry(ctx, document, num); entry)
                cached = entry->obj;
        }
    }
    fz_catch(ctx) {
        return false;
    }
    return changed || (cached && dirtyWalk(ctx, cached, 0));
}

bool VTQPDFCreator::UpdateCarriesChanges()
{
    if (!m_ctx || !m_document)
        return false;
    m_incremental = true;
    planStoreOnce();
    planEdits();
    const int len = pdf_xref_len(m_ctx, m_document);
    for (const auto& [num, edits] : m_editsByObject)
        if (num > 0 && num < len)
            return true;
    for (uint32_t num : changedObjects(m_ctx, m_document, len)) {
        if (m_leftOut.count(static_cast<int>(num))) {
            const auto carried = m_inUpdates.find(static_cast<int>(num));
            if (carried != m_inUpdates.end() && carried->second != "free")
                return true;  // the update lists it free
            continue;
        }
        int gen = 0;
        entryOf(m_ctx, m_document, static_cast<int>(num), &gen);
        if (!standsAsRead(static_cast<int>(num), gen))
            return true;
    }
    return false;
}

bool VTQPDFCreator::Create(uint32_t flags)
{
    if (!m_ctx || !m_document || !m_archive)
        return false;
    m_incremental = (flags & 1) != 0;
    m_objectOffsets.clear();
    m_newObjNums.clear();
    m_carried.clear();
    m_packed.clear();
    m_pending.clear();
    m_packObjects = false;
    m_signatureOffset = -1;
    m_stage = 0;
    if (m_encryptDict) {
        pdf_drop_obj(m_ctx, m_encryptDict);
        m_encryptDict = nullptr;
    }
    // Fonts of outside faces that appearances show are cut to what they show before they go out.
    VTQDocumentFaces::Prepare(m_document);
    // Fonts built whole for page content go out cut to what the document shows with them now;
    // the document keeps them whole for the text typed next.
    if (!m_cuts)
        m_cuts = std::make_unique<VTQWholeFaceCuts>();
    m_cuts->Plan(m_ctx, m_document, VTQRS_FontMap::WholeFaceFonts(m_document));
    const bool ok = run();
    m_cuts->Clear();
    m_stage = ok ? 100 : -1;
    return ok && m_archive->flush();
}

void VTQPDFCreator::initID()
{
    fz_context* ctx = m_ctx;
    pdf_obj* id = resolved(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, m_document), PDF_NAME(ID)));
    auto item = [&](int i) { return resolved(ctx, pdf_array_get(ctx, id, i)); };
    const bool hasId = pdf_is_array(ctx, id) && pdf_array_len(ctx, id) >= 1 && pdf_is_string(ctx, item(0));
    auto element = [&](int i) {
        pdf_obj* s = item(i);
        return std::string(pdf_to_str_buf(ctx, s), pdf_to_str_len(ctx, s));
    };
    m_id0 = hasId ? element(0) : vtq::security::randomBytes(16);
    if (!hasId)
        m_id1 = m_id0;
    else if (m_incremental && pdf_is_string(ctx, item(1)))
        m_id1 = element(1);
    else
        m_id1 = vtq::security::randomBytes(16);
}

// Decides the encryption of the output: new passwords, the source's own security, or none.
bool VTQPDFCreator::setUpEncryption()
{
    fz_context* ctx = m_ctx;
    pdf_obj* trailer = pdf_trailer(ctx, m_document);
    pdf_obj* sourceEncrypt = pdf_dict_get(ctx, trailer, PDF_NAME(Encrypt));
    m_sourceEncryptNum = pdf_is_indirect(ctx, sourceEncrypt) ? pdf_to_num(ctx, sourceEncrypt) : 0;
    m_sourceEncryptGen = pdf_is_indirect(ctx, sourceEncrypt) ? pdf_to_gen(ctx, sourceEncrypt) : 0;
    m_keepSourceEncrypt = false;
    m_encryptNum = 0;
    m_security = VTQSecurity();
    if (m_securityRemoved)
        return true;
    if (m_newCrypt && m_newCrypt->HasPassword()) {
        // New passwords change the key of every object: only a full file can carry them.
        if (m_incremental)
            return false;
        m_encryptDict = m_newCrypt->GenerateEncryptDict(ctx, m_document);
        if (!m_encryptDict)
            return false;
        return vtq::security::create(ctx, m_encryptDict, m_id0, m_newCrypt->userPassword,
                                     m_newCrypt->ownerPassword, &m_security);
    }
    if (sourceEncrypt && m_document->crypt) {
        if (m_sourceSecurity.key.empty())
            return false;  // the source is encrypted but its key is unknown: nothing sound to write
        pdf_obj* dict = resolved(ctx, sourceEncrypt);
        if (!pdf_is_dict(ctx, dict))
            return false;
        m_encryptDict = pdf_keep_obj(ctx, dict);
        m_keepSourceEncrypt = true;
        m_encryptNum = m_sourceEncryptNum;
        m_security = m_sourceSecurity;
    }
    return true;
}

// Equal images, fonts and appearance streams made in this session (several stamps of one picture
// or of one look, appearances of one face, check boxes drawn alike) go out as one object, matched
// by their dictionaries and a digest of their data. Only new objects are judged: what the file
// held is written as it was. Objects changed or made in this session that the document no longer
// reaches (a picture replaced, an appearance redrawn, a content stream the page dropped) stay
// out; the walk from the trailer that tells them goes through the whole document, since an
// object the session did not change may lead to one it did.
void VTQPDFCreator::planStoreOnce()
{
    fz_context* ctx = m_ctx;
    m_sameAs.clear();
    m_leftOut.clear();
    std::set<int> fresh;
    std::vector<int> roots;
    std::vector<int> candidates;
    fz_try(ctx) {
        for (uint32_t n : changedObjects(ctx, m_document, pdf_xref_len(ctx, m_document))) {
            const int num = static_cast<int>(n);
            int gen = 0;
            const char type = entryOf(ctx, m_document, num, &gen);
            if (type == 'f' || type == 0)
                continue;
            if (inFile(m_document, num)) {
                roots.push_back(num);
                continue;
            }
            fresh.insert(num);
            pdf_obj* obj = pdf_load_object(ctx, m_document, num);
            if (storedOnceKind(ctx, obj))
                candidates.push_back(num);
            pdf_drop_obj(ctx, obj);
        }
        // The appearances made for annotations and widgets: many check boxes, stamps or fields
        // of one look each get a stream of their own.
        std::set<int> listed(candidates.begin(), candidates.end());
        for (uint32_t n : changedObjects(ctx, m_document, pdf_xref_len(ctx, m_document))) {
            pdf_obj* obj = loadObject(ctx, m_document, static_cast<int>(n));
            if (!obj)
                continue;
            for (int num : newAppearances(ctx, resolved(ctx, obj), fresh))
                if (listed.insert(num).second)
                    candidates.push_back(num);
            pdf_drop_obj(ctx, obj);
        }
    }
    fz_catch(ctx) {
        m_sameAs.clear();
        return;  // everything is written
    }
    // What fonts and pictures are made of is judged with them: the widths, encodings, CID sets
    // and Unicode maps of two copies of one font (pages imported one at a time each bring their
    // own) would otherwise keep the fonts apart. Pages, annotations and optional-content groups
    // (two layers of one name are two layers) stay themselves.
    std::set<int> judged(candidates.begin(), candidates.end());
    for (size_t next = 0; next < candidates.size(); ++next) {
        pdf_obj* obj = loadObject(ctx, m_document, candidates[next]);
        if (!obj)
            continue;
        std::vector<int> refs;
        collectReferences(ctx, resolved(ctx, obj), 0, refs);
        pdf_drop_obj(ctx, obj);
        for (int num : refs) {
            if (!fresh.count(num) || judged.count(num))
                continue;
            pdf_obj* part = loadObject(ctx, m_document, num);
            pdf_obj* type = part ? pdf_dict_get(ctx, resolved(ctx, part), PDF_NAME(Type)) : nullptr;
            const bool standsApart = !part || pdf_name_eq(ctx, type, PDF_NAME(Page)) ||
                                     pdf_name_eq(ctx, type, PDF_NAME(Pages)) || pdf_name_eq(ctx, type, PDF_NAME(Annot)) ||
                                     pdf_name_eq(ctx, type, PDF_NAME(OCG)) || pdf_name_eq(ctx, type, PDF_NAME(OCMD));
            pdf_drop_obj(ctx, part);
            if (!standsApart && judged.insert(num).second)
                candidates.push_back(num);
        }
    }

    // A mask or a font program found equal makes the images or fonts that use it equal in turn.
    // The digests of the streams' data, which the rounds do not change.
    std::map<int, std::string> digests;
    for (int round = 0; round < 8; ++round) {
        std::map<std::string, int> firstWith;
        bool grew = false;
        for (int num : candidates) {
            if (m_sameAs.count(num))
                continue;
            pdf_obj* obj = loadObject(ctx, m_document, num);
            std::string key;
            PrintContext compared{ctx, nullptr, num, 0, &m_sameAs};
            compared.sortedKeys = true;
            bool ok = obj && appendObject(key, resolved(ctx, obj), compared, 0, PDF_NAME(Length));
            if (ok && isStreamNumber(ctx, m_document, num)) {
                auto digest = digests.find(num);
                if (digest == digests.end()) {
                    std::string data;
                    ok = rawStream(ctx, m_document, num, &data);
                    if (ok)
                        digest = digests.emplace(num, std::to_string(data.size()) + " " + sha256Of(data)).first;
                }
                if (ok)
                    key += "\nstream " + digest->second;
            }
            if (obj)
                pdf_drop_obj(ctx, obj);
            if (!ok)
                continue;
            const auto [first, inserted] = firstWith.emplace(std::move(key), num);
            if (!inserted) {
                m_sameAs[num] = first->second;
                grew = true;
            }
        }
        if (!grew)
            break;
    }
    // One kept in an early round may be found equal to another later: follow to the last.
    for (auto& [num, kept] : m_sameAs)
        for (int hops = 0; hops < 16 && m_sameAs.count(kept); ++hops)
            kept = m_sameAs[kept];

    // A complete file carries what the trailer reaches, walked on its own (planReachable).
    if (!m_incremental || (fresh.empty() && roots.empty()))
        return;
    const int len = pdf_xref_len(ctx, m_document);
    std::vector<bool> reached(static_cast<size_t>(std::max(len, 0)), false);
    std::vector<int> pending;
    auto mark = [&](int num) {
        if (auto kept = m_sameAs.find(num); kept != m_sameAs.end())
            num = kept->second;
        if (num > 0 && num < len && !reached[static_cast<size_t>(num)]) {
            reached[static_cast<size_t>(num)] = true;
            pending.push_back(num);
        }
    };
    auto reach = [&](pdf_obj* obj) {
        std::vector<int> refs;
        collectReferences(ctx, resolved(ctx, obj), 0, refs);
        for (int num : refs)
            mark(num);
    };
    if (m_signatureNum > 0)
        mark(m_signatureNum);
    reach(pdf_trailer(ctx, m_document));
    while (!pending.empty()) {
        const int num = pending.back();
        pending.pop_back();
        const bool wasCached = heldInMemory(ctx, m_document, num);
        pdf_obj* obj = loadObject(ctx, m_document, num);
        if (!obj) {
            if (!inFile(m_document, num))
                return;  // what it refers to is unknown: everything goes out
            continue;  // unreadable in the file: the update does not write it, so it leads nowhere new
        }
        reach(obj);
        pdf_drop_obj(ctx, obj);
        if (!wasCached)
            unloadObject(ctx, m_document, num);
    }
    for (int num : fresh)
        if (!reached[static_cast<size_t>(num)])
            m_leftOut.insert(num);
    for (int num : roots)
        if (!reached[static_cast<size_t>(num)])
            m_leftOut.insert(num);
}

// A complete file carries only what its trailer reaches (the catalogue, the information
// dictionary, the security dictionary), as qpdf and `mutool clean -gg` write it: what the file
// held unreferenced and what an edit cut loose (an old content stream, a picture or form replaced
// by a redaction) stays out. A reference to an object stored once leads to the one kept.
void VTQPDFCreator::planReachable()
{
    fz_context* ctx = m_ctx;
    const int len = pdf_xref_len(ctx, m_document);
    m_reached.assign(static_cast<size_t>(std::max(len, 0)), false);
    std::vector<int> pending;
    auto mark = [&](int num) {
        if (auto kept = m_sameAs.find(num); kept != m_sameAs.end())
            num = kept->second;
        if (num > 0 && num < len && !m_reached[num]) {
            m_reached[num] = true;
            pending.push_back(num);
        }
    };
    std::vector<int> refs;
    collectReferences(ctx, pdf_trailer(ctx, m_document), 0, refs);
    for (int num : refs)
        mark(num);
    if (m_signatureNum > 0)
        mark(m_signatureNum);
    while (!pending.empty()) {
        const int num = pending.back();
        pending.pop_back();
        const bool wasCached = heldInMemory(ctx, m_document, num);
        pdf_obj* obj = loadObject(ctx, m_document, num);
        if (!obj)
            continue;  // unreadable: written as nothing, so it leads nowhere
        // A page the tree no longer holds (removed, kept for undo) is not written, nor what only
        // it uses: whatever else still names it names nothing.
        if (!m_removed.tree.empty() && !m_removed.tree.count(num) && isType(ctx, obj, PDF_NAME(Page))) {
            m_gone.insert(num);
            pdf_drop_obj(ctx, obj);
            continue;
        }
        refs.clear();
        collectReferences(ctx, resolved(ctx, obj), 0, refs, editsOf(num));
        pdf_drop_obj(ctx, obj);
        if (!wasCached)
            unloadObject(ctx, m_document, num);
        for (int ref : refs)
            mark(ref);
    }
    for (int num : m_gone)
        m_reached[static_cast<size_t>(num)] = false;
}

// A complete file carries no signature: its bytes are not the signed ones. An update keeps
// every entry, so that the signatures of the bytes before it stay valid.
void VTQPDFCreator::planEdits()
{
    m_editsByObject.clear();
    m_edits = m_incremental ? std::vector<VTQEntryEdit>{} : VTQSignatureValueEdits(m_ctx, m_document);
    // What leads to pages out of the tree stays out of a complete file, and out of an update
    // once the tree changed in this session (the objects it changes go into the update).
    m_removed = VTQRemovedPageEdits();
    if (!m_incremental || pageTreeChanged())
        m_removed = VTQFindRemovedPageEdits(m_ctx, m_document);
    m_gone = m_removed.pages;
    for (VTQEntryEdit& edit : m_removed.edits)
        m_edits.push_back(std::move(edit));
    m_removed.edits.clear();
    for (const VTQEntryEdit& edit : m_edits)
        m_editsByObject[edit.num].push_back(&edit);
}

bool VTQPDFCreator::pageTreeChanged() const
{
    fz_context* ctx = m_ctx;
    for (uint32_t num : changedObjects(ctx, m_document, pdf_xref_len(ctx, m_document))) {
        pdf_obj* obj = loadObject(ctx, m_document, static_cast<int>(num));
        const bool node = obj && isType(ctx, obj, PDF_NAME(Pages));
        pdf_drop_obj(ctx, obj);
        if (node)
            return true;
    }
    return false;
}

const std::vector<const VTQEntryEdit*>* VTQPDFCreator::editsOf(int num) const
{
    const auto found = m_editsByObject.find(num);
    return found == m_editsByObject.end() ? nullptr : &found->second;
}

bool VTQPDFCreator::run()
{
    fz_context* ctx = m_ctx;
    if (m_incremental && !m_haveBase)
        return false;
    if (!m_incremental)
        m_savedOffset = 0;
    m_lastObjNum = static_cast<uint32_t>(pdf_xref_len(ctx, m_document) - 1);
    initID();
    if (!setUpEncryption())
        return false;
    planStoreOnce();
    planEdits();
    if (!m_incremental)
        planReachable();
    // A document that declares a version below 1.5 (a PDF/A-1 conversion sets 1.4) is written
    // without object streams even when its source had them.
    const int declared = m_fileVersion ? m_fileVersion : pdf_version(ctx, m_document);
    m_packObjects = !m_incremental && !(m_fileVersion && m_fileVersion < 15) &&
                    (m_forcePack || (sourceHasObjectStreams() && declared >= 15));
    if (!m_incremental && !writeHeader())
        return false;
    if (!writeObjects())
        return false;
    if (m_incremental && m_objectOffsets.empty())
        return true;  // nothing changed: nothing to append
    return writeXrefAndTrailer();
}

bool VTQPDFCreator::writeHeader()
{
    int version = m_fileVersion ? m_fileVersion : pdf_version(m_ctx, m_document);
    if (version < 10 || version > 29)
        version = 17;
    if (m_packObjects && version < 15)
        version = 15;  // object and cross-reference streams
    // Crypt filters need 1.5 (RC4 by filter), 1.6 (AES-128) and 1.7 (AES-256).
    if (m_encryptDict) {
        const int v = pdf_dict_get_int(m_ctx, m_encryptDict, PDF_NAME(V));
        const int needed = v >= 5 ? 17 : (v == 4 ? (m_security.streams == VTQSecurity::AESV2 ? 16 : 15) : 10);
        if (version < needed)
            version = needed;
    }
    char header[32];
    snprintf(header, sizeof header, "%%PDF-%d.%d\r\n%%\xA1\xB3\xC5\xD7\r\n", version / 10, version % 10);
    return m_archive->write(header, strlen(header));
}

bool VTQPDFCreator::writeObjects()
{
    fz_context* ctx = m_ctx;
    const int len = pdf_xref_len(ctx, m_document);
    if (m_incremental) {
        std::vector<uint32_t> changed = changedObjects(ctx, m_document, len);
        // Objects written otherwise than the file holds them go into the update too.
        for (const auto& [num, edits] : m_editsByObject)
            if (num > 0 && num < len)
                changed.push_back(static_cast<uint32_t>(num));
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        // The update starts on a line of its own, whatever the file ends with, once it is sure to
        // carry something.
        bool started = false;
        const auto start = [&] { return std::exchange(started, true) || m_archive->write("\r\n", 2); };
        // Numbers made in this session and left out: listed free only in an update that carries
        // something else, whose table they would leave a gap in; alone they are no change.
        std::vector<std::pair<uint32_t, int>> unused;
        for (uint32_t num : changed) {
            int gen = 0;
            const char type = entryOf(ctx, m_document, static_cast<int>(num), &gen);
            // Left out: not in the update either. One made in this session is listed free, so
            // that the file keeps nothing nothing refers to (a face an edit brought, the edit
            // undone since, which an update may have carried before) and its table has no gap
            // under its size, where MuPDF finds no object at all. One the file held keeps the
            // entry it had, unless an update of this session carried it.
            if (m_leftOut.count(static_cast<int>(num))) {
                const auto carried = m_inUpdates.find(static_cast<int>(num));
                const bool made = !inFile(m_document, static_cast<int>(num));
                if (carried == m_inUpdates.end() && made) {
                    unused.emplace_back(num, gen);
                } else if (carried != m_inUpdates.end() && carried->second != "free") {
                    if (!start())
                        return false;
                    m_objectOffsets[num] = {-1, gen};
                    m_newObjNums.push_back(num);
                    m_carried[static_cast<int>(num)] = "free";
                }
                continue;
            }
            if (standsAsRead(static_cast<int>(num), gen))
                continue;
            if (type == 'f' || type == 0) {
                m_objectOffsets[num] = {-1, gen};  // deleted in this session
                m_newObjNums.push_back(num);
                m_carried[static_cast<int>(num)] = "free";
                continue;
            }
            pdf_obj* obj = objectToWrite(static_cast<int>(num));
            if (!obj)
                continue;
            const bool written = start() && writeObject(static_cast<int>(num), gen, obj, false);
            pdf_drop_obj(ctx, obj);
            if (!written)
                return false;
            m_newObjNums.push_back(num);
            // What this file writes otherwise than the document holds it is not known again.
            m_carried[static_cast<int>(num)] = editsOf(static_cast<int>(num)) || (m_cuts && m_cuts->Find(static_cast<int>(num)))
                                                   ? std::string() : heldForm(ctx, m_document, static_cast<int>(num), comparing(ctx, static_cast<int>(num), gen, m_sameAs, m_gone));
        }
        if (m_objectOffsets.empty())
            return true;
        for (const auto& [num, gen] : unused) {
            m_objectOffsets[num] = {-1, gen};
            m_newObjNums.push_back(num);
            m_carried[static_cast<int>(num)] = "free";
        }
        std::sort(m_newObjNums.begin(), m_newObjNums.end());
        return start();
    }

    for (int num = 1; num < len; ++num) {
        int gen = 0;
        const char type = entryOf(ctx, m_document, num, &gen);
        // What is not written is listed as free, so that the table has no hole and its free list
        // runs through every unused number; an object given up is reused one generation on.
        const int freedGen = type == 'f' || type == 0 || gen >= 65535 ? gen : gen + 1;
        auto leaveOut = [&] { m_objectOffsets[static_cast<uint32_t>(num)] = {-1, freedGen}; };
        if (type == 'f' || type == 0 || !m_reached[num]) {
            leaveOut();
            continue;
        }
        const bool wasCached = heldInMemory(ctx, m_document, num);
        pdf_obj* obj = objectToWrite(num);
        if (!obj) {
            leaveOut();  // an object that cannot be read
            continue;
        }
        // Cross-reference and object streams of the source are replaced by the new table and
        // the objects they held; the old security dictionary is written only when kept.
        const bool skip = isType(ctx, obj, PDF_NAME(XRef)) || isType(ctx, obj, PDF_NAME(ObjStm)) ||
                          (num == m_sourceEncryptNum && !m_keepSourceEncrypt);
        if (skip)
            leaveOut();
        // Streams, objects of a later generation and the security dictionary stay on their own.
        const bool pack = !skip && m_packObjects && gen == 0 && num != m_sourceEncryptNum && num != m_signatureNum &&
                          !isStreamNumber(ctx, m_document, num);
        const bool written = skip || (pack ? packObject(static_cast<uint32_t>(num), obj)
                                           : writeObject(num, gen, obj, m_keepSourceEncrypt && num == m_sourceEncryptNum));
        pdf_drop_obj(ctx, obj);
        if (!wasCached)
            unloadObject(ctx, m_document, num);
        if (!written)
            return false;
    }
    if (!flushPacked())
        return false;
    // A new security dictionary gets the next free number.
    if (m_encryptDict && !m_keepSourceEncrypt) {
        m_lastObjNum += 1;
        m_encryptNum = static_cast<int>(m_lastObjNum);
        if (!writeObject(m_encryptNum, 0, m_encryptDict, true))
            return false;
    }
    return true;
}

bool VTQPDFCreator::standsAsRead(int num, int gen) const
{
    // What this file writes otherwise than the document holds it always goes out.
    if (editsOf(num) || (m_cuts && m_cuts->Find(num)) || num == m_signatureNum)
        return false;
    // Carried by an update before: the file holds what that update wrote.
    if (const auto carried = m_inUpdates.find(num); carried != m_inUpdates.end())
        return !carried->second.empty() && carried->second == heldForm(m_ctx, m_document, num, comparing(m_ctx, num, gen, m_sameAs, m_gone));
    int now = 0;
    const char type = entryOf(m_ctx, m_document, num, &now);
    return (type == 'n' || type == 'o') && holdsAsRead(m_ctx, m_document, num, comparing(m_ctx, num, gen, m_sameAs, m_gone));
}

pdf_obj* VTQPDFCreator::objectToWrite(int num)
{
    if (const VTQWholeFaceCuts::Object* cut = m_cuts ? m_cuts->Find(num) : nullptr)
        return pdf_keep_obj(m_ctx, cut->dict);
    return loadObject(m_ctx, m_document, num);
}

bool VTQPDFCreator::sourceHasObjectStreams() const
{
    const int len = pdf_xref_len(m_ctx, m_document);
    for (int num = 1; num < len; ++num) {
        int gen = 0;
        if (entryOf(m_ctx, m_document, num, &gen) == 'o')
            return true;
    }
    return false;
}

bool VTQPDFCreator::packObject(uint32_t num, pdf_obj* object)
{
    // Inside an object stream strings are in clear: the stream is encrypted as a whole.
    std::string text;
    PrintContext pc{m_ctx, nullptr, static_cast<int>(num), 0, &m_sameAs, editsOf(static_cast<int>(num))};
    pc.gone = &m_gone;
    if (!appendObject(text, object, pc, 0))
        return false;
    m_pending.emplace_back(num, std::move(text));
    return m_pending.size() < kObjectsPerStream || flushPacked();
}

bool VTQPDFCreator::flushPacked()
{
    if (m_pending.empty())
        return true;
    const uint32_t streamNum = ++m_lastObjNum;
    std::string offsets;
    std::string bodies;
    for (size_t i = 0; i < m_pending.size(); ++i) {
        offsets += std::to_string(m_pending[i].first) + " " + std::to_string(bodies.size()) + " ";
        bodies += m_pending[i].second;
        // A body such as `true` or `5 0 R` would otherwise run into the next.
        bodies += '\n';
        m_packed[m_pending[i].first] = {streamNum, static_cast<uint32_t>(i)};
    }
    std::string data;
    if (!VTQDeflate(offsets + bodies, data, VTQDeflateEffort::Default))
        return false;
    if (m_security.active())
        data = vtq::security::encrypt(m_security, m_security.streams, static_cast<int>(streamNum), 0, data);
    const std::string head = std::to_string(streamNum) + " 0 obj\r\n<</Type/ObjStm/N " +
                             std::to_string(m_pending.size()) + "/First " + std::to_string(offsets.size()) +
                             "/Filter/FlateDecode/Length " + std::to_string(data.size()) + ">>\r\nstream\r\n";
    m_pending.clear();
    m_objectOffsets[streamNum] = {m_archive->position() + m_savedOffset, 0};
    return m_archive->write(head) && m_archive->write(data) && m_archive->write("\r\nendstream\r\nendobj\r\n");
}

bool VTQPDFCreator::writeObject(int num, int gen, pdf_obj* object, bool isEncryptDict)
{
    fz_context* ctx = m_ctx;
    const bool encrypting = m_security.active() && !isEncryptDict;
    PrintContext pc{ctx, encrypting ? &m_security : nullptr, num, gen, &m_sameAs, editsOf(num)};
    pc.gone = &m_gone;
    std::string text = std::to_string(num) + " " + std::to_string(gen) + " obj\r\n";
    const bool isStream = !isEncryptDict && isStreamNumber(ctx, m_document, num);
    if (!isStream && num == m_signatureNum && m_signatureBytes > 0 && pdf_is_dict(ctx, resolved(ctx, object))) {
        // The other entries go through the ordinary printer (and are encrypted as usual); the
        // placeholder closes the dictionary.
        pdf_obj* dict = resolved(ctx, object);
        text += "<<";
        const int n = pdf_dict_len(ctx, dict);
        for (int i = 0; i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, dict, i);
            if (!pdf_is_name(ctx, key) || pdf_name_eq(ctx, key, PDF_NAME(ByteRange)) ||
                pdf_name_eq(ctx, key, PDF_NAME(Contents)))
                continue;
            appendName(text, pdf_to_name(ctx, key));
            text += ' ';
            if (!appendObject(text, pdf_dict_get_val(ctx, dict, i), pc, 1))
                return false;
        }
        const int64_t at = m_archive->position() + m_savedOffset + static_cast<int64_t>(text.size());
        text += "/ByteRange[ 2147483647 2147483647 2147483647 2147483647]/Contents<";
        text.append(static_cast<size_t>(m_signatureBytes) * 2, '0');
        text += ">>>\r\nendobj\r\n";
        m_signatureOffset = at;
    } else if (!isStream) {
        if (!appendObject(text, object, pc, 0))
            return false;
        text += "\r\nendobj\r\n";
    } else {
        std::string data;
        if (const VTQWholeFaceCuts::Object* cut = m_cuts ? m_cuts->Find(num) : nullptr; cut && cut->stream)
            data = cut->data;
        else if (!rawStream(ctx, m_document, num, &data))
            data.clear();  // unreadable data: the object is kept with an empty stream
        // Data made in memory goes out encoded; data read from the file keeps its bytes.
        std::string filter;
        pdf_obj* dict = resolved(ctx, object);
        // The metadata packet stays plain: tools that read XMP from files unaided look for it so,
        // and PDF/A forbids a filter on it. Parameters without a filter (MuPDF leaves them on
        // the images it adds) describe nothing and give way to the encoder's.
        if (heldInMemory(ctx, m_document, num, true) && !pdf_dict_get(ctx, dict, PDF_NAME(Filter)) &&
            !isType(ctx, dict, PDF_NAME(Metadata)))
            compressNew(ctx, dict, data, filter);
        if (encrypting) {
            VTQSecurity::Method method = m_security.streams;
            if (isType(ctx, object, PDF_NAME(EmbeddedFile)))
                method = m_security.embeddedFiles;
            else if (isType(ctx, object, PDF_NAME(Metadata)) && !m_security.encryptMetadata)
                method = VTQSecurity::None;
            data = vtq::security::encrypt(m_security, method, num, gen, data);
        }
        if (!appendObject(text, resolved(ctx, object), pc, 0, PDF_NAME(Length),
                          filter.empty() ? nullptr : PDF_NAME(DecodeParms)) ||
            text.size() < 2)
            return false;
        text.resize(text.size() - 2);  // reopen the dictionary for its length
        text += filter + "/Length " + std::to_string(data.size()) + ">>\r\nstream\r\n";
        const int64_t position = m_archive->position();
        m_objectOffsets[static_cast<uint32_t>(num)] = {position + m_savedOffset, gen};
        return m_archive->write(text) && m_archive->write(data) && m_archive->write("\r\nendstream\r\nendobj\r\n");
    }
    m_objectOffsets[static_cast<uint32_t>(num)] = {m_archive->position() + m_savedOffset, gen};
    return m_archive->write(text);
}

bool VTQPDFCreator::writeXrefAndTrailer()
{
    fz_context* ctx = m_ctx;
    m_xrefStart = m_archive->position();
    const bool asStream = (m_incremental && m_baseXrefIsStream) || m_packObjects;
    pdf_obj* trailer = pdf_trailer(ctx, m_document);

    // The trailer entries the writer keeps: all but those it writes itself.
    std::string entries;
    {
        PrintContext pc{ctx, nullptr, 0, 0, &m_sameAs};
        static const char* const kSkipped[] = {"Encrypt", "Size", "Filter", "Index", "Length", "Prev",
                                               "W", "XRefStm", "ID", "DecodeParms", "Type"};
        const int n = pdf_dict_len(ctx, trailer);
        for (int i = 0; i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, trailer, i);
            if (!pdf_is_name(ctx, key))
                continue;
            bool skipped = false;
            for (const char* name : kSkipped)
                skipped = skipped || strcmp(pdf_to_name(ctx, key), name) == 0;
            if (skipped)
                continue;
            appendName(entries, pdf_to_name(ctx, key));
            entries += ' ';
            if (!appendObject(entries, pdf_dict_get_val(ctx, trailer, i), pc, 1))
                return false;
        }
        if (m_encryptDict) {
            if (m_encryptNum > 0) {
                const int gen = m_keepSourceEncrypt ? m_sourceEncryptGen : 0;
                entries += "/Encrypt " + std::to_string(m_encryptNum) + " " + std::to_string(gen) + " R";
            } else {
                entries += "/Encrypt ";
                if (!appendObject(entries, m_encryptDict, pc, 1))
                    return false;
            }
        }
        // An encrypted source without an identifier keeps none: its key was made without one.
        const bool sourceHasId = pdf_is_array(ctx, resolved(ctx, pdf_dict_get(ctx, trailer, PDF_NAME(ID))));
        if (!(m_keepSourceEncrypt && !sourceHasId)) {
            entries += "/ID[";
            appendHex(entries, m_id0);
            appendHex(entries, m_id1);
            entries += ']';
        }
        if (m_incremental)
            entries += "/Prev " + std::to_string(m_baseStartxref);
    }

    if (asStream) {
        const uint32_t streamNum = m_lastObjNum + 1;
        m_objectOffsets[streamNum] = {m_xrefStart + m_savedOffset, 0};
        m_newObjNums.push_back(streamNum);
        // Each entry: its type, then the position (type 1) or the object stream (type 2), then
        // the generation (type 0 and 1) or the index in the stream (type 2).
        struct Row {
            char type;
            uint64_t second;
            uint32_t third;
        };
        std::map<uint32_t, Row> rows;
        auto positioned = [&](uint32_t num) {
            const auto& [position, gen] = m_objectOffsets[num];
            rows[num] = position < 0 ? Row{0, 0, static_cast<uint32_t>(gen)}
                                     : Row{1, static_cast<uint64_t>(position), static_cast<uint32_t>(gen)};
        };
        if (m_incremental) {
            for (uint32_t num : m_newObjNums)
                positioned(num);
        } else {
            const std::map<uint32_t, uint32_t> nextFree = freeChain(m_objectOffsets);
            rows[0] = Row{0, nextFree.at(0), 65535};
            for (const auto& [num, place] : m_objectOffsets) {
                positioned(num);
                if (place.first < 0)
                    rows[num].second = nextFree.at(num);
            }
            for (const auto& [num, place] : m_packed)
                rows[num] = Row{2, place.first, place.second};
        }
        uint64_t largest = 0;
        for (const auto& [num, row] : rows)
            largest = std::max(largest, row.second);
        const int width = largest > 0xFFFFFFFFULL ? 8 : 4;
        std::string index;
        std::string data;
        int64_t runStart = -1;
        int64_t runEnd = -2;
        for (const auto& [num, row] : rows) {
            if (static_cast<int64_t>(num) != runEnd + 1) {
                if (runStart >= 0)
                    index += std::to_string(runStart) + " " + std::to_string(runEnd - runStart + 1) + " ";
                runStart = num;
            }
            runEnd = num;
            data.push_back(row.type);
            for (int b = width - 1; b >= 0; --b)
                data.push_back(static_cast<char>((row.second >> (8 * b)) & 0xFF));
            data.push_back(static_cast<char>((row.third >> 8) & 0xFF));
            data.push_back(static_cast<char>(row.third & 0xFF));
        }
        index += std::to_string(runStart) + " " + std::to_string(runEnd - runStart + 1);
        // A whole file's table is large enough to be worth compressing; an update's is a few rows.
        std::string filter;
        if (!m_incremental) {
            std::string packed;
            if (!VTQDeflate(data, packed, VTQDeflateEffort::Default))
                return false;
            data.swap(packed);
            filter = "/Filter/FlateDecode";
        }
        std::string text = std::to_string(streamNum) + " 0 obj\r\n<<" + entries + "/Size " +
                           std::to_string(streamNum + 1) + "/Type/XRef/W[1 " + std::to_string(width) +
                           " 2]/Index[" + index + "]" + filter + "/Length " + std::to_string(data.size()) +
                           ">>\r\nstream\r\n";
        if (!m_archive->write(text) || !m_archive->write(data) || !m_archive->write("\r\nendstream\r\nendobj\r\n"))
            return false;
    } else {
        std::string table = "xref\r\n";
        char entry[21];
        std::vector<uint32_t> numbers;
        std::map<uint32_t, uint32_t> nextFree;
        if (!m_incremental)
            nextFree = freeChain(m_objectOffsets);
        if (m_incremental) {
            numbers = m_newObjNums;
        } else {
            numbers.push_back(0);
            for (const auto& [num, place] : m_objectOffsets)
                numbers.push_back(num);
        }
        for (size_t i = 0; i < numbers.size();) {
            size_t j = i;
            while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
                ++j;
            table += std::to_string(numbers[i]) + " " + std::to_string(j - i + 1) + "\r\n";
            for (size_t k = i; k <= j; ++k) {
                const uint32_t num = numbers[k];
                bool ok = true;
                const auto next = nextFree.find(num);
                const int64_t link = next == nextFree.end() ? 0 : next->second;
                if (num == 0) {
                    ok = VTQFormatXrefEntry(link, 65535, 'f', entry);
                } else {
                    const auto& [position, gen] = m_objectOffsets[num];
                    // An update's deletion is one generation on; a complete file lists its own.
                    const int freeGen = m_incremental && gen < 65535 ? gen + 1 : gen;
                    ok = position < 0 ? VTQFormatXrefEntry(link, freeGen, 'f', entry)
                                      : VTQFormatXrefEntry(position, gen, 'n', entry);
                }
                if (!ok)
                    return false;  // an offset the table cannot hold
                table.append(entry, 20);
            }
            if (table.size() > kArchiveBuffer) {
                if (!m_archive->write(table))
                    return false;
                table.clear();
            }
            i = j + 1;
        }
        // One more than the highest number in use: for a full file the highest one written (the
        // source's number count may include streams that are not carried over).
        uint32_t size = m_objectOffsets.empty() ? 1 : m_objectOffsets.rbegin()->first + 1;
        if (m_incremental) {
            // The file's own count: the numbers the update leaves out are not counted.
            for (int i = m_document->num_incremental_sections; i < m_document->num_xref_sections; ++i)
                size = std::max(size, static_cast<uint32_t>(std::max(m_document->xref_sections[i].num_objects, 0)));
            // And what the earlier updates carry, which this one may leave out.
            if (!m_inUpdates.empty())
                size = std::max(size, static_cast<uint32_t>(m_inUpdates.rbegin()->first) + 1);
        }
        table += "trailer\r\n<<" + entries + "/Size " + std::to_string(size) + ">>\r\n";
        if (!m_archive->write(table))
            return false;
    }
    const std::string tail = "startxref\r\n" + std::to_string(m_xrefStart + m_savedOffset) + "\r\n%%EOF\r\n";
    return m_archive->write(tail);
}

int WriteBlock(FPDF_FILEWRITE* record, const void* data, unsigned long size)
{
    auto* write = reinterpret_cast<VTQFileWrite*>(record);
    if (!write || !write->file || (!data && size))
        return 0;
    return fwrite(data, 1, size, write->file) == size ? 1 : 0;
}

unsigned long GetBlock(void* param, unsigned long position, unsigned char* buffer, unsigned long size)
{
    FILE* file = static_cast<FILE*>(param);
    if (!file || !buffer)
        return 0;
    return static_cast<unsigned long>(fread(buffer, 1, size, file));
}
