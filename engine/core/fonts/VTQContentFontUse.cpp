#include "core/fonts/VTQContentFontUse.h"

#include "core/content/VTQContentNumbers.h"
#include "core/content/VTQContentTokenizer.h"
#include "core/content/VTQNumberText.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

using vtq::guarded;

namespace {

constexpr int kMaxFormDepth = 32;

// The values of hexadecimal digits, -1 for any other byte.
struct HexDigits {
    std::array<int8_t, 256> value{};
    constexpr HexDigits()
    {
        for (int c = 0; c < 256; ++c)
            value[size_t(c)] = -1;
        for (int c = '0'; c <= '9'; ++c)
            value[size_t(c)] = int8_t(c - '0');
        for (int c = 'a'; c <= 'f'; ++c)
            value[size_t(c)] = value[size_t(c - 'a' + 'A')] = int8_t(c - 'a' + 10);
    }
};
constexpr HexDigits kHex;

inline int hexValue(unsigned char c) { return kHex.value[c]; }

enum class TokenType { Number, Name, String, HexString, ArrayOpen, ArrayClose, DictOpen, DictClose, Other };

inline bool isString(TokenType type) { return type == TokenType::String || type == TokenType::HexString; }

// An operand as it stands in the stream: numbers, names and strings are decoded only when an
// operator takes them.
struct Token {
    TokenType type = TokenType::Other;
    size_t begin = 0;
    size_t end = 0;
    std::string_view raw;  // a name without its slash; a string with its delimiters
};

// An operator of up to two characters as one number, 0 for a longer one: compared at once.
constexpr unsigned operatorKey(std::string_view op)
{
    if (op.empty() || op.size() > 2)
        return 0;
    return (unsigned(static_cast<unsigned char>(op[0])) << 8) | (op.size() == 2 ? static_cast<unsigned char>(op[1]) : 0u);
}

// A plain decimal; anything else through the engine's number reader.
float parseNumber(const char* s, size_t length)
{
    size_t i = 0;
    bool negative = false;
    if (i < length && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    double value = 0;
    while (i < length && s[i] >= '0' && s[i] <= '9')
        value = value * 10 + (s[i++] - '0');
    if (i < length && s[i] == '.') {
        double scale = 0.1;
        for (++i; i < length && s[i] >= '0' && s[i] <= '9'; ++i, scale *= 0.1)
            value += (s[i] - '0') * scale;
    }
    if (i < length)
        return (float)vtq::readNumber(std::string_view(s, length));
    return float(negative ? -value : value);
}

}  // namespace

// The part of the graphics state that text showing depends on.
struct VTQContentFontUse::State {
    pdf_obj* font = nullptr;  // resolved font dictionary
    pdf_font_desc* desc = nullptr;
    float size = 0;
    float charSpace = 0;
    float wordSpace = 0;
    // Inside a form: what still comes from whoever draws it.
    bool fontInherited = false;
    bool charSpaceInherited = false;
    bool wordSpaceInherited = false;
};

namespace {

// An operand of a showing operator: a number, or a string whose bytes are at [offset, offset +
// length) of its stream's `strings`.
struct Item {
    bool isString = false;
    float number = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
};

}  // namespace

// A font name of Tf, or a showing operator with its operands, at [begin, end) of the stream.
struct VTQContentFontUse::Event {
    bool show = false;
    size_t begin = 0;
    size_t end = 0;
    pdf_obj* font = nullptr;
    pdf_font_desc* desc = nullptr;
    float size = 0;
    float charSpace = 0;
    float wordSpace = 0;
    char op = 0;          // 'j' Tj, 'J' TJ, '\'' and '"'
    // Its operands, at [firstItem, firstItem + itemCount) of the stream's `items`.
    uint32_t firstItem = 0;
    uint32_t itemCount = 0;
};

struct VTQContentFontUse::Stream {
    pdf_obj* object = nullptr;  // kept
    fz_buffer* buffer = nullptr;  // the decoded content, kept
    std::string_view data;        // its bytes
    std::vector<Event> events;
    // The operands of the showing operators, their strings decoded one after the other.
    std::vector<Item> items;
    std::string strings;
};

struct VTQContentFontUse::Holder {
    pdf_obj* dict = nullptr;       // the page dictionary or the form stream, kept
    pdf_obj* resources = nullptr;  // the resources its content names, borrowed
    bool page = false;
    bool entersForms = true;
    bool incomplete = false;  // a stream that could not be read: its text stays as it is
    std::vector<Stream> streams;
    // A form: the text state it was first drawn with, and the fonts it shows with some of it.
    State initial;
    bool showsInheritedFont = false;
    std::set<pdf_obj*> inheritedSpacingFonts;
};

VTQContentFontUse::VTQContentFontUse(fz_context* ctx, pdf_document* doc) : m_ctx(ctx), m_doc(doc) {}

VTQContentFontUse::~VTQContentFontUse()
{
    for (auto& holder : m_holders) {
        for (auto& stream : holder->streams) {
            pdf_drop_obj(m_ctx, stream.object);
            fz_drop_buffer(m_ctx, stream.buffer);
        }
        pdf_drop_obj(m_ctx, holder->dict);
    }
    for (auto& [dict, desc] : m_fonts)
        pdf_drop_font(m_ctx, desc);
}

pdf_font_desc* VTQContentFontUse::load(pdf_obj* font)
{
    const auto known = m_fonts.find(font);
    if (known != m_fonts.end())
        return known->second;
    pdf_font_desc* volatile desc = nullptr;
    if (!guarded(m_ctx, [&] { desc = pdf_load_font(m_ctx, m_doc, nullptr, font); }))
        desc = nullptr;
    if (desc && !desc->encoding) {
        pdf_drop_font(m_ctx, desc);
        desc = nullptr;
    }
    m_fonts[font] = desc;
    return desc;
}

void VTQContentFontUse::ReadPage(pdf_obj* page, const ShowVisitor& visit)
{
    auto holder = std::make_unique<Holder>();
    holder->page = true;
    pdf_obj* volatile contents = nullptr;
    pdf_obj* volatile resources = nullptr;
    if (!guarded(m_ctx, [&] {
            contents = pdf_dict_get(m_ctx, page, PDF_NAME(Contents));
            resources = pdf_dict_get_inheritable(m_ctx, page, PDF_NAME(Resources));
        }))
        return;
    holder->dict = pdf_keep_obj(m_ctx, page);
    holder->resources = resources;
    Holder* raw = holder.get();
    m_holders.push_back(std::move(holder));
    State state;
    readHolder(raw, contents, state, visit, 0);
}

void VTQContentFontUse::ReadAppearance(pdf_obj* form, const ShowVisitor& visit)
{
    State state;
    readFormXObject(form, nullptr, state, visit, 0, false);
}

void VTQContentFontUse::readHolder(Holder* holder, pdf_obj* contents, State& state, const ShowVisitor& visit, int depth)
{
    if (pdf_is_array(m_ctx, contents)) {
        for (int i = 0, n = pdf_array_len(m_ctx, contents); i < n; ++i)
            readStream(holder, pdf_array_get(m_ctx, contents, i), state, visit, depth);
    } else {
        readStream(holder, contents, state, visit, depth);
    }
}

void VTQContentFontUse::readFormXObject(pdf_obj* form, pdf_obj* callerResources, State& caller,
                                        const ShowVisitor& visit, int depth, bool entersForms)
{
    if (depth > kMaxFormDepth || !pdf_is_stream(m_ctx, form))
        return;
    const int num = pdf_to_num(m_ctx, form);
    if (num > 0) {
        const auto seen = m_forms.find(num);
        if (seen != m_forms.end()) {
            // Read once; drawn again with other text state, what it took from the first drawing
            // no longer holds.
            Holder* holder = seen->second;
            const State& first = holder->initial;
            if (holder->showsInheritedFont && (caller.font != first.font || caller.size != first.size) && caller.font)
                m_unmovable.insert(caller.font);
            if (caller.charSpace != first.charSpace || caller.wordSpace != first.wordSpace)
                m_unmovable.insert(holder->inheritedSpacingFonts.begin(), holder->inheritedSpacingFonts.end());
            return;
        }
    }
    auto holder = std::make_unique<Holder>();
    pdf_obj* volatile resources = nullptr;
    if (!guarded(m_ctx, [&] { resources = pdf_dict_get(m_ctx, form, PDF_NAME(Resources)); }))
        return;
    holder->dict = pdf_keep_obj(m_ctx, form);
    holder->resources = pdf_is_dict(m_ctx, resources) ? resources : callerResources;
    holder->initial = caller;
    holder->entersForms = entersForms;
    Holder* raw = holder.get();
    m_holders.push_back(std::move(holder));
    if (num > 0)
        m_forms[num] = raw;
    State state = caller;
    state.fontInherited = state.charSpaceInherited = state.wordSpaceInherited = true;
    readHolder(raw, form, state, visit, depth);
}

namespace {

// Appends the bytes of a literal string token, its parentheses and escapes taken off.
void decodeLiteral(std::string_view raw, std::string& out)
{
    const size_t n = raw.size() >= 2 && raw.back() == ')' ? raw.size() - 1 : raw.size();
    size_t p = 1;
    while (p < n) {
        size_t run = p;
        while (run < n && raw[run] != '\\')
            ++run;
        out.append(raw, p, run - p);
        p = run;
        if (p + 1 >= n)
            break;
        const char d = raw[p + 1];
        p += 2;
        switch (d) {
        case 'n': out += '\n'; continue;
        case 'r': out += '\r'; continue;
        case 't': out += '\t'; continue;
        case 'b': out += '\b'; continue;
        case 'f': out += '\f'; continue;
        case '\r':
            if (p < n && raw[p] == '\n')
                ++p;
            continue;
        case '\n': continue;
        default: break;
        }
        if (d >= '0' && d <= '7') {
            int value = d - '0';
            for (int k = 0; k < 2 && p < n && raw[p] >= '0' && raw[p] <= '7'; ++k)
                value = value * 8 + (raw[p++] - '0');
            out += char(value & 0xFF);
            continue;
        }
        out += d;
    }
}

// Appends the bytes of a hexadecimal string token; a last odd digit counts as followed by 0.
void decodeHex(std::string_view raw, std::string& out)
{
    const size_t at = out.size();
    out.resize(at + raw.size() / 2);
    char* w = out.data() + at;
    const auto* s = reinterpret_cast<const unsigned char*>(raw.data());
    const size_t n = raw.size();
    size_t p = 1;
    // Pairs of digits, the usual case, two at a time.
    while (p + 1 < n) {
        const int a = hexValue(s[p]);
        const int b = hexValue(s[p + 1]);
        if ((a | b) < 0)
            break;
        *w++ = char(a * 16 + b);
        p += 2;
    }
    int high = -1;
    for (; p < n; ++p) {
        const int v = hexValue(s[p]);
        if (v < 0)
            continue;
        if (high < 0) {
            high = v;
        } else {
            *w++ = char(high * 16 + v);
            high = -1;
        }
    }
    if (high >= 0)
        *w++ = char(high * 16);
    out.resize(size_t(w - out.data()));
}

// Decodes the character at `s` as the page-object model does; the bytes it took, 0 at the end.
int decodeChar(pdf_font_desc* font, const unsigned char* s, const unsigned char* end, VTQContentFontUse::Char& ch)
{
    unsigned int code = 0;
    const int used = pdf_decode_cmap(font->encoding, const_cast<unsigned char*>(s), const_cast<unsigned char*>(end), &code);
    if (used <= 0)
        return 0;
    ch.code = code;
    ch.codeBytes = used;
    ch.cid = std::max(0, pdf_lookup_cmap(font->encoding, code));
    int ucs[VTQUnicode::kMax * 4] = {};
    int count = font->to_unicode ? pdf_lookup_cmap_full(font->to_unicode, unsigned(ch.cid), ucs) : 0;
    if (count <= 0 && size_t(ch.cid) < font->cid_to_ucs_len && font->cid_to_ucs[ch.cid] != 0 &&
        font->cid_to_ucs[ch.cid] != 0xFFFD) {
        ucs[0] = font->cid_to_ucs[ch.cid];
        count = 1;
    }
    ch.unicode.assign(ucs, ucs + std::clamp(count, 0, VTQUnicode::kMax));
    return used;
}

}  // namespace

// The characters of one font, decoded once: a one-byte font keeps a table of its 256 codes.
struct VTQContentFontUse::Decoder {
    pdf_font_desc* font = nullptr;
    bool oneByte = false;
    std::array<Char, 256> table;
    std::array<bool, 256> decoded{};
    std::array<bool, 256> seen{};
    std::set<uint32_t> seenCodes;  // of a font with longer codes

