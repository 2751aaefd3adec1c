/*
 * Finds a list image by name, first in the list's own resource folder and then through the
 * sidebar's lookup.
 */
#include "annotations/list/ZQAnnotationListImages.h"

#include "widgets/ZQSidebarImages.h"

#include <QHash>

#include <mutex>

// Kept outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initAnnotationListResources()
{
    Q_INIT_RESOURCE(annotationlist);
}

namespace ZQAnnotationListImages {

std::optional<QImage> named(const QString& name)
{
    static const bool registered = (initAnnotationListResources(), true);
    Q_UNUSED(registered);
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return std::nullopt;
    // Every row of a long list asks for the same few: each is read once.
    static std::mutex lock;
    static QHash<QString, std::optional<QImage>> read;
    {
        std::lock_guard guard(lock);
        const auto it = read.constFind(name);
        if (it != read.constEnd() && *it)
            return *it;
        if (it == read.constEnd()) {
            const auto own = ZQSidebarImages::fromFolder(QStringLiteral(":/annotationlist/images/"), name);
            // A miss is stored too, as nullopt: later calls skip the folder and go straight to the
            // sidebar, whose results are not kept here.
            read.insert(name, own);
            if (own)
                return own;
        }
    }
    return ZQSidebarImages::named(name);
}

}  // namespace ZQAnnotationListImages
