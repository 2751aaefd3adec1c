// Taking files from a camera through libgphoto2: a folder with a DCIM folder, mounted on itself
// in a mount namespace of this program's own, is what a camera's card is to libgphoto2's
// "Directory Browse" driver. The window lists it, shows its files, and a file imported goes to
// the command that opened the window: here the page organiser, which inserts it as a page.

#include "PageEditsTestSupport.h"

#include "controls/ComponentButton.h"
#include "conversion/ZQCameraDevices.h"
#include "conversion/ZQDeviceBrowserWindowController.h"
#include "support/EventLoopWait.h"

#include <QFile>
#include <QImage>
#include <QListWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

using namespace organisertest;

namespace {

// A user and mount namespace of the program's own, entered before main (a process must still be
// one thread to enter a user namespace), so that the test may mount without privileges and its
// mounts end with it.
struct PrivateMounts {
    std::string failure;
    PrivateMounts()
    {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            failure = std::string("no user namespace: ") + std::strerror(errno);
            return;
        }
        const auto put = [&](const char* file, const std::string& text) {
            const int fd = open(file, O_WRONLY);
            const bool ok = fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size());
            if (fd >= 0)
                close(fd);
            if (!ok && failure.empty())
                failure = std::string(file) + ": " + std::strerror(errno);
        };
        put("/proc/self/setgroups", "deny");
        put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        if (failure.empty() && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            failure = std::string("private mounts: ") + std::strerror(errno);
    }
};

PrivateMounts& privateMounts()
{
    static PrivateMounts mounts;
    return mounts;
}

[[maybe_unused]] const bool kEnteredEarly = (privateMounts(), true);

// The card: DCIM/100TEST with two photos, mounted on itself so that the system lists it as a
// mounted disk; unmounted when it goes.
struct CameraCard {
    std::filesystem::path root;
    bool mounted = false;
    explicit CameraCard(const std::filesystem::path& at) : root(at)
    {
        std::filesystem::create_directories(root / "DCIM" / "100TEST");
        for (const auto& [name, colour] : {std::pair{"IMG_0001.JPG", Qt::red}, std::pair{"IMG_0002.JPG", Qt::blue}}) {
            QImage photo(60, 40, QImage::Format_RGB32);
            photo.fill(colour);
            EXPECT_TRUE(photo.save(QString::fromStdString((root / "DCIM" / "100TEST" / name).string()), "JPG"));
        }
        mounted = mount(root.c_str(), root.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~CameraCard()
    {
        if (mounted)
            umount2(root.c_str(), MNT_DETACH);
    }
    QString port() const { return QStringLiteral("disk:") + QString::fromStdString(root.string()); }
};

}  // namespace

TEST(CameraImport, AFolderServedAsACameraListsItsFilesAndAnImportBecomesAPageOfTheOpenersDocument)
{
    if (!privateMounts().failure.empty())
        GTEST_SKIP() << privateMounts().failure;
    LetteredOrganiser o("ABC");
    const CameraCard card(o.folder.file("card"));
    ASSERT_TRUE(card.mounted) << std::strerror(errno);

    // libgphoto2 finds the card as a camera, and lists its two photos.
    const QList<ZQCameraDevice> found = ZQCameraDevices::devices();
    ZQCameraDevice camera;
    for (const ZQCameraDevice& device : found)
        if (device.port == card.port())
            camera = device;
    ASSERT_FALSE(camera.model.isEmpty()) << found.size() << " cameras, none at " << card.port().toStdString();
    QString failure;
    const auto files = ZQCameraDevices::files(camera, &failure);
    ASSERT_TRUE(files) << failure.toStdString();
    EXPECT_EQ(*files, (QList<ZQCameraFile>{{QStringLiteral("/DCIM/100TEST"), QStringLiteral("IMG_0001.JPG")},
                                           {QStringLiteral("/DCIM/100TEST"), QStringLiteral("IMG_0002.JPG")}}));
    // What cannot be had says why.
    EXPECT_TRUE(ZQCameraDevices::download(camera, {QStringLiteral("/DCIM/100TEST"), QStringLiteral("IMG_0009.JPG")},
                                          qs(o.folder.path()), &failure).isEmpty());
    EXPECT_FALSE(failure.isEmpty());
    failure.clear();
    EXPECT_FALSE(ZQCameraDevices::files({QStringLiteral("No Such Camera"), card.port()}, &failure));
    EXPECT_FALSE(failure.isEmpty());

    // The window, first built at its creation type, lists cameras; the organiser's command then
    // opens it with its own callback.
    auto& window = ZQDeviceBrowserWindowController::shared();
    EXPECT_EQ(window.type, ZQDeviceBrowserWindowController::kCameras);
    window.window();
    o.view()->selectItems({1});
    o.grid->insertFromScanner();
    ASSERT_TRUE(orlotest::serveUntil([&] { return !window.isWorking() && window.cameraFiles.size() == 2; }, 20000));
    ASSERT_EQ(window.cameras.value(window.deviceBrowserView->currentRow()), camera);
    EXPECT_TRUE(window.devices.isEmpty()) << "a camera window lists no scanners";
    EXPECT_TRUE(window.cameraDeviceView->isVisibleTo(window.window()));
    EXPECT_FALSE(window.scannerDeviceView->isVisibleTo(window.window()));
    ASSERT_EQ(window.cameraFilesView->count(), 2);
    EXPECT_EQ(window.cameraFilesView->item(1)->text(), QStringLiteral("IMG_0002.JPG"));
    EXPECT_TRUE(window.importButton->properties()->isDisabled) << "nothing chosen yet";
    EXPECT_FALSE(window.importAllButton->properties()->isDisabled);

    // The chosen photo comes as a file of its own and lands after the organiser's selected page.
    QStringList handed;
    const auto organisers = window.importCameraFileCallback;
    ASSERT_TRUE(organisers);
    window.importCameraFileCallback = [&](const QString& path) {
        handed << path;
        organisers(path);
    };
    window.cameraFilesView->item(1)->setSelected(true);
    EXPECT_FALSE(window.importButton->properties()->isDisabled);
    window.importCameraFiles(false);
    ASSERT_TRUE(orlotest::serveUntil([&] { return !handed.isEmpty() && !window.isWorking(); }, 20000));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(handed.first().endsWith(QStringLiteral(".JPG"))) << handed.first().toStdString();
    EXPECT_NE(handed.first(), qs(card.root / "DCIM" / "100TEST" / "IMG_0002.JPG")) << "a copy, not the camera's file";
    const QImage copied(handed.first());
    ASSERT_FALSE(copied.isNull());
    EXPECT_GT(qBlue(copied.pixel(30, 20)), 200) << "the second photo, the blue one";
    EXPECT_EQ(o.document->pageCount(), 4u);
    EXPECT_EQ(o.order(), "AB_C");
    QFile::remove(handed.first());
}
