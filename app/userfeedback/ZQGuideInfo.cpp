/*
 * Keeps the record of which guides have been shown and runs the single tips window that lies over
 * a document window. attach puts that window over the document with a dimmed picture of it and
 * installs the filter for Escape and close; buildGuideView makes or reuses the current type's
 * view, places it, shows it and records it. Presses in a view and dismissals go through
 * clickAction, which closes the guide before it reports the action. Views stay children of the
 * cover between showings, so they can be reused.
 */
#include "userfeedback/ZQGuideInfo.h"

#include "userfeedback/ZQFunctionGuide.h"
#include "userfeedback/ZQGuideViews.h"

#include "shell/AppLocalizedString.h"

#include "platform/SettingsStore.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {

const QString kShownValue = QStringLiteral("Show");

void writeShown(const QString& key)
{
    if (key.isEmpty())
        return;
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(key, kShownValue);
    store.synchronize();
}

}  // namespace

namespace ZQGuideInfo {

// These strings are the keys in the user's settings, so changing one makes its guide appear again
// for users who have seen it. Types not listed, the function guides' among them, get an empty key.
QString defaultsKey(int64_t type)
{
    switch (ZQGuideInfoType(type)) {
    case ZQGuideInfoType::toolsAITools: return QStringLiteral("kZQGuideInfoTools_AIToolsKey");
    case ZQGuideInfoType::openFileNormal: return QStringLiteral("kZQGuideInfoOpenFileNormalKey");
    case ZQGuideInfoType::convertGuide: return QStringLiteral("kZQGuideInfoConvertGuideKey");
    case ZQGuideInfoType::customColor: return QStringLiteral("kZQGuideInfoCustomColorKey");
    case ZQGuideInfoType::aiTipIconInfo: return QStringLiteral("kZQGuideInfoAiTipIconInfoKey");
    case ZQGuideInfoType::editPDFPopWindow: return QStringLiteral("kZQGuideInfoEditPDFPopWindowKey");
    case ZQGuideInfoType::cropPopWindow: return QStringLiteral("kZQGuideInfoCropPopWindowKey");
    case ZQGuideInfoType::sidebarSearch: return QStringLiteral("kZQGuideInfoSidebarSearchKey");
    case ZQGuideInfoType::protectDigitalSign: return QStringLiteral("kZQGuideInfoProtect_DigitalSignKey");
    case ZQGuideInfoType::toolsCompare: return QStringLiteral("kZQGuideInfoTools_CompareKey");
    case ZQGuideInfoType::pdfviewPopup: return QStringLiteral("kZQGuideInfoPdfview_PopupKey");
    default: return QString();
    }
}

// A separate set from the tips' keys: multiAIGuide has a key here and none in defaultsKey,
// toolsCompare the other way round.
QString functionGuideKey(int64_t type)
{
    switch (ZQGuideInfoType(type)) {
    case ZQGuideInfoType::multiDigital: return QStringLiteral("kZQGuideInfoMultiDigitalKey");
    case ZQGuideInfoType::aiResultSave: return QStringLiteral("kZQGuideInfoAIResultSaveKey");
    case ZQGuideInfoType::multiAIGuide: return QStringLiteral("kZQGuideInfoMultiAIGuideKey");
    default: return QString();
    }
}

// If the Arabic text of the probe is edited in the string table, the literal here must change with
// it, or Arabic is no longer recognised and the tips appear there.
bool isArabicInterface()
{
    // The Arabic table translates this probe to exactly this text.
    return appLocalizedString(QStringLiteral("Right click a color and select “Change Color...“."))
           == QStringLiteral("انقر بزر الماوس الأيمن على لون معين واختر \"تغيير اللون...\".");
}

}  // namespace ZQGuideInfo

// Under an Arabic interface no tip is offered, whatever the store holds. Otherwise the presence of
// a value decides, not its content.
bool ZQGuideInfoWindowController::availableShow(int64_t type)
{
    if (ZQGuideInfo::isArabicInterface())
        return false;
    const QString key = ZQGuideInfo::defaultsKey(type);
    // A type without a key is never stored, so it stays available (as long as the empty key
    // holds nothing).
    return !orlo::SettingsStore::standard().value(key).isValid();
}

