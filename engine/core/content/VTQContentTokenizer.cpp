/*
 * Splits content-stream text into tokens and answers questions about whole streams from them.
 * next() moves m_pos forward over one token per call, and m_afterID carries the one piece of
 * context between calls: after an ID operator the following bytes are image data. The static
 * helpers run a lexer of their own, either token by token or through forEachOperation, which
 * groups operands with their operator. Tokens are views into the input, so the text must outlive
 * them.
 */
#include "core/content/VTQContentTokenizer.h"

#include <algorithm>
#include <set>

VTQContentTokenizer::Token VTQContentTokenizer::next()
{
    Token token;
    const size_t n = m_data.size();
    if (m_afterID) {
        // Cleared first, so that the EI after the data is read as an ordinary keyword.
        m_afterID = false;
        skipInlineData(token);
        if (token.kind != End)
            return token;
    }
    // Loops because a comment can be followed by more white space and further comments; its line
    // end is left for the white space step.
    for (;;) {
        while (m_pos < n && isWhite((unsigned char)m_data[m_pos]))
            ++m_pos;
        if (m_pos < n && m_data[m_pos] == '%') {
            while (m_pos < n && m_data[m_pos] != '\n' && m_data[m_pos] != '\r')
                ++m_pos;
            continue;
        }
        break;
    }
    if (m_pos >= n)
        return token;
    token.begin = m_pos;
    const unsigned char c = (unsigned char)m_data[m_pos];
    if (c == '/') {
        ++m_pos;
        size_t start = m_pos;
        while (m_pos < n && !isWhite((unsigned char)m_data[m_pos]) && !isDelimiter((unsigned char)m_data[m_pos]))
            ++m_pos;
        token.kind = Name;
        token.text = m_data.substr(start, m_pos - start);
    } else if (c == '(') {
        // The first pass consumes the opening parenthesis, so "(a(b)c)" takes depth through 1, 2,
        // 1, 0. A backslash skips the byte after it, which keeps \) from closing the string. An
        // unclosed string runs to the end of the data.
        int depth = 0;
        while (m_pos < n) {
            char ch = m_data[m_pos++];
            if (ch == '\\') {
                if (m_pos < n)
                    ++m_pos;
            } else if (ch == '(') {
                ++depth;
            } else if (ch == ')') {
                if (--depth == 0)
                    break;
            }
        }
        token.kind = String;
        token.text = m_data.substr(token.begin, m_pos - token.begin);
    } else if (c == '<' && m_pos + 1 < n && m_data[m_pos + 1] == '<') {
        m_pos += 2;
        token.kind = DictOpen;
        token.text = m_data.substr(token.begin, 2);
    } else if (c == '>' && m_pos + 1 < n && m_data[m_pos + 1] == '>') {
        m_pos += 2;
        token.kind = DictClose;
        token.text = m_data.substr(token.begin, 2);
    } else if (c == '<') {
        const size_t close = m_data.find('>', m_pos);
        m_pos = close == std::string_view::npos ? n : close;
        if (m_pos < n)
            ++m_pos;
        token.kind = HexString;
        token.text = m_data.substr(token.begin, m_pos - token.begin);
    } else if (c == '[' || c == ']' || c == '{' || c == '}' || c == '>' || c == ')') {
        ++m_pos;
        // Braces count as arrays, so operators between them are nested. A stray > or ) becomes a
        // one-byte keyword, which keeps the lexer moving.
        token.kind = (c == '[' || c == '{') ? ArrayOpen : (c == ']' || c == '}') ? ArrayClose : Keyword;
        token.text = m_data.substr(token.begin, 1);
    } else {
        while (m_pos < n && isRegular((unsigned char)m_data[m_pos]))
            ++m_pos;
        token.text = m_data.substr(token.begin, m_pos - token.begin);
        // Only the characters are checked, not their order: "-.5" is a number, while "1e5" is a
        // keyword.
        bool number = !token.text.empty() &&
                      std::all_of(token.text.begin(), token.text.end(), [](char ch) {
                          return (ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '+';
                      });
        token.kind = number ? Number : Keyword;
        if (token.kind == Keyword && token.text == "ID")
            m_afterID = true;
    }
    token.end = m_pos;
    return token;
}

// The data of an inline image ends at the first EI that stands between white space and a
// delimiter or the end; one white space byte after ID belongs to the operator.
void VTQContentTokenizer::skipInlineData(Token& token)
{
    const size_t n = m_data.size();
    // Just one byte is skipped; further white space already belongs to the image.
    if (m_pos < n && isWhite((unsigned char)m_data[m_pos]))
        ++m_pos;
    size_t start = m_pos;
    size_t i = m_pos;
    while (i + 1 < n) {
        // In "xEIy EI Q" the EI at offset 1 follows an x and is passed over; the one at offset 5
        // ends the data, which keeps the space before it. The i == start case admits an empty
        // image.
        if (m_data[i] == 'E' && m_data[i + 1] == 'I' && (i == start || isWhite((unsigned char)m_data[i - 1])) &&
            (i + 2 >= n || isWhite((unsigned char)m_data[i + 2]) || isDelimiter((unsigned char)m_data[i + 2])))
            break;
        ++i;
    }
    // Without a closing EI, all remaining bytes are the image data.
    if (i + 1 >= n)
        i = n;
    token.kind = InlineData;
    token.begin = start;
    token.end = i;
    token.text = m_data.substr(start, i - start);
    m_pos = i;
}

std::string VTQContentTokenizer::decodeName(std::string_view raw)
{
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // "A#20B" becomes "A B". A # without two hex digits after it stays as a literal byte.
        if (raw[i] == '#' && i + 2 < raw.size() && hex(raw[i + 1]) >= 0 && hex(raw[i + 2]) >= 0) {
            out.push_back((char)(hex(raw[i + 1]) * 16 + hex(raw[i + 2])));
            i += 2;
        } else {
            out.push_back(raw[i]);
        }
    }
    return out;
}

