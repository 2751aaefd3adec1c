/*
 * Runs a grid of page thumbnails with one record per page of the document, which a list model
 * counts and a delegate paints through one reused card widget. Painting drives the work: a painted
 * row asks for its picture and pushes on the background reading of page facts, and the answers
 * repaint what they touch. Records, model and painter share the record vector, so making the
 * records anew has to be followed by a model reset, which also clears what the painter kept.
 * Programmatic selection is bracketed by `isChangeIndexPaths` so that it is not reported as the
 * user's. A drag keeps its page objects for a move within this grid and writes them to a file for
 * other receivers.
 */
#include "pages/ZQNThumbnailBaseViewController.h"

#include "pages/ZQNThumbnailCollectionViewItem.h"
#include "preferences/SettingsManager.h"
#include "widgets/ZQMenuRowsHeight.h"
#include "widgets/ZQSidebarImages.h"

#include "document/TPDFDocument.h"
#include "navigation/TPDFBookmark.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/MainQueue.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDataManager.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QAbstractListModel>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Kept in lower case because `isAcceptedDropFile` lowers the suffix before comparing. "pdf" is not
// in the list, as that method tests it on its own.
const char* const kImageExtensions[] = {"jpg", "cur", "bmp", "jpeg", "gif", "png", "tiff", "tif", "ico", "icns",
                                        "tga", "psd", "eps", "hdr", "jp2", "jpc", "pict", "sgi"};
// Room around a cell inside its grid place: half the spacing on each side.
constexpr int kCellPadX = int(ZQNThumbnailBaseViewController::kInteritemSpacing / 2);
constexpr int kCellPadY = int(ZQNThumbnailBaseViewController::kLineSpacing / 2);
// A promised name stays well inside the file systems' 255 bytes.
constexpr int kMaxFileNameLength = 200;

using BookmarkList = std::vector<std::shared_ptr<TPDFBookmark>>;

// Builds one enabled or disabled menu row. `text` is the key looked up for the localized title,
// while `identifier` goes in unchanged; `clickPoint` travels with the row.
std::shared_ptr<ComponentMenuitemProperty> menuRow(const char* text, const char* identifier, const char* keys,
                                                   const QVariant& clickPoint, bool disabled = false)
{
    // Stays empty when `keys` is null, so the row has no shortcut text. Otherwise the portable
    // form, such as "Ctrl+C", is turned into the platform's own spelling.
    std::optional<QString> keyText;
    if (keys)
        keyText = QKeySequence(QString::fromLatin1(keys)).toString(QKeySequence::NativeText);
    return std::make_shared<ComponentMenuitemProperty>(
        MenuItemType::item, false, false, disabled, ComponentState::normal, std::nullopt, std::nullopt, keyText,
        appLocalizedString(QString::fromLatin1(text)), QString::fromLatin1(identifier), clickPoint);
}

}  // namespace

// One row per page; the cells are drawn by the painter below, never made as widgets.
class ZQNThumbnailGridModel : public QAbstractListModel {
public:
    explicit ZQNThumbnailGridModel(ZQNThumbnailBaseViewController* controller)
        : QAbstractListModel(controller)
        , m_controller(controller)
    {
    }
    // Reads the controller's vector live, so a change of the vector without a reset leaves the
    // view with an old count. A valid parent gives 0 because the rows of a list have no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_controller->thumbnails.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Rows count from 0 and page numbers from 1, so row 0 reads "1".
        if (role == Qt::DisplayRole && index.isValid())
            return QString::number(index.row() + 1);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // An invalid index stands for the room outside the cells. It still takes drops, so that
        // pages can be let go between or after the cells.
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    QStringList mimeTypes() const override
    {
        return {QStringLiteral("text/uri-list"), ZQNThumbnailBaseViewController::kPageDragMimeType,
                QStringLiteral("text/plain"), QStringLiteral("application/pdf")};
    }
    // The vector has already changed when this is called, so begin and end have nothing between
    // them. The `modelReset` signal they send also makes the painter forget the old records.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    ZQNThumbnailBaseViewController* m_controller;
};

