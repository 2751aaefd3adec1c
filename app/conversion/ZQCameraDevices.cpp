/*
 * Lists the attached cameras, walks the files on one of them and copies a chosen file into a local
 * folder, through libgphoto2 loaded at run time. Each public call takes the process-wide lock,
 * then fetches the table of library functions, then builds the context, list or opened camera it
 * needs. The lock guard is declared first and so destroyed last: the camera is closed and its
 * objects are freed while the lock is still held. No camera stays open between calls; files() and
 * download() each open the device anew from its model and port.
 */
#include "conversion/ZQCameraDevices.h"

#include "widgets/ZQAppModule.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryFile>

#include <gphoto2/gphoto2.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <memory>

namespace {

// libgphoto2 keeps state of its own for the process (its driver lists, the ports in use): one
// call at a time.
QMutex& gphotoLock()
{
    static QMutex lock;
    return lock;
}

// One use of libgphoto2, under its lock. Its camera and port drivers are loaded and unloaded
// again through libltdl on every look-up, and what they keep is then owned by no library the
// leak checker can name: under AddressSanitizer the allocations made meanwhile are not counted.
class GphotoCall {
public:
    // Waits until another thread's call has ended. The mutex is not recursive, so code that holds
    // a GphotoCall must not call devices(), files() or download(), or it would wait for itself.
    GphotoCall() : m_locked(&gphotoLock()) {}

private:
    QMutexLocker<QMutex> m_locked;
#if defined(__SANITIZE_ADDRESS__)
    // Declared after the lock, so leak counting stops only once the lock is held and resumes
    // before it is let go.
    __lsan::ScopedDisabler m_unloadedDrivers;
#endif
};

// libgphoto2 is loaded the first time a camera is looked for: linked into the app, it and the
// USB, EXIF and driver-loading libraries it brings would be mapped and bound at every start.
struct Gphoto {
    // decltype reads just the type from the header, so naming the function here makes no link-time
    // reference to it. A new pointer needs its entry in load() too, where the name is a string the
    // compiler cannot check.
    decltype(&gp_context_new) contextNew = nullptr;
    decltype(&gp_context_unref) contextUnref = nullptr;
    decltype(&gp_list_new) listNew = nullptr;
    decltype(&gp_list_free) listFree = nullptr;
    decltype(&gp_list_count) listCount = nullptr;
    decltype(&gp_list_get_name) listGetName = nullptr;
    decltype(&gp_list_get_value) listGetValue = nullptr;
    decltype(&gp_camera_autodetect) autodetect = nullptr;
    decltype(&gp_abilities_list_new) abilitiesNew = nullptr;
    decltype(&gp_abilities_list_free) abilitiesFree = nullptr;
    decltype(&gp_abilities_list_load) abilitiesLoad = nullptr;
    decltype(&gp_abilities_list_lookup_model) abilitiesLookup = nullptr;
    decltype(&gp_abilities_list_get_abilities) abilitiesGet = nullptr;
    decltype(&gp_camera_new) cameraNew = nullptr;
    decltype(&gp_camera_set_abilities) cameraSetAbilities = nullptr;
    decltype(&gp_camera_set_port_info) cameraSetPort = nullptr;
    decltype(&gp_camera_init) cameraInit = nullptr;
    decltype(&gp_camera_exit) cameraExit = nullptr;
    decltype(&gp_camera_unref) cameraUnref = nullptr;
    decltype(&gp_camera_folder_list_files) listFiles = nullptr;
    decltype(&gp_camera_folder_list_folders) listFolders = nullptr;
    decltype(&gp_camera_file_get) fileGet = nullptr;
    decltype(&gp_file_new) fileNew = nullptr;
    decltype(&gp_file_unref) fileUnref = nullptr;
    decltype(&gp_file_get_data_and_size) fileData = nullptr;
    decltype(&gp_result_as_string) resultText = nullptr;
    decltype(&gp_port_info_list_new) portsNew = nullptr;
    decltype(&gp_port_info_list_free) portsFree = nullptr;
    decltype(&gp_port_info_list_load) portsLoad = nullptr;
    decltype(&gp_port_info_list_lookup_path) portsLookup = nullptr;
    decltype(&gp_port_info_list_get_info) portsGet = nullptr;

