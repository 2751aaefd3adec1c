/*
 * Helpers that let the tests inspect generated documents at three levels. The XPath and name
 * functions look at XML nodes in memory, the entry functions read a saved package through zip
 * tools, and the last function has python-docx open it as an independent reader. EntryNames and
 * Entry serve as the base for the package checks, which return assertion results so that a failing
 * test shows the reason.
 */
#include "DocxChecks.h"

#include <sstream>

#include "support/FixtureFolder.h"

namespace orlo::test::docx {

// Relative paths start at the given node, while a path with a leading slash starts at the document
// root. Prefixes such as w: are compared as part of the name.
size_t Count(const pugi::xml_node& node, const std::string& xpath) { return node.select_nodes(xpath.c_str()).size(); }

// For a path that selects nodes, XPath takes the text of the first one, including nested text. No
// match gives an empty string, so a missing attribute looks the same as an empty one.
std::string Value(const pugi::xml_node& node, const std::string& xpath)
{
    pugi::xpath_query query(xpath.c_str());
    return query.evaluate_string(node);
}

std::vector<std::string> ChildNames(const pugi::xml_node& node)
{
    std::vector<std::string> names;
    // Text and comments between elements are skipped, and document order is kept because the tests
    // compare element order.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            names.emplace_back(child.name());
    return names;
}

std::vector<std::string> AttributeNames(const pugi::xml_node& node)
{
    std::vector<std::string> names;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        names.emplace_back(a.name());
    return names;
}

std::vector<std::string> EntryNames(const std::filesystem::path& docx)
{
    // zipinfo -1 lists the names in the order of the central directory.
    const ToolResult listing = runTool({"zipinfo", "-1", docx.string()});
    std::vector<std::string> names;
    std::istringstream in(listing.output);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            names.push_back(line);
    return names;
}

std::string Entry(const std::filesystem::path& docx, const std::string& name)
{
    // unzip reads names as patterns: a bracket stands for itself only inside brackets.
    std::string pattern;
    // For example, [Content_Types].xml becomes [[]Content_Types].xml; a closing bracket on its own
    // needs no such treatment.
    for (char c : name)
        pattern += c == '[' ? std::string("[[]") : std::string(1, c);
    return runTool({"unzip", "-p", docx.string(), pattern}).output;
}

::testing::AssertionResult SameEntries(const std::filesystem::path& one, const std::filesystem::path& other)
{
    // The order of the entries counts too, as both lists follow the central directory.
    const std::vector<std::string> names = EntryNames(one);
    if (names != EntryNames(other))
        return ::testing::AssertionFailure() << "the packages hold other entries";
    // The differing names are collected first, so one failure message lists them all. Only
    // unpacked content is compared, so timestamps and compression play no part.
    std::string differing;
    for (const std::string& name : names)
        if (Entry(one, name) != Entry(other, name))
            differing += " " + name;
    if (!differing.empty())
        return ::testing::AssertionFailure() << "entries differ:" << differing;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WellFormedPackage(const std::filesystem::path& docx)
{
    // The test option checks the stored checksums before anything is unpacked.
    const ToolResult test = runTool({"unzip", "-t", docx.string()});
    if (test.exitCode != 0)
        return ::testing::AssertionFailure() << "unzip -t: " << test.output;
    FixtureFolder folder;
    const ToolResult extract = runTool({"unzip", "-q", "-o", docx.string(), "-d", folder.path().string()});
    if (extract.exitCode != 0)
        return ::testing::AssertionFailure() << "unzip: " << extract.output;
    for (const std::string& name : EntryNames(docx)) {
        // The length check keeps both substr calls in range: with at least 5 characters, size - 5
        // cannot wrap round.
        const bool xml = name.size() > 4 && (name.substr(name.size() - 4) == ".xml" || name.substr(name.size() - 5) == ".rels");
        if (!xml)
            continue;
        const ToolResult lint = runTool({"xmllint", "--noout", (folder.path() / name).string()});
        // A prefix without its namespace is only a warning to xmllint, but readers refuse the part.
        if (lint.exitCode != 0 || !lint.output.empty())
            return ::testing::AssertionFailure() << name << ": " << lint.output;
    }
    return ::testing::AssertionSuccess();
}

WordView ReadWithPythonDocx(const std::filesystem::path& docx)
{
    // Debian's interpreter, which the python3-docx package installs into.
    static const char* const script = R"(
import sys, docx
d = docx.Document(sys.argv[1])
for p in d.paragraphs:
    print("P\t" + p.text.replace("\n", "\\n"))
for t in d.tables:
    for r in t.rows:
        print("R\t" + "\t".join(c.text for c in r.cells))
print("S\t%d" % len(d.sections))
)";
    // With -c, the argument after the script arrives as sys.argv[1].
    const ToolResult run = runTool({"/usr/bin/python3", "-c", script, docx.string()});
    WordView view;
    // On failure only the error is filled in, so a test should look at it before the other fields.
    if (run.exitCode != 0) {
        view.error = run.output;
        return view;
    }
    std::istringstream in(run.output);
    std::string line;
    while (std::getline(in, line)) {
        // The tag and its tab take up two characters, hence substr(2). Paragraphs come before
        // table rows in the output, so their order relative to each other in the document is not
        // recorded.
        if (line.rfind("P\t", 0) == 0)
            view.paragraphs.push_back(line.substr(2));
        else if (line.rfind("R\t", 0) == 0)
            view.tableRows.push_back(line.substr(2));
        else if (line.rfind("S\t", 0) == 0)
            view.sections = std::stoi(line.substr(2));
    }
    return view;
}

}  // namespace orlo::test::docx
