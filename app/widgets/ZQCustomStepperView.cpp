#include "ZQCustomStepperView.h"

#include "ZQCustomTextFields.h"

#include <QEvent>

#include <charconv>

ZQCustomStepperView::ZQCustomStepperView(QWidget* parent)
    : ZQHoverView(parent), m_contentView(new QWidget(this)), m_backgroundView(new QWidget(m_contentView)),
      m_textField(new ZQTextField(m_contentView)), m_up(new QPushButton(QStringLiteral("\u25B4"), m_contentView)),
      m_down(new QPushButton(QStringLiteral("\u25BE"), m_contentView))
{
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
    connect(m_textField, &QLineEdit::textEdited, this, [this] { typed(); });
    QPointer<ZQCustomStepperView> self(this);
    m_textField->firstResponderHandler = [self](bool) {
        if (!self)
            return;
        if (const auto target = self->delegate.lock())
            target->textFieldDidBecomeFirstResponder(self);
    };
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
    m_textField->setText(formatted(value));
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

// The field's number as the platform reads it: its leading decimal number, 0 when none.
void ZQCustomStepperView::typed()
{
    const QByteArray text = m_textField->text().trimmed().toLatin1();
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
    const qreal W = width(), H = height();
    const ZQEdgeInsets& in = contentInset;
    m_contentView->setGeometry(rect());
    m_backgroundView->setGeometry(QRectF(in.left, in.top, W - in.left - in.right, H - in.top - in.bottom).toRect());
    const qreal pointSize = m_textField->font().pointSizeF();
    const qreal u = pointSize > 0 ? pointSize * 1.5 : 22;
    m_textField->setGeometry(QRectF(in.left + contentOffset, (H - u) / 2,
                                    W - in.left - in.right - itemWidth - 1 - 2 * contentOffset, u).toRect());
    const qreal x = W - in.right - itemWidth - 1;
    // y grows downwards here: the up arrow above the middle, the down arrow below it.
    m_up->setGeometry(QRectF(x, H / 2 - itemHeight, itemWidth, itemHeight).toRect());
    m_down->setGeometry(QRectF(x, H / 2, itemWidth, itemHeight).toRect());
}
