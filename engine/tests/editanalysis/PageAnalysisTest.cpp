#include "AnalysisFixtures.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

TEST(PageAnalysisTest, FixturesGiveTheirBlocksSectionsAndLines)
{
    FixtureFolder folder;
    for (const AnalysisFixture& fixture : analysisFixtures()) {
        SCOPED_TRACE(fixture.name);
        auto analysed = analysePage(makeAnalysisFixture(folder, fixture.name));
        EXPECT_EQ(analysed->layout(), fixture.layout);
    }
}

}  // namespace
