/*
 * Shows an old and a new document side by side, next to a list or thumbnails of their differences,
 * and keeps the two panes together. Clicks in the list, the thumbnails and the page toolbars, as
 * well as scroll bar movements, all end in moves of the two views. The shared ZQCompareManager
 * holds the results, the options and the selected page, and the widgets are refreshed from it.
 * Since a move made by code also fires the scroll bar signals, guard flags and a leading pane
 * decide which movements are mirrored. The free functions at the end serve the check boxes and
 * result windows.
 */
#include "compare/ZQCompareContentView.h"

#include "compare/ZQCompareSaveWindow.h"
#include "controls/ComponentCheckBox.h"
#include "navigation/ComponentDivider.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "text/TPDFSelection.h"
#include "platform/NotificationCenter.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "view/TPDFScrollView.h"
#include "view/TPDFView.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Tree items carry indices, not pointers: kPairRole into compareResultModels on headers and rows,
// kItemRole into that pair's compareResults on rows only. They hold good only while the models
// keep their order, so a change of the results calls for reloadList.
constexpr int kPairRole = Qt::UserRole + 1;
constexpr int kItemRole = Qt::UserRole + 2;

// Draws the numbered badge of a list row; its 22 by 16 size is the icon size set on the list, so
// it is shown unscaled.
QPixmap chip(const QColor& color, int number)
{
    QPixmap pixmap(22, 16);
    // A new pixmap has undefined content, and the rounded corners leave some of it uncovered.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(pixmap.rect(), 3, 3);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(number));
    return pixmap;
}

// The page to show for a side of a difference: its own page, or the pair's page of that side.
std::shared_ptr<TPDFPage> pageOf(TPDFView* view, int index)
{
    // Null stands for no document as well as for an index outside it, including the negative index
    // of a side without a page.
    const std::shared_ptr<TPDFDocument> document = view->document();
    if (!document || index < 0 || uint64_t(index) >= document->pageCount())
        return nullptr;
    return document->pageAtIndex(uint64_t(index));
}

// A null rectangle means the page as a whole. When the page does not exist the pane simply stays
// where it is.
void goTo(TPDFView* view, int pageIndex, const QRectF& bounds)
{
    const std::shared_ptr<TPDFPage> page = pageOf(view, pageIndex);
    if (!page)
        return;
    if (bounds.isNull())
        view->goToPage(page);
    else
        view->goToRect(bounds, page, false);
}
}  // namespace

// The toolbar reads its view throughout its life but does not own it; in makePane both are
// children of the same pane.
ZQCompareToolbar::ZQCompareToolbar(TPDFView* view, QWidget* parent) : QWidget(parent), m_view(view)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    // The current page is read at the click, not when the button is made. At index 4 the two
    // buttons ask for 3 and 5; at index 0 the left one asks for -1, which gotoPage ignores.
    const auto pageButton = [this, layout](const QString& text, const char* tip, int step) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(appLocalizedString(QString::fromUtf8(tip)));
        b->setFixedWidth(32);
        connect(b, &QPushButton::clicked, this, [this, step] { gotoPage(int(m_view->currentPageIndex()) + step); });
        layout->addWidget(b);
    };
    pageButton(QStringLiteral("‹"), "Previous Page", -1);
    m_pageLabel = new QLabel(this);
    layout->addWidget(m_pageLabel);
    pageButton(QStringLiteral("›"), "Next Page", 1);
    layout->addStretch(1);
    auto* divider = new ComponentDivider(this);
    divider->setProperties(std::make_shared<ComponentDividerProperty>(dividerType::vertical, false, 1));
    divider->setFixedSize(1, 16);
    layout->addWidget(divider);
    m_selectPercentageView = new ComponentSelect(this);
    m_selectPercentageView->setObjectName(QStringLiteral("selectPercentageView"));
    m_selectPercentageView->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::xxs, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, QStringLiteral("100%"), std::nullopt, std::nullopt));
    m_selectPercentageView->delegate = this;
    m_selectPercentageView->updateMenuItemsArr(ZQPDFToolbarConfig::zoomMenuItemProperties());
    m_selectPercentageView->properties()->text = QStringLiteral("%1%").arg(QLocale().toString(100));
    // The field starts with the first preset's title.
    m_selectPercentageView->selectItemAtIndex(0, false);
    m_selectPercentageView->reloadData();
    m_selectPercentageView->setFixedSize(120, 24);
    layout->addWidget(m_selectPercentageView);
    // The view tells of its page changes on the GUI thread.
    std::weak_ptr<bool> alive = m_alive;
    // The callback holds only a weak reference to m_alive, so a notification that arrives after
    // the toolbar's members are gone does not touch them.
    m_observers.push_back(std::make_unique<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFViewPageChangedNotification), view, [this, alive](const orlo::Notification&) {
            if (!alive.expired())
                reloadData();
        })));
    reloadData();
}

