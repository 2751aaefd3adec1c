#include "compare/ZQCompareContentView.h"

#include "compare/ZQCompareSaveWindow.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/NotificationCenter.h"
#include "shell/ZQAppStandIns.h"
#include "view/TPDFScrollView.h"
#include "view/TPDFView.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kPairRole = Qt::UserRole + 1;
constexpr int kItemRole = Qt::UserRole + 2;
const QSize kThumbSize(180, 120);

QPixmap chip(const QColor& color, int number)
{
    QPixmap pixmap(22, 16);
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
    const std::shared_ptr<TPDFDocument> document = view->document();
    if (!document || index < 0 || uint64_t(index) >= document->pageCount())
        return nullptr;
    return document->pageAtIndex(uint64_t(index));
}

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

ZQCompareToolbar::ZQCompareToolbar(TPDFView* view, QWidget* parent) : QWidget(parent), m_view(view)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    const auto button = [this, layout](const QString& text, const char* tip, auto action) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(appLocalizedString(QString::fromUtf8(tip)));
        b->setFixedWidth(32);
        connect(b, &QPushButton::clicked, this, [this, action] {
            (m_view->*action)();
            reloadData();
        });
        layout->addWidget(b);
    };
    button(QStringLiteral("‹"), "Previous Page", &TPDFView::goToPreviousPage);
    m_pageLabel = new QLabel(this);
    layout->addWidget(m_pageLabel);
    button(QStringLiteral("›"), "Next Page", &TPDFView::goToNextPage);
    layout->addStretch(1);
    button(QStringLiteral("−"), "Zoom Out", &TPDFView::zoomOut);
    m_zoomLabel = new QLabel(this);
    layout->addWidget(m_zoomLabel);
    button(QStringLiteral("+"), "Zoom In", &TPDFView::zoomIn);
    // The view tells of its page and scale changes on the GUI thread.
    std::weak_ptr<bool> alive = m_alive;
    for (const char* name : {TPDFViewScaleChangedNotification, TPDFViewPageChangedNotification})
        m_observers.push_back(std::make_unique<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(name), view, [this, alive](const orlo::Notification&) {
                if (!alive.expired())
                    reloadData();
            })));
    reloadData();
}

void ZQCompareToolbar::reloadData()
{
    const std::shared_ptr<TPDFDocument> document = m_view->document();
    const QLocale locale;
    const qint64 count = document ? qint64(document->pageCount()) : 0;
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(locale.toString(count ? m_view->currentPageIndex() + 1 : 0),
                                                       locale.toString(count)));
    m_zoomLabel->setText(locale.toString(qRound(m_view->scaleFactor() * 100)) + QStringLiteral(" %"));
}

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
    for (const auto& [name, type] : legend) {
        auto* swatch = new QLabel(this);
        QPixmap square(14, 14);
        square.fill(ZQCompareManager::chipColor(type));
        swatch->setPixmap(square);
        top->addSpacing(12);
        top->addWidget(swatch);
        top->addWidget(new QLabel(appLocalizedString(QString::fromLatin1(name)), this));
    }
    top->addStretch(1);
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
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->setIconSize(QSize(22, 16));
    m_thumbs = new QListWidget(m_left);
    m_thumbs->setObjectName(QStringLiteral("compareThumbnails"));
    m_thumbs->setViewMode(QListView::IconMode);
    m_thumbs->setFlow(QListView::TopToBottom);
    m_thumbs->setWrapping(false);
    m_thumbs->setIconSize(kThumbSize);
    m_thumbs->setResizeMode(QListView::Adjust);
    m_left->addWidget(m_list);
    m_left->addWidget(m_thumbs);
    m_left->setMinimumWidth(220);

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
        paneLayout->addWidget(bar);
        (isNew ? m_newView : m_oldView) = view;
        (isNew ? m_newToolbar : m_oldToolbar) = bar;
    };
    makePane(false);
    makePane(true);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 1);
    layout->addWidget(splitter, 1);

    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int pair = item->data(0, kPairRole).toInt();
        if (item->parent())
            selectDifference(pair, item->data(0, kItemRole).toInt());
        else
            selectPair(pair);
    });
    connect(m_thumbs, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            selectPair(row);
    });

    // The panes follow each other through their scroll bars and their scale, never through each
    // other's answers: the flag stops the echo.
    for (const bool isNew : {false, true}) {
        TPDFView* view = isNew ? m_newView : m_oldView;
        if (TPDFScrollView* scroll = view->documentView()) {
            connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, isNew] { syncScroll(isNew); });
            connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, isNew] { syncScroll(isNew); });
        }
        std::weak_ptr<bool> alive = m_alive;
        m_observers.push_back(std::make_unique<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(TPDFViewScaleChangedNotification), view, [this, alive, isNew](const orlo::Notification&) {
                if (!alive.expired())
                    syncScale(isNew);
            })));
    }
    reloadList();
    reloadThumbnails();
}

