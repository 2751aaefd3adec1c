#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

int main(int argc, char** argv)
{
    // Also when the test list is read at build time, outside CTest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Snapshot folders go to a caches folder of this run alone.
    QTemporaryDir caches;
    qputenv("XDG_CACHE_HOME", caches.path().toUtf8());
    // Mesa's driver keeps process-wide state until it is unloaded at exit, and a leak report
    // can name it only while it is loaded: the GPU tests keep their software driver loaded.
    if (qEnvironmentVariableIsSet("ORLO_DRAWVIEW_EXPECT_GL"))
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
