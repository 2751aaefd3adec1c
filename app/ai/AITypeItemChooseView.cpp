/*
 * Lays out a wrapping row of AI function buttons with a small close button at the right end, and
 * reports clicks to its owner. Buttons and types are paired by position, which is how a click
 * finds its function and a type finds its button. Each resize runs layoutButtons, which places the
 * buttons, updates the row count and height, then tells the owner through frameCallback. Hovering
 * arrives through the event filter and ends in setHover or showCloseTip. updateButtonsEnabled
 * locks the row while a reply is loading.
 */
#include "ai/AITypeItemChooseView.h"

#include "ai/AIChatInfoModel.h"
#include "ai/AIChatView.h"

#include "shell/AppLocalizedString.h"
#include "tools/ZQAppearance.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

namespace {

// The constructor adds one button per entry in this order, and the lookups rely on equal positions
// in both lists. Removing deepThink would leave layoutButtons with a null button.
const QList<AIConfigType> kRowTypes{AIConfigType::summarize, AIConfigType::rewrite, AIConfigType::proofread,
                                    AIConfigType::translate, AIConfigType::deepThink};

QColor normalBackground()
{
    return ZQAppearance::isDarkMode() ? ZQAppearance::ZQColor_Interactive_M0() : QColor(216, 234, 255);
}

QString buttonSheet(const QColor& title, const QColor& background)
{
    return QStringLiteral("QPushButton { border: none; border-radius: 4px; padding: 0 2px; color: %1; "
                          "background: %2; } QPushButton:disabled { color: %3; }")
        .arg(title.name(QColor::HexArgb), background.name(QColor::HexArgb),
             ZQAppearance::ZQColor_Layout_B30().name(QColor::HexArgb));
}

}  // namespace

AITypeItemChooseView::AITypeItemChooseView(QWidget* parent) : QWidget(parent)
{
    for (AIConfigType type : kRowTypes) {
        auto* button = new QPushButton(aiToolTitle(type), this);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        // DeepThink has no hover highlight.
        if (type != AIConfigType::deepThink)
            button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, button] {
            if (chooseTypeHandle)
                chooseTypeHandle(this, typeOfSender(button));
        });
        m_buttons.append(button);
    }
    m_close = new QPushButton(QStringLiteral("×"), this);
    m_close->setFlat(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setFixedSize(kCloseSize, kCloseSize);
    m_close->installEventFilter(this);
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (clearHandle)
            clearHandle(this);
    });
    layoutButtons();
    updateUIThemeColor();
}

// Returns null for a type that is not in the row, such as none.
QPushButton* AITypeItemChooseView::buttonFor(AIConfigType type) const
{
    const qsizetype index = kRowTypes.indexOf(type);
    return index >= 0 ? m_buttons.at(index) : nullptr;
}

QWidget* AITypeItemChooseView::closeTip() const
{
    return m_tip && m_tip->isVisible() ? m_tip.data() : nullptr;
}

AIConfigType AITypeItemChooseView::typeOfSender(const QObject* sender) const
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        if (m_buttons.at(i) == sender)
            return kRowTypes.at(i);
    return AIConfigType::none;
}

