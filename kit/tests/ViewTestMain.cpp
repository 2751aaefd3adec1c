#include "document/TPDFKit.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// The view tests need widgets; otherwise as the other kit tests: caches and settings of their own.
int main(int argc, char** argv)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orlo-kit-view-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    setenv("XDG_CACHE_HOME", (pattern + "/cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
    // The kit's temporary files too, so that a test can see exactly which ones the kit leaves.
    setenv("TMPDIR", pattern.c_str(), 1);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Mesa's driver keeps process-wide state until it is unloaded at exit, and a leak report can
    // name it only while it is loaded: the GPU run keeps its software driver loaded.
    if (qEnvironmentVariableIsSet("ORLO_KIT_EXPECT_GL"))
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    QApplication app(argc, argv);
    TPDFKit::sharedInstance();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(pattern);
    return result;
}
