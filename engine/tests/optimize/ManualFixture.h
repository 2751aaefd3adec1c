#pragma once

#include <filesystem>

namespace orlo::test {

// The shape of a generated manual: contents pages with a link on every line, body pages of text
// with a few links each, and index pages of two columns with a link on every entry.
struct ManualShape {
    int contentsPages = 4;
    int bodyPages = 40;
    int indexPages = 6;
    int linksPerBodyPage = 2;
};

// The number of link annotations a manual of `shape` holds.
int manualLinkCount(const ManualShape& shape);

// Writes a manual of `shape` to `path` as a producer writes one: every object at the top level,
// content and font programs compressed, two TrueType fonts embedded. Contents lines link with
// /Dest, index entries with a go-to action, body links with URI actions. The engine context
// must be up (the streams are compressed with it). False when the fonts cannot be read.
bool writeManual(const std::filesystem::path& path, const ManualShape& shape);

}  // namespace orlo::test