    explicit Decoder(pdf_font_desc* desc) : font(desc)
    {
        const pdf_cmap* cmap = desc->encoding;
        oneByte = cmap->codespace_len == 1 && cmap->codespace[0].n == 1 && cmap->codespace[0].low == 0 &&
                  cmap->codespace[0].high == 255;
    }
    const Char& at(unsigned char byte)
    {
        if (!decoded[byte]) {
            decodeChar(font, &byte, &byte + 1, table[byte]);
            decoded[byte] = true;
        }
        return table[byte];
    }
    // Calls `first` with each character of `bytes` whose code was not seen before; returns
    // whether `bytes` holds any character.
    template <typename First>
    bool forEachNew(std::string_view bytes, First&& first)
    {
        const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* end = s + bytes.size();
        if (oneByte) {
            for (; s < end; ++s) {
                if (!seen[*s]) {
                    seen[*s] = true;
                    first(at(*s));
                }
            }
            return !bytes.empty();
        }
        bool any = false;
        Char ch;
        while (s < end) {
            const int used = decodeChar(font, s, end, ch);
            if (used <= 0)
                break;
            s += used;
            any = true;
            if (seenCodes.insert(ch.code).second)
                first(ch);
        }
        return any;
    }
};

VTQContentFontUse::Decoder& VTQContentFontUse::decoder(pdf_font_desc* desc)
{
    auto& slot = m_decoders[desc];
    if (!slot)
        slot = std::make_unique<Decoder>(desc);
    return *slot;
}

void VTQContentFontUse::readStream(Holder* holder, pdf_obj* object, State& state, const ShowVisitor& visit, int depth)
{
    if (!pdf_is_stream(m_ctx, object))
        return;
    fz_buffer* volatile buffer = nullptr;
    if (!guarded(m_ctx, [&] { buffer = pdf_load_stream(m_ctx, object); }) || !buffer) {
        holder->incomplete = true;
        return;
    }
    holder->streams.emplace_back();
    const size_t index = holder->streams.size() - 1;
    {
        Stream& stream = holder->streams.back();
        stream.object = pdf_keep_obj(m_ctx, object);
        stream.buffer = buffer;
        unsigned char* bytes = nullptr;
        const size_t length = fz_buffer_storage(m_ctx, buffer, &bytes);
        stream.data = std::string_view(reinterpret_cast<const char*>(bytes), length);
    }

    std::vector<State> saved;
    // The operands so far; their slots are used again, so that their strings keep their room.
    std::vector<Token> operands;
    size_t used = 0;
    size_t p = 0;
    int nesting = 0;  // arrays and dictionaries open
    pdf_obj* resources = holder->resources;

    // A named resource, resolved unless it is a stream (MuPDF knows a stream by its reference);
    // its object number in `num`. Each name is looked up once.
    std::map<std::pair<pdf_obj*, std::string>, std::pair<pdf_obj*, int>> named;
    auto resource = [&](pdf_obj* kind, const std::string& name, int* num = nullptr) -> pdf_obj* {
        auto [known, added] = named.try_emplace({kind, name});
        if (added) {
            pdf_obj* volatile found = nullptr;
            volatile int number = 0;
            guarded(m_ctx, [&] {
                pdf_obj* entry = pdf_dict_gets(m_ctx, pdf_dict_get(m_ctx, resources, kind), name.c_str());
                number = pdf_is_indirect(m_ctx, entry) ? pdf_to_num(m_ctx, entry) : 0;
                found = pdf_is_stream(m_ctx, entry) ? entry : pdf_resolve_indirect(m_ctx, entry);
            });
            known->second = {found, number};
        }
        if (num)
            *num = known->second.second;
        return known->second.first;
    };
    auto setFont = [&](pdf_obj* font, int num, float size) {
        if (font && num > 0)
            m_fontNumbers[font] = num;
        state.font = font;
        state.desc = font ? load(font) : nullptr;
        state.size = size;
        state.fontInherited = false;
    };
    auto show = [&](char op, size_t first, size_t stringAt) {
        // `first` is the first operand used, `stringAt` the first string or the array's start.
        if (!state.desc || !state.font)
            return;
        if (state.fontInherited) {
            m_unmovable.insert(state.font);
            holder->showsInheritedFont = true;
        }
        if (state.charSpaceInherited || state.wordSpaceInherited)
            holder->inheritedSpacingFonts.insert(state.font);
        Event event;
        event.show = true;
        event.begin = operands[first].begin;
        event.end = p;
        event.font = state.font;
        event.desc = state.desc;
        event.size = state.size;
        event.charSpace = state.charSpace;
        event.wordSpace = state.wordSpace;
        event.op = op;
        // The operands go to the stream's lists; a show that draws nothing takes them out again.
        Stream& stream = holder->streams[index];
        const size_t itemsBefore = stream.items.size();
        const size_t stringsBefore = stream.strings.size();
        event.firstItem = uint32_t(itemsBefore);
        // The visitor hears of each code of a font once.
        m_chars.clear();
        bool any = false;
        Decoder& codes = decoder(state.desc);
        for (size_t k = stringAt; k < used; ++k) {
            const Token& t = operands[k];
            Item item;
            if (isString(t.type)) {
                const size_t at = stream.strings.size();
                if (t.type == TokenType::String)
                    decodeLiteral(t.raw, stream.strings);
                else
                    decodeHex(t.raw, stream.strings);
                item.isString = true;
                item.offset = uint32_t(at);
                item.length = uint32_t(stream.strings.size() - at);
                if (codes.forEachNew(std::string_view(stream.strings).substr(at),
                                     [&](const Char& ch) { m_chars.push_back(ch); }))
                    any = true;
            } else if (t.type == TokenType::Number) {
                item.number = parseNumber(t.raw.data(), t.raw.size());
            } else {
                continue;
            }
            stream.items.push_back(item);
        }
        if (!any) {
            stream.items.resize(itemsBefore);
            stream.strings.resize(stringsBefore);
            return;
        }
        event.itemCount = uint32_t(stream.items.size() - itemsBefore);
        if (!m_chars.empty())
            visit(state.font, state.desc, m_chars);
        stream.events.push_back(event);
    };
    auto lastOf = [&](TokenType type) -> long {
        for (long k = long(used) - 1; k >= 0; --k)
            if (operands[size_t(k)].type == type)
                return k;
        return -1;
    };

    VTQContentTokenizer lexer(holder->streams[index].data);
    for (auto next = lexer.next(); next.kind != VTQContentTokenizer::End; next = lexer.next()) {
        p = next.end;
        if (used == operands.size())
            operands.emplace_back();
        Token& token = operands[used++];
        token.begin = next.begin;
        token.end = next.end;
        token.raw = next.text;
        switch (next.kind) {
        case VTQContentTokenizer::ArrayOpen: token.type = TokenType::ArrayOpen; ++nesting; break;
        case VTQContentTokenizer::DictOpen: token.type = TokenType::DictOpen; ++nesting; break;
        case VTQContentTokenizer::ArrayClose: token.type = TokenType::ArrayClose; nesting = std::max(0, nesting - 1); break;
        case VTQContentTokenizer::DictClose: token.type = TokenType::DictClose; nesting = std::max(0, nesting - 1); break;
        case VTQContentTokenizer::Number: token.type = TokenType::Number; break;
        case VTQContentTokenizer::Name: token.type = TokenType::Name; break;
        case VTQContentTokenizer::String: token.type = TokenType::String; break;
        case VTQContentTokenizer::HexString: token.type = TokenType::HexString; break;
        case VTQContentTokenizer::InlineData: used = 0; continue;
        default: token.type = TokenType::Other; break;
        }
        if (token.type != TokenType::Other ||
            (nesting > 0 || token.raw == "true" || token.raw == "false" || token.raw == "null"))
            continue;
        --used;  // the operator itself
        const unsigned op = operatorKey(token.raw);
        const size_t count = used;
        auto number = [&](size_t fromEnd) {
            if (count < fromEnd || operands[count - fromEnd].type != TokenType::Number)
                return 0.0f;
            return parseNumber(operands[count - fromEnd].raw.data(), operands[count - fromEnd].raw.size());
        };
        auto name = [&](size_t fromEnd) { return VTQContentTokenizer::decodeName(operands[count - fromEnd].raw); };
        if (op == operatorKey("q")) {
            saved.push_back(state);
        } else if (op == operatorKey("Q")) {
            if (!saved.empty()) {
                state = saved.back();
                saved.pop_back();
            }
        } else if (op == operatorKey("Tf")) {
            if (count >= 2 && operands[count - 2].type == TokenType::Name) {
                int num = 0;
                pdf_obj* font = resource(PDF_NAME(Font), name(2), &num);
                setFont(pdf_is_dict(m_ctx, font) ? font : nullptr, num, number(1));
                if (state.desc) {
                    Event event;
                    event.begin = operands[count - 2].begin;
                    event.end = operands[count - 2].end;
                    event.font = state.font;
                    holder->streams[index].events.push_back(std::move(event));
                }
            }
        } else if (op == operatorKey("Tc")) {
            state.charSpace = number(1);
            state.charSpaceInherited = false;
        } else if (op == operatorKey("Tw")) {
            state.wordSpace = number(1);
            state.wordSpaceInherited = false;
        } else if (op == operatorKey("Tj") || op == operatorKey("'")) {
            if (count >= 1 && isString(operands[count - 1].type))
                show(op == operatorKey("Tj") ? 'j' : '\'', count - 1, count - 1);
        } else if (op == operatorKey("\"")) {
            if (count >= 3 && isString(operands[count - 1].type)) {
                state.wordSpace = number(3);
                state.charSpace = number(2);
                state.wordSpaceInherited = state.charSpaceInherited = false;
                show('"', count - 3, count - 1);
            }
        } else if (op == operatorKey("TJ")) {
            const long open = lastOf(TokenType::ArrayOpen);
            if (open >= 0)
                show('J', size_t(open), size_t(open));
        } else if (op == operatorKey("Do")) {
            if (count >= 1 && operands[count - 1].type == TokenType::Name) {
                pdf_obj* xobject = resource(PDF_NAME(XObject), name(1));
                if (holder->entersForms && pdf_is_stream(m_ctx, xobject) &&
                    pdf_name_eq(m_ctx, pdf_dict_get(m_ctx, xobject, PDF_NAME(Subtype)), PDF_NAME(Form)))
                    readFormXObject(xobject, resources, state, visit, depth + 1, true);
            }
        } else if (op == operatorKey("gs")) {
            if (count >= 1 && operands[count - 1].type == TokenType::Name) {
                pdf_obj* gstate = resource(PDF_NAME(ExtGState), name(1));
                pdf_obj* volatile font = nullptr;
                volatile float size = 0;
                volatile int num = 0;
                guarded(m_ctx, [&] {
                    pdf_obj* entry = pdf_dict_get(m_ctx, gstate, PDF_NAME(Font));
                    if (pdf_is_array(m_ctx, entry)) {
                        pdf_obj* ref = pdf_array_get(m_ctx, entry, 0);
                        num = pdf_is_indirect(m_ctx, ref) ? pdf_to_num(m_ctx, ref) : 0;
                        font = pdf_resolve_indirect(m_ctx, ref);
                        size = pdf_array_get_real(m_ctx, entry, 1);
                    }
                });
                if (pdf_obj* dict = font; pdf_is_dict(m_ctx, dict)) {
                    // No Tf names it here: its text stays in it.
                    m_unmovable.insert(dict);
                    setFont(dict, num, size);
                }
            }
        }
        used = 0;
        nesting = 0;
    }
}

namespace {

// What one character becomes in the new font, and the advances to even out.
struct Encoded {
    static constexpr uint8_t kUnknown = 0xFF;  // not looked up yet
    uint8_t count = kUnknown;
    // The codes as they are written in a literal string, two bytes each with ( ) \ and line
    // ends escaped; code k ends at ends[k].
    char bytes[4 * VTQUnicode::kMax] = {};
    uint8_t ends[VTQUnicode::kMax] = {};
    float old = 0;      // the old advance, thousandths
    float advance = 0;  // the new glyphs' advances together
    float delta = 0;    // advance - old
    bool space = false;
};

// Writes an adjustment at `w`, most often a whole number; returns the end. At most 32 bytes.
char* appendAdjustment(char* w, float value)
{
    // The nearest whole number without a call: within 1e-4 of the value it is the one rounding
    // gives.
    if (std::fabs(value) < 1e6f) {
        const int whole = int(value + (value < 0 ? -0.5f : 0.5f));
        if (std::fabs(value - float(whole)) < 1e-4f)
            return std::to_chars(w, w + 16, whole).ptr;
    }
    std::string text;
    vtq::appendNumber(text, std::clamp(value, -1e9f, 1e9f));
    const size_t length = std::min<size_t>(text.size(), 32);
    std::memcpy(w, text.data(), length);
    return w + length;
}

}  // namespace

// The new encoding of the characters of one old font; a one-byte font's codes are looked up once.
struct VTQContentFontUse::EncodeCache {
    const Encoder* encoder = nullptr;
    Decoder* decoder = nullptr;
    std::array<Encoded, 256> one;
    // A one-byte font's usual characters at a glance, filled as `one` is: a character of one new
    // code has its written bytes in `usualBytes` and their count in `usual` (0 for any other,
    // or one not looked up yet), with kUsualSpace added for the space.
    static constexpr uint8_t kUsualSpace = 0x80;
    std::array<uint8_t, 256> usual{};
    std::array<uint32_t, 256> usualBytes{};
    std::array<float, 256> usualDelta{};
    std::vector<uint32_t> codes;