// Draws each visible cell with the sidebar's thumbnail cell as a stamp: one cell widget, filled
// with the row's page and picture and rendered into the grid. What the card shows of a page comes
// from the facts the grid reads in the background (the records are made anew after the pages
// change) and the bookmarks once per paint: the kit answers from its engine's thread, and a grid
// that asked at every cell would wait for it at every cell. A record whose facts are not in yet
// shows its number on the placeholder card until they come.
class ZQNThumbnailCellPainter : public QStyledItemDelegate {
public:
    explicit ZQNThumbnailCellPainter(ZQNThumbnailBaseViewController* controller)
        : QStyledItemDelegate(controller)
        , m_controller(controller)
    {
        // The card is rendered into a picture and must not appear as a window of its own.
        m_stamp.setAttribute(Qt::WA_DontShowOnScreen);
        m_placeholder = ZQSidebarImages::named(QStringLiteral("ZQNImageNameThumbnailPlaceImage"));
        m_bookmarkMark = ZQSidebarImages::named(QStringLiteral("Sidebar_bookmark"));
    }
    // Rounds the cell up to whole pixels and adds the padding that `paint` takes off again: a cell
    // 120.4 wide takes 121 plus twice `kCellPadX`. `shownRows` counts its columns and rows with
    // the same size, so the two stay in step.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        const QSizeF cell = m_controller->pageThumbnailSize;
        return QSize(int(std::ceil(cell.width())) + 2 * kCellPadX, int(std::ceil(cell.height())) + 2 * kCellPadY);
    }
    // Fills the stamp for one row, renders it into a buffer and draws the buffer into the grid. It
    // also starts the reading of facts and pictures, so a cell that is not painted asks for
    // nothing.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int64_t row = index.row();
        // The vector may already be shorter than the rows the view still knows, between new
        // records and the model reset.
        if (row < 0 || size_t(row) >= m_controller->thumbnails.size())
            return;
        const ZQNThumbnailCollectionView* grid = m_controller->collectionView();
        if (grid && !grid->isCellPainted(option.rect))
            return;
        ++m_controller->m_paintedCells;
        m_controller->notePaintedRow(row);
        const QRect cell = option.rect.adjusted(kCellPadX, kCellPadY, -kCellPadX, -kCellPadY);
        // Resized just when the cell size changes, since the one stamp serves cell after cell. The
        // card inside is given its geometry by hand along with it.
        if (m_stamp.size() != cell.size()) {
            m_stamp.resize(cell.size());
            m_stamp.cardFileView->setGeometry(QRect(QPoint(0, 0), cell.size()));
        }
        const std::shared_ptr<ZQNThumbnail>& record = m_controller->thumbnails[size_t(row)];
        m_stamp.thumbnailMode = record;
        m_stamp.isShowFileSize = m_controller->isShowPageSize();
        const bool selected = option.state & QStyle::State_Selected;
        const auto page = cardPage(*record);
        if (!page) {
            fillStamp(page, selected, QImage());
        } else {
            // A record seen for the first time gets an entry with an invalid size, which differs
            // from any real cell size and so leads to a measuring pass below.
            Known& known = m_known[record.get()];
            // The picture's area in the card is known from the cell's last drawing at this size;
            // the placeholder drawing tells it otherwise.
            bool filled = false;
            // Filling the card with no picture returns the area a picture would get, which has to
            // be known before one of the right size can be asked for. `filled` spares a second
            // identical filling when no picture is at hand.
            if (known.cell != cell.size()) {
                known.area = fillStamp(page, selected, QImage());
                known.cell = cell.size();
                filled = true;
            }
            const QSize shown = previewSize(known.area);
            const QImage picture = shown.isEmpty() ? QImage() : m_controller->cellImage(row, shown);
            if (!picture.isNull())
                fillStamp(page, selected, picture);
            else if (!filled)
                fillStamp(page, selected, QImage());
        }
        // Drawn into a picture of its own first: a widget rendered straight into another's paint
        // ignores where that paint is redirected to.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The buffer holds device pixels: a cell of 100 by 150 at ratio 2 needs 200 by 300. It is
        // kept from cell to cell while that size stays the same.
        const QSize pixels = (QSizeF(cell.size()) * ratio).toSize();
        if (m_buffer.size() != pixels) {
            m_buffer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_buffer.setDevicePixelRatio(ratio);
        }
        // The buffer still holds the cell drawn before. Clearing it to transparent and rendering
        // just the children lets the grid's background show wherever the card paints nothing.
        m_buffer.fill(Qt::transparent);
        m_stamp.render(&m_buffer, QPoint(), QRegion(), QWidget::DrawChildren);
        painter->drawImage(cell.topLeft(), m_buffer);
    }

    // The records are made anew: what was known of the old ones goes.
    void forgetRecords()
    {
        // The entries are keyed by the records' addresses, and a new record may be given the
        // address of a freed one. Keeping them could hand a new page the area measured for
        // another.
        m_known.clear();
        m_bookmarks.reset();
    }

private:
    // The picture's area in the card at the cell size it was last drawn at.
    struct Known {
        QSize cell;
        QSizeF area;
    };

    // What the card shows of the record's page; none for a page not there or not read yet.
    std::optional<ZQNThumbnailCollectionViewItem::CardPage> cardPage(const ZQNThumbnail& record) const
    {
        // The record does not keep its document alive, so the lock may fail. The index is checked
        // against the present page count because pages may have gone since the record was made.
        const auto document = record.thumbnailDocument.lock();
        if (!record.facts || !document || record.pageIndex < 0 || uint64_t(record.pageIndex) >= document->pageCount())
            return std::nullopt;
        return ZQNThumbnailCollectionViewItem::CardPage{record.facts->cropBoxSize, record.facts->rotation,
                                                        isBookmarked(*document, record.pageIndex)};
    }

    // Returns the area the picture has in the card, which `paint` stores per record and
    // `previewSize` turns into the size to ask for.
    QSizeF fillStamp(const std::optional<ZQNThumbnailCollectionViewItem::CardPage>& page, bool selected,
                     const QImage& image) const
    {
        return m_stamp.fillCard(selected, image, page, m_placeholder, m_bookmarkMark);
    }

    // Whether a bookmark points at the page, as last read. The bookmarks are asked for once per
    // paint (one question in flight at most): the kit answers at once with the list it keeps, or
    // later from its engine's queue when it keeps none, and a later answer that changes the
    // bookmarked pages draws them again. A kept list gone since the last paint that showed marks
    // is read at once, so that a removed bookmark's mark never outlives the paint.
    bool isBookmarked(TPDFDocument& document, int64_t pageIndex) const
    {
        // The serial is the same for the cells of one paint, so the first cell asks and the others
        // use what is stored. Without a grid the serial is -1 and the question is put whenever
        // none is in flight.
        const ZQNThumbnailCollectionView* grid = m_controller->collectionView();
        const int64_t paint = grid ? grid->paintSerial() : -1;
        if ((paint < 0 || paint != m_bookmarksAsked) && !*m_bookmarksPending) {
            m_bookmarksAsked = paint;
            *m_bookmarksPending = true;
            // These two flags tell an answer given inside the call from a later one. An answer
            // inside the call needs no repaint, since the cell being painted reads the stored
            // pages right after it.
            auto inCall = std::make_shared<bool>(true);
            auto answeredInCall = std::make_shared<bool>(false);
            std::weak_ptr<bool> pending = m_bookmarksPending;
            // The callback captures the painter itself, so it first locks the weak flag, which is
            // gone together with the painter. Clearing the flag lets the next paint ask again,
            // even when the answer is empty.
            document.bookmarksBlock([this, pending, inCall, answeredInCall](const std::optional<BookmarkList>& answer) {
                const auto alive = pending.lock();
                if (!alive)
                    return;
                *alive = false;
                if (*inCall)
                    *answeredInCall = answer.has_value();
                if (answer)
                    takeBookmarks(*answer, !*inCall);
            });
            *inCall = false;
            // Runs when the question is still open, or was answered with nothing, while marks are
            // stored. No list counts as an empty one, which takes the old marks away.
            if (!*answeredInCall && m_bookmarks && !m_bookmarks->pages.empty())
                takeBookmarks(document.bookmarks().value_or(BookmarkList{}), false);
        }
        return m_bookmarks && m_bookmarks->pages.count(pageIndex) > 0;
    }

    // Stores a list and the pages it points at, and repaints when asked to and when those pages
    // differ. A new list whose bookmarks still point at pages 2 and 5 changes the stored list but
    // draws nothing.
    void takeBookmarks(const BookmarkList& list, bool drawAgain) const
    {
        // Compares the bookmark pointers in order, not what the bookmarks hold, so an unchanged
        // kept list costs no new page set.
        if (m_bookmarks && m_bookmarks->list == list)
            return;
        std::set<int64_t> pages;
        for (const auto& bookmark : list)
            if (bookmark)
                pages.insert(bookmark->pageIndex());
        // A first list without bookmarks is no change, as no mark was shown before. This test also
        // ends the circle in which a paint asks, the answer repaints and that paint asks again.
        const bool changed = !m_bookmarks ? !pages.empty() : m_bookmarks->pages != pages;
        m_bookmarks = Bookmarks{list, std::move(pages)};
        if (drawAgain && changed && m_controller->collectionView())
            m_controller->collectionView()->viewport()->update();
    }

    // The size the card shows the picture at: its image area less a point on each side, never
    // past the cell whatever the page's boxes say; empty for an empty area.
    QSize previewSize(const QSizeF& area) const
    {
        // An area of 100 by 140 gives a picture of 98 by 138. An area of 2 points or less still
        // gives 1, so a size that is not empty going in does not become empty coming out.
        if (area.isEmpty())
            return {};
        const QSizeF fitted = area.boundedTo(m_stamp.size());
        return {std::max(1, qRound(fitted.width()) - 2), std::max(1, qRound(fitted.height()) - 2)};
    }

    // The page set is derived from the list once, so that the lookup for a cell does not walk the
    // bookmarks.
    struct Bookmarks {
        BookmarkList list;
        std::set<int64_t> pages;
    };

    std::optional<QImage> m_placeholder;
    std::optional<QImage> m_bookmarkMark;
    // Mutable, like the members around it, because the delegate's `paint` is const. The keys are
    // plain addresses that own nothing, so `forgetRecords` must run when the records change.
    mutable QHash<const ZQNThumbnail*, Known> m_known;
    mutable std::optional<Bookmarks> m_bookmarks;
    // Serial of the paint that last put the question, or -1 before the first.
    mutable int64_t m_bookmarksAsked = -1;
    // Shared with the question in flight, which is dropped once the painter is gone.
    std::shared_ptr<bool> m_bookmarksPending = std::make_shared<bool>(false);
    mutable QImage m_buffer;
    ZQNThumbnailBaseViewController* m_controller;
    mutable ZQNThumbnailCollectionViewItem m_stamp;
};

