// The shared framework as the app links it: the conversion library is not loaded with the
// program, calls that need nothing of it leave it unloaded, and the first call that needs it
// loads it from the framework's own folder and converts through it; a framework whose folder
// lacks the library says which file is missing and converts nothing.

#include "conversionkit/ConversionEntryPoints.h"
#include "conversionkit/LibraryManager.h"
#include "conversionkit/TPDFConversion.h"

#include "support/FixtureFolder.h"
#include "support/LoadedLibrary.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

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
    return orlo::test::isLibraryLoaded("libtpdfconversionsdk.so");
}

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// The test program's mode for a framework laid out without the library beside it.
constexpr char kWithoutLibrary[] = "--without-library";

// What the framework answers without the library, printed for the test that started this copy.
int runWithoutLibrary(const char* pdf)
{
    const int pages = LibraryManager::getPageCount(QString::fromUtf8(pdf), QString());
    const int64_t code = TPDFConversion::startPDFToTxt(QString::fromUtf8(pdf), QString(),
                                                       QString::fromUtf8(pdf) + QStringLiteral(".txt"), TxtOptions());
    std::printf("pages %d, conversion %lld\n", pages, static_cast<long long>(code));
    return 0;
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

// A prefix as the app is installed in (bin/ and lib/), with this program and the framework but
// not the library, where no search path of the build leads.
TEST(LoadedLibraryTest, AFrameworkWithoutTheLibraryBesideItNamesTheMissingFileAndConvertsNothing)
{
    Dl_info framework{};
    ASSERT_NE(::dladdr(reinterpret_cast<const void*>(&TPDFConversion::cancel), &framework), 0);
    const FixtureFolder folder;
    const fs::path bin = folder.file("bin"), lib = folder.file("lib");
    fs::create_directories(bin);
    fs::create_directories(lib);
    fs::copy_file(fs::read_symlink("/proc/self/exe"), bin / "loaded-tests");
    fs::copy_file(framework.dli_fname, lib / fs::path(framework.dli_fname).filename());
    const fs::path pdf = folder.makePdf("one.pdf");

    const orlo::test::ToolResult run = orlo::test::runTool({(bin / "loaded-tests").string(), kWithoutLibrary, pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("pages 0, conversion " + std::to_string(conversionkit::kNoConverter)), std::string::npos)
        << run.output;
    // The library looked for is the one of the framework's folder.
    const std::string said = "The conversion library could not be loaded: ";
    const std::string::size_type from = run.output.find(said);
    ASSERT_NE(from, std::string::npos) << run.output;
    const std::string::size_type begin = from + said.size();
    const fs::path named = run.output.substr(begin, run.output.find(':', begin) - begin);
    EXPECT_EQ(named.filename(), "libtpdfconversionsdk.so") << run.output;
    EXPECT_EQ(fs::canonical(named.parent_path()), fs::canonical(lib)) << run.output;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], kWithoutLibrary) == 0)
        return runWithoutLibrary(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
