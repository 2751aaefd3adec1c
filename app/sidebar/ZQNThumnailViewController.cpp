#include "sidebar/ZQNThumnailViewController.h"

#include "pages/ZQNThumbnailBaseViewController.h"

#include "sidebar/ZQPDFSideBarController.h"
#include "widgets/ZQSidebarImages.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDataManager.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQTools.h"

#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The crop box as the page shows turned.
QSizeF displayedSize(const QSizeF& crop, int64_t rotation)
{
    return rotation % 180 != 0 ? crop.transposed() : crop;
}

}  // namespace

ZQNThumDecorationView::ZQNThumDecorationView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZQNThumDecorationView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(0x00, 0x7A, 0xFF), 2));
    painter.drawLine(QPointF(0, 1), QPointF(width(), 1));
}

ZQNThumnailViewController::ZQNThumnailViewController(const std::shared_ptr<TPDFDocument>& document, QWidget* parent)
    : QWidget(parent)
    , currentDocument(document)
{
    shareLauncher = [](const QString& path) { ZQTools::shareByMail(path); };
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")));
    setPalette(palette);
    m_list = new QListWidget(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSpacing(0);
    m_list->setAcceptDrops(true);
    m_list->viewport()->setAcceptDrops(true);
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragDrop);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    // The cards draw their own selection.
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; } QListWidget::item { padding: 0; }"
                                         " QListWidget::item:selected { background: transparent; }"));
    m_dropLine = new ZQNThumDecorationView(m_list->viewport());
    m_dropLine->hide();
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_filling)
            return;
        std::set<int64_t> pages;
        for (int i = 0; i < m_list->count(); ++i) {
            const bool selected = m_list->item(i)->isSelected();
            if (auto* cell = madeCellAt(i); cell && cell->isSelected() != selected)
                cell->setSelected(selected);
            if (selected)
                pages.insert(i);
        }
        m_selection = pages;
        if (thumnailViewDelegate)
            thumnailViewDelegate->thumbnailSelectionChanged(this, pages);
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { showCellsInView(); });
    // Rows only while the pane is made: it is laid out and resized several times before it is
    // first drawn, and its cells come once it has its size, on a later turn.
    fillRows();
    scheduleLayout();
    // Rows laid out while the document read its page sizes beside its first layout take theirs.
    m_pageSizesRead = orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFDocumentPageBoundsSizesDidChangeNotification), currentDocument.get(),
        [self = QPointer<ZQNThumnailViewController>(this)](const orlo::Notification&) {
            if (self)
                self->scheduleLayout();
        });
}

ZQNThumnailViewController::~ZQNThumnailViewController()
{
    if (m_groupView)
        m_groupView->removeGroupView();
    delete m_groupView;
}

QSizeF ZQNThumnailViewController::itemSize(const QSizeF& displayedPage, qreal paneWidth, bool showPageSize)
{
    const double ratio = displayedPage.height() / displayedPage.width();
    const double w = paneWidth - 80 - 32;
    double h = ratio * w;
    if (h > 264 * w / 152)
        h = 264 * w / 152;
    else if (h < 12 * w / 152)
        h = 12 * w / 152;
    auto positive = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    double height = positive(h) + 16 + 16 + 24 + (showPageSize ? 16 : 0);
    if (!std::isfinite(h) || h <= 0)
        height = 0;
    return {positive(w + 32), height};
}

MenuItems ZQNThumnailViewController::contextMenuItems(int selectedPages, bool clipboardHasPages,
                                                      std::optional<bool> rotationAllowed, bool showPageSize,
                                                      qreal* height)
{
    MenuItems rows = ZQNThumbnailBaseViewController::pageMenuRows(selectedPages, clipboardHasPages, showPageSize, QVariant());
    for (const auto& item : rows) {
        if (item->identifier == QLatin1String("ThumbnailMenuIdentifier_RotateRight") ||
            item->identifier == QLatin1String("ThumbnailMenuIdentifier_RotateLeft"))
            item->isDisabled = rotationAllowed.has_value() && !*rotationAllowed;
    }
    rows.append(ComponentMenuitemProperty::divider());
    rows.append(std::make_shared<ComponentMenuitemProperty>(
        MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
        appLocalizedString(QStringLiteral("Page Edit")), ThumbnailMenuIdentifier_PageEdit, QVariant()));
    if (height)
        *height = ZQPDFSideBarController::menuHeight(rows);
    return rows;
}

