/*
 * Builds and runs a small confirmation window that states a character count and offers to cancel
 * or translate. loadWindow creates the widgets without texts or colours, windowDidLoad connects
 * the buttons and fills in colours and count, and updateUILanguage supplies the titles. The caller
 * sets totalChart and actionHandle on the shared controller, then calls showWindow. Both buttons
 * end in the same handler, told apart by its bool, and neither closes the window here.
 */
#include "ai/AITranslateTipWindowController.h"

#include "shell/AppLocalizedString.h"
#include "tools/ZQAppearance.h"
#include "widgets/ZQAppFonts.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

AITranslateTipWindowController& AITranslateTipWindowController::currentWC()
{
    // Created on first use and never deleted, so the reference stays valid until the process ends,
    // and whatever one caller sets is still there for the next.
    static AITranslateTipWindowController* controller = new AITranslateTipWindowController;
    return *controller;
}

QWidget* AITranslateTipWindowController::loadWindow()
{
    auto* window = new ZQBaseWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("AITranslateTipWindow"));
    QWidget* content = window->contentView();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(16);
    titleBox = new QFrame(content);
    // The style sheet in updateColors selects the frame by this name, so the two must change
    // together.
    titleBox->setObjectName(QStringLiteral("AITranslateTipTitleBox"));
    auto* boxColumn = new QVBoxLayout(titleBox);
    boxColumn->setContentsMargins(12, 10, 12, 10);
    charactersLabel = new QLabel(titleBox);
    charactersLabel->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(charactersLabel);
    column->addWidget(titleBox);
    auto* row = new QHBoxLayout;
    row->addStretch();
    cancelBtn = new QPushButton(content);
    confirmBtn = new QPushButton(content);
    confirmBtn->setDefault(true);
    row->addWidget(cancelBtn);
    row->addWidget(confirmBtn);
    column->addLayout(row);
    window->resize(360, 140);
    return window;
}

void AITranslateTipWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    charactersLabel->setFont(ZQAppFonts::SFProTextRegularFont(13));
    connect(cancelBtn, &QPushButton::clicked, this, &AITranslateTipWindowController::cancelAction);
    connect(confirmBtn, &QPushButton::clicked, this, &AITranslateTipWindowController::confirmAction);
    updateColors();
    updateValues();
}

void AITranslateTipWindowController::showWindow()
{
    // The window is taken before the count is written, because updateValues does nothing while
    // loadWindow has not yet created the label.
    QWidget* shown = window();
    updateValues();
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void AITranslateTipWindowController::cancelAction()
{
    // A copy runs: the handler may replace itself.
    if (const ActionHandle handle = actionHandle)
        handle(this, false);
}

void AITranslateTipWindowController::confirmAction()
{
    // A copy runs: the handler may replace itself.
    if (const ActionHandle handle = actionHandle)
        handle(this, true);
}

void AITranslateTipWindowController::updateUIThemeColor()
{
    if (!titleBox)
        return;
    QPointer<AITranslateTipWindowController> self(this);
    // The colours are applied 300 ms later, and dark mode is read then, not when the change is
    // announced. The timer is dropped if the controller is destroyed first.
    QTimer::singleShot(300, this, [self] {
        if (self)
            self->updateColors();
    });
}

void AITranslateTipWindowController::updateUILanguage()
{
    if (!cancelBtn)
        return;
    window()->setWindowTitle(appLocalizedString(QStringLiteral("Translate")));
    cancelBtn->setText(appLocalizedString(QStringLiteral("Cancel")));
    confirmBtn->setText(appLocalizedString(QStringLiteral("Translate")));
    // The count sits inside a translated sentence, so it has to be rebuilt along with the titles.
    updateValues();
}

void AITranslateTipWindowController::updateColors()
{
    const bool dark = ZQAppearance::isDarkMode();
    QColor border = dark ? QColor(Qt::white) : QColor(Qt::black);
    border.setAlphaF(0.1);
    QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
    text.setAlphaF(0.5);
    // HexArgb keeps the alpha in the colour's name; the plain name would lose it and draw the
    // faint border at full strength.
    titleBox->setStyleSheet(QStringLiteral("QFrame#AITranslateTipTitleBox { border: 1px solid %1; border-radius: 2px; "
                                           "background: %2; }")
                                .arg(border.name(QColor::HexArgb),
                                     ZQAppearance::ZQColor_Layout_L1().name(QColor::HexArgb)));
    charactersLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; border: none; background: transparent; }")
                                       .arg(text.name(QColor::HexArgb)));
}

// Puts the count in after the translation lookup, so each language can place it where it likes.
// With totalChart at 12345 the English text reads "(Total 12345 characters)", without a thousands
// separator.
void AITranslateTipWindowController::updateValues()
{
    if (!charactersLabel)
        return;
    // A plain integer: the count is read as a number, not as an amount.
    charactersLabel->setText(
        appLocalizedString(QStringLiteral("(Total %@ characters)")).replace(QStringLiteral("%@"), QString::number(totalChart)));
    confirmBtn->setEnabled(true);
}
