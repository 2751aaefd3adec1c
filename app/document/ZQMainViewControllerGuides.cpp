// The one-time guides over the document window: which guide, its targets, and the guide's reports.
#include "document/ZQMainViewController.h"

#include "ai/AINewConfigController.h"
#include "pages/ZQCropGuideView.h"
#include "pdfview/TPDFListView.h"
#include "search/ZQSearchGuideView.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "toolbar/ZQPDFSecToolbarController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "toolbar/ZQRightSideController.h"
#include "userfeedback/ZQBetaInvitation.h"
#include "userfeedback/ZQWhatsNewWindowController.h"

#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "platform/Document.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

constexpr int kOpenFileGuideDelayMs = 1000;
enum : int64_t { kGuideAIToolsItem = 6, kGuideCustomColor = 12, kGuideAITools = 13, kGuideOpenFile = 10, kGuideEdit = 14, kGuideCrop = 15, kGuideSearch = 16, kGuideProtect = 17,
                 kGuideTools = 18, kGuidePopup = 19 };

QRectF rectInWindow(const QWidget* widget)
{
    if (!widget || !widget->isVisible() || !widget->window())
        return QRectF();
    return QRectF(widget->mapTo(widget->window(), QPoint()), widget->size());
}

// The crop and search guides belong to their features; the guide window hosts them.
void registerFeatureGuides()
{
    static const bool registered = [] {
        ZQGuideInfoWindowController::setGuideViewProvider(
            kGuideCrop, {[](QWidget* cover, std::function<void(int)> click) -> QWidget* {
                             auto* view = new ZQCropGuideView(cover);
                             view->clickHandle = [click](ZQCropGuideView*, ZQGuideActionType a) { click(int(a)); };
                             return view;
                         },
                         [](QWidget* view, const QRect& bounds, const QRectF& target) {
                             auto* crop = static_cast<ZQCropGuideView*>(view);
                             crop->setGeometry(bounds);
                             crop->targetRect = target;
                             crop->updateUI();
                         }});
        ZQGuideInfoWindowController::setGuideViewProvider(
            kGuideSearch, {[](QWidget* cover, std::function<void(int)> click) -> QWidget* {
                               auto* view = new ZQSearchGuideView(cover);
                               view->clickHandle = [click](ZQSearchGuideView*, int action) { click(action); };
                               return view;
                           },
                           [](QWidget* view, const QRect& bounds, const QRectF& target) {
                               // The card stands below the target, inside the window.
                               auto* search = static_cast<ZQSearchGuideView*>(view);
                               const QSize size(320, 200);
                               const int x = std::clamp(int(target.x()), 0, std::max(0, bounds.width() - size.width()));
                               search->setGeometry(QRect(QPoint(x, int(target.y())), size));
                               search->targetRect = QRectF(16, 0, 0, 0);
                               search->updateContent();
                           }});
        return true;
    }();
    (void)registered;
}

// A modal window, or a sheet of the document window, has the user's attention: a guide laid
// over it would hide it and take its clicks. Sheets and window-modal dialogs of other windows
// leave this one free.
bool modalWindowIsUp(const QWidget* documentWindow)
{
    if (orlo::Sheets::hasSheet(documentWindow))
        return true;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowModality() == Qt::NonModal)
            continue;
        if (window->windowModality() == Qt::ApplicationModal)
            return true;
        if (const QWidget* parent = window->parentWidget(); parent && parent->window() == documentWindow)
            return true;
    }
    return false;
}

