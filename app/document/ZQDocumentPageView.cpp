#include "document/ZQDocumentPageView.h"

#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "pdfview/ZQNThumbnail.h"
#include "platform/Document.h"
#include "platform/NotificationCenter.h"
#include "document/ZQReadingPosition.h"
#include "platform/SettingsStore.h"
#include "tools/images/ZQDrawnImages.h"

#include <QApplication>
#include <QLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <utility>

class ZQDocumentPageView::Delegate : public TPDFViewDelegate {
public:
    explicit Delegate(ZQDocumentPageView* owner) : m_owner(owner) {}
    void PDFViewPageContentDidEndRendering(TPDFView*) override { m_owner->pageContentDrawn(); }
    void PDFViewDocumentDidLoaded(TPDFView*) override
    {
        emit m_owner->documentDidLoad();
        // What the load put beside the pages (the left pane, the toolbar, the zoom of the
        // settings) is laid out now, while the binding still holds the first tiles back: the
        // first page is drawn once, at its final size, not first at the size the tab had before.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    orlo::UndoManager* PDFViewUndoManager(TPDFView*) override
    {
        const std::shared_ptr<orlo::Document> document = m_document.lock();
        return document ? &document->undoManager() : nullptr;
    }
    std::weak_ptr<orlo::Document> m_document;
    void PDFViewCurrentPageDidChanged(TPDFView* v) override
    {
        m_owner->m_positionTimer.start();
        emit m_owner->currentPageChanged();
        forward(&TPDFViewDelegate::PDFViewCurrentPageDidChanged, v);
    }
    void PDFViewScaleDidChanged(TPDFView* v) override
    {
        m_owner->m_positionTimer.start();
        if (m_scaleChanged)
            m_scaleChanged(v);
        forward(&TPDFViewDelegate::PDFViewScaleDidChanged, v);
    }

    ZQDocumentPageView::LinkAnswer m_clickOnLink, m_performURL;
    bool PDFViewDidClickOnLink(TPDFView* v, const QString& url) override
    {
        if (!m_clickOnLink)
            return false;
        m_clickOnLink(v, url);
        return true;
    }
    bool PDFViewPerformURL(TPDFView* v, const QString& url) override
    {
        if (!m_performURL)
            return false;
        m_performURL(v, url);
        return true;
    }

    // The book layout marks a bookmarked page with the app's ribbon.
    std::optional<QImage> PDFViewAsBookBookmark() override
    {
        const ZQDrawnImagePtr ribbon = ZQDrawnImages::imageNamed(QStringLiteral("ZQImageNameBookmarkIcon"));
        return ribbon ? std::optional<QImage>(ribbon->representation(1)) : std::nullopt;
    }

    ZQDocumentPageView::ViewAnswer m_print, m_reset, m_scaleChanged;
    void PDFViewPerformPrint(TPDFView* v) override
    {
        if (m_print)
            m_print(v);
    }
    void PDFViewPerformReset(TPDFView* v) override
    {
        if (m_reset)
            m_reset(v);
    }

    // Content editing is answered by the tab.
    std::weak_ptr<TPDFViewDelegate> m_contentEditing;
    void PDFViewEditingAreaDidChanged(TPDFView* v) override { forward(&TPDFViewDelegate::PDFViewEditingAreaDidChanged, v); }
    void PDFViewEditingSelectionDidChanged(TPDFView* v) override { forward(&TPDFViewDelegate::PDFViewEditingSelectionDidChanged, v); }
    void PDFViewEditingSelectCharDidChanged(TPDFView* v) override { forward(&TPDFViewDelegate::PDFViewEditingSelectCharDidChanged, v); }
    void PDFViewEditingOperationDidChanged(TPDFView* v) override { forward(&TPDFViewDelegate::PDFViewEditingOperationDidChanged, v); }
    void PDFViewPDFSelectionAttributeDidChanged(TPDFView* v) override
    {
        forward(&TPDFViewDelegate::PDFViewPDFSelectionAttributeDidChanged, v);
    }
    void PDFViewEditingCropBoundsDidChanged(TPDFView* v, const std::shared_ptr<TPDFEditArea>& a) override
    {
        forward(&TPDFViewDelegate::PDFViewEditingCropBoundsDidChanged, v, a);
    }
    void PDFViewEditingExitCropModeForEditingArea(TPDFView* v, const std::shared_ptr<TPDFEditArea>& a) override
    {
        forward(&TPDFViewDelegate::PDFViewEditingExitCropModeForEditingArea, v, a);
    }
    void PDFViewEditingDoubleClick(TPDFView* v, const std::shared_ptr<TPDFEditArea>& a) override
    {
        forward(&TPDFViewDelegate::PDFViewEditingDoubleClick, v, a);
    }
    std::optional<bool> PDFViewEditClickBlankAreaIsExitCropImage(TPDFView* v, const QPointF& p) override
    {
        const auto to = m_contentEditing.lock();
        return to ? to->PDFViewEditClickBlankAreaIsExitCropImage(v, p) : std::nullopt;
    }
    void PDFViewEditingAddTextArea(TPDFView* v, const std::shared_ptr<TPDFPage>& p, const QRectF& r) override
    {
        forward(&TPDFViewDelegate::PDFViewEditingAddTextArea, v, p, r);
    }
    void PDFViewEditingAddImageArea(TPDFView* v, const std::shared_ptr<TPDFPage>& p, const QRectF& r) override
    {
        forward(&TPDFViewDelegate::PDFViewEditingAddImageArea, v, p, r);
    }
    void PDFViewMobileEditingBegan(const QPointF& p, TPDFView* v, const TPDFEditAreaList& a) override
    {
        forward(&TPDFViewDelegate::PDFViewMobileEditingBegan, p, v, a);
    }
    void PDFViewMobileEditingMove(const QPointF& p, TPDFView* v, const TPDFEditAreaList& a) override
    {
        forward(&TPDFViewDelegate::PDFViewMobileEditingMove, p, v, a);
    }
    void PDFViewMobileEditingEnd(const QPointF& p, TPDFView* v, const TPDFEditAreaList& a) override
    {
        forward(&TPDFViewDelegate::PDFViewMobileEditingEnd, p, v, a);
    }

private:
    template <typename... Params, typename... Args>
    void forward(void (TPDFViewDelegate::*report)(Params...), Args&&... args)
    {
        if (const auto to = m_contentEditing.lock())
            (to.get()->*report)(std::forward<Args>(args)...);
    }
    ZQDocumentPageView* m_owner;
};

ZQDocumentPageView::ZQDocumentPageView(std::shared_ptr<TPDFDocument> document, QWidget* parent)
    : TPDFListView(parent), m_delegate(std::make_shared<Delegate>(this))
{
    setObjectName(QStringLiteral("ZQDocumentPageView"));
    setDelegate(m_delegate);
    setPageBreakMargins(TPDFEdgeInsets{10, 0, 10, 10});
    // The zoom and undo keys belong to the window's menu bar (View > Zoom, Edit > Undo), so that
    // each fires once; a field being typed in keeps its own.
    m_pendingDocument = std::move(document);
    // Longer than the wait before a remembered page is shown, so the page of the last run is
    // not overwritten by the first page shown on the way there.
    m_positionTimer.setSingleShot(true);
    m_positionTimer.setInterval(500);
    connect(&m_positionTimer, &QTimer::timeout, this, &ZQDocumentPageView::recordReadingPosition);
}

ZQDocumentPageView* ZQDocumentPageView::attach(ZQMainViewController& controller)
{
    QWidget* host = controller.view();
    if (auto* existing = qobject_cast<ZQDocumentPageView*>(controller.listView()))
        return existing;
    // A locked document is unlocked through the tab's password prompt first.
    if (!controller.document() || controller.document()->isLocked())
        return nullptr;
    QLayout* layout = host->layout();
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    auto* view = new ZQDocumentPageView(controller.document(), host);
    view->setUndoDocument(controller.myDocument());
    layout->addWidget(view);
    controller.initPDFView(*view);
    const std::shared_ptr<ZQMainDocument> tab = controller.myDocument();
    const QString path = tab ? tab->fileURL() : controller.documentFilePath();
    orlo::NotificationCenter::defaultCenter().post(
        kDidAttachNotification, view, {{kViewUserInfoKey, QVariant::fromValue<QObject*>(view)}, {kFilePathUserInfoKey, path}});
    return view;
}

void ZQDocumentPageView::setUndoDocument(const std::shared_ptr<orlo::Document>& document)
{
    m_delegate->m_document = document;
}

void ZQDocumentPageView::setLinkAnswers(LinkAnswer clickOnLink, LinkAnswer performURL)
{
    m_delegate->m_clickOnLink = std::move(clickOnLink);
    m_delegate->m_performURL = std::move(performURL);
}

void ZQDocumentPageView::setViewAnswers(ViewAnswer print, ViewAnswer reset, ViewAnswer scaleChanged)
{
    m_delegate->m_print = std::move(print);
    m_delegate->m_reset = std::move(reset);
    m_delegate->m_scaleChanged = std::move(scaleChanged);
}

void ZQDocumentPageView::setContentEditingDelegate(const std::shared_ptr<TPDFViewDelegate>& delegate)
{
    m_delegate->m_contentEditing = delegate;
}

int ZQDocumentPageView::pageCount() const
{
    const std::shared_ptr<TPDFDocument> shown = m_pendingDocument ? m_pendingDocument : document();
    return shown ? int(std::min<uint64_t>(shown->pageCount(), uint64_t(INT_MAX))) : 0;
}

bool ZQDocumentPageView::event(QEvent* event)
{
    // A window made active again (a sheet or an alert over it gone) gives the keys back to the
    // widget that had them. Where none had them (a click on the side bar's page arrows let them
    // go) or that widget has gone, Qt hands them to the window's first field, the side bar's page
    // field, and Page Down types into it: the pages take them. This comes before Qt hands them on.
    if (event->type() == QEvent::WindowActivate && isVisible() && isEnabled() && !QApplication::activePopupWidget()
        && !QApplication::activeModalWidget()) {
        const QWidget* focus = window()->focusWidget();
        if (!focus || !focus->isVisible() || !focus->isEnabled())
            setFocus(Qt::ActiveWindowFocusReason);
    }
    return TPDFListView::event(event);
}

void ZQDocumentPageView::showEvent(QShowEvent* event)
{
    TPDFListView::showEvent(event);
    if (m_beforeFirstShow)
        std::exchange(m_beforeFirstShow, nullptr)();
    bindDocument();
    if (std::exchange(m_tilesReleased, false))
        drawReleasedTiles();
    // The tab has become current (opened, switched to, restored): its keys are the page's. A
    // window shown again by the desktop keeps the focus it had.
    if (!event->spontaneous())
        setFocus(Qt::OtherFocusReason);
}

void ZQDocumentPageView::hideEvent(QHideEvent* event)
{
    TPDFListView::hideEvent(event);
    // A tab that is no longer current gives back its pages' tiles, text pages, parsed objects
    // and the pictures of its side pane and organiser; a window the desktop hides (minimised, another desktop) keeps them, to come back
    // at once.
    if (event->spontaneous())
        return;
    releaseDrawnTiles();
    if (const std::shared_ptr<TPDFDocument> shown = document()) {
        shown->releaseKeptPageContent();
        ZQNThumbnailManager::releasePictures(*shown);
    }
    m_tilesReleased = true;
}

void ZQDocumentPageView::bindDocument()
{
    if (!m_pendingDocument)
        return;
    // Fit to width unless the load report (which may come from inside the binding) chooses
    // another zoom.
    setAutoScales(true);
    setDocument(std::exchange(m_pendingDocument, nullptr));
}

void ZQDocumentPageView::recordReadingPosition()
{
    const std::shared_ptr<TPDFDocument> shown = document();
    const QString path = shown ? shown->documentURL().value_or(QString()) : QString();
    if (path.isEmpty())
        return;
    ZQReadingPosition::saveView(*this, path);
    orlo::SettingsStore::standard().synchronize();
}

void ZQDocumentPageView::pageContentDrawn()
{
    // The first screen is drawn once no page in view is still drawing: what waits for it (the
    // launch's home tab, say) would otherwise take the GUI thread while the pages below the
    // first are still on their way to it.
    if (m_drawnPages == 0 && isDrawingPageContent())
        return;
    if (++m_drawnPages == 1)
        emit firstPageDrawn();
}
