/*
 * Exercises VTQReplaceFile, which hands a callback a sink and puts the bytes written to it in the
 * target's place. The first test interleaves two saves of one path, using two promises to fix the
 * order of their steps. The second plants files beside the target and checks which of them a save
 * clears away. Both depend on a save keeping its temporary in the target's folder, under a name
 * that begins with a dot, the target's name and another dot.
 */
#include "DocumentTestSupport.h"

#include "core/document/VTQReplaceFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <thread>

using namespace orlo::test;

namespace {

bool writeText(FPDF_FILEWRITE* sink, const std::string& text)
{
    return sink->WriteBlock(sink, text.data(), static_cast<unsigned long>(text.size())) == 1;
}

// The rfind from position 0 is a starts-with test: for "race.pdf" it takes ".race.pdf.x" but not
// "race.pdf" itself, which lacks the leading dot.
std::vector<std::string> temporariesBeside(const FixtureFolder& folder, const std::string& name)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("." + name + ".", 0) == 0)
            found.push_back(file);
    }
    return found;
}

TEST(ReplaceFile, TwoSavesOfOneFileAtOnceBothSucceed)
{
    FixtureFolder folder;
    const auto target = folder.file("race.pdf");
    writeBytes(target, "old");

    // The first save stops half-way through its bytes until the second has replaced the file.
    std::promise<void> firstHalfWritten;
    std::promise<void> secondDone;
    auto secondFinished = secondDone.get_future().share();
    // The launch policy matters: a deferred task would not start before first.get(), and the wait
    // for its first half would hang.
    auto first = std::async(std::launch::async, [&] {
        return VTQReplaceFile(target.string(), [&](FPDF_FILEWRITE* sink) {
            const bool head = writeText(sink, "first ");
            firstHalfWritten.set_value();
            secondFinished.wait();
            return head && writeText(sink, "save");
        });
    });
    firstHalfWritten.get_future().wait();
    EXPECT_EQ(temporariesBeside(folder, "race.pdf").size(), 1u);
    const bool second = VTQReplaceFile(target.string(), [](FPDF_FILEWRITE* sink) { return writeText(sink, "second save"); });
    // The second save is complete while the first is still open; the first then replaces it, so
    // the save that finishes last wins.
    EXPECT_EQ(readBytes(target), "second save");
    // Has to come before first.get(), since the first callback blocks until this promise is set.
    secondDone.set_value();

    EXPECT_TRUE(second);
    EXPECT_TRUE(first.get());
    EXPECT_EQ(readBytes(target), "first save");
    EXPECT_TRUE(temporariesBeside(folder, "race.pdf").empty());
}

TEST(ReplaceFile, OnlyTemporariesNoSaveHoldsAreCleanedUp)
{
    struct Case {
        const char* name;
        bool old;        // last changed longer ago than a live save can take
        bool locked;     // held as a running save holds its own
        bool removed;
    };
    const Case cases[] = {
        {".doc.pdf.a1B2c3", true, false, true},    // left by a save that was killed
        {".doc.pdf.d4E5f6", false, false, false},  // fresh: a save that renames its copy in at the end
        {".doc.pdf.g7H8i9", true, true, false},    // a long save still writing
        {".doc.pdf.toolong", true, false, false},  // not a temporary's name
        {".other.pdf.j1K2l3", true, false, false}, // another file's
    };
    FixtureFolder folder;
    const auto target = folder.file("doc.pdf");
    writeBytes(target, "doc");
    std::vector<int> held;
    for (const Case& c : cases) {
        const auto path = folder.file(c.name);
        writeBytes(path, "partial");
        if (c.old) {
            // Sets the access and the modification time, and does so after writeBytes, which would
            // otherwise make the file fresh again.
            const struct timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), hourAgo, 0), 0);
        }
        if (c.locked) {
            // A flock lock belongs to the open file description, so it also holds against another
            // open of the file in this same process. The descriptors stay open until the checks
            // are done, because closing them would release the locks.
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(flock(fd, LOCK_EX), 0);
            held.push_back(fd);
        }
    }
    ASSERT_TRUE(VTQReplaceFile(target.string(), [](FPDF_FILEWRITE* sink) { return writeText(sink, "new"); }));
    EXPECT_EQ(readBytes(target), "new");
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(folder.file(c.name)), !c.removed) << c.name;
    for (int fd : held)
        close(fd);
}

}  // namespace