void ZQGuideInfoWindowController::markShown(int64_t type)
{
    writeShown(ZQGuideInfo::defaultsKey(type));
}

// Unlike the tips, a type without a key is never available here, and the Arabic interface makes no
// difference.
bool ZQFunctionGuideWindowController::availableShow(int64_t type)
{
    const QString key = ZQGuideInfo::functionGuideKey(type);
    return !key.isEmpty() && !orlo::SettingsStore::standard().value(key).isValid();
}

void ZQFunctionGuideWindowController::setDidShowFor(int64_t type)
{
    writeShown(ZQGuideInfo::functionGuideKey(type));
}

// --- the feature tips window ---

namespace {

std::map<int64_t, ZQGuideInfoWindowController::GuideViewProvider>& providers()
{
    static std::map<int64_t, ZQGuideInfoWindowController::GuideViewProvider> table;
    return table;
}

// The window over the document window: the document's picture dimmed under the cover, so that
// the guide reads the same whether or not the window manager composites. It never takes the
// focus, not even when clicked: a window that had it and went would leave the document window
// without the keyboard until the user clicked a menu.
class ZQGuideInfoWindow : public QWidget {
public:
    ZQGuideInfoWindow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_TranslucentBackground, true);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        setWindowTitle(appLocalizedString(QStringLiteral("Guide")));
        contendBox = new QFrame(this);
        contendBox->setObjectName(QStringLiteral("contendBox"));
        contendBox->setStyleSheet(QStringLiteral("#contendBox { background: transparent; border: none; }"));
    }

    QFrame* contendBox = nullptr;
    QPixmap backdrop;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        contendBox->setGeometry(rect());
        for (QWidget* child : contendBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setGeometry(contendBox->rect());
    }
    void paintEvent(QPaintEvent*) override
    {
        if (backdrop.isNull())
            return;
        QPainter painter(this);
        // The picture is stretched to the window, so one taken before a resize still fills it
        // until the next is made.
        painter.drawPixmap(rect(), backdrop);
    }
};

// The document's picture under the guide follows the document: what its panes show a moment
// after the guide came up (a list refreshed a little later, say) is drawn, not the state the
// guide found. A paint in the document window takes a new picture soon after; the painting the
// picture itself causes is not counted.
class BackdropFollower : public QObject {
public:
    static constexpr const char* kName = "backdropFollower";
    // The follower of the guide window, if it has one.
    static QObject* of(QWidget* guide)
    {
        return guide->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
    }
    // The filter sits on the application because paint events go to each child widget of the
    // document, not to its window alone. As a child of the guide, the follower is destroyed with
    // it.
    BackdropFollower(ZQGuideInfoWindow* guide, QWidget* document) : QObject(guide), m_guide(guide), m_document(document)
    {
        setObjectName(kName);
        // The first paint starts the wait and later ones within it are ignored: paints at 0, 10
        // and 30 ms give one picture at about 50 ms.
        m_timer.setSingleShot(true);
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { takePicture(); });
        qApp->installEventFilter(this);
    }
    ~BackdropFollower() override { qApp->removeEventFilter(this); }

    // The document dimmed a little.
    void takePicture()
    {
        if (!m_document)
            return;
        // grab() makes the document's widgets paint inside this call. Without the flag those
        // paints would start the timer again, and the picture would be retaken without end.
        m_taking = true;
        QPixmap picture = m_document->grab();
        m_taking = false;
        {
            // Black at alpha 40 of 255 leaves 215/255 of each channel, so white 255 becomes 215.
            // The painter ends with this block, before the pixmap is copied to the guide.
            QPainter painter(&picture);
            painter.fillRect(picture.rect(), QColor(0, 0, 0, 40));
        }
        m_guide->backdrop = picture;
        m_guide->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The guide is a window of its own, so the repaint that takePicture asks of it fails the
        // window() test below and does not start another round.
        if (event->type() == QEvent::Paint && !m_taking && m_guide->isVisible() && !m_timer.isActive()) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && m_document && widget->window() == m_document)
                m_timer.start();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ZQGuideInfoWindow* m_guide;
    QPointer<QWidget> m_document;
    QTimer m_timer;
    bool m_taking = false;
};

