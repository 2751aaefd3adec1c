/*
 * Puts a crop preview next to a document's page view and carries its requests out on that
 * document. `enter` builds the preview as a sibling of the view and gives it a delegate object,
 * which works out the chosen pages, passes them to ZQCropping or to the tab's own crop, and
 * refreshes what is displayed. `leave` takes the preview away and drops the recorded selection
 * held in the shared ZQCropManager. The side panel finds the preview by the same sibling lookup,
 * so it has to be reloaded after the preview appears or goes to be tied to the right one.
 */
#include "pages/ZQCropModeHost.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropManager.h"
#include "pages/ZQCropPropertyController.h"
#include "pdfview/TPDFListView.h"
#include "widgets/ZQPageRangeSelectView.h"

#include <QLayout>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

#include <functional>

namespace {

// What the crop preview's requests do to the document shown in the page view.
class CropModeActions : public QObject, public ZQCropControllerDelegate {
public:
    // Being a QObject child of the controller, this object is destroyed with it, so the
    // controller's delegate needs no separate cleanup.
    CropModeActions(TPDFListView& pages, ZQCropController& controller, std::function<void()> exit,
                    std::function<void(const std::vector<int64_t>&, const QRectF&)> autoCrop)
        : QObject(&controller), m_pages(&pages), m_exit(std::move(exit)), m_autoCrop(std::move(autoCrop))
    {
    }

    // The crop panel's numbers and Apply follow the preview's selection.
    std::function<void()> selectionChanged;
    void zqCropControllerDidChangedSelectionOrMagnification(ZQCropController*) override
    {
        if (selectionChanged)
            selectionChanged();
    }

    void zqCropControllerDidCrop(ZQCropController* controller, const QRectF& rect, ZQPageRangeSelectView* range) override
    {
        crop(controller, range, [&](TPDFDocument& document, const std::vector<int64_t>& chosen, orlo::UndoManager* undo) {
            return ZQCropping::cropManual(document, chosen, rect, undo);
        });
    }
    void zqCropControllerDidCropSeparate(ZQCropController* controller, ZQPageRangeSelectView* range) override
    {
        crop(controller, range, [&](TPDFDocument& document, const std::vector<int64_t>& chosen, orlo::UndoManager* undo) {
            return ZQCropping::cropContentBased(document, chosen, undo);
        });
    }
    void zqCropControllerDidCropAuto(ZQCropController* controller, ZQPageRangeSelectView* range, const QRectF& rect) override
    {
        // With a handler set, the crop, its undo step and the page view's refresh are left to the
        // handler; only the preview is reloaded here.
        if (m_autoCrop) {
            TPDFListView* pages = m_pages;
            if (pages && pages->document() && controller) {
                m_autoCrop(chosenPages(*pages, range), rect);
                controller->reloadData();
            }
            return;
        }
        crop(controller, range, [&](TPDFDocument& document, const std::vector<int64_t>& chosen, orlo::UndoManager* undo) {
            return ZQCropping::cropRatioFixed(document, chosen, rect, undo);
        });
    }
    // Apply from the preview's context menu: the selection on the current page.
    void zqCropControllerDidApplyController(ZQCropController* controller) override
    {
        // The null range makes `chosenPages` fall back to the current page.
        zqCropControllerDidCrop(controller, controller->previewView()->selectionRect(), nullptr);
    }
    // Leaving drops a selection not applied; the crops applied stay, undoable in the page view.
    void zqCropControllerDidExitController(ZQCropController*) override
    {
        if (m_exit) {
            m_exit();
        } else if (TPDFListView* pages = m_pages) {
            // `leave` only schedules the controller's deletion, which matters because this object
            // belongs to that controller and is still running.
            ZQCropModeHost::leave(*pages);
            pages->show();
        }
    }
    void zqCropControllerDidResetController(ZQCropController* controller) override
    {
        const auto first = controller->pdfDocument ? controller->pdfDocument->pageAtIndex(0) : nullptr;
        if (!first)
            return;
        // The shared state is reset as well, so both switches go off and a preview opened later
        // does not start from the old selection.
        ZQCropManager::shared().reset(first->bounds());
        controller->selectionRect = first->bounds();
        controller->applySelectionRect();
    }

private:
    // The pages the panel's range chooses, the current page without a range.
    static std::vector<int64_t> chosenPages(TPDFListView& pages, ZQPageRangeSelectView* range)
    {
        // The document is used unchecked: both callers make sure the view has one first.
        const auto document = pages.document();
        const auto current = pages.currentPage();
        const int64_t currentIndex = current ? int64_t(document->indexForPage(current)) : 0;
        std::vector<int64_t> numbers;
        // Stays true when there is no range, so the empty number list is ignored and the result is
        // just the current index, or 0 when the view has no current page.
        bool currentChosen = true;
        if (range) {
            const auto [chosenNumbers, isCurrent] = range->selectedFileAttribute(document);
            numbers.assign(chosenNumbers.begin(), chosenNumbers.end());
            currentChosen = isCurrent;
        }
        return ZQCropping::chosenPageIndexes(numbers, currentChosen, currentIndex);
    }

