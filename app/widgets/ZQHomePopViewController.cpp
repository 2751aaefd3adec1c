/*
 * Lays a list of strings out as child widgets at computed offsets, with no Qt layout involved.
 * Showing the list or changing an entry runs updateUI, which deletes the old rows, measures the
 * texts, walks dataArr from its end and lets virtual methods create each row or rule, then has
 * resizeBox give them their final widths. The scrolling variant reuses that pass but puts the rows
 * in a scrolled document through rowParent, so m_box there just supplies the measurements. While
 * building, it notes where the current choice lies, and a timer started on show scrolls there.
 */
#include "ZQHomePopViewController.h"

#include "ZQDesignSelect.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kTop = 4;
constexpr float kRowHeight = 32;
constexpr float kSeparatorHeight = 11;

}  // namespace

ZQHomePopViewController::ZQHomePopViewController(QWidget* parent) : QWidget(parent), m_box(new QWidget(this))
{
    m_box->setAutoFillBackground(true);
    font = font_hov = font_sel = font_disabled = ZQDesignSelect::systemFont14();
}

ZQHomePopViewController* ZQHomePopViewController::initWithPopViewDataArr(const QStringList& texts)
{
    // Texts A, B, C are stored as C, B, A; updateUI reads from the back, so A is the top row
    // again. No row exists until updateUI runs.
    dataArr = QStringList(texts.rbegin(), texts.rend());
    return this;
}

float ZQHomePopViewController::cellContentAdaptiveWidth(const QString& text)
{
    // The rectangle is 0 wide, yet the full width comes back, because no word-wrap flag is given
    // and the text may run past it.
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(ZQDesignSelect::systemFont14());
    return float(metrics.boundingRect(QRectF(0, 0, 0, 18), Qt::TextDontClip, text).width());
}

void ZQHomePopViewController::setCustomBoxWidthLayoutConstraint(qreal width)
{
    resizeBox(width, m_boxHeight);
}

// Must run after the rows are created, since they were sized from the box's previous width. With a
// widest text of 100 the box is 147: text rows become 139 wide, and a separator at x 12 gets 147 -
// 24 = 123, the same maxWidth + 23 it was created with. A host that widens the box later stretches
// both through here.
void ZQHomePopViewController::resizeBox(qreal width, qreal height)
{
    m_boxWidth = width;
    m_boxHeight = height;
    m_box->setGeometry(0, 0, int(std::ceil(width)), int(std::ceil(height)));
    // Text rows keep 4 points to each side of the box, separators their own inset.
    for (ZQBox* row : std::as_const(m_rows))
        row->resize(std::max(0, m_box->width() - 8), row->height());
    for (QWidget* separator : std::as_const(m_separators)) {
        separator->resize(std::max(0, m_box->width() - 2 * separator->x()), separator->height());
        // The rule is a plain child with its own geometry, so it has to be stretched along with
        // its separator.
        if (auto* rule = separator->findChild<QFrame*>())
            rule->resize(separator->width(), 1);
    }
    setMinimumSize(m_box->size());
    resize(m_box->size());
}

void ZQHomePopViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateUI();
}

void ZQHomePopViewController::updateUI()
{
    QPalette fill = m_box->palette();
    fill.setColor(QPalette::Window, background);
    m_box->setPalette(fill);
    // Deletes the widgets at once, so a row pointer that a host kept from viewWillShow or rows()
    // is invalid from here on.
    qDeleteAll(m_rows);
    qDeleteAll(m_separators);
    m_rows.clear();
    m_separators.clear();
    const QStringList rows = dataArr.value_or(QStringList());
    float maxWidth = 0;
    for (const QString& text : rows) {
        // Separator entries are markers, so the marker's own text must not widen the box.
        if (text != ZQHorizontalLine)
            maxWidth = std::max(maxWidth, cellContentAdaptiveWidth(text));
    }
    float y = kTop;
    for (auto text = rows.crbegin(); text != rows.crend(); ++text) {
        if (*text == ZQHorizontalLine) {
            createHonrizontalLineWithFrame(QRectF(12, y, maxWidth + 23, kSeparatorHeight));
            y += kSeparatorHeight;
        } else {
            popCellViewDownString = *text;
            createPopViewCellLabelWithFrame(y, *text);
            y += kRowHeight;
        }
    }
    // Two texts with a separator between them end at y = 4 + 32 + 11 + 32 = 79, giving a height of
    // 83; an empty list keeps just the two margins, 8.
    resizeBox(maxWidth + 47, rows.isEmpty() ? 8 : y + kTop);
}

void ZQHomePopViewController::createHonrizontalLineWithFrame(const QRectF& frame)
{
    auto* separator = new QWidget(rowParent());
    separator->setGeometry(frame.toRect());
    auto* rule = new QFrame(separator);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setGeometry(0, 6, int(frame.width()), 1);
    separator->show();
    m_separators << separator;
}

void ZQHomePopViewController::createPopViewCellLabelWithFrame(float y, const QString& text)
{
    ZQBox* row = addTextRow(y, text, textColor);
    // A press on a row hands its text to the host; disabled rows take none.
    if (!disItems.contains(text)) {
        // The row holds this callback, so the list is guarded by a weak pointer. The list's
        // downCallback is looked up at press time, which lets a host set or replace it after the
        // rows are built.
        QPointer<ZQHomePopViewController> self(this);
        row->downCallback = [self, text](bool pressed, ZQBox*, QMouseEvent*) {
            if (self && pressed && self->downCallback)
                self->downCallback(true, text);
        };
    }
}

