/*
 * Converts between a /DA string and its font name, size and colour. Parsing splits the string into
 * tokens, then looks for an operator and takes the operands just before it, first for the font and
 * then, independently, for the colour. Formatting writes the font name with escapes that
 * decodeName undoes.
 */
#include "core/annots/VTQDefaultAppearance.h"

#include "core/appearance/VTQGenerateAP.h"
#include "core/content/VTQNumberText.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Operands before each operator of a content fragment such as a /DA string.
struct Token {
    std::string text;
    bool isOperator;
};

// "0 0 1 rg /Helv 12 Tf" gives seven tokens, of which "rg" and "Tf" are operators. Splitting stops
// at 256 tokens, which bounds the work on a long string.
std::vector<Token> tokenize(const std::string& s)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < s.size() && tokens.size() < 256) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        if (c == '/') {
            while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) && !std::strchr("/[]()<>", s[j]))
                ++j;
            tokens.push_back({s.substr(i, j - i), false});
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
            // A sign counts only at the start, so "12-3" is split into 12 and -3.
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.'))
                ++j;
            tokens.push_back({s.substr(i, j - i), false});
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '*' || c == '\'' || c == '"') {
            while (j < s.size() && (std::isalpha(static_cast<unsigned char>(s[j])) || s[j] == '*'))
                ++j;
            tokens.push_back({s.substr(i, j - i), true});
        } else {
            // Brackets and other stray characters become operands of one character, so they still
            // take up a place before an operator.
            tokens.push_back({std::string(1, c), false});
        }
        i = j;
    }
    return tokens;
}

std::string decodeName(const std::string& body)
{
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        // "A#20B" becomes "A B"; a '#' without two hex digits after it is kept as it is.
        if (body[i] == '#' && i + 2 < body.size() && std::isxdigit(static_cast<unsigned char>(body[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(body[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(body.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(body[i]);
        }
    }
    return out;
}

}  // namespace

bool VTQParseDefaultAppearance(const std::string& text, VTQ_FREETEXT_DA* out)
{
    if (!out || text.empty())
        return false;
    VTQ_FREETEXT_DA& da = *out;
    const std::vector<Token> tokens = tokenize(text);
    // Collects the `count` tokens before place `op`. It fails when there are too few or one is
    // itself an operator: in "12 Tf" the operator is at 1 but needs 2.
    auto operands = [&](size_t op, size_t count, std::vector<std::string>& values) {
        if (op < count)
            return false;
        for (size_t k = op - count; k < op; ++k)
            if (tokens[k].isOperator)
                return false;
        values.clear();
        for (size_t k = op - count; k < op; ++k)
            values.push_back(tokens[k].text);
        return true;
    };
    da.fontName.clear();
    da.fontSize = 0;
    std::vector<std::string> ops;
    // A "Tf" with unusable operands is passed over and the search goes on.
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].isOperator && tokens[i].text == "Tf" && operands(i, 2, ops) && ops[0].size() > 1 && ops[0][0] == '/') {
            da.fontName = decodeName(ops[0].substr(1));
            da.fontSize = (float)vtq::readNumber(ops[1]);
            break;
        }
    const std::pair<const char*, int> kinds[] = {{"G", 1}, {"RG", 3}, {"g", 1}, {"rg", 3}, {"k", 4}};
    da.colorComponents = 0;
    // The outer loop is over the operators, so their order beats the order in the text: "0 g 1 0 0
    // RG" gives the RG colour.
    for (const auto& [op, count] : kinds) {
        for (size_t i = 0; i < tokens.size(); ++i)
            if (tokens[i].isOperator && tokens[i].text == op && operands(i, count, ops)) {
                // Unused places are zeroed: "0.5 g" gives 0.5, 0, 0, 0 with one component.
                for (int c = 0; c < 4; ++c)
                    da.color[c] = c < count ? (float)vtq::readNumber(ops[c]) : 0;
                da.colorComponents = count == 4 ? 4 : count;
                return true;
            }
    }
    // No colour is still a success; colorComponents is 0 and the colour values are left as they
    // were.
    return true;
}


std::string VTQFormatDefaultAppearance(const VTQ_FREETEXT_DA& da)
{
    std::string name;
    // Unsigned, so that bytes from 0x80 up are escaped too. "My Font" becomes "My#20Font".
    for (unsigned char c : da.fontName) {
        if (c <= 0x20 || c >= 0x7F || std::strchr("#/()<>[]{}%", c)) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "#%02X", c);
            name += buf;
        } else {
            name.push_back(static_cast<char>(c));
        }
    }
    return VTQFormatNumber(da.color[0]) + " " + VTQFormatNumber(da.color[1]) + " " + VTQFormatNumber(da.color[2]) +
           " rg /" + name + " " + VTQFormatNumber(da.fontSize) + " Tf";
}