// Escape reaches the focused widget of the document window, not the guide, which shows without
// taking the focus: the application's filter takes it for the guide while one is up. So does the
// window manager's close: Alt+F4 over the guide goes to the document window, which has the
// keyboard, and would close it (the app with it, when it is the last); a close asked of the guide
// itself goes the way the guide's own controls go, not around them.
class GuideDismissFilter : public QObject {
public:
    explicit GuideDismissFilter(ZQGuideInfoWindowController* guide) : m_guide(guide) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_guide->isVisible())
            return QObject::eventFilter(watched, event);
        // Only a close coming from the window system is taken; close() called in code passes
        // through. Windows other than the guide and its parent close as usual.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            QWidget* guide = m_guide->window();
            if (watched != guide && watched != guide->parentWidget())
                return QObject::eventFilter(watched, event);
            // Returning true keeps the event from the window, and ignore() tells the sender that
            // the close was refused, so the document window stays open.
            event->ignore();
            m_guide->dismiss();
            return true;
        }
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        if (!key || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return QObject::eventFilter(watched, event);
        // Qt sends ShortcutOverride ahead of the key press. Accepting it keeps a shortcut on
        // Escape from firing, and the KeyPress that follows does the dismissing, so it happens
        // once.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            m_guide->dismiss();
        return true;
    }

private:
    ZQGuideInfoWindowController* m_guide;
};

constexpr int kBusyPollMs = 100;

}  // namespace

bool ZQGuideInfoWindowController::userIsBusy()
{
    return QGuiApplication::mouseButtons() != Qt::NoButton || QWidget::mouseGrabber() || QApplication::activePopupWidget();
}

// False means the user is idle and show was not called, so showing is left to the caller. True
// means a timer now checks every 100 ms and calls show once the user is idle. The timer is a child
// of context: if context is destroyed first, show is never called.
bool ZQGuideInfoWindowController::deferWhileBusy(QObject* context, std::function<void()> show)
{
    if (!userIsBusy())
        return false;
    auto* poll = new QTimer(context);
    poll->setInterval(kBusyPollMs);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, show = std::move(show)] {
        if (userIsBusy())
            return;
        // Stopped before show runs, so an event loop started inside show cannot fire the timer and
        // call it twice. The deletion is deferred because the timer's own callback, which holds
        // show, is still running.
        poll->stop();
        poll->deleteLater();
        show();
    });
    poll->start();
    return true;
}

// The instance is never deleted, so its destructor does not run at exit, when QApplication may be
// gone and widgets can no longer be destroyed.
ZQGuideInfoWindowController& ZQGuideInfoWindowController::currentWC()
{
    static ZQGuideInfoWindowController* shared = new ZQGuideInfoWindowController;
    return *shared;
}

// Replaces an earlier provider of the type. A view already made stays in use: the new make runs
// only when there is no view, while the new update applies from the next placing.
void ZQGuideInfoWindowController::setGuideViewProvider(int64_t type, GuideViewProvider provider)
{
    providers()[type] = std::move(provider);
}

ZQGuideInfoWindowController::ZQGuideInfoWindowController() = default;

// The filter goes first: it holds a plain pointer to this controller and would otherwise see the
// events of the window's destruction.
ZQGuideInfoWindowController::~ZQGuideInfoWindowController()
{
    delete m_keyFilter.data();
    delete m_window.data();
}

QWidget* ZQGuideInfoWindowController::window()
{
    // After attach, the document window is the parent and destroys this window along with itself;
    // the next call then builds a new one.
    if (!m_window) {
        auto* window = new ZQGuideInfoWindow;
        m_window = window;
        m_cover = new ZQGuideCoverView(window->contendBox);
        m_cover->setGeometry(window->contendBox->rect());
        m_cover->pressedOutside = [this] { dismiss(); };
    }
    return m_window;
}

ZQGuideCoverView* ZQGuideInfoWindowController::coverView() const { return m_cover; }

bool ZQGuideInfoWindowController::isVisible() const { return m_window && m_window->isVisible(); }

void ZQGuideInfoWindowController::showWindow()
{
    window()->show();
    buildGuideView(true);
}

