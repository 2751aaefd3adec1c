/*
 * Reads, writes and deletes password items through QtKeychain, turning its asynchronous jobs into
 * blocking calls. An operation asks isAvailable() first, then builds a job keyed by service and
 * account and gives it to runJob(), which spins a local event loop until the job ends or the time
 * limit passes. A job that runs out of time is released to delete itself later, so errors are read
 * from finished jobs only. Adding and replacing share writeItem(), and statusOf() supplies the
 * numbers for logged job errors.
 */
#include "shell/SKKeychain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDebug>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <atomic>
#include <memory>

namespace {
// In milliseconds, so the default wait is three seconds. Atomic, so one thread can change it while
// another reads it.
std::atomic<int> g_timeoutMs{3000};
std::atomic<int> g_lookUps{0};
const QString kSecretService = QStringLiteral("org.freedesktop.secrets");

// The keychain statuses the log lines name, as the Security framework numbers them.
constexpr int kStatusDuplicateItem = -25299;
constexpr int kStatusItemNotFound = -25300;
constexpr int kStatusUserCanceled = -128;
constexpr int kStatusNotAvailable = -25291;
constexpr int kStatusAuthFailed = -25293;
constexpr int kStatusInternal = -26276;

// Folds the library's errors into the few statuses above. A missing backend and an unimplemented
// one give the same number, and an error without a case of its own falls to kStatusInternal, so
// its log line still carries a number.
int statusOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return 0;
    case QKeychain::EntryNotFound:
        return kStatusItemNotFound;
    case QKeychain::AccessDeniedByUser:
        return kStatusUserCanceled;
    case QKeychain::AccessDenied:
        return kStatusAuthFailed;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return kStatusNotAvailable;
    default:
        return kStatusInternal;
    }
}

// Runs the job to its end or to the time limit. False when it did not finish in time.
bool runJob(QKeychain::Job& job)
{
    QEventLoop loop;
    bool finished = false;
    // The loop is the context object, so the connection ends with it. A job that finishes after a
    // time-out then no longer reaches finished and loop, which are locals of a call that has
    // returned.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(SKKeychain::timeoutMilliseconds(), &loop, &QEventLoop::quit);
    job.start();
    // If the job ended inside start(), quit() came before exec() and had no effect, so the loop
    // would sit out the whole limit. User input is held back while waiting, but timers and other
    // events still run, so other code can be entered during this call.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}
// Writes one item, replacing an item with the same service and account. False on failure.
bool writeItem(const QByteArray& secret, const QString& service, const QString& account, const char* verb)
{
    std::unique_ptr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(service));
    // A job deletes itself after finishing by default. Here the unique_ptr owns it, because its
    // error is read afterwards.
    job->setAutoDelete(false);
    job->setKey(account);
    // With false, the library reports an error when it has no secure backend instead of storing
    // the secret unencrypted.
    job->setInsecureFallback(false);
    job->setBinaryData(secret);
    if (!runJob(*job)) {
        // The job is still running and must outlive this call, so it leaves the unique_ptr. The
        // write may still go through after false is returned.
        job.release()->setAutoDelete(true);
        qWarning().noquote() << QStringLiteral("Error %1 occurred %2 password: %3")
                                    .arg(kStatusNotAvailable)
                                    .arg(QLatin1String(verb))
                                    .arg(QStringLiteral("the keyring did not answer in time"));
        return false;
    }
    // A refusal by the user is not logged, yet it still returns false.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::AccessDeniedByUser)
        qWarning().noquote() << QStringLiteral("Error %1 occurred %2 password: %3")
                                    .arg(statusOf(job->error()))
                                    .arg(QLatin1String(verb))
                                    .arg(job->errorString());
    return job->error() == QKeychain::NoError;
}
}  // namespace

int SKKeychain::timeoutMilliseconds()
{
    return g_timeoutMs.load();
}

void SKKeychain::setTimeoutMilliseconds(int milliseconds)
{
    // Zero and negative values are raised to the floor: -5 is stored as 1.
    g_timeoutMs = std::max(1, milliseconds);
}

int SKKeychain::lookUpCount()
{
    return g_lookUps.load();
}

