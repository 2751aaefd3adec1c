/*
 * Stores a QVariantMap as one binary file per domain: a magic number, a format version, then the
 * map. read() returns the map only if both numbers match and the stream reports no error, and an
 * empty map otherwise. replace() writes through QSaveFile, so a failed write leaves the old file
 * as it was.
 */
#include "bookmarks/ZQPersistentDomain.h"

#include "platform/SettingsStore.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

namespace {
constexpr quint32 kMagic = 0x4f444f4d;  // "ODOM"
// read() rejects any other number, so raising this makes existing files read as empty.
constexpr quint32 kVersion = 1;
}  // namespace

QString ZQPersistentDomain::filePath(const QString& domainName)
{
    const QString folder = QFileInfo(orlo::SettingsStore::standard().fileName()).absolutePath();
    return folder + QLatin1Char('/') + domainName + QStringLiteral(".domain");
}

QVariantMap ZQPersistentDomain::read(const QString& domainName)
{
    QFile file(filePath(domainName));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Cannot read the settings domain" << file.fileName();
        return {};
    }
    QDataStream in(&file);
    // Pins the encoding whatever Qt the program runs on; replace() must set the same version.
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 version = 0;
    QVariantMap values;
    in >> magic >> version;
    if (magic == kMagic && version == kVersion)
        in >> values;
    if (magic != kMagic || version != kVersion || in.status() != QDataStream::Ok) {
        qWarning().noquote() << "The settings domain" << file.fileName() << "is damaged; it reads as empty";
        return {};
    }
    return values;
}

bool ZQPersistentDomain::replace(const QString& domainName, const QVariantMap& values)
{
    const QString path = filePath(domainName);
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << values;
    if (out.status() != QDataStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