// Only looks up, so the result is null until buildGuideView has made the view. Types without a
// case, such as cropPopWindow, are sought among the provided views.
QWidget* ZQGuideInfoWindowController::guideView(int64_t type) const
{
    switch (ZQGuideInfoType(type)) {
    case ZQGuideInfoType::openFileNormal: return m_openFileGuidePanel;
    case ZQGuideInfoType::convertGuide: return m_convertGuideView;
    case ZQGuideInfoType::customColor: return m_customColorGuideView;
    case ZQGuideInfoType::aiTipIconInfo: return m_aiIconGuideView;
    case ZQGuideInfoType::toolsAITools: return m_aiToolsItemGuideView;
    case ZQGuideInfoType::editPDFPopWindow: return m_editGuideView;
    case ZQGuideInfoType::protectDigitalSign:
    case ZQGuideInfoType::toolsCompare: return m_compareGuideView;
    case ZQGuideInfoType::pdfviewPopup: return m_popupGuideView;
    default: {
        const auto found = m_providedViews.find(type);
        return found == m_providedViews.end() ? nullptr : found->second.data();
    }
    }
}

// Returns false when the type has neither a built-in view nor a provider that makes one. Nothing
// is then shown or recorded, but with clear set the earlier guide has already been put away.
bool ZQGuideInfoWindowController::buildGuideView(bool clear)
{
    window();
    if (clear)
        removeGuideViews();
    // Copied into the callback, so a press reports the type the view was built for even if m_type
    // has changed since.
    const int64_t type = m_type;
    const auto click = [this, type](int action) { clickAction(type, action); };
    QWidget* view = guideView(type);
    switch (ZQGuideInfoType(type)) {
    case ZQGuideInfoType::openFileNormal:
        if (!m_openFileGuidePanel) {
            m_openFileGuidePanel = new ZQOpenFileGuidePanel(m_cover);
            m_openFileGuidePanel->clickHandle = [click](ZQOpenFileGuidePanel*, int action) { click(action); };
        }
        view = m_openFileGuidePanel;
        break;
    case ZQGuideInfoType::convertGuide:
        if (!m_convertGuideView) {
            m_convertGuideView = new ZQConvertGuideView(m_cover);
            m_convertGuideView->clickHandle = [click](ZQConvertGuideView*, int action) { click(action); };
        }
        view = m_convertGuideView;
        break;
    case ZQGuideInfoType::customColor:
        if (!m_customColorGuideView)
            m_customColorGuideView = new ZQCustomColorGuideView(m_cover);
        view = m_customColorGuideView;
        break;
    case ZQGuideInfoType::aiTipIconInfo:
        if (!m_aiIconGuideView)
            m_aiIconGuideView = new ZQAIIconGuideView(m_cover);
        view = m_aiIconGuideView;
        break;
    case ZQGuideInfoType::toolsAITools:
        if (!m_aiToolsItemGuideView)
            m_aiToolsItemGuideView = new ZQAIToolsItemGuideView(m_cover);
        view = m_aiToolsItemGuideView;
        break;
    case ZQGuideInfoType::editPDFPopWindow:
        if (!m_editGuideView)
            m_editGuideView = new ZQEditGuideView(m_cover);
        view = m_editGuideView;
        break;
    case ZQGuideInfoType::protectDigitalSign:
    case ZQGuideInfoType::toolsCompare:
        if (!m_compareGuideView)
            m_compareGuideView = new ZQCompareGuideView(m_cover);
        view = m_compareGuideView;
        break;
    case ZQGuideInfoType::pdfviewPopup:
        if (!m_popupGuideView) {
            m_popupGuideView = new ZQPopupGuideView(m_cover);
            m_popupGuideView->clickHandle = [click](ZQPopupGuideView*, int action) { click(action); };
        }
        view = m_popupGuideView;
        break;
    default: {
        const auto provider = providers().find(type);
        if (!view && provider != providers().end() && provider->second.make) {
            view = provider->second.make(m_cover, click);
            m_providedViews[type] = view;
        }
        break;
    }
    }
    // Set on each build because the compare view serves two types: made for protectDigitalSign and
    // shown later for toolsCompare, it would otherwise go on reporting the first.
    if (auto* card = dynamic_cast<ZQGuideCardView*>(view))
        card->clickHandle = [click](ZQGuideCardView*, int action) { click(action); };
    if (!view)
        return false;
    view->setParent(m_cover);
    view->setGeometry(m_cover->rect());
    placeGuideView(type, view);
    view->show();
    view->raise();
    // Recorded on showing, not on an answer, so a guide still open when the app quits counts as
    // shown.
    markShown(type);
    ZQGuideManager::shared().showGuide = true;
    // A countdown left from an earlier guide must not close this one, even if autoClose is now
    // off.
    if (m_autoCloseTimer)
        m_autoCloseTimer->stop();
    if (autoClose && autoCloseTimeInterval > 0) {
        if (!m_autoCloseTimer) {
            m_autoCloseTimer = new QTimer(m_window);
            m_autoCloseTimer->setSingleShot(true);
            QObject::connect(m_autoCloseTimer, &QTimer::timeout, m_window, [this] { closeGuide(); });
        }
        // The interval is in seconds: 2.5 becomes 2500 ms. The timeout calls closeGuide directly,
        // so no action is reported.
        m_autoCloseTimer->start(int(std::lround(autoCloseTimeInterval * 1000)));
    }
    return true;
}

