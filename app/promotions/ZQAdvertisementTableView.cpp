/*
 * Shows promotion entries as a scrolling list of sections and, separately, as a one-entry panel.
 * New input data is reduced to its non-empty slots, from which the section widgets are rebuilt; a
 * click on an item goes through selectItem to the owner's didSelect callback. Headers and items
 * are kept in lists parallel to the sections, so a rebuild has to refill them together.
 */
#include "promotions/ZQAdvertisementTableView.h"

#include "promotions/ZQAdvertisementCollectionHeadView.h"
#include "promotions/ZQAdvertisementCollectionViewItem.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>


namespace {
constexpr int kItemWidth = 238;
constexpr int kLineSpacing = 4;
constexpr int kFooterHeight = 20;
}  // namespace

ZQAdvertisementTableView::ZQAdvertisementTableView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_collectionView = new QWidget;
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_sections = new QVBoxLayout(m_collectionView);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(0);
    // This stretch stays the last layout item: it pushes short content to the top, and rebuild
    // inserts before it and removes down to it.
    m_sections->addStretch(1);
    m_scroll->setWidget(m_collectionView);
    layout->addWidget(m_scroll);
}

// superView must not be null; it becomes the parent and so owns the view. The explicit show is
// needed because a child added to an already visible parent starts hidden.
ZQAdvertisementTableView* ZQAdvertisementTableView::initWithData(QWidget* superView)
{
    auto* view = new ZQAdvertisementTableView(superView);
    view->setGeometry(superView->rect());
    superView->installEventFilter(view);
    view->show();
    return view;
}

bool ZQAdvertisementTableView::eventFilter(QObject* watched, QEvent* event)
{
    // The parent already has its new size when this event arrives. The base call returns false, so
    // the parent still handles the event itself.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ZQAdvertisementTableView::setInputData(std::optional<ZQAdvertisementContent> content)
{
    m_inputData = std::move(content);
    reloadData();
}

void ZQAdvertisementTableView::reloadData()
{
    if (!m_inputData)
        return;
    // Slots without entries get no section, so a section number is not a slot number: if the first
    // slot is empty, the second becomes section 0.
    m_data.clear();
    for (const std::optional<ZQAdvertisementItem>* slot :
         {&m_inputData->recommondContentPaxilo, &m_inputData->recommondContentOther})
        if (*slot && (*slot)->content && !(*slot)->content->isEmpty())
            m_data.append(**slot);
    rebuild();
}

void ZQAdvertisementTableView::rebuild()
{
    while (m_sections->count() > 1) {
        // takeAt hands over the layout item but does not dispose of its widget, so the two are
        // released separately.
        QLayoutItem* item = m_sections->takeAt(0);
        // Later: the click that asked for the new sections may still be running in one of them.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_headers.clear();
    m_items.clear();
    // An item and its gap take 238 + 4 = 242 pixels, so a width of 800 gives 800 / 242 = 3
    // columns. A view narrower than one item still gets one column, which also keeps the cell
    // placement below from dividing by zero.
    const int columns = std::max(1, (std::max(width(), kItemWidth)) / (kItemWidth + kLineSpacing));
    for (int section = 0; section < m_data.size(); ++section) {
        auto* header = new ZQAdvertisementCollectionHeadView(m_collectionView);
        header->model = m_data[section];
        header->reloadData();
        m_sections->insertWidget(m_sections->count() - 1, header);
        m_headers.append(header);

        auto* grid = new QWidget(m_collectionView);
        auto* cells = new QGridLayout(grid);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(kLineSpacing);
        QList<ZQAdvertisementCollectionViewItem*> items;
        // reloadData lets in only slots that have content, so this dereference is valid.
        const QList<std::shared_ptr<ZQAdvertisementItemInfo>>& entries = *m_data[section].content;
        for (int index = 0; index < entries.size(); ++index) {
            auto* item = new ZQAdvertisementCollectionViewItem(grid);
            item->model = entries[index];
            item->reloadData();
            // Positions are captured rather than pointers, so a click is looked up in the current
            // lists.
            item->clicked = [this, section, index] { selectItem(section, index); };
            // With 3 columns, index 7 lands in row 2, column 1.
            cells->addWidget(item, index / columns, index % columns, Qt::AlignLeft);
            items.append(item);
        }
        m_sections->insertWidget(m_sections->count() - 1, grid);
        auto* footer = new QWidget(m_collectionView);
        footer->setFixedHeight(kFooterHeight);
        m_sections->insertWidget(m_sections->count() - 1, footer);
        m_items.append(items);
    }
}

int ZQAdvertisementTableView::numberOfItemsInSection(int section) const
{
    return section >= 0 && section < m_items.size() ? int(m_items[section].size()) : 0;
}

ZQAdvertisementCollectionViewItem* ZQAdvertisementTableView::itemAt(int section, int index) const
{
    // An unknown section counts as having 0 items, so this test covers both numbers.
    if (index < 0 || index >= numberOfItemsInSection(section))
        return nullptr;
    return m_items[section][index];
}

ZQAdvertisementCollectionHeadView* ZQAdvertisementTableView::headerAt(int section) const
{
    return section >= 0 && section < m_headers.size() ? m_headers[section] : nullptr;
}

void ZQAdvertisementTableView::selectItem(int section, int index)
{
    ZQAdvertisementCollectionViewItem* item = itemAt(section, index);
    if (!item || !didSelect || !item->model)
        return;
    // The entry is shared with the input data, so the index is written to the common object, and
    // before the callback so that it can be read there.
    item->model->index = index;
    didSelect(this, item->model);
}

ZQAdvertisementShowView::ZQAdvertisementShowView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    auto* row = new QHBoxLayout(m_content);
    auto* icon = new QLabel(m_content);
    icon->setObjectName(QStringLiteral("iconImage"));
    auto* contentButton = new QPushButton(m_content);
    contentButton->setObjectName(QStringLiteral("contentButton"));
    contentButton->setFlat(true);
    auto* closeButton = new QPushButton(QStringLiteral("×"), m_content);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setFlat(true);
    row->addWidget(icon);
    row->addWidget(contentButton, 1);
    row->addWidget(closeButton);
    layout->addWidget(m_content);
    QObject::connect(contentButton, &QPushButton::clicked, this, [this] { contentButtonAction(); });
    QObject::connect(closeButton, &QPushButton::clicked, this, [this] { closeButtonAction(); });
    m_content->hide();
}

void ZQAdvertisementShowView::contentButtonAction()
{
    if (inputData && inputData->content && !inputData->content->isEmpty() && didSelect)
        didSelect(this, inputData->content->first());
}

void ZQAdvertisementShowView::closeButtonAction()
{
    hide();
    // Once detached, the panel is no longer deleted by its parent, so deleteLater has to do it.
    // Deletion is deferred because this runs inside the click of a button the panel owns.
    setParent(nullptr);
    deleteLater();
}
