#include "stamps/ZQSignatureManager.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr char kMagic[8] = {'O', 'R', 'L', 'O', 'S', 'I', 'G', 'L'};
// A record takes far more than this: a count beyond what the bytes could hold is refused.
constexpr qint64 kSmallestRecord = 16;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isRecordClassName(const QString& name)
{
    return name == QLatin1String(ZQSignatureManager::kRecordClassName) ||
           name == QLatin1String(ZQSignatureManager::kPlainRecordClassName) ||
           name == QLatin1String(ZQSignatureManager::kOlderRecordClassName);
}

}  // namespace

ZQSignatureManager::ZQSignatureManager(std::optional<QString> documentsFolder)
    : m_documentsFolder(std::move(documentsFolder))
{
    if (m_documentsFolder && m_documentsFolder->isEmpty())
        m_documentsFolder.reset();
    loadAllSignatureList();
}

ZQSignatureManager& ZQSignatureManager::manager()
{
    static ZQSignatureManager shared(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return shared;
}

std::optional<QString> ZQSignatureManager::listFilePath() const
{
    if (!m_documentsFolder)
        return std::nullopt;
    return *m_documentsFolder + QLatin1Char('/') + QLatin1String(kListFileName);
}

std::optional<QString> ZQSignatureManager::olderListFilePath() const
{
    if (!m_documentsFolder)
        return std::nullopt;
    return *m_documentsFolder + QLatin1Char('/') + QLatin1String(kOlderListFileName);
}

void ZQSignatureManager::addSignature(const std::shared_ptr<ZQSignature>& signature)
{
    if (!signature)
        return;
    m_signatureList.insert(0, signature);
    saveSingaturesToFile();
}

void ZQSignatureManager::removeObject(const std::shared_ptr<ZQSignature>& signature)
{
    const qsizetype at = m_signatureList.indexOf(signature);
    if (at >= 0)
        m_signatureList.removeAt(at);
    saveSingaturesToFile();
}

bool ZQSignatureManager::saveSingaturesToFile() const
{
    const std::optional<QString> path = listFilePath();
    if (!path)
        return false;
    QDir().mkpath(QFileInfo(*path).absolutePath());
    // Written beside the list and renamed over it: a failed or interrupted write leaves the
    // list that was there.
    QSaveFile file(*path);
    // Unbuffered, so that a short write (a full disk) is seen here and not lost in a flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = encodeList(m_signatureList);
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void ZQSignatureManager::loadAllSignatureList()
{
    m_signatureList.clear();
    const std::optional<QString> current = listFilePath();
    const std::optional<QString> older = olderListFilePath();
    if (!current || !older)
        return;
    // The older list is read while the current one is missing; its records reach the current
    // list with the next change, and the older file is never touched.
    if (!QFile::exists(*current) && QFile::exists(*older)) {
        if (const std::optional<SignatureList> records = decodeList(readAll(*older)))
            m_signatureList = *records;
    }
    // The documents folder may be missing on a fresh account: made with the list's own folder.
    QDir().mkpath(QFileInfo(*current).absolutePath());
    if (QFile::exists(*current)) {
        if (const std::optional<SignatureList> records = decodeList(readAll(*current)))
            m_signatureList = *records;
    }
}

QByteArray ZQSignatureManager::encodeList(const SignatureList& list, const QString& className)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(kMagic, sizeof kMagic);
    out << kFormatVersion << qint64(list.size());
    for (const auto& record : list)
        out << className << record->encodeWithCoder();
    return bytes;
}

std::optional<ZQSignatureManager::SignatureList> ZQSignatureManager::decodeList(const QByteArray& bytes)
{
    if (bytes.size() < qsizetype(sizeof kMagic) || !bytes.startsWith(QByteArray(kMagic, sizeof kMagic)))
        return std::nullopt;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    in.skipRawData(sizeof kMagic);
    quint32 version = 0;
    qint64 count = 0;
    in >> version >> count;
    if (in.status() != QDataStream::Ok || version == 0 || version > kFormatVersion || count < 0 ||
        count > bytes.size() / kSmallestRecord)
        return std::nullopt;
    SignatureList records;
    for (qint64 i = 0; i < count; ++i) {
        QString className;
        QVariantMap values;
        in >> className >> values;
        if (in.status() != QDataStream::Ok || !isRecordClassName(className))
            return std::nullopt;
        records.push_back(ZQSignature::initWithCoder(values));
    }
    if (!in.atEnd())
        return std::nullopt;
    return records;
}
