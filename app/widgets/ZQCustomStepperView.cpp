#include "ZQCustomStepperView.h"

#include "ZQCustomTextFields.h"

#include "tools/images/ZQDrawnImages.h"

#include <QEvent>
#include <QIcon>
#include <QLocale>
#include <QPalette>
#include <QPixmap>

#include <charconv>
#include <utility>

ZQCustomStepperView::ZQCustomStepperView(QWidget* parent)
    : ZQHoverView(parent), m_contentView(new QWidget(this)), m_backgroundView(new QWidget(m_contentView)),
      m_textField(new ZQTextField(m_contentView)), m_up(new QPushButton(m_contentView)),
      m_down(new QPushButton(m_contentView)), m_vLine(new QWidget(m_contentView)), m_hLine(new QWidget(m_contentView))
{
    // Tree order: the divider between the field and the arrows, the up arrow, the divider
    // between the arrows, the down arrow.
    m_vLine->stackUnder(m_up);
    m_up->stackUnder(m_hLine);
    m_hLine->stackUnder(m_down);
    setHorizontalDividerColor(QColor(Qt::lightGray));
    setVerticalDividerColor(QColor(Qt::lightGray));
    // The arrows' images from the catalogue; an arrow whose image is missing shows as text.
    const struct {
        QPushButton* button;
        const char* name;
        std::optional<QImage>* image;
        const char16_t* fallback;
    } arrows[] = {{m_up, "btn_arrow_gray_up_s_norm_on", &upItemImage, u"\u25B4"},
                  {m_down, "btn_arrow_gray_down_s_norm_on", &downItemImage, u"\u25BE"}};
    for (const auto& arrow : arrows) {
        if (const ZQDrawnImagePtr image = ZQDrawnImages::imageNamed(QString::fromLatin1(arrow.name))) {
            *arrow.image = image->representation(devicePixelRatioF());
            arrow.button->setIcon(QIcon(QPixmap::fromImage(**arrow.image)));
        } else {
            arrow.button->setText(QString::fromUtf16(arrow.fallback));
        }
    }
    m_textField->setFrame(false);
    m_textField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    for (QPushButton* button : {m_up, m_down}) {
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
        // The hover view under each arrow, in Qt the arrow's own enter and leave.
        button->installEventFilter(this);
    }
    connect(m_up, &QPushButton::clicked, this, [this] { _right_up_button_action(); });
    connect(m_down, &QPushButton::clicked, this, [this] { _right_down_button_action(); });
    connect(m_textField, &QLineEdit::textEdited, this, [this] {
        const auto target = delegate.lock();
        if (!m_editing) {
            if (target && !target->textFieldShouldBeginEditing(this)) {
                m_textField->setText(m_shown);  // what was typed is not taken
                return;
            }
            m_editing = true;
            if (target)
                target->textFieldDidBeginEditing(this);
        }
        typed();
    });
    QPointer<ZQCustomStepperView> self(this);
    m_textField->firstResponderHandler = [self](bool) {
        if (!self || std::exchange(self->m_keepingKeys, false))
            return;
        if (const auto target = self->delegate.lock())
            target->textFieldDidBecomeFirstResponder(self);
    };
    m_textField->focusOutHandler = [self] {
        if (self)
            self->editingStopped();
    };
    m_textField->returnHandler = [self] {
        if (self)
            self->editingStopped();
    };
}

