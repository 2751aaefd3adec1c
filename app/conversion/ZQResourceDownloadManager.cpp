/*
 * Finds, downloads and installs the component bundles that conversion and text recognition need,
 * and tells callers which of them are in place. A check goes through `examine`, which weighs the
 * bundle on disk, the address recorded for it in the settings and, when online, the server's list.
 * A download fetches that list again, picks the entry for this application version, stores the
 * package in a temporary folder and hands it to `installPackage`, whose file work runs on a worker
 * while records and reports stay on the GUI thread. A package shipped with the application can
 * fill the same places at first start, and checks wait while that runs. The recorded address ties
 * these paths together: it is written after a bundle stands and compared with the list to detect
 * an update.
 */
#include "conversion/ZQResourceDownloadManager.h"

#include "account/NetworkChecker.h"
#include "conversion/ZQColourNetworkCheck.h"
#include "conversion/ZQOCRDownloadViewController.h"
#include "conversion/common/nimzip.h"
#include "conversionkit/LibraryManager.h"
#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"
#include "shell/AppLocalizedString.h"
#include "widgets/base/ZQSheet.h"
#include "shell/ZQDataManager.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace {

using Type = ZQResourceDownloadType;

// Splits the types in two: whatever is not layout, `none` included, falls on the OCR side. Code
// that must treat `none` apart has to test for it before it calls the helpers below, as
// `bundlePath` and `installPackage` do.
bool isLayout(Type type)
{
    return type == Type::layout;
}

QString recordKey(Type type)
{
    return isLayout(type) ? QStringLiteral("downloadedLayoutResources") : QStringLiteral("downloadedResources");
}

QString bundleName(Type type)
{
    return isLayout(type) ? QStringLiteral("Layout.bundle") : QStringLiteral("Pagemind.bundle");
}

// SHA-256 of a file as 64 lowercase hex digits, read through the device and not loaded whole. A
// file that cannot be opened or read gives an empty array.
QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// Moves `staged` to `target`, keeping what was at the target until the new one stands there.
bool replaceFolder(const QString& staged, const QString& target)
{
    // The old bundle is set aside under a neighbouring name. A folder left there by an earlier run
    // has to go first, because a rename does not replace an existing folder.
    const QString old = target + QStringLiteral(".old");
    QDir(old).removeRecursively();
    const bool hadOld = QFileInfo::exists(target);
    if (hadOld && !QDir().rename(target, old))
        return false;
    // When the new folder cannot take the place, the old one is moved back, so a failed update
    // leaves the earlier bundle where it was.
    if (!QDir().rename(staged, target)) {
        if (hadOld)
            QDir().rename(old, target);
        return false;
    }
    QDir(old).removeRecursively();
    return true;
}

// The form an address is recorded and compared in.
QString recordedAddress(const QString& address)
{
    // Full encoding makes two spellings of one address equal, such as a space and `%20`. The
    // record written after an install and the list's entry in `resolveResource` must both pass
    // through here, or an unchanged package would look like an update.
    return QUrl(address).toString(QUrl::FullyEncoded);
}

}  // namespace

// Guards the cast from a raw number: 0, 1 and 2 become a type, while -1 or 3 gives no value.
std::optional<ZQResourceDownloadType> zqResourceDownloadType(int64_t raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return ZQResourceDownloadType(raw);
}

// Reads the list as a stream, adding text to the field named by the element opened last and
// storing an entry at each closing `resource`. Malformed XML ends the loop, and the entries closed
// before that point are still returned.
QList<ZQResource> zqParseResourceList(const QByteArray& xml)
{
    QList<ZQResource> resources;
    QXmlStreamReader reader(xml);
    ZQResource current;
    QString element;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            element = reader.name().toString();
            break;
        // The reader may deliver one text in several pieces, hence the appending. `element` is not
        // reset at a closing tag, so the white space between two elements also lands in the field
        // before it; the trimming at the end of the entry takes it off again.
        case QXmlStreamReader::Characters: {
            const QString text = reader.text().toString();
            if (element == QLatin1String("maxVersion"))
                current.maxVersion += text;
            else if (element == QLatin1String("minVersion"))
                current.minVersion += text;
            else if (element == QLatin1String("resourceURL"))
                current.resourceURL += text;
            else if (element == QLatin1String("bundleIdentifier"))
                current.bundleIdentifier += text;
            else if (element == QLatin1String("sha256"))
                current.sha256 += text;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (reader.name() == QLatin1String("resource")) {
                // The digest is lowered because `fileDigest` yields lowercase hex and the two are
                // compared byte for byte.
                resources.append({current.maxVersion.trimmed(), current.minVersion.trimmed(),
                                  current.resourceURL.trimmed(), current.bundleIdentifier.trimmed(),
                                  current.sha256.trimmed().toLower()});
                current = {};
            }
            break;
        default:
            break;
        }
    }
    return resources;
}

