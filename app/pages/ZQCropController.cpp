/*
 * Hosts the crop preview and keeps selectionRect in step with the rectangle shown on it. The
 * stored rectangle is pushed into the view by applySelectionRect, and a change made in the view
 * comes back through ViewDelegate to selectionDidChange, which also records it as a manual crop.
 * Menu choices and the crop panel's requests end at the one delegate, with this controller as the
 * sender. pdfDocument has to be set before reloadData, which otherwise does nothing.
 */
#include "pages/ZQCropController.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropManager.h"
#include "pages/ZQEditDocumentController.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFListViewDelegate.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A null keyEquivalent leaves the row without a shortcut.
struct MenuRow {
    const char* title;
    const char* identifier;
    const char* keyEquivalent;
};
// The rows appear in this order. The identifiers are compared as text in menuItemChosen, so a
// change to one must be made in both places.
constexpr MenuRow kMenuRows[] = {
    {"Apply", "PDFViewMenuIdentifier_Edit_Apply", nullptr},
    {"Reset", "PDFViewMenuIdentifier_Edit_Reset", nullptr},
    {"Exit", "PDFViewMenuIdentifier_Edit_Exit", "ESC"},
};
constexpr qreal kMenuPadding = 8;
constexpr qreal kMenuRowHeight = 36;

}  // namespace

// One object serves both delegate interfaces of the preview. The controller owns it, and owner is
// only a plain pointer back.
struct ZQCropController::ViewDelegate : TPDFListViewDelegate, TPDFViewDelegate {
    explicit ViewDelegate(ZQCropController* owner) : owner(owner) {}
    ZQCropController* owner;
    void PDFListViewChangedSelectionOrMagnification(TPDFListView*) override { owner->selectionDidChange(); }
    bool PDFListViewIsSupportSelecton(QMouseEvent*, int64_t) override { return true; }
    bool PDFListViewMenuForEvent(TPDFListView* view, QMouseEvent* event, QMenu*, bool) override
    {
        // The click is converted to window coordinates, which is what showContextMenu expects.
        // Without an event or a window there is no point to convert, and no menu is shown. The
        // QMenu passed in is left untouched.
        if (event && view->window())
            owner->showContextMenu(view->mapTo(view->window(), event->position()));
        return true;
    }
    void PDFViewDocumentDidLoaded(TPDFView*) override { owner->documentDidLoad(); }
};

ZQCropController::ZQCropController(QWidget* parent) : QWidget(parent), m_viewDelegate(std::make_shared<ViewDelegate>(this))
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")));
    setPalette(palette);
    // A child widget does not paint its palette's window colour unless this is on.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_preInfoView = new QWidget(this);
    layout->addWidget(m_preInfoView);
    auto* previewLayout = new QVBoxLayout(m_preInfoView);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    m_documentPreview = new ZQEditDocumentController(m_preInfoView);
    previewLayout->addWidget(m_documentPreview);
    // previewView() goes through m_documentPreview, so these calls can only come after it has been
    // created.
    previewView()->setPdfListViewDelegate(m_viewDelegate);
    previewView()->setDelegate(m_viewDelegate);
    m_documentPreview->paginationBGView()->hide();
    m_groupListMenuGroup = new ComponentGroup(this);
    m_groupListMenuGroup->hide();
}

ZQCropController::~ZQCropController() = default;

TPDFListView* ZQCropController::previewView() const
{
    return m_documentPreview->pdfView();
}

void ZQCropController::reloadData()
{
    if (!pdfDocument)
        return;
    m_documentPreview->pdfDocument = pdfDocument;
    m_documentPreview->refreshPreview();
    previewView()->setToolMode(kCropToolMode);
    // The rectangle goes on right away. When the preview reports a finished load, documentDidLoad
    // applies it once more after the settle time.
    applySelectionRect();
}

void ZQCropController::applySelectionRect()
{
    if (!pdfDocument)
        return;
    // Only the all-zero rectangle asks for the whole page. For a first page of 612 × 792 at the
    // origin, selectionRect becomes (0, 0, 612, 792) and counts as an ordinary selection from then
    // on. Without a first page it stays zero, so the next call tries again.
    if (selectionRect == QRectF()) {
        const auto first = pdfDocument->pageAtIndex(0);
        selectionRect = first ? first->bounds() : QRectF(0, 0, 0, 0);
    }
    previewView()->setAreaSelection(selectionRect, 0);
    previewView()->setNeedsDisplayPageViewForVisiblePages();
    previewView()->update();
    updatePageCornerPoint();
}

// Works in page space, where y grows upwards, and turns are clockwise. For bounds (0, 0, 612, 792)
// the unrotated corner is (612, 792); at 90 the page's own top left corner (0, 792) is the one
// shown top right. Negative angles are brought into 0 to 359 first: -90 becomes 270 and gives
// (612, 0).
QPointF ZQCropController::displayedTopRight(const QRectF& b, int64_t rotation)
{
    const double minX = b.x(), maxX = b.x() + b.width(), minY = b.y(), maxY = b.y() + b.height();
    switch (((rotation % 360) + 360) % 360) {
    case 90: return {minX, maxY};
    case 180: return {minX, minY};
    case 270: return {maxX, minY};
    default: return {maxX, maxY};
    }
}

