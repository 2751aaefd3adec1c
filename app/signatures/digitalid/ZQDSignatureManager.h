#pragma once

#include "signature/TPDFSignatureConfig.h"
#include "signatures/digitalid/ZQNssDatabase.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TPDFSignatureCertificate;

// One digital ID: an ID of the user's NSS database (the "keychain") or a PKCS#12 file the user
// imported or created, with its certificate's names.
struct ZQDSignatureModel {
    // The certificate, opened with its password; none when the ID does not open.
    std::shared_ptr<TPDFSignatureCertificate> certificate;
    std::optional<QString> name;
    std::optional<QDateTime> expiresDate;
    std::optional<QString> issusName;
    std::optional<QString> DN;
    bool isFormKeyChain = false;
    std::optional<QString> filePath;
    // The nickname of a keychain ID in the NSS database.
    std::optional<QString> nickname;
    // Held in memory for signing; never written to the list file.
    std::optional<QString> password;
};

using ZQDSignatureModelPtr = std::shared_ptr<ZQDSignatureModel>;

// The one list of the user's digital IDs: first those of the NSS database (`ZQNssDatabase`, the
// keychain), then the PKCS#12 files copied into the digital-ID folder and recorded in
// "DigitalSignature.plist". Their passwords are items of the keyring, never entries
// of the list file. A load runs in the background and is announced by
// "DSignatureDidStartLoadNotification" and "DSignatureDidFinishLoadNotification" (both delivered
// on the main thread); additions and removals run on the caller's thread. Only the load started
// last fills the list, with the database folder set when it started; an earlier load that ends
// later is dropped, and IDs added while a load runs stay listed first. The list is guarded by a
// mutex: readers get a copy.
class ZQDSignatureManager {
public:
    static ZQDSignatureManager& defaultManager();

    QList<ZQDSignatureModelPtr> signatures() const;

    // Reloads the whole list in the background; returns at once.
    void loadAllKeyChainCertificates();
    // The same load, done before returning (notifications included).
    void loadNow();
    // Returns once no background load runs any more (their finish notifications may still be
    // queued for the main thread).
    void waitForLoads();
    // Where background loads run: the global thread pool, unless set (none sets it back). Tests
    // hold a load back to end it after a later one.
    using LoadRunner = std::function<void(std::function<void()> load)>;
    void setLoadRunner(LoadRunner runner);

    // Copies the file into the digital-ID folder under a free name, records it and lists it
    // first; its password goes to the keyring only when the "Save passwords" setting is Always
    // (under Ask the caller asks and calls rememberPassword). False when the folder, the copy or
    // the list file cannot be written; the list in memory is then unchanged. `passwordKept` tells
    // whether the keyring took the password; `copiedTo` gets the ID's path in the folder. A
    // password not kept is kept nowhere (never in a file) and is asked for at each signing.
    bool moveP12DigitalFileWithFilePath(const QString& path, const std::optional<QString>& password,
                                        bool* passwordKept = nullptr, QString* copiedTo = nullptr);
    // Keeps the password of the listed file ID in the keyring, and in its model for signing;
    // false when the keyring refused it or no ID of the list is at the path.
    bool rememberPassword(const QString& idPath, const QString& password);
    // What the "Save passwords in Keychain" setting says of an ID's password.
    enum class KeyringChoice { ask, always, never };
    static KeyringChoice keyringChoice();
    // Writes `data` as a new file `target` of the digital-ID folder (made 0700): into a temporary
    // made 0600 beside it, renamed into place (never over an existing file). `beforeRename` sees
    // the temporary, written and flushed.
    static bool writePrivateFile(const QString& target, const QByteArray& data,
                                 const std::function<void(const QString& temporary)>& beforeRename = {});
    // The certificate kept beside a file ID, readable without its password.
    static QString certificatePathOf(const QString& idPath);
    // Opens the file and lists it first; nothing when no file is there.
    void addSignatureCertPath(const QString& path, const std::optional<QString>& password);
    // Removes a file digital ID: its model, its file, its password item and its list entry.
    // False when no file is at the path.
    bool removeSignatureCertPath(const QString& path);

