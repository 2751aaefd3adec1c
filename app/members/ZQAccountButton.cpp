/*
 * Draws the round account button and turns a click into one of three answers: close the open user
 * centre, open it for a signed-in member, or show the login window. The sign-in state is read from
 * the shared member record at each click and each paint, not kept here, so a change of member
 * needs no more than a repaint.
 */
#include "members/ZQAccountButton.h"

#include "account/ZQMemberInfo.h"
#include "members/ZQSignInViewController.h"
#include "members/ZQUserInfoVCModel.h"
#include "members/ZQUserInfoViewController.h"
#include "members/login/ZQNewLoginWindowController.h"
#include "shell/AppLocalizedString.h"
#include "widgets/ZQAppFonts.h"

#include "theme/ComponentLibrary.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ZQAccountButton::ZQAccountButton(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQAccountButton"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setToolTip(appLocalizedString(QStringLiteral("Account")));
    auto& center = orlo::NotificationCenter::defaultCenter();
    m_memberObserver = center.addObserver(MemberInfoChangeNotification, nullptr, [this](const orlo::Notification&) { update(); });
    // A cancelled sign-out brings the user centre back.
    m_expandObserver = center.addObserver(ExpandPersonalCenterNotification, nullptr, [this](const orlo::Notification&) {
        // Several windows may each hold such a button, so the one in the active window answers.
        // click() toggles, so without the m_popover test an open user centre would be closed here.
        if (isVisible() && isActiveWindow() && ZQMemberInfo::shared().isLogin && !m_popover)
            click();
    });
}

ZQAccountButton::~ZQAccountButton() = default;

void ZQAccountButton::click()
{
    emit clicked();
    if (m_popover) {
        // m_popover is a QPointer and becomes null when the popover is destroyed, so the next
        // click opens a new one.
        m_popover->close();
        return;
    }
    if (ZQMemberInfo::shared().isLogin)
        m_popover = ZQUserCenterPopover::showBelow(this);
    else
        openSignIn();
}

void ZQAccountButton::openSignIn()
{
    ZQNewLoginWindowController::shared().showWindow(int(ZQNewLoginStyle::signInStyle));
}

void ZQAccountButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must still be inside the button: pressing and then dragging off cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

void ZQAccountButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ComponentLibrary::shared()->isDarkMode;
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    const ZQMemberInfo& info = ZQMemberInfo::shared();
    if (info.isLogin) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(dark ? QColor(0x3C, 0x3D, 0x3E) : QColor(0xC7, 0xD8, 0xF5));
        painter.drawEllipse(circle);
        const QString email = info.model ? info.model->email.value_or(QString()) : QString();
        painter.setPen(dark ? QColor(0x22, 0x7A, 0xFF) : QColor(0x49, 0x82, 0xE6));
        painter.setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 14));
        // A member without a known address gets the letter N.
        painter.drawText(circle, Qt::AlignCenter, email.isEmpty() ? QStringLiteral("N") : email.left(1).toUpper());
        return;
    }
    // A person's outline: head and shoulders.
    const QColor line = dark ? QColor(255, 255, 255, 200) : QColor(0, 0, 0, 160);
    painter.setPen(QPen(line, 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    const QPointF c = circle.center();
    // In the 28 pixel button the centre is (14, 14): the head is at (14, 11) with radius 4, and
    // the shoulders curve from (7, 22) to (21, 22), rising to y 17.5, just under the head's lower
    // edge at 15.
    painter.drawEllipse(QPointF(c.x(), c.y() - 3), 4, 4);
    QPainterPath shoulders;
    shoulders.moveTo(c.x() - 7, c.y() + 8);
    shoulders.cubicTo(c.x() - 6, c.y() + 2, c.x() + 6, c.y() + 2, c.x() + 7, c.y() + 8);
    painter.drawPath(shoulders);
}