// Splits a version at its dots and keeps the pieces that are whole numbers, so `1..2` gives {1,
// 2}. A text without any number gives no value, which callers must tell apart from a low version.
std::optional<QList<int64_t>> zqVersionComponents(const QString& text)
{
    QList<int64_t> components;
    for (const QString& piece : text.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong number = piece.toLongLong(&ok, 10);
        if (ok)
            components << number;
    }
    if (components.isEmpty())
        return std::nullopt;
    return components;
}

// Compares number by number, so {1, 10} is above {1, 9}, where a text comparison would say
// otherwise. When one is the beginning of the other the shorter is lower: {2, 0} against {2, 0, 0}
// gives -1, so an upper bound of `2.0` does not cover version `2.0.0`.
int zqCompareVersions(const QList<int64_t>& a, const QList<int64_t>& b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Both bounds are inclusive, and an entry whose lower or upper bound holds no number fits no
// version. Among fitting entries the first in list order wins, so the order of the server's list
// matters.
std::optional<ZQResource> zqMatchingResource(const QString& appVersion, const QString& appIdentifier,
                                             const QList<ZQResource>& resources)
{
    const auto version = zqVersionComponents(appVersion);
    auto fits = [&](const ZQResource& resource) {
        const auto lowest = zqVersionComponents(resource.minVersion);
        const auto highest = zqVersionComponents(resource.maxVersion);
        return version && lowest && highest && zqCompareVersions(*version, *lowest) >= 0
               && zqCompareVersions(*version, *highest) <= 0;
    };
    // Two passes: entries made for this application's identifier are tried first, and those that
    // name no identifier serve as the fallback, even if they stand earlier in the list.
    for (const QString& identifier : {appIdentifier, QString()})
        for (const ZQResource& resource : resources)
            if (resource.bundleIdentifier == identifier && fits(resource))
                return resource;
    return std::nullopt;
}

bool zqIsAllowedPackageAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

ZQResourceDownloadManager::ZQResourceDownloadManager() = default;
ZQResourceDownloadManager::~ZQResourceDownloadManager()
{
    // Cancelling here, while the members still exist, matters because an aborted reply emits
    // `finished` and its slot looks into `m_downloads`.
    cancelAllDownloads();
}

ZQResourceDownloadManager& ZQResourceDownloadManager::shared()
{
    static ZQResourceDownloadManager manager;
    return manager;
}

QNetworkAccessManager* ZQResourceDownloadManager::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

// Address of the XML list for a component, built on the server address in the settings. Without a
// server address it is empty, which `fetchResourceList` answers with an empty list and no error.
QString ZQResourceDownloadManager::resourceListURL(Type type)
{
    const QString base = orlo::SettingsStore::standard().stringForKey(serverAddressKey);
    if (base.isEmpty())
        return {};
    return base + (isLayout(type) ? QStringLiteral("/xml/OrloPDF_Conversion_Mac.xml")
                                  : QStringLiteral("/xml/OrloPDF_OCR_Mac.xml"));
}

QString ZQResourceDownloadManager::resourceFolderPath()
{
    return ZQDataManager::appSupportFolderURL(true).toLocalFile();
}

// Where the bundle of a type stands once installed; the same text is the key of its download
// record. `none` has no place and gives an empty path, which `examine` reports as not installed.
QString ZQResourceDownloadManager::bundlePath(Type type)
{
    if (type == Type::none)
        return {};
    return resourceFolderPath() + QLatin1Char('/') + bundleName(type);
}

QString ZQResourceDownloadManager::modelPath(const QString& bundle)
{
    return bundle + QStringLiteral("/Pagemind.model");
}

// The fallback keeps the matching alive: an empty version has no components, and no entry of the
// list would fit it.
QString ZQResourceDownloadManager::applicationVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}

QString ZQResourceDownloadManager::applicationIdentifier()
{
    return ZQDataManager::appIdentifier();
}

// The settings hold one map per component, from bundle path to the address it came from. If any
// value in the map is not a string the whole map counts as unreadable, and the bundle as
// unrecorded.
std::optional<QString> ZQResourceDownloadManager::downloadRecord(Type type, const QString& path)
{
    const QVariant stored = orlo::SettingsStore::standard().value(recordKey(type));
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap records = stored.toMap();
    for (const QVariant& value : records)
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
    if (!records.contains(path))
        return std::nullopt;
    return records.value(path).toString();
}

