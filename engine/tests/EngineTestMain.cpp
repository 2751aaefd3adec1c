#include "core/document/VTQLibrary.h"

#include <gtest/gtest.h>

#include <clocale>

// Every engine test runs with the engine started, as the kit does at launch, and with the locale
// of the environment, as QCoreApplication takes it: a run under LC_ALL=de_DE.UTF-8 meets the
// decimal comma of the user's desktop.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override { VTQLibrary::VTQInitialize(); }
    void TearDown() override { VTQLibrary::VTQTerminate(); }
};

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
    return RUN_ALL_TESTS();
}