// The view's class picks the branch, and the rects are handed over before setupUI, which lays the
// view out. A view of none of these classes is placed by its provider's update, if there is one.
void ZQGuideInfoWindowController::placeGuideView(int64_t type, QWidget* view)
{
    if (auto* panel = dynamic_cast<ZQOpenFileGuidePanel*>(view)) {
        panel->targetRects = targetRects;
        panel->setupUI();
    } else if (auto* card = dynamic_cast<ZQGuideCardView*>(view)) {
        if (auto* compare = dynamic_cast<ZQCompareGuideView*>(card))
            compare->type = type;
        card->targetRect = ZQGuideInfoType(type) == ZQGuideInfoType::toolsAITools ? aiToolsItemRect : targetRect;
        card->setupUI();
    } else if (auto* convert = dynamic_cast<ZQConvertGuideView*>(view)) {
        convert->setupUI();
    } else if (auto* popup = dynamic_cast<ZQPopupGuideView*>(view)) {
        popup->targetRect = targetRect;
        popup->setupUI();
    } else {
        const auto provider = providers().find(type);
        if (provider != providers().end() && provider->second.update)
            provider->second.update(view, m_cover->rect(), targetRect);
    }
}

void ZQGuideInfoWindowController::refreshGuideView()
{
    if (!m_window)
        return;
    if (auto* parent = m_window->parentWidget()) {
        // The guide has to match the document's area on screen. For a document at (100, 80) sized
        // 1200 by 800 the guide has the same geometry; after a move to (140, 80) they differ, and
        // attach moves the guide and takes a new picture.
        if (m_window->geometry() != QRect(parent->mapToGlobal(QPoint()), parent->size()))
            attach(parent);
    }
    QWidget* view = guideView(m_type);
    if (!view || !m_cover || view->parentWidget() != m_cover)
        return;
    view->setGeometry(m_cover->rect());
    placeGuideView(m_type, view);
}

// The views are hidden and remain children of the cover, which destroys them in the end. Deleting
// them here would be wrong, since the click callback of one of them may be what led to this call.
void ZQGuideInfoWindowController::removeGuideViews()
{
    if (!m_cover)
        return;
    std::vector<QWidget*> views{m_openFileGuidePanel, m_convertGuideView, m_customColorGuideView, m_editGuideView, m_compareGuideView,
                                m_popupGuideView, m_aiIconGuideView, m_aiToolsItemGuideView};
    for (const auto& [type, view] : m_providedViews)
        views.push_back(view);
    for (QWidget* view : views) {
        if (view && view->parentWidget() == m_cover) {
            view->hide();
            view->setParent(nullptr);
            view->setParent(m_cover);
            view->hide();
        }
    }
    m_cover->update();
}

