/*
 * Keeps the in-memory list of digital IDs in step with the NSS database, the PKCS#12 files named
 * in the list file, and the keyring that holds their passwords. A load passes through beginLoad,
 * readInto and finishLoad in that order: the first takes a number and reads the list file and
 * keyring on the calling thread, the second opens the database and files, and the third merges
 * what was found if no later load has started. Imports write to disk or to the database first and
 * change the list last. One mutex guards the list, the remembered keychain IDs, the load counters
 * and the runner, and it is not held while an ID is being opened.
 */
#include "signatures/digitalid/ZQDSignatureManager.h"

#include "signatures/digitalid/DSignatureConstants.h"
#include "signatures/digitalid/DSignatureSigning.h"
#include "signatures/digitalid/ZQNssDatabase.h"

#include "preferences/SettingsManager.h"
#include "shell/PropertyList.h"
#include "shell/SKKeychain.h"

#include "signature/TPDFSignatureCertificate.h"
#include "signature/TPDFSignatureTrustStore.h"

#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
const QString kStartNotification = QStringLiteral("DSignatureDidStartLoadNotification");
const QString kFinishNotification = QStringLiteral("DSignatureDidFinishLoadNotification");

// A file that cannot be opened or parsed gives an empty map, so a user without a list file needs
// no special case.
QVariantMap readListFile()
{
    QFile file(DSignatureConstants::kDigitalSignaturePlistPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto value = readPropertyList(file.readAll());
    return value ? value->toMap() : QVariantMap();
}

// An empty CN becomes none, so a name in a model is either absent or has text.
std::optional<QString> commonNameOf(const QMap<QString, QString>& name)
{
    const QString cn = name.value(QStringLiteral("CN"));
    if (cn.isEmpty())
        return std::nullopt;
    return cn;
}
}  // namespace

ZQDSignatureManager& ZQDSignatureManager::defaultManager()
{
    // The static is set up once even when several threads arrive together, so the leftovers are
    // removed before the manager can create exports of its own. The manager is not deleted at
    // exit, which keeps the `this` of a load still running in the pool valid.
    static ZQDSignatureManager* manager = [] {
        // Transient exports a crashed run may have left behind.
        DSignatureSigning::TransientPKCS12::removeLeftovers();
        return new ZQDSignatureManager;
    }();
    return *manager;
}

QList<ZQDSignatureModelPtr> ZQDSignatureManager::signatures() const
{
    // The list is copied but its models are shared: a password stored later by rememberPassword
    // also shows in copies handed out before.
    QMutexLocker lock(&m_mutex);
    return m_signatures;
}

void ZQDSignatureManager::clear()
{
    // Only memory is emptied; files, database and keyring stay as they are. A load still running
    // is not cancelled, and if it is the latest one it fills the list again when it ends.
    QMutexLocker lock(&m_mutex);
    m_signatures.clear();
    m_keychainShown.clear();
    m_keychainFolder.clear();
}

QString ZQDSignatureManager::makeTag()
{
    // The random part runs from 0 to 9999, so two tags made in the same second can be equal;
    // writeList draws again when that happens.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ')
        + QString::number(QRandomGenerator::global()->bounded(10000));
}

std::shared_ptr<TPDFSignatureCertificate> ZQDSignatureManager::privateKeyFromP12File(
    const QString& path, const std::optional<QString>& password)
{
    QString expanded = path;
    if (expanded.startsWith(QLatin1Char('~')))
        expanded.replace(0, 1, QDir::homePath());
    if (!QFileInfo(expanded).isFile() || !QFileInfo(expanded).isReadable()) {
        qWarning().noquote() << QStringLiteral("Could not read p12 data from file: \"%1\".").arg(expanded);
        return nullptr;
    }
    return TPDFSignatureCertificate::certificateWithPKCS12Path(expanded, password.value_or(QString()));
}

