/*
 * Shows a short column of AI functions and reports which one was clicked. Each entry stacks a
 * transparent button over a label: the button takes the pointer and the label carries text and
 * colour. A click passes the button to typeSelectAction, which has typeOfSender turn it into a
 * function and hands that to clickHandle. Colours are looked up again on each hover and on theme
 * or palette changes, so none are stored.
 */
#include "ai/AITypeChooseView.h"

#include "ai/AIChatView.h"
#include "shell/AppLocalizedString.h"
#include "tools/ZQAppearance.h"
#include "widgets/ZQAppFonts.h"
#include "widgets/ZQButtons.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString colourSheet(const QColor& colour)
{
    return QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colour.name(QColor::HexArgb));
}

}  // namespace

AITypeChooseView* AITypeChooseView::ocCreateFunction(QWidget* parent)
{
    return new AITypeChooseView(parent);
}

AITypeChooseView::AITypeChooseView(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    contendBox = new QFrame(this);
    contendBox->setObjectName(QStringLiteral("AITypeChooseBox"));
    outer->addWidget(contendBox);
    auto* column = new QVBoxLayout(contendBox);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    addEntry(AIConfigType::summarize, QStringLiteral("AI Summarize"), aiSummaryLabel, aiSummaryBtn);
    addEntry(AIConfigType::rewrite, QStringLiteral("AI Rewrite"), aiRewritingLabel, aiRewritingBtn);
    addEntry(AIConfigType::proofread, QStringLiteral("AI Proofread"), aiProofreadingLabel, aiProofreadingBtn);
    addEntry(AIConfigType::translate, QStringLiteral("AI Translate"), aiTranslateLabel, aiTranslateBtn);
    updateColors();
}

// Fills in the label and button members through the references. contendBox must already have its
// layout, since the new entry is appended to it; the order of calls is the order on screen.
void AITypeChooseView::addEntry(AIConfigType type, const QString& title, QLabel*& label, ZQButton*& button)
{
    // The button lies over the whole entry, in the same cell as the label that carries the text.
    auto* entry = new QWidget(contendBox);
    entry->setFixedHeight(28);
    auto* cell = new QGridLayout(entry);
    cell->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(appLocalizedString(title), entry);
    label->setFont(ZQAppFonts::SFProTextRegularFont(13));
    label->setContentsMargins(10, 0, 10, 0);
    cell->addWidget(label, 0, 0);
    button = new ZQButton(entry);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The button has no text of its own, so assistive tools get the label's.
    button->setAccessibleName(label->text());
    // A push button normally keeps its own height; expanding both ways makes the whole 28-point
    // entry clickable.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    cell->addWidget(button, 0, 0);
    contendBox->layout()->addWidget(entry);
    // The callback belongs to the button, not the label, so it checks that the label still exists
    // before styling it.
    QPointer<QLabel> target(label);
    button->mouseMoveCallback = [target, type](bool inside) {
        if (target)
            target->setStyleSheet(colourSheet(inside ? hoverColor(type, ZQAppearance::isDarkMode())
                                                     : ZQAppearance::ZQColor_Layout_H0()));
    };
    ZQButton* pressed = button;
    connect(button, &QPushButton::clicked, this, [this, pressed] { typeSelectAction(pressed); });
}

// Gives the listed functions their tool colour; any other type falls back to the normal text
// colour, so hovering changes nothing.
QColor AITypeChooseView::hoverColor(AIConfigType type, bool dark)
{
    switch (type) {
    case AIConfigType::summarize:
    case AIConfigType::rewrite:
    case AIConfigType::proofread:
    case AIConfigType::translate:
        return aiToolColor(type, dark);
    default:
        return ZQAppearance::ZQColor_Layout_H0();
    }
}

// Compares addresses, so the argument need not be a button. A null sender is ruled out first, or
// it would match a button member that is still null. Passing aiRewritingBtn, for example, gives
// rewrite.
AIConfigType AITypeChooseView::typeOfSender(const QObject* sender) const
{
    if (sender && sender == aiSummaryBtn)
        return AIConfigType::summarize;
    if (sender && sender == aiRewritingBtn)
        return AIConfigType::rewrite;
    if (sender && sender == aiProofreadingBtn)
        return AIConfigType::proofread;
    if (sender && sender == aiTranslateBtn)
        return AIConfigType::translate;
    return AIConfigType::none;
}

void AITypeChooseView::typeSelectAction(const QObject* sender)
{
    // Runs a copy, so the handler may replace clickHandle during the call.
    if (const ClickHandle handle = clickHandle)
        handle(this, typeOfSender(sender));
}

void AITypeChooseView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange)
        updateColors();
}

// Puts every label back to the normal colour, including one under the pointer, which is tinted
// again the next time the pointer enters it.
void AITypeChooseView::updateColors()
{
    const QColor background = ZQAppearance::isDarkMode() ? QColor(44, 44, 44) : QColor(Qt::white);
    contendBox->setStyleSheet(QStringLiteral("QFrame#AITypeChooseBox { background: %1; border-radius: 6px; }")
                                  .arg(background.name(QColor::HexArgb)));
    for (QLabel* label : {aiSummaryLabel, aiRewritingLabel, aiProofreadingLabel, aiTranslateLabel})
        label->setStyleSheet(colourSheet(ZQAppearance::ZQColor_Layout_H0()));
}