ZQCompareContentView::~ZQCompareContentView()
{
    m_alive.reset();
    m_observers.clear();
}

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
            row->setIcon(0, QIcon(chip(ZQCompareManager::chipColor(difference.result.type), int(i) + 1)));
            row->setData(0, kPairRole, int(pair));
            row->setData(0, kItemRole, int(i));
        }
        header->setExpanded(model.isExpand);
    }
    connect(m_list, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        m_manager->compareResultModels[size_t(item->data(0, kPairRole).toInt())].isExpand = true;
    }, Qt::UniqueConnection);
}

void ZQCompareContentView::reloadThumbnails()
{
    m_thumbs->clear();
    // Each row asks for its two pages off the GUI thread; an answer goes to the row it was asked
    // for only while that row still shows the same pair.
    for (size_t pair = 0; pair < m_manager->compareResultModels.size(); ++pair) {
        const ZQCompareResultModel& model = m_manager->compareResultModels[pair];
        auto* item = new QListWidgetItem(model.pageTitle(), m_thumbs);
        item->setData(kPairRole, int(pair));
        item->setSizeHint(QSize(kThumbSize.width() + 16, kThumbSize.height() + 28));
        struct Halves {
            QImage images[2];
            int pending = 2;
        };
        auto halves = std::make_shared<Halves>();
        const QPointer<QListWidget> list = m_thumbs;
        const int row = int(pair);
        const QString tag = model.pageTitle();
        const auto deliver = [list, row, tag, halves](int side, const QImage& image) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [list, row, tag, halves, side, image] {
                    halves->images[side] = image;
                    if (--halves->pending > 0 || !list)
                        return;
                    QListWidgetItem* target = list->item(row);
                    if (!target || target->text() != tag || target->data(kPairRole).toInt() != row)
                        return;
                    QImage joined(kThumbSize, QImage::Format_ARGB32_Premultiplied);
                    joined.fill(Qt::transparent);
                    QPainter painter(&joined);
                    const QSize half(kThumbSize.width() / 2 - 2, kThumbSize.height());
                    for (int i = 0; i < 2; ++i)
                        if (!halves->images[i].isNull())
                            painter.drawImage(QPoint(i * (half.width() + 4), 0),
                                              halves->images[i].scaled(half, Qt::KeepAspectRatio, Qt::SmoothTransformation));
                    painter.end();
                    target->setIcon(QIcon(QPixmap::fromImage(joined)));
                },
                Qt::QueuedConnection);
        };
        const int indexes[2] = {model.oldPageIndex, model.newPageIndex};
        const std::shared_ptr<TPDFDocument> documents[2] = {m_manager->oldDocument, m_manager->newDocument};
        for (int side = 0; side < 2; ++side) {
            const std::shared_ptr<TPDFDocument>& document = documents[side];
            if (!document || indexes[side] < 0 || uint64_t(indexes[side]) >= document->pageCount()) {
                deliver(side, QImage());
                continue;
            }
            const std::shared_ptr<TPDFPage> page = document->pageAtIndex(uint64_t(indexes[side]));
            const QSizeF size = page->size().scaled(QSizeF(kThumbSize.width() / 2.0, kThumbSize.height()), Qt::KeepAspectRatio);
            page->thumbnailOfSize(size, true, QColor(Qt::white), [deliver, side](const QImage& image) { deliver(side, image); });
        }
    }
}

