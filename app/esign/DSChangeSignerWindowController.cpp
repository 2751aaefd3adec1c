/*
 * Runs a sheet that hands a signing task over from one current signer to a new name and email
 * address. The controls are built once, then reloadData() fills the signer list from signTask and
 * picks the first entry. The chosen signer lives in curTaskStage, which the list's delegate call
 * keeps up to date. OK is enabled from the two inputs, and its click sends the change to the
 * server under a waiting view that goes away when the reply arrives.
 */
#include "esign/DSChangeSignerWindowController.h"

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskImages.h"
#include "esign/ZQSignTaskServerManager.h"
#include "shell/AppLocalizedString.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQSheetChrome.h"
#include "widgets/ZQWindowExtensions.h"
#include "widgets/base/ZQBaseWindow.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentInputProperty.h"
#include "inputs/ComponentTextField.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelectProperties.h"
#include "theme/ComponentLibrary.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }


// A window that is not a ZQBaseWindow, or has no content view, serves as its own content, so the
// caller gets a usable parent for its controls.
QWidget* contentOf(QWidget* window)
{
    auto* base = qobject_cast<ZQBaseWindow*>(window);
    return base && base->contentView() ? base->contentView() : window;
}

}  // namespace

DSChangeSignerWindowController::DSChangeSignerWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

DSChangeSignerWindowController::~DSChangeSignerWindowController() = default;

// Builds the controls and their layout; the labels stay blank until updateUILanguage() fills them
// and take their fonts and colours in updateUIThemeColor(). The button state is set last because
// it needs both inputs and the OK button.
void DSChangeSignerWindowController::initContentView()
{
    QWidget* window = this->window();
    window->setObjectName(QStringLiteral("DSChangeSignerWindowController"));
    window->resize(440, 380);
    contendView = contentOf(window);
    auto* layout = new QVBoxLayout(contendView);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(8);
    titleLabel = new QLabel(contendView);
    subTitleLabelA = new QLabel(contendView);
    subTitleLabelB = new QLabel(contendView);
    for (QLabel* note : {subTitleLabelA, subTitleLabelB})
        note->setWordWrap(true);
    signerLabel = new QLabel(contendView);
    signerSelect = new ComponentSelect(contendView);
    signerSelect->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, std::nullopt, std::nullopt, std::nullopt));
    // Choices in the list come back through componentSelectDidSelectWithView(), which records the
    // signer to replace.
    signerSelect->delegate = this;
    signerSelect->setFixedHeight(32);
    transferLabel = new QLabel(contendView);
    transferSignerLabel = new QLabel(contendView);
    nameInput = signTaskTextInput(contendView, text("Name"), this);
    emailInput = signTaskTextInput(contendView, text("Email"), this);

    layout->addWidget(titleLabel);
    layout->addWidget(subTitleLabelA);
    layout->addWidget(subTitleLabelB);
    layout->addSpacing(8);
    layout->addWidget(signerLabel);
    layout->addWidget(signerSelect);
    layout->addSpacing(8);
    layout->addWidget(transferLabel);
    layout->addWidget(transferSignerLabel);
    layout->addWidget(nameInput);
    layout->addWidget(emailInput);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancelButton = addSheetButton(contendView, buttons, componentButtonType::default_, text("Cancel"), QChar(27));
    okButton = addSheetButton(contendView, buttons, componentButtonType::primary, text("OK"), QChar(13));
    cancelButton->setTarget(this, [this](ComponentButton* sender) { buttonAction(sender); });
    okButton->setTarget(this, [this](ComponentButton* sender) { buttonAction(sender); });
    layout->addLayout(buttons);
    updateOKButtonState();
}

// Can be called again on a language change, but only after the content is built, since the labels
// and buttons are used without a null check. A button's text sits in its properties, so each one
// is configured again after the text is replaced.
void DSChangeSignerWindowController::updateUILanguage()
{
    window()->setWindowTitle(text("Change Signer"));
    titleLabel->setText(text("Change Signer"));
    subTitleLabelA->setText(text("* Please provide the name and email address of the new recipient."));
    subTitleLabelB->setText(text("* All permissions will be transferred to the new recipient, and you can manage "
                                 "permissions in \"Profile Information.\""));
    signerLabel->setText(text("Select the Signer to Change"));
    transferLabel->setText(text("Transfer rights to"));
    transferSignerLabel->setText(text("New signer"));
    cancelButton->properties()->buttonText = text("Cancel");
    cancelButton->configProperty(true);
    okButton->properties()->buttonText = text("OK");
    okButton->configProperty(true);
}