// The toolbar does not zoom by itself: it hands the chosen preset to its owner, which knows the
// pane it belongs to.
void ZQCompareToolbar::componentSelectDidSelectWithView(ComponentSelect*, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (didUpdateScales)
        didUpdateScales(this, std::move(item));
}

// Only the lower bound is checked for both ways. With a handler the upper one is the handler's
// matter, because in synced mode an index past the end of this document can still be valid in the
// other. Without a handler the toolbar checks its own page count and moves its view directly.
void ZQCompareToolbar::gotoPage(int pageIndex)
{
    if (pageIndex < 0)
        return;
    if (didGotoPage)
        didGotoPage(this, pageIndex);
    else if (const std::shared_ptr<TPDFDocument> document = m_view->document(); document && uint64_t(pageIndex) < document->pageCount())
        m_view->goToPageIndex(pageIndex, false);
    reloadData();
}

// Shows the page counted from 1: index 2 of 10 pages reads "3 / 10", and no document or an empty
// one reads "0 / 0". The locale writes the digits.
void ZQCompareToolbar::reloadData()
{
    const std::shared_ptr<TPDFDocument> document = m_view->document();
    const QLocale locale;
    const qint64 count = document ? qint64(document->pageCount()) : 0;
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(locale.toString(count ? m_view->currentPageIndex() + 1 : 0),
                                                       locale.toString(count)));
}

