#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orlo::test {

// One line a page: digests of the page's content streams (their raw bytes, as written) and of
// its resources (followed through references, with the raw bytes of their streams), as pikepdf
// reads them. Two files' lines are equal for a page kept byte for byte. None when pikepdf cannot
// read the file.
std::vector<std::string> pageContentAndResources(const std::filesystem::path& file);

}  // namespace orlo::test
