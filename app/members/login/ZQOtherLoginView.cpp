/*
 * Builds the row of provider buttons and its header and places the parts by hand instead of with
 * Qt layouts. Both constructors set a start size, create their children and call layoutParts(),
 * which runs again on each resize. A click on a button passes through buttonClickWithSender(),
 * which turns the button into a provider number and hands it to the itemClick callback of the
 * view's holder.
 */
#include "members/login/ZQOtherLoginView.h"

#include "members/login/ZQLoginLeftView.h"

#include "navigation/ComponentDivider.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

ZQOtherLoginHeaderView::ZQOtherLoginHeaderView(QWidget* parent) : QWidget(parent)
{
    resize(200, 16);
    leftDivider = new ComponentDivider(this);
    titleLabel = new QLabel(this);
    rightDivider = new ComponentDivider(this);
    for (ComponentDivider* divider : {leftDivider, rightDivider})
        divider->setProperties(std::make_shared<ComponentDividerProperty>(dividerType::horizontal, false, 1));
    layoutParts();
}

void ZQOtherLoginHeaderView::resizeEvent(QResizeEvent*)
{
    layoutParts();
}

void ZQOtherLoginHeaderView::layoutParts()
{
    // The label takes the size of its text first, since both lines are computed from its position.
    // A changed text does not resize this widget, so layoutParts() has to be called after setting
    // one.
    titleLabel->adjustSize();
    const int label = titleLabel->width();
    titleLabel->move((width() - label) / 2, (height() - titleLabel->height()) / 2);
    // Leaves 8 pixels between text and line. At width 200 a 20 pixel label stands at x 90, so the
    // lines are 82 wide and the right one starts at 118. A label too wide for the row gives lines
    // of width 0, not a negative one.
    const int line = std::max(0, titleLabel->x() - 8);
    leftDivider->setGeometry(0, 0, line, height());
    rightDivider->setGeometry(width() - line, 0, line, height());
}

namespace {

// The provider's picture; without one in the resources, its initial in a ringed circle.
QIcon providerIcon(const char* image, const QString& initial, const QColor& color)
{
    const QPixmap picture = zqLoginImage(QString::fromLatin1(image));
    if (!picture.isNull())
        return QIcon(picture);
    // Drawn at 80 by 80 pixels and marked below with a pixel ratio of 2, so it counts as 40 by 40,
    // the icon size of the buttons, and stays sharp on dense screens.
    QPixmap drawn(80, 80);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xD9, 0xDC, 0xE3), 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(2, 2, 76, 76));
    QFont font = painter.font();
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, 80, 80), Qt::AlignCenter, initial);
    drawn.setDevicePixelRatio(2);
    return QIcon(drawn);
}

}  // namespace

ZQOtherLoginView::ZQOtherLoginView(QWidget* parent) : QWidget(parent)
{
    resize(200, 68);
    headerV = new ZQOtherLoginHeaderView(this);
    const auto button = [this](const char* name, const char* image, const char* initial, QColor color) {
        auto* made = new QPushButton(this);
        made->setObjectName(QString::fromLatin1(name));
        made->setFlat(true);
        made->setFocusPolicy(Qt::NoFocus);
        made->setIcon(providerIcon(image, QString::fromLatin1(initial), color));
        // The tooltip comes from the object name: "googleButton" loses its last 6 characters, and
        // the first letter becomes a capital, giving "Google". A new button's name must therefore
        // end in "Button".
        made->setToolTip(QString::fromLatin1(name).chopped(6).replace(0, 1, QString::fromLatin1(name).left(1).toUpper()));
        made->setIconSize(QSize(40, 40));
        made->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
        connect(made, &QPushButton::clicked, this, [this, made] { buttonClickWithSender(made); });
        return made;
    };
    googleButton = button("googleButton", "ZQImageNameGoogleLoginIcon", "G", QColor(0x42, 0x85, 0xF4));
    appleButton = button("appleButton", "ZQImageNameAppleLoginIcon", "A", QColor(0x1D, 0x1D, 0x1F));
    microsoftButton = button("microsoftButton", "ZQImageNameMicroLoginIcon", "M", QColor(0xF2, 0x50, 0x22));
    layoutParts();
}

void ZQOtherLoginView::resizeEvent(QResizeEvent*)
{
    layoutParts();
}

void ZQOtherLoginView::layoutParts()
{
    headerV->setGeometry(0, 0, width(), 16);
    // At 200 by 68 the middle button stands at x 80 and y 28, the outer ones at x 16 and x 144,
    // with gaps of 24. A right-to-left layout swaps the outer two.
    const int middle = (width() - 40) / 2, top = height() - 40;
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    appleButton->setGeometry(middle, top, 40, 40);
    (mirrored ? microsoftButton : googleButton)->setGeometry(middle - 24 - 40, top, 40, 40);
    (mirrored ? googleButton : microsoftButton)->setGeometry(middle + 40 + 24, top, 40, 40);
}

void ZQOtherLoginView::buttonClickWithSender(QPushButton* sender)
{
    // By the time the timer fires, the view or the button may have been deleted; both guarded
    // pointers are tested before use.
    QPointer<ZQOtherLoginView> weak = this;
    QPointer<QPushButton> pressed = sender;
    QTimer::singleShot(0, this, [weak, pressed] {
        if (!weak || !pressed)
            return;
        const int provider = pressed == weak->googleButton ? 1
                             : pressed == weak->appleButton ? 2
                             : pressed == weak->microsoftButton ? 3
                                                                : 0;
        if (provider != 0 && weak->itemClick)
            weak->itemClick(provider, {});
    });
}