// The manager must not be null, as it is used from here on without a test. The widgets are made
// first, then the signals and observers are connected, and the content is filled in last, when the
// handlers it may trigger have everything they need.
ZQCompareContentView::ZQCompareContentView(std::shared_ptr<ZQCompareManager> manager, QWidget* parent)
    : QWidget(parent), m_manager(std::move(manager))
{
    setObjectName(QStringLiteral("ZQCompareContentView"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_totalLabel = new QLabel(this);
    top->addWidget(m_totalLabel);
    const std::pair<const char*, int> legend[] = {{"Replace", TPDFCompareResult::Replace},
                                                   {"Insert", TPDFCompareResult::Insert},
                                                   {"Delete", TPDFCompareResult::Delete}};
    // The swatches take their colours from chipColor, as the list's chips do, so legend and list
    // cannot drift apart.
    for (const auto& [name, type] : legend) {
        auto* swatch = new QLabel(this);
        QPixmap square(14, 14);
        square.fill(ZQCompareManager::chipColor(type));
        swatch->setPixmap(square);
        top->addSpacing(12);
        top->addWidget(swatch);
        auto* label = new QLabel(appLocalizedString(QString::fromLatin1(name)), this);
        top->addWidget(label);
        // Kept so that adaptToWidth can hide the legend in a narrow view.
        m_legendItems << swatch << label;
    }
    top->addStretch(1);
    // Both page toolbars start shown, and the panes scroll together.
    m_manager->showToolbar = true;
    m_manager->isSyncScroll = true;
    m_toolbarCheckBox = ZQCompareMakeCheckBox(this, "Bottom Toolbar", true, [this](bool on) {
        m_manager->showToolbar = on;
        refreshToolbarInfoState();
    });
    m_toolbarCheckBox->setObjectName(QStringLiteral("compareToolbarCheckBox"));
    top->addWidget(m_toolbarCheckBox);
    m_syncCheckBox = ZQCompareMakeCheckBox(this, "Scroll Sync", m_manager->isSyncScroll, [this](bool on) {
        m_manager->isSyncScroll = on;
        refreshToolbarInfoState();
    });
    m_syncCheckBox->setObjectName(QStringLiteral("compareSyncCheckBox"));
    top->addWidget(m_syncCheckBox);
    auto* listButton = new QPushButton(appLocalizedString(QStringLiteral("List")), this);
    auto* thumbButton = new QPushButton(appLocalizedString(QStringLiteral("Thumbnails")), this);
    top->addWidget(listButton);
    top->addWidget(thumbButton);
    connect(listButton, &QPushButton::clicked, this, [this] { showThumbnails(false); });
    connect(thumbButton, &QPushButton::clicked, this, [this] { showThumbnails(true); });
    ZQCompareAddResultButtons(top, this);
    layout->addLayout(top);

    auto* splitter = new QSplitter(this);
    m_left = new QStackedWidget(splitter);
    m_list = new QTreeWidget(m_left);
    m_list->setObjectName(QStringLiteral("compareDifferenceList"));
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    // Off, because the stretched last section would otherwise take the spare width from the
    // description column; the count column is to be only as wide as its content.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->setIconSize(QSize(22, 16));
    m_thumbs = new ZQCompareThumbView(m_left);
    m_thumbs->delegate = this;
    m_left->addWidget(m_list);
    m_left->addWidget(m_thumbs);
    m_left->setMinimumWidth(ZQCompareThumbItem::kWidth + 24);

    // Builds one side and stores it in the members of that side. It captures by reference and is
    // run only within the constructor, while the callbacks that stay behind capture just this.
    const auto makePane = [&](bool isNew) {
        auto* pane = new QWidget(splitter);
        auto* paneLayout = new QVBoxLayout(pane);
        paneLayout->setContentsMargins(0, 0, 0, 0);
        paneLayout->addWidget(new QLabel(appLocalizedString(isNew ? QStringLiteral("New File") : QStringLiteral("Old File")), pane));
        auto* view = new TPDFView(pane);
        view->setObjectName(isNew ? QStringLiteral("compareNewPDFView") : QStringLiteral("compareOldPDFView"));
        view->setDocument(isNew ? m_manager->newDocument : m_manager->oldDocument);
        view->setAutoScales(true);
        paneLayout->addWidget(view, 1);
        auto* bar = new ZQCompareToolbar(view, pane);
        // With this handler set, the toolbar no longer moves its view itself. It passes itself as
        // sender, which is how the view tells the sides apart.
        bar->didGotoPage = [this](ZQCompareToolbar* sender, int index) { compareToolbarDidGotoPage(sender, index); };
        bar->didUpdateScales = [this](ZQCompareToolbar* sender, std::shared_ptr<ComponentMenuitemProperty> item) {
            compareToolbarDidUpdateScales(sender, std::move(item));
        };
        paneLayout->addWidget(bar);
        (isNew ? m_newView : m_oldView) = view;
        (isNew ? m_newToolbar : m_oldToolbar) = bar;
    };
    // The splitter takes its children in the order they are made: the list at 0, the old pane at
    // 1, the new pane at 2. The stretch factors below rely on that order and give extra width to
    // the two panes.
    makePane(false);
    makePane(true);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 1);
    layout->addWidget(splitter, 1);

    // Kept in the model because reloadList throws the tree items away and opens the pairs again
    // from isExpand.
    connect(m_list, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        m_manager->compareResultModels[size_t(item->data(0, kPairRole).toInt())].isExpand = true;
    });
    // Only difference rows have a parent; a header stands for the whole pair and has no kItemRole
    // to read.
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int pair = item->data(0, kPairRole).toInt();
        if (item->parent())
            selectDifference(pair, item->data(0, kItemRole).toInt());
        else
            selectPair(pair);
    });
    // A mirrored scroll ends 0.25 s after its leader's last movement; a toolbar jump's guard 1 s
    // after the jump.
    m_scrollFinish = new QTimer(this);
    // Single shot, and started again by every mirrored movement, so it fires only once the
    // scrolling has paused.
    m_scrollFinish->setSingleShot(true);
    m_scrollFinish->setInterval(250);
    connect(m_scrollFinish, &QTimer::timeout, this, &ZQCompareContentView::scrollFinishEvent);
    m_toolbarActionEnd = new QTimer(this);
    m_toolbarActionEnd->setSingleShot(true);
    m_toolbarActionEnd->setInterval(1000);
    connect(m_toolbarActionEnd, &QTimer::timeout, this, [this] { isToolbarAction = false; });

    // The panes follow each other through their vertical scroll bars only; their scales give the
    // ratio the distances are converted by, their page changes the thumbnails' selection.
    for (const bool isNew : {false, true}) {
        TPDFView* view = isNew ? m_newView : m_oldView;
        // valueChanged also fires when code moves the bar, so boundsDidChange has to sort out the
        // user's scrolling from the rest.
        if (TPDFScrollView* scroll = view->documentView())
            connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, isNew] { boundsDidChange(isNew); });
        std::weak_ptr<bool> alive = m_alive;
        m_observers.push_back(std::make_unique<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(TPDFViewScaleChangedNotification), view, [this, alive](const orlo::Notification&) {
                if (!alive.expired())
                    scaleDidChange();
            })));
        m_observers.push_back(std::make_unique<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(TPDFViewPageChangedNotification), view, [this, alive, isNew](const orlo::Notification&) {
                if (!alive.expired())
                    currentPageDidChange(isNew);
            })));
    }
    // The observers report only what changes from now on, so the scale ratio, the check boxes, the
    // list and the thumbnails are set up once by hand.
    scaleDidChange();
    refreshToolbarInfoState();
    reloadList();
    reloadThumbnails();
}