ZQNThumbnailBaseViewController::ZQNThumbnailBaseViewController(const std::shared_ptr<TPDFDocument>& document,
                                                               QObject* parent)
    : ZQNBaseViewController(parent)
    , currentDocument(document)
{
    // The timer is bound to this controller, so work still waiting is dropped when the controller
    // goes.
    scheduleAfter = [this](int ms, std::function<void()> work) { QTimer::singleShot(ms, this, std::move(work)); };
}

ZQNThumbnailBaseViewController::~ZQNThumbnailBaseViewController()
{
    thumbnailBaseViewDelegate = nullptr;
    // Each waiting item took one hold on the drawings in `waitForPage`. The holds are counted
    // outside this controller, so they have to be given back here or they would outlast the grid.
    ZQNThumbnailManager::releaseDrawings(int(m_waitingForPage.size()));
}

// Builds the view tree and fills in `m_backViewBox` and `m_collectionView`. Model, delegate and
// signals follow in `viewDidLoad`, which relies on both being there.
QWidget* ZQNThumbnailBaseViewController::loadView()
{
    auto* view = new QWidget;
    m_backViewBox = new QFrame(view);
    m_backViewBox->setAutoFillBackground(true);
    auto* fill = new QVBoxLayout(view);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_backViewBox);
    auto* inside = new QVBoxLayout(m_backViewBox);
    // With the cells' own padding this gives the section insets.
    inside->setContentsMargins(int(kSectionInset) - kCellPadX, int(kSectionInset) - kCellPadY,
                               int(kSectionInset) - kCellPadX, int(kSectionInset) - kCellPadY);
    m_collectionView = new ZQNThumbnailCollectionView(m_backViewBox);
    m_collectionView->followBackdrop(m_backViewBox);
    inside->addWidget(m_collectionView);
    return view;
}

void ZQNThumbnailBaseViewController::viewDidLoad()
{
    ZQNBaseViewController::viewDidLoad();
    m_model = new ZQNThumbnailGridModel(this);
    m_painter = new ZQNThumbnailCellPainter(this);
    m_collectionView->setModel(m_model);
    // Ties the painter's memory to the model, so that whoever resets the model after making new
    // records need not remember the painter. The reset does not paint by itself, so the old
    // entries are gone before the next paint.
    connect(m_model, &QAbstractItemModel::modelReset, m_painter, [this] { m_painter->forgetRecords(); });
    m_collectionView->setItemDelegate(m_painter);
    m_collectionView->thumbnailDelegate = this;
    m_collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    std::weak_ptr<bool> alive = m_alive;
    // The weak flag expires with the controller, and testing it first keeps a late call from
    // touching a controller that is gone. Changes made by the code itself are not reported.
    m_collectionView->collectionSelectChanges = [this, alive] {
        if (alive.lock() && !isChangeIndexPaths)
            reportSelection();
    };
    // Acts on the first scroll and ignores the later ones. From then on `cellImage` waits for
    // pages made in the background instead of having them made on the way, so that loading is
    // started here unless it already runs.
    connect(m_collectionView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_scrolled)
            return;
        m_scrolled = true;
        if (currentDocument && !currentDocument->isLoadingPageAnnotations())
            currentDocument->loadPageAnnotationsInBackground();
    });
    connect(m_collectionView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (thumbnailBaseViewDelegate && index.isValid())
            thumbnailBaseViewDelegate->clickThumbnailViewControlleWithPageEditVC(this, index.row());
    });
    // The records come first because the reset makes the view count its rows from them.
    reloadThumbnails();
    m_model->reset();
}

