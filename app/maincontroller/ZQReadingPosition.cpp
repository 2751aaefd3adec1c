/*
 * Remembers where a file was left, as a page index and a zoom factor stored under its path, and
 * puts both back into a pages view. Saving reads them from the view found in the controller;
 * restoring sets the zoom at once and the page a moment later. Nothing is stored or loaded for an
 * empty path.
 */
#include "maincontroller/ZQReadingPosition.h"

#include "document/ZQMainViewController.h"
#include "maincontroller/ZQDocumentPagesView.h"
#include "platform/SettingsStore.h"

#include <QPointer>
#include <QTimer>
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
    // The two fields are checked apart, so a bad one doesn't cost the other: page "x" with scale
    // 1.5 loads as page -1, scale 1.5. restore() skips a negative page and a scale of 0.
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
    // All files share one map under one key, so the whole map is read, changed and written back;
    // writing this entry alone would drop the others.
    QVariantMap all = positions();
    all.insert(path, QVariantMap{{QStringLiteral("pageIndex"), qlonglong(position.pageIndex)},
                                 {QStringLiteral("scale"), position.scale}});
    orlo::SettingsStore::standard().setValue(kSettingsKey, all);
}

void ZQReadingPosition::savePageNumberIfNeed(ZQMainViewController& controller)
{
    auto* view = controller.view()->findChild<ZQDocumentPagesView*>(QString(), Qt::FindDirectChildrenOnly);
    if (!view || view->scaleFactor() <= 0 || view->pageCount() == 0)
        return;
    save(controller.documentFilePath(), ZQReadingPosition{view->currentPageIndex(), view->scaleFactor()});
}

void ZQReadingPosition::restore(ZQDocumentPagesView& view, const QString& path)
{
    const std::optional<ZQReadingPosition> position = load(path);
    if (!position)
        return;
    if (position->scale > 0)
        view.setScaleFactor(position->scale);
    if (position->pageIndex < 0 || view.pageCount() == 0)
        return;
    // The file may have lost pages since: saved index 11 in a file of 5 pages becomes 4.
    const int64_t page = std::min<int64_t>(position->pageIndex, view.pageCount() - 1);
    // The view is laid out by then.
    QPointer<ZQDocumentPagesView> guard(&view);
    QTimer::singleShot(150, &view, [guard, page] {
        if (guard)
            guard->goToPage(page);
    });
}
