#include "KitFixtures.h"

#include "conversionkit/LibraryManager.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// Every test runs in a Qt application (progress posted to the GUI thread, images), with the
// conversion library started on a resource folder of its own.
int main(int argc, char** argv)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string resources = std::string(tmp && *tmp ? tmp : "/tmp") + "/orlo-conversionkit-XXXXXX";
    if (!mkdtemp(resources.data()))
        throw std::runtime_error("mkdtemp failed");
    std::filesystem::create_directory(std::filesystem::path(resources) / "fonts");

    // Test discovery runs the binary without the test environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orlo::test::resourceFolder() = resources;
    LibraryManager::initialize(QString::fromStdString(resources));
    const int result = RUN_ALL_TESTS();
    LibraryManager::release();
    std::filesystem::remove_all(resources);
    return result;
}