ZQDSignatureModelPtr ZQDSignatureManager::makeModel(const QString& path, const std::optional<QString>& password)
{
    auto model = std::make_shared<ZQDSignatureModel>();
    model->isFormKeyChain = false;
    model->filePath = path;
    model->password = password;
    // A password that does not open the file is treated like a missing one: the certificate stays
    // null and the password is dropped below, so a model leaves here only with a password that
    // worked.
    model->certificate = password ? privateKeyFromP12File(path, password) : nullptr;
    if (!model->certificate) {
        // Without its password (the keyring refused, or holds none) the ID is still shown, from
        // the certificate kept beside it; the password is asked for at signing.
        model->password = std::nullopt;
        if (QFileInfo(certificatePathOf(path)).isFile())
            model->certificate = TPDFSignatureCertificate::certificateWithFilePath(certificatePathOf(path));
    }
    // The certificate may still be null here, when nothing is kept beside the file. The model then
    // carries its path and no names.
    fillNames(*model);
    return model;
}

void ZQDSignatureManager::keepCertificateBeside(const QString& idPath, const QString& password)
{
    // The check comes first so that a load does not open the PKCS#12 file again for a certificate
    // already kept. With a wrong password nothing is written.
    if (QFileInfo(certificatePathOf(idPath)).isFile())
        return;
    if (const auto certificate = privateKeyFromP12File(idPath, password))
        certificate->exportToFilePath(certificatePathOf(idPath));
}

QString ZQDSignatureManager::certificatePathOf(const QString& idPath)
{
    // The ending is added to the whole name, so id.p12 gives id.p12.cert.pem, and id.p12 and
    // id.pfx do not share one certificate file.
    return idPath + QStringLiteral(".cert.pem");
}

void ZQDSignatureManager::fillNames(ZQDSignatureModel& model)
{
    // Without a certificate the names are left as they are. This lets
    // importKeyChainWithP12FilePath call again once it has found a certificate elsewhere.
    if (const auto& certificate = model.certificate) {
        model.issusName = commonNameOf(certificate->issuerDict());
        model.name = commonNameOf(certificate->subjectDict());
        model.DN = stringFromDNwithSubjectName(certificate->subjectDict());
        model.expiresDate = certificate->validityEnds();
    }
}

ZQDSignatureModelPtr ZQDSignatureManager::makeKeyChainModel(const ZQNssIdentity& identity)
{
    auto model = std::make_shared<ZQDSignatureModel>();
    model->isFormKeyChain = true;
    model->nickname = identity.nickname;
    // The kit reads certificates from files; a certificate is public, any temporary does.
    QByteArray pem = "-----BEGIN CERTIFICATE-----\n";
    // PEM wants the base64 text in lines of 64 characters. A certificate of 1000 bytes gives 1336
    // characters: 20 full lines and a last one of 56, which mid() cuts short by itself.
    const QByteArray base64 = identity.certificateDer.toBase64();
    for (qsizetype at = 0; at < base64.size(); at += 64)
        pem += base64.mid(at, 64) + '\n';
    pem += "-----END CERTIFICATE-----\n";
    QTemporaryFile file;
    // The certificate is read back through the file's name, so the text must be flushed first or
    // its end could be missing. The temporary has to live until that read is done and goes when
    // the function returns. An identity without certificate data skips this and yields a model
    // with just its nickname.
    if (!identity.certificateDer.isEmpty() && file.open() && file.write(pem) == pem.size() && file.flush())
        model->certificate = TPDFSignatureCertificate::certificateWithFilePath(file.fileName());
    fillNames(*model);
    return model;
}

std::optional<QList<ZQDSignatureModelPtr>> ZQDSignatureManager::loadKeyChainModels(const QString& folder)
{
    // The result has three meanings: an empty list when there is no database, a list when it was
    // read, and none when it exists but could not be read. finishLoad answers the last by keeping
    // the IDs shown before.
    QList<ZQDSignatureModelPtr> models;
    const ZQNssDatabase db(folder);
    if (!db.exists())
        return models;
    QString error;
    const auto ids = db.identities(&error);
    // Existence is asked a second time because the database may have been removed since the first
    // check; only one that is still there can hold IDs the load failed to see.
    if (!error.isEmpty()) {
        qWarning().noquote() << "DigitalSignature:" << error;
        // Its IDs are not known to be gone.
        if (db.exists())
            return std::nullopt;
    }
    for (const auto& id : ids)
        models.append(makeKeyChainModel(id));
    return models;
}