void ZQGuideInfoWindowController::closeGuide()
{
    if (m_autoCloseTimer)
        m_autoCloseTimer->stop();
    removeGuideViews();
    ZQGuideManager::shared().showGuide = false;
    if (m_keyFilter) {
        // Escape or the window manager's close may be closing the guide from inside the filter itself.
        qApp->removeEventFilter(m_keyFilter);
        // Cleared at once, so the next attach installs a new filter even if this one still awaits
        // deletion.
        m_keyFilter->deleteLater();
        m_keyFilter = nullptr;
    }
    if (!m_window)
        return;
    m_window->hide();
    // The follower goes before the backdrop is emptied, so a pending timer cannot fill it again
    // while the guide is hidden.
    delete BackdropFollower::of(m_window);
    static_cast<ZQGuideInfoWindow*>(m_window.data())->backdrop = QPixmap();
}

void ZQGuideInfoWindowController::attach(QWidget* parent)
{
    auto* window = static_cast<ZQGuideInfoWindow*>(this->window());
    if (!parent)
        return;
    const bool shown = window->isVisible();
    // setParent without flags would make the guide an embedded child of the document; passing its
    // flags on keeps it a separate window.
    if (window->parentWidget() != parent)
        window->setParent(parent, window->windowFlags());
    // The document as it stands under the guide, and as it goes on to be shown.
    delete BackdropFollower::of(window);
    (new BackdropFollower(window, parent))->takePicture();
    window->setGeometry(QRect(parent->mapToGlobal(QPoint()), parent->size()));
    if (m_cover)
        m_cover->setGeometry(window->contendBox->rect());
    if (!shown)
        window->show();
    window->raise();
    window->update();
    if (!m_keyFilter) {
        m_keyFilter = new GuideDismissFilter(this);
        qApp->installEventFilter(m_keyFilter);
    }
}

// Serves Escape, the window manager's close and a press outside the guide. The outcome depends on
// the type: convertGuide's cancel closes without a report, while openFileNormal's gotIt closes and
// is reported.
void ZQGuideInfoWindowController::dismiss()
{
    if (!isVisible())
        return;
    // The converter's introduction and the AI tools item's guide, whose buttons act, are put
    // away by their cancel; every other guide by "Got it".
    const ZQGuideInfoType shown = ZQGuideInfoType(m_type);
    const ZQGuideActionType action = shown == ZQGuideInfoType::convertGuide || shown == ZQGuideInfoType::toolsAITools
                                         ? ZQGuideActionType::cancel
                                         : ZQGuideActionType::gotIt;
    const int64_t type = m_type;
    clickAction(type, int(action));
    // A guide whose buttons do not close it on "Got it" goes all the same.
    if (isVisible())
        closeGuide();
}

// An action not named for its type does nothing. For aiTipIconInfo, continueGuide closes and
// reports, while gotIt only closes.
void ZQGuideInfoWindowController::clickAction(int64_t type, int action)
{
    using T = ZQGuideInfoType;
    using A = ZQGuideActionType;
    const auto is = [action](A a) { return action == int(a); };
    bool close = false;
    bool report = false;
    switch (T(type)) {
    case T::openFileNormal:
    case T::pdfviewPopup: close = report = is(A::gotIt); break;
    case T::convertGuide:
        close = is(A::confirm) || is(A::cancel);
        report = is(A::confirm);
        break;
    case T::aiTipIconInfo:
        close = is(A::continueGuide) || is(A::gotIt);
        report = is(A::continueGuide);
        break;
    case T::toolsAITools:
        close = is(A::gotIt) || is(A::cancel);
        report = is(A::gotIt);
        break;
    case T::customColor:
    case T::editPDFPopWindow:
    case T::cropPopWindow:
    case T::sidebarSearch:
    case T::protectDigitalSign:
    case T::toolsCompare: close = is(A::gotIt); break;
    default: break;
    }
    if (!close)
        return;
    // Closed before the report, so the handler finds the guide gone and can bring up another.
    closeGuide();
    if (!report)
        return;
    // finishHandle takes precedence; the delegate is told only when there is none, and also gets
    // the type.
    if (finishHandle)
        finishHandle(action);
    else if (delegate)
        delegate->guideInfoWindowDidClicked(this, type, action);
}

// buildGuideView sets showGuide on this one object and closeGuide clears it, so both must reach it
// through here.
ZQGuideManager& ZQGuideManager::shared()
{
    static ZQGuideManager manager;
    return manager;
}
