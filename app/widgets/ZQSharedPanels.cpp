/*
 * Keeps one colour panel and one font panel for the whole application, each a Qt dialog created on
 * first need and reused. A pick travels from the dialog's change signal to send, which stores the
 * value and then calls the current target's action. The stored value lives outside the dialog, so
 * it can be set and read before a dialog exists. Targets are held by guarded pointers, and an
 * action runs only while its target is alive.
 */
#include "widgets/ZQSharedPanels.h"

#include "platform/NotificationCenter.h"
#include "editing/view/TPDFEditNotifications.h"

#include <QColorDialog>
#include <QFontDialog>

#include <utility>

ZQSharedColorPanel& ZQSharedColorPanel::shared()
{
    static ZQSharedColorPanel panel;
    // Kept for the whole run: the panel outlives every view that may let go of it.
    static const auto* release = new orlo::ObserverToken(orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFEditPageTextViewReleaseColorPanelNotification), nullptr, [](const orlo::Notification&) {
            // The target goes first: closing finishes the dialog, and with no target left the
            // willClose closure is not run.
            panel.setTarget(nullptr, {});
            panel.close();
        }));
    (void)release;
    return panel;
}

// Replaces the previous holder without running its willClose. A null target also drops any closure
// passed with it.
void ZQSharedColorPanel::setTarget(QObject* target, Action action, std::function<void()> willClose)
{
    m_target = target;
    m_action = std::move(action);
    m_willClose = target ? std::move(willClose) : std::function<void()>();
}

QColor ZQSharedColorPanel::color() const { return m_color; }

void ZQSharedColorPanel::setColor(const QColor& color)
{
    m_color = color;
    if (m_dialog)
        m_dialog->setCurrentColor(color);
}

void ZQSharedColorPanel::setShowsAlpha(bool shows)
{
    m_showsAlpha = shows;
    if (m_dialog)
        m_dialog->setOption(QColorDialog::ShowAlphaChannel, shows);
}

bool ZQSharedColorPanel::showsAlpha() const { return m_showsAlpha; }

QColorDialog* ZQSharedColorPanel::dialog()
{
    if (!m_dialog) {
        m_dialog = new QColorDialog(m_color);
        // Closing must only hide the window, as the same dialog is shown again by the next
        // orderFront.
        m_dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        m_dialog->setOption(QColorDialog::NoButtons, true);
        m_dialog->setOption(QColorDialog::ShowAlphaChannel, m_showsAlpha);
        QObject::connect(m_dialog, &QColorDialog::currentColorChanged, [this](const QColor& color) { send(color); });
        // Closing the window rejects the dialog.
        QObject::connect(m_dialog, &QDialog::finished, [this] {
            // The closure is moved out before it runs, so it runs once at most and may itself call
            // setTarget without destroying the function being executed.
            if (m_target && m_willClose)
                std::exchange(m_willClose, {})();
        });
    }
    return m_dialog;
}

void ZQSharedColorPanel::orderFront()
{
    QColorDialog* panel = dialog();
    panel->setCurrentColor(m_color);
    panel->show();
    panel->raise();
}

void ZQSharedColorPanel::close()
{
    if (m_dialog)
        m_dialog->close();
}

bool ZQSharedColorPanel::isVisible() const { return m_dialog && m_dialog->isVisible(); }

// Creates the dialog if there is none yet, so the panel can be placed before it is first shown.
void ZQSharedColorPanel::setFrameOrigin(const QPoint& origin) { dialog()->move(origin); }

void ZQSharedColorPanel::send(const QColor& color)
{
    m_color = color;
    if (m_target && m_action)
        m_action(color);
}

ZQSharedFontPanel& ZQSharedFontPanel::shared()
{
    static ZQSharedFontPanel panel;
    return panel;
}

void ZQSharedFontPanel::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

// Starts from the given font, so traits not copied here, such as underline, survive. A 10 point
// regular font with the panel at 14 point bold becomes 14 point bold in the panel's family.
// pointSizeF is -1 for a font sized in pixels, and then the given size is kept.
QFont ZQSharedFontPanel::convertFont(const QFont& font) const
{
    QFont converted = font;
    if (!m_font.family().isEmpty())
        converted.setFamily(m_font.family());
    if (m_font.pointSizeF() > 0)
        converted.setPointSizeF(m_font.pointSizeF());
    converted.setBold(m_font.bold());
    converted.setItalic(m_font.italic());
    return converted;
}

QFontDialog* ZQSharedFontPanel::dialog()
{
    if (!m_dialog) {
        m_dialog = new QFontDialog(m_font);
        m_dialog->setOption(QFontDialog::NoButtons, true);
        QObject::connect(m_dialog, &QFontDialog::currentFontChanged, [this](const QFont& font) { send(font); });
    }
    return m_dialog;
}

void ZQSharedFontPanel::orderFront()
{
    QFontDialog* panel = dialog();
    panel->setCurrentFont(m_font);
    panel->show();
    panel->raise();
}

bool ZQSharedFontPanel::isVisible() const { return m_dialog && m_dialog->isVisible(); }

// The action gets no font, so the new one must be stored first: a target calling convertFont from
// its action then reads the fresh choice.
void ZQSharedFontPanel::send(const QFont& font)
{
    m_font = font;
    if (m_target && m_action)
        m_action();
}