bool VTQContentTokenizer::isStateNeutral(std::string_view data)
{
    // Operators that change state a later stream inherits when they run outside every q.
    static const std::set<std::string, std::less<>> kStateOps = {
        "cm", "w", "J", "j", "M", "d", "ri", "i", "gs", "CS", "cs", "SC", "SCN", "sc", "scn",
        "G", "g", "RG", "rg", "K", "k", "W", "W*", "Tc", "Tw", "Tz", "TL", "Tf", "Tr", "Ts",
        "BX", "EX", "d0", "d1"};
    int depth = 0;
    int marks = 0;
    bool inText = false;
    bool neutral = true;
    forEachOperation(data, [&](const Operation& op) {
        if (op.op == "q") {
            ++depth;
        } else if (op.op == "Q") {
            // Tested at once, because "Q q" ends at depth 0 although its Q pops a state that the
            // text never saved.
            if (--depth < 0)
                neutral = false;
        } else if (op.op == "BT") {
            inText = true;
        } else if (op.op == "ET") {
            inText = false;
        } else if (op.op == "BMC" || op.op == "BDC") {
            ++marks;
        } else if (op.op == "EMC") {
            --marks;
        } else if (depth == 0 && kStateOps.count(op.op)) {
            // Inside q the matching Q undoes the change, so "q 1 0 0 RG Q" is neutral and "1 0 0
            // RG" alone is not.
            neutral = false;
        }
        return neutral;
    });
    return neutral && depth == 0 && !inText && marks == 0;
}

bool VTQContentTokenizer::endsBetweenOperations(std::string_view data)
{
    bool inText = false, inImage = false;
    size_t end = 0;
    forEachOperation(data, [&](const Operation& op) {
        if (op.op == "BT" || op.op == "ET")
            inText = op.op == "BT";
        else if (op.op == "BI" || op.op == "EI")
            inImage = op.op == "BI";
        end = op.end;
        return true;
    });
    // Lexes what follows the last operator: "0 0 m 10" leaves the operand 10 and gives false,
    // while trailing white space or comments give true, as does empty text.
    VTQContentTokenizer rest(data.substr(end));
    return !inText && !inImage && rest.next().kind == End;
}

void VTQContentTokenizer::collectNames(std::string_view data, std::vector<std::string>& names)
{
    VTQContentTokenizer lexer(data);
    // Walks raw tokens because forEachOperation leaves out nested operands. Image data is one
    // token, so a slash within it adds no name. Repeated names are appended again.
    for (Token t = lexer.next(); t.kind != End; t = lexer.next())
        if (t.kind == Name)
            names.push_back(decodeName(t.text));
}

std::string VTQContentTokenizer::removeDo(std::string_view data, std::string_view name)
{
    std::string out;
    out.reserve(data.size());
    size_t copied = 0;
    forEachOperation(data, [&](const Operation& op) {
        if (op.op == "Do" && op.operands.size() == 1 && op.operands[0].kind == Name &&
            decodeName(op.operands[0].text) == name) {
            // Copies the text since the last cut up to the operand. Removing A from "q /A Do Q"
            // keeps both surrounding spaces, so the neighbouring tokens do not join.
            out.append(data.substr(copied, op.begin - copied));
            copied = op.end;
        }
        return true;
    });
    out.append(data.substr(copied));
    return out;
}
