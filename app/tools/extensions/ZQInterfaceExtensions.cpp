/*
 * Adds pop-over backgrounds, window centring and button title colours to plain Qt widgets without
 * subclassing them. What must be remembered is kept on the widget itself as dynamic properties,
 * which the setters write and the readers look up again. An event filter places the background
 * when its pop-over shows, and a toggled connection recolours a button's title. The centring
 * functions work out an origin and share one move routine, animated or not.
 */
#include "tools/extensions/ZQInterfaceExtensions.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEasingCurve>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWidget>

namespace ZQInterfaceExtensions {

namespace {

const char* const kBackgroundProperty = "zqPopoverBackgroundView";
const char* const kTitleColorProperty = "zqTitleColor";
const char* const kAlternateTitleColorProperty = "zqAlternateTitleColor";

// Places the background view into its pop-over the first time the pop-over shows, and keeps it
// the pop-over's size inset by a point.
class PopoverBackgroundPlacer : public QObject {
public:
    // The pop-over is the parent, so this object lives as long as the widget it watches.
    PopoverBackgroundPlacer(QWidget* popover, QWidget* background) : QObject(popover), m_background(background)
    {
        popover->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter is installed on the pop-over alone, so the cast holds.
        auto* popover = static_cast<QWidget*>(watched);
        if (!m_background)
            return false;
        // The parent test makes the placing happen once, as later shows find the background
        // already inside. A resize before that needs no work, because placing also fits the size.
        if (event->type() == QEvent::Show && m_background->parentWidget() != popover) {
            // Changing the parent hides a widget, hence the explicit show at the end. Lowering it
            // keeps it behind the pop-over's other children.
            m_background->setParent(popover);
            fit(popover);
            m_background->lower();
            m_background->show();
        } else if (event->type() == QEvent::Resize && m_background->parentWidget() == popover) {
            fit(popover);
        }
        // False lets the pop-over handle the event as usual.
        return false;
    }

private:
    // A pop-over of 200 by 100 gives a background at (1, 1) of 198 by 98.
    void fit(QWidget* popover) { m_background->setGeometry(popover->rect().adjusted(1, 1, -1, -1)); }

    QPointer<QWidget> m_background;
};

void applyTitleColor(QAbstractButton* button, const QColor& color)
{
    QPalette palette = button->palette();
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        palette.setColor(role, color);
    button->setPalette(palette);
}

// The colour the title should have now: the alternate one while a checkable button is on.
void refreshTitleColor(QAbstractButton* button)
{
    const QVariant alternate = button->property(kAlternateTitleColorProperty);
    const QVariant normal = button->property(kTitleColorProperty);
    // A checked button without an alternate colour falls back to the normal one. When neither
    // applies, the palette stays untouched.
    if (button->isCheckable() && button->isChecked() && alternate.isValid())
        applyTitleColor(button, alternate.value<QColor>());
    else if (normal.isValid())
        applyTitleColor(button, normal.value<QColor>());
}

void followCheckedState(QAbstractButton* button)
{
    // Both colour setters come through here, and this mark keeps the button to one connection
    // however often they are called.
    if (button->property("zqTitleColorFollows").toBool())
        return;
    button->setProperty("zqTitleColorFollows", true);
    QObject::connect(button, &QAbstractButton::toggled, button, [button] { refreshTitleColor(button); });
}

QScreen* primaryOrFirstScreen()
{
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return primary;
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}

QPoint centredOrigin(const QRect& area, const QSize& size)
{
    // QRect::center() rounds down from an inclusive right edge, which the added 1 makes up for. An
    // area of 1920 by 1080 at (0, 0) has its centre at (959, 539), so a window of 400 by 300 goes
    // to (760, 390).
    return QPoint(area.center().x() + 1 - size.width() / 2, area.center().y() + 1 - size.height() / 2);
}

// Puts the window's frame at the origin, gliding for 0.3 s (easing in and out) with `animate`.
void moveWindowTo(QWidget* window, const QPoint& origin, bool animate)
{
    if (!animate) {
        window->move(origin);
        return;
    }
    // No start value is set, so the glide begins wherever the window is. The animation deletes
    // itself when it stops, or goes with the window that is its parent.
    auto* glide = new QPropertyAnimation(window, "pos", window);
    glide->setEndValue(origin);
    glide->setDuration(300);
    glide->setEasingCurve(QEasingCurve::InOutQuad);
    glide->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

QWidget* popoverBackgroundView(QWidget* popover)
{
    if (!popover)
        return nullptr;
    // Later calls return the same view, so a pop-over gets only one background and one placer.
    if (auto* existing = popover->property(kBackgroundProperty).value<QWidget*>())
        return existing;
    // Held by the pop-over; parentless until the pop-over shows.
    auto* background = new QWidget;
    background->setObjectName(QStringLiteral("popoverBackgroundView"));
    // Covers a pop-over that is destroyed without ever being shown, when no parent would delete
    // the background. Passing the background as context drops the connection if it dies first.
    QObject::connect(popover, &QObject::destroyed, background, [background] {
        if (!background->parentWidget())
            delete background;
    });
    popover->setProperty(kBackgroundProperty, QVariant::fromValue(background));
    new PopoverBackgroundPlacer(popover, background);
    return background;
}

void setPopoverBackgroundColor(QWidget* popover, const QColor& color)
{
    QWidget* background = popoverBackgroundView(popover);
    if (!background)
        return;
    QPalette palette = background->palette();
    palette.setColor(QPalette::Window, color);
    background->setPalette(palette);
    // Needed for the colour to be painted, and it also tells popoverBackgroundColor() that a
    // colour was set.
    background->setAutoFillBackground(true);
}

std::optional<QColor> popoverBackgroundColor(QWidget* popover)
{
    // Reads the property directly, so asking for the colour does not create a background.
    auto* background = popover ? popover->property(kBackgroundProperty).value<QWidget*>() : nullptr;
    if (!background || !background->autoFillBackground())
        return std::nullopt;
    return background->palette().color(QPalette::Window);
}

void windowCenterDisplay(QWidget* window, bool display, bool animate)
{
    QScreen* screen = primaryOrFirstScreen();
    if (!window || !screen)
        return;
    // The size must be settled before the frame is measured, or the origin would be worked out for
    // the old size.
    window->adjustSize();
    moveWindowTo(window, centredOrigin(screen->availableGeometry(), window->frameGeometry().size()), animate);
    if (display)
        window->repaint();
}

void viewWindowCenterDisplay(QWidget* view, bool animate)
{
    QWidget* window = view ? view->window() : nullptr;
    if (!window)
        return;
    // Stays on the window's own screen, unlike windowCenterDisplay(), and leaves the size alone.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    moveWindowTo(window, centredOrigin(screen->availableGeometry(), window->frameGeometry().size()), animate);
}

void setTitleColor(QAbstractButton* button, const QColor& color, const std::optional<QFont>& font)
{
    if (!button)
        return;
    button->setProperty(kTitleColorProperty, color);
    if (font)
        button->setFont(*font);
    followCheckedState(button);
    // Applies the colour now; the connection alone would wait for the next toggle.
    refreshTitleColor(button);
}

void setAlternateTitleColor(QAbstractButton* button, const QColor& color)
{
    if (!button)
        return;
    button->setProperty(kAlternateTitleColorProperty, color);
    followCheckedState(button);
    refreshTitleColor(button);
}

int selectedTag(const QButtonGroup* group)
{
    // A null group gives -1, the same as a group with no button checked.
    return group ? group->checkedId() : -1;
}

}  // namespace ZQInterfaceExtensions
