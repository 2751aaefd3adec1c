#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>

#include <functional>
#include <vector>

class ComponentGroupItem;

// The scrolling column of a pop-up list. Only the rows in sight exist: rows that scroll out
// are handed out again for the entries that scroll in, so a long list costs what a short one
// does.
class ComponentGroupCollectionView : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct DataSource {
        std::function<int()> numberOfItems;
        std::function<qreal(int)> heightOfItem;
        // Gives a row handed out for the index its entry and handlers.
        std::function<void(ComponentGroupItem*, int)> configureItem;
    };

    explicit ComponentGroupCollectionView(QWidget* parent = nullptr);

    DataSource dataSource;

    // Reads the sizes again and hands every row in sight out anew.
    void reloadData();
    // Scrolls so that the row is centred vertically, as far as the list allows.
    void scrollToItemCentered(int index);
    // The row shown for the index, or none when it is out of sight.
    ComponentGroupItem* itemAt(int index) const;
    QRectF itemFrame(int index) const;
    int rowsMade() const { return m_made; }
    qreal contentHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void updateScrollRange();
    void layoutRows(bool reconfigureAll);

    std::vector<qreal> m_offsets;  // top of each row, then the total height
    QHash<int, ComponentGroupItem*> m_shown;
    QList<ComponentGroupItem*> m_spare;
    int m_made = 0;
};