// Needs the buttons and m_close to exist. For example, a 50-wide text gives w = 58 and a button 62
// wide at x 0, so the next one starts at 64. At a view width of 266, four of these fit, at 0, 64,
// 128 and 192; a fifth would start at 256 and wraps to x 0 on the next row.
void AITypeItemChooseView::layoutButtons()
{
    const int width = this->width();
    QPushButton* deepThink = buttonFor(AIConfigType::deepThink);
    deepThink->setVisible(aiDeepThinkAvailable());
    int rows = 1;
    int y = 0;
    QPushButton* previous = nullptr;
    for (QPushButton* button : m_buttons) {
        // isHidden asks whether the button itself was switched off. isVisible would also be false
        // for every button until the view is on screen, and nothing would be placed.
        if (button->isHidden())
            continue;
        const int w = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8;
        // The first button sits at the left edge; the others follow 2 apart, wrapping when the
        // button would pass the width.
        int x = 0;
        if (previous) {
            // QRect::right() is the last column inside the button, hence the 1 before the gap of
            // 2.
            x = previous->geometry().right() + 1 + 2;
            if (x + w + 2 > width) {
                y += kRowStep;
                x = 0;
                ++rows;
            }
        }
        button->setGeometry(x, y, w + 4, kButtonHeight);
        previous = button;
    }
    m_rows = rows;
    // One row gives 30, two give 56, three give 82.
    m_viewHeight = 30 + 26.0 * (rows - 1);
    // The close button follows the last shown button, so it sits on the bottom row when the row
    // wraps.
    if (previous)
        m_close->move(width - 15, previous->geometry().center().y() - kCloseSize / 2 + 1);
    m_close->raise();
    // Comes last, so the owner reads the new row count and height.
    if (frameCallback)
        frameCallback();
}

void AITypeItemChooseView::updateUIThemeColor()
{
    QFont font = this->font();
    font.setPixelSize(13);
    for (QPushButton* button : m_buttons) {
        button->setFont(font);
        button->setText(aiToolTitle(typeOfSender(button)));
        setHover(button, false);
    }
    const QColor title = ZQAppearance::isDarkMode() ? ZQAppearance::ZQColor_Layout_W0() : ZQAppearance::ZQColor_Layout_H0();
    m_close->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; }").arg(title.name(QColor::HexArgb)));
}

void AITypeItemChooseView::setHover(QPushButton* button, bool hover)
{
    const QColor title = ZQAppearance::isDarkMode() ? ZQAppearance::ZQColor_Layout_W0() : ZQAppearance::ZQColor_Layout_H0();
    const QColor background = hover && button->isEnabled() ? QColor(186, 209, 249) : normalBackground();
    const QString sheet = buttonSheet(title, background);
    // Setting a style sheet makes Qt restyle the widget, so an unchanged one is skipped.
    if (button->styleSheet() != sheet)
        button->setStyleSheet(sheet);
}

// Clears the highlight in both directions, and hides the tip when loading starts, since the close
// button is then disabled.
void AITypeItemChooseView::updateButtonsEnabled()
{
    const bool idle = !AIChatInfoManager::defaultManager().isAILoading();
    for (QPushButton* button : m_buttons) {
        button->setEnabled(idle);
        setHover(button, false);
    }
    m_close->setEnabled(idle);
    if (!idle)
        showCloseTip(false);
}

void AITypeItemChooseView::showCloseTip(bool show)
{
    if (!show) {
        if (m_tip)
            m_tip->hide();
        return;
    }
    if (!m_tip) {
        // The tooltip flag makes the label a window of its own although it has a parent, so it is
        // placed in global coordinates.
        m_tip = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        m_tip->setMargin(6);
    }
    m_tip->setText(appLocalizedString(QStringLiteral("Clear session")));
    m_tip->adjustSize();
    // Above the button, centred on it.
    const QPoint top = m_close->mapToGlobal(QPoint(m_close->width() / 2, 0));
    // The size must be settled by adjustSize first. With the button's top centre at (500, 300) and
    // a tip of 80 by 26, the tip goes to (460, 270).
    m_tip->move(top.x() - m_tip->width() / 2, top.y() - m_tip->height() - 4);
    m_tip->show();
}

// Watches the pointer without consuming events, so the buttons still get them. DeepThink never
// arrives here, as the constructor installs no filter on it.
bool AITypeItemChooseView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const bool inside = event->type() == QEvent::Enter;
        if (watched == m_close)
            showCloseTip(inside && m_close->isEnabled());
        else if (auto* button = qobject_cast<QPushButton*>(watched); button && m_buttons.contains(button))
            setHover(button, inside);
    }
    return QWidget::eventFilter(watched, event);
}

void AITypeItemChooseView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void AITypeItemChooseView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange)
        updateUIThemeColor();
}
