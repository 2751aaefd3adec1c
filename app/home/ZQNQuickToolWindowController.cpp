/*
 * Lets the user pick and order the home page's quick tools by dragging cards between two grids,
 * the shown tools above and the others below. The controller holds both lists; the collection view
 * draws them and turns mouse and drag events into index paths, which acceptDrop uses to rearrange
 * the lists before the cards are rebuilt. Drags change only the controller's lists:
 * applyButtonClicked writes them to the manager and tells the delegate, and cancelling just closes
 * the sheet. loadWindow must have built the widgets before anything fills them, and
 * initContentView must have given the buttons their properties before the language or Apply state
 * is updated.
 */
#include "home/ZQNQuickToolWindowController.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentTag.h"
#include "feedback/ComponentMessage.h"
#include "home/ZQHomeFileTypeView.h"
#include "home/ZQHomeImages.h"
#include "home/ZQHomeQuickToolsView.h"
#include "home/ZQHomeTheme.h"
#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"
#include "widgets/CustomAlertView.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QSizeF kIconSize(28, 28);

// Full opacity removes the effect instead of setting it to 1, so cards at rest are painted
// directly. The widget owns its effect, and installing another deletes the one before, so repeated
// calls don't pile up.
void setAlpha(QWidget* widget, qreal alpha)
{
    if (alpha >= 1) {
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(alpha);
    widget->setGraphicsEffect(effect);
}

// Order and length follow the input. A raw value with no matching tool type becomes the batch
// tool, so the result has one record per value even for unknown numbers.
QList<ZQNHomeQuickToolMode> recordsFor(const QList<int>& values)
{
    QList<ZQNHomeQuickToolMode> records;
    for (int value : values)
        records.append(ZQNHomeQuickToolManager::quickToolMode(homeQuickToolTypeFromRaw(value).value_or(HomeQuickToolType::batch)));
    return records;
}

}  // namespace

// --- the card ---

ZQNQuickToolCollectionViewItem::ZQNQuickToolCollectionViewItem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQNQuickToolShowCollectionViewItem"));
    itemCardView = new ZQHomeToolCard(this);
    itemCardView->delegate = this;
    // The list, not the card, takes the presses: they start drags.
    itemCardView->setAttribute(Qt::WA_TransparentForMouseEvents);
    tagView = new ComponentTag(this);
    tagView->setProperties(std::make_shared<ComponentTagProperty>(ComponentTagType(7), ComponentSize::s,
                                                                  ComponentState::normal, false,
                                                                  appLocalizedString(QStringLiteral("NEW"))));
    tagView->setAttribute(Qt::WA_TransparentForMouseEvents);
    tagView->hide();
    setQuickToolModel(m_model);
}

// Makes a new properties object each time, so a selection set on the old one is lost. Callers set
// isSelected after this call.
void ZQNQuickToolCollectionViewItem::setQuickToolModel(const ZQNHomeQuickToolMode& model)
{
    m_model = model;
    itemCardView->setProperties(std::make_shared<ComponentCardPDFToolProperty>(
        true, ComponentState::normal, homeImage(model.toolImageName, kIconSize), model.toolTitle, QString(), false,
        false, QString(), false, homeImage(QStringLiteral("cardPDFTool_More"), QSizeF(16, 16))));
    itemCardView->reloadData();
}

// Reports the state the card already holds, and does nothing while no callback is set.
void ZQNQuickToolCollectionViewItem::componentCardPDFToolDidSelectedStateUpdated(ComponentCardPDFTool* card)
{
    if (clickCallBack && card->properties())
        clickCallBack(card->properties()->isSelected);
}

void ZQNQuickToolCollectionViewItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    itemCardView->setGeometry(rect());
    // The texts are placed for the card's size.
    itemCardView->reloadData();
    // The tag stands left of the drag handle.
    tagView->setGeometry(width() - 80, (height() - 18) / 2, 40, 18);
}

// --- the list ---

