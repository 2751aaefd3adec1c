#pragma once

// What the document-AI tests share: owners of result images and handles, file bytes, and the
// generator of tiny stand-in networks (make_test_networks.py, run by Debian's Python).

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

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

}  // namespace pagemind_test