// Editing ends when the field loses the keys or takes Return, unless the delegate keeps it going.
void ZQCustomStepperView::editingStopped()
{
    if (!m_editing)
        return;
    const auto target = delegate.lock();
    if (target && !target->textFieldShouldEndEditing(this)) {
        // The field takes the keys back once the focus change is over; that is no new start.
        if (!m_textField->hasFocus()) {
            m_keepingKeys = true;
            QMetaObject::invokeMethod(
                m_textField, [field = m_textField] { field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        }
        return;
    }
    m_editing = false;
    if (target)
        target->textFieldDidEndEditing(this);
}

void ZQCustomStepperView::setHorizontalDividerColor(const QColor& color)
{
    m_hColor = color;
    m_hLine->setAutoFillBackground(true);
    QPalette palette = m_hLine->palette();
    palette.setColor(QPalette::Window, color);
    m_hLine->setPalette(palette);
}

void ZQCustomStepperView::setVerticalDividerColor(const QColor& color)
{
    m_vColor = color;
    m_vLine->setAutoFillBackground(true);
    QPalette palette = m_vLine->palette();
    palette.setColor(QPalette::Window, color);
    m_vLine->setPalette(palette);
}

QString ZQCustomStepperView::formatted(double value)
{
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

void ZQCustomStepperView::showValue(double value)
{
    zqValue = value;
    m_shown = formatted(value);
    m_textField->setText(m_shown);
    if (const auto target = delegate.lock())
        target->textFieldDidChange(this);
}

void ZQCustomStepperView::_right_up_button_action()
{
    double value = zqValue + increment;
    if (value > maxValue)
        value = autorepeat ? minValue : maxValue;
    showValue(value);
}

void ZQCustomStepperView::_right_down_button_action()
{
    double value = zqValue - increment;
    if (value < minValue)
        value = autorepeat ? maxValue : minValue;
    showValue(value);
}

// The field's number as the platform reads it: its leading decimal number, 0 when none; the
// point is "." or the user's locale's.
void ZQCustomStepperView::typed()
{
    QString typedText = m_textField->text().trimmed();
    typedText.replace(QLocale().decimalPoint(), QStringLiteral("."));
    const QByteArray text = typedText.toLatin1();
    double number = 0;
    const char* begin = text.constData();
    if (begin != text.constData() + text.size() && *begin == '+')
        ++begin;
    std::from_chars(begin, text.constData() + text.size(), number);
    showValue(std::min(std::max(number, minValue), maxValue));
}

bool ZQCustomStepperView::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QPushButton*>(watched);
    if ((button == m_up || button == m_down) && rightHoverAction) {
        if (event->type() == QEvent::Enter)
            rightHoverAction(button, ZQHoverAction::enter);
        else if (event->type() == QEvent::Leave)
            rightHoverAction(button, ZQHoverAction::exit);
    }
    return ZQHoverView::eventFilter(watched, event);
}

void ZQCustomStepperView::resizeEvent(QResizeEvent* event)
{
    ZQHoverView::resizeEvent(event);
    layoutSubviews();
}

// The places are those of a view whose y grows upwards, turned into widget coordinates: the
// down arrow 1.5 points above the bottom edge, the up arrow just above the horizontal divider.
void ZQCustomStepperView::layoutSubviews()
{
    const qreal W = width(), H = height();
    const ZQEdgeInsets& in = contentInset;
    const auto place = [H](QWidget* view, qreal x, qreal yUp, qreal w, qreal h) {
        view->setGeometry(QRectF(x, H - yUp - h, w, h).toRect());
    };
    m_contentView->setGeometry(rect());
    place(m_backgroundView, in.left, in.top, W - in.left - in.right, H - in.top - in.bottom);
    const qreal pointSize = m_textField->font().pointSizeF();
    const qreal u = pointSize > 0 ? pointSize * 1.5 : 22;
    place(m_textField, in.left + contentOffset, (H - u) / 2,
          W - in.left - in.right - itemWidth - verticalDividerWidth - 2 * contentOffset, u);
    const qreal x = W - in.right - itemWidth - 1;
    place(m_vLine, x - verticalDividerWidth / 2, 0, verticalDividerWidth, H - in.top - in.bottom);
    place(m_up, x, (H + horizontalDividerHeight) / 2, itemWidth, itemHeight);
    place(m_hLine, x, (H - horizontalDividerHeight) / 2, itemWidth, horizontalDividerHeight);
    place(m_down, x, 1.5, itemWidth, itemHeight);
}
