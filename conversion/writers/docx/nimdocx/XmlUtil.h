#pragma once

// Get-or-append, the rule every setter of the document model follows: the first child (or
// attribute) of that name is updated in place, a missing one is appended last.

#include <pugixml.hpp>

#include <string>

namespace nimdocx::detail {

inline pugi::xml_node Child(pugi::xml_node node, const char* name)
{
    pugi::xml_node child = node.child(name);
    return child ? child : node.append_child(name);
}

inline pugi::xml_attribute Attr(pugi::xml_node node, const char* name)
{
    pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? attribute : node.append_attribute(name);
}

std::string XmlSafe(const std::string& text);
// Text values go through XmlSafe: names and colours may come from the PDF being converted.
inline void Set(pugi::xml_node node, const char* name, const std::string& value) { Attr(node, name).set_value(XmlSafe(value).c_str()); }
inline void Set(pugi::xml_node node, const char* name, const char* value) { Set(node, name, std::string(value ? value : "")); }
inline void Set(pugi::xml_node node, const char* name, int value) { Attr(node, name).set_value(value); }
void SetDouble(pugi::xml_node node, const char* name, double value);
// Appends an attribute with a text value, filtered as Set does.
inline void Append(pugi::xml_node node, const char* name, const std::string& value)
{
    node.append_attribute(name).set_value(XmlSafe(value).c_str());
}

// Appends a new element with the attributes in the order given.
inline pugi::xml_node Add(pugi::xml_node parent, const char* name) { return parent.append_child(name); }

// Text that XML 1.0 can hold: drops control characters other than tab, line feed and carriage
// return, U+FFFE and U+FFFF, surrogates and malformed UTF-8.
std::string XmlSafe(const std::string& text);

// Escapes a value for an attribute written as text.
std::string EscapeAttribute(const std::string& value);

// The text after the last "." of the file name (empty without one), ASCII letters lower-cased.
std::string LowerExtension(const std::string& path);

// Removes every w:drawing under `root` whose picture refers to the relationship `id`.
void RemoveDrawings(pugi::xml_node root, const std::string& id);

// Prints a tree or subtree into a string.
std::string Print(const pugi::xml_node& node, const char* indent, unsigned flags);

}  // namespace nimdocx::detail
