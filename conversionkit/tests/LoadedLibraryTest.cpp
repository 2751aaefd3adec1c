// The shared framework as the app links it: the conversion library is not loaded with the
// program, calls that need nothing of it leave it unloaded, and the first call that needs it
// loads it and converts through it.

#include "conversionkit/LibraryManager.h"
#include "conversionkit/TPDFConversion.h"

#include "support/FixtureFolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <dlfcn.h>

namespace {

namespace fs = std::filesystem;
using orlo::test::FixtureFolder;

bool libraryLoaded()
{
    void* handle = ::dlopen("libtpdfconversionsdk.so", RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);  // drops the reference NOLOAD took
    return handle != nullptr;
}

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

TEST(LoadedLibraryTest, TheLibraryIsLoadedByTheFirstCallThatNeedsItAndThenConverts)
{
    EXPECT_FALSE(libraryLoaded()) << "loaded with the program";
    // Nothing to stop, no pages left out, nothing to release before a conversion.
    TPDFConversion::cancel();
    EXPECT_TRUE(TPDFConversion::skippedPages().isEmpty());
    LibraryManager::releasePagemindModel();
    EXPECT_FALSE(libraryLoaded());

    const FixtureFolder folder;
    const fs::path fonts = folder.file("resources") / "fonts";
    fs::create_directories(fonts);
    LibraryManager::initialize(qpath(fonts.parent_path()));
    EXPECT_TRUE(libraryLoaded());

    const fs::path two = folder.makePdf("two.pdf", 2);
    EXPECT_EQ(LibraryManager::getPageCount(qpath(two), QString()), 2);
    EXPECT_EQ(LibraryManager::getVersion(), QStringLiteral("3.2.2"));
    const fs::path output = folder.file("two.txt");
    ASSERT_EQ(TPDFConversion::startPDFToTxt(qpath(two), QString(), qpath(output), TxtOptions()), 0);
    std::ifstream in(output, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 2"), std::string::npos) << text;
    LibraryManager::release();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
