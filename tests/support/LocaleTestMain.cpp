#include <gtest/gtest.h>

#include <clocale>

// The main of the test binaries that have no Qt: it takes the locale from the environment as
// QCoreApplication does at start, so a run under LC_ALL=de_DE.UTF-8 meets the decimal comma the
// user's desktop would bring.
int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
