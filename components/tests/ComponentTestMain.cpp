#include <QApplication>

#include <gtest/gtest.h>

// The window tests run on a real X server (under xvfb-run) and are built with "xcb" here.
#ifndef COMPONENT_TEST_PLATFORM
#define COMPONENT_TEST_PLATFORM "offscreen"
#endif

int main(int argc, char** argv)
{
    // Also when the test list is read at build time, outside CTest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", COMPONENT_TEST_PLATFORM);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