bool ZQDSignatureManager::importKeyChainWithP12FilePath(const QString& path, const QString& password, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Error opening Certificate.");
        if (error)
            *error = QStringLiteral("The file cannot be read");
        return false;
    }
    ZQNssDatabase db;
    const auto nickname = db.importPKCS12(file.readAll(), password, error);
    if (!nickname) {
        qWarning("Error opening Certificate.");
        return false;
    }
    // Starts with the bare nickname and no certificate, so that an ID the database fails to list
    // still gets a model that exportKeyChainIdentity can use.
    ZQNssIdentity identity{*nickname, {}};
    for (const auto& id : db.identities())
        if (id.nickname == *nickname)
            identity = id;
    auto model = makeKeyChainModel(identity);
    if (!model->certificate) {
        // The database imported it but does not list it now: the names come from the file.
        model->certificate = privateKeyFromP12File(path, password);
        fillNames(*model);
    }
    // Locked only now that the database work is over, so readers of the list do not wait for it.
    QMutexLocker lock(&m_mutex);
    // Importing an ID the database already had lists it once.
    const auto same = [&](const ZQDSignatureModelPtr& listed) { return listed->nickname == nickname; };
    // File IDs have no nickname and so never match: importing into the database does not unlist a
    // file with the same certificate.
    m_signatures.removeIf(same);
    m_signatures.prepend(model);
    // The remembered IDs belong to one database folder. Without this reset, IDs of the former
    // folder could later be shown as those of the new one.
    if (m_keychainFolder != db.folder()) {
        m_keychainShown.clear();
        m_keychainFolder = db.folder();
    }
    // The new ID is remembered too, so it stays visible if the next load cannot open the database.
    m_keychainShown.removeIf(same);
    m_keychainShown.prepend(model);
    return true;
}

std::optional<QByteArray> ZQDSignatureManager::exportKeyChainIdentity(const ZQDSignatureModel& model,
                                                                      const QString& password, QString* error)
{
    // The database finds an identity by its nickname, which file models do not have.
    if (!model.isFormKeyChain || !model.nickname) {
        if (error)
            *error = QStringLiteral("Not a keychain digital ID");
        return std::nullopt;
    }
    return ZQNssDatabase().exportPKCS12(*model.nickname, password, error);
}

QString ZQDSignatureManager::stringFromDNwithSubjectName(const QMap<QString, QString>& subject)
{
    // The table sets the order of the parts, since the map itself would sort them by key and put C
    // first. A subject with C=DE and CN=Test gives "cn=Test,c=DE"; fields without a value leave no
    // gap.
    static const std::pair<const char*, const char*> order[] = {
        {"CN", "cn"}, {"O", "o"}, {"OU", "ou"}, {"emailAddress", "email"}, {"L", "l"}, {"ST", "s"}, {"C", "c"}};
    QStringList parts;
    for (const auto& [key, label] : order) {
        const QString value = subject.value(QString::fromLatin1(key));
        if (!value.isEmpty())
            parts.append(QString::fromLatin1(label) + QLatin1Char('=') + value);
    }
    return parts.join(QLatin1Char(','));
}

