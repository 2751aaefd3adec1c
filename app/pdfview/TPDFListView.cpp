/*
 * Restores the saved page colour mode when a view is built, applies and stores later changes, and
 * gives access to the selection state. The constructor and later callers go through the same
 * setter, which maps the app's mode to the kit's, clears the selection, redraws and saves. Active
 * annotations are held weakly, so readers lock each entry; the area selection and rubber band are
 * accessed here under one mutex.
 */
#include "pdfview/TPDFListView.h"

#include "annotations/TPDFAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "platform/SettingsStore.h"

#include <QVariantList>

#include <algorithm>

namespace {
orlo::SettingsStore& settings()
{
    return orlo::SettingsStore::standard();
}
}  // namespace

TPDFListView::TPDFListView(QWidget* parent) : TPDFView(parent)
{
    TPDFKitConfig& kit = TPDFKitConfig::sharedInstance();
    kit.setEnableFormFieldHighlightColor(QColor::fromRgbF(0, 0, 1, 0.15f));
    kit.setEnableLinkFieldHighlightColor(QColor(48, 145, 255, qRound(0.14 * 255)));
    const QVariant stored = settings().value(kViewModeKey);
    bool ok = false;
    int64_t mode = stored.toLongLong(&ok);
    if (!ok || mode < 0)
        mode = 0;
    // The setter also saves, so a missing, unreadable or negative stored mode is replaced by 0 in
    // the settings.
    setPageBackgroundColorWithColor(pageColorForStoredMode(mode), uint64_t(mode));
    setUpPointerHandling();
}

// A theme's position is its stored mode, so reordering entries changes what saved settings mean.
QList<QColor> TPDFListView::defaultModeThemes()
{
    return {Qt::white, QColor(238, 232, 216), Qt::black, QColor(153, 207, 161)};
}

QColor TPDFListView::pageColorForStoredMode(int64_t mode)
{
    // The built-in themes keep their colours; the custom mode's colour is the one the display
    // pane stored last.
    const QList<QColor> themes = defaultModeThemes();
    QColor color = mode >= 0 && mode < themes.size() ? themes[int(mode)] : QColor(Qt::white);
    if (mode == 8 && settings().contains(kViewModeColorKey)) {
        const QVariantList parts = settings().value(kViewModeColorKey).toList();
        // Missing parts count as 0 and the rest are clamped: a stored list of 1.2 and 0.5 gives
        // red 1, green 0.5, blue 0, alpha 0.
        const auto part = [&](int i) { return i < parts.size() ? std::clamp(parts[i].toDouble(), 0.0, 1.0) : 0.0; };
        color = QColor::fromRgbF(float(part(0)), float(part(1)), float(part(2)), float(part(3)));
    }
    return color;
}

int64_t TPDFListView::kitDisplayModeFor(uint64_t viewMode)
{
    // App modes 1 and 2 trade places in the kit. Mode 8, like any value above 3, becomes 4, the
    // one kit mode that receives a custom colour.
    switch (viewMode) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    case 3: return 3;
    default: return 4;
    }
}

void TPDFListView::setPageBackgroundColorWithColor(const QColor& color, uint64_t viewMode)
{
    m_viewMode = viewMode;
    const int64_t kitMode = kitDisplayModeFor(viewMode);
    setDisplayMode(kitMode);
    if (kitMode == 4)
        setDisplayModeCustomColor(color);
    if (!m_activeAnnotations.empty())
        updateActiveAnnotations({});
    if (document()) {
        layoutDocumentView();
        setNeedsDisplayForVisiblePages();
    }
    // Custom stamp previews must not write this key, since the next view built reads its starting
    // mode from it.
    if (m_isCustomStampType != QLatin1String("1")) {
        settings().setValue(kViewModeKey, qlonglong(viewMode));
        settings().synchronize();
    }
}

void TPDFListView::setViewSplitMode(int64_t mode)
{
    if (mode == m_viewSplitMode)
        return;
    m_viewSplitMode = mode;
    update();
    setNeedsDisplayForVisiblePages();
}

void TPDFListView::setShowFormFieldName(bool value)
{
    m_showFormFieldName = value;
    settings().setValue(kShowFormFieldNameKey, value);
    settings().synchronize();
}

double unitWidthOnPage(TPDFView& view, const std::shared_ptr<TPDFPage>& page)
{
    // If one page unit spans two view points, this gives 0.5. The unit rectangle is square, so a
    // quarter turn leaves the width unchanged.
    return view.convertRectToPage(QRectF(0, 0, 1, 1), page).width();
}

QRectF integralRect(TPDFView& view, const QRectF& rect, const std::shared_ptr<TPDFPage>& page)
{
    return view.convertRectToPage(view.convertRectFromPage(rect, page), page);
}

std::vector<std::shared_ptr<TPDFAnnotation>> TPDFListView::activeAnnotations() const
{
    std::vector<std::shared_ptr<TPDFAnnotation>> live;
    live.reserve(m_activeAnnotations.size());
    // Expired entries are skipped but stay in the member list, so its size can exceed the
    // result's.
    for (const auto& weak : m_activeAnnotations)
        if (auto annotation = weak.lock())
            live.push_back(std::move(annotation));
    return live;
}

std::shared_ptr<TPDFAnnotation> TPDFListView::activeAnnotation() const
{
    // Walks backwards: with A, B, C selected and C already destroyed, B is returned.
    for (auto it = m_activeAnnotations.rbegin(); it != m_activeAnnotations.rend(); ++it)
        if (auto annotation = it->lock())
            return annotation;
    return nullptr;
}

TPDFListView::AreaSelection TPDFListView::areaSelection() const
{
    // Copying under the lock keeps rectangle and page index from the same write. The mutex is not
    // recursive, so a caller must not already hold it.
    std::lock_guard lock(m_lock);
    return m_areaSelection;
}

void TPDFListView::setAreaSelection(const QRectF& rect, uint64_t pageIndex)
{
    std::lock_guard lock(m_lock);
    m_areaSelection = {rect, pageIndex};
}

QRectF TPDFListView::multiplSelectBounds() const
{
    std::lock_guard lock(m_lock);
    return m_multiplSelectBounds;
}

void TPDFListView::setMultiplSelect(const QRectF& bounds, const std::shared_ptr<TPDFPage>& page)
{
    std::lock_guard lock(m_lock);
    m_multiplSelectBounds = bounds;
    m_multiplSelectPage = page;
}
