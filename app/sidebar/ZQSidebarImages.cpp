/*
 * Finds a sidebar image by its bare name, trying the component library, then the app's compiled-in
 * sidebar folder at double and single resolution, and last the toolbar's images.
 */
#include "sidebar/ZQSidebarImages.h"

#include "theme/ComponentLibrary.h"
#include "toolbar/ZQToolbarImages.h"

// Q_INIT_RESOURCE declares a function of its own, so it has to be expanded outside any namespace.
static void initSidebarResources()
{
    Q_INIT_RESOURCE(sidebar);
}

namespace ZQSidebarImages {

std::optional<QImage> named(const QString& name)
{
    static const bool registered = (initSidebarResources(), true);
    Q_UNUSED(registered);
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return std::nullopt;
    if (auto image = ComponentLibrary::shared()->image(name))
        return image;
    const QString folder = QStringLiteral(":/sidebar/images/");
    QImage image;
    if (image.load(folder + name + QStringLiteral("@2x.png"))) {
        image.setDevicePixelRatio(2.0);
        return image;
    }
    if (image.load(folder + name + QStringLiteral(".png")))
        return image;
    return ZQToolbarImages::named(name);
}

}  // namespace ZQSidebarImages
