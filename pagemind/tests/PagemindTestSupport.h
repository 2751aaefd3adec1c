#pragma once

// What the document-AI tests share: owners of result images and handles, file bytes, and the
// generator of tiny stand-in networks (make_test_networks.py, run by Debian's Python).

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/FixtureFolder.h"
#include "Client/include/pagemind_sdk.h"

namespace pagemind_test {

struct Image : pm_image {
    Image() : pm_image{nullptr, 0, 0, 0} {}
    ~Image() { sdk_image_release(this); }
    cv::Mat view() const { return cv::Mat(height, width, CV_8UC(channels), data); }
};

struct Handle {
    void* value = nullptr;
    ~Handle() { sdk_handle_release(&value); }
};

inline std::string readAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Writes the generator's networks into `folder`; `extra` selects another set (see the script).
inline ::testing::AssertionResult makeNetworks(const std::filesystem::path& folder,
                                               const std::vector<std::string>& extra = {})
{
    std::vector<std::string> command = {"/usr/bin/python3", orlo::test::sourceDir().string() + "/make_test_networks.py",
                                        folder.string()};
    command.insert(command.end(), extra.begin(), extra.end());
    const auto made = orlo::test::runTool(command);
    if (made.exitCode != 0)
        return ::testing::AssertionFailure() << made.output;
    return ::testing::AssertionSuccess();
}

// `name`.pdf made by mutool from one page description, drawn at 216 dpi as `name`-rgb.png,
// `name`-gray.png and `name`-rgba.png.
inline ::testing::AssertionResult drawPageForms(const orlo::test::FixtureFolder& folder, const std::string& name,
                                                const std::string& page)
{
    const std::string pdf = folder.makePdfFromPages(name + ".pdf", {page}).string();
    for (const char* mode : {"rgb", "gray", "rgba"}) {
        const std::string png = folder.file(name + "-" + mode + ".png").string();
        const auto drawn = orlo::test::runTool({"mutool", "draw", "-q", "-r", "216", "-c", mode, "-o", png, pdf});
        if (drawn.exitCode != 0)
            return ::testing::AssertionFailure() << drawn.output;
    }
    return ::testing::AssertionSuccess();
}

// Text read by recognition, compared with what a PDF tool finds.
inline std::string withoutSpaces(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (!std::isspace(uint8_t(c)))
            out += c;
    return out;
}

// Levenshtein distance in bytes.
inline size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(previous, current);
    }
    return previous[b.size()];
}

}  // namespace pagemind_test
