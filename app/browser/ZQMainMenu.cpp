#include "browser/ZQMainMenu.h"

#include "bookmarks/ZQBookmarkController.h"
#include "browser/ZQBrowserWindowController.h"
#include "document/ZQMainDocument.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "platform/ResponderChain.h"
#include "shell/ZQAppStandIns.h"
#include "shell/ZQBrowserWindowList.h"
#include "browser/ZQMenuResponders.h"
#include "tabs/HBBrowser.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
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

// clang-format off
const std::vector<ZQMainMenuItem>& table()
{
    static const std::vector<ZQMainMenuItem> rows = {
        // menu, title, action, tag, keys
        {"OrloPDF", "About", "orderFrontStandardAboutPanel:", 0, ""},
        {"OrloPDF", "-", "", 0, ""},
        {"OrloPDF", "Preferences...", "menuItemAction_openPreferenceWindow:", 0, "Ctrl+,"},
        {"OrloPDF", "-", "", 0, ""},
        {"OrloPDF", "Log In", "menuItemAction_loginMenuItemAction:", 0, ""},
        {"OrloPDF", "Log Out", "menuItemAction_logoutMenuItemAction:", 0, ""},
        {"OrloPDF", "Remove Account", "menuItemAction_removeAccount:", 0, ""},
        {"OrloPDF", "Free Trial (BETA)", "menuItemAction_freeTrialBETA:", 0, ""},
        {"OrloPDF", "-", "", 0, ""},
        {"OrloPDF", "Quit OrloPDF", "terminate:", 0, "Ctrl+Q"},

        {"File", "New Tab", "menuItemAction_NewTab:", 0, "Ctrl+T"},
        {"File", "New Window", "menuItemAction_NewWindow:", 0, "Ctrl+N"},
        {"File/New", "New from File...", "menuItemAction_NewFromFile:", 0, ""},
        {"File/New", "New from Clipboard", "menuItemAction_NewFromClipboard:", 0, ""},
        {"File/New", "New Blank Page...", "menuItemAction_NewFromBlankPage:", 0, ""},
        {"File/New", "New from Web Page...", "menuItemAction_NewFromWeb:", 0, ""},
        {"File/New", "Import from Scanner...", "menuItemAction_NewFromScanner:", 0, ""},
        {"File/New", "-", "", 0, ""},
        {"File/New", "Screenshot of an Area", "menuItemAction_NewFromWindow:", 0, ""},
        {"File/New", "Screenshot of a Window", "menuItemAction_NewFromWindow:", 1, ""},
        {"File/New", "Screenshot of the Screen", "menuItemAction_NewFromWindow:", 2, ""},
        {"File", "Open...", "menuItemAction_Open:", 0, "Ctrl+O"},
        {"File/Open Recent", "Clear Menu", "clearRecentDocuments:", 0, ""},
        {"File", "Merge PDF Files...", "menuItemAction_MergePDFFiles:", 0, ""},
        {"File", "-", "", 0, ""},
        {"File", "Close", "menuItemAction_closeDocument:", 0, "Ctrl+W"},
        {"File", "Close Window", "menuItemAction_closeWindow:", 0, "Ctrl+Shift+W"},
        {"File", "Close All Windows", "menuItemAction_closeAllWindows:", 0, "Ctrl+Alt+W"},
        {"File", "-", "", 0, ""},
        {"File", "Save", "saveDocument:", 0, "Ctrl+S"},
        {"File", "Save As...", "saveDocumentAs:", 0, "Ctrl+Shift+S"},
        {"File", "Export...", "saveDocumentTo:", 0, ""},
        {"File", "Save as Flattened PDF...", "menuItemClick_saveAsFlattenedPDF:", 0, ""},
        {"File", "Save as Other PDF...", "menuItemClick_saveAsOtherPDF:", 0, ""},
        {"File", "Compress...", "menuItemClick_Compress:", 0, ""},
        {"File/Convert To", "Word", "menuItemAction_ConvertTo:", 0, ""},
        {"File/Convert To", "Excel", "menuItemAction_ConvertTo:", 1, ""},
        {"File/Convert To", "PowerPoint", "menuItemAction_ConvertTo:", 2, ""},
        {"File/Convert To", "RTF", "menuItemAction_ConvertTo:", 4, ""},
        {"File/Convert To", "CSV", "menuItemAction_ConvertTo:", 5, ""},
        {"File/Convert To", "HTML", "menuItemAction_ConvertTo:", 6, ""},
        {"File/Convert To", "Text", "menuItemAction_ConvertTo:", 7, ""},
        {"File/Convert To", "JSON", "menuItemAction_ConvertTo:", 8, ""},
        {"File/Convert To", "Markdown", "menuItemAction_ConvertTo:", 9, ""},
        {"File/Convert To/Image", "JPEG", "menuItemAction_ConvertTo:", 30, ""},
        {"File/Convert To/Image", "JPG", "menuItemAction_ConvertTo:", 31, ""},
        {"File/Convert To/Image", "PNG", "menuItemAction_ConvertTo:", 32, ""},
        {"File/Convert To/Image", "GIF", "menuItemAction_ConvertTo:", 33, ""},
        {"File/Convert To/Image", "TIFF", "menuItemAction_ConvertTo:", 34, ""},
        {"File/Convert To/Image", "TGA", "menuItemAction_ConvertTo:", 35, ""},
        {"File/Convert To/Image", "BMP", "menuItemAction_ConvertTo:", 36, ""},
        {"File/Convert To/Image", "JPEG 2000", "menuItemAction_ConvertTo:", 37, ""},
        {"File/Protect", "Set Password...", "menuItemAction_addPassword:", 0, ""},
        {"File/Protect", "Remove Password...", "menuItemAction_removePassword:", 0, ""},
        {"File", "Remove Security...", "menuItemAction_unlockFunction:", 0, ""},
        {"File", "-", "", 0, ""},
        {"File/Share", "Email", "sharePageItemActionWithSender:", 0, ""},
        {"File", "Show in Folder", "menuItemAction_showInFinder:", 0, ""},
        {"File", "Document Properties...", "menuItemAction_property:", 0, "Ctrl+D"},
        {"File", "-", "", 0, ""},
        {"File", "Print...", "menuItemAction_print:", 0, "Ctrl+P"},
        {"File/Print Pages", "Poster", "menuItemAction_customPrint:", 0, ""},
        {"File/Print Pages", "Multiple Pages per Sheet", "menuItemAction_customPrint:", 1, ""},
        {"File/Print Pages", "Booklet", "menuItemAction_customPrint:", 2, ""},

        {"Edit", "Undo", "undo:", 0, "Ctrl+Z"},
        {"Edit", "Redo", "redo:", 0, "Ctrl+Shift+Z"},
        {"Edit", "-", "", 0, ""},
        {"Edit", "Cut", "cut:", 0, "Ctrl+X"},
        {"Edit", "Copy", "copy:", 0, "Ctrl+C"},
        {"Edit", "Paste", "paste:", 0, "Ctrl+V"},
        {"Edit", "Paste and Match Style", "menuItemAction_PasteAndMatch:", 0, "Ctrl+Alt+Shift+V"},
        {"Edit", "Select All", "selectAll:", 0, "Ctrl+A"},
        {"Edit", "-", "", 0, ""},
        {"Edit/Find", "Search", "menuItemAction_searchPDF:", 0, "Ctrl+Shift+F"},
        {"Edit/Find", "Find and Replace...", "menuItemAction_performFindPanelAction:", 0, "Ctrl+F"},
        {"Edit/Find", "Find Next", "menuItemAction_performFindPanelAction:", 1, "Ctrl+G"},
        {"Edit/Find", "Find Previous", "menuItemAction_performFindPanelAction:", 2, "Ctrl+Shift+G"},
        {"Edit/Find", "Use Selection for Find", "menuItemAction_searchSelect:", 0, "Ctrl+E"},
        {"Edit/Font", "Show Fonts", "menuItemAction_ShowFont:", 0, ""},
        {"Edit/Font", "Bold", "menuItemAction_FontAction:", 0, ""},
        {"Edit/Font", "Italic", "menuItemAction_FontAction:", 1, ""},
        {"Edit/Font", "Underline", "menuItemAction_FontAction:", 2, ""},
        {"Edit/Font", "Strikethrough", "menuItemAction_FontAction:", 3, ""},
        {"Edit/Font", "Show Colors", "menuItemAction_FontAction:", 4, ""},
        {"Edit/Font/Text Alignment", "Align Left", "menuItemAction_FontAlign:", 0, ""},
        {"Edit/Font/Text Alignment", "Center", "menuItemAction_FontAlign:", 1, ""},
        {"Edit/Font/Text Alignment", "Align Right", "menuItemAction_FontAlign:", 2, ""},
        {"Edit/Font/Text Style", "Title", "menuItemAction_CustomFont:", 0, ""},
        {"Edit/Font/Text Style", "Heading 1", "menuItemAction_CustomFont:", 1, ""},
        {"Edit/Font/Text Style", "Heading 2", "menuItemAction_CustomFont:", 2, ""},
        {"Edit/Font/Text Style", "Heading 3", "menuItemAction_CustomFont:", 3, ""},
        {"Edit/Font/Text Style", "Body", "menuItemAction_CustomFont:", 4, ""},
        {"Edit/Font/Text Style", "Caption", "menuItemAction_CustomFont:", 5, ""},

        {"View", "Single Page", "menuItemAction_ChangeDisplayMode:", 1, ""},
        {"View", "Single Page Continuous", "menuItemAction_ChangeDisplayMode:", 2, ""},
        {"View", "Two Pages", "menuItemAction_ChangeDisplayMode:", 3, ""},
        {"View", "Two Pages Continuous", "menuItemAction_ChangeDisplayMode:", 4, ""},
        {"View", "Book Mode", "menuItemAction_ChangeDisplayMode:", 5, ""},
        {"View", "-", "", 0, ""},
        {"View", "Zoom to Width", "menuItemAction_Zoom:", 0, ""},
        {"View", "Zoom to Height", "menuItemAction_Zoom:", 1, ""},
        {"View", "Actual Size", "menuItemAction_Zoom:", 2, "Ctrl+0"},
        {"View", "Zoom In", "menuItemAction_Zoom:", 3, "Ctrl++;Ctrl+="},
        {"View", "Zoom Out", "menuItemAction_Zoom:", 4, "Ctrl+-"},
        {"View", "-", "", 0, ""},
        {"View", "Rotate Left", "menuItemAction_Rotate:", 0, "Ctrl+L"},
        {"View", "Rotate Right", "menuItemAction_Rotate:", 1, "Ctrl+R"},
        {"View", "-", "", 0, ""},
        {"View/Sidebar", "Thumbnails", "menuItemAction_BOTAMode:", 0, ""},
        {"View/Sidebar", "Outline", "menuItemAction_BOTAMode:", 1, ""},
        {"View/Sidebar", "Bookmarks", "menuItemAction_BOTAMode:", 2, ""},
        {"View/Sidebar", "Annotations", "menuItemAction_BOTAMode:", 3, ""},
        {"View/Sidebar", "Search", "menuItemAction_BOTAMode:", 4, ""},
        {"View/Split View", "Vertical", "menuItemAction_SplitView:", 0, ""},
        {"View/Split View", "Horizontal", "menuItemAction_SplitView:", 1, ""},
        {"View/Split View", "Single View", "menuItemAction_SplitView:", 2, ""},
        {"View/Themes", "Normal", "menuItemAction_Themes:", 0, ""},
        {"View/Themes", "Soft", "menuItemAction_Themes:", 1, ""},
        {"View/Themes", "Night", "menuItemAction_Themes:", 2, ""},
        {"View/Themes", "Green", "menuItemAction_Themes:", 3, ""},
        {"View", "-", "", 0, ""},
        {"View", "Highlight Form Fields", "menuItemAction_HighlightFormsField:", 0, ""},
        {"View", "Highlight Links", "menuItemAction_HighlightLinks:", 0, ""},
        {"View", "Reset Form", "menuItemAction_ResetForm:", 0, ""},
        {"View", "-", "", 0, ""},
        {"View", "Read Mode", "menuItemAction_ReadMode:", 0, ""},
        {"View", "Auto Scroll", "menuItemAction_AutoScroll:", 0, ""},
        {"View", "Presentation", "menuItemAction_Presentation:", 0, ""},
        {"View", "Full Screen", "menuItemAction_FullScreen:", 0, "F11"},

        {"Go", "Next Page", "menuItemAction_Next:", 0, ""},
        {"Go", "Previous Page", "menuItemAction_Previous:", 0, ""},
        {"Go", "First Page", "menuItemAction_First:", 0, ""},
        {"Go", "Last Page", "menuItemAction_Last:", 0, ""},
        {"Go", "-", "", 0, ""},
        {"Go", "Back", "menuItemAction_Back:", 0, "Ctrl+["},
        {"Go", "Forward", "menuItemAction_Forward:", 0, "Ctrl+]"},
        {"Go", "-", "", 0, ""},
        {"Go", "Go to Page...", "menuItemAction_GotoPage:", 0, "Ctrl+Alt+G"},

        {"Bookmarks", "Add Bookmark", "addBookmark:", 0, ""},
        {"Bookmarks", "Add Bookmarks for All Tabs", "addBookmark:", 2, ""},
        {"Bookmarks", "Edit Bookmarks...", "addBookmark:", 3, ""},

        {"Window", "Minimize", "performMiniaturize:", 0, "Ctrl+M"},
        {"Window", "-", "", 0, ""},
        {"Window", "Show Previous Tab", "menuItemAction_showForwardTagPage:", 0, "Ctrl+Shift+Tab"},
        {"Window", "Show Next Tab", "menuItemAction_showNextTagPage:", 0, "Ctrl+Tab"},
        {"Window", "Move Tab to New Window", "menuItemAction_newTagPageToNewWindow:", 0, ""},
        {"Window", "Merge All Windows", "menuItemAction_mergeAllWindow:", 0, ""},

        {"Help", "OrloPDF Help", "menuItemAction_OnlineHelp:", 0, "F1"},
        {"Help", "Quick Start Guide", "menuItemAction_quickStudy:", 0, ""},
        {"Help", "New User Guide", "menuItemAction_NewUserTech:", 0, ""},
        {"Help", "-", "", 0, ""},
        {"Help", "Send Feedback...", "menuItemAction_Feedback:", 0, ""},
        {"Help", "Rate Us", "menuItemAction_FiveStar:", 0, ""},
        {"Help", "Subscribe to Our Newsletter...", "menuItemAction_SubscribeUs:", 0, ""},
        {"Help", "Check for Updates...", "menuItemAction_CheckForUpdate:", 0, ""},
        {"Help", "-", "", 0, ""},
        {"Help", "OrloPDF Website", "menuItemAction_APPWebSite:", 0, ""},
        {"Help", "Free PDF Templates", "menuItemAction_FreeTemplate:", 0, ""},
        {"Help", "More Products", "menuItemAction_MoreProducts:", 0, ""},
        {"Help", "Powered by NimbraKit", "menuItemAction_PowerBy:", 0, ""},
        {"Help", "-", "", 0, ""},
        {"Help", "Privacy Policy", "menuItemAction_privacyPolicy:", 0, ""},
        {"Help", "Terms of Service", "menuItemAction_TermsofService:", 0, ""},
    };
    return rows;
}
// clang-format on

const std::vector<ZQMainMenuItem>& auxiliaryTable()
{
    static const std::vector<ZQMainMenuItem> rows = {
        {"File", "Close", "menuItemAction_closeDocument:", 0, "Ctrl+W"},
        {"File", "Quit OrloPDF", "terminate:", 0, "Ctrl+Q"},
    };
    return rows;
}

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

}  // namespace

Chain chainFor(QWidget* window)
{
    Chain chain;
    QWidget* focus = QApplication::focusWidget();
    if (window && focus && focus->window() != window)
        focus = nullptr;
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
    const Chain chain = chainFor(window);
    return orlo::ResponderChain::perform(chain.links, action);
}

QMenuBar* build(const std::vector<ZQMainMenuItem>& rows, QWidget* parent)
{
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
