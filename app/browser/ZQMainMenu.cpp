#include "browser/ZQMainMenu.h"

#include "bookmarks/ZQBookmarkController.h"
#include "browser/ZQBrowserWindowController.h"
#include "document/ZQMainDocument.h"
#include "pdfview/TPDFListView.h"
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/ResponderChain.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQBrowserWindowList.h"
#include "browser/ZQMenuResponders.h"
#include "tabs/HBBrowser.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace ZQMainMenu {

namespace {
const char* const kSource = "orloSourceTitle";
orlo::Responder* g_application = nullptr;
QList<QPointer<QMenuBar>>& bars()
{
    static QList<QPointer<QMenuBar>> list;
    return list;
}
}  // namespace

void setApplicationResponder(orlo::Responder* responder)
{
    g_application = responder;
}

orlo::Responder* applicationResponder()
{
    return g_application;
}

namespace {

QWidget* windowOfMenu(const QObject* object)
{
    for (const QObject* o = object; o; o = o->parent())
        if (auto* bar = qobject_cast<const QMenuBar*>(o))
            return bar->window();
    return nullptr;
}

// The responders the focus widget and its parents stand for, nearest first.
QList<orlo::Responder*> focusLinks(QWidget* focus, std::vector<std::unique_ptr<orlo::Responder>>& owned)
{
    QList<orlo::Responder*> links;
    for (QWidget* widget = focus; widget; widget = widget->parentWidget()) {
        if (auto* responder = dynamic_cast<orlo::Responder*>(widget)) {
            links.append(responder);
            continue;
        }
        std::unique_ptr<orlo::Responder> adapter = ZQMenuResponders::adapterFor(*widget);
        if (adapter) {
            links.append(adapter.get());
            owned.push_back(std::move(adapter));
        }
    }
    return links;
}

QMenu* menuAt(QMenuBar& bar, QHash<QString, QMenu*>& menus, const QString& path)
{
    if (QMenu* existing = menus.value(path))
        return existing;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString title = path.mid(slash + 1);
    QMenu* menu = nullptr;
    if (slash < 0) {
        menu = bar.addMenu(title);
    } else {
        menu = menuAt(bar, menus, path.left(slash))->addMenu(title);
    }
    menu->menuAction()->setProperty(kSource, title);
    menus.insert(path, menu);
    return menu;
}

void fillRecent(QMenu& recent)
{
    // The recent files above the table's own rows (Clear Menu).
    for (QAction* action : recent.actions())
        if (action->property("orloRecent").toBool())
            delete action;
    const QList<QAction*> fixed = recent.actions();
    QAction* before = fixed.isEmpty() ? nullptr : fixed.first();
    const QStringList paths = orlo::DocumentController::shared().recentDocumentURLs();
    for (const QString& path : paths) {
        auto* item = new QAction(QFileInfo(path).fileName(), &recent);
        item->setProperty("orloRecent", true);
        item->setToolTip(path);
        orlo::MenuValidation::setItem(*item, QStringLiteral("openRecentDocument:"));
        item->setData(path);
        QObject::connect(item, &QAction::triggered, item, [item] { dispatch(*item, windowOfMenu(item)); });
        recent.insertAction(before, item);
    }
    if (!paths.isEmpty() && before)
        recent.insertSeparator(before)->setProperty("orloRecent", true);
}

// Keeps the bar of a window without a layout as wide as the window.
class MenuBarFollower : public QObject {
public:
    explicit MenuBarFollower(QMenuBar* bar) : QObject(bar), m_bar(bar) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            if (auto* window = qobject_cast<QWidget*>(watched))
                place(*window);
        return false;
    }
    // The bar across the top, the window's contents below it.
    void place(QWidget& window)
    {
        const int height = m_bar->sizeHint().height();
        m_bar->setGeometry(0, 0, window.width(), height);
        if (window.contentsMargins().top() != height) {
            window.setContentsMargins(0, height, 0, 0);
            // The window lays its contents out again inside the new margins.
            QResizeEvent resize(window.size(), window.size());
            QCoreApplication::sendEvent(&window, &resize);
        }
    }

private:
    QMenuBar* m_bar;
};

// A text field of a window with the menu bar takes Undo and Redo for its own typing, as long as
// it has some to take back or put again; otherwise the keys reach the menu bar's items, which
// are the document's (the organiser's page range field, say, whose typing is no edit).
class TextFieldUndoKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* field = qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (!field || field->isReadOnly() || !menuBarOf(*field->window()))
            return false;
        const bool idle = (key->matches(QKeySequence::Undo) && !field->isUndoAvailable()) ||
                          (key->matches(QKeySequence::Redo) && !field->isRedoAvailable());
        if (!idle)
            return false;
        key->ignore();
        return true;
    }
};

