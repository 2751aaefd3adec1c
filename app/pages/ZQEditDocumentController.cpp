#include "pages/ZQEditDocumentController.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "theme/ComponentLibrary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {
constexpr int kBarWidth = 120;
constexpr int kBarHeight = 32;
constexpr int kBarBottomGap = 16;
}  // namespace

ZQEditDocumentController::ZQEditDocumentController(QWidget* parent) : QWidget(parent)
{
    m_pdfView = new TPDFListView(this);
    m_paginationBGView = new QWidget(this);
    m_paginationBGView->setObjectName(QStringLiteral("paginationBGView"));
    m_paginationBGView->setAttribute(Qt::WA_StyledBackground);
    auto* library = ComponentLibrary::shared();
    m_paginationBGView->setStyleSheet(
        QStringLiteral("#paginationBGView { background: %1; border: 1px solid %2; border-radius: 6px; }")
            .arg(library->getComponentColorFromKey(QStringLiteral("colorBg/popup")).name(QColor::HexArgb),
                 library->getComponentColorFromKey(QStringLiteral("colorBorder/3-default")).name(QColor::HexArgb)));
    auto* layout = new QHBoxLayout(m_paginationBGView);
    layout->setContentsMargins(8, 0, 8, 0);
    m_pageLabel = new QLabel(m_paginationBGView);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pageLabel);
    m_paginationBGView->raise();
}

ZQEditDocumentController::~ZQEditDocumentController() = default;

void ZQEditDocumentController::refreshPreview()
{
    if (!pdfDocument)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!pdfDocument)
                return;
            m_pdfView->setDocument(pdfDocument);
            m_pdfView->layoutDocumentView();
            m_pdfView->goToPageIndex(pdfViewCurrentIndex, false);
            updatePagination();
        },
        Qt::QueuedConnection);
}

void ZQEditDocumentController::updatePagination()
{
    const auto document = m_pdfView->document();
    if (!document)
        return;
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(m_pdfView->currentPageIndex() + 1).arg(document->pageCount()));
}

void ZQEditDocumentController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pdfView->setGeometry(rect());
    placePaginationBar();
}

void ZQEditDocumentController::placePaginationBar()
{
    m_paginationBGView->setGeometry((width() - kBarWidth) / 2, height() - kBarHeight - kBarBottomGap, kBarWidth,
                                    kBarHeight);
}
