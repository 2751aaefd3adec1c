#pragma once

// A document-AI model package for the tests of colour enhancement. The test target defines
// PAGEMIND_TEST_NETWORKS and PAGEMIND_MAKE_PACKAGE.

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orlo::test {

// A package whose colour network hands the image back unchanged (the document-AI library's own
// stand-in), built with the library's package tool.
inline std::filesystem::path identityColourPackage(const FixtureFolder& folder)
{
    const ToolResult networks = runTool({"/usr/bin/python3", PAGEMIND_TEST_NETWORKS, folder.path().string()});
    EXPECT_EQ(networks.exitCode, 0) << networks.output;
    const auto package = folder.file("colour.pkg");
    const ToolResult made = runTool({PAGEMIND_MAKE_PACKAGE, package.string(), "image_enhance", "magic_color", "-",
                                     "magic_color_ort", folder.file("magic_color.onnx").string(), "-"});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return package;
}

}  // namespace orlo::test