bool ZQNThumnailViewController::isAcceptedDropFile(const QString& path)
{
    return ZQNThumbnailBaseViewController::isAcceptedDropFile(path);
}

ZQNThumbnailCollectionViewItem* ZQNThumnailViewController::madeCellAt(int row) const
{
    QListWidgetItem* item = m_list->item(row);
    return item ? static_cast<ZQNThumbnailCollectionViewItem*>(m_list->itemWidget(item)) : nullptr;
}

ZQNThumbnailCollectionViewItem* ZQNThumnailViewController::cellAt(int row)
{
    QListWidgetItem* item = m_list->item(row);
    if (!item)
        return nullptr;
    if (auto* cell = madeCellAt(row))
        return cell;
    auto* cell = new ZQNThumbnailCollectionViewItem;
    cell->thumbnailMode = std::make_shared<ZQNThumbnail>(ZQNThumbnail{currentDocument, int64_t(row)});
    if (size_t(row) < m_facts.size())
        cell->thumbnailMode->facts = m_facts[size_t(row)];
    cell->isShowFileSize = isShowPageSize;
    cell->doubleClickBack = [this] { tpdfView ? tpdfView->setFocus() : void(); };
    cell->setSelected(item->isSelected());
    m_list->setItemWidget(item, cell);
    placeCell(row, cell);
    return cell;
}

void ZQNThumnailViewController::reloadData()
{
    fillRows();
    showCellsInView();
}

void ZQNThumnailViewController::fillRows()
{
    // Rows only: a row's cell, and the drawing of its thumbnail, come when it is scrolled into
    // view, so that a document of thousands of pages fills the pane at once.
    m_filling = true;
    m_list->clear();
    const uint64_t count = currentDocument ? currentDocument->pageCount() : 0;
    for (uint64_t i = 0; i < count; ++i)
        new QListWidgetItem(m_list);
    m_filling = false;
    // The pages may have changed: their facts are read anew, and an answer on its way is dropped.
    m_facts.assign(size_t(count), std::nullopt);
    m_factsInFlight = false;
    ++m_factsGeneration;
    sizeRows();
}

void ZQNThumnailViewController::scheduleLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_layoutPending = false;
        layoutCells(CellsMade::inViewFirst);
    }, Qt::QueuedConnection);
}

QSize ZQNThumnailViewController::rowSize(const QSizeF& displayedPage) const
{
    const qreal width = m_list->viewport()->width() > 0 ? m_list->viewport()->width() : this->width();
    const QSizeF size = itemSize(displayedPage, width, isShowPageSize);
    // Centred in the column, 20 points between cells.
    return QSize(int(width), int(size.height()) + 20);
}

void ZQNThumnailViewController::placeCell(int row, ZQNThumbnailCollectionViewItem* cell)
{
    const QSize frame = m_list->item(row)->sizeHint();
    // A cell already of its row's size shows the same card: nothing to draw again.
    if (cell->placedFrame == frame)
        return;
    cell->placedFrame = frame;
    const qreal width = frame.width();
    const auto& facts = cell->thumbnailMode ? cell->thumbnailMode->facts : std::nullopt;
    // Until the cell's facts come, the size its row was laid out with, which the document reads
    // for all pages in one go and keeps: making the page object here would wait for the engine,
    // on the GUI thread, while the engine draws.
    QSizeF displayed;
    if (facts) {
        displayed = displayedSize(facts->cropBoxSize, facts->rotation);
    } else if (currentDocument) {
        const std::vector<QSizeF> sizes = currentDocument->pageBoundsSizesForLayout();
        displayed = size_t(row) < sizes.size() ? sizes[size_t(row)] : QSizeF();
    }
    const QSizeF size = itemSize(displayed, width, isShowPageSize);
    cell->setContentsMargins(0, 0, 0, 0);
    cell->isShowFileSize = isShowPageSize;
    cell->setFixedSize(frame);
    cell->cardFileView->setGeometry(int((width - size.width()) / 2), 10, int(size.width()), int(size.height()));
    cell->reloadCardFileView();
}

