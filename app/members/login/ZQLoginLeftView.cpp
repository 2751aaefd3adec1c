/*
 * Builds and places the parts of the login pages' left column. Each view makes its child labels in
 * its constructor and gives them their geometry in a layout method, which its resize event runs
 * again for the new width. The parts are public, so texts, fonts and pictures are set from
 * outside, and the layout measures them as they are at that moment. A change of text or font alone
 * moves nothing: the layout has to run again after it. For right-to-left the column and the
 * console block compute left-to-right places first and mirror them at the end.
 */
#include "members/login/ZQLoginLeftView.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

QPixmap zqLoginImage(const QString& name)
{
    const QString path = QStringLiteral(":/login/%1.png").arg(name);
    return QFile::exists(path) ? QPixmap(path) : QPixmap();
}

namespace {

// The label stretches its picture to whatever geometry the layout gives it. Without a name it
// stays empty until a picture is set from outside.
QLabel* imageView(QWidget* parent, const QString& image = QString())
{
    auto* view = new QLabel(parent);
    view->setScaledContents(true);
    if (!image.isEmpty())
        view->setPixmap(zqLoginImage(image));
    return view;
}

}  // namespace

// ---- a console feature ----

ZQLoginLeftAdminConsoleItemView::ZQLoginLeftAdminConsoleItemView(QWidget* parent) : QWidget(parent)
{
    resize(164, 32);
    iconIv = imageView(this);
    titleLabel = new QLabel(this);
    titleLabel->setWordWrap(true);
    iconIv->setGeometry(0, 2, 20, 20);
    layoutTitle();
}

// The whole text is kept in m_title because the label only holds the broken and perhaps shortened
// copy; a later resize breaks the lines again from the full text.
void ZQLoginLeftAdminConsoleItemView::setTitle(const QString& text)
{
    m_title = text;
    layoutTitle();
}

void ZQLoginLeftAdminConsoleItemView::resizeEvent(QResizeEvent*)
{
    layoutTitle();
}

void ZQLoginLeftAdminConsoleItemView::layoutTitle()
{
    // Beside the icon, centred on it, at most two lines; the second ends truncated.
    const int width = std::max(0, this->width() - 28);
    const QFontMetrics metrics(titleLabel->font());
    QStringList lines;
    QString rest = m_title;
    while (!rest.isEmpty() && lines.size() < 2) {
        // Starts with all that is left and steps back to the previous space while it is too wide:
        // "Shared team files" goes from 17 to 11 characters, "Shared team", and "files" is left
        // for the next line. A single word that is too wide loses one character at a time.
        // Stopping at 1 makes each round take something, so the loop ends even at width 0.
        int fit = rest.size();
        while (fit > 1 && metrics.horizontalAdvance(rest.left(fit)) > width) {
            const int space = rest.left(fit).lastIndexOf(QLatin1Char(' '));
            fit = space > 0 ? space : fit - 1;
        }
        // The second line is shortened from the whole rest and not from the part that fits, so the
        // ellipsis shows that text is missing.
        if (lines.size() == 1 && fit < rest.size()) {
            lines << metrics.elidedText(rest, Qt::ElideRight, width);
            rest.clear();
            break;
        }
        lines << rest.left(fit);
        rest = rest.mid(fit).trimmed();
    }
    titleLabel->setText(lines.join(QLatin1Char('\n')));
    // An empty title still counts as one line, which keeps the height above zero.
    const int height = metrics.lineSpacing() * int(std::max<qsizetype>(1, lines.size()));
    // 28 is the icon's 20 and a gap of 8; 12 is the icon's middle, 2 + 20 / 2. One line of 16 gets
    // y = 12 - 8 = 4.
    titleLabel->setGeometry(28, 12 - height / 2, width, height);
}

// ---- a description line ----

ZQLoginLeftDespItemView::ZQLoginLeftDespItemView(QWidget* parent) : QWidget(parent)
{
    resize(200, 30);
    pointV = new QWidget(this);
    titleLabel = new QLabel(this);
    titleLabel->setWordWrap(true);
    titleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
}

