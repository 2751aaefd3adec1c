/*
 * Builds a ring and a text bubble once, then leaves all texts, colours and positions to updateUI.
 * That method turns targetRect into stored offsets and ends in place(), which moves the two
 * widgets. After targetRect changes, updateUI must be called again, since a resize only repeats
 * place() with the stored offsets. The button just calls clickHandle; hiding or removing the guide
 * is left to whoever set that handler.
 */
#include "pages/ZQCropGuideView.h"

#include "userfeedback/ZQGuideViews.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Half of this, 22, is written out as a number in updateUI, in place() and in the ring's border
// radius, so a new size has to be carried over to those as well.
constexpr int kRingSize = 44;
constexpr int kBubbleWidth = 360;
// The sum of the ring's 44, a gap of 6 and the bubble's 360. The 6 is repeated in place().
constexpr int kBubbleOffset = 410;  // from the ring to the far side of the bubble

QColor themeColor(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

}  // namespace

ZQCropGuideView::ZQCropGuideView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    circleView = new QWidget(this);
    // The #circleView selector in updateUI finds the ring by this name, so the two must stay the
    // same. The bubble's name works the same way.
    circleView->setObjectName(QStringLiteral("circleView"));
    circleView->setFixedSize(kRingSize, kRingSize);

    shadowView = new QWidget(this);
    infoContendView = new QWidget(shadowView);
    infoContendView->setObjectName(QStringLiteral("infoContendView"));
    auto* bubble = new QVBoxLayout(infoContendView);
    bubble->setContentsMargins(16, 12, 16, 12);
    titleLabel = new QLabel(infoContendView);
    subTitleLabel = new QLabel(infoContendView);
    subTitleLabel->setWordWrap(true);
    cancelButton = new ComponentButton(infoContendView);
    // The label is empty at this point; updateUI, called at the end of the constructor, sets the
    // translated text.
    cancelButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::textGrayOpacity, ComponentSize::s, ComponentState::normal, false, true, false, false,
        std::nullopt, ComponentLibrary::shared()->image(QStringLiteral("component_close")), false, QString()));
    cancelButton->setFixedSize(80, 28);
    cancelButton->setTarget(this, [this](ComponentButton*) { cancelButtonAction(); });
    ZQGuideCoverView::markCard(shadowView);
    bubble->addWidget(titleLabel);
    bubble->addWidget(subTitleLabel);
    bubble->addWidget(cancelButton, 0, Qt::AlignRight);
    auto* frame = new QVBoxLayout(shadowView);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(infoContendView);
    shadowView->setFixedWidth(kBubbleWidth);

    // The effect is set on the outer widget, so it is drawn around the bubble as a whole. The
    // alpha is 0.055, a very faint black, and with no offset the shadow spreads evenly to all
    // sides.
    auto* shadow = new QGraphicsDropShadowEffect(shadowView);
    QColor black(0, 0, 0);
    black.setAlphaF(0.55 * 0.1);
    shadow->setColor(black);
    shadow->setBlurRadius(3 * 2);
    shadow->setOffset(0, 0);
    shadowView->setGraphicsEffect(shadow);
    updateUI();
}

void ZQCropGuideView::updateUI()
{
    titleLabel->setText(appLocalizedString(QStringLiteral("Crop Pages")));
    subTitleLabel->setText(appLocalizedString(QStringLiteral(
        "Drag the anchor point to box an area you need to crop. Click \"Apply\" button to complete cropping.")));

    // Writes the colour as #AARRGGBB, which keeps its transparency in the style sheet; the plain
    // name() would drop it.
    const auto css = [](const QColor& c) { return c.name(QColor::HexArgb); };
    // Selecting by name keeps the border and background off the labels and the button inside.
    infoContendView->setStyleSheet(QStringLiteral("#infoContendView { border: 1px solid %1; border-radius: 8px; background: %2; }")
                                       .arg(css(themeColor("colorPrimary/border1")), css(themeColor("colorPrimary/bg-active"))));
    circleView->setStyleSheet(QStringLiteral("#circleView { border: 2px solid %1; border-radius: 22px; background: transparent; }")
                                  .arg(css(themeColor("colorPrimary/border2"))));
    titleLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(css(themeColor("colorText/1"))));
    subTitleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(css(themeColor("colorText/2"))));

    // Half a ring right of and above the anchor; place() takes the same 22 off again. An anchor at
    // (500, 100) is stored as (522, 78).
    m_circleX = targetRect.x() + 22;
    m_circleY = targetRect.y() - 22;
    m_infoX = 0;
    // The bubble goes to the left when the window is too narrow: with m_circleX at 522, that is
    // any width below 932. A window of 10 or less, or a guide that is its own window, keeps the
    // bubble on the right.
    if (const QWidget* top = window(); top && top != this && top->width() > 10 && top->width() < m_circleX + kBubbleOffset)
        m_infoX = -kBubbleOffset;

    auto properties = cancelButton->properties();
    if (properties) {
        properties->onlyIcon = false;
        properties->buttonText = appLocalizedString(QStringLiteral("Got it"));
    }
    // The properties were changed in place, so the button has to be told to read them again.
    cancelButton->reloadData();
    place();
}

void ZQCropGuideView::cancelButtonAction()
{
    if (clickHandle)
        clickHandle(this, ZQGuideActionType::gotIt);
}

void ZQCropGuideView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ZQCropGuideView::place()
{
    // The ring is centred on the anchor; the bubble sits beside the ring, or to its left when the
    // window has no room on the right.
    const QPointF ringCentre(m_circleX - 22, m_circleY + 22);
    // For the anchor (500, 100) the ring's top left corner lands on (478, 78).
    circleView->move(int(ringCentre.x() - kRingSize / 2.0), int(ringCentre.y() - kRingSize / 2.0));
    // The width is fixed, so this only fits the height to the wrapped text.
    shadowView->adjustSize();
    // Only the sign of m_infoX matters here. With the ring at x 478 the bubble starts at 528 on
    // the right, or at 112 on the left, where it ends 6 before the ring. Its top is level with the
    // ring's centre.
    const int bubbleX = m_infoX < 0 ? int(circleView->x() - kBubbleWidth - 6) : circleView->x() + kRingSize + 6;
    shadowView->move(bubbleX, circleView->y() + kRingSize / 2);
}