bool ZQDSignatureManager::writeList(const QStringList& paths)
{
    // The whole file is replaced, so callers must pass every path that is to stay. Entries consist
    // of a path alone, which is how a rewrite sheds old passwords. The map sorts by tag, so paths
    // written in the same second come back in the order of their random numbers, not of `paths`.
    QVariantMap root;
    for (const QString& path : paths) {
        QString tag = makeTag();
        // Inserting under a tag already used would replace the earlier path and lose that ID.
        while (root.contains(tag))
            tag = makeTag();
        root.insert(tag, QVariantMap{{DSignatureConstants::SAVEFILEPATH_KEY, path}});
    }
    // QSaveFile puts the new content in place only at commit, so a failed write leaves the former
    // list intact.
    QSaveFile file(DSignatureConstants::kDigitalSignaturePlistPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(writePropertyList(root));
    return file.commit();
}

std::vector<ZQDSignatureManager::Entry> ZQDSignatureManager::readEntries()
{
    using namespace DSignatureConstants;
    const QVariantMap root = readListFile();
    std::vector<Entry> entries;
    // Holds the paths of missing files as well, so a rewrite does not forget an ID whose file is
    // absent for now. With A holding an old password, B without one and C's file missing, two
    // entries are returned but three paths are written back.
    QStringList allPaths;
    bool hadOldPasswords = false, movedAll = true;
    for (auto it = root.cbegin(); it != root.cend(); ++it) {
        const QVariantMap entry = it.value().toMap();
        const QString path = entry.value(SAVEFILEPATH_KEY).toString();
        if (path.isEmpty())
            continue;
        allPaths.append(path);
        if (!QFileInfo(path).isFile())
            continue;
        Entry read{path, std::nullopt};
        if (entry.contains(PASSWORD_KEY)) {
            hadOldPasswords = true;
            const QString written = entry.value(PASSWORD_KEY).toString();
            // Done while the password is at hand: if it is not kept below, this certificate is
            // what lets the ID show its names in later loads.
            keepCertificateBeside(path, written);
            // Only "Always" moves it into the keyring. Otherwise, as when the keyring refuses it,
            // it is not kept at all: it is asked for at signing.
            const bool moves = keyringChoice() == KeyringChoice::always;
            // The keyring item is filed under the ID's path. Reading, replacing and deleting it
            // must all use the same path text.
            if (moves && SKKeychain::replacePassword(written, kDigitalSignaturePasswordService, path))
                read.password = written;
            else if (moves)
                movedAll = false;
        } else {
            QString password;
            // Any answer but Found leaves the password absent, and makeModel then falls back to
            // the certificate beside the file.
            if (SKKeychain::getPassword(&password, nullptr, kDigitalSignaturePasswordService, path) == SKKeychain::Found)
                read.password = password;
        }
        entries.push_back(read);
    }
    // No password stays written in the list file, whether the keyring took it or not.
    if (hadOldPasswords && !writeList(allPaths))
        qWarning("DigitalSignature: the list file could not be rewritten without its passwords");
    if (!movedAll)
        qWarning("DigitalSignature: the keyring did not take the passwords; they are asked for at signing");
    return entries;
}

std::pair<ZQDSignatureManager::Loaded, std::vector<ZQDSignatureManager::Entry>> ZQDSignatureManager::beginLoad()
{
    orlo::NotificationCenter::defaultCenter().postToMain(kStartNotification);
    Loaded loaded;
    // Read here, not where the load runs: a folder set later is read by the load that follows.
    loaded.folder = ZQNssDatabase::defaultFolder();
    {
        QMutexLocker lock(&m_mutex);
        // Emptied at the start, so whatever finishLoad finds here was added while the load ran.
        // m_keychainShown is left alone, as it is the fallback for a database that does not open.
        m_signatures.clear();
        // A load is the latest as long as its number equals m_lastLoad. If load 2 starts while
        // load 1 runs, load 1 ends with 1 against 2 and its result is dropped.
        loaded.generation = ++m_lastLoad;
        // Each beginLoad needs exactly one finishLoad; a load that never finishes would keep
        // waitForLoads waiting for good.
        ++m_loadsRunning;
    }
    // The keyring answers on this thread; only the opening of the files may move away.
    return {std::move(loaded), readEntries()};
}

void ZQDSignatureManager::readInto(Loaded& loaded, const std::vector<Entry>& entries)
{
    // Works on `loaded` alone and touches no member, so it needs no lock and may run on a pool
    // thread.
    loaded.keychain = loadKeyChainModels(loaded.folder);
    for (const auto& entry : entries)
        loaded.files.append(makeModel(entry.path, entry.password));
}

void ZQDSignatureManager::finishLoad(Loaded loaded)
{
    QMutexLocker lock(&m_mutex);
    const bool latest = loaded.generation == m_lastLoad;
    if (latest) {
        // The database exists but could not be read, so the IDs last shown stand in for it,
        // provided they came from the same folder.
        if (!loaded.keychain && m_keychainFolder == loaded.folder)
            loaded.keychain = m_keychainShown;
        // What was added while the load ran stays first; a file removed meanwhile is not listed.
        QList<ZQDSignatureModelPtr> listed = m_signatures;
        // Keychain IDs are compared by nickname and file IDs by path, each within their own kind.
        // `listed` is captured by reference and grows below, so a path recorded twice in the list
        // file is also shown once.
        const auto isListed = [&listed](const ZQDSignatureModelPtr& model) {
            return std::any_of(listed.cbegin(), listed.cend(), [&](const ZQDSignatureModelPtr& other) {
                return other->isFormKeyChain == model->isFormKeyChain
                    && (model->isFormKeyChain ? other->nickname == model->nickname : other->filePath == model->filePath);
            });
        };
        for (const auto& model : loaded.keychain.value_or(QList<ZQDSignatureModelPtr>()))
            if (!isListed(model))
                listed.append(model);
        for (const auto& model : loaded.files)
            if (!isListed(model) && QFileInfo(model->filePath.value_or(QString())).isFile())
                listed.append(model);
        m_signatures = std::move(listed);
        // Rebuilt from the merged list and not from the load's result, so an ID imported during
        // the load is remembered as well.
        m_keychainShown.clear();
        for (const auto& model : m_signatures)
            if (model->isFormKeyChain)
                m_keychainShown.append(model);
        m_keychainFolder = loaded.folder;
    }
    // Counted out for dropped loads too, since waitForLoads waits for them all.
    --m_loadsRunning;
    m_loadsEnded.wakeAll();
    // The mutex is released before posting, as a receiver of the notification needs it to ask for
    // signatures().
    lock.unlock();
    // An earlier load says nothing: the list shows busy until the latest one ends.
    if (latest)
        orlo::NotificationCenter::defaultCenter().postToMain(kFinishNotification);
}

void ZQDSignatureManager::loadNow()
{
    // Takes a number like any other load, so it also supersedes a background load started earlier.
    auto [loaded, entries] = beginLoad();
    readInto(loaded, entries);
    finishLoad(std::move(loaded));
}

void ZQDSignatureManager::loadAllKeyChainCertificates()
{
    // Runs before the hand-over, so by the time this function returns the list is already cleared
    // and the start announced.
    auto [loaded, entries] = beginLoad();
    // The task owns the entries and the half-filled result, and finishLoad moves the result out of
    // it. A runner must therefore call it exactly once: a second call would count the load out
    // twice.
    auto load = [this, loaded = std::move(loaded), entries = std::move(entries)]() mutable {
        readInto(loaded, entries);
        finishLoad(std::move(loaded));
    };
    // The runner is copied under the lock and called outside it. A runner that executes the load
    // at once reaches finishLoad on this thread, which would deadlock on a mutex still held here.
    LoadRunner runner;
    {
        QMutexLocker lock(&m_mutex);
        runner = m_runner;
    }
    if (runner)
        runner(std::move(load));
    else
        QThreadPool::globalInstance()->start(std::move(load));
}

void ZQDSignatureManager::waitForLoads()
{
    QMutexLocker lock(&m_mutex);
    // wait() releases the mutex while it sleeps, so finishLoad can get in. The count is checked
    // again after each wake-up because other loads may still be running.
    while (m_loadsRunning > 0)
        m_loadsEnded.wait(&m_mutex);
}

void ZQDSignatureManager::setLoadRunner(LoadRunner runner)
{
    QMutexLocker lock(&m_mutex);
    m_runner = std::move(runner);
}

QString ZQDSignatureManager::getUniqueFilePath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return path;
    QString stem = path, suffix;
    // Only the last extension counts as suffix: a.tar.gz becomes a.tar(1).gz. A folder's name is
    // kept whole, so Certs.old becomes Certs.old(1).
    if (!info.isDir() && !info.suffix().isEmpty()) {
        suffix = QLatin1Char('.') + info.suffix();
        stem.chop(suffix.size());
    }
    // With id.p12 and id(1).p12 present the result is id(2).p12. The name is free only at this
    // moment; writePrivateFile refuses to overwrite if something takes it before the copy lands.
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1(%2)%3").arg(stem).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool ZQDSignatureManager::writePrivateFile(const QString& target, const QByteArray& data,
                                           const std::function<void(const QString& temporary)>& beforeRename)
{
    // The mode is set on every write, so a folder that already existed with wider rights is
    // narrowed to its owner.
    const QString folder = QFileInfo(target).absolutePath();
    if (!TPDFSignatureTrustStore::makePrivateFolder(folder)
        || !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return false;
    // QTemporaryFile makes its file with O_EXCL and mode 0600: no other user ever reads a byte.
    QTemporaryFile temporary(folder + QStringLiteral("/.import-XXXXXX"));
    // A short write counts as failure. The data is synced to disk before the rename, so that after
    // a crash the final name does not stand for an incomplete file. On an early return the
    // temporary removes itself.
    if (!temporary.open() || temporary.write(data) != data.size() || !temporary.flush()
        || ::fsync(temporary.handle()) != 0)
        return false;
    if (beforeRename)
        beforeRename(temporary.fileName());
    // Renamed into place only if the name is free; where the file system cannot rename that way,
    // a hard link does the same and the temporary goes.
    const QByteArray from = QFile::encodeName(temporary.fileName()), to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        // QTemporaryFile still holds the old name and would otherwise try to delete whatever is
        // there when it goes out of scope.
        temporary.setAutoRemove(false);
        return true;
    }
    // These two codes mean that the kernel or file system lacks this kind of rename. Others, such
    // as EEXIST for a name already taken, are final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // Auto-removal stays on here: the data has two names after the link, and deleting the
    // temporary one leaves the target.
    return ::link(from.constData(), to.constData()) == 0;
}