// Makes a new record for each page and starts reading their facts. The model is not told: the
// caller has to reset it afterwards, as `reloadGrid` and `setChangeDocument` do.
void ZQNThumbnailBaseViewController::reloadThumbnails()
{
    thumbnails.clear();
    m_waitedForPage.clear();
    // Must come before the set is cleared, since the size of the set is the number of holds taken.
    // The other set is emptied too, so that the new records may wait for their pages once again.
    ZQNThumbnailManager::releaseDrawings(int(m_waitingForPage.size()));
    m_waitingForPage.clear();
    const uint64_t count = currentDocument ? currentDocument->pageCount() : 0;
    thumbnails.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        auto record = std::make_shared<ZQNThumbnail>(currentDocument, int64_t(i));
        record->pdflistView = tpdfView;
        thumbnails.push_back(std::move(record));
    }
    readPageFacts();
}

// Estimates the first and last row on screen, both included, with some room around them. The pair
// may start below 0 or end past the last row, so callers clamp or compare. None means that the
// grid is hidden, empty or not built yet.
std::optional<std::pair<int64_t, int64_t>> ZQNThumbnailBaseViewController::shownRows() const
{
    if (!m_collectionView || !m_collectionView->isVisible() || !m_model || m_model->rowCount() == 0)
        return std::nullopt;
    const QSize cell = m_painter->sizeHint(QStyleOptionViewItem(), QModelIndex());
    const QSize shown = m_collectionView->viewport()->size();
    if (cell.isEmpty())
        return std::nullopt;
    const int64_t columns = std::max(1, shown.width() / cell.width());
    const int64_t rows = shown.height() / cell.height() + 2;
    const QModelIndex top = m_collectionView->indexAt(QPoint(1, 1));
    // Goes back to the start of the line of cells: row 10 in 4 columns gives 8. No cell at the top
    // left corner counts as row 0.
    const int64_t first = top.isValid() ? top.row() - top.row() % columns : 0;
    // Adds one line above and spare lines below. With 4 columns, cells 200 high and a view 700
    // high, `rows` is 700 / 200 + 2 = 5; from row 8 the range is 8 - 4 = 4 to 8 + 6 * 4 - 1 = 31.
    return std::make_pair(first - columns, first + (rows + 1) * columns - 1);
}

// True for a grid without pages as well.
bool ZQNThumbnailBaseViewController::hasAllPageFacts() const
{
    return std::all_of(thumbnails.begin(), thumbnails.end(), [](const auto& record) { return record->facts.has_value(); });
}

void ZQNThumbnailBaseViewController::readPageFacts()
{
    // A new generation makes a background answer still on its way count for nothing. That is why
    // the flag below can be cleared at once and a fresh question asked without waiting for the old
    // one.
    ++m_factsGeneration;
    m_factsInFlight = false;
    m_factsEnd = 0;
    if (!currentDocument || thumbnails.empty())
        return;
    // After a page edit the rows on screen are read at once: they never show a placeholder.
    const auto rows = shownRows();
    if (rows)
        readPageFactsNow(rows->first, rows->second);
    // Starts somewhat before the rows on screen, so that scrolling back a little finds facts too.
    // Rows further up are read when they are painted. A hidden grid starts at row 0.
    readPageFactsLater(rows ? uint64_t(std::max<int64_t>(0, rows->first - int64_t(kFactsAhead))) : 0);
}

// Reads the rows in the calling thread and returns with their facts in place. The range is clamped
// and both ends are trimmed: of rows 4 to 31 with 4 to 10 known, it asks for 21 rows from 11 on.
void ZQNThumbnailBaseViewController::readPageFactsNow(int64_t first, int64_t last)
{
    // Signed numbers matter here: without records `last` becomes -1, both loops are skipped and
    // the range counts as empty.
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, int64_t(thumbnails.size()) - 1);
    while (first <= last && thumbnails[size_t(first)]->facts)
        ++first;
    while (last >= first && thumbnails[size_t(last)]->facts)
        --last;
    if (!currentDocument || first > last)
        return;
    takePageFacts(uint64_t(first), currentDocument->pageFacts(uint64_t(first), uint64_t(last - first + 1)));
}

// Reads on in batches from the first row at or after `from` that has no facts. Each answer calls
// this again, so the chain runs until the end of the document, the limit ahead of the screen or an
// empty answer.
void ZQNThumbnailBaseViewController::readPageFactsLater(uint64_t from)
{
    while (from < thumbnails.size() && thumbnails[size_t(from)]->facts)
        ++from;
    // Set before the early returns, because `notePaintedRow` takes the reading up from here after
    // it has paused.
    m_factsEnd = from;
    if (!currentDocument || m_factsInFlight || from >= thumbnails.size())
        return;
    // Far enough ahead of the rows on screen: the next paints take it on.
    const auto rows = shownRows();
    // Without rows on screen the limit counts from row 0, so a hidden grid of a long document
    // reads its beginning and then rests.
    if (int64_t(from) > (rows ? rows->second : 0) + int64_t(kFactsAhead))
        return;
    m_factsInFlight = true;
    std::weak_ptr<bool> alive = m_alive;
    const uint64_t generation = m_factsGeneration;
    currentDocument->pageFactsInBackground(
        from, kFactsBatch, [this, alive, from, generation](std::vector<TPDFDocument::PageFacts> facts) {
            // Records made anew since then have facts read for them.
            if (!alive.lock() || generation != m_factsGeneration)
                return;
            // Cleared before the chain goes on, or the next call would return at once. It stays
            // set for an outdated answer, where it belongs to the newer question.
            m_factsInFlight = false;
            // An empty answer ends the chain, since asking on from the same row could repeat
            // without end. A later paint may start it again.
            if (facts.empty())
                return;
            takePageFacts(from, facts);
            // Asked anew because the grid may have scrolled meanwhile. A batch of rows 64 to 127
            // repaints a grid showing 100 to 140, as 64 <= 140 and 128 > 100; one wholly outside
            // the range repaints nothing.
            const auto rows = shownRows();
            if (m_collectionView &&
                (!rows || (int64_t(from) <= rows->second && int64_t(from + facts.size()) > rows->first)))
                m_collectionView->viewport()->update();
            readPageFactsLater(from + facts.size());
        });
}

// Called for every cell painted, so it returns early while a question is in flight. Reading on
// begins when half of `kFactsAhead` is left, so that new facts can come in before the scroll
// reaches their rows.
void ZQNThumbnailBaseViewController::notePaintedRow(int64_t row)
{
    if (m_factsInFlight || row < 0 || size_t(row) >= thumbnails.size())
        return;
    // A row scrolled to past what was read, or the scroll nearing its end: read on from there.
    if (!thumbnails[size_t(row)]->facts)
        readPageFactsLater(uint64_t(row));
    else if (row + int64_t(kFactsAhead / 2) >= int64_t(m_factsEnd))
        readPageFactsLater(m_factsEnd);
}

