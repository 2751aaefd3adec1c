/*
 * Shows menu entries in a popup window near a view or a point, with an optional fixed row on top,
 * a picture for the empty case and a nested sub list of the same class. updateGroupInfo supplies
 * the rows; showWithPoint then places the widget, moves it into a new window and starts watching
 * application events. Clicks, hovering and search input pass from the rows through this class to a
 * delegate. Escape, an outside press or deactivation leads to leftMouseDownAction, which reports
 * the dismissal and closes everything. Placement starts from the widget's current size, so that
 * must be set before showing.
 */
#include "ComponentGroup.h"

#include "ComponentGroupCollectionView.h"
#include "ComponentGroupItem.h"
#include "ComponentGroupPlacement.h"
#include "ComponentMenuItem.h"

#include "base/NibLoadable.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kPanelInset = 4;
constexpr int kTopRowHeight = 36;
constexpr int kScrollToChosenDelay = 150;
constexpr int kEmptyImageSide = 64;

QList<QPointer<ComponentGroup>>& shownRegistry()
{
    static QList<QPointer<ComponentGroup>> shown;
    return shown;
}

void registerShown(ComponentGroup* group)
{
    QList<QPointer<ComponentGroup>>& shown = shownRegistry();
    shown.removeAll(nullptr);
    if (!shown.contains(group))
        shown.append(group);
}

void unregisterShown(ComponentGroup* group)
{
    shownRegistry().removeAll(group);
    shownRegistry().removeAll(nullptr);
}
}  // namespace

ComponentGroup::ComponentGroup(QWidget* parent)
    : QWidget(parent), m_emptyIcon(ComponentLibrary::shared()->image(QStringLiteral("group_noData"))),
      m_windowVC(std::make_unique<ComponentGroupWindowController>()),
      m_subWindowVC(std::make_unique<ComponentSubGroupWindowController>())
{
    setAttribute(Qt::WA_TranslucentBackground);
    contendBox = new MenuItemBox(this);
    contendBox->cornerRadius = 6;
    contendBox->borderColor = ComponentPropertyInfo::clearColor();
    contendBox->borderWidth = 0;
    collectionView = new ComponentGroupCollectionView(contendBox);
    collectionView->dataSource.numberOfItems = [this] { return int(menuItemArr.size()); };
    collectionView->dataSource.heightOfItem = [this](int index) {
        return index >= 0 && index < menuItemArr.size() ? menuItemRowHeight(menuItemArr.at(index)->type)
                                                        : menuItemRowHeight(MenuItemType::item);
    };
    collectionView->dataSource.configureItem = [this](ComponentGroupItem* item, int index) {
        configureItem(item, index);
    };
    topItemView = new QWidget(contendBox);
    topItemView->setVisible(false);
    emptyView = new QWidget(contendBox);
    emptyImage = new QLabel(emptyView);
    emptyImage->setAlignment(Qt::AlignCenter);
    emptyLabel = new ComponentTextLabel(emptyView);
    emptyLabel->setAlignment(Qt::AlignCenter);
    // What the empty view shows until its owner assigns its own text and picture.
    emptyLabel->setStringValue(m_emptyString);
    if (m_emptyIcon)
        emptyImage->setPixmap(QPixmap::fromImage(*m_emptyIcon));
    emptyView->setVisible(false);

    m_shadowInfo = ComponentLibrary::shared()->configShadowInfoWithKey(QString());
    m_themeObserver = orlo::NotificationCenter::defaultCenter().addObserver(
        APPAppearanceChangedNotificationName, nullptr, [this](const orlo::Notification&) { uiThemeChanged(); });
    uiThemeChanged();
    layoutParts();
}

ComponentGroup::~ComponentGroup()
{
    clearMonitor();
    unregisterShown(this);
    // A sub list that has been closed has no widget parent, so Qt's parent ownership would not
    // delete it.
    if (m_subGroupView) {
        m_subGroupView->removeGroupView();
        m_subGroupView->deleteLater();
    }
}