ZQNQuickToolCollectionView::ZQNQuickToolCollectionView(ZQNQuickToolWindowController* owner, QWidget* parent)
    : QWidget(parent), m_owner(owner), m_footer(new ZQHomeFilesEmptyHeaderView(this))
{
    setObjectName(QStringLiteral("ZQNQuickToolCollectionView"));
    setAcceptDrops(true);
}

// Four columns leave three gaps, which share the width the cards don't use. With cards 200 wide, a
// view of 860 gives (860 - 800) / 3 = 20; a view narrower than four cards gives 0, not an overlap.
qreal ZQNQuickToolCollectionView::interitemSpacing() const
{
    return std::max<qreal>(0, (width() - 4 * kItemSize.width()) / 3.0);
}

int ZQNQuickToolCollectionView::sectionTop(int section) const
{
    // Adding 3 before the division rounds up: 5 shown tools give 8 / 4 = 2 rows, 4 give 1, and
    // none give 0, which leaves just the footer band above section 1.
    const int rows0 = int((m_owner->selectedDatas.size() + 3) / 4);
    return section == 0 ? 0 : rows0 * kItemSize.height() + kFooter;
}

// Items fill rows of four from the left. Item 6 is in row 1, column 2, counted from the top of its
// own section. Painting and hit testing both rest on these frames.
QRect ZQNQuickToolCollectionView::itemFrame(ZQNQuickToolIndexPath path) const
{
    const int row = path.item / 4;
    const int column = path.item % 4;
    return QRect(int(column * (kItemSize.width() + interitemSpacing())), sectionTop(path.section) + row * kItemSize.height(),
                 kItemSize.width(), kItemSize.height());
}

// Throws away the cards and builds them again from the owner's lists, so index paths match list
// positions after a change. Card pointers taken before this call are dead afterwards; look cards
// up again by index path.
void ZQNQuickToolCollectionView::reloadData()
{
    qDeleteAll(m_items);
    m_items.clear();
    for (int sectionIndex : {0, 1}) {
        const QList<ZQNHomeQuickToolMode>& records = sectionIndex == 0 ? m_owner->selectedDatas : m_owner->normalDatas;
        for (int i = 0; i < records.size(); ++i) {
            auto* item = new ZQNQuickToolCollectionViewItem(this);
            item->indexPath = {sectionIndex, i};
            item->setQuickToolModel(records.at(i));
            item->isShowState = sectionIndex == 0;
            // Must follow setQuickToolModel, which replaces the properties object. The second
            // reloadData then draws the selected look.
            item->itemCardView->properties()->isSelected = item->isShowState;
            item->itemCardView->reloadData();
            item->isNewState = records.at(i).isNewState;
            item->tagView->setVisible(item->isNewState);
            item->clickCallBack = [](bool) {};
            item->show();
            m_items.append(item);
        }
    }
    relayout();
}

void ZQNQuickToolCollectionView::relayout()
{
    for (ZQNQuickToolCollectionViewItem* item : m_items)
        item->setGeometry(itemFrame(item->indexPath));
    const int rows1 = int((m_owner->normalDatas.size() + 3) / 4);
    // The scroll area resizes this view to its viewport but respects the minimum height, so this
    // value is what makes long lists scroll.
    setMinimumHeight(sectionTop(1) + rows1 * kItemSize.height() + 1);
    // The footer fills the band between the last shown row and the first row of the others, and
    // moves when the number of shown rows changes.
    m_footer->setGeometry(0, sectionTop(1) - kFooter, width(), kFooter);
    m_footer->resetFooterDivider();
}

void ZQNQuickToolCollectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

ZQNQuickToolCollectionViewItem* ZQNQuickToolCollectionView::itemAt(QPoint point) const
{
    for (ZQNQuickToolCollectionViewItem* item : m_items)
        if (item->geometry().contains(point))
            return item;
    return nullptr;
}

