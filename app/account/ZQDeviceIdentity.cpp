/*
 * Turns the machine id into an identifier of this app's own and looks up the account's name in the
 * user database. The files are tried in order, the first text that passes the check is hashed, and
 * empty text stands for failure all the way up to the caller.
 */
#include "account/ZQDeviceIdentity.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QUuid>

#include <cctype>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {
// The key the identifier is made with; fixed, so the identifier stays the same across builds.
const QByteArray kAppIdentifier = QByteArrayLiteral("org.orlopdf.OrloPDF");
}  // namespace

QString appSpecificMachineIdentifier(const QByteArray& machineIdText, const QByteArray& appIdentifier)
{
    // Drops a trailing newline, which would make 33 characters of a valid id.
    const QByteArray text = machineIdText.trimmed();
    if (text.size() != 32)
        return QString();
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return QString();
    const QByteArray machineId = QByteArray::fromHex(text);
    // SHA-256 gives 32 bytes; a UUID holds 16, so the rest is cut.
    QByteArray digest =
        QMessageAuthenticationCode::hash(machineId, appIdentifier, QCryptographicHash::Sha256).left(16);
    // Version 4 and the RFC 4122 variant, as systemd's application-specific ids have them.
    digest[6] = char((digest[6] & 0x0F) | 0x40);
    // Keeps the low six bits and sets the top two to 10: 0xFF becomes 0xBF.
    digest[8] = char((digest[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(digest).toString(QUuid::WithoutBraces).toUpper();
}

QString platformUUIDString()
{
    return machineIdentifierFromFiles({QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")});
}

QString machineIdentifierFromFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString id = appSpecificMachineIdentifier(file.read(64), kAppIdentifier);
        if (!id.isEmpty())
            return id;
    }
    return QString();
}

QString deviceUserFullName()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit; 16384 bytes then serve.
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 and a null `found`, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString();
    // The GECOS field's first comma-separated part is the full name.
    const QString gecos = QString::fromLocal8Bit(found->pw_gecos ? found->pw_gecos : "").section(QLatin1Char(','), 0, 0);
    // `found` points into local storage, so the name is copied into a QString before returning.
    return gecos.trimmed().isEmpty() ? QString::fromLocal8Bit(found->pw_name) : gecos.trimmed();
}
