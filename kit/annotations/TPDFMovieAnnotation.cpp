/*
 * Turns media embedded in an annotation into a file on disk and remembers its path. mediaPath
 * calls extract on first use, which prepares the cache folder, picks a fresh name and has the
 * engine write the file on its queue. A failure at any step comes back as an empty value, not an
 * error.
 */
#include "annotations/TPDFMovieAnnotation.h"

#include "config/TPDFKitConfig.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>

namespace {

// Each missing level is made for the user alone: extracted media are the user's documents.
bool makePrivateFolder(const QString& path)
{
    // Climbs to the nearest existing directory, then creates downwards: with only /a present,
    // /a/b/c makes /a/b first. The link test comes before isDir(), which follows links and would
    // accept one.
    const QFileInfo info(path);
    if (info.isSymLink())
        return false;
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    if (parent != path && !makePrivateFolder(parent))
        return false;
    // The second test accepts a folder that something else created between the check above and
    // mkdir.
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || QFileInfo(path).isDir();
}

}  // namespace

QString TPDFAnnotationMedia::mediaCacheFolder()
{
    const QString folder = TPDFKitConfig::cacheFolder() + QStringLiteral("/Media");
    return makePrivateFolder(folder) ? folder : QString();
}

QString TPDFAnnotationMedia::mediaName() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

std::optional<QString> TPDFAnnotationMedia::extract(VTQPDFAnnotation* annotation, bool sound)
{
    if (!annotation)
        return std::nullopt;
    const QString folder = mediaCacheFolder();
    if (folder.isEmpty())
        return std::nullopt;
    const QByteArray folderBytes = folder.toUtf8();
    const QByteArray name = mediaName().toUtf8();
    std::string path;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        // For a source type other than 2 nothing is loaded and the path stays empty, which becomes
        // none below.
        if (annotation->GetMediaSrcType() != 2)
            return;
        path = sound ? annotation->LoadSoundSource(folderBytes.constData(), name.constData())
                     : annotation->LoadRichMediaSource(folderBytes.constData(), name.constData());
    });
    if (path.empty())
        return std::nullopt;
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}

std::optional<QString> TPDFMovieAnnotation::mediaPath() const
{
    if (!m_annotation)
        return std::nullopt;
    // A failed extraction leaves the member unset, so only a success is remembered.
    if (!m_mediaPath)
        m_mediaPath = TPDFAnnotationMedia::extract(m_annotation, false);
    return m_mediaPath;
}
