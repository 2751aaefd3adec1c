// What the pointer shows while no button is held, beside the hover emphasis: the slide show's pen
// cursor, the preview of a hovered link's target, the redacted look of a hovered redaction, and
// what happens when the pointer leaves the view.

#include "pdfview/TPDFListView.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "pdfview/TPDFListViewCursors.h"
#include "pdfview/TPDFListViewToolTips.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "view/ZQDrawView.h"
#include "shell/ZQInteractionModeProtocol.h"
#include "widgets/ZQAnimatedBorderlessWindow.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>

namespace {

// The preview of a link's target in the shared image tool tip, for as long as the link lives.
class LinkToolTipContext : public ZQImageToolTipContext {
public:
    explicit LinkToolTipContext(const std::shared_ptr<TPDFAnnotation>& link) : m_link(link) {}
    std::optional<QImage> toolTipImage() const override
    {
        const auto link = m_link.lock();
        return link ? ::toolTipImage(*link) : std::nullopt;
    }
    bool isFor(const std::shared_ptr<TPDFAnnotation>& link) const { return link && m_link.lock() == link; }

private:
    std::weak_ptr<TPDFAnnotation> m_link;
};

const LinkToolTipContext* linkContextOfToolTip()
{
    return dynamic_cast<const LinkToolTipContext*>(ZQImageToolTipWindow::shared().context.get());
}

// The pen of a slide show: a dark nib ringed in white, so that it shows on every page.
QImage presentationPenImage()
{
    return TPDFListViewCursors::bitmapImageWithSize(QSizeF(20, 20), [](QPainter* p, const QRectF& rect) {
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(Qt::white, 2));
        p->setBrush(QColor(40, 40, 40));
        p->drawEllipse(rect.adjusted(3, 3, -3, -3));
    });
}

}  // namespace

bool TPDFListView::setPresentationPenCursor(const QPointF& at)
{
    if (!rect().contains(at.toPoint()))
        return false;
    const ZQDrawView* pen = presentationDrawView(*this);
    const bool penShown = pen && pen->isVisible();
    const bool presenting = ZQInteractionModeProtocol::viewInteractionMode(this) == ZQInteractionMode::presentation;
    if (!presenting && !penShown)
        return false;
    const QImage image = penShown ? presentationPenImage() : dotImageWithColor(Qt::red, QSizeF(20, 20));
    setCursor(QCursor(QPixmap::fromImage(image), 8, 8));
    return true;
}

void TPDFListView::showLinkToolTip(const std::shared_ptr<TPDFAnnotation>& link)
{
    auto& window = ZQImageToolTipWindow::shared();
    if (const auto* shown = linkContextOfToolTip(); shown && shown->isFor(link) && (window.isVisible() || window.isShowPending()))
        return;
    window.showForImageContext(std::make_shared<LinkToolTipContext>(link), QPointF(0, 0));
}

void TPDFListView::fadeLinkToolTip()
{
    auto& window = ZQImageToolTipWindow::shared();
    if (window.isVisible() || window.isShowPending())
        window.fadeOut();
}

void TPDFListView::setRedactionPreview(const std::shared_ptr<TPDFAnnotation>& redaction, bool redacted)
{
    auto* mark = dynamic_cast<TPDFRedactAnnotation*>(redaction.get());
    if (!mark || mark->drawRedactionsAsRedacted() == redacted)
        return;
    mark->setDrawRedactionsAsRedacted(redacted);
    setNeedsDisplayAnnotationViewForPage(redaction->page());
}

void TPDFListView::leaveEvent(QEvent* event)
{
    // The pointer left every annotation: a link's preview fades, a pending hint goes, and a
    // redaction shown as applied goes back to its marked look.
    if (linkContextOfToolTip())
        fadeLinkToolTip();
    if (m_hintTimer)
        m_hintTimer->stop();
    if (const auto hovered = hoverAnnotation()) {
        setRedactionPreview(hovered, false);
        setHoverAnnotation(nullptr);
        setNeedsDisplayAnnotationViewForPage(hovered->page());
    }
    TPDFView::leaveEvent(event);
    setCursor(Qt::ArrowCursor);
}
