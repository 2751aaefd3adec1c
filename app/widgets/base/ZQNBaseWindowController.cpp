#include "ZQNBaseWindowController.h"

#include "ZQBaseWindow.h"
#include "ZQSheet.h"
#include "widgets/CustomAlertView.h"

#include "platform/MainQueue.h"

#include <QEvent>
#include <QKeyEvent>

ZQNBaseWindowController::ZQNBaseWindowController(QObject* parent) : QObject(parent) {}

ZQNBaseWindowController::~ZQNBaseWindowController()
{
    m_hooks.reset();
    // A controller going away reports nothing: its owner's handler would reach a subclass that
    // is already gone. Ending the sheet only takes it off its window.
    handler = nullptr;
    if (m_window) {
        if (QWidget* parent = ZQSheet::sheetParent(m_window))
            ZQSheet::endSheet(parent, m_window);
        if (!m_window->parent())
            delete m_window.data();
        else
            m_window->deleteLater();
    }
}

QWidget* ZQNBaseWindowController::window()
{
    if (!m_window) {
        m_window = loadWindow();
        m_window->installEventFilter(this);
        windowDidLoad();
    }
    return m_window;
}

QWidget* ZQNBaseWindowController::loadWindow()
{
    return new ZQBaseWindow;
}

void ZQNBaseWindowController::windowDidLoad()
{
    initContentView();
    observeLanguageAndTheme();
}

void ZQNBaseWindowController::observeLanguageAndTheme()
{
    updateUIThemeColor();
    m_hooks.observeTheme(this, [this] { updateUIThemeColor(); });
    updateUILanguage();
    m_hooks.observeLanguage(this, [this] { updateUILanguage(); });
}

void ZQNBaseWindowController::own_beginSheetModalFor(QWidget* parent, Handler completionHandler)
{
    if (parent) {
        parentWindow = parent;
        QPointer<ZQNBaseWindowController> alive = this;
        // The handler kept when the sheet ends is the one called, not the one of this call.
        ZQSheet::beginSheet(parent, window(), [alive](int) {
            if (alive && alive->handler)
                alive->handler(std::nullopt);
        });
    }
    handler = std::move(completionHandler);
    initData();
}

void ZQNBaseWindowController::endOwnSheet(std::optional<int> returnCode)
{
    if (parentWindow && m_window)
        ZQSheet::endSheet(parentWindow, m_window, returnCode);
}

void ZQNBaseWindowController::showToast(const QString& key)
{
    QPointer<ZQNBaseWindowController> alive = this;
    const auto show = [alive, key] {
        if (!alive || !alive->m_window)
            return;
        auto* base = qobject_cast<ZQBaseWindow*>(alive->m_window);
        QWidget* host = base && base->contentView() ? base->contentView() : alive->m_window.data();
        CustomAlertView::showToast(key, host);
    };
    if (orlo::MainQueue::isMainThread())
        show();
    else
        orlo::MainQueue::async(show);
}

bool ZQNBaseWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // A press that reaches the window itself fell on its background.
    if (watched == m_window && event->type() == QEvent::MouseButtonPress)
        if (QWidget* focus = m_window->focusWidget())
            focus->clearFocus();
    // Key presses the focused control leaves come up to the window.
    if (watched == m_window && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && m_window->isWindow() && !ZQSheet::sheetParent(m_window)) {
            closeOnEscape();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ZQNBaseWindowController::closeOnEscape()
{
    if (m_window)
        m_window->close();
}
