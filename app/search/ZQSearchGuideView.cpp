/*
 * Draws a hint card: a ring over a control and, below it, a framed box with a title, a text and a
 * close button. The constructor builds the nested widgets and calls updateContent, which copies
 * the top of targetRect, sets texts and theme colors and lays everything out through resizeEvent.
 * Code that sets targetRect later must call updateContent again, as a plain resize moves the ring
 * sideways but not down.
 */
#include "search/ZQSearchGuideView.h"

#include "userfeedback/ZQGuideViews.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

namespace {

QString localized(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }
QString token(const char* key)
{
    // The form #AARRGGBB keeps the color's alpha, which Qt style sheets understand.
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key)).name(QColor::HexArgb);
}

}  // namespace

ZQSearchGuideView::ZQSearchGuideView(QWidget* parent) : QWidget(parent)
{
    contendView = new QWidget(this);
    circleView = new QWidget(contendView);
    // The name lets the style sheet address this widget alone. For infoContendView it also keeps
    // the border and background off the labels inside.
    circleView->setObjectName(QStringLiteral("circleView"));
    shadowView = new QWidget(contendView);
    infoContendView = new QWidget(shadowView);
    infoContendView->setObjectName(QStringLiteral("infoContendView"));
    titleLabel = new QLabel(infoContendView);
    subTitleLabel = new QLabel(infoContendView);
    subTitleLabel->setWordWrap(true);
    cancelButton = new ComponentButton(infoContendView);
    cancelButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::textGrayOpacity, ComponentSize::s, ComponentState::normal, false, true, false, false,
        std::nullopt, ComponentLibrary::shared()->image(QStringLiteral("component_close")), false, QString()));
    cancelButton->setTarget(this, [this](ComponentButton*) { cancelButtonAction(); });
    ZQGuideCoverView::markCard(shadowView);
    resize(320, 200);
    updateContent();
}

void ZQSearchGuideView::updateContent()
{
    circleTopConst = targetRect.y();
    titleLabel->setText(localized("Replace Text Here"));
    subTitleLabel->setText(localized("Here you can replace text in a PDF or minimize the Search & Replace window."));
    infoContendView->setStyleSheet(QStringLiteral("#infoContendView { border: 1px solid %1; border-radius: 8px; "
                                                  "background: %2; }")
                                       .arg(token("colorBorder/3-default"), token("colorPrimary/bg-active")));
    circleView->setStyleSheet(QStringLiteral("#circleView { border: 2px solid %1; border-radius: 18px; "
                                             "background: transparent; }")
                                  .arg(token("colorPrimary/border2")));
    titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(token("colorText/1")));
    subTitleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(token("colorText/2")));
    if (auto properties = cancelButton->properties())
        properties->buttonText = localized("Got it");
    cancelButton->reloadData();
    // setGraphicsEffect deletes the effect installed before, so repeated calls do not pile up
    // shadows.
    auto* shadow = new QGraphicsDropShadowEffect(shadowView);
    // The alpha comes to 14 of 255.
    shadow->setColor(QColor(0, 0, 0, int(255 * 0.55 * 0.1)));
    shadow->setBlurRadius(3);
    shadow->setOffset(0, 0);
    shadowView->setGraphicsEffect(shadow);
    // A null event asks for a layout without a real resize, as targetRect can change while the
    // size stays the same.
    resizeEvent(nullptr);
}

void ZQSearchGuideView::cancelButtonAction()
{
    if (clickHandle)
        clickHandle(this, kCloseAction);
}

void ZQSearchGuideView::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    contendView->setGeometry(rect());
    circleView->setGeometry(int(targetRect.x()), int(circleTopConst), 36, 36);
    // The card starts 8 below the ring of 36: with the ring at 20 it starts at 64 and gets the
    // other 136 of a height of 200.
    const int top = int(circleTopConst) + 36 + 8;
    shadowView->setGeometry(0, top, width(), std::max(0, height() - top));
    infoContendView->setGeometry(shadowView->rect());
    const int w = infoContendView->width();
    cancelButton->setGeometry(w - 12 - 24, 12, 24, 24);
    // The title ends at w - 40, which leaves 4 pixels before the button at w - 36.
    titleLabel->setGeometry(16, 12, std::max(0, w - 16 - 40), 22);
    subTitleLabel->setGeometry(16, 40, std::max(0, w - 32), std::max(0, infoContendView->height() - 52));
}
