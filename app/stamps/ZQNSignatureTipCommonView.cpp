/*
 * Shows a read-only tip beside a mark inside a painted rounded box. The text edit is made as tall
 * as its text and sits in a scroll area with hidden scroll bars, so the area does the scrolling
 * while the box keeps the height it is given. updateUI() caches the fill and border colours that
 * paintEvent() uses, and runs once at the end of the setup and again on each appearance
 * notification.
 */
#include "stamps/ZQNSignatureTipCommonView.h"

#include "theme/ComponentLibrary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 8;
constexpr int kIconSide = 16;

// The theme's information mark, or a drawn one where the theme has none.
QPixmap tipIcon()
{
    if (const auto image = ComponentLibrary::shared()->image(QStringLiteral("icon_signature_common_tip")))
        return QPixmap::fromImage(image->scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QPixmap drawn(kIconSide, kIconSide);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fallback is an "i" in a circle: a 14-wide ring inset by 1, a stem from y 7 to 12 on the
    // centre line x = 8, and a round-capped dot at 4.5.
    const QColor mark = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/2"));
    painter.setPen(QPen(mark, 1.2));
    painter.drawEllipse(QRectF(1, 1, kIconSide - 2, kIconSide - 2));
    painter.setPen(QPen(mark, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8, 7), QPointF(8, 12));
    painter.drawPoint(QPointF(8, 4.5));
    return drawn;
}

}  // namespace

ZQNSignatureTipCommonView::ZQNSignatureTipCommonView(QWidget* parent) : QWidget(parent)
{
    setUpViews();
}

void ZQNSignatureTipCommonView::setUpViews()
{
    const auto radius = ComponentLibrary::shared()->getComponentValueFromKey(QStringLiteral("radius/xs"));
    // The radius is read once here; updateUI() refreshes only colours. Without a numeric theme
    // value the corners are square.
    m_radius = radius && radius->isDouble() ? radius->toDouble() : 0;

    m_iconImageView = new QLabel(this);
    m_iconImageView->setFixedSize(kIconSide, kIconSide);
    m_iconImageView->setPixmap(tipIcon());

    m_textView = new QTextEdit;
    m_textView->setReadOnly(true);
    m_textView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a margin of its own, the document's height is that of the text alone.
    m_textView->document()->setDocumentMargin(0);
    // The box's fill shows through: no base of its own (a translucent child stays black on an X
    // server without compositing).
    m_textView->viewport()->setAutoFillBackground(false);
    m_textView->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    m_textView->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-xs-regular")));
    m_textView->setMinimumHeight(0);
    // The text grows downwards with its content; the scroll view around it scrolls.
    m_textView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The document is first wrapped to the viewport's width, because its height depends on where
    // the lines break. A height of 43.5 is rounded up to 44 so that the last line is not clipped;
    // a short or empty tip still gets 16, the height of the mark.
    connect(m_textView->document(), &QTextDocument::contentsChanged, this, [this] {
        m_textView->document()->setTextWidth(m_textView->viewport()->width());
        m_textView->setFixedHeight(std::max(kIconSide, int(std::ceil(m_textView->document()->size().height()))));
    });

    m_scrollView = new QScrollArea(this);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_scrollView->setAutoFillBackground(false);
    m_scrollView->setWidget(m_textView);
    // The box's height is the owner's: the scroll view takes what is left inside the margins.
    m_scrollView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_scrollView->setMinimumHeight(kIconSide);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    row->setSpacing(2);
    row->addWidget(m_iconImageView, 0, Qt::AlignTop);
    row->addWidget(m_scrollView, 1);

    // The text view must exist by now, since updateUI() uses it unchecked, and the colours must be
    // set before the first paint.
    updateUI();
    // The callback captures this, so its token is a member and goes when the view goes.
    m_appearanceToken = orlo::NotificationCenter::defaultCenter().addObserver(
        APPAppearanceChangedNotificationName, nullptr, [this](const orlo::Notification&) { updateUI(); });
}

void ZQNSignatureTipCommonView::updateUI()
{
    ComponentLibrary* library = ComponentLibrary::shared();
    m_fill = library->getComponentColorFromKey(QStringLiteral("colorFill/3-default"));
    m_border = library->getComponentColorFromKey(QStringLiteral("colorBorder/3-default"));
    QPalette palette = m_textView->palette();
    const QColor text = library->getComponentColorFromKey(QStringLiteral("colorText/2"));
    // The text edit draws its text with the Text role; the transparent Base lets the painted fill
    // show behind it.
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::transparent);
    m_textView->setPalette(palette);
    update();
}

void ZQNSignatureTipCommonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    // The fill goes first so that the border is drawn whole on top of it.
    painter.fillPath(frame, m_fill);
    painter.setPen(QPen(m_border, 1));
    painter.drawPath(frame);
}
