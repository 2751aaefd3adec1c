#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A lexer for content-stream text, written for reading streams that came from a file: it never
// recurses, never allocates per byte and always moves forward, so hostile data ends in bounded
// time. Inline image data (between ID and EI) is skipped as one token.
class VTQContentTokenizer {
public:
    enum Kind { End, Number, Name, String, HexString, ArrayOpen, ArrayClose, DictOpen, DictClose, Keyword, InlineData };

    struct Token {
        Kind kind = End;
        std::string_view text;  // the raw bytes; for a name without its slash
        size_t begin = 0;       // offset of the token's first byte
        size_t end = 0;         // offset after its last byte
    };

    explicit VTQContentTokenizer(std::string_view data) : m_data(data) {}
    Token next();

    // One operator with the offsets of its first operand and of its end.
    struct Operation {
        std::string op;
        std::vector<Token> operands;  // only the top-level ones; arrays and dictionaries are skipped
        size_t begin = 0;
        size_t end = 0;
    };
    // Calls fn for every operator in order; returns false when fn asks to stop.
    template <typename Fn>
    static void forEachOperation(std::string_view data, Fn&& fn);

    // True when running the text leaves the graphics state as it found it: q and Q balance and
    // nothing outside them sets state that a following stream would see.
    static bool isStateNeutral(std::string_view data);
    // True when the text ends between whole operations, outside every text object and inline
    // image: a content stream that ends so can be read and rewritten apart from the next one of
    // its page (the standard also lets a page's streams divide an operator from its operands).
    static bool endsBetweenOperations(std::string_view data);
    // Every name that appears as a token (operands, inside arrays, dictionaries and inline image
    // dictionaries), so that resources the text may name can be told from those it cannot.
    static void collectNames(std::string_view data, std::vector<std::string>& names);
    // The text without every "/name Do" whose name is exactly `name`.
    static std::string removeDo(std::string_view data, std::string_view name);
    // A name token's bytes with its #xx escapes resolved.
    static std::string decodeName(std::string_view raw);

private:
    // Byte classes in one table, looked up once per byte: 1 white space, 2 delimiter.
    struct Classes {
        unsigned char kind[256] = {};
        constexpr Classes()
        {
            for (unsigned char c : {0, 9, 10, 12, 13, 32})
                kind[c] = 1;
            for (unsigned char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'})
                kind[c] = 2;
        }
    };
    static unsigned char classOf(unsigned char c)
    {
        static constexpr Classes classes;
        return classes.kind[c];
    }
    static bool isWhite(unsigned char c) { return classOf(c) == 1; }
    static bool isDelimiter(unsigned char c) { return classOf(c) == 2; }
    static bool isRegular(unsigned char c) { return classOf(c) == 0; }
    void skipInlineData(Token& token);

    std::string_view m_data;
    size_t m_pos = 0;
    bool m_afterID = false;
};

template <typename Fn>
void VTQContentTokenizer::forEachOperation(std::string_view data, Fn&& fn)
{
    VTQContentTokenizer lexer(data);
    Operation current;
    bool hasBegin = false;
    int nesting = 0;  // depth inside arrays and dictionaries
    for (Token t = lexer.next(); t.kind != End; t = lexer.next()) {
        if (!hasBegin) {
            current.begin = t.begin;
            hasBegin = true;
        }
        switch (t.kind) {
        case ArrayOpen:
        case DictOpen:
            ++nesting;
            break;
        case ArrayClose:
        case DictClose:
            if (nesting > 0)
                --nesting;
            break;
        case Keyword:
            if (t.text == "true" || t.text == "false" || t.text == "null") {
                if (nesting == 0 && current.operands.size() < 64)
                    current.operands.push_back(t);
            } else if (nesting == 0 || t.text == "ID" || t.text == "EI") {
                nesting = 0;
                current.op.assign(t.text);
                current.end = t.end;
                if (!fn(const_cast<const Operation&>(current)))
                    return;
                current.operands.clear();
                hasBegin = false;
            }
            break;
        case InlineData:
            break;
        default:
            if (nesting == 0 && current.operands.size() < 64)
                current.operands.push_back(t);
            break;
        }
    }
}
