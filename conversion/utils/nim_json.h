#pragma once

// The page-analysis JSON's parse and write, shared by its writer and its reader. Parsing runs
// without recursion and refuses documents nested deeper than the format ever is, so that text
// from outside the library can neither exhaust the stack here nor when it is written back.

#include <rapidjson/document.h>

#include <string>

namespace nimbra::utils {

// One JSON value and nothing but white space after it, nested at most 64 levels; false
// otherwise, with the document then not to be used.
bool parse_json(rapidjson::Document& document, const std::string& text);
// Compact text of a parsed value.
std::string write_json(const rapidjson::Value& value);
// The member `key` of an object, or null when `value` is no object or has no such member.
const rapidjson::Value* json_member(const rapidjson::Value& value, const char* key);
rapidjson::Value* json_member(rapidjson::Value& value, const char* key);

}  // namespace nimbra::utils