void ZQNThumnailViewController::sizeRows()
{
    // Every page's size as shown, read in one go: no page object is made for a row out of view.
    // Rows whose size stays are left alone: the list is told of every change.
    const std::vector<QSizeF> sizes = currentDocument ? currentDocument->pageBoundsSizesForLayout() : std::vector<QSizeF>();
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        const QSize size = rowSize(size_t(i) < sizes.size() ? sizes[size_t(i)] : QSizeF());
        if (item->sizeHint() != size)
            item->setSizeHint(size);
    }
}

void ZQNThumnailViewController::layoutCells(CellsMade made)
{
    sizeRows();
    for (int i = 0; i < m_list->count(); ++i)
        if (auto* cell = madeCellAt(i))
            placeCell(i, cell);
    showCellsInView(made);
}

bool ZQNThumnailViewController::waitsForFirstPage()
{
    if (m_waitingForFirstPage)
        return true;
    if (!tpdfView || !tpdfView->isVisible() || !tpdfView->document() || tpdfView->hasDrawnPageContent())
        return false;
    m_waitingForFirstPage = true;
    const QPointer<ZQNThumnailViewController> self = this;
    const auto drawn = [self] {
        if (!self || !self->m_waitingForFirstPage)
            return;
        self->m_waitingForFirstPage = false;
        self->m_firstPageWait = {};
        self->showCellsInView(CellsMade::inViewFirst);
    };
    m_firstPageWait = orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFViewPageContentDidEndRenderingNotification), tpdfView.data(),
        [drawn](const orlo::Notification&) { drawn(); });
    QTimer::singleShot(kFirstPageWaitMs, this, drawn);
    return true;
}

void ZQNThumnailViewController::showCellsInView(CellsMade made)
{
    const int count = m_list->count();
    // A pane of a tab behind the one shown draws no pictures: they would only fill the shared
    // picture cache with pages nobody sees. It makes its cells once it is shown.
    if (count == 0 || !isVisible() || waitsForFirstPage())
        return;
    // The rows in view and a few beyond, so that a short scroll finds its cells made; cells far
    // from view are let go, so that scrolling through a long document keeps a bounded number.
    const auto [first, last] = rowsInView();
    // The first cells of a pane are only those in view; the ones beyond follow, one a turn: each
    // reads its page, and on a document just opened the engine is drawing the first page.
    const int beyond = made == CellsMade::inViewFirst ? 0 : kCellsBeyondView;
    const int from = std::max(0, first - beyond), to = std::min(count - 1, last + beyond);
    // The facts of the rows beyond are read with those in view, in the same engine task.
    const bool known = hasPageFacts(std::max(0, first - kCellsBeyondView), std::min(count - 1, last + kCellsBeyondView));
    if (known && made == CellsMade::inViewFirst && !std::exchange(m_cellTurnPending, true))
        QMetaObject::invokeMethod(this, [this] { makeCellBeyondView(); }, Qt::QueuedConnection);
    for (int i = 0; i < count; ++i) {
        if (i >= from && i <= to && size_t(i) < m_facts.size() && m_facts[size_t(i)])
            cellAt(i);
        else if ((i < from - kCellsKept || i > to + kCellsKept) && madeCellAt(i))
            m_list->removeItemWidget(m_list->item(i));
    }
}

std::pair<int, int> ZQNThumnailViewController::rowsInView() const
{
    const int count = m_list->count();
    const int viewHeight = m_list->viewport()->height();
    if (viewHeight <= 0)
        return {0, std::min(count - 1, kCellsWithoutView - 1)};
    const QModelIndex top = m_list->indexAt(QPoint(1, 0));
    const QModelIndex bottom = m_list->indexAt(QPoint(1, viewHeight - 1));
    return {top.isValid() ? top.row() : 0, bottom.isValid() ? bottom.row() : count - 1};
}