bool ZQDSignatureManager::moveP12DigitalFileWithFilePath(const QString& path, const std::optional<QString>& password,
                                                         bool* passwordKept, QString* copiedTo)
{
    using namespace DSignatureConstants;
    // Set first, so the caller finds a definite answer on each early return.
    if (passwordKept)
        *passwordKept = false;
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = source.readAll();
    const QString target = getUniqueFilePath(kDigitalSignatureFolderPath() + QLatin1Char('/') + QFileInfo(path).fileName());
    if (!writePrivateFile(target, data))
        return false;
    QStringList paths;
    // The paths come from the list file and not from m_signatures, which may be empty during a
    // load and also holds IDs that are not files.
    for (const QVariant& entry : readListFile())
        paths.append(entry.toMap().value(SAVEFILEPATH_KEY).toString());
    paths.append(target);
    if (!writeList(paths)) {
        // Without an entry no later load would find the copy, so it is not left behind.
        QFile::remove(target);
        return false;
    }
    // The ID is recorded by now, so nothing below turns the result to false. The certificate is
    // kept before the password may be let go.
    if (password)
        keepCertificateBeside(target, *password);
    const bool kept = password && keyringChoice() == KeyringChoice::always
                      && SKKeychain::replacePassword(*password, kDigitalSignaturePasswordService, target);
    if (passwordKept)
        *passwordKept = kept;
    if (copiedTo)
        *copiedTo = target;
    // Opened with the password even when it is not kept, so the certificate is there at once; the
    // password alone is then taken out of the model.
    auto model = makeModel(target, password);
    if (!kept)
        model->password = std::nullopt;
    QMutexLocker lock(&m_mutex);
    m_signatures.prepend(model);
    return true;
}

