/*
 * Shows the pages of two compared documents as a scrolling list of paired thumbnails and keeps the
 * selected page marked. The panel builds one row for each page index up to the manager's
 * maxPageCount and asks the rows near the viewport for their pictures. Selection lives in the
 * shared ZQCompareManager: a click writes it there, posts TPDFThumbSelectChangedNoti so that the
 * rows mark themselves again, and then tells the panel's delegate. While isThumbItemClicked is
 * set, rows ignore the notification and the panel does not scroll.
 */
#include "compare/ZQCompareThumbView.h"

#include "compare/ZQCompareManager.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQThemeFill.h"

#include "navigation/ComponentDivider.h"
#include "theme/ComponentLibrary.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Two halves of 108 with the row's margins of 4 and its spacing of 8 make 4 + 108 + 8 + 108 + 4 =
// 232, which is kWidth. The heights add up the same way: 4 + 128 + 4 + 4 leaves 22 of kHeight for
// the page number. Change these numbers together.
constexpr int kHalfWidth = 108;
constexpr int kBoxHeight = 128;

QColor token(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

}  // namespace

ZQCompareThumbItem::ZQCompareThumbItem(std::shared_ptr<ZQCompareManager> manager, int index, ZQCompareThumbView* owner)
    : QWidget(nullptr), m_manager(std::move(manager)), m_index(index), m_owner(owner)
{
    setObjectName(QStringLiteral("ZQCompareThumbItem"));
    setFixedSize(kWidth, kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(8);
    const std::optional<QJsonValue> radius = ComponentLibrary::shared()->getComponentValueFromKey(QStringLiteral("radius/s"));
    // isNew also serves as the index into m_halves: false is 0, the old document on the left, and
    // true is 1, the new one on the right.
    for (const bool isNew : {false, true}) {
        Half& half = m_halves[isNew];
        half.background = new QWidget(this);
        half.background->setObjectName(isNew ? QStringLiteral("rightBGView") : QStringLiteral("leftBGView"));
        half.background->setFixedWidth(kHalfWidth);
        // A hidden half keeps its column, so that the other stays on its side.
        QSizePolicy keep = half.background->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        half.background->setSizePolicy(keep);
        auto* column = new QVBoxLayout(half.background);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        half.box = new QFrame(half.background);
        half.box->setObjectName(isNew ? QStringLiteral("rightImgBox") : QStringLiteral("leftImgBox"));
        half.box->setFixedSize(kHalfWidth, kBoxHeight);
        // Kept as a property because setMarked rebuilds the whole style sheet on each change and
        // reads the radius from here; 4 is used when the theme gives no number.
        half.box->setProperty("cornerRadius", radius && radius->isDouble() ? radius->toDouble() : 4.0);
        half.image = new QLabel(half.box);
        half.image->setAlignment(Qt::AlignCenter);
        half.image->setGeometry(QRect(QPoint(0, 0), half.box->size()).adjusted(4, 4, -4, -4));
        // Created after the image label and as large as the box, so it lies on top and takes
        // clicks anywhere in the box, including the 4 pixel rim around the picture.
        half.cover = new QPushButton(half.box);
        half.cover->setObjectName(isNew ? QStringLiteral("rightCoverBtn") : QStringLiteral("leftCoverBtn"));
        half.cover->setFlat(true);
        half.cover->setFocusPolicy(Qt::NoFocus);
        half.cover->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
        half.cover->setGeometry(QRect(QPoint(0, 0), half.box->size()));
        connect(half.cover, &QPushButton::clicked, this, [this, isNew] { selectAction(isNew); });
        half.number = new QLabel(QString::number(index + 1), half.background);
        half.number->setObjectName(isNew ? QStringLiteral("rightIndexLbl") : QStringLiteral("leftIndexLbl"));
        half.number->setAlignment(Qt::AlignCenter);
        column->addWidget(half.box);
        column->addWidget(half.number);
        row->addWidget(half.background);
        // Needs the box, its corner radius and the number label, so it comes last in the loop.
        setMarked(isNew, false);
    }
    // The observer holds only a weak reference to m_alive, so a notification that arrives once
    // destruction has begun does not touch the row.
    std::weak_ptr<bool> alive = m_alive;
    m_observer = std::make_unique<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
        TPDFThumbSelectChangedNoti, nullptr, [this, alive](const orlo::Notification&) {
            if (!alive.expired())
                selectedItemChanged();
        }));
}