// Facts already there are kept, which allows overlapping answers from the direct and the
// background reading. Facts beyond the last record are dropped.
void ZQNThumbnailBaseViewController::takePageFacts(uint64_t from, const std::vector<TPDFDocument::PageFacts>& facts)
{
    for (size_t i = 0; i < facts.size() && from + i < thumbnails.size(); ++i)
        if (!thumbnails[from + i]->facts)
            thumbnails[from + i]->facts = facts[i];
}

void ZQNThumbnailBaseViewController::waitForPage(int64_t item)
{
    // One hold per item, however often its cell is painted. The number of holds thus equals the
    // size of the set, which the places that give them back count on.
    if (m_waitingForPage.insert(item).second)
        ZQNThumbnailManager::holdDrawings(1);
    if (currentDocument && !currentDocument->isLoadingPageAnnotations())
        currentDocument->loadPageAnnotationsInBackground();
    // Made at the first wait and then reused. It polls every 4 ms while items are waiting, and
    // `checkWaitingPages` stops it when none are left.
    if (!m_pageWait) {
        m_pageWait = new QTimer(this);
        m_pageWait->setInterval(4);
        connect(m_pageWait, &QTimer::timeout, this, [this] { checkWaitingPages(); });
    }
    if (!m_pageWait->isActive())
        m_pageWait->start();
}

void ZQNThumbnailBaseViewController::checkWaitingPages()
{
    // Read once before the loop, so that every item in this round is judged by the same state.
    const bool loading = currentDocument && currentDocument->isLoadingPageAnnotations();
    for (auto it = m_waitingForPage.begin(); it != m_waitingForPage.end();) {
        const int64_t item = *it;
        const bool gone = !currentDocument || item < 0 || size_t(item) >= thumbnails.size();
        const bool made = !gone && currentDocument->loadedPageAtIndex(uint64_t(item));
        // An item goes on waiting just while its row exists, its page is not made and the loading
        // still runs. Once the loading has stopped no page would come, and waiting on would keep
        // the drawings held.
        if (!gone && !made && loading) {
            ++it;
            continue;
        }
        // The page came, or the kit makes no more: the cell asks again (and makes its page).
        it = m_waitingForPage.erase(it);
        ZQNThumbnailManager::releaseDrawings(1);
        // The repaint leads back to `cellImage`, where the item counts as waited for and goes
        // straight on to its picture.
        if (!gone && m_collectionView)
            m_collectionView->update(m_model->index(int(item), 0));
    }
    if (m_waitingForPage.empty())
        m_pageWait->stop();
}

void ZQNThumbnailBaseViewController::reloadGrid()
{
    // Comes first because the next lines use the collection view and the model without a null
    // check.
    view();
    // Taken before the reset, which clears the view's selection. It holds row numbers, so after an
    // edit the same places are selected, whichever pages are there now.
    const std::set<int64_t> kept = m_collectionView->selectionIndexPaths();
    m_model->reset();
    m_collectionView->doItemsLayout();
    m_collectionView->selectItems(kept);
}

// May be called from another thread: the work touches widgets, so it is then queued to the main
// one. The weak flag covers a controller that is gone before its turn comes.
void ZQNThumbnailBaseViewController::reloadDataKeepingSelection()
{
    std::weak_ptr<bool> alive = m_alive;
    auto work = [this, alive] {
        if (!alive.lock())
            return;
        reloadThumbnails();
        reloadGrid();
    };
    if (orlo::MainQueue::isMainThread())
        work();
    else
        orlo::MainQueue::async(work);
}

void ZQNThumbnailBaseViewController::restoreSelection()
{
    view();
    // `collectionViewDidSelectItems` adds one for each selection by the user, and each one cancels
    // one restore here, so that the older stored selection does not overwrite it.
    if (selectCount > 0) {
        --selectCount;
        return;
    }
    // Holds the stored rows that exist now. The copy goes into the delayed work, which is not
    // affected if the stored selection changes in the meantime.
    std::set<int64_t> kept;
    const int64_t count = m_collectionView->numberOfItems();
    for (const int64_t item : selectionIndexPaths)
        if (item >= 0 && item < count)
            kept.insert(item);
    std::weak_ptr<bool> alive = m_alive;
    scheduleAfter(kRestoreSelectionDelayMs, [this, alive, kept] {
        if (!alive.lock())
            return;
        // Checked again because the pages may have become fewer during the delay. The set is
        // sorted, so its first element is the topmost selected row, and the grid scrolls just when
        // that cell is not fully in view.
        if (!kept.empty() && size_t(*kept.begin()) < thumbnails.size()) {
            const QModelIndex index = m_model->index(int(*kept.begin()), 0);
            const QRect frame = m_collectionView->visualRect(index);
            if (!m_collectionView->viewport()->rect().contains(frame))
                m_collectionView->scrollTo(index, QAbstractItemView::PositionAtCenter);
        }
        // The flag stays up for the length of the call, so that the handlers neither report this
        // selection nor add to `selectCount`.
        isChangeIndexPaths = true;
        m_collectionView->setSelectionIndexPaths(kept);
        isChangeIndexPaths = false;
    });
}

std::optional<ZQNThumbnailChoosePageStyle> ZQNThumbnailBaseViewController::choosePageStyleForToolbarItem(
    const QString& identifier)
{
    // The names run crosswise: the portrait entry maps to `horizontal` and the landscape entry to
    // `vertical`. `setThumbnailChoosePageStyle` follows the same pairing, so a change here needs
    // one there.
    static const std::pair<const char*, ZQNThumbnailChoosePageStyle> items[] = {
        {"ZQPDFToolbar_PageEdit_page_oddPage_Identifier", ZQNThumbnailChoosePageStyle::odd},
        {"ZQPDFToolbar_PageEdit_page_EvenPage_Identifier", ZQNThumbnailChoosePageStyle::even},
        {"ZQPDFToolbar_PageEdit_page_PortraitPage_Identifier", ZQNThumbnailChoosePageStyle::horizontal},
        {"ZQPDFToolbar_PageEdit_page_LandscapePage_Identifier", ZQNThumbnailChoosePageStyle::vertical},
        {"ZQPDFToolbar_PageEdit_page_AllPage_Identifier", ZQNThumbnailChoosePageStyle::allPage},
        {"ZQPDFToolbar_PageEdit_page_CustomPage_Identifier", ZQNThumbnailChoosePageStyle::custom},
    };
    for (const auto& [name, style] : items)
        if (identifier == QLatin1String(name))
            return style;
    return std::nullopt;
}

