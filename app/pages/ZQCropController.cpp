#include "pages/ZQCropController.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropManager.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFListViewDelegate.h"
#include "theme/ComponentLibrary.h"

#include <QVBoxLayout>

struct ZQCropController::ViewDelegate : TPDFListViewDelegate {
    explicit ViewDelegate(ZQCropController* owner) : owner(owner) {}
    ZQCropController* owner;
    void PDFListViewChangedSelectionOrMagnification(TPDFListView*) override { owner->selectionDidChange(); }
    bool PDFListViewIsSupportSelecton(QMouseEvent*, int64_t) override { return true; }
};

ZQCropController::ZQCropController(QWidget* parent) : QWidget(parent), m_viewDelegate(std::make_shared<ViewDelegate>(this))
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")));
    setPalette(palette);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_preview = new TPDFListView(this);
    m_preview->setPdfListViewDelegate(m_viewDelegate);
    layout->addWidget(m_preview);
}

ZQCropController::~ZQCropController() = default;

void ZQCropController::reloadData()
{
    m_preview->setDocument(pdfDocument);
    m_preview->setToolMode(kCropToolMode);
    applySelectionRect();
}

void ZQCropController::applySelectionRect()
{
    const auto first = pdfDocument ? pdfDocument->pageAtIndex(0) : nullptr;
    if (selectionRect == QRectF())
        selectionRect = first ? first->bounds() : QRectF(0, 0, 0, 0);
    m_preview->setAreaSelection(selectionRect, 0);
    m_preview->update();
    updatePageCornerPoint();
}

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
    if (!first || !top || top == this) {
        pageCornerPoint = QPointF(0, 0);
        return;
    }
    const QPointF inView = m_preview->convertPointFromPage(displayedTopRight(first->bounds(), first->rotation()), first);
    pageCornerPoint = m_preview->mapTo(top, inView.toPoint());
}

void ZQCropController::selectionDidChange()
{
    selectionRect = m_preview->selectionRect();
    ZQCropManager::shared().recordManualSelection(selectionRect);
    if (delegate)
        delegate->zqCropControllerDidChangedSelectionOrMagnification(this);
}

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
