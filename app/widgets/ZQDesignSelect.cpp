/*
 * Implements a select: a clickable box with a text line and an arrow, and a popup whose list is
 * built anew at each opening. A press on the box leads to togglePopover, which fills the list from
 * the items; a press on a row comes back through pick, which stores the choice, tells the delegate
 * and hides the popup. The popup's show and hide events pass through eventFilter, which switches
 * hovering off and on. The delegate is locked at each use, and its call is skipped when it is
 * gone.
 */
#include "ZQDesignSelect.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>

// The application's font at a fixed 14 points, which measureInSystemFont uses for the list width.
QFont ZQDesignSelect::systemFont14()
{
    QFont font = QApplication::font();
    font.setPointSizeF(14);
    return font;
}

// The popup is a child with window flags: it floats as its own window, yet is deleted with the
// select. The parts created without a parent get one when they are added to the layouts.
ZQDesignSelect::ZQDesignSelect(int type, QWidget* parent)
    : QWidget(parent), m_mainBox(new ZQBox(this)), m_selectBox(new QWidget), m_textField(new QLineEdit),
      m_imageView(new QLabel), m_popover(new QWidget(this, Qt::Popup | Qt::FramelessWindowHint))
{
    buttonType = type;
    // The select's own layout: the title and the arrow in the clickable box.
    auto* fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_mainBox);
    auto* inBox = new QHBoxLayout(m_mainBox);
    inBox->setContentsMargins(0, 0, 0, 0);
    inBox->addWidget(m_selectBox);
    auto* row = new QHBoxLayout(m_selectBox);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    row->addWidget(m_textField, 1);
    row->addWidget(m_imageView);
    m_imageView->setFixedSize(12, 12);
    m_textField->setReadOnly(true);
    m_textField->setFrame(false);
    // Lets presses fall through the text to the box, which opens the list. setEditable switches
    // this together with read-only.
    m_textField->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_textField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    m_mainBox->setStyleSheet(QStringLiteral("ZQBox { border: 1px solid #DFE1E5; border-radius: 4px; }"));
    m_mainBox->setMinimumHeight(32);
    m_mainBox->canHover = true;
    m_mainBox->canClick = true;
    QPointer<ZQDesignSelect> self(this);
    // Reacts to the press and not to the release. The QPointer tells the callback whether the
    // select still exists.
    m_mainBox->downCallback = [self](bool pressed, ZQBox*, QMouseEvent*) {
        if (!self || !pressed || !self->enabled)
            return;
        self->canHover = false;
        if (!self->m_items.isEmpty())
            self->togglePopover();
    };
    m_mainBox->moveCallback = [](bool, ZQBox*) {};
    // textEdited comes from the user's edits and not from setText, so setStringValue does not set
    // this off again.
    connect(m_textField, &QLineEdit::textEdited, this, [this](const QString& text) {
        setStringValue(text);
        if (const auto target = delete_.lock())
            target->zq_controlTextDidChange(this);
    });
    connect(m_textField, &QLineEdit::editingFinished, this, [this] {
        setStringValue(m_textField->text());
        if (const auto target = delete_.lock())
            target->zq_controlTextDidEndEditing(this);
    });
    m_popover->installEventFilter(this);
    auto* popoverFill = new QVBoxLayout(m_popover);
    popoverFill->setContentsMargins(0, 0, 0, 0);
}

ZQDesignSelect::~ZQDesignSelect() = default;

// Leaves the selected index alone; selectItemAt and pick set it themselves.
void ZQDesignSelect::setStringValue(const QString& text)
{
    m_stringValue = text;
    m_textField->setText(text);
    m_textField->setCursorPosition(0);  // long titles show their start, cut at the tail
}

// An index outside the list changes nothing. The delegate is not told here, unlike in pick.
void ZQDesignSelect::selectItemAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    setStringValue(m_items[index]);
    m_indexOfSelectedItem = index;
}

void ZQDesignSelect::setEditable(bool editable)
{
    m_textField->setReadOnly(!editable);
    m_textField->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
}

void ZQDesignSelect::setAlignment(Qt::Alignment alignment)
{
    // Keeps the text vertically centred when the caller gives just a horizontal alignment.
    m_textField->setAlignment(alignment | Qt::AlignVCenter);
}

void ZQDesignSelect::setPlaceholderString(const QString& text)
{
    m_textField->setPlaceholderText(text);
}

void ZQDesignSelect::setToolTipText(const QString& text)
{
    if (!text.isEmpty())
        m_mainBox->setToolTip(text);
}

void ZQDesignSelect::setIsHidden(bool hidden)
{
    setVisible(!hidden);
}

void ZQDesignSelect::setImage(const QImage& image)
{
    m_imageView->setPixmap(QPixmap::fromImage(image));
}