// Turns a point into a place in one of the lists. Over a card the answer is that card, either
// before it or on it; elsewhere it is an insertion place, which can equal the list's size and then
// means the end.
std::pair<ZQNQuickToolIndexPath, ZQNQuickToolWindowController::DropOperation>
ZQNQuickToolCollectionView::dropTarget(QPoint point) const
{
    using Operation = ZQNQuickToolWindowController::DropOperation;
    if (ZQNQuickToolCollectionViewItem* item = itemAt(point)) {
        // The left quarter of a card is the gap before it.
        if (point.x() < item->geometry().left() + item->width() / 4)
            return {item->indexPath, Operation::before};
        return {item->indexPath, Operation::on};
    }
    // The band between the sections is split at its middle: the upper half belongs to the shown
    // tools, the lower half to the others. A point in the lower half is still above section 1's
    // first row, so the row is kept from going below 0.
    const int sectionIndex = point.y() < sectionTop(1) - kFooter / 2 ? 0 : 1;
    const int count = int(sectionIndex == 0 ? m_owner->selectedDatas.size() : m_owner->normalDatas.size());
    // A gap between cards of a row is the place before the card to its right.
    const int row = std::max(0, (point.y() - sectionTop(sectionIndex)) / kItemSize.height());
    // Rounds to the nearest card edge. With cards 200 wide and gaps of 20, x = 210 gives 210 / 220
    // + 0.5 = 1.45, so column 1. Column 4 is the place after the row's last card, the same index
    // as the start of the next row.
    const int column = std::clamp(int(point.x() / (kItemSize.width() + interitemSpacing()) + 0.5), 0, 4);
    // Points in the empty space after the last card are held to the list's size, so they append.
    return {{sectionIndex, std::min(count, row * 4 + column)}, Operation::before};
}

void ZQNQuickToolCollectionView::mousePressEvent(QMouseEvent* event)
{
    m_pressPoint = event->position().toPoint();
    m_pressed = itemAt(m_pressPoint);
}

// A press becomes a drag only with the left button held and the pointer moved by the platform's
// drag distance, so a slightly shaky click moves nothing.
void ZQNQuickToolCollectionView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    ZQNQuickToolCollectionViewItem* item = m_pressed;
    // Cleared before the drag starts: further moves can't start a second one, and a successful
    // drop deletes the card this points to.
    m_pressed = nullptr;
    m_owner->draggedItemIndexPath = item->indexPath;
    auto* mime = new QMimeData;
    // The text only gives the drag a payload that dragEnterEvent can check for. The drop takes its
    // source from the owner's draggedItemIndexPath, which also knows the section.
    mime->setText(QString::number(item->indexPath.item));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(item->grab());
    // Keeps the picture under the pointer at the spot where the card was grabbed.
    drag->setHotSpot(m_pressPoint - item->pos());
    // Returns only when the drag is over, so dropEvent and acceptDrop have run by the next line. A
    // successful drop has rebuilt the cards, so item must not be used from here on.
    drag->exec(Qt::MoveAction);
    m_owner->draggingSessionEnded();
}

void ZQNQuickToolCollectionView::resetAlpha()
{
    for (ZQNQuickToolCollectionViewItem* item : m_items)
        setAlpha(item, 1);
}

void ZQNQuickToolCollectionView::dragEnterEvent(QDragEnterEvent* event)
{
    // Text dragged in from elsewhere is turned away, since draggedItemIndexPath is set only while
    // one of this list's own cards is being dragged.
    if (event->mimeData()->hasText() && m_owner->draggedItemIndexPath)
        event->acceptProposedAction();
}