bool ZQDSignatureManager::rememberPassword(const QString& idPath, const QString& password)
{
    // The lock is not held during the keyring call, which may take its time. The shared pointer
    // keeps the model alive even if a reload empties the list meanwhile.
    ZQDSignatureModelPtr model;
    {
        QMutexLocker lock(&m_mutex);
        for (const auto& listed : m_signatures)
            if (!listed->isFormKeyChain && listed->filePath == idPath)
                model = listed;
    }
    // The model gets the password only after the keyring has taken it, so the two do not disagree
    // when the keyring refuses.
    if (!model || !SKKeychain::replacePassword(password, DSignatureConstants::kDigitalSignaturePasswordService, idPath))
        return false;
    QMutexLocker lock(&m_mutex);
    model->password = password;
    return true;
}

ZQDSignatureManager::KeyringChoice ZQDSignatureManager::keyringChoice()
{
    switch (SettingsManager::sharedInstance().keychainType) {
    case SettingsManager::AlwaysSave: return KeyringChoice::always;
    case SettingsManager::NeverSave: return KeyringChoice::never;
    // A setting with any other value counts as Ask, so nothing is stored without consent.
    default: return KeyringChoice::ask;
    }
}

void ZQDSignatureManager::addSignatureCertPath(const QString& path, const std::optional<QString>& password)
{
    if (!QFileInfo(path).isFile())
        return;
    // The ID is listed in memory alone. Unless its path is also in the list file, the next load to
    // start clears it away.
    auto model = makeModel(path, password);
    QMutexLocker lock(&m_mutex);
    m_signatures.prepend(model);
}