void ComponentGroup::setShadowInfo(std::shared_ptr<ComponentShadowInfo> info)
{
    m_shadowInfo = std::move(info);
    update();
}

void ComponentGroup::setEmptyString(const QString& text)
{
    m_emptyString = text;
    emptyLabel->setStringValue(text);
}

void ComponentGroup::setEmptyIcon(const std::optional<QImage>& icon)
{
    m_emptyIcon = icon;
    emptyImage->setPixmap(icon ? QPixmap::fromImage(*icon) : QPixmap());
}

ComponentGroupDelegate* ComponentGroup::delegate() const
{
    // The result is null when no delegate is set or when the object does not implement the
    // interface, which is why the callers test it before reporting.
    return dynamic_cast<ComponentGroupDelegate*>(groupDelegate.data());
}

void ComponentGroup::uiThemeChanged()
{
    ComponentLibrary* store = ComponentLibrary::shared();
    const std::optional<QJsonValue> popup = store->getComponentValueFromKey(QStringLiteral("colorBg/popup"));
    contendBox->fillColor = popup && popup->isObject() ? ComponentLibrary::getColor(popup->toObject())
                                                       : ComponentPropertyInfo::clearColor();
    emptyLabel->setLabelFont(store->getFontFromKey(QStringLiteral("mac/body-s-regular")));
    emptyLabel->setTextColor(store->getComponentColorFromKey(QStringLiteral("colorPicture/empty-textSecondary")));
    contendBox->update();
}

void ComponentGroup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void ComponentGroup::layoutParts()
{
    contendBox->setGeometry(rect());
    const int w = width();
    const int top = int(scrollviewTopConst);
    // updateTopMenuitemProperty sets the top to 44 with a fixed row (4 inset, 36 row, 4 gap) and
    // to 4 without one. A height of 200 and a top of 44 leave 200 - 44 - 4 = 152 for the rows;
    // qMax keeps a very low list from getting a negative height.
    collectionView->setGeometry(0, top, w, qMax(0, height() - top - kPanelInset));
    topItemView->setGeometry(0, kPanelInset, w, kTopRowHeight);
    if (m_topMenuItem)
        m_topMenuItem->setGeometry(topItemView->rect());
    emptyView->setGeometry(rect());
    const int labelHeight = 20;
    const int blockHeight = kEmptyImageSide + 8 + labelHeight;
    // Picture, gap and label form one block of 64 + 8 + 20 = 92, centred before the shift: a
    // height of 200 puts it at 54 plus emptyViewCenterYConst.
    const int blockTop = (height() - blockHeight) / 2 + int(emptyViewCenterYConst);
    emptyImage->setGeometry((w - kEmptyImageSide) / 2, blockTop, kEmptyImageSide, kEmptyImageSide);
    emptyLabel->setGeometry(8, blockTop + kEmptyImageSide + 8, qMax(0, w - 16), labelHeight);
}

void ComponentGroup::updateTopMenuitemProperty(std::shared_ptr<ComponentMenuitemProperty> entry)
{
    topItemProperty = entry;
    if (entry) {
        scrollviewTopConst = 44;
        topItemView->setVisible(true);
        auto* row = new ComponentMenuItem(topItemView);
        row->setGeometry(topItemView->rect());
        row->setProperties(entry);
        row->searchInput->delegate = this;
        if (m_topMenuItem) {
            // deleteLater keeps the old row alive until control returns to the event loop, so an
            // update started from one of its own handlers can finish.
            m_topMenuItem->hide();
            m_topMenuItem->setParent(nullptr);
            m_topMenuItem->deleteLater();
        }
        m_topMenuItem = row;
        row->show();
    } else {
        // The old row object stays in m_topMenuItem, hidden with its container; the null
        // topItemProperty is what marks it as out of use.
        scrollviewTopConst = kPanelInset;
        topItemView->setVisible(false);
    }
    layoutParts();
}

