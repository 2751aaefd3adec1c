/*
 * Work on the certificate database passes one gate here: the folder must already hold a cert9.db
 * file, and a backend resolved at run time must be available. The backend keeps no folder between
 * calls as far as this class is concerned, so each call hands it over again. When a step fails,
 * the result is empty and the reason goes to the caller's error string, if one was given.
 */
#include "signatures/digitalid/ZQNssDatabase.h"

#include "platform/SettingsStore.h"
#include "widgets/ZQAppModule.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The module's one backend, made the first time a database is read or written and kept; none,
// with the reason in *why, when the module cannot be loaded.
ZQNssBackend* backend(QString* why)
{
    // Keeps the outcome of the single load attempt, failure included, so later calls report the
    // same reason without trying again.
    struct Loaded {
        ZQNssBackend* backend = nullptr;
        QString why;
    };
    // A function-local static is initialized once even when several threads arrive together; the
    // others wait.
    static const Loaded loaded = [] {
        Loaded made;
        const auto factory = reinterpret_cast<ZQNssBackendFactory>(
            ZQAppModule::resolve(QStringLiteral("OrloNss"), ORLO_NSS_FACTORY, &made.why));
        made.backend = factory ? factory() : nullptr;
        return made;
    }();
    if (!loaded.backend && why)
        *why = QStringLiteral("The NSS database support could not be loaded: %1").arg(loaded.why);
    return loaded.backend;
}

}  // namespace

QString ZQNssDatabase::defaultFolder()
{
    const QString set = orlo::SettingsStore::standard().value(QStringLiteral("DigitalIdNSSDatabaseFolder")).toString();
    if (!set.isEmpty())
        return set;
    return QDir::home().filePath(QStringLiteral(".pki/nssdb"));
}

ZQNssDatabase::ZQNssDatabase(QString folder) : m_folder(std::move(folder)) {}

bool ZQNssDatabase::exists() const
{
    // A directory named cert9.db does not count.
    return QFileInfo(QDir(m_folder).filePath(QStringLiteral("cert9.db"))).isFile();
}

QList<ZQNssIdentity> ZQNssDatabase::identities(QString* error) const
{
    if (!exists()) {
        if (error)
            *error = QStringLiteral("No NSS database in %1").arg(m_folder);
        return {};
    }
    ZQNssBackend* nss = backend(error);
    return nss ? nss->identities(m_folder, error) : QList<ZQNssIdentity>();
}

std::optional<QString> ZQNssDatabase::importPKCS12(const QByteArray& data, const QString& password, QString* error)
{
    // Tested before backend(), so a missing database never causes the module to be loaded.
    if (!exists()) {
        if (error)
            *error = QStringLiteral("No NSS database in %1").arg(m_folder);
        return std::nullopt;
    }
    ZQNssBackend* nss = backend(error);
    return nss ? nss->importPKCS12(m_folder, data, password, error) : std::nullopt;
}

std::optional<QByteArray> ZQNssDatabase::exportPKCS12(const QString& nickname, const QString& password,
                                                      QString* error) const
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    // Refused first, before the disk or the module is touched.
    if (password.isEmpty())
        return fail(QStringLiteral("An exported digital ID needs a password"));
    if (!exists())
        return fail(QStringLiteral("No NSS database in %1").arg(m_folder));
    ZQNssBackend* nss = backend(error);
    return nss ? nss->exportPKCS12(m_folder, nickname, password, error) : std::nullopt;
}
