#include "pdfview/ZQSnapshotPDFView.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QComboBox>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

ZQSnapshotPDFView::ZQSnapshotPDFView(QWidget* parent) : TPDFListView(parent) {}

const QList<int>& ZQSnapshotPDFView::scalePercentages()
{
    static const QList<int> percentages{10, 20, 25, 35, 50, 60, 71, 85, 100, 120, 141, 170, 200, 300, 400, 600, 800, 1000, 1600};
    return percentages;
}

QComboBox* ZQSnapshotPDFView::scalePopUpButton()
{
    if (m_scalePopUp)
        return m_scalePopUp;
    auto* popUp = new QComboBox;
    popUp->setObjectName(QStringLiteral("snapshotScalePopUp"));
    for (const int percent : scalePercentages())
        popUp->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    popUp->setFixedHeight(22);
    connect(popUp, &QComboBox::activated, this, [this](int index) {
        if (m_scalePopUp)
            setScaleFactor(m_scalePopUp->itemData(index).toDouble());
    });
    m_scalePopUp = popUp;
    showScaleInPopUp();
    return popUp;
}

void ZQSnapshotPDFView::showScaleInPopUp()
{
    if (!m_scalePopUp)
        return;
    const double scale = scaleFactor();
    int nearest = 0;
    for (int at = 1; at < m_scalePopUp->count(); ++at)
        if (std::abs(m_scalePopUp->itemData(at).toDouble() - scale) < std::abs(m_scalePopUp->itemData(nearest).toDouble() - scale))
            nearest = at;
    m_scalePopUp->setCurrentIndex(nearest);
}

void ZQSnapshotPDFView::setAutoFits(bool on)
{
    m_autoFits = on;
    m_fittedPage = -1;
    if (!on || !document())
        return;
    // What is in view now is what stays in view.
    const std::shared_ptr<TPDFPage> page = currentPage();
    if (!page)
        return;
    m_fittedRect = convertRectToPage(QRectF(QPointF(0, 0), QSizeF(size())), page);
    m_fittedPage = int64_t(document()->indexForPage(page));
}

void ZQSnapshotPDFView::resizeEvent(QResizeEvent* event)
{
    TPDFListView::resizeEvent(event);
    if (m_autoFits && m_fittedPage >= 0 && document() && m_fittedRect.width() > 0 && m_fittedRect.height() > 0) {
        const double fit = std::min(width() / m_fittedRect.width(), height() / m_fittedRect.height());
        if (fit > 0 && std::isfinite(fit)) {
            setScaleFactor(std::clamp(fit, minimumScaleFactor(), maximumScaleFactor()));
            if (const std::shared_ptr<TPDFPage> page = document()->pageAtIndex(uint64_t(m_fittedPage)))
                goToRect(m_fittedRect, page, false);
        }
    }
    showScaleInPopUp();
}