bool ZQNThumnailViewController::hasPageFacts(int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, int(m_facts.size()) - 1);
    while (from <= to && m_facts[size_t(from)])
        ++from;
    while (to >= from && m_facts[size_t(to)])
        --to;
    if (from > to)
        return true;
    if (!currentDocument || std::exchange(m_factsInFlight, true))
        return false;
    const QPointer<ZQNThumnailViewController> self = this;
    const uint64_t generation = m_factsGeneration;
    currentDocument->pageFactsInBackground(
        uint64_t(from), uint64_t(to - from + 1), [self, from, to, generation](std::vector<TPDFDocument::PageFacts> facts) {
            if (!self || generation != self->m_factsGeneration)
                return;
            self->m_factsInFlight = false;
            // A row the read did not reach (the document closed meanwhile) gets empty facts: an
            // empty card, not a question asked again and again.
            for (int row = from; row <= to && size_t(row) < self->m_facts.size(); ++row)
                self->m_facts[size_t(row)] =
                    size_t(row - from) < facts.size() ? facts[size_t(row - from)] : TPDFDocument::PageFacts{};
            self->showCellsInView(CellsMade::inViewFirst);
        });
    return false;
}

void ZQNThumnailViewController::makeCellBeyondView()
{
    m_cellTurnPending = false;
    const int count = m_list->count();
    if (count == 0 || !isVisible() || waitsForFirstPage())
        return;
    const auto [first, last] = rowsInView();
    const int from = std::max(0, first - kCellsBeyondView), to = std::min(count - 1, last + kCellsBeyondView);
    for (int i = from; i <= to; ++i) {
        if (madeCellAt(i))
            continue;
        // The answer makes the cells in view and asks for these again.
        if (!hasPageFacts(i, to))
            return;
        cellAt(i);
        m_cellTurnPending = true;
        QMetaObject::invokeMethod(this, [this] { makeCellBeyondView(); }, Qt::QueuedConnection);
        return;
    }
}

void ZQNThumnailViewController::reloadDataKeepingSelection()
{
    const std::set<int64_t> kept = m_selection;
    reloadData();
    setSelectionIndexPaths(kept);
    restoreSelection();
}

std::set<int64_t> ZQNThumnailViewController::selectionIndexPaths() const
{
    return m_selection;
}

void ZQNThumnailViewController::setSelectionIndexPaths(const std::set<int64_t>& pages)
{
    m_selection = pages;
}

void ZQNThumnailViewController::restoreSelection()
{
    m_filling = true;
    m_list->clearSelection();
    for (const int64_t page : m_selection) {
        if (QListWidgetItem* item = m_list->item(int(page)))
            item->setSelected(true);
    }
    for (int i = 0; i < m_list->count(); ++i) {
        if (auto* cell = madeCellAt(i))
            cell->setSelected(m_list->item(i)->isSelected());
    }
    m_filling = false;
    if (!m_selection.empty()) {
        if (QListWidgetItem* item = m_list->item(int(*m_selection.begin())))
            m_list->scrollToItem(item, QAbstractItemView::EnsureVisible);
    }
}

void ZQNThumnailViewController::showDropLine(int row)
{
    QListWidgetItem* item = m_list->item(row);
    if (!item) {
        clearDropLine();
        return;
    }
    const QRect frame = m_list->visualItemRect(item);
    m_dropLine->setGeometry(frame.x(), frame.y(), frame.width(), int(kDropLineHeight));
    m_dropLine->show();
    m_dropLine->raise();
}

void ZQNThumnailViewController::clearDropLine()
{
    m_dropLine->hide();
}

int ZQNThumnailViewController::rowAtViewportPoint(QPoint point, bool* before) const
{
    QListWidgetItem* item = m_list->itemAt(point);
    if (!item) {
        *before = true;
        return m_list->count();
    }
    const QRect frame = m_list->visualItemRect(item);
    *before = point.y() < frame.center().y();
    return m_list->row(item) + (*before ? 0 : 1);
}