// While a sheet is up on a window, its bar's items act on nothing: the window and its document
// are the sheet's until it ends.
bool sheetHolds(const QWidget* window)
{
    return window && orlo::Sheets::hasSheet(window);
}

// The chain of a focus widget of the window (none: the window's document and the application).
Chain chainWithFocus(QWidget* window, QWidget* focus)
{
    Chain chain;
    chain.links = focusLinks(focus, chain.owned);
    // The active tab's document of the window, then the application.
    if (std::unique_ptr<orlo::Responder> document = ZQMenuResponders::documentResponderFor(window)) {
        chain.links.append(document.get());
        chain.owned.push_back(std::move(document));
    }
    if (g_application)
        chain.links.append(g_application);
    return chain;
}

// The window a pop-up belongs to: the window of the widget it was opened over, through any
// pop-ups opened over pop-ups.
QWidget* ownerOfPopup(QWidget* popup)
{
    QWidget* window = popup;
    while (window && window->windowType() == Qt::Popup)
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

// The bar's item whose shortcut the key is, as Qt's shortcut map matches it: a key that needs
// Shift to type (Ctrl++) also matches without it.
QAction* itemForKey(const QList<QAction*>& actions, const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const Qt::Key code = Qt::Key(key.key());
    QList<QKeySequence> pressed{QKeySequence(QKeyCombination(modifiers, code))};
    if (modifiers & Qt::ShiftModifier)
        pressed.append(QKeySequence(QKeyCombination(modifiers & ~Qt::ShiftModifier, code)));
    for (QAction* action : actions) {
        if (QMenu* submenu = action->menu()) {
            if (QAction* found = itemForKey(submenu->actions(), key))
                return found;
            continue;
        }
        for (const QKeySequence& shortcut : action->shortcuts())
            if (pressed.contains(shortcut))
                return action;
    }
    return nullptr;
}

// Qt offers shortcuts only to the active pop-up, so while a pop-up of a window with the menu bar
// has the keyboard (a note's editor, say) the window's menu keys did nothing. A key the pop-up
// left unhandled that is one of the bar's shortcuts closes the pop-up, as a click on the window
// would, so that what was typed there is in the document first, and acts in that window as it
// would without the pop-up. The editing keys stay the pop-up's, used or not.
class PopupMenuKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* popup = qobject_cast<QWidget*>(watched);
        if (!popup || !popup->isWindow() || popup->windowType() != Qt::Popup || qobject_cast<QMenu*>(popup))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        for (const QKeySequence::StandardKey editing : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut,
                                                        QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll})
            if (key->matches(editing))
                return false;
        QPointer<QWidget> owner = ownerOfPopup(popup);
        const QMenuBar* bar = owner ? menuBarOf(*owner) : nullptr;
        QPointer<QAction> item = bar ? itemForKey(bar->actions(), *key) : nullptr;
        if (!item)
            return false;
        popup->close();
        // The window's keyboard is where it was before the pop-up opened, whatever window the
        // closed pop-up hands the focus to.
        if (owner && item)
            orlo::ResponderChain::perform(chainWithFocus(owner, owner->focusWidget()).links, *item);
        return true;
    }
};

}  // namespace

Chain chainFor(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (window && focus && focus->window() != window)
        focus = nullptr;
    return chainWithFocus(window, focus);
}

void validateMenu(QMenu& menu, const QList<orlo::Responder*>& chain)
{
    for (QAction* action : menu.actions()) {
        // Items that come and go with what they show (bookmarks) are always on.
        if (action->isSeparator() || action->property("orloOwnValidation").toBool())
            continue;
        if (QMenu* submenu = action->menu()) {
            validateMenu(*submenu, chain);
            // A submenu of which nothing can be chosen now is off too.
            bool any = false;
            for (const QAction* inner : submenu->actions())
                any = any || (!inner->isSeparator() && inner->isEnabled() && inner->isVisible());
            action->setEnabled(any);
            continue;
        }
        orlo::ResponderChain::validate(chain, *action);
    }
}

bool dispatch(QAction& action, QWidget* window)
{
    if (sheetHolds(window))
        return false;
    const Chain chain = chainFor(window);
    return orlo::ResponderChain::perform(chain.links, action);
}