bool ZQDSignatureManager::removeSignatureCertPath(const QString& path)
{
    // Without a file nothing changes at all, not even the list entry.
    if (!QFileInfo(path).isFile())
        return false;
    QStringList remaining;
    bool removed = false;
    {
        QMutexLocker lock(&m_mutex);
        for (int i = 0; i < m_signatures.size(); ++i) {
            // Keychain models have no file path and so never match. Only the first model with the
            // path is taken out.
            if (!removed && m_signatures[i]->filePath == path) {
                m_signatures.removeAt(i--);
                removed = true;
                continue;
            }
        }
    }
    // The list file keeps every other entry, loaded into memory or not.
    for (const QVariant& entry : readListFile()) {
        const QString listed = entry.toMap().value(DSignatureConstants::SAVEFILEPATH_KEY).toString();
        if (!listed.isEmpty() && listed != path)
            remaining.append(listed);
    }
    // Files and password go only when a model was listed. A path known to the list file alone
    // loses its entry below while its file stays.
    if (removed) {
        QFile::remove(path);
        QFile::remove(certificatePathOf(path));
        SKKeychain::deletePassword(DSignatureConstants::kDigitalSignaturePasswordService, path);
    }
    // No list file is created just to record that nothing is left.
    if (QFileInfo::exists(DSignatureConstants::kDigitalSignaturePlistPath()))
        writeList(remaining);
    return true;
}

QList<TPDFSignatureConfigItem> ZQDSignatureManager::itemsInLabelOrder(const QList<TPDFSignatureConfigItem>& items,
                                                                       const QStringList& order)
{
    // Keyed by the position in `order`: the map yields its values by ascending key, and inserting
    // under a used key replaces the item. For the order name, date, reason and the items reason,
    // name A, an unlisted label, name B, positions 2, 0, -1 and 0 leave name B, then reason.
    QMap<int, TPDFSignatureConfigItem> kept;
    for (const auto& item : items) {
        const int index = int(order.indexOf(item.key));
        if (index >= 0)
            kept.insert(index, item);
    }
    return kept.values();
}

QList<TPDFSignatureConfigItem> ZQDSignatureManager::sortContens(const QList<TPDFSignatureConfigItem>& items)
{
    using namespace DSignatureConstants;
    return itemsInLabelOrder(items, {NAME_KEY(), DATE_KEY(), REASON_KEY(), DN_KEY(), VERSION_KEY(), LOCATION_KEY()});
}