// Adds or replaces the entry for this path and keeps those of other paths. A stored value that is
// not a map is dropped and a new map begun.
void ZQResourceDownloadManager::saveDownloadRecord(Type type, const QString& url, const QString& path)
{
    const QVariant stored = orlo::SettingsStore::standard().value(recordKey(type));
    QVariantMap records = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
    records.insert(path, url);
    orlo::SettingsStore::standard().setValue(recordKey(type), records);
    // A component put in place may hold networks the one before did not.
    ZQColourNetworkCheck::shared().forgetAll();
}

// Removes the component's whole map, not just the entry of one path.
void ZQResourceDownloadManager::clearDownloadRecord(Type type)
{
    orlo::SettingsStore::standard().remove(recordKey(type));
}

// Has three states: no value until an installed bundle has been compared with a list, then true or
// false. It is held in the manager and not in the settings, so each run of the application starts
// undecided.
std::optional<bool> ZQResourceDownloadManager::needsUpdate(Type type) const
{
    return isLayout(type) ? m_layoutNeedsUpdate : m_ocrNeedsUpdate;
}

void ZQResourceDownloadManager::setNeedsUpdate(Type type, bool value)
{
    (isLayout(type) ? m_layoutNeedsUpdate : m_ocrNeedsUpdate) = value;
}

// Fetches the list and answers with its bytes, an error or neither. A 404 carries the code 404,
// and a request that got no HTTP answer carries Qt's own error number, which `download` relies on
// when it turns the code back into a network error.
void ZQResourceDownloadManager::fetchResourceList(Type type, ListCompletion completion)
{
    const QUrl url(resourceListURL(type));
    // This answer comes before the method returns, so a caller must be ready for its completion to
    // run at once.
    if (!url.isValid() || url.scheme().isEmpty()) {
        completion({}, std::nullopt);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(5000);
    QNetworkReply* reply = network()->get(request);
    connect(reply, &QNetworkReply::finished, this, [reply, completion] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 404) {
            completion({}, ZQResourceError{QStringLiteral("ZQResourceDownload"), 404,
                                           QStringLiteral("HTTP status code: ") + QString::number(status)});
            return;
        }
        // Status 0 means that no HTTP response arrived, for instance after the timeout set above.
        // An answer with a status other than 404 goes on to the body instead.
        if (reply->error() != QNetworkReply::NoError && status == 0) {
            completion({}, ZQResourceError{QStringLiteral("ZQResourceDownload"), int64_t(reply->error()),
                                           reply->errorString()});
            return;
        }
        const QByteArray body = reply->readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The decoding serves as a test and has to run before `hasError` is asked. What goes on is
        // the raw body, since the XML reader takes bytes; a body that is not valid UTF-8 is
        // replaced by an empty one.
        const QString decoded = utf8(body);
        completion(utf8.hasError() || decoded.isNull() != body.isNull() ? QByteArray() : body, std::nullopt);
    });
}

// Gives the package to fetch, or no value both when no entry fits and when the recorded one is
// current. The update flag is set just when there is a record to compare, so a missing bundle
// leaves it undecided.
std::optional<ZQResource> ZQResourceDownloadManager::resolveResource(Type type, const QByteArray& xml)
{
    const std::optional<ZQResource> chosen =
        zqMatchingResource(applicationVersion(), applicationIdentifier(), zqParseResourceList(xml));
    if (!chosen) {
        qDebug() << "No suitable resource found for the current version.";
        return std::nullopt;
    }
    // `none` shares the OCR record, as `recordKey` does, and must use the OCR path because its own
    // would be empty.
    const std::optional<QString> record = downloadRecord(type, bundlePath(type == Type::layout ? type : Type::ocr));
    if (!record) {
        qDebug() << "Download resource from: " << chosen->resourceURL;
        return chosen;
    }
    if (*record == recordedAddress(chosen->resourceURL)) {
        setNeedsUpdate(type, false);
        return std::nullopt;
    }
    setNeedsUpdate(type, true);
    return chosen;
}