ZQCompareContentView::~ZQCompareContentView()
{
    // Expired first, so that a callback arriving while the tokens are being dropped does nothing.
    // Both steps come before the panes go, which as child widgets are destroyed later by the
    // QWidget base.
    m_alive.reset();
    m_observers.clear();
}

// Rebuilds the whole tree from the manager: a header for each page pair with its number of
// differences, and a row for each difference.
void ZQCompareContentView::reloadList()
{
    m_list->clear();
    m_totalLabel->setText(appLocalizedString(QStringLiteral("Total Changes:")) + QLatin1Char(' ')
                          + QLocale().toString(qint64(m_manager->totalCount())));
    for (size_t pair = 0; pair < m_manager->compareResultModels.size(); ++pair) {
        const ZQCompareResultModel& model = m_manager->compareResultModels[pair];
        auto* header = new QTreeWidgetItem(m_list, {model.pageTitle(), QLocale().toString(qint64(model.compareResults.size()))});
        header->setData(0, kPairRole, int(pair));
        QFont bold = header->font(0);
        bold.setBold(true);
        header->setFont(0, bold);
        for (size_t i = 0; i < model.compareResults.size(); ++i) {
            const ZQCompareDifference& difference = model.compareResults[i];
            auto* row = new QTreeWidgetItem(header, {ZQCompareManager::description(difference)});
            // The numbers start again at 1 in each pair, so the row at i = 2 carries the chip 3.
            row->setIcon(0, QIcon(chip(ZQCompareManager::chipColor(difference.result.type), int(i) + 1)));
            row->setData(0, kPairRole, int(pair));
            row->setData(0, kItemRole, int(i));
        }
        // Comes after the header's kPairRole is set: expanding fires itemExpanded, whose handler
        // uses that role as an index into the models.
        header->setExpanded(model.isExpand);
    }
}