QMenuBar* build(const std::vector<ZQMainMenuItem>& rows, QWidget* parent)
{
    static TextFieldUndoKeys* undoKeys = nullptr;
    if (!undoKeys) {
        undoKeys = new TextFieldUndoKeys(qApp);
        qApp->installEventFilter(undoKeys);
        qApp->installEventFilter(new PopupMenuKeys(qApp));
    }
    auto* bar = new QMenuBar(parent);
    QHash<QString, QMenu*> menus;
    for (const ZQMainMenuItem& row : rows) {
        QMenu* menu = menuAt(*bar, menus, QString::fromUtf8(row.menu));
        if (QByteArrayView(row.title) == "-") {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(row.title));
        action->setProperty(kSource, QString::fromUtf8(row.title));
        orlo::MenuValidation::setItem(*action, QString::fromUtf8(row.action), row.tag);
        QList<QKeySequence> keys;
        for (const QString& text : QString::fromUtf8(row.keys).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            keys.append(QKeySequence::fromString(text, QKeySequence::PortableText));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, action, [action] { dispatch(*action, windowOfMenu(action)); });
    }
    if (QMenu* recent = menus.value(QStringLiteral("File/Open Recent")))
        QObject::connect(recent, &QMenu::aboutToShow, recent, [recent] { fillRecent(*recent); });
    if (QMenu* bookmarks = menus.value(QStringLiteral("Bookmarks")))
        ZQBookmarkController::attachMainMenuBookmarks(*bookmarks);
    for (QMenu* menu : menus) {
        // Enabled exactly when the item works now; between showings every item stays enabled,
        // so that its shortcut reaches the target, which validates it again before it acts.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { validateMenu(*menu, chainFor(windowOfMenu(menu)).links); });
        QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] {
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    action->setEnabled(true);
        });
    }
    bars().append(bar);
    localize(*bar);
    return bar;
}

QMenuBar* install(QWidget& window, bool browserWindow)
{

    if (QMenuBar* existing = menuBarOf(window))
        return existing;
    QMenuBar* bar = build(browserWindow ? table() : auxiliaryTable(), &window);
    bar->setObjectName(QStringLiteral("ZQMainMenuBar"));
    bar->setNativeMenuBar(false);
    if (QLayout* layout = window.layout()) {
        layout->setMenuBar(bar);
        return bar;
    }
    // A window without a layout keeps its contents inside its margins: the bar takes the top.
    auto* follower = new MenuBarFollower(bar);
    window.installEventFilter(follower);
    follower->place(window);
    return bar;
}

QMenuBar* menuBarOf(const QWidget& window)
{
    return window.findChild<QMenuBar*>(QStringLiteral("ZQMainMenuBar"), Qt::FindDirectChildrenOnly);
}

QList<QMenuBar*> allMenuBars()
{
    QList<QMenuBar*> list;
    for (const QPointer<QMenuBar>& bar : bars())
        if (bar)
            list.append(bar);
    bars().removeAll(nullptr);
    return list;
}

QString sourceTitle(const QAction& action)
{
    return action.property(kSource).toString();
}

namespace {
void localizeAction(QAction& action, int level)
{
    QString source = action.property(kSource).toString();
    if (source.isEmpty()) {
        source = action.text();
        action.setProperty(kSource, source);
    }
    if (!action.property("orloRecent").toBool())
        action.setText(appLocalizedString(source));
    if (QMenu* submenu = action.menu()) {
        submenu->setTitle(action.text());
        if (level < 3)
            for (QAction* item : submenu->actions())
                if (!item->isSeparator())
                    localizeAction(*item, level + 1);
    }
}

void collect(const QList<QAction*>& actions, const QString& name, QList<QAction*>& found)
{
    for (QAction* action : actions) {
        if (QMenu* submenu = action->menu())
            collect(submenu->actions(), name, found);
        else if (orlo::MenuValidation::itemOf(*action).action == name)
            found.append(action);
    }
}
}  // namespace

void localize(QMenuBar& bar)
{
    const QList<QAction*> menus = bar.actions();
    for (QAction* menu : menus)
        localizeAction(*menu, 0);
    if (!menus.isEmpty() && menus.first()->menu() && !menus.first()->menu()->actions().isEmpty())
        menus.first()->menu()->actions().first()->setText(appLocalizedString(QStringLiteral("About")) + QStringLiteral(" OrloPDF"));
}

void localizeAll()
{
    for (QMenuBar* bar : allMenuBars())
        localize(*bar);
}

QList<QAction*> actionsNamed(const QMenuBar& bar, const QString& action)
{
    QList<QAction*> found;
    collect(bar.actions(), action, found);
    return found;
}

}  // namespace ZQMainMenu
