/*
 * Drives an undo history of image snapshots and checks what stays in memory, what goes to disk and
 * what is deleted. A reset supplies the first snapshot, adds append further ones, and undo and
 * redo move the current position, whose bytes are compared with those put in. Some of the work
 * runs on a background queue, so the tests wait for it before they look at files or rely on
 * snapshots that were moved out.
 */
#include "undo/ImagesUndoManager.h"

#include "platform/DispatchQueue.h"
#include "support/QueueHold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using zqdraw::ImagesUndoManager;

namespace {

// Repeats one letter 64 times, so 0 gives all 'a' and 3 all 'd'; comparing the bytes then tells
// which step is current.
QByteArray snapshotBytes(int n)
{
    return QByteArray(64, char('a' + n));
}

// Waits first because files are written on the background queue; without the wait the answer would
// depend on timing.
bool snapshotFileExists(ImagesUndoManager& manager, const QString& name)
{
    manager.waitForBackgroundWork();
    return QFileInfo::exists(manager.pathWithName(name));
}

}  // namespace

TEST(ImagesUndoManagerTest, StepCountAndCacheLimitFollowEachOther)
{
    ImagesUndoManager manager;
    EXPECT_EQ(manager.undoStepCount(), 100u);
    EXPECT_EQ(manager.maxCacheCount(), 50u);
    // The cache limit is half the step count, rounded down and at least 1: 7 steps give 3, while 0
    // is raised to 1 step with 1 cached.
    const std::pair<uint64_t, std::pair<uint64_t, uint64_t>> cases[] = {
        {0, {1, 1}}, {1, {1, 1}}, {2, {2, 1}}, {7, {7, 3}}, {100, {100, 50}}};
    for (const auto& [asked, expected] : cases) {
        manager.setUndoStepCount(asked);
        EXPECT_EQ(manager.undoStepCount(), expected.first) << asked;
        EXPECT_EQ(manager.maxCacheCount(), expected.second) << asked;
    }
}

TEST(ImagesUndoManagerTest, UndoingBackToTheStartGivesEveryStepsBytes)
{
    ImagesUndoManager manager;
    manager.resetWithImageDataOfCurrentItem(snapshotBytes(0));
    for (int i = 1; i <= 6; ++i)
        ASSERT_TRUE(manager.addItemWithImageData(snapshotBytes(i)));
    // Snapshot 6 is current here, so the first undo shows 5 and the sixth shows 0, where nothing
    // is left to undo.
    for (int i = 5; i >= 0; --i) {
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(manager.currentImageDataOfItem(), snapshotBytes(i)) << i;
    }
    EXPECT_FALSE(manager.canUndo());
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(manager.redo());
        EXPECT_EQ(manager.currentImageDataOfItem(), snapshotBytes(i)) << i;
    }
}

TEST(ImagesUndoManagerTest, TheStepLimitDeletesTheOldestSnapshotsFromMemoryAndDisk)
{
    ImagesUndoManager manager;
    manager.setUndoStepCount(3);  // cache limit 1: older snapshots go to files
    manager.resetWithImageDataOfCurrentItem(snapshotBytes(0));
    // Names are collected while their snapshots are current; the index in the list is the snapshot
    // number.
    QStringList names{manager.currentStringItem()};
    for (int i = 1; i <= 5; ++i) {
        manager.addItemWithImageData(snapshotBytes(i));
        names.append(manager.currentStringItem());
        EXPECT_LE(manager.curCacheCount(), 2);
    }
    // Of snapshots 0 to 5, number 5 is current and the limit of 3 keeps 2, 3 and 4 behind it.
    EXPECT_EQ(manager.undoItems(), names.mid(2, 3));
    for (int gone : {0, 1}) {
        EXPECT_FALSE(manager.isCached(names[gone]));
        EXPECT_FALSE(snapshotFileExists(manager, names[gone])) << gone;
    }
    // The farthest steps were written out and come back from their files.
    EXPECT_TRUE(snapshotFileExists(manager, names[2]));
    for (int i = 4; i >= 2; --i) {
        manager.waitForBackgroundWork();  // reading a file back moves another one out
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(manager.currentImageDataOfItem(), snapshotBytes(i));
    }
    EXPECT_FALSE(manager.undo());
}

