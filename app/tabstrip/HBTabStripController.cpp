/*
 * Keeps a row of tab buttons in step with a tab model. A request to select, move or insert a tab
 * goes to the model; its notifications come back to the handlers here, which update two parallel
 * arrays, tab controllers and contents controllers, and run a layout pass that computes and
 * animates frames. A tab closed while others stay open remains in both arrays until its slide
 * ends, so model and array indexes can differ and have to be converted. Frames are measured from
 * the strip's bottom left and flipped when applied to a widget.
 */
#include "tabstrip/HBTabStripController.h"

#include "platform/MainQueue.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBTabContents.h"
#include "tabs/HBTabContentsController.h"
#include "tabs/HBTabNotifications.h"
#include "tabs/HBTabStripModel.h"
#include "tabstrip/HBTabStripDragController.h"
#include "tabstrip/HBTabStripView.h"
#include "tabstrip/HBTabView.h"
#include "tabs/HBUtil.h"
#include "tabstrip/NewTabButton.h"
#include "tabstrip/ThrobberView.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>

using namespace HBTabNotifications;

namespace {

constexpr double kNewTabButtonGap = 5;
constexpr double kNewTabButtonY = 3;
constexpr double kMiniTabGap = 3;
constexpr int kNewTabCommand = 34014;

bool isMainThread()
{
    return !qApp || QThread::currentThread() == qApp->thread();
}

struct LoadingImages {
    QImage waiting;
    QImage loading;
    QImage sad;
};

const LoadingImages& loadingImages()
{
    static const LoadingImages images = [] {
        LoadingImages loaded{HBUtil::imageInAppOrHBFrameworkNamed(QStringLiteral("throbber_waiting")),
                             HBUtil::imageInAppOrHBFrameworkNamed(QStringLiteral("throbber")),
                             HBUtil::imageInAppOrHBFrameworkNamed(QStringLiteral("sadfavicon"))};
        Q_ASSERT_X(!loaded.waiting.isNull() && !loaded.loading.isNull() && !loaded.sad.isNull(),
                   "HBTabStripController", "a loading image is missing from the resources");
        return loaded;
    }();
    return images;
}

std::shared_ptr<HBTabContents> contentsOf(const QVariant& value)
{
    return value.value<std::shared_ptr<HBTabContents>>();
}

}  // namespace

HBTabStripController::HBTabStripController(HBTabStripView* view, QWidget* switchView,
                                           const std::shared_ptr<HBBrowser>& browser)
    : m_tabStripView(view), m_switchView(switchView), m_browser(browser)
{
    Q_ASSERT(view && switchView && browser);
    HBTabStripModel* tabModel = browser->tabStripModel();
    m_modelIdentity = tabModel;

    auto& center = orlo::NotificationCenter::defaultCenter();
    auto observe = [&](const QString& name, std::function<void(const QVariantMap&)> handler) {
        // Each handler captures this, so the tokens are stored in the strip and dropped first in
        // its destructor.
        m_modelTokens.push_back(center.addObserver(name, tabModel, [this, handler](const orlo::Notification& n) {
            // Only this strip's model.
            if (n.object == m_modelIdentity)
                handler(n.userInfo);
        }));
    };
    observe(HBTabInsertedNotification, [this](const QVariantMap& u) {
        tabInsertedWithContents(contentsOf(u.value(HBTabContentsUserInfoKey)), u.value(HBTabIndexUserInfoKey).toInt(),
                                u.value(HBTabForegroundUserInfoKey).toBool());
    });
    observe(HBTabSelectedNotification, [this](const QVariantMap& u) {
        tabSelectedWithContents(contentsOf(u.value(HBTabNewContentsUserInfoKey)),
                                contentsOf(u.value(HBTabContentsUserInfoKey)), u.value(HBTabIndexUserInfoKey).toInt(),
                                u.value(HBTaUserGestureUserInfoKey).toBool());
    });
    observe(HBTabChangedNotification, [this](const QVariantMap& u) {
        tabChangedWithContents(contentsOf(u.value(HBTabContentsUserInfoKey)), u.value(HBTabIndexUserInfoKey).toInt(),
                               u.value(HBTaOptionsInfoKey).toInt());
    });
    observe(HBTabDetachedNotification, [this](const QVariantMap& u) {
        tabDetachedWithContents(contentsOf(u.value(HBTabContentsUserInfoKey)), u.value(HBTabIndexUserInfoKey).toInt());
    });
    observe(HBTabMovedNotification, [this](const QVariantMap& u) {
        tabMovedWithContents(contentsOf(u.value(HBTabContentsUserInfoKey)), u.value(HBTabIndexUserInfoKey).toInt(),
                             u.value(HBTabToIndexUserInfoKey).toInt());
    });
    observe(HBTabMiniStateChangedNotification, [this](const QVariantMap& u) {
        tabMiniStateChangedWithContents(contentsOf(u.value(HBTabContentsUserInfoKey)),
                                        u.value(HBTabIndexUserInfoKey).toInt());
    });

    m_dragController = std::make_unique<HBTabStripDragController>(this);
    m_defaultFavIcon = HBUtil::imageInAppOrHBFrameworkNamed(QStringLiteral("ZQTabsImageNameAddTabsIcon"));
    m_normalImage = m_defaultFavIcon;
    m_hoverImage = m_defaultFavIcon;
    m_indentForControls = defaultIndentForControls();

    m_newTabButton = view->addTabButton();
    if (m_newTabButton) {
        addSubviewToPermanentList(m_newTabButton);
        m_newTabButton->setTag(kNewTabCommand);
        // Its key, Ctrl+T, is the menu bar's New Tab.
        m_newTabButton->setImage(m_normalImage);
        m_newTabButton->setAlternateImage(QImage());
        m_newTabButton->setMouseTracking(true);
        m_newTabButton->installEventFilter(this);
        m_newTabButton->setAccessibleDescription(tr("New tab"));
        m_newTabButton->setAccessibleName(tr("New tab"));
        // The command goes to the browser of the button's window.
        connect(m_newTabButton, &QAbstractButton::clicked, this, [this] {
            if (const std::shared_ptr<HBBrowser> owner = m_browser.lock())
                owner->executeCommand(kNewTabCommand);
        });
    }
    m_newTabButtonShowingHoverImage = false;

    m_dragBlockingView = new QWidget(view);
    m_dragBlockingView->setObjectName(QStringLiteral("TabStripControllerDragBlockingView"));
    // Draws nothing; presses between tabs reach the strip itself, which never moves the window.
    m_dragBlockingView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragBlockingView->setGeometry(0, 0, 0, 0);
    addSubviewToPermanentList(m_dragBlockingView);
    regenerateSubviewList();

    connect(view, &HBTabStripView::frameChanged, this, &HBTabStripController::tabViewFrameChanged);
    view->installEventFilter(this);
    // With the mouse already over the strip when it's built, no Enter event need follow, so the
    // inside state is set by hand.
    if (view->rect().contains(view->mapFromGlobal(QCursor::pos())) && view->isVisible()) {
        setTabTrackingAreasEnabled(true);
        m_mouseInside = true;
    }

    // The model may hold tabs already, and no insert notification will come for those. They're
    // added in order, so each array index matches its model index. Widths are computed from the
    // model's full count from the first pass on, so early tabs already get their share for the
    // whole row.
    for (int32_t i = 0; i < tabModel->count(); ++i)
        tabInsertedWithContents(tabModel->tabContentsAtIndex(i), i, false);
    // Selection comes after the fill because it looks the active tab up in the arrays. There are
    // no earlier contents to resign, hence the null.
    if (const std::shared_ptr<HBTabContents> active = tabModel->activeTabContents())
        tabSelectedWithContents(active, nullptr, tabModel->activeIndex(), false);
    if (tabModel->count() > 0) {
        QPointer<HBTabStripController> self(this);
        orlo::MainQueue::async([self] {
            if (self)
                self->layoutTabs();
        });
    }
}