ZQNThumbnailBaseViewController* ZQNThumnailViewController::organiser()
{
    ZQNThumbnailBaseViewController* grid =
        thumnailViewDelegate ? thumnailViewDelegate->organiserThumnailViewController(this) : nullptr;
    if (!grid)
        return nullptr;
    // The organiser may not have seen the pages since they last changed: its records are made
    // anew before the pane's pages are chosen among them. Its changes reach the pane through
    // its owner, undo and redo included.
    grid->view();
    grid->reloadDataKeepingSelection();
    grid->collectionView()->setSelectionIndexPaths(m_selection);
    return grid;
}

bool ZQNThumnailViewController::dropFiles(const QStringList& paths, int row)
{
    ZQNThumbnailBaseViewController* grid = organiser();
    return grid && grid->allowsDrop() && grid->insertDroppedFiles(paths, std::max(row, 0));
}

bool ZQNThumnailViewController::movePages(const std::set<int64_t>& pages, int row)
{
    if (pages.empty())
        return false;
    // Pages that already stand together where they are dropped stay: no step to undo.
    const int64_t first = *pages.begin(), last = *pages.rbegin();
    if (last - first + 1 == int64_t(pages.size()) && row >= first && row <= last + 1)
        return false;
    ZQNThumbnailBaseViewController* grid = organiser();
    if (!grid || !grid->allowsDrop() || !grid->movePageItems(std::vector<int64_t>(pages.begin(), pages.end()), row))
        return false;
    // The pane shows the moved pages chosen at once, as the organiser does.
    m_selection = grid->collectionView()->selectionIndexPaths();
    reloadDataKeepingSelection();
    return true;
}

void ZQNThumnailViewController::deleteMenuItemAciton()
{
    if (ZQNThumbnailBaseViewController* grid = organiser())
        grid->deleteMenuItemAciton();
}

void ZQNThumnailViewController::rotateSelectedPages(int64_t degrees)
{
    if (ZQNThumbnailBaseViewController* grid = organiser())
        grid->rotateSelectedPages(degrees);
}

std::optional<QString> ZQNThumnailViewController::writeSelectedPagesForSharing()
{
    return ZQNThumbnailBaseViewController::writePagesForSharing(currentDocument, m_selection);
}

void ZQNThumnailViewController::runMenuIdentifier(const QString& identifier)
{
    // The rows that change pages or fill the page clipboard, and those that open the
    // organiser's windows.
    using OrganiserRow = std::pair<const char*, void (*)(ZQNThumbnailBaseViewController&)>;
    static const OrganiserRow kOrganiserRows[] = {
        {"ThumbnailMenuIdentifier_Copy", [](ZQNThumbnailBaseViewController& grid) { grid.copyMenuItemAciton(); }},
        {"ThumbnailMenuIdentifier_Cut", [](ZQNThumbnailBaseViewController& grid) { grid.cutMenuItemAciton(); }},
        {"ThumbnailMenuIdentifier_Delete", [](ZQNThumbnailBaseViewController& grid) { grid.deleteMenuItemAciton(); }},
        {"ThumbnailMenuIdentifier_Export", [](ZQNThumbnailBaseViewController& grid) { grid.extractPDFAction(); }},
        {"ThumbnailMenuIdentifier_InsertBlank", [](ZQNThumbnailBaseViewController& grid) { grid.insertFromBlankAction(); }},
        {"ThumbnailMenuIdentifier_InsertFile", [](ZQNThumbnailBaseViewController& grid) { grid.insertFromPDFAction(); }},
        {"ThumbnailMenuIdentifier_Paste",
         [](ZQNThumbnailBaseViewController& grid) { grid.pastMenuItemAcitonWithMenuitemProperty(nullptr); }},
        {"ThumbnailMenuIdentifier_Replace", [](ZQNThumbnailBaseViewController& grid) { grid.replacePDFAction(); }},
        {"ThumbnailMenuIdentifier_RotateLeft", [](ZQNThumbnailBaseViewController& grid) { grid.rotatePageLeftAction(); }},
        {"ThumbnailMenuIdentifier_RotateRight", [](ZQNThumbnailBaseViewController& grid) { grid.rotatePageRightAction(); }},
    };
    for (const auto& [row, command] : kOrganiserRows) {
        if (identifier != QLatin1String(row))
            continue;
        if (ZQNThumbnailBaseViewController* grid = organiser())
            command(*grid);
        return;
    }
    if (identifier == QLatin1String("ThumbnailMenuIdentifier_Share")) {
        if (const auto path = writeSelectedPagesForSharing(); path && shareLauncher)
            shareLauncher(*path);
    } else if (identifier == ThumbnailMenuIdentifier_PageEdit) {
        if (thumnailViewDelegate)
            thumnailViewDelegate->enterPageEditThumnailViewControllerWithThumnailViewController(this);
    } else if (identifier == QLatin1String("ThumbnailMenuIdentifier_FileShowSize")) {
        isShowPageSize = !isShowPageSize;
        reloadDataKeepingSelection();
    }
}

