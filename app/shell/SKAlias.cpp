/*
 * Records which file a path led to and finds that file again later. aliasWithURL() takes the
 * record from disk, data() turns it into bytes and aliasWithData() rebuilds it from them;
 * fileURLWithMountFlags() then compares the recorded device and inode with what is on disk now.
 * The stream version and the order of the fields must agree between data() and aliasWithData(),
 * and a change to either needs a new kVersion.
 */
#include "shell/SKAlias.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <sys/stat.h>

namespace {

constexpr quint32 kMagic = 0x4f414c53;  // "OALS"
constexpr quint32 kVersion = 1;

struct Identity {
    uint64_t device = 0;
    uint64_t inode = 0;
};

std::optional<Identity> identityOf(const QString& path)
{
    struct stat info {};
    // stat() follows symbolic links, so a link has the identity of its target.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return Identity{uint64_t(info.st_dev), uint64_t(info.st_ino)};
}

}  // namespace

std::shared_ptr<SKAlias> SKAlias::aliasWithData(const QByteArray& data)
{
    if (data.isEmpty())
        return nullptr;
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    if (magic != kMagic || version != kVersion)
        return nullptr;
    auto alias = std::make_shared<SKAlias>();
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    in >> alias->m_path >> device >> inode >> alias->m_name >> size;
    // The status is tested once after all the reads: a stream that runs out keeps its error, so
    // truncated bytes are refused here.
    if (in.status() != QDataStream::Ok || alias->m_path.isEmpty())
        return nullptr;
    alias->m_device = device;
    alias->m_inode = inode;
    alias->m_size = size;
    return alias;
}

std::shared_ptr<SKAlias> SKAlias::aliasWithURL(const QString& path)
{
    const QFileInfo info(path);
    const std::optional<Identity> identity = identityOf(path);
    if (!identity)
        return nullptr;
    auto alias = std::make_shared<SKAlias>();
    alias->m_path = info.absoluteFilePath();
    alias->m_device = identity->device;
    alias->m_inode = identity->inode;
    alias->m_name = info.fileName();
    alias->m_size = info.size();
    return alias;
}

QByteArray SKAlias::data() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << m_path << quint64(m_device) << quint64(m_inode) << m_name << qint64(m_size);
    return bytes;
}

std::optional<QString> SKAlias::fileURLWithMountFlags(uint32_t) const
{
    const auto same = [this](const std::optional<Identity>& identity) {
        // Inode numbers are unique only within one file system, hence the device is compared too.
        return identity && identity->device == m_device && identity->inode == m_inode;
    };
    if (same(identityOf(m_path)))
        return m_path;
    const QString folder = QFileInfo(m_path).absolutePath();
    QDirIterator entries(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString candidate = entries.next();
        if (same(identityOf(candidate)))
            return candidate;
    }
    // Tried last so that the original file wins over a newcomer: if a.pdf was renamed b.pdf and
    // another a.pdf was made, the loop has already returned b.pdf.
    if (QFileInfo::exists(m_path))
        return m_path;
    return std::nullopt;
}
