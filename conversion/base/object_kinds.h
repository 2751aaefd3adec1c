#pragma once

// The constant tables the conversion shares: kind names both ways, the text kinds, and the
// letters of the Wingdings symbol font. Built during static initialisation, read-only after.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "conversion/base/result_type.h"

namespace nimbra::base {

extern const std::map<ObjectType, std::string> object_map;
extern const std::map<std::string, ObjectType> robject_map;
extern const std::vector<ObjectType> text_types;
extern const std::unordered_map<char, std::string> kWingdingsAlphaMapping;

// Lookups that throw std::out_of_range for a kind or name the tables do not hold.
const std::string& object_type_name(ObjectType type);
ObjectType object_type_from_name(const std::string& name);
bool is_text_kind(ObjectType type);

// Text set in Wingdings with each letter replaced by the symbol the font shows for it.
std::string translate_wingdings(const std::string& text);

}  // namespace nimbra::base