    // Imports the PKCS#12 file into the NSS database and lists its ID first, as a keychain ID.
    // False (with the reason in `error`) when the file, the password or the database fails.
    bool importKeyChainWithP12FilePath(const QString& path, const QString& password, QString* error = nullptr);
    // A keychain ID's certificate and key as PKCS#12 data under the password (not empty); none
    // for a file ID or when the database refuses.
    static std::optional<QByteArray> exportKeyChainIdentity(const ZQDSignatureModel& model, const QString& password,
                                                            QString* error = nullptr);

    // The certificate of a PKCS#12 file opened with the password (none opens no file); also the
    // password check of the import and sign steps.
    static std::shared_ptr<TPDFSignatureCertificate> privateKeyFromP12File(const QString& path,
                                                                           const std::optional<QString>& password);
    // A path that names nothing yet: id.p12 gives id(1).p12, a folder Certs gives Certs(1).
    static QString getUniqueFilePath(const QString& path);
    // "cn=…,o=…,ou=…,email=…,l=…,s=…,c=…" of the subject's fields that are set.
    static QString stringFromDNwithSubjectName(const QMap<QString, QString>& subject);
    // One item per label, in the order name, date, reason, DN, version, location; a later item
    // of a label replaces an earlier one and items of other labels are dropped.
    static QList<TPDFSignatureConfigItem> sortContens(const QList<TPDFSignatureConfigItem>& items);
    // One item per label of `order`, in that order; the last item of a label wins.
    static QList<TPDFSignatureConfigItem> itemsInLabelOrder(const QList<TPDFSignatureConfigItem>& items,
                                                            const QStringList& order);
    // A key for an entry of a list file: the date and time and a random number.
    static QString makeTag();

    // Forgets every model (tests start from an empty store).
    void clear();

private:
    ZQDSignatureManager() = default;
    struct Entry {
        QString path;
        std::optional<QString> password;
    };
    // What a load found: the keychain IDs of `folder` (unknown when its database exists but did
    // not open), then the file IDs.
    struct Loaded {
        quint64 generation = 0;
        QString folder;
        std::optional<QList<ZQDSignatureModelPtr>> keychain;
        QList<ZQDSignatureModelPtr> files;
    };
    static ZQDSignatureModelPtr makeModel(const QString& path, const std::optional<QString>& password);
    // A keychain model for the database's ID, its names from the certificate the database lists:
    // no key leaves the database to show it.
    static ZQDSignatureModelPtr makeKeyChainModel(const ZQNssIdentity& identity);
    static std::optional<QList<ZQDSignatureModelPtr>> loadKeyChainModels(const QString& folder);
    // Counts a load in and takes what it needs on the caller's thread: its number, the folder of
    // the database and the list file's entries.
    std::pair<Loaded, std::vector<Entry>> beginLoad();
    static void readInto(Loaded& loaded, const std::vector<Entry>& entries);
    static void fillNames(ZQDSignatureModel& model);
    // Writes the certificate of the ID (public, so that the ID shows when the keyring gives no
    // password) beside it, when it opens with the password and is not there yet.
    static void keepCertificateBeside(const QString& idPath, const QString& password);
    // The entries of the list file whose files exist, their passwords from the keyring. Passwords
    // still written in the file move to the keyring, and the file is rewritten without them
    // either way: one the keyring refuses is asked for at the next signing.
    std::vector<Entry> readEntries();
    static bool writeList(const QStringList& paths);
    // Lists what the load found unless a later load started; counts the load out either way.
    void finishLoad(Loaded loaded);

    mutable QMutex m_mutex;
    QList<ZQDSignatureModelPtr> m_signatures;
    // The keychain IDs last listed and their database's folder: a refresh whose database does
    // not open keeps showing them.
    QList<ZQDSignatureModelPtr> m_keychainShown;
    QString m_keychainFolder;
    quint64 m_lastLoad = 0;
    int m_loadsRunning = 0;
    QWaitCondition m_loadsEnded;
    LoadRunner m_runner;
};