void ComponentGroup::updateGroupInfo(MenuItems items, bool scrollToChosen)
{
    menuItemArr = std::move(items);
    reloadData(scrollToChosen);
}

void ComponentGroup::reloadData(bool scrollToChosen)
{
    if (menuItemArr.isEmpty()) {
        collectionView->setVisible(false);
        emptyView->setVisible(true);
        return;
    }
    collectionView->setVisible(true);
    emptyView->setVisible(false);
    collectionView->reloadData();
    // The scroll waits 150 ms after the reload. choosedIndex is read when the timer fires, so a
    // value set in the meantime counts, while index 0 and negative values leave the position
    // alone. Passing this as the context cancels the call if the group is destroyed first.
    QTimer::singleShot(kScrollToChosenDelay, this, [this, scrollToChosen] {
        if (scrollToChosen && choosedIndex > 0)
            collectionView->scrollToItemCentered(choosedIndex);
    });
}

void ComponentGroup::configureItem(ComponentGroupItem* item, int index)
{
    if (index >= 0 && index < menuItemArr.size())
        item->setUpWithProperties(menuItemArr.at(index));
    // The row callbacks hold a guarded pointer, so one that fires after the group is gone does
    // nothing.
    QPointer<ComponentGroup> self(this);
    item->clickHandle = [self](ComponentGroupItem* row) {
        if (self)
            self->itemClicked(row);
    };
    item->mouseHandle = [self](ComponentGroupItem* row, ComponentMouseState state) {
        if (self)
            self->itemMouse(row, state);
    };
    item->itemButtonHandle = [self](ComponentGroupItem*, std::shared_ptr<ComponentButtonProperty> button) {
        if (self && self->delegate())
            self->delegate()->componentGroupButtonCLicked(self, std::move(button));
    };
    item->menuItem->searchInput->delegate = this;
}

void ComponentGroup::itemClicked(ComponentGroupItem* item)
{
    const std::shared_ptr<ComponentMenuitemProperty> entry = item->properties();
    QPointer<ComponentGroup> self(this);
    // Queued delivery lets the row finish its mouse handling before the list closes. The dismissal
    // is reported before the selection, and the captured entry stays valid even if the rows are
    // replaced in between.
    QMetaObject::invokeMethod(
        qApp,
        [self, entry] {
            if (self && self->clickedAutoHide) {
                self->leftMouseDownAction();
                // For a click in a sub list the parent closes as well and disposes of the sub list
                // with deleteLater, so this object still exists for the selection report below.
                if (self && self->superGroupView)
                    self->superGroupView->leftMouseDownAction();
            }
            if (self && self->delegate())
                self->delegate()->componentGroupDidSelect(self, entry);
        },
        Qt::QueuedConnection);
}

void ComponentGroup::itemMouse(ComponentGroupItem* item, ComponentMouseState state)
{
    const std::shared_ptr<ComponentMenuitemProperty> entry = item->properties();
    // A row without children closes the sub list whatever the mouse state. A row with children
    // opens it on entering, and other states leave it open so the pointer can move across into it.
    if (entry->subPropertys.isEmpty())
        removeSubGroupView();
    else if (state == ComponentMouseState::entered)
        showSubGroupView(item);
    if (delegate())
        delegate()->componentGroupMouseEvent(this, entry, state);
}

void ComponentGroup::componentInputDidChanged(ComponentInput* input)
{
    if (delegate())
        delegate()->componentGroupSearchInputDidChanged(this, input->properties());
}

void ComponentGroup::componentInputDidEndEditing(ComponentInput* input)
{
    if (delegate())
        delegate()->componentGroupSearchInputDidEndEditing(this, input->properties());
}

