#include "widgets/ZQSidebarImages.h"

#include "theme/ComponentLibrary.h"
#include "widgets/ZQToolbarImages.h"

#include <QHash>

#include <mutex>

static void initSidebarResources()
{
    Q_INIT_RESOURCE(sidebar);
}

namespace ZQSidebarImages {

std::optional<QImage> fromFolder(const QString& folder, const QString& name)
{
    QImage image;
    if (image.load(folder + name + QStringLiteral("@2x.png"))) {
        image.setDevicePixelRatio(2.0);
        return image;
    }
    if (image.load(folder + name + QStringLiteral(".png")))
        return image;
    return std::nullopt;
}

std::optional<QImage> named(const QString& name)
{
    static const bool registered = (initSidebarResources(), true);
    Q_UNUSED(registered);
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return std::nullopt;
    // The library's and the sidebar's own pictures are resources that never change: each is
    // read once (a thumbnail list asks for the same few for every page).
    static std::mutex lock;
    static QHash<QString, std::optional<QImage>> read;
    std::optional<QImage> own;
    {
        std::lock_guard guard(lock);
        const auto it = read.constFind(name);
        if (it != read.constEnd()) {
            own = *it;
        } else {
            own = ComponentLibrary::shared()->image(name);
            if (!own)
                own = fromFolder(QStringLiteral(":/sidebar/images/"), name);
            read.insert(name, own);
        }
    }
    if (own)
        return own;
    return ZQToolbarImages::named(name);
}

}  // namespace ZQSidebarImages
