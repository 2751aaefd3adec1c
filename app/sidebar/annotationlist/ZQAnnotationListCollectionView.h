#pragma once

#include <QAbstractScrollArea>
#include <QMetaType>
#include <QList>
#include <QPointer>

#include "tools/ZQPageRangeTools.h"

#include <compare>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class ZQAnnotationListItem;
class ZQAnnotationListHeaderView;
class ZQAnnotationListFooterView;

using ZQIndexPathSet = std::set<ZQIndexPath>;
// The index path of a row: section, then item.
inline ZQIndexPath zqIndexPath(int64_t section, int64_t item)
{
    ZQIndexPath path;
    path.section = section;
    path.item = item;
    return path;
}

// What the list asks of its owner; every answer reads the owner's model of the moment.
class ZQAnnotationListCollectionViewDataSource {
public:
    virtual ~ZQAnnotationListCollectionViewDataSource() = default;
    virtual int numberOfSections() = 0;
    virtual int numberOfItemsInSection(int section) = 0;
    virtual double heightForItem(const ZQIndexPath& indexPath) = 0;
    virtual double heightForHeader(int section) = 0;
    virtual double heightForFooter(int section) = 0;
    // Top and bottom insets of the section's rows.
    virtual std::pair<double, double> insetForSection(int section) = 0;
    virtual double lineSpacing() { return 8; }
    // Before `reloadData` reads anything: what was kept of the rows may have changed.
    virtual void reloadWillBegin() {}
    // Around every layout pass: what the heights need may be read once for all rows.
    virtual void layoutWillBegin() {}
    virtual void layoutDidEnd() {}
    // Before the rows coming into view (or every visible row, `reloading`) are configured.
    virtual void itemsWillShow(const std::vector<ZQIndexPath>& indexPaths, bool reloading)
    {
        (void)indexPaths, (void)reloading;
    }
    virtual void configureItem(ZQAnnotationListItem* item, const ZQIndexPath& indexPath) = 0;
    virtual void configureHeader(ZQAnnotationListHeaderView* header, int section) = 0;
    // Reports of selections the user made; programmatic selection reports nothing.
    virtual void didSelectItems(const ZQIndexPathSet& indexPaths) { (void)indexPaths; }
    virtual void didDeselectItems(const ZQIndexPathSet& indexPaths) { (void)indexPaths; }
    // A right click on the list, in viewport coordinates.
    virtual void rightMouseUp(const QPoint& point, const QPoint& global) { (void)point, (void)global; }
};

// The annotation list's scroll area: rows, page headers and footers placed by prefix sums of
// their heights, with widgets only for what is visible (a pool of row widgets reused by
// index path). Several rows may be selected, an empty selection is allowed, Ctrl toggles.
class ZQAnnotationListCollectionView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ZQAnnotationListCollectionView(QWidget* parent = nullptr);
    ~ZQAnnotationListCollectionView() override;

    ZQAnnotationListCollectionViewDataSource* dataSource = nullptr;

    // Reads the sections and sizes again, keeps the selections that still exist, and
    // reconfigures every visible widget.
    void reloadData();
    void reloadSections(const std::set<int>& sections);
    // Reads the sizes again; visible widgets keep their models.
    void invalidateLayout();

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfItemsInSection(int section) const;

    // The row's frame in content coordinates; empty when there is no such row.
    QRectF frameForItem(const ZQIndexPath& indexPath) const;
    QRectF frameForHeader(int section) const;
    QRectF frameForFooter(int section) const;
    double contentHeight() const { return m_contentHeight; }
    // The visible part of the content.
    QRectF visibleRect() const;
    void scrollToPoint(const QPointF& point);
    std::optional<ZQIndexPath> indexPathForItemAtPoint(const QPointF& contentPoint) const;
    // The rows that meet the content range [top, bottom), in content order.
    std::vector<ZQIndexPath> indexPathsForItemsInRange(double top, double bottom) const;

    // The row widget of the index path while it is on screen.
    ZQAnnotationListItem* itemAtIndexPath(const ZQIndexPath& indexPath) const;
    std::optional<ZQIndexPath> indexPathForItem(const ZQAnnotationListItem* item) const;
    QList<ZQAnnotationListItem*> visibleItems() const;
    QList<ZQAnnotationListHeaderView*> visibleHeaders() const;
    // Widgets made so far: rows and headers; bounded by what fits on screen.
    int pooledWidgetCount() const;

    const ZQIndexPathSet& selectionIndexPaths() const { return m_selection; }
    // Programmatic: no report. Scrolls the first row to the top when `scrollToTop`.
    void selectItems(const ZQIndexPathSet& indexPaths, bool scrollToTop);
    void deselectItems(const ZQIndexPathSet& indexPaths);
    // Like the menu action: the deselection is reported.
    void deselectAll();

    // A press on a row, from the row: plain selects only it (unless it is selected already),
    // Ctrl toggles it.
    void itemPressed(ZQAnnotationListItem* item, Qt::KeyboardModifiers modifiers);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Section {
        double headerY = 0, headerHeight = 0;
        double footerY = 0, footerHeight = 0;
        std::vector<double> itemY;       // content y of each row
        std::vector<double> itemHeight;  // height of each row
    };
    void computeLayout();
    // Each section that meets [top, bottom), with its rows that meet it.
    void visitRange(double top, double bottom,
                    const std::function<void(int, const Section&, const std::vector<ZQIndexPath>&)>& visit) const;
    void layoutWidgets(bool reconfigure);
    void updateScrollBar();
    void applySelectionToVisible();
    bool isValid(const ZQIndexPath& indexPath) const;

    std::vector<Section> m_sections;
    double m_contentHeight = 0;
    ZQIndexPathSet m_selection;
    // Widgets on screen, by index path; the spares wait hidden.
    std::map<ZQIndexPath, ZQAnnotationListItem*> m_items;
    std::vector<ZQAnnotationListItem*> m_spareItems;
    std::map<int, ZQAnnotationListHeaderView*> m_headers;
    std::vector<ZQAnnotationListHeaderView*> m_spareHeaders;
    ZQAnnotationListFooterView* m_footer = nullptr;
};

Q_DECLARE_METATYPE(ZQIndexPathSet)
