/*
 * Shows the page commands as a pop-up list over the thumbnail grid, carries out the chosen one,
 * and zooms the cells between three widths. A right click goes from the grid's menuClickedAction
 * to showPageMenu, and the pop-up reports the chosen row to componentGroupDidSelect, whose table
 * pairs it with a usage event and a command. Sharing a document that may not be changed goes
 * through the owner password and then enters that same method again. Zooming steps around
 * defaultItemSize and rebuilds the grid with the selection kept.
 */
#include "pages/ZQNPageEditViewController.h"

#include "document/TPDFDocument.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQTools.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QProcess>

ZQNPageEditViewController::ZQNPageEditViewController(const std::shared_ptr<TPDFDocument>& document, QObject* parent)
    : ZQNThumbnailBaseViewController(document, parent)
    , m_groupView(new ComponentGroup)
{
    shareLauncher = [](const QString& path) { ZQTools::shareByMail(path); };
}

ZQNPageEditViewController::~ZQNPageEditViewController()
{
    // The weak pointer is null if the pop-up has already been destroyed elsewhere, which prevents
    // a second delete.
    if (m_groupView) {
        m_groupView->removeGroupView();
        delete m_groupView;
    }
}

void ZQNPageEditViewController::viewDidLoad()
{
    ZQNThumbnailBaseViewController::viewDidLoad();
    // The grid stores this callback, so it holds the controller weakly; a click that comes after
    // the controller has gone gets an empty menu.
    QPointer<ZQNPageEditViewController> self(this);
    collectionView()->menuClickedAction = [self](const QPointF& point) {
        return self ? self->showPageMenu(point) : std::make_unique<QMenu>();
    };
}

std::unique_ptr<QMenu> ZQNPageEditViewController::showPageMenu(const QPointF& windowPoint)
{
    qreal height = 0;
    // pageMenuItems also reports the rows' total height, which sizes the pop-up below and shifts
    // its point: a click at y 100 with rows 240 high is passed on as y 340.
    const MenuItems rows = pageMenuItems(windowPoint, &height);
    if (m_groupView) {
        m_groupView->clickedAutoHide = true;
        m_groupView->groupDelegate = this;
        m_groupView->setGeometry(0, 0, 180, int(height));
        m_groupView->updateGroupInfo(rows, true);
        m_groupView->showWithPoint(windowPoint + QPointF(0, height), nullptr, std::nullopt, view()->window());
    }
    return std::make_unique<QMenu>();
}

void ZQNPageEditViewController::componentGroupDidSelect(ComponentGroup* group,
                                                        std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!item)
        return;
    using Action = void (*)(ZQNPageEditViewController&, ComponentGroup*, const std::shared_ptr<ComponentMenuitemProperty>&);
    // The actions are plain function pointers, which works because the lambdas capture nothing;
    // the controller, the group and the item come in as arguments.
    struct Entry {
        const char* identifier;
        const char* event;
        Action action;
    };
    // A new menu row needs an entry here with exactly the identifier of its menu item; a row
    // without one is ignored. Both rotations share one event name.
    static const Entry entries[] = {
        {"ThumbnailMenuIdentifier_Copy", "RClick_Page_Copy", [](auto& c, auto, auto&) { c.copyMenuItemAciton(); }},
        {"ThumbnailMenuIdentifier_Cut", "RClick_Page_Cut", [](auto& c, auto, auto&) { c.cutMenuItemAciton(); }},
        {"ThumbnailMenuIdentifier_Paste", "RClick_Page_Paste",
         [](auto& c, auto, auto& i) { c.pastMenuItemAcitonWithMenuitemProperty(i); }},
        {"ThumbnailMenuIdentifier_Delete", "RClick_Page_Delete", [](auto& c, auto, auto&) { c.deleteMenuItemAciton(); }},
        {"ThumbnailMenuIdentifier_RotateRight", "RClick_Page_Rotate",
         [](auto& c, auto, auto&) { c.rotatePageRightAction(); }},
        {"ThumbnailMenuIdentifier_RotateLeft", "RClick_Page_Rotate",
         [](auto& c, auto, auto&) { c.rotatePageLeftAction(); }},
        {"ThumbnailMenuIdentifier_InsertFile", "RClick_Page_InsertFromFile",
         [](auto& c, auto, auto&) { c.insertFromPDFAction(); }},
        {"ThumbnailMenuIdentifier_Replace", "RClick_Page_Replace", [](auto& c, auto, auto&) { c.replacePDFAction(); }},
        {"ThumbnailMenuIdentifier_InsertBlank", "RClick_Page_InsertBlankPage",
         [](auto& c, auto, auto&) { c.insertFromBlankAction(); }},
        {"ThumbnailMenuIdentifier_Export", "RClick_Page_Extract", [](auto& c, auto, auto&) { c.extractPDFAction(); }},
        {"ThumbnailMenuIdentifier_Share", "RClick_Page_Share", [](auto& c, auto g, auto& i) { c.share(g, i); }},
        {"ThumbnailMenuIdentifier_FileShowSize", "RClick_Page_DisplayPageSize",
         [](auto& c, auto, auto&) { c.displayPageSizeAction(); }},
    };
    for (const Entry& entry : entries) {
        if (item->identifier != QLatin1String(entry.identifier))
            continue;
        auto track = [&] {
            ZQEventManager::shared().trackEventWithEventName(QStringLiteral("RightClick"), QStringLiteral("RClick_Page"),
                                                             QString::fromLatin1(entry.event), 2);
        };
        // Inserting from a file records its event once the window is up.
        const bool eventAfter = item->identifier == QLatin1String("ThumbnailMenuIdentifier_InsertFile");
        if (!eventAfter)
            track();
        // The code after the action uses the static entry and locals, not members of this object.
        entry.action(*this, group, item);
        if (eventAfter)
            track();
        return;
    }
}