// Replaces the selection with the pages of the chosen kind. The custom style skips the loop and so
// leaves nothing selected. The delegate hears nothing of the change, because it is made under
// `isChangeIndexPaths`.
void ZQNThumbnailBaseViewController::setThumbnailChoosePageStyle(ZQNThumbnailChoosePageStyle style)
{
    view();
    m_choosePageStyle = style;
    std::set<int64_t> items;
    const uint64_t count = currentDocument ? currentDocument->pageCount() : 0;
    for (uint64_t i = 0; i < count && style != ZQNThumbnailChoosePageStyle::custom; ++i) {
        const auto page = currentDocument->pageAtIndex(i);
        if (!page)
            continue;
        // Rotations of 0 and 180 count as upright, 90 and 270 as not.
        const bool upright = page->rotation() % 180 == 0;
        // The index counts from 0, so odd pages have even indexes: pages 1, 3 and 5 are indexes 0,
        // 2 and 4.
        const bool wanted = (style == ZQNThumbnailChoosePageStyle::odd && i % 2 == 0) ||
                            (style == ZQNThumbnailChoosePageStyle::even && i % 2 == 1) ||
                            (style == ZQNThumbnailChoosePageStyle::horizontal && upright) ||
                            (style == ZQNThumbnailChoosePageStyle::vertical && !upright) ||
                            style == ZQNThumbnailChoosePageStyle::allPage;
        if (wanted)
            items.insert(int64_t(i));
    }
    isChangeIndexPaths = true;
    m_collectionView->setSelectionIndexPaths(items);
    isChangeIndexPaths = false;
}

void ZQNThumbnailBaseViewController::setIsShowPageSize(bool show)
{
    // Without this return, showing twice would add the 16 points twice while hiding took them off
    // once.
    if (show == m_isShowPageSize)
        return;
    m_isShowPageSize = show;
    pageThumbnailSize.setHeight(pageThumbnailSize.height() + (show ? 16 : -16));
    // The height enters the painter's size hint, so the cells have to be laid out again. The
    // painter then sees a new cell size and measures its picture areas anew.
    reloadGrid();
}

// A null document or the one already shown changes nothing. Otherwise the records are made before
// the reset, and the selection is not carried over to the new document.
void ZQNThumbnailBaseViewController::setChangeDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!document || (currentDocument && currentDocument == document))
        return;
    currentDocument = document;
    reloadThumbnails();
    view();
    m_model->reset();
}

// Joins runs of neighbouring pages, counted from 1: items 0, 1, 2 and 4 give "1-3,5". An empty set
// gives an empty text.
QString ZQNThumbnailBaseViewController::pageRangeText(const std::set<int64_t>& items)
{
    QStringList parts;
    for (auto it = items.begin(); it != items.end();) {
        const int64_t first = *it;
        int64_t last = first;
        // Extends the run while the next item follows directly and stops on the first that does
        // not, which then begins the next run. The outer loop therefore has no step of its own.
        for (++it; it != items.end() && *it == last + 1; ++it)
            last = *it;
        parts.append(first == last ? QString::number(first + 1)
                                   : QString::number(first + 1) + u'-' + QString::number(last + 1));
    }
    return parts.join(u',');
}

// Builds the context menu for a number of selected pages; with none it has just Paste and the page
// size row. `height` may be null and otherwise receives the height of the finished rows.
MenuItems ZQNThumbnailBaseViewController::pageMenuRows(int64_t selectedPages, bool clipboardHasPages,
                                                       bool showPageSize, const QVariant& clickPoint, qreal* height)
{
    MenuItems rows;
    auto showSize = menuRow("Display Page Size", "ThumbnailMenuIdentifier_FileShowSize", nullptr, clickPoint);
    if (showPageSize)
        showSize->righticon = ZQSidebarImages::named(QStringLiteral("ZQNImageNameMenuSelect"));
    if (selectedPages > 0) {
        rows = {menuRow("Copy", "ThumbnailMenuIdentifier_Copy", "Ctrl+C", clickPoint),
                menuRow("Cut", "ThumbnailMenuIdentifier_Cut", "Ctrl+X", clickPoint)};
        if (clipboardHasPages)
            rows.append(menuRow("Paste", "ThumbnailMenuIdentifier_Paste", "Ctrl+V", clickPoint));
        rows.append(menuRow("Delete", "ThumbnailMenuIdentifier_Delete", "Ctrl+Backspace", clickPoint));
        rows.append(ComponentMenuitemProperty::divider());
        rows.append(menuRow("Rotate Left", "ThumbnailMenuIdentifier_RotateLeft", "Ctrl+L", clickPoint));
        rows.append(menuRow("Rotate Right", "ThumbnailMenuIdentifier_RotateRight", "Ctrl+R", clickPoint));
        rows.append(ComponentMenuitemProperty::divider());
        // Inserting and replacing need one definite place, so these rows are left out when several
        // pages are selected.
        if (selectedPages == 1) {
            rows.append(menuRow("From File", "ThumbnailMenuIdentifier_InsertFile", nullptr, clickPoint));
            rows.append(menuRow("Blank Page", "ThumbnailMenuIdentifier_InsertBlank", nullptr, clickPoint));
            rows.append(menuRow("Replace", "ThumbnailMenuIdentifier_Replace", nullptr, clickPoint));
        }
        rows.append(menuRow("Extract", "ThumbnailMenuIdentifier_Export", nullptr, clickPoint));
        rows.append(menuRow("Share", "ThumbnailMenuIdentifier_Share", nullptr, clickPoint));
        rows.append(ComponentMenuitemProperty::divider());
        rows.append(showSize);
    } else {
        // With nothing to paste the row stays visible but disabled, under an identifier of its
        // own.
        rows = {clipboardHasPages ? menuRow("Paste", "ThumbnailMenuIdentifier_Paste", "Ctrl+V", clickPoint)
                                  : menuRow("Paste", "ThumbnailMenuIdentifier_PastNull", "Ctrl+V", clickPoint, true),
                ComponentMenuitemProperty::divider(), showSize};
    }
    if (height)
        *height = ZQMenuRowsHeight(rows);
    return rows;
}

