#include "document/ZQReadingPosition.h"

#include "document/ZQMainViewController.h"
#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "view/TPDFView.h"
#include "platform/SettingsStore.h"
#include "preferences/ZQPreferenceManager.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <QVariantMap>

#include <cmath>

namespace {

// Earlier builds kept every file's position in one map under "ZQPDFReadingPositions"; the first
// use after such a build moves its entries to the per-file keys (keeping any newer per-file
// value) and drops the map.
void moveOldPositions()
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    if (!store.contains(ZQReadingPosition::kSettingsKey))
        return;
    {
        ZQPreferenceManager& manager = ZQPreferenceManager::shared();
        const QVariantMap all = store.value(ZQReadingPosition::kSettingsKey).toMap();
        for (auto it = all.begin(); it != all.end(); ++it) {
            const QVariantMap entry = it.value().toMap();
            bool pageOK = false;
            bool scaleOK = false;
            const qlonglong page = entry.value(QStringLiteral("pageIndex")).toLongLong(&pageOK);
            const double scale = entry.value(QStringLiteral("scale")).toDouble(&scaleOK);
            if (it.key().isEmpty() || manager.pageNumber(it.key()) || manager.pageScale(it.key()))
                continue;
            if (pageOK && page >= 0)
                store.setValue(ZQPreferenceManager::pageNumberKey(it.key()), page);
            if (scaleOK && std::isfinite(scale) && scale > 0)
                store.setValue(ZQPreferenceManager::pageScaleKey(it.key()), scale);
        }
        store.remove(ZQReadingPosition::kSettingsKey);
        store.synchronize();
    }
}

}  // namespace

std::optional<ZQReadingPosition> ZQReadingPosition::load(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    moveOldPositions();
    const ZQPreferenceManager& manager = ZQPreferenceManager::shared();
    const std::optional<int64_t> page = manager.pageNumber(path);
    const std::optional<float> scale = manager.pageScale(path);
    if (!page && !scale)
        return std::nullopt;
    ZQReadingPosition position;
    position.pageIndex = page && *page >= 0 ? *page : -1;
    position.scale = scale && std::isfinite(*scale) && *scale > 0 ? double(*scale) : 0;
    return position;
}

void ZQReadingPosition::save(const QString& path, const ZQReadingPosition& position)
{
    if (path.isEmpty())
        return;
    moveOldPositions();
    ZQPreferenceManager& manager = ZQPreferenceManager::shared();
    manager.setPageNumber(position.pageIndex, path);
    if (position.scale > 0)
        manager.setPageScale(float(position.scale), path);
}

void ZQReadingPosition::savePageNumberIfNeed(ZQMainViewController& controller)
{
    // The page view sits inside the tab's panes, not directly in its view. Its own record of a
    // turn waits for scrolling to settle: a close or quit within that wait records the page here.
    if (TPDFListView* view = controller.listView())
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
