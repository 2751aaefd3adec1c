#pragma once

#include "search/ZQNSearchHanddler.h"
#include "search/ZQTableViews.h"

#include <QAbstractListModel>
#include <QCache>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class ZQSectionCellView;

// The search options records: the outline pane keeps one of these as its model.
struct ZQNSearchModel {
    bool wholeWords = false;
    bool caseSensitive = false;
};
struct ZQNOutlineModel {
    std::shared_ptr<ZQNSearchModel> searchModel = std::make_shared<ZQNSearchModel>();
};

// The cell of one hit: a wrapping label 24 points in from both sides and 8 from top and bottom.
class ZQNBotaSearchCellView : public QWidget {
    Q_OBJECT
public:
    explicit ZQNBotaSearchCellView(QWidget* parent = nullptr);
    QLabel* label_ = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The find window's result cell: one label, clear background.
class ZQFindTableviewCell : public QWidget {
    Q_OBJECT
public:
    explicit ZQFindTableviewCell(QWidget* parent = nullptr);
    QLabel* resultLabel = nullptr;
};

// One row of the result list: a page header or a hit.
struct ZQSearchRow {
    std::shared_ptr<ZQBotaSearchSectionModel> section;
    std::shared_ptr<ZQSearchMode> result;
    bool isResult() const { return bool(result); }
};

// The flattened rows: each page with hits, followed by its hits while it is expanded.
std::vector<ZQSearchRow> flattenSearchRows(const ZQSearchSections& sections);

class ZQSearchResultModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(std::vector<ZQSearchRow> rows);
    const std::vector<ZQSearchRow>& rows() const { return m_rows; }
    const ZQSearchRow* rowAt(int row) const;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ZQSearchRow> m_rows;
};

// Draws the rows: headers through one section cell used as a stamp, hits as their snippet laid
// out once per width (text with bold ranges), selections through row views.
class ZQSearchResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ZQSearchResultDelegate(const ZQSearchResultModel& model, QObject* parent);
    ~ZQSearchResultDelegate() override;

    static constexpr int kHeaderHeight = 40;
    static constexpr int kSnippetInset = 24;
    // The header's expand click, with the group it belongs to.
    std::function<void(const std::shared_ptr<ZQBotaSearchSectionModel>&)> onExpandClick;
    // The panel's width, from which the snippet width (width − 48) follows.
    std::function<int()> panelWidth;

    // Height of a hit's snippet laid out at `width`, kept per result and width.
    qreal snippetHeight(const std::shared_ptr<ZQSearchMode>& result, qreal width) const;
    int rowHeight(const ZQSearchRow& row) const;
    // The header cell configured for the group (the one stamp every header is drawn with).
    ZQSectionCellView& headerCell(const ZQBotaSearchSectionModel& section, const QSize& size) const;
    const ZQTableRowView& rowView(bool result) const { return result ? m_resultRow : m_headerRow; }
    void themeChanged();
    void clearCache();

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where each drawn line of a snippet starts, at the width.
    std::vector<int> lineStarts(const ZQSearchMode& result, qreal width) const;

private:
    // What is kept of a hit at a width. `owner` tells a live hit from a new one that took the
    // address of a hit since freed.
    struct Measured {
        std::weak_ptr<ZQSearchMode> owner;
        qreal width = 0;
        qreal height = 0;
    };
    struct Prepared {
        std::weak_ptr<ZQSearchMode> owner;
        qreal width = 0;
        QTextLayout layout;
    };
    // A header drawn at a size: kept while its group and what it shows stay the same.
    struct HeaderPicture {
        std::weak_ptr<ZQBotaSearchSectionModel> owner;
        bool isExpand = false;
        size_t count = 0;
        QSize size;
        qreal ratio = 1;
        QPixmap picture;
    };
    qreal lineHeight() const;
    const QPixmap& headerPicture(const std::shared_ptr<ZQBotaSearchSectionModel>& section, const QSize& size,
                                 qreal ratio) const;
    // The snippet's lines laid out at the width, each at its place; kept for the rows drawn lately.
    const QTextLayout& preparedSnippet(const std::shared_ptr<ZQSearchMode>& result, qreal width) const;
    void dropFreedResults();
    const ZQSearchResultModel& m_model;
    std::unique_ptr<ZQSectionCellView> m_headerCell;
    ZQTableRowView m_headerRow;
    ZQTableRowView m_resultRow;
    QFont m_font;
    QFont m_bold;
    QColor m_text;
    QColor m_boldColor;
    QColor m_titleColor;
    QColor m_countColor;
    QColor m_lineColor;
    mutable QHash<const ZQSearchMode*, Measured> m_heights;
    mutable QCache<const ZQSearchMode*, Prepared> m_layouts;
    mutable QCache<const ZQBotaSearchSectionModel*, HeaderPicture> m_headers;
};