ZQCompareThumbItem::~ZQCompareThumbItem()
{
    // The flag goes first: from here on the observer and the pending thumbnail answers see an
    // expired reference and do nothing.
    m_alive.reset();
    m_observer.reset();
}

void ZQCompareThumbItem::setMarked(bool isNew, bool marked)
{
    Half& half = m_halves[isNew];
    half.marked = marked;
    const QColor border = token("colorPrimary/border1");
    const QColor fill = marked ? token("colorPrimary/bg-opacity-light") : QColor(Qt::transparent);
    // The selector names the box, so the fill and border do not spread to the label and button
    // inside it. An unmarked box has a border of width 0 and a transparent fill.
    half.box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: %3px solid %4; border-radius: %5px; }")
                                .arg(half.box->objectName(), fill.name(QColor::HexArgb), QString::number(marked ? 2 : 0),
                                     border.name(QColor::HexArgb), QString::number(half.box->property("cornerRadius").toDouble())));
    styleThemeLabel(half.number, nullptr, marked ? "colorPrimary/text" : "colorText/2");
}

void ZQCompareThumbItem::configure(const std::shared_ptr<TPDFDocument>& oldDocument,
                                   const std::shared_ptr<TPDFDocument>& newDocument)
{
    const std::shared_ptr<TPDFDocument> documents[2] = {oldDocument, newDocument};
    for (const bool isNew : {false, true}) {
        Half& half = m_halves[isNew];
        // With 3 old pages and 5 new ones, the row with index 3 hides its left half and shows its
        // right half with the number 4. A missing document hides its half in the same way.
        const bool shown = documents[isNew] && uint64_t(m_index) < documents[isNew]->pageCount();
        // Set only for a shown half, so requestImages can take a null document as the sign that
        // there is nothing to draw.
        half.document = shown ? documents[isNew] : nullptr;
        half.background->setVisible(shown);
        half.number->setText(QString::number(m_index + 1));
    }
    selectedItemChanged();
    // When both sides scroll together, the selected row is marked on both halves, which replaces
    // the one-sided mark that selectedItemChanged has just set.
    if (m_manager && m_manager->isSyncScroll && m_manager->pdfSelectedIndex == uint64_t(m_index)) {
        setMarked(false, true);
        setMarked(true, true);
    }
}

void ZQCompareThumbItem::requestImages()
{
    for (const bool isNew : {false, true}) {
        Half& half = m_halves[isNew];
        if (!half.document || half.requested)
            continue;
        // Set before the page is looked up, so a page that cannot be had is not asked for again on
        // each scroll step. Only a new row, made by reloadData, asks afresh.
        half.requested = true;
        const std::shared_ptr<TPDFPage> page = half.document->pageAtIndex(uint64_t(m_index));
        if (!page)
            continue;
        // The room is in device pixels so that pictures stay sharp on dense screens. The label is
        // 100 by 120; at a ratio of 2 the room is 200 by 240, and a page of 600 by 800 is scaled
        // by 0.3 to 180 by 240.
        const QSizeF room = QSizeF(half.image->size()) * half.image->devicePixelRatioF();
        const QSizeF size = page->size().scaled(room, Qt::KeepAspectRatio);
        // The answer comes on a worker thread; it goes to this row's half, for this page, only
        // while the row lives.
        const std::weak_ptr<bool> alive = m_alive;
        const QPointer<QLabel> target = half.image;
        page->thumbnailOfSize(size, false, QColor(Qt::white), [alive, target](const QImage& image) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [alive, target, image] {
                    // These tests run on the GUI thread, where widgets are also destroyed, so the
                    // label cannot vanish between the test and setPixmap. A null picture leaves
                    // the half blank.
                    if (alive.expired() || !target || image.isNull())
                        return;
                    QPixmap pixmap = QPixmap::fromImage(image);
                    // Gives the picture its logical size back: 180 by 240 pixels at a ratio of 2
                    // fill 90 by 120 in the label.
                    pixmap.setDevicePixelRatio(target->devicePixelRatioF());
                    target->setPixmap(pixmap);
                },
                Qt::QueuedConnection);
        });
    }
}