TEST(ImagesUndoManagerTest, ANewSnapshotAfterUndoDeletesTheRedoSnapshots)
{
    ImagesUndoManager manager;
    manager.setFilePathExtension(QString());
    manager.setUndoStepCount(0);
    manager.resetWithImageDataOfCurrentItem(snapshotBytes(0));
    manager.addItemWithImageData(snapshotBytes(1));
    manager.addItemWithImageData(snapshotBytes(2));
    // Snapshot 2 is current here; the undo below turns it into the redo step, and adding 3 cuts it
    // off.
    const QString redone = manager.currentStringItem();
    manager.undo();
    manager.addItemWithImageData(snapshotBytes(3));
    manager.addItemWithImageData(snapshotBytes(4));
    EXPECT_FALSE(manager.canRedo());
    EXPECT_FALSE(manager.isCached(redone));
    EXPECT_FALSE(snapshotFileExists(manager, redone));
}

TEST(ImagesUndoManagerTest, APendingWriteRefusesUndoAndRedo)
{
    ImagesUndoManager manager;
    manager.setUndoStepCount(4);  // cache limit 2
    manager.resetWithImageDataOfCurrentItem(snapshotBytes(0));
    manager.addItemWithImageData(snapshotBytes(1));
    manager.addItemWithImageData(snapshotBytes(2));
    // Earlier writes must be finished, so that the pending count below comes from the add inside
    // the block.
    manager.waitForBackgroundWork();
    {
        // The hold lasts to the end of the block, which keeps the write pending while undo and
        // redo are tried. The next wait therefore stands after the block.
        orlo::test::QueueHold hold([&](std::function<void()> task) { manager.backgroundQueue().async(std::move(task)); });
        manager.addItemWithImageData(snapshotBytes(3));  // moves the farthest snapshot out: a write
        const QString current = manager.currentStringItem();
        ASSERT_GT(manager.pendingWrites(), 0u);
        EXPECT_FALSE(manager.undo());
        EXPECT_FALSE(manager.redo());
        EXPECT_EQ(manager.currentStringItem(), current);
    }
    manager.waitForBackgroundWork();
    EXPECT_TRUE(manager.undo());
    EXPECT_EQ(manager.currentImageDataOfItem(), snapshotBytes(2));
}

TEST(ImagesUndoManagerTest, EachManagerHasAPrivateFolderItRemovesAlone)
{
    auto first = std::make_unique<ImagesUndoManager>();
    ImagesUndoManager second;
    ASSERT_FALSE(first->tempDirectory().isEmpty());
    EXPECT_NE(first->tempDirectory(), second.tempDirectory());
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFileInfo(first->tempDirectory()).permissions() & others);

    second.setUndoStepCount(0);
    second.resetWithImageDataOfCurrentItem(snapshotBytes(0));
    second.addItemWithImageData(snapshotBytes(1));
    second.addItemWithImageData(snapshotBytes(2));
    // The path is taken now because the pointer is null after the reset.
    const QString folder = first->tempDirectory();
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(folder));
    ASSERT_TRUE(second.undo());
    EXPECT_EQ(second.currentImageDataOfItem(), snapshotBytes(1));
}

TEST(ImagesUndoManagerTest, ClearingTheTemporaryFilesKeepsAnEmptyFolder)
{
    ImagesUndoManager manager;
    manager.setUndoStepCount(0);
    manager.resetWithImageDataOfCurrentItem(snapshotBytes(0));
    manager.addItemWithImageData(snapshotBytes(1));
    manager.addItemWithImageData(snapshotBytes(2));
    manager.clearAllTempFiles();
    manager.waitForBackgroundWork();
    EXPECT_FALSE(manager.canUndo());
    // Existence is checked separately, since a missing folder would also count as empty.
    EXPECT_TRUE(QDir(manager.tempDirectory()).exists());
    EXPECT_TRUE(QDir(manager.tempDirectory()).isEmpty());
}
