/*
 * Shows the pictures of one page side by side in a strip and moves through them by timer, by dot
 * or by scrolling. setModel rebuilds the strip in reloadData, and the timer then calls
 * scrollToNext, which wraps round at the end. Timer, dots and snap all meet in scrollToItem, which
 * sets the scroll offset, lights the dot and restarts the timer. A change of offset also starts
 * the snap delay, after which scrollFinishEvent settles on a whole picture and takes currentIndex
 * from it.
 */
#include "userfeedback/ZQWhatsNewRightView.h"

#include "userfeedback/ZQGuideImages.h"
#include "userfeedback/ZQWhatsNewModel.h"

#include "shell/AppLocalizedString.h"
#include "tools/ZQAppearance.h"

#include "theme/ComponentLibrary.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QFont captionFont()
{
    QFont font = QFontDatabase::hasFamily(QStringLiteral("Ubuntu")) ? QFont(QStringLiteral("Ubuntu"))
                                                                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Only Ubuntu is made bold; the system font keeps its own weight.
    font.setBold(QFontDatabase::hasFamily(QStringLiteral("Ubuntu")));
    font.setPixelSize(18);
    return font;
}

QColor dotColour(bool selected)
{
    // An alpha of 102 out of 255 makes the unselected dots 40 percent white.
    return selected ? QColor(Qt::white) : QColor(255, 255, 255, 102);
}

void setDotColour(QAbstractButton* dot, bool selected)
{
    dot->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 3px; background: %1; }")
                           .arg(dotColour(selected).name(QColor::HexArgb)));
}

}  // namespace

ZQWhatsNewRightCollectionItem::ZQWhatsNewRightCollectionItem(QWidget* parent) : QWidget(parent)
{
    setFixedSize(ZQWhatsNewRightView::kItemSize, ZQWhatsNewRightView::kItemSize);
    iconImageView = new QLabel(this);
    iconImageView->setGeometry(rect());
    iconImageView->setAlignment(Qt::AlignCenter);
    // Made after the picture label and therefore stacked above it: the caption lies over the lower
    // part of the picture.
    titleLabel = new QLabel(this);
    titleLabel->setGeometry(40, ZQWhatsNewRightView::kItemSize - 110, ZQWhatsNewRightView::kItemSize - 80, 70);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    updateViewColor();
}

void ZQWhatsNewRightCollectionItem::updateViewColor()
{
    ZQGuideLook::setTextColor(titleLabel, ZQAppearance::isDarkMode() ? QColor(248, 247, 255) : QColor(18, 9, 51));
}

ZQWhatsNewIndicatorView::ZQWhatsNewIndicatorView(QWidget* parent) : BaseXibView(parent) {}

void ZQWhatsNewIndicatorView::loadNibContentView()
{
    auto* content = new QWidget;
    // The content view is empty and lets mouse events through, so it cannot take presses meant for
    // the dots.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    setContentView(content);
}

void ZQWhatsNewIndicatorView::setup()
{
    // Appends one dot per picture, so the list has to be empty beforehand, which rebuildIndicators
    // sees to. Dots are 6 wide and start 14 apart, at 8, 22 and 36 for three pictures; in a height
    // of 22 their top is 22 / 2 - 3 = 8.
    for (int i = 0; i < m_indicatorCount; ++i) {
        auto* dot = new QPushButton(this);
        dot->setFlat(true);
        dot->setFocusPolicy(Qt::NoFocus);
        dot->setProperty("tag", i);
        dot->setGeometry(8 + 14 * i, height() / 2 - 3, 6, 6);
        setDotColour(dot, i == m_selectedIndex);
        connect(dot, &QPushButton::clicked, this, [this, dot] { indicatorClicked(dot); });
        dot->show();
        indicators.append(dot);
    }
}

void ZQWhatsNewIndicatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 26));
    painter.drawRoundedRect(QRectF(rect()), 11, 11);
}

void ZQWhatsNewIndicatorView::setIndicatorCount(int count)
{
    m_indicatorCount = count;
    rebuildIndicators();
}

