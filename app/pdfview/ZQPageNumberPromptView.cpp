/*
 * A small bar drives a page list view and shows its state. Clicks and the typed page number go to
 * pdfView, after which reloadData() reads the result back into the field, the labels and the
 * enabled states. Nothing here listens to the view, so code that moves or zooms it by other means
 * has to call reloadData() itself. The parts are laid out by hand in placeParts(), on a resize and
 * when the navigation is shown or hidden.
 */
#include "pdfview/ZQPageNumberPromptView.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "theme/ComponentLibrary.h"

#include <QIntValidator>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
QToolButton* barButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    // Without a focus policy, a click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
}  // namespace

ZQPageNumberPromptView::ZQPageNumberPromptView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQPageNumberPromptView"));
    backButton = barButton(QStringLiteral("‹"), this);
    forwordButton = barButton(QStringLiteral("›"), this);
    forwordDivider = new QWidget(this);
    // A plain widget paints nothing of its own; the palette background is what makes the divider
    // visible.
    forwordDivider->setAutoFillBackground(true);
    pageField = new QLineEdit(this);
    pageField->setAlignment(Qt::AlignCenter);
    // With a validator set, returnPressed comes only for acceptable text, so an empty field or 0
    // never reaches goToTypedPage() that way. The upper bound is not the page count;
    // goToTypedPage() limits the number to that.
    pageField->setValidator(new QIntValidator(1, 1 << 30, pageField));
    pageCountLabel = new QLabel(this);
    zoomOutButton = barButton(QStringLiteral("−"), this);
    scaleLabel = new QLabel(this);
    scaleLabel->setAlignment(Qt::AlignCenter);
    zoomInButton = barButton(QStringLiteral("+"), this);
    connect(backButton, &QToolButton::clicked, this, [this] {
        if (pdfView && pdfView->canGoBack())
            pdfView->goBack();
        reloadData();
    });
    connect(forwordButton, &QToolButton::clicked, this, [this] {
        if (pdfView && pdfView->canGoForward())
            pdfView->goForward();
        reloadData();
    });
    connect(pageField, &QLineEdit::returnPressed, this, &ZQPageNumberPromptView::goToTypedPage);
    connect(zoomOutButton, &QToolButton::clicked, this, [this] { zoom(false); });
    connect(zoomInButton, &QToolButton::clicked, this, [this] { zoom(true); });
    resize(kWidth, kHeight);
}

void ZQPageNumberPromptView::setNavigationShown(bool shown)
{
    backButton->setVisible(shown);
    forwordButton->setVisible(shown);
    forwordDivider->setVisible(shown);
    // Hiding a part moves nothing by itself; the remaining parts have to be placed again to close
    // or open the gap.
    placeParts();
}

void ZQPageNumberPromptView::reloadData()
{
    const std::shared_ptr<TPDFDocument> document = pdfView ? pdfView->document() : nullptr;
    const uint64_t count = document ? document->pageCount() : 0;
    // A nonzero count implies that pdfView is set. Indexes start at 0, so index 4 shows as 5.
    pageField->setText(count ? QString::number(pdfView->currentPageIndex() + 1) : QString());
    pageCountLabel->setText(QStringLiteral("/ %1").arg(count));
    scaleLabel->setText(pdfView ? QStringLiteral("%1%").arg(std::lround(pdfView->scaleFactor() * 100)) : QString());
    backButton->setEnabled(pdfView && pdfView->canGoBack());
    forwordButton->setEnabled(pdfView && pdfView->canGoForward());
}

void ZQPageNumberPromptView::goToTypedPage()
{
    const std::shared_ptr<TPDFDocument> document = pdfView ? pdfView->document() : nullptr;
    bool ok = false;
    const qlonglong number = pageField->text().toLongLong(&ok);
    // A number past the end goes to the last page: 500 in a document of 12 pages becomes 12, which
    // is index 11.
    if (document && ok && number >= 1)
        pdfView->goToPageIndex(int64_t(std::min<uint64_t>(uint64_t(number), document->pageCount()) - 1), false);
    // Also runs when nothing moved, so rejected text gives way to the current page's number.
    reloadData();
}

void ZQPageNumberPromptView::zoom(bool in)
{
    if (!pdfView)
        return;
    if (in ? pdfView->canZoomIn() : pdfView->canZoomOut())
        in ? pdfView->zoomIn() : pdfView->zoomOut();
    reloadData();
    // The delegate is held as a QObject so that the pointer clears itself when the object dies;
    // the cast finds its interface. It is told last, when the label already shows the new scale.
    if (auto* target = dynamic_cast<ZQPageNumberPromptViewDelegate*>(delegate.data()))
        target->pageNumberPromptDidUpdateScaleFinish(this);
}

void ZQPageNumberPromptView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

void ZQPageNumberPromptView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ComponentLibrary* library = ComponentLibrary::shared();
    QColor fill = library->getComponentColorFromKey("colorBg/popup");
    // A fully transparent colour would leave the bar without a background, so the window colour
    // stands in.
    if (fill.alpha() == 0)
        fill = palette().color(QPalette::Window);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel border on the outermost pixels; on the bare
    // rectangle half of the line would be cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, fill);
    painter.setPen(library->getComponentColorFromKey("colorBorder/3-default"));
    painter.drawPath(path);
}

// Lays the parts out from left to right, 28 high and 4 apart, centred vertically. Hidden parts
// take no room: without the navigation the last part ends at x = 248, with it at 320, so the bar's
// width has to suit what is shown.
void ZQPageNumberPromptView::placeParts()
{
    int x = 8;
    const int h = height();
    const auto place = [&](QWidget* part, int width) {
        // isHidden() rather than !isVisible(): before the bar itself is shown no child is visible,
        // yet the parts must be placed.
        if (part->isHidden())
            return;
        part->setGeometry(x, (h - 28) / 2, width, 28);
        x += width + 4;
    };
    place(backButton, 28);
    place(forwordButton, 28);
    if (!forwordDivider->isHidden()) {
        forwordDivider->setGeometry(x, 10, 1, h - 20);
        x += 8;
    }
    place(pageField, 56);
    place(pageCountLabel, 60);
    place(zoomOutButton, 28);
    place(scaleLabel, 52);
    place(zoomInButton, 28);
}