void ZQLoginLeftDespItemView::setShowPoint(bool show)
{
    m_showPoint = show;
    updatePointLayout();
}

// Marks the line as placed, so that later resizes run this again. With the bullet the text starts
// at 12, the bullet's 4 and a gap of 8; without it the text takes the full width.
void ZQLoginLeftDespItemView::updatePointLayout()
{
    m_placed = true;
    pointV->setVisible(m_showPoint);
    if (m_showPoint) {
        pointV->setGeometry(0, 6, 4, 4);
        titleLabel->setGeometry(12, 0, std::max(0, width() - 12), height());
    } else {
        titleLabel->setGeometry(0, 0, width(), height());
    }
}

void ZQLoginLeftDespItemView::resizeEvent(QResizeEvent*)
{
    if (m_placed)
        updatePointLayout();
}

// ---- the console block ----

ZQLoginLeftAdminConsoleView::ZQLoginLeftAdminConsoleView(QWidget* parent) : QWidget(parent)
{
    resize(400, 103);
    backGroundIv = imageView(this);
    // layoutParts() mirrors the places of the labels but not what they show, so the two end
    // pictures are flipped here, once, and only if they were found.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    topLeftIv = imageView(this, QStringLiteral("ZQImageNameLoginLeftAdminConsoleLeft"));
    topCenterIv = imageView(this, QStringLiteral("ZQImageNameLoginLeftAdminConsoleCenter"));
    topRightIv = imageView(this, QStringLiteral("ZQImageNameLoginLeftAdminConsoleRight"));
    if (mirrored)
        for (QLabel* end : {topLeftIv, topRightIv})
            if (!end->pixmap().isNull())
                end->setPixmap(end->pixmap().transformed(QTransform::fromScale(-1, 1)));
    titleLabel = new QLabel(this);
    itemView1 = new ZQLoginLeftAdminConsoleItemView(this);
    itemView2 = new ZQLoginLeftAdminConsoleItemView(this);
    itemView3 = new ZQLoginLeftAdminConsoleItemView(this);
    itemView4 = new ZQLoginLeftAdminConsoleItemView(this);
    layoutParts();
}