bool ComponentGroup::hasSearchRow() const
{
    if (topItemProperty && topItemProperty->type == MenuItemType::search)
        return true;
    return std::any_of(menuItemArr.begin(), menuItemArr.end(),
                       [](const auto& entry) { return entry->type == MenuItemType::search; });
}

QRectF ComponentGroup::screenArea(QWidget* window) const
{
    // availableGeometry leaves out areas such as task bars and docks. With no screen at all, the
    // empty rectangle returned below makes the show methods give up early.
    if (window && window->screen())
        return window->screen()->availableGeometry();
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return primary->availableGeometry();
    return {};
}

bool ComponentGroup::isShown() const { return m_windowVC->isVisible() || m_subWindowVC->isVisible(); }

QRect ComponentGroup::globalFrame() const
{
    if (!isShown())
        return {};
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

QList<ComponentGroup*> ComponentGroup::shownGroups()
{
    // Returning a copy lets showWithPoint close groups while it loops, although each closing
    // removes an entry from the registry.
    QList<ComponentGroup*> result;
    for (const QPointer<ComponentGroup>& group : shownRegistry())
        if (group)
            result.append(group);
    return result;
}

void ComponentGroup::showWithPoint(QPointF point, QWidget* view, std::optional<ComponentGroupPositionType> position)
{
    showWithPoint(point, view, position, QApplication::activeWindow());
}

void ComponentGroup::showWithPoint(QPointF point, QWidget* view, std::optional<ComponentGroupPositionType> position,
                                   QWidget* window)
{
    positioningPoint = point;
    positioningView = view;
    positioningWindow = window;
    QWidget* parentWindow = view && view->window() != view ? view->window() : window;
    const QRectF area = screenArea(window ? window : parentWindow);
    if (area.isEmpty())
        return;

    // One list at a time: the others close without a report and stop listening.
    for (ComponentGroup* other : shownGroups()) {
        if (other != this && !other->superGroupView) {
            other->removeSubGroupView();
            other->removeGroupView();
        }
    }
    clearMonitor();
    // A Qt parent deletes its children, so the group has to leave the old window before the
    // controller is replaced.
    setParent(nullptr);
    // hasSearchRow is evaluated once for each showing, so the rows and the fixed row have to be in
    // place before this point.
    m_windowVC = std::make_unique<ComponentGroupWindowController>(hasSearchRow(), parentWindow);
    ComponentGroupWindow* groupWindow = m_windowVC->window();

    const qreal h = height();
    const qreal w0 = width();
    QPointF origin;
    if (view) {
        const QRectF anchor(view->mapToGlobal(QPointF(0, 0)), QSizeF(view->size()));
        origin = GroupPlacement::originForAnchor(anchor, position == ComponentGroupPositionType::below, h);
    } else if (window) {
        origin = GroupPlacement::originForPoint(point, window->mapToGlobal(QPointF(0, 0)), h);
    } else {
        origin = GroupPlacement::originForPoint(point, std::nullopt, h);
    }
    // The origin is just a starting corner; listFrame combines it with the wanted size, the widest
    // entry and the screen area into the final geometry, which may differ from the size asked for.
    const QRect frame =
        GroupPlacement::listFrame(origin, QSizeF(w0, h), GroupPlacement::widestEntry(menuItemArr), area).toRect();

    groupWindow->setGeometry(frame);
    setParent(groupWindow->contentView());
    setGeometry(0, 0, frame.width(), frame.height());
    // setParent hides a widget, so it has to be shown again explicitly in its new window.
    show();
    reloadData(true);
    m_windowVC->showWindow();
    if (groupWindow->takesFocus()) {
        // topItemProperty is tested too because a removed top row remains in m_topMenuItem.
        // Without a top row, the first search entry that has an item in the collection view takes
        // the focus.
        ComponentMenuItem* searchRow = m_topMenuItem && topItemProperty ? m_topMenuItem : nullptr;
        if (!searchRow) {
            for (int i = 0; i < menuItemArr.size() && !searchRow; ++i)
                if (menuItemArr.at(i)->type == MenuItemType::search)
                    if (ComponentGroupItem* item = collectionView->itemAt(i))
                        searchRow = item->menuItem;
        }
        if (searchRow)
            searchRow->searchInput->inputField->setFocus(Qt::PopupFocusReason);
    }
    registerShown(this);
    // Watching starts once the window is up and the focus is set, so state changes signalled
    // during the opening do not reach applicationBecameInactive.
    addMonitor();
    if (delegate())
        delegate()->componentGroupDidShow(this);
}

void ComponentGroup::refreshViewFrame()
{
    const QRectF area = screenArea(positioningWindow ? positioningWindow.data() : window());
    if (area.isEmpty())
        return;
    const qreal h = height();
    QPointF origin;
    if (positioningView) {
        const QRectF anchor(positioningView->mapToGlobal(QPointF(0, 0)), QSizeF(positioningView->size()));
        origin = GroupPlacement::originForAnchor(anchor, true, h);
    } else if (positioningWindow) {
        origin = GroupPlacement::originForPoint(positioningPoint, positioningWindow->mapToGlobal(QPointF(0, 0)), h);
    } else {
        origin = GroupPlacement::originForPoint(positioningPoint, std::nullopt, h);
    }
    const QRect frame =
        GroupPlacement::listFrame(origin, QSizeF(width(), h), GroupPlacement::widestEntry(menuItemArr), area)
            .toRect();
    if (ComponentGroupWindow* groupWindow = m_windowVC->window())
        groupWindow->setGeometry(frame);
    resize(frame.size());
    clearMonitor();
    addMonitor();
}

void ComponentGroup::removeGroupView()
{
    clearMonitor();
    unregisterShown(this);
    hide();
    // Leaving the window before it closes keeps the group itself alive for another showing. Both
    // controllers are closed because the same class serves as main list and as sub list. The
    // delegate is not told from here; leftMouseDownAction does that.
    setParent(nullptr);
    m_windowVC->close();
    m_subWindowVC->close();
}

void ComponentGroup::removeSubGroupView()
{
    if (!m_subGroupView)
        return;
    ComponentGroup* sub = m_subGroupView;
    // The member is cleared first so that nothing called during the removal finds a list on its
    // way out. deleteLater is needed because itemClicked of the sub list goes on using that object
    // after its parent has closed it.
    m_subGroupView = nullptr;
    sub->removeGroupView();
    sub->deleteLater();
}

void ComponentGroup::showSubGroupView(ComponentGroupItem* item)
{
    if (!m_subGroupView)
        m_subGroupView = createFromNib<ComponentGroup>(ComponentBundle::library()).release();
    if (!m_subGroupView)
        return;
    ComponentGroup* sub = m_subGroupView;
    const std::shared_ptr<ComponentMenuitemProperty> entry = item->properties();
    sub->groupDelegate = groupDelegate;
    sub->resize(GroupPlacement::subListSize(entry->subPropertys).toSize());
    for (const auto& child : entry->subPropertys)
        child->superProperty = entry;
    sub->updateGroupInfo(entry->subPropertys, true);
    if (item->window() == item || !item->isVisible())
        return;
    const QPoint rowTopLeft = item->contendBox->mapToGlobal(QPoint(0, 0));
    // The point is the row's top right corner, and showSubGroupWithPoint subtracts the row width
    // again. A row at x = 100 that is 180 wide gives 280 here and a rectangle from 100 to 280
    // there.
    sub->showSubGroupWithPoint(item, QPointF(rowTopLeft.x() + item->contendBox->width(), rowTopLeft.y()));
    sub->superGroupView = this;
}

void ComponentGroup::showSubGroupWithPoint(ComponentGroupItem* item, QPointF point)
{
    QWidget* keyWindow = QApplication::activeWindow();
    const QRectF area = screenArea(keyWindow ? keyWindow : item->window());
    if (area.isEmpty())
        return;
    clearMonitor();
    hide();
    setParent(nullptr);
    QWidget* parentWindow = positioningWindow      ? positioningWindow.data()
                            : positioningView      ? positioningView->window()
                                                   : item->window();
    m_subWindowVC = std::make_unique<ComponentSubGroupWindowController>(hasSearchRow(), parentWindow);
    ComponentSubGroupWindow* subWindow = m_subWindowVC->window();
    const qreal rowWidth = item->contendBox->width();
    const QRectF row(point.x() - rowWidth, point.y(), rowWidth, item->contendBox->height());
    const QRect frame =
        GroupPlacement::subListFrame(row, QSizeF(size()), GroupPlacement::widestEntry(menuItemArr), area).toRect();
    subWindow->setGeometry(frame);
    setParent(subWindow->contentView());
    setGeometry(0, 0, frame.width(), frame.height());
    show();
    collectionView->reloadData();
    m_subWindowVC->showWindow();
    registerShown(this);
    addMonitor();
}

void ComponentGroup::addMonitor()
{
    if (m_monitoring)
        return;
    m_monitoring = true;
    qApp->installEventFilter(this);
    m_stateConnection = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                                [this](Qt::ApplicationState state) {
                                    if (state == Qt::ApplicationInactive)
                                        applicationBecameInactive();
                                });
}

