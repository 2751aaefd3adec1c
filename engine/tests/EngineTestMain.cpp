#include "core/document/VTQLibrary.h"

#include <gtest/gtest.h>

// Every engine test runs with the engine started, as the kit does at launch.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override { VTQLibrary::VTQInitialize(); }
    void TearDown() override { VTQLibrary::VTQTerminate(); }
};

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
    return RUN_ALL_TESTS();
}