void ZQCompareThumbItem::selectedItemChanged()
{
    if (m_manager && m_manager->isThumbItemClicked)
        return;
    // The manager is tested first, so the two lines below read isSelectedOldPDF only when there is
    // one. At most one half ends up marked here.
    const bool selected = m_manager && m_manager->pdfSelectedIndex == uint64_t(m_index);
    setMarked(false, selected && m_manager->isSelectedOldPDF);
    setMarked(true, selected && !m_manager->isSelectedOldPDF);
}

void ZQCompareThumbItem::selectAction(bool isNew)
{
    if (!m_manager)
        return;
    m_manager->isSelectedOldPDF = !isNew;
    m_manager->pdfSelectedIndex = uint64_t(m_index);
    // The post must follow the two stores, which the rows read, and precede the flag, because
    // selectedItemChanged returns early while it is set and the old marks would stay.
    orlo::NotificationCenter::defaultCenter().post(TPDFThumbSelectChangedNoti);
    m_manager->isThumbItemClicked = true;
    if (m_owner)
        m_owner->compareThumbItemDidClicked(this);
    // The page changes the jump causes come back while the flag holds: they neither scroll the
    // list nor mark again.
    const std::weak_ptr<ZQCompareManager> manager = m_manager;
    // The timer belongs to the application and holds the manager weakly. The flag is therefore
    // cleared even if this row is deleted within the 150 ms, and the timer does not keep the
    // manager alive.
    QTimer::singleShot(150, QCoreApplication::instance(), [manager] {
        if (const std::shared_ptr<ZQCompareManager> state = manager.lock())
            state->isThumbItemClicked = false;
    });
    if (m_manager->isSyncScroll && m_manager->pdfSelectedIndex == uint64_t(m_index)) {
        setMarked(false, true);
        setMarked(true, true);
    }
}

ZQCompareThumbView::ZQCompareThumbView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQCompareThumbView"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_headerBGView = new QWidget(this);
    auto* header = new QHBoxLayout(m_headerBGView);
    header->setContentsMargins(12, 8, 12, 8);
    m_infoLbl = new QLabel(m_headerBGView);
    header->addWidget(m_infoLbl);
    layout->addWidget(m_headerBGView);
    m_dividerView = new ComponentDivider(this);
    m_dividerView->setFixedHeight(1);
    m_dividerView->setProperties(std::make_shared<ComponentDividerProperty>(dividerType::horizontal, false, 1));
    layout->addWidget(m_dividerView);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("compareThumbScrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    // Lets the column of rows grow to the width of the viewport, which the horizontal centring
    // below relies on.
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget(m_scrollView);
    m_rowsLayout = new QVBoxLayout(m_rows);
    // The column of rows stands centred, 8 from the top.
    m_rowsLayout->setContentsMargins(0, 8, 0, 0);
    m_rowsLayout->setSpacing(8);
    m_rowsLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_scrollView->setWidget(m_rows);
    layout->addWidget(m_scrollView, 1);
    connect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { requestVisibleImages(); });
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
    updateUIThemeColor();
    updateUILanguage();
}