// Decides whether a component is in place and answers through one of the two functions: `fromDisk`
// when the local state settles it, `fromNetwork` when the server's list does. On the way it also
// hands an installed model to the library.
void ZQResourceDownloadManager::examine(Type type, std::function<void(bool)> fromDisk, UpdateCompletion fromNetwork)
{
    // While the shipped package is being placed, the folder and its record may disagree, so the
    // question is put off and asked again from the start afterwards.
    if (isInstallingShippedModelPackage()) {
        const QPointer<ZQResourceDownloadManager> self(this);
        whenShippedModelPackageInstalled([self, type, fromDisk, fromNetwork] {
            if (self)
                self->examine(type, fromDisk, fromNetwork);
        });
        return;
    }
    const QString path = bundlePath(type);
    if (path.isEmpty()) {
        fromDisk(false);
        return;
    }
    if (!QFileInfo::exists(path)) {
        // A record without its bundle would make `resolveResource` find the address unchanged and
        // offer nothing to download, so it goes together with the bundle.
        clearDownloadRecord(type);
        fromDisk(false);
        return;
    }
    // An undecided flag does not equal false, so this shortcut needs an earlier comparison that
    // found the bundle current. It spares the network request on later checks.
    if (needsUpdate(type) == false && downloadRecord(type, path)) {
        fromDisk(true);
        loadPagemindModel(path);
        return;
    }
    const QPointer<ZQResourceDownloadManager> self(this);
    NetworkChecker::isNetworkAvailable([self, type, path, fromDisk, fromNetwork](bool available) {
        if (!self)
            return;
        if (available) {
            // The list is requested in the background and the bundle on disk is loaded right
            // after, without waiting for the verdict; an outdated model thus stays usable until
            // its successor is installed.
            self->checkForUpdate(type, fromNetwork);
            loadPagemindModel(path);
            return;
        }
        // Offline there is nothing to compare with, so a recorded bundle counts as installed and
        // an unrecorded one as missing.
        const bool recorded = downloadRecord(type, path).has_value();
        fromDisk(recorded);
        if (recorded)
            loadPagemindModel(path);
    });
}

// Answers true when the list offers nothing newer. A failed request also yields true, along with
// its error, because an empty list resolves to no package; being unable to ask does not turn an
// installed bundle into a missing one.
void ZQResourceDownloadManager::checkForUpdate(Type type, UpdateCompletion completion)
{
    const QPointer<ZQResourceDownloadManager> self(this);
    fetchResourceList(type, [self, type, completion](const QByteArray& text, const std::optional<ZQResourceError>& error) {
        // The installed bundle is not removed here: it is replaced when the new package stands.
        const bool outdated = self && self->resolveResource(type, text).has_value();
        // Going through the main queue keeps the completion from running inside this call when
        // `fetchResourceList` answers at once.
        orlo::MainQueue::async([completion, outdated, error] { completion(!outdated, error); });
    });
}

// Turns the answers of `examine` around: true here means that the component is missing or outdated
// and should be downloaded.
void ZQResourceDownloadManager::checkResource(Type type, ZQResourceDownloadManager& manager, CheckCompletion completion)
{
    manager.examine(
        type, [completion](bool installed) { completion(!installed, std::nullopt); },
        [completion](bool upToDate, const std::optional<ZQResourceError>& error) { completion(!upToDate, error); });
}

// Asks `one` about each type and reports once, when the last answer is in, which types were taken.
// They stand in the order of their answers, which may differ from the order asked. Each question
// must be answered exactly once, and the count is a plain number, so answers have to come on one
// thread.
void ZQResourceDownloadManager::gather(
    const Types& types,
    std::function<void(Type, std::function<void(bool, const std::optional<ZQResourceError>&)>)> one,
    TypesCompletion completion)
{
    struct Group {
        qsizetype pending = 0;
        Types taken;
        std::optional<ZQResourceError> error;
    };
    auto group = std::make_shared<Group>();
    // The extra one stands for the loop itself. With two types the count starts at 3; if both
    // answer at once it falls to 1, and the last `leave` brings it to 0. Without it the first
    // immediate answer could end the group early, and an empty list would not end at all.
    group->pending = types.size() + 1;
    auto leave = [group, completion] {
        if (--group->pending == 0)
            orlo::MainQueue::async([group, completion] { completion(group->taken, group->error); });
    };
    for (const Type type : types)
        one(type, [group, leave, type](bool take, const std::optional<ZQResourceError>& error) {
            // An error is kept when its type was not taken, and a later one replaces an earlier
            // one.
            if (take)
                group->taken << type;
            else if (error)
                group->error = error;
            leave();
        });
    leave();
}

// Collects the components that need a download, whereas `checkInstalledResources` collects those
// that are ready. A failed list request therefore shows its error here, but counts as installed
// there and drops it.
void ZQResourceDownloadManager::checkResources(const Types& types, TypesCompletion completion)
{
    gather(
        types,
        [](Type type, auto answer) {
            checkResource(type, shared(), [answer](bool missing, const std::optional<ZQResourceError>& error) {
                answer(missing, error);
            });
        },
        std::move(completion));
}