    // Looks the character of a one-byte code up once.
    void encodeByte(fz_context* ctx, unsigned char byte)
    {
        Encoded& e = one[byte];
        encode(ctx, decoder->at(byte), e);
        if (e.count != 1)
            return;
        usual[byte] = uint8_t(e.ends[0] | (e.space ? kUsualSpace : 0));
        std::memcpy(&usualBytes[byte], e.bytes, 4);
        usualDelta[byte] = e.delta;
    }

    void encode(fz_context* ctx, const Char& ch, Encoded& out)
    {
        codes.clear();
        encoder->Codes(ch, codes);
        out.count = uint8_t(std::min<size_t>(codes.size(), VTQUnicode::kMax));
        out.advance = 0;
        uint8_t at = 0;
        for (size_t k = 0; k < out.count; ++k) {
            for (const unsigned char byte : {(codes[k] >> 8) & 0xFF, codes[k] & 0xFF}) {
                switch (byte) {
                case '(': case ')': case '\\': out.bytes[at++] = '\\'; out.bytes[at++] = char(byte); break;
                case '\r': out.bytes[at++] = '\\'; out.bytes[at++] = 'r'; break;
                case '\n': out.bytes[at++] = '\\'; out.bytes[at++] = 'n'; break;
                default: out.bytes[at++] = char(byte); break;
                }
            }
            out.ends[k] = at;
            out.advance += encoder->Advance(codes[k]);
        }
        out.old = float(pdf_lookup_hmtx(ctx, decoder->font, ch.cid).w);
        out.delta = out.advance - out.old;
        out.space = ch.code == 32 && ch.codeBytes == 1;
    }
};

// The showing operator of `event` again, its text in the new font, each character drawn where it
// was: the word spacing the two-byte codes no longer take, the character spacing a character
// split into several glyphs takes once, and a character the new font lacks become adjustments
// in the array. Advances that differ only a little between the fonts are evened out when they
// add up to a hundredth of the font size, and at the end.
void VTQContentFontUse::encodeShow(const Stream& stream, const Event& event, EncodeCache& cache, std::string& out)
{
    const float perUnit = event.size != 0 ? 1000 / event.size : 0;
    const float charShift = event.charSpace * perUnit;
    const float wordShift = event.wordSpace * perUnit;
    if (event.op == '\'')
        out += "T* ";
    else if (event.op == '"') {
        vtq::appendNumber(out, event.wordSpace);
        out += " Tw ";
        vtq::appendNumber(out, event.charSpace);
        out += " Tc T* ";
    }
    const Item* const items = stream.items.data() + event.firstItem;
    const Item* const itemsEnd = items + event.itemCount;
    // Written into a buffer large enough for the worst case: each character up to kMax codes of
    // four escaped bytes, each with an adjustment before it.
    constexpr size_t kPerCode = 4 + 3 + 32;
    size_t bound = 16;
    for (const Item* item = items; item != itemsEnd; ++item)
        bound += item->isString ? item->length * VTQUnicode::kMax * kPerCode : 40;
    if (m_buffer.size() < bound)
        m_buffer.resize(bound);
    char* const begin = m_buffer.data();
    char* w = begin;
    *w++ = '[';
    bool inString = false;
    bool adjusted = false;
    float pending = 0;  // an adjustment still to write, thousandths
    float drift = 0;    // how far the new advances run ahead of the old ones
    auto adjust = [&](float threshold) {
        const float total = pending + drift;
        if ((pending == 0 && std::fabs(drift) < threshold) || std::fabs(total) < 0.01f)
            return;
        if (inString) {
            *w++ = ')';
            *w++ = ' ';
        }
        inString = false;
        w = appendAdjustment(w, total);
        *w++ = ' ';
        adjusted = true;
        pending = 0;
        drift = 0;
    };
    auto place = [&](const Encoded& e) {
        if (e.count == 0) {
            pending -= e.old + charShift + (e.space ? wordShift : 0);
            return;
        }
        uint8_t from = 0;
        for (size_t k = 0; k < e.count; ++k) {
            if (k > 0)
                pending += charShift;
            if (pending != 0 || std::fabs(drift) >= 10)
                adjust(10);
            if (!inString)
                *w++ = '(';
            inString = true;
            for (; from < e.ends[k]; ++from)
                *w++ = e.bytes[from];
        }
        drift += e.delta;
        if (e.space)
            pending -= wordShift;
    };
    Decoder& decoder = *cache.decoder;
    Encoded scratch;
    for (const Item* item = items; item != itemsEnd; ++item) {
        if (!item->isString) {
            pending += item->number;
            continue;
        }
        const auto* s = reinterpret_cast<const unsigned char*>(stream.strings.data()) + item->offset;
        const auto* end = s + item->length;
        if (decoder.oneByte) {
            // A space takes the usual way only without word spacing to make up for.
            const uint8_t usualMask = wordShift == 0 ? uint8_t(~EncodeCache::kUsualSpace) : uint8_t(0xFF);
            for (; s < end; ++s) {
                const unsigned char byte = *s;
                const uint8_t usual = cache.usual[byte] & usualMask;
                // One comparison for "a usual character, not a space to make up for".
                if (uint8_t(usual - 1) < EncodeCache::kUsualSpace - 1 && pending == 0 && std::fabs(drift) < 10) {
                    // The usual character: one code, nothing to adjust before it.
                    if (!inString)
                        *w++ = '(';
                    inString = true;
                    std::memcpy(w, &cache.usualBytes[byte], 4);
                    w += usual;
                    drift += cache.usualDelta[byte];
                    continue;
                }
                if (cache.one[byte].count == Encoded::kUnknown) {
                    cache.encodeByte(m_ctx, byte);
                    --s;  // and again, now that it is known
                    continue;
                }
                place(cache.one[byte]);
            }
            continue;
        }
        Char ch;
        while (s < end) {
            const int used = decodeChar(decoder.font, s, end, ch);
            if (used <= 0)
                break;
            s += used;
            cache.encode(m_ctx, ch, scratch);
            place(scratch);
        }
    }
    adjust(0);
    if (inString)
        *w++ = ')';
    if (!adjusted) {
        // Nothing adjusted: a plain string.
        if (w == begin + 1)
            out += "()";
        else
            out.append(begin + 1, w);
        out += " Tj";
    } else {
        out.append(begin, w);
        out += "] TJ";
    }
}

void VTQContentFontUse::countReferences()
{
    if (m_referencesCounted)
        return;
    m_referencesCounted = true;
    m_references = ReferenceCounts(m_ctx, m_doc);
}

namespace {

// Counts the references one value holds, each but those to `holder` (the number of the object the
// value is in, 0 for the trailer), and hands each reference's number to `reached`. False when the
// value was too big to walk whole.
template <typename Reached>
bool countReferencesOf(fz_context* ctx, pdf_obj* value, int holder, std::map<int, int>& counts,
                       std::vector<pdf_obj*>& stack, Reached&& reached)
{
    stack.assign(1, value);
    size_t visited = 0;
    while (!stack.empty() && visited < 100000) {
        pdf_obj* o = stack.back();
        stack.pop_back();
        ++visited;
        if (pdf_is_indirect(ctx, o)) {
            const int target = pdf_to_num(ctx, o);
            if (target != holder)
                ++counts[target];
            reached(target);
        } else if (pdf_is_dict(ctx, o)) {
            for (int k = 0, n = pdf_dict_len(ctx, o); k < n; ++k)
                stack.push_back(pdf_dict_get_val(ctx, o, k));
        } else if (pdf_is_array(ctx, o)) {
            for (int k = 0, n = pdf_array_len(ctx, o); k < n; ++k)
                stack.push_back(pdf_array_get(ctx, o, k));
        }
    }
    return stack.empty();
}

// The references every object of the table holds, whether anything reaches it or not.
std::map<int, int> everyObjectsReferences(fz_context* ctx, pdf_document* doc)
{
    std::map<int, int> counts;
    guarded(ctx, [&] {
        const int length = pdf_xref_len(ctx, doc);
        std::vector<pdf_obj*> stack;
        for (int i = 1; i < length; ++i) {
            pdf_obj* object = pdf_load_object(ctx, doc, i);
            countReferencesOf(ctx, object, i, counts, stack, [](int) {});
            pdf_drop_obj(ctx, object);
        }
    });
    return counts;
}

}  // namespace

std::map<int, int> VTQContentFontUse::ReferenceCounts(fz_context* ctx, pdf_document* doc)
{
    // Only what the trailer reaches counts: an object nothing reaches any more (a page's old
    // resource dictionary that an edit replaced) keeps no font in use. When an object on the way
    // cannot be read, every object of the table counts, as what it reaches is not known.
    const int length = pdf_xref_len(ctx, doc);
    std::map<int, int> counts;
    std::vector<char> seen(size_t(std::max(length, 0)), 0);
    std::vector<int> pending;
    std::vector<pdf_obj*> stack;
    const auto reached = [&](int target) {
        if (target > 0 && target < length && !seen[size_t(target)]) {
            seen[size_t(target)] = 1;
            pending.push_back(target);
        }
    };
    const auto scan = [&](pdf_obj* value, int holder) {
        volatile bool whole = false;
        const bool read = guarded(ctx, [&] { whole = countReferencesOf(ctx, value, holder, counts, stack, reached); });
        return read && whole;
    };
    bool complete = scan(pdf_trailer(ctx, doc), 0);
    while (complete && !pending.empty()) {
        const int num = pending.back();
        pending.pop_back();
        pdf_obj* volatile object = nullptr;
        complete = guarded(ctx, [&] { object = pdf_load_object(ctx, doc, num); }) && scan(object, num);
        pdf_drop_obj(ctx, object);
    }
    return complete ? counts : everyObjectsReferences(ctx, doc);
}

std::vector<int> VTQContentFontUse::Rewrite(const std::function<const Encoder*(pdf_obj* font)>& encoderOf)
{
    std::vector<int> moved;
    std::map<pdf_obj*, const Encoder*> encoders;
    auto encoderFor = [&](pdf_obj* font) -> const Encoder* {
        if (m_unmovable.count(font))
            return nullptr;
        auto it = encoders.find(font);
        if (it == encoders.end())
            it = encoders.emplace(font, encoderOf(font)).first;
        return it->second;
    };
    std::map<pdf_obj*, std::unique_ptr<EncodeCache>> caches;
    auto cacheFor = [&](const Event& event) -> EncodeCache& {
        auto& slot = caches[event.font];
        if (!slot) {
            slot = std::make_unique<EncodeCache>();
            slot->encoder = encoderFor(event.font);
            slot->decoder = &decoder(event.desc);
        }
        return *slot;
    };
    std::set<pdf_obj*> movedSet;
    std::string text;  // a stream written again; its room is used again for the next
    for (auto& holder : m_holders) {
        std::set<pdf_obj*> fonts;
        for (const Stream& stream : holder->streams)
            for (const Event& event : stream.events)
                if (encoderFor(event.font))
                    fonts.insert(event.font);
        if (fonts.empty() || holder->incomplete)
            continue;
        countReferences();
        const auto shared = [&](pdf_obj* object) {
            const int num = pdf_to_num(m_ctx, object);
            if (num <= 0)
                return false;
            const auto found = m_references.find(num);
            return found != m_references.end() && found->second > 1;
        };

        // The holder's own font resources: the old fonts out, the new ones in.
        std::map<pdf_obj*, std::string> names;  // as written in the content
        const bool ok = guarded(m_ctx, [&] {
            pdf_obj* own = pdf_dict_get(m_ctx, holder->dict, PDF_NAME(Resources));
            pdf_obj* resources = nullptr;
            bool copied = false;
            if (pdf_is_dict(m_ctx, own) && !shared(own)) {
                resources = pdf_resolve_indirect(m_ctx, own);
            } else {
                resources = pdf_is_dict(m_ctx, holder->resources) ? pdf_copy_dict(m_ctx, pdf_resolve_indirect(m_ctx, holder->resources))
                                                                  : pdf_new_dict(m_ctx, m_doc, 2);
                pdf_dict_put_drop(m_ctx, holder->dict, PDF_NAME(Resources), resources);
                copied = true;
            }
            pdf_obj* fontDict = pdf_dict_get(m_ctx, resources, PDF_NAME(Font));
            if (!pdf_is_dict(m_ctx, fontDict)) {
                fontDict = pdf_dict_put_dict(m_ctx, resources, PDF_NAME(Font), 4);
            } else if (copied || shared(fontDict)) {
                // A copied dictionary still shares its entries with the original.
                fontDict = pdf_copy_dict(m_ctx, pdf_resolve_indirect(m_ctx, fontDict));
                pdf_dict_put_drop(m_ctx, resources, PDF_NAME(Font), fontDict);
            }
            for (int k = pdf_dict_len(m_ctx, fontDict) - 1; k >= 0; --k) {
                if (!fonts.count(pdf_resolve_indirect(m_ctx, pdf_dict_get_val(m_ctx, fontDict, k))))
                    continue;
                pdf_obj* key = pdf_keep_obj(m_ctx, pdf_dict_get_key(m_ctx, fontDict, k));
                fz_try(m_ctx) {
                    pdf_dict_del(m_ctx, fontDict, key);
                }
                fz_always(m_ctx) {
                    pdf_drop_obj(m_ctx, key);
                }
                fz_catch(m_ctx) {
                    fz_rethrow(m_ctx);
                }
            }
            // Named as the content generator names the fonts it adds.
            int next = 1;
            for (pdf_obj* font : fonts) {
                pdf_obj* added = encoderFor(font)->Dict();
                std::string name;
                for (int k = 0, n = pdf_dict_len(m_ctx, fontDict); k < n && name.empty(); ++k)
                    if (pdf_to_num(m_ctx, pdf_dict_get_val(m_ctx, fontDict, k)) == pdf_to_num(m_ctx, added))
                        name = pdf_to_name(m_ctx, pdf_dict_get_key(m_ctx, fontDict, k));
                while (name.empty()) {
                    const std::string candidate = "FXF" + std::to_string(next++);
                    if (!pdf_dict_gets(m_ctx, fontDict, candidate.c_str()))
                        name = candidate;
                }
                pdf_dict_puts(m_ctx, fontDict, name.c_str(), added);
                vtq::appendName(names[font], name);
            }
        });
        if (!ok)
            continue;

        for (Stream& stream : holder->streams) {
            bool touched = false;
            for (const Event& event : stream.events)
                touched = touched || names.count(event.font);
            if (!touched)
                continue;
            text.clear();
            text.reserve(2 * stream.data.size() + 64);
            size_t at = 0;
            for (const Event& event : stream.events) {
                const auto name = names.find(event.font);
                if (name == names.end())
                    continue;
                text.append(stream.data.substr(at, event.begin - at));
                if (event.show)
                    encodeShow(stream, event, cacheFor(event), text);
                else
                    text += name->second;
                at = event.end;
            }
            text.append(stream.data.substr(at));
            fz_buffer* volatile buffer = nullptr;
            guarded(m_ctx, [&] {
                buffer = fz_new_buffer_from_copied_data(m_ctx, reinterpret_cast<const unsigned char*>(text.data()),
                                                        text.size());
                pdf_obj* contents = holder->page ? pdf_dict_get(m_ctx, holder->dict, PDF_NAME(Contents)) : nullptr;
                const bool sharedList = pdf_is_array(m_ctx, contents) && shared(contents);
                if (holder->page && (sharedList || shared(stream.object))) {
                    // Another page draws this stream too: this page gets its own, in a list of
                    // its own.
                    pdf_obj* fresh = pdf_add_stream(m_ctx, m_doc, buffer, nullptr, 0);
                    if (sharedList) {
                        contents = pdf_copy_array(m_ctx, pdf_resolve_indirect(m_ctx, contents));
                        pdf_dict_put_drop(m_ctx, holder->dict, PDF_NAME(Contents), contents);
                        // Its streams are now named by both lists.
                        for (int k = 0, n = pdf_array_len(m_ctx, contents); k < n; ++k)
                            ++m_references[pdf_to_num(m_ctx, pdf_array_get(m_ctx, contents, k))];
                    }
                    if (pdf_is_array(m_ctx, contents)) {
                        for (int k = 0, n = pdf_array_len(m_ctx, contents); k < n; ++k)
                            if (pdf_to_num(m_ctx, pdf_array_get(m_ctx, contents, k)) == pdf_to_num(m_ctx, stream.object))
                                pdf_array_put(m_ctx, contents, k, fresh);
                    } else {
                        pdf_dict_put(m_ctx, holder->dict, PDF_NAME(Contents), fresh);
                    }
                    pdf_drop_obj(m_ctx, fresh);
                } else {
                    pdf_dict_del(m_ctx, stream.object, PDF_NAME(Filter));
                    pdf_dict_del(m_ctx, stream.object, PDF_NAME(DecodeParms));
                    pdf_update_stream(m_ctx, m_doc, stream.object, buffer, 0);
                }
            });
            fz_drop_buffer(m_ctx, buffer);
        }
        for (pdf_obj* font : fonts) {
            const auto num = m_fontNumbers.find(font);
            if (num != m_fontNumbers.end() && movedSet.insert(font).second)
                moved.push_back(num->second);
        }
    }
    return moved;
}
