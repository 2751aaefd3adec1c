#include "ZQTextCells.h"

#include "ZQDesignSelect.h"
#include "ZQHoverViews.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/images/ZQDrawnImages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

QRectF ZQTextFieldCell::drawingRectForBounds(const QRectF& r, qreal t)
{
    if (r.height() > t)
        return QRectF(r.x() + 3, r.y() + (r.height() - t) / 2, r.width(), t);
    return QRectF(r.x() + 3, r.y(), r.width(), r.height());
}

QRectF ZQTextWithIconCell::textArea(const QRectF& f)
{
    const qreal slice = f.height() + 3;
    if (f.width() < slice)
        return QRectF(f.x() + f.width(), f.y(), 0, f.height());
    return QRectF(f.x() + slice, f.y(), f.width() - slice, f.height());
}

QRectF ZQTextWithIconCell::iconColumn(const QRectF& f)
{
    return QRectF(f.x() + 2, f.y(), std::max<qreal>(0, std::min(f.height() - 1, f.width() - 2)), f.height());
}

QRectF ZQTextWithIconCell::iconSquare(const QRectF& f, bool flipped)
{
    const QRectF column = iconColumn(f);
    const qreal side = f.height() - 1;
    const qreal c = column.y() + (column.height() - column.width()) / 2;
    return QRectF(f.x() + 2, flipped ? std::ceil(c) - 1 : std::floor(c) + 1, side, side);
}

QSizeF ZQTextWithIconCell::cellSizeForBounds(const QSizeF& platform, const QSizeF& bounds)
{
    return QSizeF(std::min(platform.width() + platform.height() + 3, bounds.width()), platform.height());
}

ZQTextWithIconCell::Hit ZQTextWithIconCell::hitTest(const QPointF& location, const QRectF& frame)
{
    // Half-open areas: a point on the text area's left edge belongs to it, not to the icon.
    auto inside = [](const QRectF& r, const QPointF& p) {
        return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
    };
    if (inside(textArea(frame), location))
        return Hit::textArea;
    if (inside(iconColumn(frame), location))
        return Hit::contentArea;
    return Hit::none;
}

void ZQTextWithIconCell::setObjectValue(const QVariant& value)
{
    m_objectValue = value;
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariant text = value.toMap().value(QStringLiteral("string"));
        if (text.typeId() == QMetaType::QString)
            m_stringValue = text.toString();
    } else {
        m_stringValue = value.toString();
    }
}

ZQTextfieldButton::ZQTextfieldButton(QWidget* parent)
    : QWidget(parent), m_titleLabel(new QLabel(this)), m_imageView(new QLabel(this)), m_button(new QPushButton(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(m_titleLabel, 1);
    row->addWidget(m_imageView);
    m_imageView->setFixedSize(16, 16);
    // The button lies over the whole control and takes the clicks.
    m_button->setFlat(true);
    m_button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_button, &QPushButton::clicked, this, [this] { buttonAction(m_button); });
}

void ZQTextfieldButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_button->setGeometry(rect());
    m_button->raise();
}

void ZQTextfieldButton::setStringValue(const QString& text)
{
    m_stringValue = text;
    m_titleLabel->setText(text);
}

void ZQTextfieldButton::setImageName(const QString& name)
{
    m_imageName = name;
    const ZQDrawnImagePtr image = ZQDrawnImages::imageNamed(name);
    m_imageView->setPixmap(image ? image->icon().pixmap(m_imageView->size()) : QPixmap());
}

void ZQTextfieldButton::setIsEnabled(bool enabled)
{
    m_enabled = enabled;
    for (QWidget* view : {static_cast<QWidget*>(m_titleLabel), static_cast<QWidget*>(m_imageView),
                          static_cast<QWidget*>(m_button)}) {
        view->setEnabled(enabled);
        ZQSetViewAlpha(view, enabled ? 1 : 0.5);
    }
}

void ZQTextfieldButton::setFont(const QFont& font)
{
    m_titleLabel->setFont(font);
}

void ZQTextfieldButton::setTextColor(const QColor& color)
{
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
}

void ZQTextfieldButton::buttonAction(QPushButton* sender)
{
    if (data.isEmpty()) {
        if (mouseDownAction)
            mouseDownAction(sender, QString());
        return;
    }
    QStringList texts;
    for (const QString& key : data)
        texts << appLocalizedString(key);
    if (m_popover)
        m_popover->deleteLater();
    m_popover = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* fill = new QVBoxLayout(m_popover);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* list = new ZQHomePopViewController;
    // The list walks its entries from the last, so they go in reversed to show in order.
    list->dataArr = QStringList(texts.rbegin(), texts.rend());
    fill->addWidget(list);
    QPointer<ZQTextfieldButton> self(this);
    QPointer<QPushButton> clicked(sender);
    list->downCallback = [self, clicked](bool pressed, const QString& text) {
        if (!pressed || !self)
            return;
        if (self->mouseDownAction)
            self->mouseDownAction(clicked, text);
        if (self->m_popover)
            self->m_popover->close();
    };
    m_popover->move(sender->mapToGlobal(QPoint(0, sender->height())));
    m_popover->show();
    list->setCustomBoxWidthLayoutConstraint(popWidth.value_or(sender->width()));
}