void ZQCompareContentView::reloadThumbnails()
{
    m_thumbs->setCompareManager(m_manager);
    m_thumbs->setOldDocument(m_manager->oldDocument);
    m_thumbs->setNewDocument(m_manager->newDocument);
}

void ZQCompareContentView::showThumbnails(bool show)
{
    // The flag does more than record the choice: currentPageDidChange passes page changes on to
    // the thumbnails only while it is set.
    m_manager->compareThumbType = show;
    m_left->setCurrentWidget(show ? static_cast<QWidget*>(m_thumbs) : m_list);
}

// The way to switch syncing from code; going through the refresh keeps the check box in step with
// the manager.
void ZQCompareContentView::setSyncScroll(bool on)
{
    m_manager->isSyncScroll = on;
    refreshToolbarInfoState();
}

// Derives what is shown from the manager's options and the width. A narrow view hides the toolbars
// without touching showToolbar, so they come back when it widens.
void ZQCompareContentView::refreshToolbarInfoState()
{
    const bool toolbars = m_manager->showToolbar && !m_narrow;
    m_oldToolbar->setVisible(toolbars);
    m_newToolbar->setVisible(toolbars);
    ZQCompareSetChecked(m_toolbarCheckBox, m_manager->showToolbar);
    ZQCompareSetChecked(m_syncCheckBox, m_manager->isSyncScroll);
}

// The queued call reads the width when it runs, so after several quick resizes each call works
// with the latest one. With this as its context, the call is dropped if the view is destroyed
// first.
void ZQCompareContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Once the resize has settled: a narrow view keeps its room for the two panes.
    QMetaObject::invokeMethod(this, [this] { adaptToWidth(width()); }, Qt::QueuedConnection);
}

void ZQCompareContentView::adaptToWidth(int width)
{
    // Set before the refresh below, which reads it. A width of exactly kNarrowWidth still counts
    // as wide.
    m_narrow = width < kNarrowWidth;
    for (QWidget* item : std::as_const(m_legendItems))
        item->setVisible(!m_narrow);
    m_toolbarCheckBox->setVisible(!m_narrow);
    m_syncCheckBox->setVisible(!m_narrow);
    refreshToolbarInfoState();
}

// Shows both pages of a pair from their top level, without a rectangle. A side that has no page in
// this pair keeps the one it shows.
void ZQCompareContentView::selectPair(int pair)
{
    if (pair < 0 || size_t(pair) >= m_manager->compareResultModels.size())
        return;
    m_manager->selectedPair = pair;
    const ZQCompareResultModel& model = m_manager->compareResultModels[size_t(pair)];
    // The earlier value is put back rather than false, so a call made while syncing is already
    // held off does not end the outer guard too early. While it is set, boundsDidChange still
    // records positions but mirrors nothing.
    const bool was = m_syncing;
    m_syncing = true;
    goTo(m_oldView, model.oldPageIndex, QRectF());
    goTo(m_newView, model.newPageIndex, QRectF());
    m_syncing = was;
    m_oldToolbar->reloadData();
    m_newToolbar->reloadData();
}