    bool load()
    {
        using ZQAppModule::SystemLibrary;
        // The port functions come from a second library, which is tried only when the first chain
        // converts to true; both must succeed.
        return bool(SystemLibrary(QStringLiteral("gphoto2"), 6)(contextNew, "gp_context_new")(contextUnref, "gp_context_unref")(
                   listNew, "gp_list_new")(listFree, "gp_list_free")(listCount, "gp_list_count")(listGetName, "gp_list_get_name")(
                   listGetValue, "gp_list_get_value")(autodetect, "gp_camera_autodetect")(abilitiesNew, "gp_abilities_list_new")(
                   abilitiesFree, "gp_abilities_list_free")(abilitiesLoad, "gp_abilities_list_load")(
                   abilitiesLookup, "gp_abilities_list_lookup_model")(abilitiesGet, "gp_abilities_list_get_abilities")(
                   cameraNew, "gp_camera_new")(cameraSetAbilities, "gp_camera_set_abilities")(
                   cameraSetPort, "gp_camera_set_port_info")(cameraInit, "gp_camera_init")(cameraExit, "gp_camera_exit")(
                   cameraUnref, "gp_camera_unref")(listFiles, "gp_camera_folder_list_files")(
                   listFolders, "gp_camera_folder_list_folders")(fileGet, "gp_camera_file_get")(fileNew, "gp_file_new")(
                   fileUnref, "gp_file_unref")(fileData, "gp_file_get_data_and_size")(resultText, "gp_result_as_string"))
               && bool(SystemLibrary(QStringLiteral("gphoto2_port"), 12)(portsNew, "gp_port_info_list_new")(
                   portsFree, "gp_port_info_list_free")(portsLoad, "gp_port_info_list_load")(
                   portsLookup, "gp_port_info_list_lookup_path")(portsGet, "gp_port_info_list_get_info"));
    }
};

Gphoto* gphoto()
{
    static Gphoto loaded;
    // Initialised once, after the table it fills, so a failed load is remembered too and later
    // calls keep getting null until the process restarts.
    static const bool ready = loaded.load();
    return ready ? &loaded : nullptr;
}

QString resultText(Gphoto& g, int result)
{
    return QString::fromUtf8(g.resultText(result));
}

// The library's own objects, each freed when it goes.
struct Context {
    Gphoto& g;
    GPContext* context;
    // A null context is kept as it is; the code that makes a Context tests it before use.
    explicit Context(Gphoto& library) : g(library), context(library.contextNew()) {}
    ~Context()
    {
        if (context)
            g.contextUnref(context);
    }
};

struct List {
    Gphoto& g;
    CameraList* list = nullptr;
    // The result code is not kept: list starts null, and users test the pointer instead.
    explicit List(Gphoto& library) : g(library) { g.listNew(&list); }
    ~List()
    {
        if (list)
            g.listFree(list);
    }
    // Each entry's name and value; empty when the list could not be made.
    QList<std::pair<QString, QString>> entries() const
    {
        QList<std::pair<QString, QString>> read;
        // Without a list the count is 0, and a negative error code from listCount likewise gives
        // no rounds.
        for (int i = 0, count = list ? g.listCount(list) : 0; i < count; ++i) {
            const char* name = nullptr;
            const char* value = nullptr;
            g.listGetName(list, i, &name);
            g.listGetValue(list, i, &value);
            // The text is copied, so the entries outlive the list; a null name or value becomes an
            // empty string.
            read.append({QString::fromUtf8(name ? name : ""), QString::fromUtf8(value ? value : "")});
        }
        return read;
    }
};

// A camera opened on its driver and port, closed when it goes.
class OpenCamera {
public:
    // A failure leaves the object closed instead of throwing, so callers must test isOpen() before
    // using camera(). The steps are chained through result: a negative code skips the later set-up
    // calls and arrives unchanged at the end, so the reported text belongs to the first step that
    // failed.
    OpenCamera(Gphoto& g, const ZQCameraDevice& device, QString* failure) : m_g(g), m_context(g)
    {
        const auto fail = [&](const QString& why) {
            if (failure)
                *failure = why;
        };
        CameraAbilitiesList* abilities = nullptr;
        GPPortInfoList* ports = nullptr;
        // Evaluation stops at the first failure, leaving later pointers null, so the branch frees
        // only the lists that were made. A camera, if there is one, is left to the destructor.
        if (!m_context.context || g.abilitiesNew(&abilities) < GP_OK || g.portsNew(&ports) < GP_OK
            || g.cameraNew(&m_camera) < GP_OK) {
            if (abilities)
                g.abilitiesFree(abilities);
            if (ports)
                g.portsFree(ports);
            fail(QStringLiteral("The camera library could not be started."));
            return;
        }
        const QByteArray model = device.model.toUtf8();
        const QByteArray port = device.port.toUtf8();
        int result = g.abilitiesLoad(abilities, m_context.context);
        // The look-up gives an index or a negative error in one number: 3 goes on to abilitiesGet
        // as an index, while a negative value becomes the result. Index 0 is valid, as GP_OK is 0.
        const int modelIndex = result < GP_OK ? result : g.abilitiesLookup(abilities, model.constData());
        CameraAbilities chosen{};
        result = modelIndex < GP_OK ? modelIndex : g.abilitiesGet(abilities, modelIndex, &chosen);
        if (result >= GP_OK)
            result = g.cameraSetAbilities(m_camera, chosen);
        if (result >= GP_OK)
            result = g.portsLoad(ports);
        const int portIndex = result < GP_OK ? result : g.portsLookup(ports, port.constData());
        GPPortInfo info = nullptr;
        result = portIndex < GP_OK ? portIndex : g.portsGet(ports, portIndex, &info);
        if (result >= GP_OK)
            result = g.cameraSetPort(m_camera, info);
        if (result >= GP_OK)
            result = g.cameraInit(m_camera, m_context.context);
        // Freed on success and failure alike, but not before this point, because info was obtained
        // from ports and the camera set-up uses it.
        g.abilitiesFree(abilities);
        g.portsFree(ports);
        if (result < GP_OK) {
            fail(resultText(g, result));
            return;
        }
        // Set last, so the destructor calls cameraExit only for a camera whose cameraInit
        // succeeded.
        m_open = true;
    }
    ~OpenCamera()
    {
        // Exit comes before the reference is dropped. The context is still alive here, since
        // members are destroyed after this body.
        if (m_open)
            m_g.cameraExit(m_camera, m_context.context);
        if (m_camera)
            m_g.cameraUnref(m_camera);
    }
    // A copy would exit and release the same camera twice.
    OpenCamera(const OpenCamera&) = delete;
    OpenCamera& operator=(const OpenCamera&) = delete;

