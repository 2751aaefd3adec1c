#include "core/forms/VTQPDFConventionCaculate.h"

#include <cctype>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

const char* const kTypeTexts[] = {"", "SUM", "PRD", "AVG", "MIN", "MAX"};

// The white space of the script grammar: blank, tab, line feed, vertical tab, form feed, return.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// The call's pieces once recognised: the operation text and the text between the array's
// parentheses (blanks after the opening one left out).
struct Call {
    std::string_view operation;
    std::string_view arguments;
};

// Recognises, at the first place in the script where it can, the shape
//   AFSimple_Calculate("OP",<ws>new<ws>Array<ws>(<ws>ARGS<ws>)<ws>);
// where OP holds no quote and is not empty, ARGS stays on one line and is as long as it can be,
// and <ws> is any white space (line ends included). Linear in the script's length.
bool recognise(std::string_view s, Call* call)
{
    constexpr std::string_view head = "AFSimple_Calculate(\"";
    const size_t first = s.find(head);
    if (first == std::string_view::npos)
        return false;
    s = s.substr(first);
    const size_t n = s.size();
    // spaceEnd[i]: the first position at or after i that is not white space.
    std::vector<size_t> spaceEnd(n + 1, n);
    for (size_t i = n; i-- > 0;)
        spaceEnd[i] = isSpace(s[i]) ? spaceEnd[i + 1] : i;
    // closes[e]: the text from e on starts with <ws>)<ws>);
    auto closes = [&](size_t e) {
        const size_t p = spaceEnd[e];
        if (p >= n || s[p] != ')')
            return false;
        const size_t q = spaceEnd[p + 1];
        return q + 1 < n && s[q] == ')' && s[q + 1] == ';';
    };
    // lastClose[i]: the last position e >= i on the same line (up to and including the line end
    // that ends it) where the closing part starts; npos when there is none.
    constexpr size_t npos = std::string_view::npos;
    std::vector<size_t> lastClose(n + 1, npos);
    for (size_t i = n + 1; i-- > 0;) {
        const bool here = i < n ? closes(i) : false;
        if (i == n || isLineEnd(s[i]))
            lastClose[i] = here ? i : npos;
        else
            lastClose[i] = lastClose[i + 1] != npos ? lastClose[i + 1] : (here ? i : npos);
    }

    for (size_t at = 0; at != npos; at = s.find(head, at + 1)) {
        size_t i = at + head.size();
        const size_t quote = s.find('"', i);
        if (quote == npos || quote == i || quote + 1 >= n || s[quote + 1] != ',')
            continue;
        const std::string_view operation = s.substr(i, quote - i);
        i = spaceEnd[quote + 2];
        if (s.compare(i, 3, "new") != 0)
            continue;
        i = spaceEnd[i + 3];
        if (s.compare(i, 5, "Array") != 0)
            continue;
        i = spaceEnd[i + 5];
        if (i >= n || s[i] != '(')
            continue;
        const size_t start = spaceEnd[i + 1];
        const size_t end = lastClose[start];
        if (end == npos)
            continue;
        call->operation = operation;
        call->arguments = s.substr(start, end - start);
        return true;
    }
    return false;
}

}  // namespace

VTQPDFConventionCaculate::VTQPDFConventionCaculate(const std::string& script)
{
    if (script.size() > kMaxScriptLength)
        return;
    Call call;
    if (!recognise(script, &call))
        return;
    m_type = convertCaculateType(std::string(call.operation));
    m_isConvention = m_type > ConventionCaculateType_None;
    // Every quoted, non-empty run in order, its escaped backslashes and quotes read back; an empty
    // pair of quotes shifts the pairing by one.
    const std::string_view args = call.arguments;
    size_t pos = 0;
    while (true) {
        const size_t open = args.find('"', pos);
        if (open == std::string_view::npos)
            break;
        std::string name;
        size_t close = open + 1;
        for (; close < args.size() && args[close] != '"'; ++close) {
            if (args[close] == '\\' && close + 1 < args.size() && (args[close + 1] == '"' || args[close + 1] == '\\'))
                ++close;
            name += args[close];
        }
        if (close >= args.size())
            break;
        if (close == open + 1) {
            pos = open + 1;
            continue;
        }
        m_fields.push_back(std::move(name));
        pos = close + 1;
    }
}

ConventionCaculateType VTQPDFConventionCaculate::convertCaculateType(const std::string& text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int type = 1; type <= 5; ++type) {
        if (upper == kTypeTexts[type])
            return static_cast<ConventionCaculateType>(type);
    }
    return ConventionCaculateType_None;
}

std::string VTQPDFConventionCaculate::getConventionCaculateType(ConventionCaculateType type)
{
    return type >= 1 && type <= 5 ? kTypeTexts[type] : "";
}

void VTQPDFConventionCaculate::print() const
{
    std::printf("\n");
    std::printf("ConventionCaculate:\n");
    std::printf("caculate type=%d\n", static_cast<int>(m_type));
    for (const std::string& name : m_fields)
        std::printf("%s ", name.c_str());
    std::printf("\n");
    std::fflush(stdout);
}