// Brings both panes to one difference and marks it. Indices outside the results are ignored before
// anything changes, so the selected pair and the marks stay as they were.
void ZQCompareContentView::selectDifference(int pair, int item)
{
    if (pair < 0 || size_t(pair) >= m_manager->compareResultModels.size())
        return;
    const ZQCompareResultModel& model = m_manager->compareResultModels[size_t(pair)];
    if (item < 0 || size_t(item) >= model.compareResults.size())
        return;
    m_manager->selectedPair = pair;
    const TPDFCompareResult& result = model.compareResults[size_t(item)].result;
    const bool was = m_syncing;
    m_syncing = true;
    // A whole inserted or deleted page has no rectangle on the other side: that side shows its
    // page of the pair.
    const int oldIndex = result.oldPageIndex >= 0 ? result.oldPageIndex : model.oldPageIndex;
    // With result.newPageIndex at -1 in a pair whose newPageIndex is 3, the new pane goes to index
    // 3. If the pair has no page there either, goTo leaves the pane alone.
    const int newIndex = result.newPageIndex >= 0 ? result.newPageIndex : model.newPageIndex;
    goTo(m_oldView, oldIndex, result.oldBounds);
    goTo(m_newView, newIndex, result.newBounds);
    // The difference is marked with a red border where it is: a deletion in the old document
    // only, an insertion in the new one only, anything else in both.
    const auto mark = [](TPDFView* view, int pageIndex, const QRectF& bounds, bool shown) {
        // A side that is not to be marked has its old highlight removed, otherwise the border of
        // the difference selected before would remain: an insertion chosen after a replacement
        // clears the old pane.
        const std::shared_ptr<TPDFPage> page = shown && !bounds.isNull() ? pageOf(view, pageIndex) : nullptr;
        if (page)
            view->setHighlightSelection(TPDFSelection::create(page, bounds), QColor(Qt::red), QColor(Qt::transparent), true);
        else
            view->setHighlightedSelection(nullptr, true);
    };
    mark(m_oldView, oldIndex, result.oldBounds, result.type != TPDFCompareResult::Insert);
    mark(m_newView, newIndex, result.newBounds, result.type != TPDFCompareResult::Delete);
    m_syncing = was;
    m_oldToolbar->reloadData();
    m_newToolbar->reloadData();
}

namespace {
// The scroll position of a pane as a point, read from its two scroll bars.
QPoint visibleOrigin(const TPDFScrollView* scroll)
{
    return QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value());
}
}  // namespace

// Mirrors a vertical scroll onto the other pane. The first pane to move becomes the leader, and
// the positions of both at that moment are kept. Each further movement places the follower by the
// leader's whole distance from its start, not by the last step, so rounding errors do not add up.
void ZQCompareContentView::boundsDidChange(bool fromNew)
{
    TPDFScrollView* source = (fromNew ? m_newView : m_oldView)->documentView();
    TPDFScrollView* target = (fromNew ? m_oldView : m_newView)->documentView();
    if (!source || !target)
        return;
    // Where the pane stood before this change: a mirrored scroll starts there, so that its first
    // movement is mirrored too.
    const QPoint before = std::exchange(m_lastOrigin[fromNew], visibleOrigin(source));
    // These returns come after the position was recorded above. A jump that is not mirrored thus
    // still moves the starting point, and the next scroll is measured from where the jump ended.
    if (m_syncing || !m_manager->isSyncScroll || m_manager->isThumbItemClicked || isToolbarAction
        || !m_oldView->document() || !m_newView->document())
        return;
    bool& leads = fromNew ? m_isNewFileFirst : m_isOldFileFirst;
    if (!leads) {
        // The other pane leads: this is the echo of its mirroring.
        if (fromNew ? m_isOldFileFirst : m_isNewFileFirst)
            return;
        (fromNew ? m_newStart : m_oldStart) = before;
        (fromNew ? m_oldStart : m_newStart) = visibleOrigin(target);
        // Must be set before the follower's scroll bars are moved: their signal comes straight
        // back into this method for the other pane, and only this flag shows it to be an echo.
        leads = true;
    }
    const QPoint& sourceStart = fromNew ? m_newStart : m_oldStart;
    const QPoint& targetStart = fromNew ? m_oldStart : m_newStart;
    // The distance on the old pane is the new pane's times the ratio of their scales.
    double distance = visibleOrigin(source).y() - sourceStart.y();
    // With the old pane at scale 2 and the new one at 1 the ratio is 2: scrolling the new pane by
    // 30 moves the old one by 60, and 60 on the old moves the new one by 30. The test also keeps a
    // zero ratio out of the division.
    if (m_oldToNewPDFScale > 0)
        distance = fromNew ? distance * m_oldToNewPDFScale : distance / m_oldToNewPDFScale;
    const int x = std::max(targetStart.x(), 0);
    // The scroll bar itself limits the upper end. A shorter follower waits at its end: with ratio
    // 1, both starting at 0 and a maximum of 600, a leader at 1000 leaves it at 600, and once the
    // leader is back at 500 it stands at 500 too.
    const int y = std::max(int(std::lround(targetStart.y() + distance)), 0);
    target->horizontalScrollBar()->setValue(x);
    target->verticalScrollBar()->setValue(y);
    // Movements at 0, 100 and 200 ms keep the same leader until 450 ms, as each one starts the 250
    // ms afresh.
    m_scrollFinish->start();
}