ZQBox* ZQHomePopViewController::addTextRow(float y, const QString& text, const QColor& color)
{
    auto* row = new ZQBox(rowParent());
    row->cornerRadius = 4;
    // Rows start without hover; the scrolling list turns it back on for the rows that should
    // react.
    row->canHover = false;
    row->setGeometry(4, int(y), std::max(0, m_box->width() - 8), int(kRowHeight));
    auto* label = new QLabel(text, row);
    label->setFont(ZQDesignSelect::systemFont14());
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    // Presses over the text go straight to the row box, which owns the callbacks.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Sized before the move, because the centring uses the label's height: 18 high gives y = (32 -
    // 18) / 2 = 7.
    label->adjustSize();
    label->move(8, (int(kRowHeight) - label->height()) / 2);
    row->show();
    m_rows << row;
    if (viewWillShow) {
        // This index follows dataArr, not the display: of three distinct entries the top row
        // reports 2. Equal texts all report the first match. The host sees the row before its
        // final width and before the callers set their callbacks, so a downCallback assigned here
        // is replaced on an enabled row.
        const qsizetype index = dataArr ? dataArr->indexOf(text) : -1;
        viewWillShow(row, int(std::max<qsizetype>(0, index)));
    }
    return row;
}

// Here the index counts from the top, separators included, unlike the one given to viewWillShow:
// with three entries, index 0 changes slot 2 of dataArr.
void ZQHomePopViewController::changePopViewCellData(int index, const QString& content)
{
    if (!dataArr || index < 0 || index >= dataArr->size())
        return;
    (*dataArr)[dataArr->size() - 1 - index] = content;
    updateUI();
}

ZQScrollPopViewController::ZQScrollPopViewController(QWidget* parent)
    : ZQHomePopViewController(parent), m_scroll(new QScrollArea(this)), m_content(new QWidget)
{
    m_content->setAutoFillBackground(true);
    // The scroll area takes ownership of the document, which was created without a parent.
    m_scroll->setWidget(m_content);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The document keeps the size layoutScrollView gives it instead of being fitted to the
    // viewport.
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ZQScrollPopViewController::updateUI()
{
    QPalette fill = m_content->palette();
    fill.setColor(QPalette::Window, background);
    m_content->setPalette(fill);
    m_scroll->setVerticalScrollBarPolicy(showVerticalScroller ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    ZQHomePopViewController::updateUI();
    // Needed even though resizeEvent does the same: when the new box has the old size, no resize
    // event arrives.
    layoutScrollView();
}

void ZQScrollPopViewController::resizeEvent(QResizeEvent* event)
{
    ZQHomePopViewController::resizeEvent(event);
    layoutScrollView();
}

// The scroll view spans the list's width and its window's height; the document is the box's
// size and 30 points more.
void ZQScrollPopViewController::layoutScrollView()
{
    // resizeBox makes the list at least as tall as its box, so inside another window the window's
    // height is what limits the visible part.
    const int windowHeight = window() == this ? height() : window()->height();
    m_scroll->setGeometry(0, 0, width(), windowHeight);
    m_content->resize(m_box->width(), m_box->height() + 30);
}

void ZQScrollPopViewController::showEvent(QShowEvent* event)
{
    ZQHomePopViewController::showEvent(event);
    QPointer<ZQScrollPopViewController> self(this);
    // Runs once control is back in the event loop, after the rows are built and
    // currentItemPosition is set.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->scrollToCurrentItem();
    });
}

void ZQScrollPopViewController::createPopViewCellLabelWithFrame(float y, const QString& text)
{
    const bool disabled = disItems.contains(text);
    // Being disabled wins over being selected, and both are matched by text, so rows with equal
    // texts share their state.
    const bool selected = !disabled && selectedItems.contains(text);
    if (selected && selectedItems.first() == text)
        currentItemPosition = QPointF(0, std::floor(y));
    ZQBox* row = addTextRow(y, text, QColor(0x25, 0x26, 0x29));
    // Other rows fill under the pointer; disabled and selected ones keep their look.
    if (!disabled && !selected) {
        // The colour is copied at build time; a later change of enterFillColor shows after the
        // next updateUI.
        const QColor fill = enterFillColor;
        row->moveCallback = [fill](bool entered, ZQBox* box) {
            box->setFillColor(entered ? fill : QColor(Qt::transparent));
        };
        row->canHover = true;
    }
    if (!disabled) {
        QPointer<ZQScrollPopViewController> self(this);
        row->downCallback = [self, text](bool pressed, ZQBox*, QMouseEvent*) {
            if (self && pressed && self->downCallback)
                self->downCallback(true, text);
        };
    }
}

// With 200 visible of a 500-high document, the end offset is 300 and the last page is 2. A row at
// 180 gives (180 + 40) / 200 = page 1, offset 200; a row at 420 gives page 2, which stops at 300
// rather than 400 so that no space shows past the end.
int ZQScrollPopViewController::scrollOffsetForChoice(qreal visibleHeight, qreal documentHeight, qreal choiceTop)
{
    const qreal end = std::max<qreal>(0, documentHeight - visibleHeight);
    if (visibleHeight <= 0)
        return 0;
    const auto last = qint64(documentHeight / visibleHeight);
    // The page that holds the bottom of the 32-point row and an 8-point margin.
    const auto index = qint64((choiceTop + kRowHeight + 8) / visibleHeight);
    if (index == last)
        return int(end);
    return int(std::clamp<qreal>(visibleHeight * qreal(index), 0, end));
}

void ZQScrollPopViewController::scrollToCurrentItem()
{
    const int offset = scrollOffsetForChoice(m_scroll->viewport()->height(), m_content->height(),
                                             currentItemPosition.y());
    // Setting the value scrolls the document even when the policy hides the bar.
    m_scroll->verticalScrollBar()->setValue(offset);
}