HBTabStripController::~HBTabStripController()
{
    m_modelTokens.clear();
    for (auto& animation : m_animations) {
        if (animation)
            animation->stop();
    }
    for (auto& controller : m_tabArray)
        controller->setTarget(nullptr);
    if (m_tabStripView)
        m_tabStripView->removeEventFilter(this);
}

HBTabStripModel* HBTabStripController::model() const
{
    const std::shared_ptr<HBBrowser> owner = m_browser.lock();
    return owner ? owner->tabStripModel() : nullptr;
}

// Flips a frame measured from the strip's bottom left into Qt's top-left coordinates and rounds to
// whole pixels. In a strip 36 high, a frame at y 0 with height 30 lands at widget y 6 and reaches
// down to the bottom edge. stripFrame() is the reverse. A change in strip height therefore moves
// the widget rectangle though the stored frame stays the same.
QRect HBTabStripController::widgetRect(const QRectF& frame) const
{
    const double stripHeight = m_tabStripView ? m_tabStripView->height() : 0;
    return QRect(int(std::lround(frame.x())), int(std::lround(stripHeight - frame.y() - frame.height())),
                 int(std::lround(frame.width())), int(std::lround(frame.height())));
}

QRectF HBTabStripController::stripFrame(const QRect& rect) const
{
    const double stripHeight = m_tabStripView ? m_tabStripView->height() : 0;
    return QRectF(rect.x(), stripHeight - rect.y() - rect.height(), rect.width(), rect.height());
}

bool HBTabStripController::isWindowVisible() const
{
    return m_tabStripView && m_tabStripView->window() && m_tabStripView->window()->isVisible();
}

void HBTabStripController::layoutTabs()
{
    layoutTabsWithAnimation(m_initialLayoutComplete, true);
}

void HBTabStripController::layoutTabsWithoutAnimation()
{
    layoutTabsWithAnimation(false, true);
}

void HBTabStripController::tabViewFrameChanged()
{
    layoutTabsWithAnimation(false, false);
}

void HBTabStripController::stopAnimation(QWidget* view)
{
    if (QPointer<QPropertyAnimation> running = m_animations.take(view)) {
        running->stop();
        running->deleteLater();
    }
}