MenuItems ZQNThumbnailBaseViewController::pageMenuItems(const QPointF& windowPoint, qreal* height) const
{
    // A grid not built yet counts as having no selection, which gives the short menu.
    const int64_t selected = m_collectionView ? int64_t(m_collectionView->selectionIndexPaths().size()) : 0;
    return pageMenuRows(selected, !ZQNThumbnailManager::manager().copyPages.empty(), m_isShowPageSize,
                        QVariant(windowPoint), height);
}

void ZQNThumbnailBaseViewController::reportSelection()
{
    if (!m_collectionView)
        return;
    const std::set<int64_t> items = m_collectionView->selectionIndexPaths();
    if (thumbnailBaseViewDelegate)
        thumbnailBaseViewDelegate->changeIndexPathsThumbnailViewControlleWithPageEditVC(this, items,
                                                                                       pageRangeText(items));
}

void ZQNThumbnailBaseViewController::collectionViewDidSelectItems(ZQNThumbnailCollectionView*, const std::set<int64_t>&)
{
    if (isChangeIndexPaths)
        return;
    // Tells `restoreSelection` that the user has chosen since. Deselecting is reported but not
    // counted.
    ++selectCount;
    reportSelection();
}

void ZQNThumbnailBaseViewController::collectionViewDidDeselectItems(ZQNThumbnailCollectionView*,
                                                                    const std::set<int64_t>&)
{
    if (!isChangeIndexPaths)
        reportSelection();
}

// Returns the picture if it can be had during the call, else an empty image, and repaints the cell
// when the picture comes later. An empty result makes the painter show the placeholder.
QImage ZQNThumbnailBaseViewController::cellImage(int64_t item, const QSize& previewSize)
{
    if (item < 0 || size_t(item) >= thumbnails.size())
        return {};
    const auto& record = thumbnails[size_t(item)];
    const QString path = record->imagePath();
    // A page without object number has no file to wait for: it keeps its placeholder.
    if (path.isEmpty() || m_requested.count(path) || m_waitingForPage.count(item))
        return {};
    // A picture to draw needs the page object. The first screen makes its pages on the way (the
    // engine's queue has little else to do then); once the grid scrolls, the kit makes them in
    // the background and the cell asks again when its page is there, or when the kit made none.
    if (m_scrolled && record->facts && currentDocument && !currentDocument->loadedPageAtIndex(uint64_t(item)) &&
        !m_waitedForPage.count(item) && record->needsDrawing()) {
        // Remembered until the records are made anew, so a page is waited for once. If the
        // background made none, the next call goes on and asks for the picture all the same.
        m_waitedForPage.insert(item);
        waitForPage(item);
        return {};
    }
    // Shared between this call and the completion, which may run before or long after the call
    // returns. `now` tells which, and `shownKey` identifies the picture last passed on.
    struct Answer {
        bool now = true;
        QImage image;
        qint64 shownKey = 0;
    };
    auto answer = std::make_shared<Answer>();
    std::weak_ptr<bool> alive = m_alive;
    auto completion = [this, alive, answer, path, item](const QImage& image, const std::shared_ptr<TPDFPage>&) {
        if (answer->now) {
            answer->image = image;
            return;
        }
        if (!alive.lock() || !m_collectionView)
            return;
        // An unreadable file is not asked for again until the cache lets it go.
        if (!image.isNull())
            m_requested.erase(path);
        // A drawn picture answers again once its file is written: the cell shows it already.
        if (!image.isNull() && image.cacheKey() == answer->shownKey)
            return;
        // Noted before the repaint, so that a second answer with the same image is recognised and
        // dropped. The repaint calls `cellImage` again, which may ask since the path is no longer
        // marked.
        answer->shownKey = image.cacheKey();
        if (size_t(item) < thumbnails.size())
            m_collectionView->update(m_model->index(int(item), 0));
    };
    record->generateImage(false, completion, previewSize);
    answer->now = false;
    // Marks the path as asked for, so that the paints until the answer show the placeholder
    // without starting the same work again.
    if (answer->image.isNull())
        m_requested.insert(path);
    return answer->image;
}

// ---------------------------------------------------------------- page edits

std::optional<QString> ZQNThumbnailBaseViewController::writePagesForSharing(
    const std::shared_ptr<TPDFDocument>& document, const std::set<int64_t>& pages)
{
    if (!document || pages.empty())
        return std::nullopt;
    const QString folder = ZQDataManager::tempFolderURL(true).toLocalFile();
    QString name = document->documentURL() ? QFileInfo(*document->documentURL()).completeBaseName() : QString();
    if (name.isEmpty())
        name = QStringLiteral("Pages");
    // A file of its own each time, so that nothing else of that name is touched.
    QTemporaryFile file(QDir(folder).filePath(name + QStringLiteral("-XXXXXX.pdf")));
    // The file has to outlast this function, as its path is the result. In return, the failing
    // branch below must remove it by hand.
    file.setAutoRemove(false);
    if (!file.open())
        return std::nullopt;
    const QString path = file.fileName();
    // Closed before the document is written to the same path under its name.
    file.close();
    auto shared = TPDFDocument::create();
    const std::set<uint64_t> indexes(pages.begin(), pages.end());
    // A failed import skips the writing. Either failure leaves the empty or partial file behind,
    // which is then removed before none is returned.
    if (!shared->importPages(indexes, document, 0) || !shared->writeToURL(path, SettingsManager::sharedInstance().embedFonts)) {
        QFile::remove(path);
        return std::nullopt;
    }
    return path;
}

// ---------------------------------------------------------------- drag and drop

const QStringList& ZQNThumbnailBaseViewController::imageExtensions()
{
    static const QStringList extensions(std::begin(kImageExtensions), std::end(kImageExtensions));
    return extensions;
}

// Goes by the last suffix alone, in any case: "Scan.PDF" passes and "a.pdf.zip" does not. Whether
// the file exists is for the caller to check.
bool ZQNThumbnailBaseViewController::isAcceptedDropFile(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("pdf"))
        return true;
    return std::any_of(std::begin(kImageExtensions), std::end(kImageExtensions),
                       [&](const char* known) { return extension == QLatin1String(known); });
}