void DSChangeSignerWindowController::updateUIThemeColor()
{
    paintSheetAndTitle(window(), titleLabel);
    styleSignTaskLabel(titleLabel, "mac/body-m-medium", "colorText/1");
    styleSignTaskLabel(subTitleLabelA, "mac/body-s-regular", "colorText/2");
    styleSignTaskLabel(subTitleLabelB, "mac/body-s-regular", "colorText/2");
    styleSignTaskLabel(signerLabel, "mac/body-s-medium", "colorText/2");
    styleSignTaskLabel(transferLabel, "mac/body-s-medium", "colorText/2");
    styleSignTaskLabel(transferSignerLabel, "mac/body-s-regular", "colorText/2");
}

void DSChangeSignerWindowController::reloadData()
{
    // The result is dropped on purpose: the call is made for its effect, because signerSelect,
    // used below, exists only once the window's content has been built.
    window();
    QList<std::shared_ptr<ZQSignTask_Stage>> stages;
    // A missing task, detail or stage list leaves the list empty, which clears the choice instead
    // of failing. curTaskStage is then null, and buttonAction() sends nothing.
    if (signTask && signTask->detail && signTask->detail->current_stage_infos)
        stages = *signTask->detail->current_stage_infos;
    curTaskStage = stages.isEmpty() ? nullptr : stages.first();
    MenuItems items;
    for (const std::shared_ptr<ZQSignTask_Stage>& stage : stages) {
        const QString title = QStringLiteral("%1(%2)").arg(stage->name, stage->email);
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, title, title, QVariant::fromValue(stage)));
    }
    signerSelect->updateMenuItemsArr(items);
    signerSelect->reloadData();
    // curTaskStage was already set to the first stage above, so the shown row and the stored
    // signer agree without waiting for a delegate call. With no stages, the text of an earlier
    // task is wiped.
    if (!items.isEmpty())
        signerSelect->selectItemAtIndex(0, false);
    else
        signerSelect->resetText(QString());
    updateOKButtonState();
}

// OK needs a name that is not empty and an email that isSignTaskEmail() accepts; a good address
// with an empty name still leaves it disabled. The early return covers calls made before the
// button exists. buttonAction() reads the same isDisabled flag.
void DSChangeSignerWindowController::updateOKButtonState()
{
    if (!okButton)
        return;
    const bool enabled = !signTaskInputText(nameInput).isEmpty() && isSignTaskEmail(signTaskInputText(emailInput));
    okButton->properties()->isDisabled = !enabled;
    okButton->reloadData();
}

void DSChangeSignerWindowController::componentSelectDidSelectWithView(ComponentSelect*,
                                                                      std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!item)
        return;
    // The type is checked first because value() on a variant holding something else would give a
    // null pointer and lose the current choice. An item without a stage leaves curTaskStage as it
    // was.
    if (item->representedObject.metaType() == QMetaType::fromType<std::shared_ptr<ZQSignTask_Stage>>())
        curTaskStage = item->representedObject.value<std::shared_ptr<ZQSignTask_Stage>>();
}

void DSChangeSignerWindowController::removeWaitingView() { ZQWindowExtensions::removeWaitingView(window()); }

// Serves both buttons and tells them apart by the sender. Cancel ends the sheet only when there is
// a parent window. OK goes on only with a task, a chosen stage and an enabled button, so the
// dereference of curTaskStage further down cannot meet a null pointer.
void DSChangeSignerWindowController::buttonAction(ComponentButton* sender)
{
    if (sender == cancelButton) {
        if (parentWindow)
            endOwnSheet();
        return;
    }
    if (sender != okButton || !signTask || !curTaskStage || okButton->properties()->isDisabled)
        return;
    const QString name = signTaskInputText(nameInput);
    const QString email = signTaskInputText(emailInput);
    // Takes down a waiting view from an earlier attempt before a new one is added, so they do not
    // pile up.
    removeWaitingView();
    QWidget* content = ZQWindowExtensions::contentView(window());
    // The view is a child of the content, so Qt deletes it with the content if it is still there.
    // It is sized once to the content's present area, and raise() puts it above the input fields
    // and buttons.
    auto* waiting = new WaitingView(content);
    waiting->setObjectName(QStringLiteral("WaitingView"));
    waiting->setGeometry(content->rect());
    waiting->show();
    waiting->raise();
    waiting->startAnimation();
    // The reply can arrive after this controller is gone; the QPointer is null by then and the
    // callback does nothing.
    QPointer<DSChangeSignerWindowController> self = this;
    const bool sent = ZQSignTaskServerManager::updateSigner(signTask, *curTaskStage, name, email,
                                                            [self](bool, const ZQSignTaskServerReply&) {
                                                                if (self)
                                                                    self->removeWaitingView();
                                                            });
    // When the request was not sent there is no reply to wait for, so the waiting view is removed
    // here and the inputs can be reached again.
    if (!sent)
        removeWaitingView();
}
