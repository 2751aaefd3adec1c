/*
 * Guards and wraps the JSON library: nested_within scans the raw text for its depth before
 * parse_json builds a document, since writing a value back does recurse through Accept.
 */
#include "conversion/utils/nim_json.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace nimbra::utils {

namespace {

constexpr int kMaxDepth = 64;

// The deepest nesting of arrays and objects in the text, counting outside strings only; stops
// counting once past the limit.
bool nested_within(const std::string& text, int limit)
{
    int depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Skips the escaped character, so that \" does not end the string and a bracket after
            // it is not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

bool parse_json(rapidjson::Document& document, const std::string& text)
{
    // Runs before the parser; text over 64 levels is refused with the document untouched.
    if (!nested_within(text, kMaxDepth))
        return false;
    // The iterative flag keeps the parser's state on the heap instead of the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !document.HasParseError();
}

std::string write_json(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

const rapidjson::Value* json_member(const rapidjson::Value& value, const char* key)
{
    if (!value.IsObject())
        return nullptr;
    auto found = value.FindMember(key);
    return found == value.MemberEnd() ? nullptr : &found->value;
}

rapidjson::Value* json_member(rapidjson::Value& value, const char* key)
{
    // Dropping const is allowed here because the caller's value was not const to begin with.
    return const_cast<rapidjson::Value*>(json_member(static_cast<const rapidjson::Value&>(value), key));
}

}  // namespace nimbra::utils