void ZQNQuickToolCollectionView::dragMoveEvent(QDragMoveEvent* event)
{
    // Clearing every card first leaves at most one dimmed, the one under the pointer, without
    // having to remember the previous one.
    resetAlpha();
    if (ZQNQuickToolCollectionViewItem* item = itemAt(event->position().toPoint()))
        setAlpha(item, 0.5);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ZQNQuickToolCollectionView::dragLeaveEvent(QDragLeaveEvent*)
{
    resetAlpha();
}

void ZQNQuickToolCollectionView::dropEvent(QDropEvent* event)
{
    const auto [path, operation] = dropTarget(event->position().toPoint());
    if (m_owner->acceptDrop(path, operation)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// --- the window ---

ZQNQuickToolWindowController::ZQNQuickToolWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

ZQNQuickToolWindowController::~ZQNQuickToolWindowController() = default;

// Builds the widgets and their layout only. Button properties come from initContentView, label
// texts from updateUILanguage, colours from updateUIThemeColor and the cards from initData.
QWidget* ZQNQuickToolWindowController::loadWindow()
{
    auto* window = new ZQBaseWindow;
    window->setObjectName(QStringLiteral("ZQNQuickToolWindowController"));
    window->setWindowTitle(appLocalizedString(QStringLiteral("Manage Quick Tools")));
    window->resize(904, 600);
    auto* content = new QWidget;
    window->setContentView(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    titleBox = new QWidget(content);
    titleBox->setObjectName(QStringLiteral("quickToolTitleBox"));
    titleBox->setAutoFillBackground(true);
    auto* titles = new QVBoxLayout(titleBox);
    titles->setContentsMargins(16, 12, 16, 12);
    titleLabel = new QLabel(titleBox);
    titleSubLabel = new QLabel(titleBox);
    titleSubLabel->setWordWrap(true);
    titles->addWidget(titleLabel);
    titles->addWidget(titleSubLabel);
    column->addWidget(titleBox);
    viewBackBox = new QWidget(content);
    auto* back = new QVBoxLayout(viewBackBox);
    back->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(viewBackBox);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    collectionView = new ZQNQuickToolCollectionView(this);
    // Hands the parentless view to the scroll area, which owns it from here.
    scroll->setWidget(collectionView);
    back->addWidget(scroll);
    column->addWidget(viewBackBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancelButton = new ComponentButton(content);
    cancelButton->setObjectName(QStringLiteral("quickToolCancelButton"));
    applyButton = new ComponentButton(content);
    applyButton->setObjectName(QStringLiteral("quickToolApplyButton"));
    buttons->addWidget(cancelButton);
    buttons->addWidget(applyButton);
    column->addLayout(buttons);
    return window;
}

void ZQNQuickToolWindowController::initContentView()
{
    ComponentLibrary* library = ComponentLibrary::shared();
    titleLabel->setFont(library->getFontFromKey(QStringLiteral("mac/body-m-medium")));
    titleSubLabel->setFont(library->getFontFromKey(QStringLiteral("mac/body-xs-regular")));
    applyButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::primary, ComponentSize::s, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("Apply")), std::nullopt, true, QString()));
    applyButton->setTarget(this, [this](ComponentButton*) {
        if (!isApplyDisabled())
            applyButtonClicked();
    });
    // Return applies, Escape cancels.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), window()), &QShortcut::activated, this, [this] {
            if (!isApplyDisabled())
                applyButtonClicked();
        });
    cancelButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::default_, ComponentSize::s, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("Cancel")), std::nullopt, true, QString()));
    cancelButton->setTarget(this, [this](ComponentButton*) { cancelButtonClicked(); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), window()), &QShortcut::activated, this,
            [this] { cancelButtonClicked(); });
    // The shown list as the window loads decides Apply for the window's whole life.
    quickToolsItemMutableArray = manager->quickToolsItemMutableArray();
    updateApplyButtonState();
}

// The button and the Return shortcuts both ask this, because a shortcut calls applyButtonClicked
// without passing through the button.
bool ZQNQuickToolWindowController::isApplyDisabled() const
{
    return applyButton && applyButton->properties() && applyButton->properties()->isDisabled;
}

// Looks at the copy taken in initContentView, not at selectedDatas, so drags don't affect it. The
// button is redrawn only when the state changes.
void ZQNQuickToolWindowController::updateApplyButtonState()
{
    const bool disabled = quickToolsItemMutableArray.isEmpty();
    if (applyButton->properties()->isDisabled != disabled) {
        applyButton->properties()->isDisabled = disabled;
        applyButton->reloadData();
    }
}