void ZQResourceDownloadManager::checkInstalledResources(const Types& types, TypesCompletion completion)
{
    gather(
        types,
        [](Type type, auto answer) {
            shared().examine(
                type, [answer](bool installed) { answer(installed, std::nullopt); },
                [answer](bool upToDate, const std::optional<ZQResourceError>& error) { answer(upToDate, error); });
        },
        std::move(completion));
}

// One message covers several missing components, and the conversion component takes precedence
// when both are absent.
QString ZQResourceDownloadManager::downloadAlertMessage(const Types& missing)
{
    return appLocalizedString(missing.contains(Type::layout) ? QStringLiteral("Please download the conversion component first")
                                                             : QStringLiteral("Please download the OCR component first"));
}

namespace {

// The window a prompt goes on: the given one, else the active window.
QWidget* promptWindow(QWidget* window)
{
    if (window)
        return window->window();
    return QApplication::activeWindow();
}

// Asks on the window whether to download; only "Download" goes on.
void askToDownload(QWidget* window, const QString& message, std::function<void()> download)
{
    auto* alert = new QMessageBox(QMessageBox::Information, QString(), message, QMessageBox::NoButton, promptWindow(window));
    QPushButton* accept = alert->addButton(appLocalizedString(QStringLiteral("Download")), QMessageBox::AcceptRole);
    alert->addButton(appLocalizedString(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    alert->setDefaultButton(accept);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Window modality needs a parent to block; without one the alert blocks the whole application
    // instead.
    alert->setWindowModality(alert->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(alert, &QMessageBox::buttonClicked, alert, [alert, accept, download](QAbstractButton* pressed) {
        // Deferred to the next turn of the event loop, so that the alert is closed before the
        // download sheet opens on the same window.
        if (pressed == accept && download)
            QTimer::singleShot(0, [download] { download(); });
        alert->close();
    });
    alert->open();
}

}  // namespace

// Waits 300 ms, checks what is installed and prompts for the rest. The window is held weakly
// because it may close meanwhile; the prompt then goes to the active window.
void ZQResourceDownloadManager::downloadAfterDelay(const Types& types, QWidget* window, std::function<void()> completion)
{
    const QPointer<QWidget> on(window);
    QTimer::singleShot(300, &shared(), [types, on, completion] {
        checkInstalledResources(types, [types, on, completion](const Types& installed, const std::optional<ZQResourceError>&) {
            showDownloadAlert(types, installed, on, completion);
        });
    });
}

void ZQResourceDownloadManager::showDownloadAlert(const Types& types, const Types& installed, QWidget* window,
                                                  std::function<void()> completion)
{
    Types missing;
    for (const Type type : types)
        if (!installed.contains(type))
            missing << type;
    // With nothing missing no prompt appears and `completion` is not run; it belongs to a finished
    // download.
    if (missing.isEmpty())
        return;
    const QPointer<QWidget> on(window);
    askToDownload(window, downloadAlertMessage(missing), [missing, on, completion] { showDownloadSheet(missing, on, completion); });
}

void ZQResourceDownloadManager::downloadAfterDelayWithProgress(Type type, QWidget* window, std::function<void()> completion)
{
    const QPointer<QWidget> on(window);
    QTimer::singleShot(300, &shared(), [type, on, completion] { checkResourceWithPrompt(type, on, completion); });
}

void ZQResourceDownloadManager::checkResourceWithPrompt(Type type, QWidget* window, std::function<void()> completion)
{
    const QPointer<QWidget> on(window);
    // One prompt serves both ways `examine` can answer. A list that could not be fetched counts as
    // up to date, so a network error alone does not bring it up.
    auto prompt = [type, on, completion] {
        askToDownload(on, downloadAlertMessage({type}), [type, on, completion] { showDownloadSheet({type}, on, completion); });
    };
    shared().examine(
        type,
        [prompt](bool installed) {
            if (!installed)
                prompt();
        },
        [prompt](bool upToDate, const std::optional<ZQResourceError>&) {
            if (!upToDate)
                prompt();
        });
}

void ZQResourceDownloadManager::showDownloadSheet(const Types& types, QWidget* window, std::function<void()> completion)
{
    // The sheet deletes itself on closing and takes the controller with it as its child, so
    // nothing here has to be kept.
    auto* sheet = new QWidget(nullptr, Qt::Dialog);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowTitle(appLocalizedString(QStringLiteral("Downloading the component, please wait...")));
    auto* controller = new ZQOCRDownloadViewController(sheet);
    controller->types = types;
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The sheet is 480 wide; its height follows the rows (208 with one).
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(controller->view());
    const QPointer<QWidget> parent(promptWindow(window));
    const auto end = ZQSheet::closer(parent, sheet);
    controller->closeAction = [end](ZQOCRDownloadViewController*) { end(); };
    // The caller's completion runs while the sheet is still open; the sheet closes after it
    // returns.
    controller->completionAction = [end, completion](ZQOCRDownloadViewController*) {
        if (completion)
            completion();
        end();
    };
    // Without a parent window, or when it cannot take the sheet, the dialog is shown on its own.
    // The download starts after this, with both actions already set for whatever it reports.
    if (!parent || !ZQSheet::beginSheet(parent, sheet, {}))
        sheet->show();
    controller->startDownload(types);
}

// Fetches the list, then the package, then installs it, and reports once at the first failure or
// at the end. A cancel suppresses the report. The generation taken here is compared after each
// wait, so a cancel shows even while no package reply exists.
void ZQResourceDownloadManager::download(Type type, Progress progress, Completion completion)
{
    const int generation = m_generation;
    fetchResourceList(type, [this, type, progress, completion, generation](const QByteArray& text,
                                                                           const std::optional<ZQResourceError>& error) {
        if (generation != m_generation)
            return;  // cancelled while the list came
        if (error && error->code != 404) {
            // The list never came (a 404 did come): the error is the transfer's.
            completion(false, ZQResourceDownloadState::none, QNetworkReply::NetworkError(error->code));
            return;
        }
        const std::optional<ZQResource> resource = resolveResource(type, text);
        // No value also means that the installed package is current. A 404 for the list ends here
        // too, since its empty text resolves to nothing.
        if (!resource || !zqIsAllowedPackageAddress(resource->resourceURL)) {
            completion(false, ZQResourceDownloadState::none, QNetworkReply::NoError);
            return;
        }
        QNetworkRequest request{QUrl(resource->resourceURL)};
        // Redirects are followed, but not from https down to http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = network()->get(request);
        // Being in this list marks a download as live; the `finished` slot takes a reply that is
        // no longer in it as cancelled.
        m_downloads << reply;
        // The folder deletes itself with its contents when the last owner lets go, which covers
        // failures and cancels. It is shared because the slot below, and then the installation,
        // must keep it alive.
        auto file = std::make_shared<QTemporaryDir>(resourceFolderPath() + QStringLiteral("/.download-XXXXXX"));
        const QString part = file->path() + QStringLiteral("/package.zip");
        auto out = std::make_shared<QFile>(part);
        if (!file->isValid() || !out->open(QIODevice::WriteOnly)) {
            // The `finished` slot is not connected yet, so the reply has to be dropped, aborted
            // and released by hand, and the failure is reported just once.
            m_downloads.removeOne(reply);
            reply->abort();
            reply->deleteLater();
            completion(false, ZQResourceDownloadState::moveFailed, QNetworkReply::NoError);
            return;
        }
        connect(reply, &QNetworkReply::readyRead, this, [reply, out] { out->write(reply->readAll()); });
        // Qt gives a total of -1 when the size is unknown, and no progress is passed on then.
        // Otherwise 5 of 20 bytes gives 0.25 and a total of 20.
        connect(reply, &QNetworkReply::downloadProgress, this, [progress](qint64 received, qint64 total) {
            if (progress && total > 0)
                progress(double(received) / double(total), double(total));
        });
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, out, file, part, type, resource, completion, generation]() mutable {
            // The download folder lives until this slot ends, or until the install is over.
            std::shared_ptr<QTemporaryDir> folder = std::move(file);
            reply->deleteLater();
            if (!m_downloads.removeOne(reply))
                return;  // cancelled: no report
            // Picks up bytes that arrived after the last `readyRead`. The flush that follows must
            // succeed as well, so that a full disk counts as a failed download.
            out->write(reply->readAll());
            const bool whole = out->flush() && reply->error() == QNetworkReply::NoError
                               && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
            out->close();
            if (!whole) {
                completion(false, ZQResourceDownloadState::none, reply->error());
                return;
            }
            const QPointer<ZQResourceDownloadManager> self(this);
            // Owning the folder keeps the package on disk until the worker is done with it. After
            // a cancel during the installation the bundle is still put in place and recorded; the
            // report alone is left out.
            auto installed = [self, folder = std::move(folder), generation, completion](ZQResourceDownloadState state) mutable {
                // A cancel meanwhile reports nothing.
                folder.reset();
                if (self && self->m_generation == generation)
                    completion(state == ZQResourceDownloadState::success, state, QNetworkReply::NoError);
            };
            installPackage(type, *resource, part, std::move(installed));
        });
    });
}

// Three stages are covered: downloads waiting for the list and those being installed notice the
// new generation, and running transfers are aborted.
void ZQResourceDownloadManager::cancelAllDownloads()
{
    ++m_generation;
    const QList<QNetworkReply*> running = m_downloads;
    // Cleared before the aborts, because an aborted reply emits `finished` and its slot must no
    // longer find it here. The loop runs over a copy for the same reason.
    m_downloads.clear();
    for (QNetworkReply* reply : running)
        reply->abort();
}

namespace {

// The file work of an install, off the GUI thread: the digest, the unpacking into a fresh
// staging folder, the checks, the move into place.
ZQResourceDownloadState placePackage(const QString& name, const QString& sha256, const QString& packagePath,
                                     const QString& folder, const QString& target)
{
    // The length test comes first: an entry without a digest would otherwise equal the empty
    // result of a package that cannot be read.
    if (sha256.size() != 64 || fileDigest(packagePath) != sha256.toLatin1()) {
        qDebug() << "Failed to unzip file: the package's digest is not the list's.";
        return ZQResourceDownloadState::unzipFailed;
    }
    // Staging beside the target keeps the final move a rename within one folder. Whatever is left
    // in it is deleted on return.
    QTemporaryDir staging(folder + QStringLiteral("/.staging-XXXXXX"));
    if (!staging.isValid())
        return ZQResourceDownloadState::moveFailed;
    nimbra::nimzip::Reader archive;
    std::string why;
    if (!archive.open(QFile::encodeName(packagePath).toStdString())
        || !archive.extractAll(QFile::encodeName(staging.path()).toStdString(), &why)) {
        qDebug() << "Failed to unzip file." << QString::fromStdString(why);
        return ZQResourceDownloadState::unzipFailed;
    }
    const QString staged = staging.path() + QLatin1Char('/') + name;
    const QFileInfo model(ZQResourceDownloadManager::modelPath(staged));
    // The archive must hold the bundle folder at its top level with the model inside. `isFile`
    // follows links, so a link in place of the model needs its own test.
    if (!model.isFile() || model.isSymLink()) {
        qDebug() << "Failed to unzip file: the package holds no" << name << "with its model.";
        return ZQResourceDownloadState::unzipFailed;
    }
    if (!replaceFolder(staged, target))
        return ZQResourceDownloadState::moveFailed;
    qDebug() << "File unzipped successfully!";
    return ZQResourceDownloadState::success;
}

}  // namespace

// Called on the GUI thread, it hands the slow file work to a worker and comes back to the GUI
// thread for the settings and the report. The worker gets copies of the paths and does not touch
// the manager.
void ZQResourceDownloadManager::installPackage(Type type, const ZQResource& resource, const QString& packagePath,
                                               std::function<void(ZQResourceDownloadState)> done)
{
    if (type == Type::none) {
        done(ZQResourceDownloadState::unzipFailed);
        return;
    }
    const QString folder = resourceFolderPath();
    const QString target = bundlePath(type);
    const QString name = bundleName(type);
    const QPointer<ZQResourceDownloadManager> self(this);
    // `done` moves on with the work, so that what it holds is let go on the GUI thread.
    orlo::GlobalQueue::async([self, type, resource, packagePath, folder, target, name, done]() mutable {
        const ZQResourceDownloadState state = placePackage(name, resource.sha256, packagePath, folder, target);
        orlo::MainQueue::async([self, type, resource, target, state, done = std::move(done)] {
            if (state == ZQResourceDownloadState::success) {
                // The record is written after the bundle stands and before `done`, so a check made
                // from there finds both. It is saved even if the manager is gone, since the bundle
                // is on disk either way.
                saveDownloadRecord(type, recordedAddress(resource.resourceURL), target);
                if (self)
                    self->setNeedsUpdate(type, false);
            }
            done(state);
        });
    });
}

// Hands the model's path to the conversion library. True means that the file was there and its
// path was passed on.
bool ZQResourceDownloadManager::loadPagemindModel(const QString& bundle)
{
    if (!QFileInfo::exists(bundle)) {
        qDebug() << "Bundle does not exist at specified path.";
        return false;
    }
    if (!QFileInfo(bundle).isDir()) {
        qDebug() << "Failed to load bundle.";
        return false;
    }
    if (!QFileInfo(modelPath(bundle)).isFile()) {
        qDebug() << "Resource not found.";
        return false;
    }
    LibraryManager::setPagemindModel(modelPath(bundle), {3});
    return true;
}

namespace {

// The first-start install in flight, and what waits for it; GUI thread only.
bool g_installingShipped = false;
QList<std::function<void()>> g_waitingForShipped;

// The worker's part: makes a fresh bundle of that name beside the target whose model is the
// installed package itself (a link: both bundles share the one file the app ships, and the
// user's folder gains no copy of it), or a copy of it where no link can be made; then moves
// the bundle into place. A link whose package went is no model, and the next start places it
// anew.
bool placeShippedPackage(const QString& package, const QString& folder, const QString& name, const QString& target)
{
    QTemporaryDir staging(folder + QStringLiteral("/.staging-XXXXXX"));
    const QString staged = staging.path() + QLatin1Char('/') + name;
    if (!staging.isValid() || !QDir().mkdir(staged))
        return false;
    const QString model = ZQResourceDownloadManager::modelPath(staged);
    // The link needs an absolute path, because a relative one would be read from the folder
    // holding the link, and that folder moves. The copy is tried when linking fails.
    return (QFile::link(QFileInfo(package).absoluteFilePath(), model) || QFile::copy(package, model))
           && replaceFolder(staged, target);
}

// Both components carry the document-AI model; the shipped package serves for each.
constexpr Type kShippedTypes[] = {Type::ocr, Type::layout};

// Requires both the model and its record. `exists` follows a link, so a model whose package has
// vanished counts as absent and is placed again.
bool isInstalled(Type type)
{
    const QString target = ZQResourceDownloadManager::bundlePath(type);
    return QFileInfo::exists(ZQResourceDownloadManager::modelPath(target))
           && ZQResourceDownloadManager::downloadRecord(type, target);
}

}  // namespace

bool ZQResourceDownloadManager::isInstallingShippedModelPackage()
{
    return g_installingShipped;
}

// Runs the task at once, before returning, or keeps it until the installation ends. Flag and list
// are touched on the GUI thread alone, so no lock is needed between the test and the append.
void ZQResourceDownloadManager::whenShippedModelPackageInstalled(std::function<void()> task)
{
    if (g_installingShipped)
        g_waitingForShipped << std::move(task);
    else
        task();
}

// Puts the shipped package in place for the components that lack a model or record, and reports
// true when both are installed at the end, whoever installed them.
void ZQResourceDownloadManager::installShippedModelPackage(const QString& packagePath, std::function<void(bool)> done)
{
    auto finish = [done](bool installed) {
        if (done)
            done(installed);
    };
    auto allInstalled = [] { return std::all_of(std::begin(kShippedTypes), std::end(kShippedTypes), isInstalled); };
    // A second call during an installation starts none of its own; it waits and reports the state
    // the first one leaves.
    if (g_installingShipped) {
        whenShippedModelPackageInstalled([finish, allInstalled] { finish(allInstalled()); });
        return;
    }
    QList<std::pair<Type, QString>> wanted;
    for (const Type type : kShippedTypes)
        if (!isInstalled(type))
            wanted.append({type, bundlePath(type)});
    if (wanted.isEmpty()) {
        finish(true);
        return;
    }
    // The default lies beside the program's folder: a program in `/opt/app/bin` looks for
    // `/opt/app/share/orlopdf/pagemind-models.pkg`.
    const QString package = packagePath.isEmpty()
                                ? QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                                      .filePath(QStringLiteral("../share/orlopdf/pagemind-models.pkg")))
                                : packagePath;
    if (!QFileInfo(package).isFile()) {
        finish(false);
        return;
    }
    // Set before the worker starts, so that a check from now on waits instead of seeing a
    // half-placed bundle.
    g_installingShipped = true;
    const QString folder = resourceFolderPath();
    QList<QString> names;
    for (const auto& [type, target] : wanted)
        names << bundleName(type);
    orlo::GlobalQueue::async([package, folder, wanted, names, finish, allInstalled] {
        // One result per wanted component, in the same order; a failure of one does not stop the
        // other.
        QList<bool> placed;
        for (qsizetype i = 0; i < wanted.size(); ++i)
            placed << placeShippedPackage(package, folder, names[i], wanted[i].second);
        orlo::MainQueue::async([package, wanted, placed, finish, allInstalled] {
            // The record is the local file's address, which differs from a web address in the
            // server's list. A later online check therefore sees an update when the list has a
            // fitting entry.
            for (qsizetype i = 0; i < wanted.size(); ++i)
                if (placed[i])
                    saveDownloadRecord(wanted[i].first, QUrl::fromLocalFile(package).toString(), wanted[i].second);
            // Lowered before anything waiting runs; otherwise `examine` would put itself back in
            // the queue instead of looking at the bundles.
            g_installingShipped = false;
            // The list is emptied before the tasks run, so a task that leads to another
            // installation can add new ones without disturbing this loop.
            const QList<std::function<void()>> waiting = std::exchange(g_waitingForShipped, {});
            finish(allInstalled());
            for (const auto& task : waiting)
                task();
        });
    });
}