void HBTabStripController::applyFrame(QWidget* view, const QRectF& frame, bool animate, int durationMs)
{
    // A running slide of this view ends first, or two animations would write the same geometry.
    // The new one starts from the current geometry, so a tab redirected halfway goes on from where
    // it is instead of jumping.
    stopAnimation(view);
    const QRect target = widgetRect(frame);
    if (!animate || durationMs <= 0) {
        view->setGeometry(target);
        return;
    }
    auto* animation = new QPropertyAnimation(view, "geometry", view);
    animation->setDuration(durationMs);
    animation->setStartValue(view->geometry());
    animation->setEndValue(target);
    m_animations.insert(view, animation);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// One left-to-right pass: it works out the width that ordinary tabs share, walks the array with a
// running offset, opens a gap for the placeholder, and moves just the tabs whose target or
// geometry is off. Closing tabs are skipped and keep the course of their own slide. With an empty
// array it returns before marking the first layout as done.
void HBTabStripController::layoutTabsWithAnimation(bool animate, bool regenerateSubviews)
{
    Q_ASSERT_X(isMainThread(), "HBTabStripController", "layout off the main thread");
    if (m_tabArray.empty() || !m_tabStripView)
        return;
    if (regenerateSubviews)
        regenerateSubviewList();

    const bool visible = isWindowVisible();
    const bool animated = animate && visible;
    const double stripWidth = m_tabStripView->width();
    double availableWidth;
    // During rapid closing the frozen right edge from closeTab() replaces the strip's width. Both
    // are positions measured from the strip's left edge, which is why the indent is still
    // subtracted below.
    if (inRapidClosureMode())
        availableWidth = m_availableResizeWidth;
    else
        availableWidth = stripWidth - (m_newTabButton ? m_newTabButton->width() + kNewTabButtonGap : kNewTabButtonGap);

    double offset = m_indentForControls;
    const int miniTabs = numberOfOpenMiniTabs();
    const int nonMiniTabs = numberOfOpenNonMiniTabs();
    double nonMiniWidth = 0;
    double fraction = 0;
    if (nonMiniTabs > 0) {
        double space = availableWidth - offset;
        if (miniTabs > 0)
            space -= kMiniTabGap;
        space -= miniTabs * HBTabController::miniTabWidth();
        // Example: 967 available with an indent of 10 leaves 957; five equal tabs get 191.4 each,
        // kept as a whole width of 191 and a fraction of 0.4. With a fixed home tab its 44 comes
        // off first and the other four share 913, or 228.25 each, which the clamp cuts to 200.
        // Asking for at least two tabs keeps the divisor from being zero.
        double width = m_isHomeFixWidth && nonMiniTabs >= 2
                           ? (space - HBTabController::homeTabWidth()) / (nonMiniTabs - 1)
                           : space / nonMiniTabs;
        width = std::min(width, HBTabController::maxTabWidth());
        width = std::max(width, HBTabController::minTabWidth());
        nonMiniWidth = std::floor(width);
        fraction = width - nonMiniWidth;
    }

    // The last tab that takes a share of the width, for the final rounding.
    const HBTabController* lastNonMini = nullptr;
    for (const auto& controller : m_tabArray) {
        if (!m_closingControllers.contains(controller.get()) && controller->tabView() != m_placeholderTab &&
            !controller->isMini())
            lastNonMini = controller.get();
    }

    const double tabHeight = defaultTabHeight() + 1;
    const bool hasPlaceholder = !m_placeholderTab.isNull();
    bool gapOpened = false;
    bool previousWasMini = false;
    double fractionSum = 0;
    QRectF unionFrame;

    for (size_t i = 0; i < m_tabArray.size(); ++i) {
        HBTabController* controller = m_tabArray[i].get();
        if (m_closingControllers.contains(controller))
            continue;
        HBTabView* view = controller->tabView();
        QRectF frame = stripFrame(view->geometry());
        frame.setHeight(tabHeight);
        frame.moveTop(0);
        frame.moveLeft(offset);
        // A hidden view marks a tab that no pass has placed yet, because newTab() hides the view
        // it makes. The flag is read before show(), which would erase the sign.
        const bool isNew = view->isHidden();
        if (isNew)
            view->show();

        // The placeholder tab takes its x from the placeholder frame, keeps its own width, isn't
        // animated and doesn't advance the offset.
        if (view == m_placeholderTab) {
            frame.moveLeft(m_placeholderFrame.x());
            applyFrame(view, frame, false, 0);
            m_targetFrames.insert(view, frame);
            continue;
        }

        // The gap opens once, before the first tab whose middle lies right of the placeholder's
        // left edge. With the placeholder at x 150 and 100 wide, a tab due at 100 with width 100
        // has its middle at 150 and stays; the next, due at 200, moves to 300.
        if (hasPlaceholder && !gapOpened && offset + view->width() / 2.0 > m_placeholderFrame.x()) {
            offset += m_placeholderFrame.width();
            frame.moveLeft(offset);
            gapOpened = true;
        }

        const bool mini = controller->isMini();
        double width;
        if (!mini) {
            width = nonMiniWidth;
            if (i == 0 && controller->isHome() && m_isHomeFixWidth) {
                // The fixed home tab takes no share of the remainder.
                width = HBTabController::homeTabWidth();
            } else {
                // Spreads the lost fractions over the row. At 191 plus 0.4 the running sum goes
                // 0.4, 0.8, 1.2 (back to 0.2), 0.6, 1.0, so the third and fifth tabs get 192 and
                // the five add up to 957. The check on the last tab catches a sum that
                // floating-point error left just short of 1.
                fractionSum += fraction;
                if (fractionSum >= 1) {
                    fractionSum -= 1;
                    width += 1;
                }
                if (controller == lastNonMini && fractionSum > 0.5)
                    width += 1;
            }
        } else {
            width = controller->isApp() ? HBTabController::appTabWidth() : HBTabController::miniTabWidth();
        }
        if (controller->isActive())
            width = std::max(width, HBTabController::minActiveTabWidth());
        frame.setWidth(width);

        // The gap between the mini tabs and the ordinary ones is added once, at the border. The
        // frame has its x already, so both the offset and the frame have to move.
        if (previousWasMini && !mini) {
            offset += kMiniTabGap;
            frame.moveLeft(frame.x() + kMiniTabGap);
        }
        previousWasMini = mini;

        if (isNew && animated) {
            // A new tab starts one tab height below its place, as y grows upward here. A tab
            // dropped from a drag starts from its drop frame instead; that frame is cleared at
            // once so the next new tab doesn't start there too.
            QRectF start = frame.translated(0, -frame.height());
            if (!m_droppedTabFrame.isEmpty()) {
                start = m_droppedTabFrame;
                m_droppedTabFrame = QRectF();
            }
            stopAnimation(view);
            view->setGeometry(widgetRect(start));
        }

        // The recorded target decides whether a new slide starts, because a tab in mid-slide is
        // away from its target all the time. An unchanged target leaves the running slide alone
        // instead of restarting it. With the same target but no slide, the widget is set straight,
        // as after a change of the strip's height.
        const auto recorded = m_targetFrames.constFind(view);
        if (recorded == m_targetFrames.constEnd() || *recorded != frame || view->geometry() != widgetRect(frame)) {
            if (recorded == m_targetFrames.constEnd() || *recorded != frame)
                applyFrame(view, frame, animated, kAnimationMs);
            else if (!m_animations.value(view))
                view->setGeometry(widgetRect(frame));
            m_targetFrames.insert(view, frame);
        }
        unionFrame = unionFrame.isNull() ? frame : unionFrame.united(frame);
        offset += width;
    }

    if (m_newTabButton) {
        if (m_forceNewTabButtonHidden) {
            m_newTabButton->hide();
        } else {
            QRectF buttonFrame = stripFrame(m_newTabButton->geometry());
            const double placeholderRight = m_placeholderFrame.isNull() ? 0 : m_placeholderFrame.right();
            // The button follows the last tab or the placeholder, whichever reaches further right,
            // so a tab dragged past the end doesn't cover it.
            buttonFrame.moveLeft(std::max(placeholderRight, offset) + kNewTabButtonGap);
            buttonFrame.moveTop(kNewTabButtonY);
            m_newTabButton->setVisible(!m_tabContentsArray.empty());
            if (buttonFrame != m_newTabTargetFrame || m_newTabButton->geometry() != widgetRect(buttonFrame)) {
                setNewTabButtonHoverState(m_newTabButton->pointIsOverButton(mouseLocationInStrip()));
                if (animated) {
                    // Jumps right at once, slides left.
                    const bool movesLeft = buttonFrame.x() < m_newTabTargetFrame.x();
                    applyFrame(m_newTabButton, buttonFrame, true, movesLeft ? kAnimationMs : 0);
                } else {
                    applyFrame(m_newTabButton, buttonFrame, false, 0);
                }
                m_newTabTargetFrame = buttonFrame;
            }
        }
    }

    m_dragBlockingView->setGeometry(widgetRect(unionFrame));
    m_initialLayoutComplete = true;
}

// Puts a new last tab beside its neighbour before the usual pass runs. The +1 is needed because
// QRect::right() is the last column inside the rectangle: a neighbour at x 100 with width 50 gives
// 149, and the new tab goes to 150.
void ZQTabStripController::layoutTabs()
{
    const int count = viewsCount();
    if (count >= 2) {
        HBTabView* last = viewAtIndex(count - 1);
        HBTabView* before = viewAtIndex(count - 2);
        if (last && before && last->isHidden() && last->x() == 0)
            last->move(before->geometry().right() + 1, last->y());
    }
    HBTabStripController::layoutTabs();
}

// Rebuilds the stacking order by raising views from bottom to top: the permanent views, then the
// tabs from last to first, then the active tab. So an inactive tab lies above the inactive one to
// its right, and the active tab lies on top. Hover tracking is off while the views are restacked
// and comes back only with the mouse inside.
void HBTabStripController::regenerateSubviewList()
{
    setTabTrackingAreasEnabled(false);
    for (const QPointer<QWidget>& view : m_permanentSubviews) {
        if (view)
            view->raise();
    }
    HBTabView* active = activeTabView();
    int activeCount = 0;
    for (auto it = m_tabArray.rbegin(); it != m_tabArray.rend(); ++it) {
        HBTabView* view = (*it)->tabView();
        if (view == active) {
            ++activeCount;
            continue;
        }
        view->setParent(m_tabStripView);
        view->raise();
    }
    Q_ASSERT_X(activeCount <= 1, "HBTabStripController", "more than one active tab");
    if (active) {
        active->setParent(m_tabStripView);
        active->raise();
    }
    if (m_mouseInside)
        setTabTrackingAreasEnabled(true);
}

void HBTabStripController::addSubviewToPermanentList(QWidget* view)
{
    if (view)
        m_permanentSubviews.append(view);
}

int HBTabStripController::numberOfOpenTabs() const
{
    HBTabStripModel* tabModel = model();
    return tabModel ? tabModel->count() : 0;
}

int HBTabStripController::numberOfOpenMiniTabs() const
{
    HBTabStripModel* tabModel = model();
    // Relies on the model keeping its mini tabs in front of the others: then the index of the
    // first ordinary tab is also the number of mini tabs.
    return tabModel ? tabModel->indexOfFirstNonMiniTab() : 0;
}

int HBTabStripController::numberOfOpenNonMiniTabs() const
{
    return numberOfOpenTabs() - numberOfOpenMiniTabs();
}

HBTabView* HBTabStripController::viewAtIndex(int index) const
{
    if (index < 0 || index >= int(m_tabArray.size()))
        return nullptr;
    return m_tabArray[size_t(index)]->tabView();
}

HBTabController* HBTabStripController::tabControllerAt(int index) const
{
    if (index < 0 || index >= int(m_tabArray.size()))
        return nullptr;
    return m_tabArray[size_t(index)].get();
}

HBTabView* HBTabStripController::activeTabView() const
{
    HBTabStripModel* tabModel = model();
    if (!tabModel || tabModel->activeIndex() < 0)
        return nullptr;
    return viewAtIndex(indexFromModelIndex(tabModel->activeIndex()));
}

HBTabContentsController* HBTabStripController::activeTabContentsController() const
{
    HBTabStripModel* tabModel = model();
    if (!tabModel || tabModel->activeIndex() < 0)
        return nullptr;
    const int index = indexFromModelIndex(tabModel->activeIndex());
    if (index < 0 || index >= int(m_tabContentsArray.size()))
        return nullptr;
    return m_tabContentsArray[size_t(index)].get();
}

// Turns a model index into an array index by stepping over closing tabs. For the array A, B
// (closing), C, model index 1 becomes 2: A is passed, B raises the index to 2, and C matches. The
// result can equal the array's size, which is right for an insert at the end but has to be
// range-checked before it is used for access.
int HBTabStripController::indexFromModelIndex(int index) const
{
    Q_ASSERT(index >= 0);
    if (index < 0)
        return index;
    int i = 0;
    for (const auto& controller : m_tabArray) {
        // Has to come before the comparison, or the closing tab itself could match.
        if (m_closingControllers.contains(controller.get()))
            ++index;
        if (i == index)
            break;
        ++i;
    }
    return index;
}

// The reverse of indexFromModelIndex(): only open tabs are counted, and a closing or unknown view
// gives -1. A late click on a tab that is sliding away thus isn't taken for one on its neighbour.
int HBTabStripController::modelIndexForTabView(const QWidget* view) const
{
    int index = 0;
    for (const auto& controller : m_tabArray) {
        if (m_closingControllers.contains(controller.get()))
            continue;
        if (controller->tabView() == view)
            return index;
        ++index;
    }
    return -1;
}

int HBTabStripController::modelIndexForContentsView(const QWidget* view) const
{
    int index = 0;
    for (size_t i = 0; i < m_tabArray.size(); ++i) {
        if (m_closingControllers.contains(m_tabArray[i].get()))
            continue;
        HBTabContentsController* contents = m_tabContentsArray[i].get();
        if (contents && contents->isViewLoaded() && contents->view() == view)
            return index;
        ++index;
    }
    return -1;
}

bool HBTabStripController::isTabFullyVisible(const HBTabView* view) const
{
    const QRectF frame = stripFrame(view->geometry());
    return frame.x() >= m_indentForControls && frame.right() <= m_tabStripView->width();
}

int HBTabStripController::stripIndexOfController(const HBTabController* controller) const
{
    for (size_t i = 0; i < m_tabArray.size(); ++i) {
        if (m_tabArray[i].get() == controller)
            return int(i);
    }
    return -1;
}

int HBTabStripController::stripIndexOfContents(const HBTabContents* contents) const
{
    for (size_t i = 0; i < m_tabContentsArray.size(); ++i) {
        if (m_tabContentsArray[i]->contents().get() == contents)
            return int(i);
    }
    return -1;
}

void HBTabStripController::selectTab(HBTabView* view)
{
    HBTabStripModel* tabModel = model();
    const int index = modelIndexForTabView(view);
    if (tabModel && tabModel->containsIndex(index))
        tabModel->selectTabContentsAtIndex(index, true);
}

void HBTabStripController::closeTab(HBTabView* view)
{
    if (m_hoveredTab == view)
        m_hoveredTab = nullptr;
    HBTabStripModel* tabModel = model();
    const int index = modelIndexForTabView(view);
    if (!tabModel || !tabModel->containsIndex(index))
        return;
    const int openTabs = numberOfOpenTabs();
    // The last tab isn't taken out of the model here. The window is asked to close instead, and
    // the tab stays if the window refuses.
    if (openTabs < 2) {
        if (QWidget* top = m_tabStripView ? m_tabStripView->window() : nullptr)
            top->close();
        return;
    }
    // Freeze the width the tabs share, so the next tab's close button comes to rest under the
    // mouse. Closing tabs are skipped: their frames no longer count.
    std::vector<HBTabView*> open;
    for (const auto& controller : m_tabArray) {
        if (!m_closingControllers.contains(controller.get()))
            open.push_back(controller->tabView());
    }
    // The target frame is preferred because tabs may still be sliding from the previous close; the
    // widget's geometry would freeze a passing position.
    auto rightEdge = [this](HBTabView* tab) {
        const std::optional<QRectF> target = targetFrame(tab);
        return target ? target->right() : stripFrame(tab->geometry()).right();
    };
    // Take five tabs 100 wide with no indent. Closing the fifth freezes 500, so the four left grow
    // to 125 and the last one still ends at 500. Closing an earlier one freezes 400, the fourth
    // tab's edge, so the four left stay 100 wide and the next one moves under the mouse.
    if (index == openTabs - 1)
        m_availableResizeWidth = rightEdge(open.back());
    else
        m_availableResizeWidth = rightEdge(open[open.size() - 2]);
    // The width is set before this call, as a detach handled during it already lays out the strip.
    tabModel->closeTabContentsAtIndex(index, HBTabCloseTypes::UserGesture | HBTabCloseTypes::CreateHistoricalTab);
}

void HBTabStripController::commandDispatch(int command, HBTabController* controller)
{
    HBTabStripModel* tabModel = model();
    const int index = controller ? modelIndexForTabView(controller->tabView()) : -1;
    if (tabModel && tabModel->containsIndex(index))
        tabModel->executeContextMenuCommand(index, command);
}

bool HBTabStripController::isCommandEnabled(int command, HBTabController* controller) const
{
    HBTabStripModel* tabModel = model();
    const int index = controller ? modelIndexForTabView(controller->tabView()) : -1;
    return tabModel && tabModel->containsIndex(index) && tabModel->isContextMenuCommandEnabled(index, command);
}

void HBTabStripController::setShowsNewTabButton(bool shows)
{
    if (m_forceDisableNewTabButton || shows == showsNewTabButton())
        return;
    m_forceNewTabButtonHidden = !shows;
    if (m_newTabButton)
        m_newTabButton->setVisible(shows);
}

bool HBTabStripController::showsNewTabButton() const
{
    if (m_forceDisableNewTabButton || m_forceNewTabButtonHidden)
        return false;
    return !m_newTabButton.isNull();
}

void HBTabStripController::setDisableNewTabButton(bool disable)
{
    if (disable == m_forceDisableNewTabButton)
        return;
    m_forceDisableNewTabButton = disable;
    // Disabling and enabling also overwrite the hidden flag, so enabling shows the button even if
    // setShowsNewTabButton(false) came before.
    m_forceNewTabButtonHidden = disable;
    if (m_newTabButton)
        m_newTabButton->setVisible(!disable);
}

// A null tab ends the gap. The stacking order is left as it is, since only positions change.
void HBTabStripController::insertPlaceholderForTab(HBTabView* tab, const QRectF& frame)
{
    m_placeholderTab = tab;
    m_placeholderFrame = tab ? frame : QRectF();
    layoutTabsWithAnimation(m_initialLayoutComplete, false);
}

// Counts the open tabs that begin left of the placeholder, leaving out the placeholder tab itself.
// With others at 0, 100 and 200 and the placeholder at 150, the answer is 2. As the dragged tab
// isn't counted, the number is its place after the move.
int HBTabStripController::indexOfPlaceholder() const
{
    int index = 0;
    for (const auto& controller : m_tabArray) {
        if (m_closingControllers.contains(controller.get()))
            continue;
        HBTabView* view = controller->tabView();
        if (view == m_placeholderTab)
            continue;
        if (m_placeholderFrame.x() <= stripFrame(view->geometry()).x())
            break;
        ++index;
    }
    return index;
}

void HBTabStripController::moveTabFromIndex(int from)
{
    const int to = indexOfPlaceholder();
    // Nothing takes the home tab's place at index 0.
    if (HBTabStripModel* tabModel = model(); tabModel && to > 0)
        tabModel->moveTabContentsAtIndex(from, to, true);
}

void HBTabStripController::dropTabContents(const std::shared_ptr<HBTabContents>& contents, const QRectF& frame,
                                           bool pinned)
{
    zq_dropTabContents(contents, frame, pinned, indexOfPlaceholder());
}

void HBTabStripController::zq_dropTabContents(const std::shared_ptr<HBTabContents>& contents, const QRectF& frame,
                                              bool pinned, int index)
{
    HBTabStripModel* tabModel = model();
    if (!tabModel || !contents)
        return;
    // Set before the insert, because the layout that follows takes it as the tab's starting frame.
    m_droppedTabFrame = frame;
    // Index 0 is kept for the home tab, so a drop there goes to 1. The min() below brings that
    // back to 0 in an empty model and caps a larger index at the end.
    const int at = index <= 0 ? 1 : index;
    tabModel->insertTabContents(contents, std::min<int>(at, tabModel->count()),
                                HBTabAddTypes::Foreground | (pinned ? HBTabAddTypes::Pinned : 0));
}

void HBTabStripController::setFrameOfActiveTab(const QRectF& frame)
{
    if (HBTabView* view = activeTabView()) {
        // The frame is recorded as the target too, so closeTab() reads it, and the next layout
        // pass, on computing another one, moves the tab from here to its place.
        m_targetFrames.insert(view, frame);
        stopAnimation(view);
        view->setGeometry(widgetRect(frame));
    }
}

std::unique_ptr<HBTabController> HBTabStripController::newTab()
{
    auto controller = std::make_unique<HBTabController>();
    controller->setTarget(this);
    controller->setAction(&HBTabControllerTarget::selectTab);
    controller->tabView()->setParent(m_tabStripView);
    controller->tabView()->hide();
    return controller;
}

void HBTabStripController::setTabTitle(HBTabController* controller, const std::shared_ptr<HBTabContents>& contents)
{
    if (!contents) {
        controller->setTitle(QString());
        return;
    }
    // The title without its path extension.
    QString title = contents->title();
    // The dot counts only inside the last path part and not as its first character:
    // "docs/report.pdf" becomes "docs/report", while ".profile" and "docs/.env" stay whole, as
    // does "v1.2/readme".
    const qsizetype slash = title.lastIndexOf('/');
    const qsizetype dot = title.lastIndexOf('.');
    if (dot > 0 && dot > slash + 1)
        title.truncate(dot);
    controller->setTitle(title);
}

void HBTabStripController::tabInsertedWithContents(const std::shared_ptr<HBTabContents>& contents, int modelIndex,
                                                   bool foreground)
{
    Q_ASSERT(modelIndex >= 0 && contents);
    HBTabStripModel* tabModel = model();
    const std::shared_ptr<HBBrowser> owner = m_browser.lock();
    if (!contents || !tabModel || !owner || !tabModel->containsIndex(modelIndex))
        return;
    // Both arrays get their entry at the same index, and the rest of the class relies on one index
    // serving both. It is worked out once, before either array grows.
    const int index = indexFromModelIndex(modelIndex);
    m_tabContentsArray.insert(m_tabContentsArray.begin() + index, owner->createTabContentsControllerWithContents(contents));

    std::unique_ptr<HBTabController> controller = newTab();
    controller->setIsHome(contents->isHome());
    controller->setIsNewTab(contents->isNewTab());
    controller->setNotFirstHome(modelIndex != 0 || contents->isNewTab());
    controller->setMini(tabModel->isMiniTabAtIndex(modelIndex));
    controller->setPinned(tabModel->isTabPinnedAtIndex(modelIndex));
    controller->setApp(tabModel->isAppTabAtIndex(modelIndex));
    HBTabController* made = controller.get();
    m_tabArray.insert(m_tabArray.begin() + index, std::move(controller));
    watchTabView(made->tabView(), true);

    // Rises into place from below.
    QWidget* view = made->tabView();
    view->move(view->x(), view->y() + int(defaultTabHeight()));
    setTabTitle(made, contents);

    // Drops the frozen width, so that a new tab makes the row spread over the full strip again.
    m_availableResizeWidth = -1;
    // A foreground tab is left for tabSelectedWithContents() to lay out, so its entry slide starts
    // with the selection already set.
    if (!foreground)
        layoutTabs();
    updateFavIconForContents(contents, modelIndex);
    orlo::NotificationCenter::defaultCenter().post(kTabStripNumberOfTabsChanged, this);
}

void HBTabStripController::tabSelectedWithContents(const std::shared_ptr<HBTabContents>& newContents,
                                                   const std::shared_ptr<HBTabContents>& oldContents, int modelIndex,
                                                   bool)
{
    HBTabStripModel* tabModel = model();
    if (!tabModel || !tabModel->containsIndex(modelIndex))
        return;
    // Contents that have left the model get no resign call, though their tab may still be in the
    // array while it slides away.
    if (oldContents && tabModel->indexOfTabContents(oldContents.get()) >= 0) {
        const int oldIndex = stripIndexOfContents(oldContents.get());
        if (oldIndex >= 0)
            m_tabContentsArray[size_t(oldIndex)]->willResignActiveTab();
    }
    const int activeIndex = indexFromModelIndex(modelIndex);
    for (size_t i = 0; i < m_tabArray.size(); ++i)
        m_tabArray[i]->setActive(int(i) == activeIndex);
    if (activeIndex >= 0 && activeIndex < int(m_tabContentsArray.size()))
        m_tabContentsArray[size_t(activeIndex)]->willBecomeActiveTab();
    layoutTabs();
    swapInTabAtIndex(modelIndex);

    if (newContents) {
        // The new contents take over the visibility of the old, which is why this has to run
        // before the old are set invisible. With no old contents they start out invisible.
        newContents->setVisible(oldContents ? oldContents->isVisible() : false);
        newContents->setActive(true);
    }
    if (oldContents && oldContents != newContents) {
        oldContents->setVisible(false);
        oldContents->setActive(false);
    }
}

void HBTabStripController::swapInTabAtIndex(int modelIndex)
{
    HBTabStripModel* tabModel = model();
    Q_ASSERT(tabModel && tabModel->containsIndex(modelIndex));
    if (!m_switchView || !tabModel || !tabModel->containsIndex(modelIndex))
        return;
    const int index = indexFromModelIndex(modelIndex);
    if (index < 0 || index >= int(m_tabContentsArray.size()))
        return;
    HBTabContentsController* controller = m_tabContentsArray[size_t(index)].get();
    QWidget* view = controller->view();
    auto* layout = qobject_cast<QVBoxLayout*>(m_switchView->layout());
    if (!layout) {
        layout = new QVBoxLayout(m_switchView);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    view->setGeometry(m_switchView->rect());
    controller->ensureContentsVisible();
    // The former view is taken out of the layout and hidden but not deleted, so it can be shown
    // again on a later switch.
    if (m_shownContentsView && m_shownContentsView != view) {
        layout->removeWidget(m_shownContentsView);
        m_shownContentsView->hide();
    }
    if (m_shownContentsView != view) {
        view->setParent(m_switchView);
        layout->addWidget(view);
        view->show();
        m_shownContentsView = view;
    }
}

void HBTabStripController::tabChangedWithContents(const std::shared_ptr<HBTabContents>& contents, int modelIndex,
                                                  int changeType)
{
    HBTabStripModel* tabModel = model();
    // A change type of 1 is ignored, 0 refreshes the icon and the contents but not the title, and
    // any other value refreshes all three.
    if (changeType == 1 || !tabModel || !tabModel->containsIndex(modelIndex))
        return;
    const int index = indexFromModelIndex(modelIndex);
    if (index < 0 || index >= int(m_tabArray.size()))
        return;
    if (changeType != 0)
        setTabTitle(m_tabArray[size_t(index)].get(), contents);
    updateFavIconForContents(contents, modelIndex);
    m_tabContentsArray[size_t(index)]->tabDidChange(contents);
}

void HBTabStripController::tabMovedWithContents(const std::shared_ptr<HBTabContents>& contents, int from, int to)
{
    const int fromIndex = indexFromModelIndex(from);
    const int toIndex = indexFromModelIndex(to);
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= int(m_tabArray.size()) || toIndex >= int(m_tabArray.size()))
        return;
    // The entry is taken out and then put in at its final index, so no correction for the gap is
    // needed. Moving A in A, B, C, D from 0 to 2 leaves B, C, D and gives B, C, A, D. The same two
    // steps on both arrays keep them parallel.
    auto movedContents = std::move(m_tabContentsArray[size_t(fromIndex)]);
    m_tabContentsArray.erase(m_tabContentsArray.begin() + fromIndex);
    m_tabContentsArray.insert(m_tabContentsArray.begin() + toIndex, std::move(movedContents));
    auto movedTab = std::move(m_tabArray[size_t(fromIndex)]);
    m_tabArray.erase(m_tabArray.begin() + fromIndex);
    m_tabArray.insert(m_tabArray.begin() + toIndex, std::move(movedTab));
    HBTabStripModel* tabModel = model();
    // A move across the border between mini and ordinary tabs changes the tab's kind. That path
    // lays out the strip itself, so the layout isn't run twice.
    if (tabModel && tabModel->isMiniTabAtIndex(to) != m_tabArray[size_t(toIndex)]->isMini())
        tabMiniStateChangedWithContents(contents, to);
    else
        layoutTabs();
}

void HBTabStripController::tabMiniStateChangedWithContents(const std::shared_ptr<HBTabContents>& contents,
                                                           int modelIndex)
{
    HBTabStripModel* tabModel = model();
    if (!tabModel || !tabModel->containsIndex(modelIndex))
        return;
    const int index = indexFromModelIndex(modelIndex);
    if (index < 0 || index >= int(m_tabArray.size()))
        return;
    HBTabController* controller = m_tabArray[size_t(index)].get();
    controller->setMini(tabModel->isMiniTabAtIndex(modelIndex));
    controller->setPinned(tabModel->isTabPinnedAtIndex(modelIndex));
    controller->setApp(tabModel->isAppTabAtIndex(modelIndex));
    updateFavIconForContents(contents, modelIndex);
    layoutTabs();
}

void HBTabStripController::tabDetachedWithContents(const std::shared_ptr<HBTabContents>&, int modelIndex)
{
    // The tab isn't marked as closing yet, so the conversion still finds it; marking it first
    // would make the index skip to its neighbour.
    const int index = indexFromModelIndex(modelIndex);
    if (index < 0 || index >= int(m_tabArray.size()))
        return;
    HBTabController* controller = m_tabArray[size_t(index)].get();
    if (numberOfOpenTabs() > 0) {
        startClosingTabWithAnimation(controller);
        layoutTabs();
    } else {
        removeTab(controller);
    }
    orlo::NotificationCenter::defaultCenter().post(kTabStripNumberOfTabsChanged, this);
}

void HBTabStripController::startClosingTabWithAnimation(HBTabController* controller)
{
    Q_ASSERT_X(isMainThread(), "HBTabStripController", "close animation off the main thread");
    // From here on the tab is out of the index conversions and the layout, though it stays in both
    // arrays until the slide stops.
    m_closingControllers.insert(controller);
    HBTabView* view = controller->tabView();
    view->setClosing(true);
    if (m_hoveredTab == view)
        m_hoveredTab = nullptr;
    stopAnimation(view);
    // Animates only the position, down by the tab's own height, so the tab keeps its size as it
    // sinks out of the strip.
    auto* animation = new QPropertyAnimation(view, "pos", view);
    animation->setDuration(kAnimationMs);
    animation->setStartValue(view->pos());
    animation->setEndValue(view->pos() + QPoint(0, view->height()));
    m_animations.insert(view, animation);
    QPointer<HBTabStripController> strip(this);
    QPointer<HBTabController> closing(controller);
    // Finished or cut short, the tab leaves the strip once the slide stops.
    connect(animation, &QAbstractAnimation::stateChanged, this,
            [strip, closing, animation](QAbstractAnimation::State now, QAbstractAnimation::State) {
                if (now != QAbstractAnimation::Stopped || !strip || !closing)
                    return;
                // The animation deletes itself after stopping, so the queued call gets this value
                // instead of a pointer to it.
                const bool finished = animation->currentTime() >= animation->duration();
                // Queued, because removing the tab may destroy the view, which is the animation's
                // parent, while the animation is still sending its signal.
                QMetaObject::invokeMethod(
                    strip.data(),
                    [strip, closing, finished] {
                        if (strip && closing)
                            strip->animationDidStopForController(closing, finished);
                    },
                    Qt::QueuedConnection);
            });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void HBTabStripController::animationDidStopForController(HBTabController* controller, bool)
{
    if (!m_closingControllers.contains(controller))
        return;
    Q_ASSERT(controller->tabView()->isClosing());
    m_closingControllers.remove(controller);
    removeTab(controller);
}

void HBTabStripController::removeTab(HBTabController* controller)
{
    const int index = stripIndexOfController(controller);
    if (index < 0)
        return;
    HBTabView* view = controller->tabView();
    m_animations.remove(view);
    if (index < int(m_tabContentsArray.size())) {
        // The contents entry goes with the erase below, so the pointer to the view on show is
        // cleared first. Otherwise swapInTabAtIndex() would still treat that view as the one to
        // take out and hide.
        if (m_tabContentsArray[size_t(index)]->isViewLoaded() &&
            m_tabContentsArray[size_t(index)]->view() == m_shownContentsView)
            m_shownContentsView = nullptr;
        m_tabContentsArray.erase(m_tabContentsArray.begin() + index);
    }
    watchTabView(view, false);
    view->hide();
    controller->setTarget(nullptr);
    if (m_hoveredTab == view)
        m_hoveredTab = nullptr;
    m_targetFrames.remove(view);
    m_closingControllers.remove(controller);
    // This comes last because the array holds the controller that tabInsertedWithContents() moved
    // into it; neither controller nor view may be used after it.
    m_tabArray.erase(m_tabArray.begin() + index);
}

void HBTabStripController::watchTabView(HBTabView* view, bool watch)
{
    if (!view)
        return;
    if (watch) {
        view->installEventFilter(this);
        // The close button is a widget of its own with its own mouse events, so it needs tracking
        // and the filter too. Without them hover would stall while the mouse is over it.
        if (HoverCloseButton* close = view->closeButton()) {
            close->setMouseTracking(true);
            close->installEventFilter(this);
        }
    } else {
        view->removeEventFilter(this);
        if (HoverCloseButton* close = view->closeButton())
            close->removeEventFilter(this);
    }
}

QPoint HBTabStripController::mouseLocationInStrip() const
{
    return m_tabStripView ? m_tabStripView->mapFromGlobal(QCursor::pos()) : QPoint();
}

// Walks the children from the end, since Qt keeps siblings in stacking order with the topmost
// last, the order that regenerateSubviewList() sets. The first hit is thus the view the user sees.
// An empty spot gives the strip itself, and a point outside gives null.
QWidget* HBTabStripController::stripHitTest(const QPoint& point) const
{
    if (!m_tabStripView)
        return nullptr;
    const QObjectList& children = m_tabStripView->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        if (!child || child->isHidden())
            continue;
        // A tab decides by its own hitTest() instead of its bounding rectangle, and a miss goes on
        // to the views below it.
        if (auto* tab = qobject_cast<HBTabView*>(child)) {
            if (QWidget* hit = tab->hitTest(point))
                return hit;
            continue;
        }
        // It spans the whole row, so a gap between tabs would otherwise report this view instead
        // of the strip.
        if (child == m_dragBlockingView)
            continue;
        if (child->geometry().contains(point))
            return child;
    }
    return m_tabStripView->rect().contains(point) ? m_tabStripView.data() : nullptr;
}

void HBTabStripController::mouseEntered(const QPoint& point)
{
    m_mouseInside = true;
    setTabTrackingAreasEnabled(true);
    mouseMoved(point);
}

void HBTabStripController::mouseExited()
{
    m_mouseInside = false;
    setTabTrackingAreasEnabled(false);
    // Leaving the strip ends a run of quick closes; the layout at the end then spreads the tabs
    // over the full width.
    m_availableResizeWidth = -1;
    if (m_hoveredTab)
        m_hoveredTab->mouseExited();
    m_hoveredTab = nullptr;
    setNewTabButtonHoverState(false);
    layoutTabs();
}

void HBTabStripController::newTabButtonExited()
{
    setNewTabButtonHoverState(false);
}

void HBTabStripController::mouseMoved(const QPoint& point)
{
    QWidget* hit = stripHitTest(point);
    setNewTabButtonHoverState(qobject_cast<NewTabButton*>(hit) != nullptr);
    HBTabView* tab = qobject_cast<HBTabView*>(hit);
    // The hit may be a part of a tab, such as its close button; its parent is then the tab.
    if (!tab && hit)
        tab = qobject_cast<HBTabView*>(hit->parentWidget());
    // Enter and exit calls stay paired: the same tab gets only moves, and a change sends the exit
    // to the old tab before the enter to the new.
    if (tab == m_hoveredTab) {
        if (tab)
            tab->mouseMoved(tab->mapFromParent(point));
        return;
    }
    if (m_hoveredTab)
        m_hoveredTab->mouseExited();
    if (tab)
        tab->mouseEntered();
    m_hoveredTab = tab;
    // Clears the frozen width without a layout, so the tabs stay where they are until something
    // else lays out the strip.
    m_availableResizeWidth = -1;
}

void HBTabStripController::setTabTrackingAreasEnabled(bool enabled)
{
    for (const auto& controller : m_tabArray)
        controller->tabView()->setTrackingEnabled(enabled);
}

void HBTabStripController::setNewTabButtonHoverState(bool hovered)
{
    if (!m_newTabButton || hovered == m_newTabButtonShowingHoverImage)
        return;
    m_newTabButtonShowingHoverImage = hovered;
    m_newTabButton->setImage(hovered ? m_hoverImage : m_normalImage);
}

// Watches the strip, the new-tab button, the tabs and their close buttons, and returns false
// throughout so the watched widgets still get their events. Moves arrive from several widgets, so
// the global position is mapped to the strip to have one coordinate system.
bool HBTabStripController::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_tabStripView)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == m_tabStripView)
            mouseEntered(mouseLocationInStrip());
        break;
    case QEvent::Leave:
        if (watched == m_tabStripView)
            mouseExited();
        else if (watched == m_newTabButton)
            newTabButtonExited();
        break;
    case QEvent::MouseMove:
        if (m_mouseInside) {
            auto* move = static_cast<QMouseEvent*>(event);
            mouseMoved(m_tabStripView->mapFromGlobal(move->globalPosition().toPoint()));
        }
        break;
    default:
        break;
    }
    return false;
}