void ZQNQuickToolWindowController::updateUIThemeColor()
{
    setHomeFill(window(), "colorBg/popup");
    setHomeLabelColor(titleLabel, "colorText/1");
    setHomeLabelColor(titleSubLabel, "colorText/2");
    setHomeFill(titleBox, "colorFill/3-default");
    applyButton->reloadData();
    cancelButton->reloadData();
    // Cards are built again instead of recoloured, which gives them freshly made images and
    // properties.
    collectionView->reloadData();
}

void ZQNQuickToolWindowController::updateUILanguage()
{
    titleSubLabel->setText(appLocalizedString(QStringLiteral("Select a maximum of 8 tools. You can drag and drop to reorder the tools")));
    titleLabel->setText(appLocalizedString(QStringLiteral("Manage Quick Tools")));
    for (auto [button, key] : {std::pair{cancelButton, "Cancel"}, std::pair{applyButton, "Apply"}}) {
        button->properties()->buttonText = appLocalizedString(QString::fromLatin1(key));
        button->setProperties(button->properties());
        // Read after setProperties, so that the width belongs to the new text. A width of 92.3
        // makes the button 93 wide; 60, or no measurement at all, gives the minimum of 80.
        const qreal width = button->properties()->propertyInfo ? button->properties()->propertyInfo->viewWidth : 80;
        button->setFixedSize(std::max(80, int(std::ceil(width))), 32);
    }
    refreshToolModes();
}

// Makes each record again from its type, in place, so the order the user has dragged but not yet
// applied survives a language change.
void ZQNQuickToolWindowController::refreshToolModes()
{
    for (QList<ZQNHomeQuickToolMode>* list : {&selectedDatas, &normalDatas})
        for (ZQNHomeQuickToolMode& record : *list)
            record = ZQNHomeQuickToolManager::quickToolMode(record.quickToolType);
    collectionView->reloadData();
}

void ZQNQuickToolWindowController::initData()
{
    // Called for its effect: collectionView, used at the end, exists only once loadWindow has run.
    window();
    // A stored list longer than the limit is cut here. The tools cut off appear among the others
    // if the full list names them.
    const QList<int> shown = manager->quickToolsItemMutableArray().mid(0, kMaximumShown);
    selectedDatas = recordsFor(shown);
    QList<int> others;
    for (int value : manager->fullToolsItemMutableArray())
        if (!shown.contains(value))
            others.append(value);
    normalDatas = recordsFor(others);
    collectionView->reloadData();
}

// Moves or swaps the dragged tool and returns whether the drop was taken; a refusal leaves both
// lists as they were. Dropping on a card swaps the two tools, while dropping before one inserts
// and shifts the rest.
bool ZQNQuickToolWindowController::acceptDrop(ZQNQuickToolIndexPath destination, DropOperation operation)
{
    if (!draggedItemIndexPath)
        return false;
    const ZQNQuickToolIndexPath source = *draggedItemIndexPath;
    if (source.item < 0 || destination.item < 0 || source.section < 0 || source.section > 1 || destination.section < 0
        || destination.section > 1)
        return false;
    QList<ZQNHomeQuickToolMode>& from = section(source.section);
    QList<ZQNHomeQuickToolMode>& to = section(destination.section);
    // The source must be an existing item, but the destination may equal the list's size, which is
    // the place after the last one.
    if (source.item >= from.size() || destination.item > to.size())
        return false;
    const bool onto = operation == DropOperation::on && destination.item < to.size();
    if (source.section != destination.section) {
        // The home page must keep a tool, so the sole shown one cannot be dragged to the other
        // section, neither by insertion nor by swap.
        if (source.section == 0 && selectedDatas.size() == 1) {
            showMessage(QStringLiteral("Please keep at least one tool on the home page."));
            return false;
        }
        if (onto) {
            // A swap leaves both lists at their old lengths, so the limit on shown tools needs no
            // check here.
            std::swap(from[source.item], to[destination.item]);
        } else {
            const ZQNHomeQuickToolMode moved = from.takeAt(source.item);
            to.insert(destination.item, moved);
            // A ninth shown tool pushes the last one out to the head of the others.
            if (destination.section == 0 && selectedDatas.size() > kMaximumShown)
                normalDatas.prepend(selectedDatas.takeLast());
        }
    } else if (source.item != destination.item) {
        if (operation == DropOperation::on) {
            if (destination.item < to.size())
                std::swap(to[source.item], to[destination.item]);
        } else {
            const ZQNHomeQuickToolMode moved = to.takeAt(source.item);
            // Taking the tool out first moves later places one to the left. In A B C D, moving A
            // before D (0 to 3) inserts at 2 and gives B C A D; moving D before B (3 to 1) needs
            // no correction and gives A D B C.
            const int index = source.item < destination.item ? destination.item - 1 : destination.item;
            to.insert(std::min(index, int(to.size())), moved);
        }
    }
    collectionView->reloadData();
    // Left for draggingSessionEnded, which finds the card to shake by its path, as the reload has
    // just replaced the cards.
    changeIndexPaths = {destination};
    return true;
}

