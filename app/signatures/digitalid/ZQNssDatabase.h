#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A digital ID of an NSS database: a certificate the database holds the private key of.
struct ZQNssIdentity {
    QString nickname;
    QByteArray certificateDer;
};

// The user's NSS certificate database (the one Chromium and NSS's own tools share): its digital
// IDs listed, a PKCS#12 file imported into it, and one of its IDs exported as PKCS#12 data in
// memory, never to a file. Only databases without a password of their own are opened. Every
// call opens the database and closes it again; calls from several threads take turns. NSS lives
// in the module "OrloNss" (nssdb/), loaded the first time a database is read or written: linked
// into the app, its five libraries would be mapped and bound at every start.
class ZQNssDatabase {
public:
    // The setting "DigitalIdNSSDatabaseFolder", else ~/.pki/nssdb.
    static QString defaultFolder();

    explicit ZQNssDatabase(QString folder = defaultFolder());
    const QString& folder() const { return m_folder; }

    // Whether a database (cert9.db) is in the folder.
    bool exists() const;
    // The IDs with a private key, in the database's order; empty with the error set when the
    // database does not open.
    QList<ZQNssIdentity> identities(QString* error = nullptr) const;
    // Imports the PKCS#12 data opened with the password. The nickname the ID has in the database
    // on success; none with the error set when the password is wrong or the data is damaged.
    std::optional<QString> importPKCS12(const QByteArray& data, const QString& password, QString* error = nullptr);
    // The ID with that nickname, its certificate and private key, as PKCS#12 data protected by the
    // password (which must not be empty).
    std::optional<QByteArray> exportPKCS12(const QString& nickname, const QString& password,
                                           QString* error = nullptr) const;

private:
    QString m_folder;
};

// What the module does for ZQNssDatabase, once the folder holds a database.
class ZQNssBackend {
public:
    virtual ~ZQNssBackend() = default;
    virtual QList<ZQNssIdentity> identities(const QString& folder, QString* error) = 0;
    virtual std::optional<QString> importPKCS12(const QString& folder, const QByteArray& data, const QString& password,
                                                QString* error) = 0;
    virtual std::optional<QByteArray> exportPKCS12(const QString& folder, const QString& nickname,
                                                   const QString& password, QString* error) = 0;
};

// What the module exports: its backend, owned by the caller.
extern "C" {
using ZQNssBackendFactory = ZQNssBackend* (*)();
}
#define ORLO_NSS_FACTORY "orloCreateNssBackend"
