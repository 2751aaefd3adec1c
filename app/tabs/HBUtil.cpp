/*
 * Finds resource files by bare name in two process-wide folders and loads images from the match.
 * Both lookups go folder by folder through findIn(), so folder order beats type order: an svg in
 * the application's folder wins over a png in the package's.
 */
#include "tabs/HBUtil.h"

#include <QDir>
#include <QFileInfo>

// The package's images are compiled into this static library; make sure they are registered
// even when the linker would otherwise leave their initialiser out.
static void initTabResources()
{
    // The macro declares a function of its own, so it has to stand outside any namespace.
    Q_INIT_RESOURCE(tabs);
}

namespace {

QString g_applicationFolder = QStringLiteral(":/app/images");
QString g_packageFolder = QStringLiteral(":/tabs/images");

const QStringList& imageTypes()
{
    static const QStringList types = {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("jpg"),
                                      QStringLiteral("tiff")};
    return types;
}

std::optional<QString> findIn(const QString& folder, const QString& name, const QStringList& types)
{
    for (const QString& type : types) {
        const QString path = type.isEmpty() ? folder + '/' + name : folder + '/' + name + '.' + type;
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

}  // namespace

namespace HBUtil {

QStringList resourceFolders()
{
    // Registers once, on the first call, and before any search, since both lookups get their
    // folders here.
    static const bool registered = (initTabResources(), true);
    Q_UNUSED(registered);
    return {g_applicationFolder, g_packageFolder};
}

void setResourceFolders(const QString& application, const QString& package)
{
    g_applicationFolder = application;
    g_packageFolder = package;
}

std::optional<QString> pathForResource(const QString& name, const QString& type)
{
    // A slash would let the name leave the folder, so only bare names are looked up.
    if (name.isEmpty() || name.contains('/'))
        return std::nullopt;
    for (const QString& folder : resourceFolders()) {
        if (std::optional<QString> path = findIn(folder, name, {type}))
            return path;
    }
    return std::nullopt;
}

QImage imageWithPath(const QString& path)
{
    return path.isEmpty() ? QImage() : QImage(path);
}

QImage imageInAppOrHBFrameworkNamed(const QString& name)
{
    if (name.isEmpty() || name.contains('/'))
        return {};
    for (const QString& folder : resourceFolders()) {
        if (std::optional<QString> path = findIn(folder, name, imageTypes()))
            return imageWithPath(*path);
    }
    return {};
}

}  // namespace HBUtil