    bool isOpen() const { return m_open; }
    Camera* camera() const { return m_camera; }
    GPContext* context() const { return m_context.context; }

private:
    Gphoto& m_g;
    Context m_context;
    Camera* m_camera = nullptr;
    bool m_open = false;
};

// A camera's folder tree is its own to describe: it is walked no deeper and no wider than this.
constexpr int kMaxFolderDepth = 16;
constexpr int kMaxFiles = 100000;

// Adds a folder's files before descending into its subfolders. A folder that cannot be listed adds
// nothing and the walk goes on, so found may hold part of the tree.
void collectFiles(Gphoto& g, const OpenCamera& camera, const QString& folder, int depth, QList<ZQCameraFile>& found)
{
    const QByteArray path = folder.toUtf8();
    {
        // The inner block frees this list before the walk goes deeper, so only the folder lists
        // along the current path are held during recursion.
        List files(g);
        if (files.list && g.listFiles(camera.camera(), path.constData(), files.list, camera.context()) >= GP_OK)
            for (const auto& [name, value] : files.entries()) {
                // The limit covers the whole walk, because every level appends to the same list.
                if (found.size() >= kMaxFiles)
                    return;
                found.append({folder, name});
            }
    }
    // The root is depth 0, so files at depth 16 are still listed but the folders below them are
    // not entered.
    if (depth >= kMaxFolderDepth)
        return;
    List folders(g);
    if (!folders.list || g.listFolders(camera.camera(), path.constData(), folders.list, camera.context()) < GP_OK)
        return;
    for (const auto& [name, value] : folders.entries()) {
        // A name is one level: anything that would climb or restart the path is not followed.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/'))
            continue;
        // The root already ends in a slash: "/" and "DCIM" give "/DCIM", and "100" below that
        // gives "/DCIM/100".
        collectFiles(g, camera, folder.endsWith(u'/') ? folder + name : folder + u'/' + name, depth + 1, found);
    }
}

// Letters and digits of the name only (and, in a base name, "_", "-" and spaces).
QString plainName(const QString& name, bool isBase)
{
    QString plain;
    // isLetterOrNumber() accepts every script, so the test below 128 narrows it to ASCII. Other
    // characters are dropped, not replaced: "Été (2)" gives "t 2" as a base and "t2" as an
    // extension.
    for (const QChar c : name)
        if ((c.isLetterOrNumber() && c.unicode() < 128) || (isBase && (c == u'_' || c == u'-' || c == u' ')))
            plain.append(c);
    return plain;
}

}  // namespace