// Without a leader, the next pane to move takes the lead and new starting positions are recorded.
void ZQCompareContentView::scrollFinishEvent()
{
    m_isOldFileFirst = false;
    m_isNewFileFirst = false;
}

// Zooms one pane only, even while scrolling is synced. The other keeps its scale, and the ratio in
// scaleDidChange makes up for the difference.
void ZQCompareContentView::compareToolbarDidUpdateScales(ZQCompareToolbar* toolbar,
                                                          std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!m_oldView->document() || !m_newView->document() || !item)
        return;
    // The pane is the toolbar's own, even when both sides show the same file.
    TPDFView* pane = toolbar == m_oldToolbar ? m_oldView : toolbar == m_newToolbar ? m_newView : nullptr;
    if (pane)
        ZQPDFToolbarConfig::applyZoomPreset(*pane, item->identifier);
}

// Scales of 1.5 for the old pane and 0.75 for the new give 2. A new scale that is not positive
// gives 1, so distances are then carried over unchanged.
void ZQCompareContentView::scaleDidChange()
{
    const double newScale = m_newView->scaleFactor();
    m_oldToNewPDFScale = newScale > 0 ? m_oldView->scaleFactor() / newScale : 1.0;
    m_oldToolbar->reloadData();
    m_newToolbar->reloadData();
}

// Keeps the manager's selected side and page in step with what is shown. In synced mode both panes
// report page changes, so the sender is not used there; otherwise the pane that reported becomes
// the selected one.
void ZQCompareContentView::currentPageDidChange(bool fromNew)
{
    if (m_manager->isSyncScroll) {
        // The pane that leads the scroll is the selected one; without a leader nothing changes.
        if (m_isOldFileFirst || m_isNewFileFirst) {
            m_manager->isSelectedOldPDF = m_isOldFileFirst;
            // A negative index, converted to the unsigned type, would become a huge page number,
            // so it is raised to 0 first.
            m_manager->pdfSelectedIndex = uint64_t(std::max<int64_t>((m_isOldFileFirst ? m_oldView : m_newView)->currentPageIndex(), 0));
        }
    } else {
        m_manager->isSelectedOldPDF = !fromNew;
        m_manager->pdfSelectedIndex = uint64_t(std::max<int64_t>((fromNew ? m_newView : m_oldView)->currentPageIndex(), 0));
    }
    m_oldToolbar->reloadData();
    m_newToolbar->reloadData();
    if (m_manager->compareThumbType) {
        orlo::NotificationCenter::defaultCenter().post(TPDFThumbSelectChangedNoti);
        m_thumbs->pdfSelectionChanged();
    }
}

// Answers whether the view was sent to a page. For index 7 in a document of 5 pages, clamping goes
// to index 4, while without it the jump is refused. Empty documents are turned away first, since
// count - 1 would wrap around.
bool ZQCompareContentView::jump(TPDFView* view, int pageIndex, bool clamp)
{
    const std::shared_ptr<TPDFDocument> document = view->document();
    if (!document || document->pageCount() == 0 || pageIndex < 0)
        return false;
    const uint64_t count = document->pageCount();
    if (uint64_t(pageIndex) >= count && !clamp)
        return false;
    view->goToPageIndex(int64_t(std::min<uint64_t>(uint64_t(pageIndex), count - 1)), false);
    return true;
}

