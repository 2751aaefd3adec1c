/*
 * Takes files dragged onto the home screen and passes them to the delegate as local URLs. The work
 * is split over the drag: dragEnterEvent checks the data through acceptsDrag and turns the
 * highlight on, dropEvent hands over the files, and both leaving and dropping turn the highlight
 * off. The flag isDraggingEntered ties these steps to paintEvent, which draws nothing while it is
 * false.
 */
#include "home/ZQHomeDragView.h"

#include "home/ZQHomeTheme.h"
#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQTools.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QJsonValue>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace {

// The dragged items as the text/uri-list gives them, one entry per line; none when the drag
// carries no such list.
std::optional<QStringList> uriEntries(const QMimeData* data)
{
    if (!data || !data->hasFormat(QStringLiteral("text/uri-list")))
        return std::nullopt;
    QStringList entries;
    // Lines of a uri-list end in CR LF, so splitting at the line feed leaves a carriage return
    // that trimmed() takes off. Lines starting with # are comments in this format and are skipped.
    for (const QByteArray& line : data->data(QStringLiteral("text/uri-list")).split('\n')) {
        const QByteArray entry = line.trimmed();
        if (!entry.isEmpty() && !entry.startsWith('#'))
            entries.append(QString::fromUtf8(entry));
    }
    return entries;
}

}  // namespace

ZQHomeDragView::ZQHomeDragView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQHomeDragView"));
    dragView = new QWidget(this);
    dragView->setObjectName(QStringLiteral("homeDragBadge"));
    dragLabel = new QLabel(dragView);
    dragLabel->setAlignment(Qt::AlignCenter);
    dragLabel->setText(appLocalizedString(QStringLiteral("Drop to open it")));
    setHomeLabelColor(dragLabel, "colorText/white1");
    dragLabel->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-regular")));
    dragView->hide();
    setAcceptDrops(true);
}

bool ZQHomeDragView::isAcceptableExtension(const QString& extension, bool onlyPDF)
{
    // The suffix is compared in lower case, so "Report.PDF" passes as "pdf" even with onlyPDF set.
    const QString lower = extension.toLower();
    if (lower == QLatin1String("pdf"))
        return true;
    return !onlyPDF && (ZQTools::imageExtensions().contains(lower) || ZQTools::officeExtensions().contains(lower));
}

bool ZQHomeDragView::acceptsDrag(const QMimeData* data)
{
    const std::optional<QStringList> entries = uriEntries(data);
    if (!entries)
        return false;
    // One unsuitable entry refuses the whole drag, and the loop stops there, so the delegate hears
    // of one bad file at most. QFileInfo::suffix gives the part after the last dot: "a.tar.gz" is
    // judged as "gz".
    for (const QString& entry : *entries) {
        const QUrl url(entry);
        // Only files on this machine open: text, web links and remote places are refused unheard.
        if (!url.isValid() || !url.isLocalFile())
            return false;
        if (!isAcceptableExtension(QFileInfo(url.toLocalFile()).suffix(), onlySupportPDF)) {
            if (delegate)
                delegate->homeDragViewNotSupport(this, true);
            return false;
        }
    }
    return true;
}

void ZQHomeDragView::deliverDrop(const QMimeData* data)
{
    // Extensions are not checked again, because Qt sends a drop only after the drag was accepted.
    // Data without a uri-list give an empty list, and the highlight still goes off.
    for (const QString& entry : uriEntries(data).value_or(QStringList())) {
        const QUrl url(entry);
        if (url.isValid() && url.isLocalFile() && delegate)
            delegate->homeDragViewFilePath(this, url);
    }
    setHighlighted(false);
}

void ZQHomeDragView::setHighlighted(bool on)
{
    isDraggingEntered = on;
    dragView->setVisible(on);
    if (on)
        dragView->raise();
    // The frame and the badge's plate are painted by this view, not by the child widgets, so a
    // change of the flag needs a repaint.
    update();
}

void ZQHomeDragView::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(event->mimeData())) {
        setHighlighted(true);
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ZQHomeDragView::dragLeaveEvent(QDragLeaveEvent*)
{
    setHighlighted(false);
}

void ZQHomeDragView::dropEvent(QDropEvent* event)
{
    deliverDrop(event->mimeData());
    event->acceptProposedAction();
}

void ZQHomeDragView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The badge is centred and at most 160 wide. With the default height of 40, a 400 by 200 view
    // puts it at (120, 80); a view 100 wide gives it the full 100 from x = 0.
    const int width = std::min(160, this->width());
    dragView->setGeometry((this->width() - width) / 2, (height() - int(dragViewHeight)) / 2, width, int(dragViewHeight));
    dragLabel->setGeometry(dragView->rect());
}

void ZQHomeDragView::paintEvent(QPaintEvent*)
{
    if (!isDraggingEntered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The pen is 2 wide and centred on the path, so the inset of 1 keeps the whole stroke inside
    // the view.
    frame.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    painter.fillPath(frame, homeTokenColor("colorPrimary/bg-opacity-light"));
    QPen pen(homeTokenColor("colorPrimary/border1"), 2);
    // Dashes and gaps of 3 points each (the pattern counts in pen widths).
    pen.setDashPattern({1.5, 1.5});
    painter.setPen(pen);
    painter.drawPath(frame);
    // The badge: a dark rounded plate under the label.
    const QRectF badge = dragView->geometry();
    QPainterPath plate;
    const std::optional<QJsonValue> value = ComponentLibrary::shared()->getComponentValueFromKey(QStringLiteral("radius/s"));
    // A missing, non-numeric or non-positive radius in the component library falls back to 4.
    const qreal radius = value && value->isDouble() ? value->toDouble() : 0;
    plate.addRoundedRect(badge, radius > 0 ? radius : 4, radius > 0 ? radius : 4);
    painter.fillPath(plate, homeTokenColor("colorFill/dark"));
}