void ZQWhatsNewIndicatorView::rebuildIndicators()
{
    // The dots are deleted at once, so this must not run from a dot's own click. A click only
    // recolours them.
    for (QAbstractButton* dot : indicators)
        delete dot;
    indicators.clear();
    setup();
}

// Does not call didSelectAction, so scrollToItem can use it without being called back. An index
// outside the range leaves no dot lit.
void ZQWhatsNewIndicatorView::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    recolour();
}

void ZQWhatsNewIndicatorView::recolour()
{
    for (int i = 0; i < indicators.size(); ++i)
        setDotColour(indicators.at(i), i == m_selectedIndex);
}

void ZQWhatsNewIndicatorView::indicatorClicked(QAbstractButton* sender)
{
    m_selectedIndex = sender->property("tag").toInt();
    recolour();
    if (didSelectAction)
        didSelectAction(m_selectedIndex);
}

ZQWhatsNewRightView::ZQWhatsNewRightView(QWidget* parent) : BaseXibView(parent)
{
    // Each start() begins the delay again, so the snap comes only once the scrolling has been
    // quiet for the whole interval.
    m_snap.setSingleShot(true);
    m_snap.setInterval(kSnapDelayMilliseconds);
    connect(&m_snap, &QTimer::timeout, this, [this] { scrollFinishEvent(); });
}

ZQWhatsNewRightView::~ZQWhatsNewRightView()
{
    clearTimer();
    clearArea();
}

void ZQWhatsNewRightView::loadNibContentView()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    scrollView = new QScrollArea(content);
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setFixedSize(kItemSize, kItemSize);
    collectionView = new QWidget;
    m_items = new QHBoxLayout(collectionView);
    m_items->setContentsMargins(0, 0, 0, 0);
    m_items->setSpacing(0);
    scrollView->setWidget(collectionView);
    column->addWidget(scrollView, 0, Qt::AlignCenter);
    setContentView(content);
    // A child of this view and not of the content's layout, so it can float over the pictures. The
    // height of 22 is set here because the dots are placed by it before reloadData gives the bar
    // its final width.
    indicatorView = BaseXibView::create<ZQWhatsNewIndicatorView>(this);
    indicatorView->resize(14, 22);
    indicatorView->hide();
}

void ZQWhatsNewRightView::setup()
{
    setAttribute(Qt::WA_StyledBackground, false);
    // The transparent scroll area lets the colour filled in by paintEvent show through around and
    // behind the pictures.
    scrollView->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // The overlay style: the carousel shows no scroller of its own.
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only this carousel's own scrolling leads to a snap.
    connect(scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { boundsDidChange(); });
    indicatorView->didSelectAction = [self = QPointer<ZQWhatsNewRightView>(this)](int index) {
        if (self)
            self->scrollToItem(index);
    };
}

void ZQWhatsNewRightView::updateUIThemeColor()
{
    update();
    reloadData();
}

void ZQWhatsNewRightView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorFill/4")));
}

void ZQWhatsNewRightView::setModel(std::shared_ptr<ZQWhatsNewModel> model)
{
    m_model = std::move(model);
    reloadData();
}

