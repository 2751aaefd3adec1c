// Scanning through SANE's "test" backend, enabled in a SANE configuration of the test's own:
// its devices, their options, a scan, and the window handing the scanned page to the command
// that opened it last.

#include "conversion/ZQDeviceBrowserWindowController.h"
#include "conversion/ZQSaneScanner.h"

#include "support/EventLoopWait.h"
#include "controls/ComponentButton.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QSplitter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The fixture has no per-test state; its one job is to have SANE's configuration in place before a
// test makes the process's first SANE call.
class ScannerImportTest : public ::testing::Test {
protected:
    // Runs once, ahead of both tests. A SANE call made earlier would fix the configuration of the
    // machine for the rest of the process.
    static void SetUpTestSuite()
    {
        // SANE reads its configuration once, on first use, from this folder only.
        static QTemporaryDir config;
        // The folder is static so that it outlasts this function and is removed at process exit.
        // dll.conf names the backends to load, one a line, so listing just "test" keeps scanners
        // attached to the machine out of the results.
        QFile dll(config.filePath(QStringLiteral("dll.conf")));
        ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
        dll.write("test\n");
        dll.close();
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(config.path()));
    }
};

TEST_F(ScannerImportTest, TheTestBackendListsDevicesWithOptionsAndScansAPage)
{
    const QList<ZQScannerDevice> devices = ZQSaneScanner::devices();
    ASSERT_FALSE(devices.isEmpty());
    EXPECT_EQ(devices.first().name, QStringLiteral("test:0"));
    const auto options = ZQSaneScanner::options(devices.first().name);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->modes.contains(QStringLiteral("Color"))) << options->modes.join(u',').toStdString();
    EXPECT_FALSE(options->resolutions.isEmpty());
    EXPECT_FALSE(options->sources.isEmpty());
    // The order matters: the grey scan runs first and leaves its size for the colour scan to
    // compare with. From 75 to 100 dpi the same area should come out about a third wider.
    const struct {
        const char* mode;
        int resolution;
        bool colour;
    } cases[] = {{"Gray", 75, false}, {"Color", 100, true}};
    QSize grayAt75;
    for (const auto& c : cases) {
        QString failure;
        const QImage page = ZQSaneScanner::scan(devices.first().name, {QString::fromLatin1(c.mode), c.resolution, QString()}, &failure);
        ASSERT_FALSE(page.isNull()) << c.mode << ": " << failure.toStdString();
        EXPECT_EQ(page.format(), c.colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8) << c.mode;
        if (!c.colour)
            grayAt75 = page.size();
        else  // the same area at a finer resolution
            EXPECT_GT(page.width(), grayAt75.width());
    }
    // A device that does not exist gives a null image and a filled message.
    QString failure;
    EXPECT_TRUE(ZQSaneScanner::scan(QStringLiteral("test:9"), {}, &failure).isNull());
    EXPECT_FALSE(failure.isEmpty());
}

TEST_F(ScannerImportTest, AScanReachesTheCallbackOfTheLastOpenerAsAPNG)
{
    QStringList first, last;
    // Both calls end up at the one shared window, and the second callback takes the place of the
    // first.
    ZQDeviceBrowserWindowController::openForScanner([&](const QString& path) { first << path; });
    ZQDeviceBrowserWindowController::openForScanner([&](const QString& path) { last << path; });
    auto& window = ZQDeviceBrowserWindowController::shared();
    EXPECT_EQ(window.splitView->sizes().value(0), 200);
    EXPECT_EQ(window.deviceBrowserView->minimumWidth(), 200);
    EXPECT_EQ(window.deviceBrowserView->maximumWidth(), 300);
    // The device's options arrive while the event loop runs. Waiting for modes as well as for
    // idleness keeps the test from going on before the box is filled.
    ASSERT_TRUE(orlotest::serveUntil([&] { return !window.isWorking() && window.modeBox->count() > 0; }, 20000));
    EXPECT_EQ(window.deviceBrowserView->currentRow(), 0);
    EXPECT_TRUE(window.scannerDeviceView->isVisibleTo(window.window()));
    EXPECT_FALSE(window.scanButton->properties()->isDisabled);
    window.modeBox->setCurrentText(QStringLiteral("Color"));
    window.scan();
    ASSERT_TRUE(orlotest::serveUntil([&] { return !last.isEmpty(); }, 20000));
    EXPECT_TRUE(first.isEmpty());
    ASSERT_EQ(last.size(), 1);
    EXPECT_TRUE(last.first().endsWith(QStringLiteral(".png")));
    const QImage scanned(last.first());
    EXPECT_FALSE(scanned.isNull());
    EXPECT_FALSE(window.window()->isVisible()) << "the window closes after handing the page over";
    // The file is still there after the callback, so the receiver has to remove it.
    QFile::remove(last.first());
}

}  // namespace