void ZQCompareThumbView::updateUILanguage()
{
    m_infoLbl->setText(appLocalizedString(QStringLiteral("Thumbnails")));
}

void ZQCompareThumbView::updateUIThemeColor()
{
    fillWithThemeColor(this, QStringLiteral("colorBg/layout-middle"));
    fillWithThemeColor(m_rows, QStringLiteral("colorBg/layout-middle"));
    styleThemeLabel(m_infoLbl, "mac/body-m-bold", "colorText/2");
}

void ZQCompareThumbView::setCompareManager(std::shared_ptr<ZQCompareManager> manager)
{
    m_manager = std::move(manager);
    reloadData();
}

void ZQCompareThumbView::setOldDocument(std::shared_ptr<TPDFDocument> document)
{
    m_oldDocument = std::move(document);
    reloadData();
}

void ZQCompareThumbView::setNewDocument(std::shared_ptr<TPDFDocument> document)
{
    m_newDocument = std::move(document);
    reloadData();
}

// Rows are deleted at once, which also takes them out of the layout and drops thumbnails still
// being drawn for them. Without a manager the list stays empty, so documents set before the
// manager cost no row building.
void ZQCompareThumbView::reloadData()
{
    for (ZQCompareThumbItem* item : m_items)
        delete item;
    m_items.clear();
    const uint64_t rows = m_manager ? m_manager->maxPageCount : 0;
    for (uint64_t i = 0; i < rows; ++i) {
        auto* item = new ZQCompareThumbItem(m_manager, int(i), this);
        item->configure(m_oldDocument, m_newDocument);
        m_rowsLayout->addWidget(item);
        m_items.push_back(item);
    }
    // The rows get their sizes first; the pictures of those in sight are asked for then.
    QTimer::singleShot(0, this, [this] { requestVisibleImages(); });
}

void ZQCompareThumbView::requestVisibleImages()
{
    // A hidden panel asks for nothing; showEvent makes up for it when the panel appears.
    if (!isVisible())
        return;
    const int top = m_scrollView->verticalScrollBar()->value();
    const int height = m_scrollView->viewport()->height();
    for (ZQCompareThumbItem* item : m_items) {
        const int y = item->y();
        // With the scroll position at 1000 and a viewport 600 high, a row qualifies if its bottom
        // is at 400 or below and its top is at 2200 or above. Rows stand 170 apart from 8, so
        // these are the rows with index 2 to 12.
        if (y + item->height() >= top - height && y <= top + 2 * height)
            item->requestImages();
    }
}

void ZQCompareThumbView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    requestVisibleImages();
}

void ZQCompareThumbView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Deferred to the next pass of the event loop so that the rows have been laid out and their
    // positions can be trusted.
    QTimer::singleShot(0, this, [this] { requestVisibleImages(); });
}

void ZQCompareThumbView::pdfSelectionChanged()
{
    if (!m_manager || m_manager->isThumbItemClicked || m_items.empty())
        return;
    // An index beyond the last row is taken as the last row; the test for an empty list above
    // keeps size() - 1 from wrapping around.
    const size_t row = std::min<size_t>(size_t(m_manager->pdfSelectedIndex), m_items.size() - 1);
    ZQCompareThumbItem* item = m_items[row];
    // Centred: the row's middle at the middle of the viewport.
    const int viewport = m_scrollView->viewport()->height();
    // The row with index 5 starts at 858 and is 162 high, so a viewport of 600 scrolls to 858 + 81
    // - 300 = 639. Near either end the scroll bar limits the value to its range.
    m_scrollView->verticalScrollBar()->setValue(item->y() + item->height() / 2 - viewport / 2);
}

// The calling row goes on using its own members after this returns, so the delegate must not
// rebuild the rows from inside the call.
void ZQCompareThumbView::compareThumbItemDidClicked(ZQCompareThumbItem*)
{
    if (delegate)
        delegate->compareThumbViewDidItemClicked(this);
}