void ZQLoginLeftAdminConsoleView::paintEvent(QPaintEvent*)
{
    // Without the block's pictures: a pale card with a violet tab, so the white title shows.
    if (!backGroundIv->pixmap().isNull() && !topCenterIv->pixmap().isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The card starts at 14, half the tab's height of 28, so the tab painted after it stands out
    // above its top edge.
    card.addRoundedRect(QRectF(0, 14, width(), height() - 14), 8, 8);
    painter.fillPath(card, QColor(0xEE, 0xF1, 0xFF));
    QPainterPath tab;
    tab.addRoundedRect(QRectF(topLeftIv->x(), 0, topRightIv->geometry().right() + 1 - topLeftIv->x(), 28), 8, 8);
    painter.fillPath(tab, QColor(0x59, 0x53, 0xFF));
}

void ZQLoginLeftAdminConsoleView::updateTitleWidth(qreal width)
{
    m_titleWidth = width;
    layoutParts();
}

void ZQLoginLeftAdminConsoleView::resizeEvent(QResizeEvent*)
{
    layoutParts();
}

void ZQLoginLeftAdminConsoleView::layoutParts()
{
    const int w = width();
    backGroundIv->setGeometry(rect());
    // Gives the title its natural size, which serves as the tab's width as long as m_titleWidth is
    // negative.
    titleLabel->adjustSize();
    titleLabel->move(22, 3);  // 3.5 in the design, on the pixel grid
    const qreal tab = m_titleWidth >= 0 ? m_titleWidth : titleLabel->width();
    // For a set width of 100 the overlap is 1.2: the middle runs from 32 to 132 and the right end
    // starts at round(130.8) = 131, one pixel inside it. For the title's own width the overlap is
    // a fixed 1.2.
    const qreal overlap = m_titleWidth >= 0 ? m_titleWidth * 1.2 / 100 : 1.2;
    topLeftIv->setGeometry(0, 0, 32, 28);
    topCenterIv->setGeometry(32, 0, int(std::lround(tab)), 28);
    topRightIv->setGeometry(int(std::lround(32 + tab - overlap)), 0, 32, 28);
    titleLabel->raise();
    // Two rows of two, 24 apart and from the sides.
    const int item = std::max(0, (w - 3 * 24) / 2);
    itemView1->setGeometry(24, 28, item, 36);
    itemView2->setGeometry(24 + item + 24, 28, item, 36);
    itemView3->setGeometry(24, 64, item, 36);
    itemView4->setGeometry(24 + item + 24, 64, item, 36);
    // Comes last, as it mirrors the places just set: an item at 24, 164 wide, in 400 goes to 212.
    // Each x is set anew above, so a second run does not flip the parts back.
    if (layoutDirection() == Qt::RightToLeft)
        for (QWidget* part : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            part->move(w - part->x() - part->width(), part->y());
}

// ---- the panel ----

ZQLoginLeftView::ZQLoginLeftView(QWidget* parent) : QWidget(parent)
{
    resize(464, 536);
    backGroundIv = imageView(this);
    // A child of the background, so it lies over that picture; the background fills the panel, so
    // both share the same coordinates.
    iconIv = imageView(backGroundIv);
    titleLabel = new QLabel(this);
    titleLabel->setWordWrap(true);
    despItemView = new ZQLoginLeftDespItemView(this);
    // Hidden explicitly, so showing the panel does not bring the line up; it has to be shown
    // itself.
    despItemView->hide();
    despItemView2 = new ZQLoginLeftDespItemView(this);
    despItemView2->hide();
    adminConsoleView = new ZQLoginLeftAdminConsoleView(this);
    layoutParts();
}

void ZQLoginLeftView::resizeEvent(QResizeEvent*)
{
    layoutParts();
}

// Stacks the title and the two lines downwards by their wrapped heights and ties the console block
// to the bottom edge. Hidden lines keep their room, so the second line stays below the place of
// the first. Call it after a text, font or picture has changed.
void ZQLoginLeftView::layoutParts()
{
    const int w = width(), h = height();
    backGroundIv->setGeometry(rect());
    // The illustration keeps its picture's size, centred, its middle 20 above the panel's.
    const QSize icon = iconIv->pixmap().isNull() ? QSize() : iconIv->pixmap().deviceIndependentSize().toSize();
    iconIv->setGeometry((w - icon.width()) / 2, h / 2 - 20 - icon.height() / 2, icon.width(), icon.height());
    // The title keeps 24 from both sides and 20 from the top.
    const int column = std::max(0, w - 48);
    titleLabel->setGeometry(24, 20, column, titleLabel->heightForWidth(column));
    // The text is measured at the width it will really get: the 12 taken off for a bullet must
    // match the 12 in updatePointLayout(), or the height would be that of another wrapping.
    const int lineHeight = [&](ZQLoginLeftDespItemView* line) {
        return std::max(30, line->titleLabel->heightForWidth(line->showPoint() ? column - 12 : column));
    }(despItemView);
    // QRect::bottom() is the last row inside, hence the + 1: a title 40 high ends at 59, and the
    // line starts at 74, a gap of 14.
    despItemView->setGeometry(24, titleLabel->geometry().bottom() + 1 + 14, column, lineHeight);
    despItemView2->setGeometry(24, despItemView->geometry().bottom() + 1 + 8, column,
                               std::max(30, despItemView2->titleLabel->heightForWidth(column)));
    adminConsoleView->setGeometry(32, h - 20 - 103, std::max(0, w - 64), 103);
    // The background is left out: it fills the panel and its illustration is centred, so mirroring
    // would change nothing.
    if (layoutDirection() == Qt::RightToLeft)
        for (QWidget* part : {static_cast<QWidget*>(titleLabel), static_cast<QWidget*>(despItemView),
                              static_cast<QWidget*>(despItemView2), static_cast<QWidget*>(adminConsoleView)})
            part->move(w - part->x() - part->width(), part->y());
}

void ZQLoginLeftView::paintEvent(QPaintEvent*)
{
    // The panel's own white card with corners of 8.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(card, Qt::white);
}