void ZQCropController::updatePageCornerPoint()
{
    const auto first = pdfDocument ? pdfDocument->pageAtIndex(0) : nullptr;
    QWidget* top = window();
    // When this widget is itself the top-level window it has not been placed in one yet, so the
    // corner is reset to zero, as it is when there is no page.
    if (!first || !top || top == this) {
        pageCornerPoint = QPointF(0, 0);
        return;
    }
    TPDFListView* view = previewView();
    // Two steps: from page space into the preview, then from the preview into the window.
    const QPointF inView = view->convertPointFromPage(displayedTopRight(first->bounds(), first->rotation()), first);
    pageCornerPoint = view->mapTo(top, inView);
}

void ZQCropController::selectionDidChange()
{
    selectionRect = previewView()->selectionRect();
    // Recorded before the delegate is told, so a delegate that asks the manager finds manual mode
    // and this rectangle already in place.
    ZQCropManager::shared().recordManualSelection(selectionRect);
    if (delegate)
        delegate->zqCropControllerDidChangedSelectionOrMagnification(this);
}

void ZQCropController::documentDidLoad()
{
    // With this as the context object, the timer's call is dropped if the controller is destroyed
    // during the wait. The delegate is looked up when the timer fires, so one set in the meantime
    // is told as well.
    QTimer::singleShot(kLoadSettleMs, this, [this] {
        applySelectionRect();
        if (delegate)
            delegate->zqCropControllerDidChangedSelectionOrMagnification(this);
    });
}

// An identifier that matches none of the three is ignored.
void ZQCropController::menuItemChosen(const QString& identifier)
{
    if (!delegate)
        return;
    if (identifier == QLatin1String("PDFViewMenuIdentifier_Edit_Apply"))
        delegate->zqCropControllerDidApplyController(this);
    else if (identifier == QLatin1String("PDFViewMenuIdentifier_Edit_Exit"))
        delegate->zqCropControllerDidExitController(this);
    else if (identifier == QLatin1String("PDFViewMenuIdentifier_Edit_Reset"))
        delegate->zqCropControllerDidResetController(this);
}

void ZQCropController::showContextMenu(const QPointF& windowPoint)
{
    MenuItems items;
    // One padding plus 36 for each row: three rows give 8 + 108 = 116, so a click at y 200 puts
    // the bottom edge of the list at 316.
    qreal height = kMenuPadding;
    for (const MenuRow& row : kMenuRows) {
        std::optional<QString> key;
        if (row.keyEquivalent)
            key = QString::fromLatin1(row.keyEquivalent);
        items.append(std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt, std::nullopt, key,
            appLocalizedString(QString::fromLatin1(row.title)), QString::fromLatin1(row.identifier), windowPoint));
        height += kMenuRowHeight;
    }
    ComponentGroup* group = m_groupListMenuGroup;
    group->setGeometry(0, 0, int(kMenuWidth), int(height));
    group->pagePoint = windowPoint;
    // The chosen row comes back through componentGroupDidSelect, which passes its identifier to
    // menuItemChosen.
    group->groupDelegate = this;
    group->updateGroupInfo(items, true);
    // The list's bottom-left corner goes one menu height below the click: it hangs down from it.
    group->showWithPoint(QPointF(windowPoint.x(), windowPoint.y() + height), nullptr, ComponentGroupPositionType::below,
                         previewView()->window());
}

void ZQCropController::componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (item)
        menuItemChosen(item->identifier);
}

// The panel's update reaches the delegate as the same call a changed selection makes. Neither
// selectionRect nor the crop manager is touched here.
void ZQCropController::zqCropControllerDidCropInfoUpdated(ZQCropPropertyController*)
{
    if (delegate)
        delegate->zqCropControllerDidChangedSelectionOrMagnification(this);
}

void ZQCropController::zqCropControllerDidCrop(ZQCropPropertyController*, const QRectF& rect, ZQPageRangeSelectView* range)
{
    if (delegate)
        delegate->zqCropControllerDidCrop(this, rect, range);
}

void ZQCropController::zqCropControllerDidCropSeparate(ZQCropPropertyController*, ZQPageRangeSelectView* range)
{
    if (delegate)
        delegate->zqCropControllerDidCropSeparate(this, range);
}

// The range comes before the rectangle here, the reverse of zqCropControllerDidCrop, on the
// panel's side and the delegate's alike.
void ZQCropController::zqCropControllerDidCropAuto(ZQCropPropertyController*, ZQPageRangeSelectView* range, const QRectF& rect)
{
    if (delegate)
        delegate->zqCropControllerDidCropAuto(this, range, rect);
}