void ZQDesignSelect::mainBoxAction()
{
    togglePopover();
}

bool ZQDesignSelect::isPopoverShown() const
{
    return m_popover->isVisible();
}

qreal ZQDesignSelect::measureInSystemFont(const QString& text)
{
    const QFontMetricsF metrics(ZQDesignSelect::systemFont14());
    // The huge width leaves the text unbounded, so its full length is measured.
    return metrics.boundingRect(QRectF(0, 0, std::numeric_limits<float>::max(), 32), 0, text).width();
}

// The widest of the box and the items, each item with 24 added. For a box of 100 and items
// measuring 60 and 90, the candidates are 100, 84 and 114, so the list is 114 wide.
qreal ZQDesignSelect::listWidth(qreal mainBoxWidth, const QStringList& items,
                                const std::function<qreal(const QString&)>& measure)
{
    qreal width = mainBoxWidth;
    for (const QString& item : items)
        width = std::max(width, measure(item) + 24);
    return width;
}

void ZQDesignSelect::togglePopover()
{
    // The delegate is called before the items are read, so changes it makes to them here reach the
    // new list.
    if (const auto target = delete_.lock())
        target->zq_SelectPopoverWillShow(this);
    if (m_popover->isVisible()) {
        m_popover->hide();
        return;
    }
    ZQHomePopViewController* list = isScrollPop ? new ZQScrollPopViewController : new ZQHomePopViewController;
    // The text and hover colours count just when a background is set too; one that is missing
    // keeps the list's own default.
    if (popViewControllerBackground) {
        list->background = *popViewControllerBackground;
        list->textColor = popViewControllerTextColor.value_or(list->textColor);
        list->enterFillColor = popViewControllerEnterFillColor.value_or(list->enterFillColor);
    }
    list->showVerticalScroller = showVerticalScroller;
    list->disItems = disItems;
    // A, B, C are handed over as C, B, A. Rows report their title and not their position, so pick
    // still finds the index in the original order.
    QStringList reversed(m_items.rbegin(), m_items.rend());
    list->dataArr = reversed;
    // Deleted later, from the event loop, so a list that is still running one of its callbacks is
    // not destroyed under it.
    if (m_popViewController)
        m_popViewController->deleteLater();
    m_popViewController = list;
    m_popover->layout()->addWidget(list);
    if (!m_stringValue.isEmpty())
        list->selectedItems = {m_stringValue};
    QPointer<ZQDesignSelect> self(this);
    list->downCallback = [self](bool pressed, const QString& title) {
        if (self && pressed)
            self->pick(title);
    };
    list->viewWillShow = [self](ZQBox* row, int index) {
        if (!self)
            return;
        if (const auto target = self->delete_.lock())
            target->zq_cellViewWillShow(self, row, index);
    };
    // Anchored under the select, without an arrow.
    m_popover->move(mapToGlobal(QPoint(0, height())));
    m_popover->show();
    list->setCustomBoxWidthLayoutConstraint(listWidth(m_mainBox->width(), m_items, &measureInSystemFont));
}

// Text and index are stored before the delegate is called, so it reads the new choice. The index
// is that of the first equal title: with A, B, A, picking either A gives 0. A title that is not
// found gives 0 as well.
void ZQDesignSelect::pick(const QString& title)
{
    setStringValue(title);
    m_indexOfSelectedItem = std::max<int>(0, int(m_items.indexOf(title)));
    if (const auto target = delete_.lock())
        target->zq_comboBoxSelectionDidChange(this);
    m_popover->hide();
}

bool ZQDesignSelect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popover) {
        // A popup window also closes by itself on a click outside, without passing through
        // togglePopover, so hovering is restored from its events.
        if (event->type() == QEvent::Show) {
            if (m_popViewController)
                m_popViewController->disItems = disItems;
            canHover = false;
        } else if (event->type() == QEvent::Hide) {
            canHover = true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Insets the text on both sides and centres it vertically: with an offset of 8, a bounds width of
// 100, a control height of 32 and a text height of 16, it starts 8 right and 8 down and is 84
// wide.
QRectF ZQSelectCell::drawingRectForBounds(const QRectF& superRect, qreal controlHeight, qreal textHeight,
                                          qreal boundsWidth) const
{
    return QRectF(superRect.x() + offset, superRect.y() + (controlHeight - textHeight) / 2, boundsWidth - 2 * offset,
                  textHeight);
}

// Leaves a strip as high as the border free at the bottom: 100 by 32 with a thickness of 1 gives
// 100 by 31.
QRectF ZQSelectCell::interiorRect(const QSizeF& frame) const
{
    return QRectF(0, 0, frame.width(), frame.height() - borderThickness);
}