void ZQNPageEditViewController::share(ComponentGroup* group, const std::shared_ptr<ComponentMenuitemProperty>& item)
{
    // With the rights granted, the same item is dispatched again and this test then lets it
    // through to the sharing below. The item is held by shared pointer until then, the controller
    // and the pop-up only weakly, as the password may take a while.
    if (currentDocument && !currentDocument->allowsDocumentChanges()) {
        QPointer<ZQNPageEditViewController> self(this);
        QPointer<ComponentGroup> from(group);
        // Shared once the owner password has unlocked the shown document.
        ownerPasswordGate().performWithOwnerRights(
            currentDocument, [](const TPDFDocument& document) { return document.allowsDocumentChanges(); },
            [self, from, item] {
                if (self)
                    self->componentGroupDidSelect(from, item);
            });
        return;
    }
    if (!currentDocument || !currentDocument->documentURL())
        return;
    // The item carries the point of the right click in window coordinates; without one there is no
    // cell to look up.
    if (item->representedObject.typeId() != QMetaType::QPointF)
        return;
    const QPointF windowPoint = item->representedObject.toPointF();
    QWidget* grid = collectionView()->viewport();
    // The point is converted from the window to the grid's viewport, which also accounts for the
    // grid's place in the window. A click beside the cells shares nothing, even with pages
    // selected; a click on a cell shares the whole selection, not just that page.
    const auto cell = collectionView()->indexPathForItemAtPoint(grid->mapFrom(grid->window(), windowPoint.toPoint()));
    if (!cell)
        return;
    // A file of its own in the private temporary folder: nothing of the user's is replaced.
    const auto path = writePagesForSharing(currentDocument, collectionView()->selectionIndexPaths());
    // No path means that nothing was written, and then nothing is launched.
    if (path && shareLauncher)
        shareLauncher(*path);
}

void ZQNPageEditViewController::updateUIThemeColor()
{
    if (!backViewBox())
        return;
    QPalette palette = backViewBox()->palette();
    palette.setColor(QPalette::Window,
                     ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-pdfView")));
    backViewBox()->setPalette(palette);
}

void ZQNPageEditViewController::updateUILanguage()
{
    if (m_groupView)
        m_groupView->reloadData(true);
}

bool ZQNPageEditViewController::canZoomIn() const
{
    // Widths alone are compared, because the height may include the 16 extra for the page-size
    // line. At the default width both this and canZoomOut are true; at the largest only canZoomOut
    // is, at the smallest only canZoomIn.
    return pageThumbnailSize.width() <= defaultItemSize.width();
}

bool ZQNPageEditViewController::canZoomOut() const
{
    return defaultItemSize.width() <= pageThumbnailSize.width();
}

void ZQNPageEditViewController::setCellSize(const QSizeF& size)
{
    // Read before the grid is rebuilt and put back afterwards, so that zooming does not cost the
    // user the selection.
    const std::set<int64_t> kept = collectionView()->selectionIndexPaths();
    // The page-size line stays under the cell at every size.
    pageThumbnailSize = QSizeF(size.width(), size.height() + (isShowPageSize() ? 16 : 0));
    reloadGrid();
    collectionView()->setSelectionIndexPaths(kept);
}

void ZQNPageEditViewController::zoomIn()
{
    // Called for its effect, not its result: the view has to exist before setCellSize works on the
    // grid.
    view();
    if (pageThumbnailSize.width() > defaultItemSize.width())
        return;
    // From the small size the step goes to the default, from the default to one and a half times
    // it. With a default width of 100 the widths run 50, 100, 150, and at 150 the test above has
    // already returned.
    setCellSize(pageThumbnailSize.width() < defaultItemSize.width() ? defaultItemSize : defaultItemSize * 1.5);
}

void ZQNPageEditViewController::zoomOut()
{
    view();
    if (pageThumbnailSize.width() < defaultItemSize.width())
        return;
    // The mirror of zoomIn: 150 goes to 100, 100 to 50, and 50 stays. Both compute from
    // defaultItemSize, not from the current size, so repeated zooming gathers no rounding error
    // and does not add the page-size line twice.
    setCellSize(pageThumbnailSize.width() > defaultItemSize.width() ? defaultItemSize : defaultItemSize * 0.5);
}

bool ZQNPageEditViewController::collectionViewDeleteKeyPressed(ZQNThumbnailCollectionView*)
{
    // False reports the key as unused when no page is selected.
    if (selectedItems().empty())
        return false;
    deleteMenuItemAciton();
    return true;
}
