#include "document/ZQReadingPosition.h"

#include "document/ZQMainViewController.h"
#include "document/TPDFDocument.h"
#include "view/TPDFView.h"
#include "platform/SettingsStore.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <QVariantMap>

#include <cmath>

namespace {

// The settings store keeps one entry a file; an old store may hold anything under the key.
QVariantMap positions()
{
    return orlo::SettingsStore::standard().value(ZQReadingPosition::kSettingsKey).toMap();
}

}  // namespace

std::optional<ZQReadingPosition> ZQReadingPosition::load(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QVariantMap entry = positions().value(path).toMap();
    if (entry.isEmpty())
        return std::nullopt;
    ZQReadingPosition position;
    bool pageOK = false;
    bool scaleOK = false;
    position.pageIndex = entry.value(QStringLiteral("pageIndex")).toLongLong(&pageOK);
    position.scale = entry.value(QStringLiteral("scale")).toDouble(&scaleOK);
    if (!pageOK || position.pageIndex < 0)
        position.pageIndex = -1;
    if (!scaleOK || !std::isfinite(position.scale) || position.scale <= 0)
        position.scale = 0;
    return position;
}

void ZQReadingPosition::save(const QString& path, const ZQReadingPosition& position)
{
    if (path.isEmpty())
        return;
    QVariantMap all = positions();
    all.insert(path, QVariantMap{{QStringLiteral("pageIndex"), qlonglong(position.pageIndex)},
                                 {QStringLiteral("scale"), position.scale}});
    orlo::SettingsStore::standard().setValue(kSettingsKey, all);
}

void ZQReadingPosition::savePageNumberIfNeed(ZQMainViewController& controller)
{
    if (auto* view = controller.view()->findChild<TPDFView*>(QString(), Qt::FindDirectChildrenOnly))
        saveView(*view, controller.documentFilePath());
}

void ZQReadingPosition::saveView(TPDFView& view, const QString& path)
{
    if (!view.document() || view.scaleFactor() <= 0 || view.document()->pageCount() == 0)
        return;
    save(path, ZQReadingPosition{view.currentPageIndex(), view.scaleFactor()});
}

bool ZQReadingPosition::restore(TPDFView& view, const QString& path)
{
    const std::optional<ZQReadingPosition> position = load(path);
    if (!position || !view.document())
        return false;
    const bool scaled = position->scale > 0;
    if (scaled)
        view.setScaleFactor(position->scale);
    const int64_t count = int64_t(std::min<uint64_t>(view.document()->pageCount(), uint64_t(INT64_MAX)));
    if (position->pageIndex < 0 || count == 0)
        return scaled;
    const int64_t page = std::min<int64_t>(position->pageIndex, count - 1);
    // The view is laid out by then.
    QPointer<TPDFView> guard(&view);
    QTimer::singleShot(150, &view, [guard, page] {
        if (!guard)
            return;
        guard->goToPageIndex(page, false);
        guard->setNeedsDisplayForVisiblePages();
    });
    return scaled;
}