// Moves and resizes of the document window reach the tab while its guide or beta pop-up is up.
class GuideWindowWatcher : public QObject {
public:
    GuideWindowWatcher(QObject* parent, std::function<void()> changed) : QObject(parent), m_changed(std::move(changed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            QTimer::singleShot(0, this, [this] { m_changed(); });
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

}  // namespace

void ZQMainViewController::showGuideInfoWindow(int64_t type, std::optional<QRectF> target)
{
    if (!ZQGuideInfoWindowController::availableShow(type))
        return;
    // Laid over a drag or a tool at work, the guide would take its next presses.
    const std::weak_ptr<bool> alive = m_alive;
    if (ZQGuideInfoWindowController::deferWhileBusy(m_deferred.get(), [this, alive, type, target] {
            if (alive.lock())
                showGuideInfoWindow(type, target);
        }))
        return;
    QWidget* documentWindow = view() ? view()->window() : nullptr;
    if (!documentWindow || !documentWindow->isVisible())
        return;
    // Skipped this time, its flag unwritten: the guide comes again the next time it is asked for.
    if (modalWindowIsUp(documentWindow))
        return;
    // The AI tools item's guide points at the item: without it on screen there is nothing to
    // show, and the guide stays due.
    const QRectF aiToolsItem = type == kGuideAIToolsItem ? secondaryItemRect("tools_AITools") : QRectF();
    if (type == kGuideAIToolsItem && aiToolsItem.isEmpty())
        return;
    registerFeatureGuides();
    ZQGuideInfoWindowController& guide = ZQGuideInfoWindowController::currentWC();
    guide.delegate = this;
    guide.setType(type);
    guide.autoClose = type == kGuideAIToolsItem;
    guide.autoCloseTimeInterval = guide.autoClose ? 5 : 0;
    guide.finishHandle = nullptr;
    if (type == kGuideAIToolsItem) {
        guide.aiToolsItemRect = aiToolsItem;
        guide.finishHandle = [this, alive](int action) {
            if (alive.lock())
                guideInfoWindowDidClicked(kGuideAIToolsItem, int64_t(action));
        };
    }
    if (type == kGuideCustomColor && target && !target->isEmpty())
        // The panel's rectangle is measured from the window's top without the toolbar box.
        guide.targetRect = target->translated(0, m_toolbarBoxHeight - 4);
    else if (target && !target->isEmpty())
        guide.targetRect = *target;
    else if (type == kGuideSearch)
        guide.targetRect = QRectF(rectInWindow(infoSplitLeftView()).topLeft(), QSizeF());
    else if (type == kGuideEdit && m_pdfToolbarController)
        guide.targetRect = rectInWindow(m_pdfToolbarController->secondToolBar.infoContendView());
    else if ((type == kGuideProtect || type == kGuideTools) && m_pdfToolbarController)
        guide.targetRect = secondaryItemRect(type == kGuideProtect ? "protect_digitalSign" : "tools_compare");
    else if (type == kGuidePopup)
        guide.targetRect = QRectF();
    if (type == kGuideOpenFile)
        guide.targetRects = openFileGuideRects();
    guide.attach(documentWindow);
    if (!guide.buildGuideView(true)) {
        guide.closeGuide();
        return;
    }
    // The what's-new window stays above the guide that came after it.
    for (ZQWhatsNewWindow* whatsNew : documentWindow->findChildren<ZQWhatsNewWindow*>(Qt::FindDirectChildrenOnly))
        if (whatsNew->isVisible())
            whatsNew->raise();
    if (!m_keyHooks.isGuideWindowShown)
        m_keyHooks.isGuideWindowShown = [] { return ZQGuideInfoWindowController::currentWC().isVisible(); };
    // Found by its name: the class has no meta-object of its own, so a typed search would take
    // any child object for it.
    auto* watcher = static_cast<GuideWindowWatcher*>(
        documentWindow->findChild<QObject*>(QStringLiteral("ZQGuideWindowWatcher"), Qt::FindDirectChildrenOnly));
    if (!watcher) {
        watcher = new GuideWindowWatcher(documentWindow, [this] { windowFrameUpdated(); });
        watcher->setObjectName(QStringLiteral("ZQGuideWindowWatcher"));
        documentWindow->installEventFilter(watcher);
    }
    refreshGuideInfoUI();
}

void ZQMainViewController::installAIToolsGuide()
{
    // The AI pane asks for its guide the first time a function is chosen; the ring stands on the
    // pane's header.
    const std::weak_ptr<bool> alive = m_alive;
    AINewConfigController::setGuideHook([this, alive](QWidget* host) {
        if (!alive.lock() || !host || !view() || host->window() != view()->window())
            return;
        const QRectF pane = rectInWindow(host);
        showGuideInfoWindow(kGuideAITools, QRectF(pane.topLeft() + QPointF(12, 0), QSizeF(44, 44)));
    });
}

void ZQMainViewController::refreshGuideInfoUI()
{
    ZQGuideInfoWindowController& guide = ZQGuideInfoWindowController::currentWC();
    if (guide.delegate != this || !guide.isVisible())
        return;
    if (guide.type() == kGuideOpenFile)
        guide.targetRects = openFileGuideRects();
    if (guide.type() == kGuideAIToolsItem)
        if (const QRectF item = secondaryItemRect("tools_AITools"); !item.isEmpty())
            guide.aiToolsItemRect = item;
    guide.refreshGuideView();
}

void ZQMainViewController::windowFrameUpdated()
{
    refreshGuideInfoUI();
}

QRectF ZQMainViewController::secondaryItemRect(const char* item) const
{
    if (!m_pdfToolbarController)
        return QRectF();
    return rectInWindow(
        m_pdfToolbarController->secondToolBar.itemView(ZQPDFToolbarManager::identifier(QString::fromLatin1(item))));
}

QList<QRectF> ZQMainViewController::openFileGuideRects() const
{
    const ZQPDFToolbarController* toolbar = m_pdfToolbarController.get();
    if (!toolbar)
        return {QRectF()};
    QRectF sidebar = rectInWindow(sidebarBox());
    // The navigation tools stand at the top of the sidebar's strip.
    sidebar.setHeight(std::min(sidebar.height(), 240.0));
    return {rectInWindow(toolbar->leftToolsView), rectInWindow(toolbar->tabsContendView),
            rectInWindow(toolbar->rightToolsView), sidebar};
}

void ZQMainViewController::loadFunctionGuide()
{
    const auto& pdf = document();
    if (!pdf || pdf->isLocked())
        return;
    QTimer::singleShot(kOpenFileGuideDelayMs, m_deferred.get(), [this] {
        if (!isDataCleared() && view() && view()->window() && view()->isVisible())
            showGuideInfoWindow(kGuideOpenFile);
    });
}

void ZQMainViewController::closeVisibleGuide()
{
    ZQGuideInfoWindowController& guide = ZQGuideInfoWindowController::currentWC();
    if (guide.delegate != this)
        return;
    if (guide.isVisible())
        guide.closeGuide();
    guide.delegate = nullptr;
}

void ZQMainViewController::guideInfoWindowDidClicked(ZQGuideInfoWindowController*, int64_t type, int action)
{
    if (type == kGuideAITools) {
        // "Try it" opens the AI pane.
        guideInfoWindowDidClicked(type, int64_t(action));
        return;
    }
    if (type != kGuidePopup || action != int(ZQGuideActionType::gotIt))
        return;
    // A change of "Auto-expand properties panel" takes effect at once.
    ZQRightSideController* right = rightSideController();
    if (right && right->isVisible()) {
        right->updateContentViewController();
        right->reloadData();
    }
}

void ZQMainViewController::showBetaInvitationPopWindow()
{
    hideBetaInvitationPopWindow();
    if (!ZQBetaInvitationTools::canShowPopWindow() || m_viewManager->isPDFReadMode())
        return;
    QWidget* documentWindow = view() ? view()->window() : nullptr;
    if (!documentWindow || documentWindow->geometry().isEmpty())
        return;
    if (m_betaObservers.empty()) {
        // A close or a download in any window takes the pop-ups of all documents away.
        auto& center = orlo::NotificationCenter::defaultCenter();
        for (const QString& name : {ZQBetaInvitationTools::kDidClickDownloadNotification,
                                    ZQBetaInvitationTools::kPopDidClickCloseNotification})
            m_betaObservers.push_back(std::make_shared<orlo::ObserverToken>(center.addObserver(
                name, nullptr, [this](const orlo::Notification&) {
                    QMetaObject::invokeMethod(m_deferred.get(), [this] { hideBetaInvitationPopWindow(); });
                })));
    }
    auto* pop = new ZQBetaInvitationPopWindow(documentWindow);
    m_betaPopWindow = pop;
    betaInvitationPopWindowAdjustPosition();
    pop->show();
    // It follows the document window as that moves or is resized; the watcher goes with it.
    auto* watcher = new GuideWindowWatcher(pop, [this] { betaInvitationPopWindowAdjustPosition(); });
    documentWindow->installEventFilter(watcher);
}

void ZQMainViewController::betaInvitationPopWindowAdjustPosition()
{
    QWidget* documentWindow = view() ? view()->window() : nullptr;
    if (!m_betaPopWindow || !documentWindow || documentWindow->geometry().isEmpty())
        return;
    m_betaPopWindow->move(ZQBetaInvitationPopWindow::placement(
        QRect(documentWindow->mapToGlobal(QPoint()), documentWindow->size()), m_betaPopWindow->size()));
}

void ZQMainViewController::hideBetaInvitationPopWindow()
{
    if (!m_betaPopWindow)
        return;
    QWidget* pop = m_betaPopWindow;
    m_betaPopWindow = nullptr;
    pop->close();
    pop->deleteLater();
}
