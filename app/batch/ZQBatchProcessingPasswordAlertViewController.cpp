/*
 * Builds the question about files that still need a password and puts it on screen. Building the
 * view creates the label and two buttons without text; once it is loaded, the buttons are
 * connected and the texts filled in, which also happens again on a language change. The static
 * function wires both buttons to end the sheet, and Continue to go on with the caller's work
 * afterwards.
 */
#include "batch/ZQBatchProcessingPasswordAlertViewController.h"

#include "widgets/base/ZQSheet.h"
#include "platform/MainQueue.h"
#include "shell/AppLocalizedString.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kWidth = 400;
constexpr int kMargin = 24;
constexpr int kButtonHeight = 28;
constexpr int kButtonWidth = 80;

ComponentButton* makeButton(QWidget* parent, componentButtonType type)
{
    auto* button = new ComponentButton(parent);
    button->setProperties(std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, ComponentState::normal, false,
                                                                    false, false, false, QString(), std::nullopt, false,
                                                                    QString()));
    button->setFixedHeight(kButtonHeight);
    button->widthConstraint = kButtonWidth;
    return button;
}

// Applies the new text first and reads the width after it, so the minimum is checked against the
// current wording. A button 64 wide becomes 80, one 112 wide stays at 112.
void setButtonText(ComponentButton* button, const QString& text)
{
    if (!button)
        return;
    button->properties()->buttonText = text;
    button->reloadData();
    button->configProperty(true);
    button->setFixedWidth(std::max(kButtonWidth, button->width()));
}

}  // namespace

ZQBatchProcessingPasswordAlertViewController::ZQBatchProcessingPasswordAlertViewController(QObject* parent)
    : ZQNBaseViewController(parent)
{
}

ZQBatchProcessingPasswordAlertViewController::~ZQBatchProcessingPasswordAlertViewController() = default;

QWidget* ZQBatchProcessingPasswordAlertViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ZQBatchProcessingPasswordAlertViewController"));
    view->setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(20);
    titleLabel = new QLabel(view);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setWordWrap(true);
    titleLabel->setFont(ComponentLibrary::shared()->font(QStringLiteral("mac/body-m-regular")));
    QPalette colours = titleLabel->palette();
    colours.setColor(QPalette::WindowText, ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/1")));
    titleLabel->setPalette(colours);
    layout->addWidget(titleLabel);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    cancelButton = makeButton(view, componentButtonType::textGray);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    continueButton = makeButton(view, componentButtonType::primary);
    continueButton->setObjectName(QStringLiteral("continueButton"));
    buttons->addWidget(cancelButton);
    buttons->addWidget(continueButton);
    layout->addLayout(buttons);
    return view;
}

void ZQBatchProcessingPasswordAlertViewController::viewDidLoad()
{
    ZQNBaseViewController::viewDidLoad();
    cancelButton->setTarget(this, [this](ComponentButton*) { cancelButtonAction(); });
    continueButton->setTarget(this, [this](ComponentButton*) { continueButtonAction(); });
    // The texts can be set only now, because the label and buttons do not exist before the view is
    // built.
    updateUILanguage();
}

void ZQBatchProcessingPasswordAlertViewController::updateUILanguage()
{
    if (!orlo::MainQueue::isMainThread()) {
        // The controller may be destroyed before the queued call runs on the main thread; the
        // guarded pointer then turns the call into nothing.
        QPointer<ZQBatchProcessingPasswordAlertViewController> alive = this;
        orlo::MainQueue::async([alive] {
            if (alive)
                alive->updateUILanguage();
        });
        return;
    }
    // Without a label the view is not built yet or already gone. In the first case nothing is
    // lost, since viewDidLoad sets the texts later.
    if (!titleLabel)
        return;
    // The two literals join into one key, including the space that ends the first, so any edit to
    // them changes the text that is looked up.
    titleLabel->setText(appLocalizedString(QStringLiteral(
        "At least one file in the list requires a password before you can proceed. Continuing the current "
        "operation will skip these undecrypted files. Do you want to continue?")));
    setButtonText(cancelButton, appLocalizedString(QStringLiteral("Cancel")));
    setButtonText(continueButton, appLocalizedString(QStringLiteral("Continue")));
}

void ZQBatchProcessingPasswordAlertViewController::cancelButtonAction()
{
    if (cancelAction)
        cancelAction();
}

void ZQBatchProcessingPasswordAlertViewController::continueButtonAction()
{
    if (continueAction)
        continueAction();
}

// The controller is a child of the sheet, and the sheet deletes itself on close. The returned
// pointer is therefore valid only while the sheet lives, and a caller that keeps it should guard
// it.
ZQBatchProcessingPasswordAlertViewController*
ZQBatchProcessingPasswordAlertViewController::askToSkipLockedFiles(QWidget* window, std::function<void()> proceed)
{
    auto* sheet = new QWidget(nullptr, Qt::Dialog);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* controller = new ZQBatchProcessingPasswordAlertViewController(sheet);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // Lets the dialog follow the size its content asks for, so a longer translation that wraps
    // onto more lines makes it taller. The user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(controller->view());
    // The given widget may sit deep inside a window, so its top-level window is taken. The result
    // can be null when the application has no active window.
    const QPointer<QWidget> parent(window ? window->window() : QApplication::activeWindow());
    const auto end = ZQSheet::closer(parent, sheet);
    controller->cancelAction = end;
    // The sheet ends before the work starts, so anything that work shows does not compete with the
    // question. Both functions are captured by value because they are called after this function's
    // arguments are gone.
    controller->continueAction = [end, proceed] {
        end();
        if (proceed)
            proceed();
    };
    // With no window to attach to, or when the sheet cannot be started, the question appears as a
    // dialog of its own. Modality is set before showing, since Qt does not apply a change to a
    // window already visible.
    if (!parent || parent == sheet || !ZQSheet::beginSheet(parent, sheet, {})) {
        sheet->setWindowModality(Qt::ApplicationModal);
        sheet->show();
    }
    return controller;
}