namespace ZQCameraDevices {

// An empty list can mean no camera, no library or a failed detection; the caller is not told
// which.
QList<ZQCameraDevice> devices()
{
    const GphotoCall call;
    Gphoto* g = gphoto();
    if (!g)
        return {};
    Context context(*g);
    List found(*g);
    if (!context.context || !found.list || g->autodetect(found.list, context.context) < GP_OK)
        return {};
    QList<ZQCameraDevice> cameras;
    // Detection puts the model in the entry's name and the port in its value, the two strings
    // OpenCamera later looks up.
    for (const auto& [model, port] : found.entries())
        cameras.append({model, port});
    return cameras;
}

// Gives nullopt when the library is missing or the camera does not open; an empty list means it
// opened but no files were found.
std::optional<QList<ZQCameraFile>> files(const ZQCameraDevice& camera, QString* failure)
{
    const GphotoCall call;
    Gphoto* g = gphoto();
    if (!g) {
        if (failure)
            *failure = QStringLiteral("The camera library is not installed.");
        return std::nullopt;
    }
    OpenCamera open(*g, camera, failure);
    if (!open.isOpen())
        return std::nullopt;
    QList<ZQCameraFile> found;
    collectFiles(*g, open, QStringLiteral("/"), 0, found);
    return found;
}

QString download(const ZQCameraDevice& camera, const ZQCameraFile& file, const QString& folder, QString* failure)
{
    // Returns the empty path that marks failure, so a single return statement both reports the
    // reason and ends the download.
    const auto fail = [&](const QString& why) {
        if (failure)
            *failure = why;
        return QString();
    };
    const GphotoCall call;
    Gphoto* g = gphoto();
    if (!g)
        return fail(QStringLiteral("The camera library is not installed."));
    OpenCamera open(*g, camera, failure);
    // The constructor has already written the reason to failure.
    if (!open.isOpen())
        return QString();
    CameraFile* data = nullptr;
    if (g->fileNew(&data) < GP_OK)
        return fail(QStringLiteral("The camera library could not be started."));
    // Owns the buffer that bytes will point into, so it must live until the write is done.
    const std::unique_ptr<CameraFile, decltype(g->fileUnref)> owned(data, g->fileUnref);
    const QByteArray from = file.folder.toUtf8();
    const QByteArray name = file.name.toUtf8();
    const int result = g->fileGet(open.camera(), from.constData(), name.constData(), GP_FILE_TYPE_NORMAL, data, open.context());
    const char* bytes = nullptr;
    unsigned long size = 0;
    if (result < GP_OK)
        return fail(resultText(*g, result));
    // A null pointer with size 0 is accepted and yields an empty file.
    if (g->fileData(data, &bytes, &size) < GP_OK || (!bytes && size))
        return fail(QStringLiteral("The camera gave no data for the file."));
    // The camera's name is a hint only: its base and extension go into a name of our own in the
    // folder, so that no name from the device chooses where the file lands.
    const QFileInfo named(file.name);
    const QString base = plainName(named.completeBaseName().left(64), true);
    const QString suffix = plainName(named.suffix().left(8), false);
    // Qt replaces the six X's to make an unused name, so an existing file is not overwritten:
    // "IMG_0042.JPG" becomes "IMG_0042-", six characters and ".JPG". A name with no usable base
    // starts with "Camera".
    QTemporaryFile target(QDir(folder).filePath((base.isEmpty() ? QStringLiteral("Camera") : base) + QStringLiteral("-XXXXXX")
                                                + (suffix.isEmpty() ? QString() : u'.' + suffix)));
    // The file must outlast this object, so the failure path below has to remove it by hand.
    target.setAutoRemove(false);
    if (!target.open())
        return fail(target.errorString());
    // Writes are buffered, so a full disk may show only at the flush.
    if (target.write(bytes, qint64(size)) != qint64(size) || !target.flush()) {
        // Read before remove(), which can change the error text.
        const QString why = target.errorString();
        target.remove();
        return fail(why);
    }
    target.close();
    // After open() this is the real name, not the template.
    return target.fileName();
}

}  // namespace ZQCameraDevices