void ZQCompareContentView::compareToolbarDidGotoPage(ZQCompareToolbar* toolbar, int pageIndex)
{
    if (!m_oldView->document() || !m_newView->document())
        return;
    // The jumps are no scroll to mirror.
    isToolbarAction = true;
    // Synced panes go to the same index, each held to its own last page: index 6 with 5 old and 8
    // new pages shows 4 on the left and 6 on the right. Unsynced, only the sender's pane moves,
    // and an index past its end does nothing.
    if (m_manager->isSyncScroll) {
        jump(m_oldView, pageIndex, true);
        jump(m_newView, pageIndex, true);
    } else if (toolbar == m_oldToolbar) {
        jump(m_oldView, pageIndex, false);
    } else if (toolbar == m_newToolbar) {
        jump(m_newView, pageIndex, false);
    }
    // The guard is lifted by the timer and not here, so scroll movements that follow shortly after
    // the jump are not mirrored either. Another jump within the second starts the time again.
    m_toolbarActionEnd->start();
    m_oldToolbar->reloadData();
    m_newToolbar->reloadData();
}

// The page and side come from the manager, not from the sender, so they must be stored there
// before this is called. Synced panes both follow, each held to its last page; otherwise only the
// selected side moves.
void ZQCompareContentView::compareThumbViewDidItemClicked(ZQCompareThumbView*)
{
    const int index = int(m_manager->pdfSelectedIndex);
    if (m_manager->isSyncScroll) {
        jump(m_oldView, index, true);
        jump(m_newView, index, true);
    } else {
        jump(m_manager->isSelectedOldPDF ? m_oldView : m_newView, index, false);
    }
    m_oldToolbar->reloadData();
    m_newToolbar->reloadData();
}

// The parent owns the box and is also its target. The callback gets the state read from the box
// when it is triggered. It must hold a function, since calling an empty std::function throws.
ComponentCheckBox* ZQCompareMakeCheckBox(QWidget* parent, const char* text, bool checked, std::function<void(bool)> toggled)
{
    auto* box = new ComponentCheckBox(parent);
    box->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::s, ComponentState::normal, false, false, appLocalizedString(QString::fromUtf8(text)),
        checked ? componentCheckboxType::selected : componentCheckboxType::unselected));
    box->setFixedHeight(22);
    box->widthConstraint = 0.0;
    box->configProperty(true);
    box->setTarget(parent, [toggled = std::move(toggled)](ComponentCheckBox* sender) { toggled(ZQCompareIsChecked(sender)); });
    return box;
}

// The property alone does not change what is drawn; reloadData brings the box up to date. The box
// needs its properties set beforehand, as ZQCompareMakeCheckBox does.
void ZQCompareSetChecked(ComponentCheckBox* box, bool checked)
{
    box->properties()->checkboxType = checked ? componentCheckboxType::selected : componentCheckboxType::unselected;
    box->reloadData();
}

// Every state other than selected counts as off.
bool ZQCompareIsChecked(const ComponentCheckBox* box)
{
    return box->properties()->checkboxType == componentCheckboxType::selected;
}

// The window deletes itself when closed, so it must be created with new and not be used after
// that. Adding the view to the layout makes it a child of the window, so it goes with it.
void ZQCompareFrameResultWindow(QWidget& window, const QString& name, const QString& title, QWidget* view)
{
    window.setObjectName(name);
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
}

// The Window flag makes this a top-level window although it may have a parent, which still owns
// it.
ZQCompareContentWindow::ZQCompareContentWindow(std::shared_ptr<ZQCompareManager> manager, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    m_view = new ZQCompareContentView(std::move(manager), this);
    ZQCompareFrameResultWindow(*this, QStringLiteral("ZQCompareContentWindow"),
                               appLocalizedString(QStringLiteral("Compare")), m_view);
    // close() is enough to free the window as well, because of the delete-on-close attribute set
    // just above.
    m_view->closeHandle = [this](ZQCompareContentView*) { close(); };
    m_view->saveHandle = [this](ZQCompareContentView* view) {
        // A new sheet is made for each request and frees itself on closing; it works on the same
        // manager as the view.
        auto* sheet = new ZQCompareSaveWindow(view->compareManager(), this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    };
    resize(1200, 800);
}