bool SKKeychain::isAvailable()
{
    // An unset or empty address ends the check before any connection is tried.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(kSecretService))
        return true;
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kSecretService);
}

int SKKeychain::getPassword(QString* password, void*, const QString& service, const QString& account)
{
    if (!isAvailable())
        return NotFound;
    // Counted after the availability check, so a call without a keyring adds nothing. The
    // existence check in setPassword() does count.
    ++g_lookUps;
    std::unique_ptr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(service));
    job->setAutoDelete(false);
    job->setKey(account);
    job->setInsecureFallback(false);
    if (!runJob(*job)) {
        // The job deletes itself when it ends some time later.
        job.release()->setAutoDelete(true);
        qWarning("SKKeychain: the keyring did not answer in time");
        return NotFound;
    }
    const QKeychain::Error error = job->error();
    if (error == QKeychain::NoError) {
        // A null password asks only whether the item exists, as setPassword() does.
        if (password)
            *password = QString::fromUtf8(job->binaryData());
        return Found;
    }
    if (error == QKeychain::EntryNotFound)
        return NotFound;
    // A refusal by the user gives Failed without a log line.
    if (error == QKeychain::AccessDeniedByUser)
        return Failed;
    qWarning().noquote() << QStringLiteral("Error %1 occurred finding password: %2")
                                .arg(statusOf(error))
                                .arg(job->errorString());
    return Failed;
}

// The item is only tested for null: null means add, anything else means overwrite. Adding takes a
// look-up and a write, each with its own limit, so at 3000 ms the two waits can reach 6000 ms.
// Nothing is returned, so a failure shows in the log only.
void SKKeychain::setPassword(const std::optional<QString>& password, void* item, const QString& service,
                             const QString& account, const std::optional<QString>&, const std::optional<QString>&)
{
    // The Secret Service items of QtKeychain carry service and account only: the label and the
    // comment have nowhere to go.
    if (!item && !password)
        return;
    // Tested here because getPassword() reports a missing keyring as NotFound, which would let the
    // call go on to the write.
    if (!isAvailable()) {
        qWarning().noquote() << QStringLiteral("Error %1 occurred adding password: %2")
                                    .arg(kStatusNotAvailable)
                                    .arg(QStringLiteral("no keyring is available"));
        return;
    }
    if (!item && getPassword(nullptr, nullptr, service, account) == Found) {
        // Adding never replaces an item that is there.
        qWarning().noquote() << QStringLiteral("Error %1 occurred adding password: %2")
                                    .arg(kStatusDuplicateItem)
                                    .arg(QStringLiteral("The specified item already exists in the keychain."));
        return;
    }
    // With an item but no password, an empty secret is written.
    writeItem(password ? password->toUtf8() : QByteArray(), service, account, item ? "modifying" : "adding");
}

bool SKKeychain::replacePassword(const QString& password, const QString& service, const QString& account)
{
    if (!isAvailable()) {
        qWarning().noquote() << QStringLiteral("Error %1 occurred modifying password: %2")
                                    .arg(kStatusNotAvailable)
                                    .arg(QStringLiteral("no keyring is available"));
        return false;
    }
    // The Secret Service replaces an item with the same attributes.
    return writeItem(password.toUtf8(), service, account, "modifying");
}

bool SKKeychain::deletePassword(const QString& service, const QString& account)
{
    // Without a keyring there is nothing to delete, which counts as success.
    if (!isAvailable())
        return true;
    std::unique_ptr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(service));
    job->setAutoDelete(false);
    job->setKey(account);
    job->setInsecureFallback(false);
    if (!runJob(*job)) {
        job.release()->setAutoDelete(true);
        qWarning().noquote() << QStringLiteral("Error %1 occurred deleting password: %2")
                                    .arg(kStatusNotAvailable)
                                    .arg(QStringLiteral("the keyring did not answer in time"));
        return false;
    }
    const QKeychain::Error error = job->error();
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
        return true;
    // Unlike reading and writing, a refusal by the user is logged here, as -128.
    qWarning().noquote() << QStringLiteral("Error %1 occurred deleting password: %2")
                                .arg(statusOf(error))
                                .arg(job->errorString());
    return false;
}
