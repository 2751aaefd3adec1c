#pragma once

#include "promotions/ZQAdvertisementInfo.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class ZQAdvertisementCollectionHeadView;
class ZQAdvertisementCollectionViewItem;

// The promotion list: the recommendation pair of a promotion record, one section per slot with its
// title above it and one clickable item per entry; the first group before the second. What a
// click does is the embedding screen's, through `didSelect`.
class ZQAdvertisementTableView : public QWidget {
public:
    using Select = std::function<void(ZQAdvertisementTableView* view, const std::shared_ptr<ZQAdvertisementItemInfo>& entry)>;

    explicit ZQAdvertisementTableView(QWidget* parent = nullptr);
    // Fills the super view and follows its size.
    static ZQAdvertisementTableView* initWithData(QWidget* superView);

    Select didSelect;
    const std::optional<ZQAdvertisementContent>& inputData() const { return m_inputData; }
    // Shows the pair; none leaves the sections shown as they are.
    void setInputData(std::optional<ZQAdvertisementContent> content);
    void reloadData();
    const QList<ZQAdvertisementItem>& data() const { return m_data; }

    int numberOfSections() const { return int(m_data.size()); }
    int numberOfItemsInSection(int section) const;
    ZQAdvertisementCollectionViewItem* itemAt(int section, int index) const;
    ZQAdvertisementCollectionHeadView* headerAt(int section) const;
    // The list's answer to the choice of one item.
    void selectItem(int section, int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    QScrollArea* m_scroll = nullptr;
    QWidget* m_collectionView = nullptr;
    QVBoxLayout* m_sections = nullptr;
    std::optional<ZQAdvertisementContent> m_inputData;
    QList<ZQAdvertisementItem> m_data;
    QList<ZQAdvertisementCollectionHeadView*> m_headers;
    QList<QList<ZQAdvertisementCollectionViewItem*>> m_items;
};

// A single-entry panel: a content button that hands the slot's first entry to `didSelect` and a
// close button that takes the panel away. It starts with its content hidden.
class ZQAdvertisementShowView : public QWidget {
public:
    using Select = std::function<void(ZQAdvertisementShowView* view, const std::shared_ptr<ZQAdvertisementItemInfo>& entry)>;
    explicit ZQAdvertisementShowView(QWidget* parent = nullptr);

    Select didSelect;
    std::optional<ZQAdvertisementItem> inputData;

    void contentButtonAction();
    void closeButtonAction();
    QWidget* contentView() const { return m_content; }

private:
    QWidget* m_content = nullptr;
};