void ZQNThumnailViewController::componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (item && !item->isDisabled)
        runMenuIdentifier(item->identifier);
}

MenuItems ZQNThumnailViewController::currentMenuItems(qreal* height)
{
    const std::optional<bool> rotation =
        thumnailViewDelegate ? thumnailViewDelegate->thumnailViewControllerIsNoSupportRotatePageWithThumnailViewController(this)
                             : std::nullopt;
    return contextMenuItems(int(m_selection.size()), !ZQNThumbnailManager::manager().copyPages.empty(), rotation,
                            isShowPageSize, height);
}

std::optional<QString> ZQNThumnailViewController::menuRowForKey(const QKeyEvent& key)
{
    const QKeySequence pressed(key.keyCombination());
    for (const auto& row : currentMenuItems())
        if (row->keyEquivalent && !row->isDisabled &&
            QKeySequence(*row->keyEquivalent, QKeySequence::NativeText) == pressed)
            return row->identifier;
    return std::nullopt;
}

void ZQNThumnailViewController::showMenuAt(QPoint globalPoint)
{
    qreal height = 0;
    const MenuItems rows = currentMenuItems(&height);
    if (!m_groupView)
        m_groupView = new ComponentGroup;
    m_groupView->clickedAutoHide = true;
    m_groupView->groupDelegate = this;
    m_groupView->setGeometry(0, 0, 180, int(height));
    m_groupView->updateGroupInfo(rows, true);
    QWidget* over = window();
    m_groupView->showWithPoint(over->mapFromGlobal(globalPoint), nullptr, std::nullopt, over);
}

bool ZQNThumnailViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The shortcuts the pop-up shows act on the pane's pages while it has the keyboard, before
    // the menu bar's items of the same keys (which turn the view, or edit the page view).
    if (watched == m_list && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const std::optional<QString> row = menuRowForKey(*key)) {
            key->accept();
            if (event->type() == QEvent::KeyPress)
                runMenuIdentifier(*row);
            return true;
        }
    }
    if (watched != m_list->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // A right click on a page not yet chosen chooses it; on empty space the choice stays.
        if (QListWidgetItem* item = m_list->itemAt(menu->pos()); item && !item->isSelected())
            m_list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        showMenuAt(menu->globalPos());
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        bool accepted = drag->source() == m_list;
        for (const QUrl& url : drag->mimeData()->urls())
            accepted = accepted || (url.isLocalFile() && isAcceptedDropFile(url.toLocalFile()));
        if (!accepted) {
            clearDropLine();
            drag->ignore();
            return true;
        }
        bool before = true;
        const int row = rowAtViewportPoint(drag->position().toPoint(), &before);
        showDropLine(row);
        drag->setDropAction(drag->source() == m_list ? Qt::MoveAction : Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
        clearDropLine();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        clearDropLine();
        bool before = true;
        const int row = rowAtViewportPoint(drop->position().toPoint(), &before);
        if (drop->source() == m_list) {
            // Our own pages: moved, never copied by the list itself.
            movePages(m_selection, row);
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            return true;
        }
        QStringList paths;
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        if (dropFiles(paths, row))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ZQNThumnailViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showCellsInView(CellsMade::inViewFirst);
}

void ZQNThumnailViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_list->setGeometry(rect());
    // A pane being laid out is resized several times in one turn: its rows follow once.
    scheduleLayout();
}