void ZQCompareContentView::showThumbnails(bool show)
{
    m_left->setCurrentWidget(show ? static_cast<QWidget*>(m_thumbs) : m_list);
}

void ZQCompareContentView::selectPair(int pair)
{
    if (pair < 0 || size_t(pair) >= m_manager->compareResultModels.size())
        return;
    m_manager->selectedPair = pair;
    const ZQCompareResultModel& model = m_manager->compareResultModels[size_t(pair)];
    const bool was = m_syncing;
    m_syncing = true;
    goTo(m_oldView, model.oldPageIndex, QRectF());
    goTo(m_newView, model.newPageIndex, QRectF());
    m_syncing = was;
    if (m_thumbs->currentRow() != pair) {
        const QSignalBlocker blocker(m_thumbs);
        m_thumbs->setCurrentRow(pair);
    }
    m_oldToolbar->reloadData();
    m_newToolbar->reloadData();
}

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
    goTo(m_oldView, result.oldPageIndex >= 0 ? result.oldPageIndex : model.oldPageIndex, result.oldBounds);
    goTo(m_newView, result.newPageIndex >= 0 ? result.newPageIndex : model.newPageIndex, result.newBounds);
    m_syncing = was;
    m_oldToolbar->reloadData();
    m_newToolbar->reloadData();
}

void ZQCompareContentView::syncScroll(bool fromNew)
{
    if (m_syncing)
        return;
    TPDFScrollView* source = (fromNew ? m_newView : m_oldView)->documentView();
    TPDFScrollView* target = (fromNew ? m_oldView : m_newView)->documentView();
    if (!source || !target)
        return;
    m_syncing = true;
    // The same share of each document: pages of different counts stay roughly side by side.
    for (const auto& [from, to] : {std::pair{source->verticalScrollBar(), target->verticalScrollBar()},
                                   std::pair{source->horizontalScrollBar(), target->horizontalScrollBar()}}) {
        const int range = from->maximum() - from->minimum();
        const double share = range > 0 ? double(from->value() - from->minimum()) / range : 0;
        to->setValue(to->minimum() + qRound(share * (to->maximum() - to->minimum())));
    }
    m_syncing = false;
    m_oldToolbar->reloadData();
    m_newToolbar->reloadData();
}

void ZQCompareContentView::syncScale(bool fromNew)
{
    TPDFView* source = fromNew ? m_newView : m_oldView;
    TPDFView* target = fromNew ? m_oldView : m_newView;
    (fromNew ? m_newToolbar : m_oldToolbar)->reloadData();
    if (m_syncing || qFuzzyCompare(source->scaleFactor(), target->scaleFactor()))
        return;
    m_syncing = true;
    target->setScaleFactor(source->scaleFactor());
    m_syncing = false;
    (fromNew ? m_oldToolbar : m_newToolbar)->reloadData();
}

void ZQCompareFrameResultWindow(QWidget& window, const QString& name, const QString& title, QWidget* view)
{
    window.setObjectName(name);
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
}

ZQCompareContentWindow::ZQCompareContentWindow(std::shared_ptr<ZQCompareManager> manager, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    m_view = new ZQCompareContentView(std::move(manager), this);
    ZQCompareFrameResultWindow(*this, QStringLiteral("ZQCompareContentWindow"),
                               appLocalizedString(QStringLiteral("Compare")), m_view);
    m_view->closeHandle = [this](ZQCompareContentView*) { close(); };
    m_view->saveHandle = [this](ZQCompareContentView* view) {
        auto* sheet = new ZQCompareSaveWindow(view->compareManager(), this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    };
    resize(1200, 800);
}