std::optional<QRectF> HBTabStripController::targetFrame(const HBTabView* view) const
{
    // No value means that the view hasn't been placed yet. The frame returned is where a sliding
    // tab is going, not where it is.
    const auto found = m_targetFrames.constFind(view);
    if (found == m_targetFrames.constEnd())
        return std::nullopt;
    return *found;
}

QWidget* HBTabStripController::iconImageViewForContents(const std::shared_ptr<HBTabContents>& contents) const
{
    const QImage icon = contents && !contents->icon().isNull() ? contents->icon() : m_defaultFavIcon;
    auto* view = new QLabel;
    view->setObjectName(QStringLiteral("tabIcon"));
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->resize(16, 16);
    view->setScaledContents(true);
    view->setPixmap(QPixmap::fromImage(icon));
    return view;
}

void HBTabStripController::updateFavIconForContents(const std::shared_ptr<HBTabContents>& contents, int modelIndex)
{
    if (!contents)
        return;
    const int index = indexFromModelIndex(modelIndex);
    if (index < 0 || index >= int(m_tabArray.size()))
        return;
    HBTabController* controller = m_tabArray[size_t(index)].get();
    const LoadingImages& images = loadingImages();

    bool iconWanted = contents->hasIcon() || controller->isMini();
    int state = HBTabController::LoadingDone;
    QImage throbber;
    // The first match wins: crashed before waiting, waiting before loading. A crash also forces an
    // icon, so that it shows on a tab that otherwise has none.
    if (contents->isCrashed()) {
        state = HBTabController::LoadingCrashed;
        iconWanted = true;
    } else if (contents->isWaitingForResponse()) {
        state = HBTabController::LoadingWaiting;
        throbber = images.waiting;
    } else if (contents->isLoading()) {
        state = HBTabController::Loading;
        throbber = images.loading;
    }

    // A throbber that already runs for the same state is left alone, or each update would start it
    // over. A tab that is done loading doesn't return here, because its icon may have changed
    // while the state stayed the same.
    if (state != controller->loadingState())
        controller->setLoadingState(state);
    else if (state != HBTabController::LoadingDone && (controller->iconView() != nullptr) == iconWanted)
        return;

    QWidget* iconView = nullptr;
    const QRect frame(0, 0, 16, 16);
    if (iconWanted) {
        if (state == HBTabController::LoadingDone) {
            iconView = iconImageViewForContents(contents);
        } else if (state == HBTabController::LoadingCrashed) {
            const QImage before = contents->icon().isNull() ? m_defaultFavIcon : contents->icon();
            iconView = ThrobberView::toastThrobberViewWithFrame(frame, before.scaled(16, 16), images.sad);
        } else {
            iconView = ThrobberView::filmstripThrobberViewWithFrame(frame, throbber);
        }
    }
    controller->setIconView(iconView);
}
