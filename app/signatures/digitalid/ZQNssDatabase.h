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
// call opens the database and closes it again; calls from several threads take turns.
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
