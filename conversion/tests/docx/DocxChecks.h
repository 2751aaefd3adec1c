#pragma once

// Helpers of the Word model tests: XPath over the model's trees and the independent readers a
// saved package is checked with (unzip, xmllint, python-docx).

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace orlo::test::docx {

// Number of nodes the XPath expression selects under `node` (prefixed names match as written).
size_t Count(const pugi::xml_node& node, const std::string& xpath);
// The string value of the XPath expression evaluated at `node` ("" when nothing matches).
std::string Value(const pugi::xml_node& node, const std::string& xpath);
// The names of the element children of `node`, in order.
std::vector<std::string> ChildNames(const pugi::xml_node& node);
// The names of the attributes of `node`, in order.
std::vector<std::string> AttributeNames(const pugi::xml_node& node);

// `unzip -t` of the package, then `xmllint --noout` of every XML part, which must report nothing
// (undeclared namespace prefixes included).
::testing::AssertionResult WellFormedPackage(const std::filesystem::path& docx);
// The entry names of the package in the order they are stored, as unzip lists them.
std::vector<std::string> EntryNames(const std::filesystem::path& docx);
// One entry's bytes, read by unzip.
std::string Entry(const std::filesystem::path& docx, const std::string& name);
// The two packages hold the same entries in the same order, each with the same bytes; a failure
// names the entries that differ.
::testing::AssertionResult SameEntries(const std::filesystem::path& one, const std::filesystem::path& other);

// What python-docx reads: the paragraph texts of the body, the texts of every table cell (row by
// row, a tab between cells) and the number of sections.
struct WordView {
    std::vector<std::string> paragraphs;
    std::vector<std::string> tableRows;
    int sections = -1;
    std::string error;  // python-docx's complaint when it refuses the file
};
WordView ReadWithPythonDocx(const std::filesystem::path& docx);

}  // namespace orlo::test::docx