    // The path shared by the three kinds of crop: `apply` gets the document, the zero-based
    // indexes and the page view's undo manager, and returns the pages it changed. When it returns
    // none, nothing is redrawn or reloaded.
    template <class Crop>
    void crop(ZQCropController* controller, ZQPageRangeSelectView* range, Crop&& apply)
    {
        TPDFListView* pages = m_pages;
        const auto document = pages ? pages->document() : nullptr;
        if (!document || !controller)
            return;
        const std::vector<int64_t> chosen = chosenPages(*pages, range);
        const auto changed = apply(*document, chosen, &pages->undoManager());
        if (changed.empty())
            return;
        for (const auto& page : changed)
            pages->setNeedsDisplayForPage(page);
        // One layout pass serves all changed pages, since new crop boxes can alter the space pages
        // take up.
        pages->layoutDocumentView();
        controller->reloadData();
    }

    // Becomes null if the view is destroyed before the preview, which is why the methods test it
    // before use.
    QPointer<TPDFListView> m_pages;
    std::function<void()> m_exit;
    std::function<void(const std::vector<int64_t>&, const QRectF&)> m_autoCrop;
};

}  // namespace

namespace ZQCropModeHost {

ZQCropController* controllerBeside(const TPDFListView& pages)
{
    QWidget* host = pages.parentWidget();
    // Only direct children are searched, so a preview nested deeper, under another host, is not
    // taken for this view's.
    return host ? host->findChild<ZQCropController*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void enter(TPDFListView& pages, std::function<void()> exit,
           std::function<void(const std::vector<int64_t>&, const QRectF&)> autoCrop)
{
    QWidget* host = pages.parentWidget();
    const auto document = pages.document();
    // A second call while the preview exists does nothing, so the callbacks passed first stay in
    // force.
    if (!host || !document || controllerBeside(pages))
        return;
    auto* controller = new ZQCropController(host);
    auto* actions = new CropModeActions(pages, *controller, std::move(exit), std::move(autoCrop));
    controller->delegate = actions;
    // Escape anywhere in the preview is its Exit.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), controller);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, actions,
                     [actions, controller] { actions->zqCropControllerDidExitController(controller); });
    // Without a layout the preview gets the view's geometry once and does not follow later
    // resizes.
    if (QLayout* layout = host->layout())
        layout->addWidget(controller);
    else
        controller->setGeometry(pages.geometry());
    const auto current = pages.currentPage();
    // A recorded manual selection wins over the crop box. The fallback is evaluated even when it
    // is not needed, hence the test for a current page.
    controller->selectionRect = ZQCropManager::shared().cropRect.value_or(
        current ? current->boundsForBox(kTPDFDisplayBoxCropBox) : QRectF());
    controller->pdfDocument = document;
    controller->show();
    controller->reloadData();
}

void leave(TPDFListView& pages)
{
    if (ZQCropController* controller = controllerBeside(pages)) {
        ZQCropManager::shared().leave();
        controller->hide();
        controller->deleteLater();
        // Detaching at once, ahead of the deferred deletion, lets `controllerBeside` return null
        // immediately, so `enter` can build a new preview straight away. Hiding comes first
        // because a widget without a parent is a top-level window.
        controller->setParent(nullptr);
    }
}

}  // namespace ZQCropModeHost

ZQCropSidePanel::ZQCropSidePanel(QWidget* parent) : ZQRightSidePanel(ZQRightPanelKind::crop, parent)
{
    // The placeholder's label goes: the crop panel stands in its place.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->hide();
    // Created after the loop above, which would otherwise hide it too.
    m_property = new ZQCropPropertyController(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    // The cast is unchecked, so the base panel's layout has to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_property);
}

void ZQCropSidePanel::reloadData()
{
    ZQRightSidePanel::reloadData();
    ZQCropController* controller = pdfView ? ZQCropModeHost::controllerBeside(*pdfView) : nullptr;
    m_property->pdfView = controller ? controller->previewView() : nullptr;
    m_property->originalPDFView = pdfView;
    // Null without a preview, which turns the panel's Apply into a no-op.
    m_property->delegate = controller;
    const auto current = pdfView ? pdfView->currentPage() : nullptr;
    if (current) {
        m_property->pageCropBounds = current->boundsForBox(kTPDFDisplayBoxCropBox);
        m_property->pageBounds = current->bounds();
    }
    // Has to follow the assignments above, because it reads the view and compares the selection
    // with `pageCropBounds`.
    m_property->reloadData();
    if (auto* actions = controller ? dynamic_cast<CropModeActions*>(controller->delegate) : nullptr) {
        // The callback lives in the preview's delegate and may outlast this panel, so it holds the
        // property panel weakly.
        QPointer<ZQCropPropertyController> property = m_property;
        actions->selectionChanged = [property] {
            if (property)
                property->reloadData();
        };
    }
}