// Just names the folder; the start of a drag creates it before writing.
QString ZQNThumbnailBaseViewController::dragFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/PageEdit_Pasteboard");
}

// Built from `dragLocalityPages`, which must be filled first. Pages at indexes 0, 1, 2 and 4 of
// "Report.pdf" give "Report pages 1-3,5.pdf".
QString ZQNThumbnailBaseViewController::promisedFileName() const
{
    QString base;
    if (currentDocument && currentDocument->documentURL())
        base = QFileInfo(*currentDocument->documentURL()).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("Untitle");
    std::set<int64_t> indexes;
    for (const auto& page : dragLocalityPages)
        if (currentDocument)
            indexes.insert(int64_t(currentDocument->indexForPage(page)));
    QString name = base + QStringLiteral(" pages ") + pageRangeText(indexes);
    // Cut before the suffix is added, so that a long list of pages cannot cost the name its
    // ".pdf".
    if (name.size() > kMaxFileNameLength)
        name = name.left(kMaxFileNameLength);
    return name + QStringLiteral(".pdf");
}

void ZQNThumbnailBaseViewController::collectionViewDraggingSessionWillBegin(ZQNThumbnailCollectionView*,
                                                                           const std::set<int64_t>& items)
{
    dragLocalityPages.clear();
    std::set<uint64_t> indexes;
    for (const int64_t item : items) {
        if (item < 0 || size_t(item) >= thumbnails.size())
            continue;
        const auto& record = thumbnails[size_t(item)];
        const auto document = record->thumbnailDocument.lock();
        if (record->pageIndex < 0 || !document || uint64_t(record->pageIndex) >= document->pageCount())
            continue;
        // The page objects are kept for a move inside this grid, the indexes for the file written
        // below.
        if (const auto page = document->pageAtIndex(uint64_t(record->pageIndex))) {
            dragLocalityPages.push_back(page);
            indexes.insert(uint64_t(record->pageIndex));
        }
    }
    // The file of this drag, or none: a grid that receives the drag never reads an older one.
    dragFilePath.reset();
    if (indexes.empty() || !currentDocument)
        return;
    // The path is stored just after import and writing have both succeeded, so `dragFilePath` does
    // not name a file this drag failed to write.
    QDir().mkpath(dragFolder());
    const QString path = QDir(dragFolder()).filePath(promisedFileName());
    auto pages = TPDFDocument::create();
    if (pages->importPages(indexes, currentDocument, 0) && pages->writeToURL(path, SettingsManager::sharedInstance().embedFonts))
        dragFilePath = path;
}

QMimeData* ZQNThumbnailBaseViewController::collectionViewPasteboardData(ZQNThumbnailCollectionView*,
                                                                        const std::set<int64_t>&)
{
    auto* data = new QMimeData;
    if (dragFilePath)
        data->setUrls({QUrl::fromLocalFile(*dragFilePath)});
    // Set even when there is no file, with empty data. The receiving grid can then tell a page
    // drag from a drop of ordinary files.
    data->setData(kPageDragMimeType, dragFilePath.value_or(QString()).toUtf8());
    return data;
}

void ZQNThumbnailBaseViewController::collectionViewDraggingSessionEnded(ZQNThumbnailCollectionView*, Qt::DropAction)
{
    // A filled list marks a drag from this very grid. Left in place, it would make the next drop
    // from elsewhere look like a move of these pages.
    dragLocalityPages.clear();
}

Qt::DropAction ZQNThumbnailBaseViewController::collectionViewValidateDrop(ZQNThumbnailCollectionView*,
                                                                          const QMimeData* data, int64_t*,
                                                                          ZQNDropOperation* operation)
{
    // Pages of this grid are moved, and they go between cells, so a drop on a cell is turned into
    // one before it.
    if (!dragLocalityPages.empty()) {
        if (*operation == ZQNDropOperation::on)
            *operation = ZQNDropOperation::before;
        return Qt::MoveAction;
    }
    if (!data)
        return Qt::IgnoreAction;
    // Data without URLs is let through here and sorted out by `collectionViewAcceptDrop`. With
    // URLs, one acceptable local file is enough, as `insertDroppedFiles` leaves out the others.
    if (!data->hasUrls())
        return Qt::CopyAction;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && isAcceptedDropFile(url.toLocalFile()))
            return Qt::CopyAction;
    return Qt::IgnoreAction;
}

bool ZQNThumbnailBaseViewController::allowsDrop()
{
    if (!currentDocument || currentDocument->allowsDocumentChanges())
        return true;
    // The action handed over is empty and the result is false either way, so this drop is not
    // taken up again once the rights are there.
    ownerPasswordGate().performWithOwnerRights(
        currentDocument, [](const TPDFDocument& document) { return document.allowsDocumentChanges(); }, [] {});
    return false;
}

// Keeps the paths that exist and have an accepted suffix, in their given order. False means that
// none was left and nothing was handed on for insertion.
bool ZQNThumbnailBaseViewController::insertDroppedFiles(const QStringList& paths, int64_t index)
{
    QStringList accepted;
    for (const QString& path : paths)
        if (isAcceptedDropFile(path) && QFileInfo::exists(path))
            accepted.append(path);
    if (accepted.isEmpty())
        return false;
    insertFiles(accepted, 0, index);
    return true;
}

bool ZQNThumbnailBaseViewController::collectionViewAcceptDrop(ZQNThumbnailCollectionView*, const QMimeData* data,
                                                              int64_t index, ZQNDropOperation)
{
    // The rights are asked first, since each of the ways below changes the document.
    if (!allowsDrop())
        return false;
    if (!dragLocalityPages.empty())
        return movePages(dragLocalityPages, index);
    if (!data)
        return false;
    // Tested before the URLs, because a page drag from another grid carries its file as a URL as
    // well.
    if (data->hasFormat(kPageDragMimeType)) {
        // Only the file this drag names: a drag whose file could not be written brings nothing.
        const QString path = QString::fromUtf8(data->data(kPageDragMimeType));
        if (!path.isEmpty() && QFileInfo::exists(path))
            insertFiles({path}, 0, index);
        return false;
    }
    // Remote URLs are left out here; suffix and existence are checked in `insertDroppedFiles`.
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return insertDroppedFiles(paths, index);
}