void ComponentGroup::clearMonitor()
{
    if (!m_monitoring)
        return;
    m_monitoring = false;
    qApp->removeEventFilter(this);
    disconnect(m_stateConnection);
}

void ComponentGroup::applicationBecameInactive()
{
    // Focus passing between two of our windows can leave the application inactive for a
    // moment; judge once the focus has settled.
    QPointer<ComponentGroup> self(this);
    // The list may have been closed by the time this runs, hence the second look at m_monitoring.
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_monitoring && QGuiApplication::applicationState() == Qt::ApplicationInactive)
            self->leftMouseDownAction();
    });
}

void ComponentGroup::leftMouseDownAction()
{
    // The report comes before the closing, so the delegate is called while the list is still in
    // its window.
    if (delegate())
        delegate()->componentGroupDidDismiss(this);
    removeGroupView();
    removeSubGroupView();
}

bool ComponentGroup::judgePress(const QPointF& global, Qt::MouseButton button)
{
    const QPoint at = global.toPoint();
    // The result is true when the list has to close. A left press inside the sub list keeps both
    // open, while a right press there closes, since that case counts this list's own frame alone;
    // other buttons close wherever they land. The sub list runs the same test for itself, so a
    // left press on a parent row closes the sub list and leaves the parent open.
    const bool insideSelf = globalFrame().contains(at);
    const bool insideSub = m_subGroupView && m_subGroupView->globalFrame().contains(at);
    switch (button) {
    case Qt::LeftButton:
        return !(insideSelf || insideSub);
    case Qt::RightButton:
        return !insideSelf;
    default:
        return true;
    }
}

bool ComponentGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_monitoring)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Escape belongs to the list: no shortcut of the window may take it first.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            key->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // Qt asks the filter installed last first, and returning true stops the event there.
            // With a sub list opened after its parent, one Escape thus closes the sub list and the
            // next one the parent.
            leftMouseDownAction();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // An application-wide filter can see one physical press several times, as it is delivered
        // to one object after another. Timestamp, position and button identify it, so repeated
        // deliveries are judged once.
        const PressKey press{mouse->timestamp(), mouse->globalPosition(), int(mouse->button())};
        if (press == m_lastPress)
            break;
        m_lastPress = press;
        // The press is passed on even when it closes the list, so the widget under the pointer
        // still receives it.
        if (judgePress(mouse->globalPosition(), mouse->button()))
            leftMouseDownAction();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