// Runs after each drag, dropped or not. A refused or abandoned drag has left no changed path, so
// nothing shakes and only the drag state is cleared.
void ZQNQuickToolWindowController::draggingSessionEnded()
{
    // The target shakes once: a short sideways run. This is the app's one shake of a view, kept
    // beside its only user.
    for (ZQNQuickToolCollectionViewItem* item : collectionView->items())
        if (changeIndexPaths.contains(item->indexPath)) {
            QPointer<ZQNQuickToolCollectionViewItem> alive = item;
            const QPoint home = item->pos();
            int step = 0;
            // Steps come 40 ms apart, from 40 to 200 ms. Each offset is measured from the starting
            // position, not from the last step, so the final 0 puts the card back exactly.
            for (int dx : {-4, 4, -3, 3, 0})
                QTimer::singleShot(40 * ++step, item, [alive, home, dx] {
                    if (alive)
                        alive->move(home + QPoint(dx, 0));
                });
        }
    changeIndexPaths.clear();
    // From here dragEnterEvent and acceptDrop refuse drags again until a card is picked up.
    draggedItemIndexPath.reset();
    // After a refused drop the cards were not rebuilt, so the one under the pointer may still be
    // dimmed.
    for (ZQNQuickToolCollectionViewItem* item : collectionView->items())
        setAlpha(item, 1);
}

void ZQNQuickToolWindowController::showMessage(const QString& key)
{
    lastMessage = appLocalizedString(key);
    // The earlier toast is removed first, so repeated refusals don't stack messages over each
    // other.
    if (alertView)
        alertView->deleteLater();
    alertView = ZQNCustomAlertView::showComponentToast(ComponentMessageType::text, lastMessage, viewBackBox,
                                                       QPointF(viewBackBox->width() / 2.0, viewBackBox->height() / 2.0));
}

void ZQNQuickToolWindowController::applyButtonClicked()
{
    QList<int> shown;
    for (const ZQNHomeQuickToolMode& record : selectedDatas)
        shown.append(int(record.quickToolType));
    // The full list begins with the shown tools in their order, followed by the others: shown 5, 2
    // and others 7 are saved as 5, 2, 7. initData reads the order of the others back from it.
    QList<int> full = shown;
    for (const ZQNHomeQuickToolMode& record : normalDatas)
        full.append(int(record.quickToolType));
    // Both lists are stored before the delegate is told, so a delegate that reads the manager gets
    // the new choice. The sheet closes last.
    manager->setQuickToolsItemMutableArray(shown);
    manager->setFullToolsItemMutableArray(full);
    if (delegate)
        delegate->quickToolWindowDidApply(this);
    endOwnSheet();
}

// Nothing has to be undone, because drags never write to the manager.
void ZQNQuickToolWindowController::cancelButtonClicked()
{
    endOwnSheet();
}