void ZQWhatsNewRightView::reloadData()
{
    // Without a model the count is 0: the bar is hidden, the timer stays off and the old pictures
    // are removed.
    const int count = m_model ? int(m_model->items.size()) : 0;
    if (count > 1) {
        if (indicatorView->indicatorCount() != count)
            indicatorView->setIndicatorCount(count);
        // Three pictures give a bar 14 * 4 = 56 wide, centred, with its top 64 above the lower
        // edge. A single picture needs no bar.
        indicatorViewWidthConstraint = 14 * (count + 1);
        indicatorView->setGeometry((width() - indicatorViewWidthConstraint) / 2, height() - 64, indicatorViewWidthConstraint, 22);
        indicatorView->show();
        indicatorView->raise();
    } else {
        indicatorView->hide();
    }
    startTimer();
    for (ZQWhatsNewRightCollectionItem* item : items()) {
        // items() returns a list of its own, so the layout can be emptied while looping over it.
        m_items->removeWidget(item);
        delete item;
    }
    for (int i = 0; i < count; ++i) {
        auto* item = new ZQWhatsNewRightCollectionItem(collectionView);
        // Fits the picture into the square without distorting it.
        item->iconImageView->setPixmap(QPixmap::fromImage(ZQGuideImages::named(m_model->items.at(i)))
                                           .scaled(kItemSize, kItemSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        if (i < m_model->iconTitles.size()) {
            item->titleLabel->setFont(captionFont());
            item->titleLabel->setText(appLocalizedString(m_model->iconTitles.at(i)));
        } else {
            item->titleLabel->clear();
        }
        // Rebuilding the items is also how a theme change reaches the captions.
        item->updateViewColor();
        m_items->addWidget(item);
    }
    // The scroller's range follows the row of pictures at once.
    collectionView->setFixedSize(std::max(count, 1) * kItemSize, kItemSize);
}

QList<ZQWhatsNewRightCollectionItem*> ZQWhatsNewRightView::items() const
{
    QList<ZQWhatsNewRightCollectionItem*> shown;
    for (int i = 0; m_items && i < m_items->count(); ++i)
        if (auto* item = qobject_cast<ZQWhatsNewRightCollectionItem*>(m_items->itemAt(i)->widget()))
            shown << item;
    return shown;
}

void ZQWhatsNewRightView::startTimer()
{
    // Replacing the timer gives the picture just reached a full interval before the next advance.
    clearTimer();
    if (!m_model || m_model->items.isEmpty())
        return;
    timer = new QTimer(this);
    timer->setInterval(kAdvanceMilliseconds);
    connect(timer, &QTimer::timeout, this, [this] { scrollToNext(); });
    timer->start();
}

void ZQWhatsNewRightView::scrollToNext()
{
    if (!m_model || m_model->items.isEmpty())
        return;
    // With three pictures the index runs 0, 1, 2, 0; with one it stays at 0.
    currentIndex = (currentIndex + 1) % int(m_model->items.size());
    scrollToItem(currentIndex);
}

// Leaves currentIndex alone. After a click on a dot it is the snap, started by the change of
// offset, that brings it up to date. Setting the offset it already has sends no signal, so the
// snap's own call here ends the cycle.
void ZQWhatsNewRightView::scrollToItem(int index)
{
    // One item fills the visible area: centring item `index` puts its left edge at the origin.
    scrollView->horizontalScrollBar()->setValue(index * kItemSize);
    indicatorView->setSelectedIndex(index);
    startTimer();
}

void ZQWhatsNewRightView::boundsDidChange()
{
    m_snap.start();
}

void ZQWhatsNewRightView::scrollFinishEvent()
{
    // Whole-number division picks the picture at the left edge: an offset of one and a half
    // pictures gives 1, and the strip moves back to the start of that picture.
    const int index = scrollView->horizontalScrollBar()->value() / kItemSize;
    currentIndex = index;
    scrollToItem(index);
}

void ZQWhatsNewRightView::updateTrackingAreas()
{
    // The enter and leave events take effect only once the view has had a size.
    if (!rect().isEmpty())
        area = true;
}

void ZQWhatsNewRightView::clearTimer()
{
    if (timer) {
        timer->stop();
        delete timer;
    }
}

void ZQWhatsNewRightView::clearArea()
{
    area = false;
}

void ZQWhatsNewRightView::enterEvent(QEnterEvent* event)
{
    BaseXibView::enterEvent(event);
    // The pictures stop advancing while the pointer is over the view; leaveEvent starts a full
    // interval again.
    if (area)
        clearTimer();
}

void ZQWhatsNewRightView::leaveEvent(QEvent* event)
{
    BaseXibView::leaveEvent(event);
    if (area)
        startTimer();
}

void ZQWhatsNewRightView::resizeEvent(QResizeEvent* event)
{
    BaseXibView::resizeEvent(event);
    // Only the position depends on the view's size, as the bar's width follows from the number of
    // pictures.
    if (indicatorView && indicatorView->isVisible())
        indicatorView->move((width() - indicatorViewWidthConstraint) / 2, height() - 64);
    updateTrackingAreas();
}

void ZQWhatsNewRightView::showEvent(QShowEvent* event)
{
    BaseXibView::showEvent(event);
    updateTrackingAreas();
}
