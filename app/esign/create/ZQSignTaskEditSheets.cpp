/*
 * Runs three sheets for a request being prepared: renaming one document, editing its documents and
 * managing its signers. The document and signer sheets work on copies held in a ZQSignTask of
 * their own, so edits reach the request when OK runs the handler stored by editFilesOf or
 * editSignersOf, while Cancel just closes the sheet. Adding, removing or renaming changes that
 * private list first, and reloadData then rebuilds the rows from it. The rename sheet opens from a
 * document row's menu and returns its text through saveHandler, which changes the copy, not the
 * request.
 */
#include "esign/create/ZQSignTaskEditSheets.h"

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskImages.h"
#include "esign/ZQSignTaskManager.h"
#include "esign/create/ZQSignAddFilesView.h"
#include "esign/create/ZQSignAddSignerViewController.h"
#include "shell/AppLocalizedString.h"
#include "widgets/ZQSheetChrome.h"
#include "widgets/ZQWindowExtensions.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "controls/ComponentMarkView.h"
#include "feedback/ComponentAlert.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

// The sheet's content: a title on top, the rows, and Cancel and the main button at the bottom.
struct SheetFrame {
    QWidget* content = nullptr;
    QVBoxLayout* layout = nullptr;
    QVBoxLayout* rows = nullptr;
};

// Names and sizes the window and puts the title label at the top of its content. The label is
// handed back through title, so the controller's own field points to it; its text is left to
// updateUILanguage. The caller adds its widgets to the layout afterwards, and they appear in the
// order they are added.
SheetFrame sheetFrame(QWidget* window, const char* name, QSize size, QLabel*& title)
{
    window->setObjectName(QString::fromLatin1(name));
    window->resize(size);
    SheetFrame frame;
    frame.content = ZQWindowExtensions::contentView(window);
    frame.layout = new QVBoxLayout(frame.content);
    frame.layout->setContentsMargins(24, 20, 24, 20);
    frame.layout->setSpacing(8);
    title = new QLabel(frame.content);
    styleSignTaskLabel(title, "mac/body-s-medium", "colorText/2");
    frame.layout->addWidget(title);
    return frame;
}

// Cancel and the main button, both sending to the sheet's button action.
template <typename Sheet>
void addSheetButtons(Sheet* sheet, const SheetFrame& frame, ComponentButton*& cancel, ComponentButton*& main,
                     const QString& mainTitle)
{
    // The leading stretch pushes both buttons to the right. The button row joins the frame's
    // layout here, so call this after the sheet's other parts are in place, or they land below the
    // buttons.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Character 27 is Escape and 13 is Return, the keys that go with Cancel and the main button.
    cancel = addSheetButton(frame.content, buttons, componentButtonType::default_, text("Cancel"), QChar(27));
    main = addSheetButton(frame.content, buttons, componentButtonType::primary, mainTitle, QChar(13));
    // One handler serves both buttons and tells them apart by comparing pointers, so cancel and
    // main have to be the controller's own fields. Sheet needs a buttonAction that can be called
    // from here.
    for (ComponentButton* button : {cancel, main})
        button->setTarget(sheet, [sheet](ComponentButton* sender) { sheet->buttonAction(sender); });
    frame.layout->addLayout(buttons);
}

// Adds an empty container for the rows with a stretch under it. The stretch takes the spare
// height, so a short list stays at the top and the buttons added later stay at the bottom.
QVBoxLayout* rowList(const SheetFrame& frame)
{
    auto* rows = new QWidget(frame.content);
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 8, 0, 16);
    layout->setSpacing(8);
    frame.layout->addWidget(rows);
    frame.layout->addStretch();
    return layout;
}

// Takes the rows out of the sheet at once but frees them later. A row's own button may have
// started the reload, as the delete button of ZQManagerSignerItem does, and its handler is then
// still running; deleting the row on the spot would destroy the callback under it. The list is
// cleared because reloadData appends the new rows to it.
template <typename Row>
void dropRows(QList<Row*>& rows)
{
    for (Row* row : std::as_const(rows)) {
        row->setParent(nullptr);
        row->deleteLater();
    }
    rows.clear();
}

ComponentButton* toolButton(QWidget* parent, const QString& title)
{
    auto* button = new ComponentButton(parent);
    button->setProperties(std::make_shared<ComponentButtonProperty>(componentButtonType::default_, ComponentSize::m,
                                                                    ComponentState::normal, false, false, false, false,
                                                                    title, std::nullopt, true, QString()));
    fitSignTaskButton(button);
    return button;
}

}  // namespace

// --- rename ---

ZQSignTaskRenameWindowController::ZQSignTaskRenameWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

// The buttons are wired by hand because addSheetButtons calls buttonAction, while this sheet's
// handler is buttonClicked.
void ZQSignTaskRenameWindowController::initContentView()
{
    const SheetFrame frame = sheetFrame(window(), "ZQSignTaskRenameWindowController", QSize(360, 160), titleLabel);
    nameInputView = signTaskTextInput(frame.content, QString(), this);
    frame.layout->addWidget(nameInputView);
    frame.layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancelButton = addSheetButton(frame.content, buttons, componentButtonType::default_, text("Cancel"), QChar(27));
    saveButton = addSheetButton(frame.content, buttons, componentButtonType::primary, text("Save"), QChar(13));
    for (ComponentButton* button : {cancelButton, saveButton})
        button->setTarget(this, [this](ComponentButton* sender) { buttonClicked(sender); });
    frame.layout->addLayout(buttons);
}

void ZQSignTaskRenameWindowController::updateUILanguage()
{
    titleLabel->setText(text("Save as Template"));
    window()->setWindowTitle(titleLabel->text());
}

// Set nameValue and saveHandler before calling this. refreshUI fills the field from nameValue, and
// an empty nameValue opens the sheet with Save disabled.
void ZQSignTaskRenameWindowController::showFor(QWidget* parent)
{
    own_beginSheetModalFor(parent, nullptr);
    refreshUI();
    nameInputView->setFocus();
}

// Derives both the field's text and the state of Save from nameValue, so change nameValue first
// and then call this; text that is only in the field gets overwritten.
void ZQSignTaskRenameWindowController::refreshUI()
{
    window();
    setSignTaskInputText(nameInputView, nameValue);
    saveButton->properties()->isDisabled = nameValue.isEmpty();
    saveButton->reloadData();
}

// The field is read before refreshUI runs, because refreshUI writes nameValue back and would
// otherwise replace the new text with the old. Deleting the last letter leaves nameValue empty,
// which disables Save.
void ZQSignTaskRenameWindowController::componentInputDidChanged(ComponentInput*)
{
    nameValue = signTaskInputText(nameInputView);
    refreshUI();
}

void ZQSignTaskRenameWindowController::componentInputDidEndEditing(ComponentInput* input) { componentInputDidChanged(input); }

// Save and Cancel share the same ending: the name is cleared, the field emptied and the sheet
// closed, so no text is left over from this use. Another sender changes nothing.
void ZQSignTaskRenameWindowController::buttonClicked(ComponentButton* sender)
{
    if (sender == saveButton) {
        // Checked here as well as on the button, since buttonClicked can be called without a
        // click; an empty name must not reach saveHandler this way.
        if (saveButton->properties()->isDisabled)
            return;
        // The handler has to run before the clearing below, as its argument is read from the field
        // that refreshUI empties.
        if (saveHandler)
            saveHandler(signTaskInputText(nameInputView));
    } else if (sender != cancelButton) {
        return;
    }
    nameValue.clear();
    refreshUI();
    if (parentWindow)
        endOwnSheet();
}

// --- documents ---

ZQSignTaskEditFilesWindowController::ZQSignTaskEditFilesWindowController(QObject* parent)
    : ZQNBaseWindowController(parent), renameWC(std::make_unique<ZQSignTaskRenameWindowController>()),
      signTask(std::make_shared<ZQSignTask>())
{
}

ZQSignTaskEditFilesWindowController::~ZQSignTaskEditFilesWindowController() = default;

void ZQSignTaskEditFilesWindowController::initContentView()
{
    const SheetFrame frame = sheetFrame(window(), "ZQSignTaskEditFilesWindowController", QSize(480, 560), titleLabel);
    titleLabel->setToolTip(text("You can upload a maximum of 10 documents."));
    // The alert is built once and hidden; reloadData shows or hides it by showErrorState.
    errorAlertView = new ComponentAlert(frame.content);
    errorAlertView->setProperties(std::make_shared<ComponentAlertProperty>(
        ComponentMessageType::error, true, std::nullopt, text("You can upload a maximum of 10 documents."),
        std::nullopt, 16, std::nullopt, std::nullopt, std::nullopt));
    errorAlertView->hide();
    frame.layout->addWidget(errorAlertView);
    selectFileButton = toolButton(frame.content, text("Select File"));
    selectFileButton->setTarget(this, [this](ComponentButton* sender) { buttonAction(sender); });
    frame.layout->addWidget(selectFileButton, 0, Qt::AlignLeft);
    m_rows = rowList(frame);
    addSheetButtons(this, frame, cancelButton, okButton, text("OK"));
}

void ZQSignTaskEditFilesWindowController::updateUILanguage()
{
    titleLabel->setText(text("Edit Documents"));
    window()->setWindowTitle(titleLabel->text());
}

// The task must not be null. The order matters: copies and handler first, then the sheet, then
// reloadData to build rows from the copies. Each call replaces the handler, so OK writes to the
// request passed last.
void ZQSignTaskEditFilesWindowController::editFilesOf(const std::shared_ptr<ZQSignTask>& task, QWidget* parent,
                                                      std::function<void()> done)
{
    // The list is refilled with copies, so renaming a document in the sheet leaves the request's
    // own object alone until OK. Clearing drops the entries of the previous use.
    signTask->files.clear();
    for (const std::shared_ptr<ZQSignTaskFile>& file : task->files)
        signTask->files.append(file->copy());
    // A weak pointer keeps the stored handler from holding the request alive after its owner has
    // let it go. If it is gone by the time OK is pressed, the list is not written back, but done
    // still runs.
    const std::weak_ptr<ZQSignTask> target = task;
    filesReloadHandle = [target, done](ZQSignTaskEditFilesWindowController* sheet) {
        if (const std::shared_ptr<ZQSignTask> owner = target.lock())
            owner->files = sheet->signTask->files;
        if (done)
            done();
    };
    // Without this reset, a refusal from the previous use would show its alert as soon as the
    // sheet opens again.
    showErrorState = false;
    window();
    own_beginSheetModalFor(parent, nullptr);
    reloadData();
}

void ZQSignTaskEditFilesWindowController::reloadData()
{
    window();
    errorAlertView->setVisible(showErrorState);
    dropRows(m_items);
    // The row callbacks hold a QPointer, which turns null when the sheet is destroyed, so a late
    // call does nothing.
    QPointer<ZQSignTaskEditFilesWindowController> self = this;
    for (int i = 0; i < signTask->files.size(); ++i) {
        auto* item = new ZQSignFileInfoItem;
        item->itemIndex = i;
        item->signTask = signTask;
        item->signTaskFile = signTask->files[i];
        // The item's delete button serves as the row's menu button here: it gets another icon, and
        // the item's callback opens the menu instead of removing the document.
        item->deleteButton->properties()->icon = signTaskImage(QStringLiteral("sign_More"), QSizeF(16, 16));
        item->deleteButton->reloadData();
        item->filesReloadHandle = [self](QWidget* sender) {
            if (self)
                self->showRowMenu(static_cast<ZQSignFileInfoItem*>(sender));
        };
        item->reloadData();
        m_rows->addWidget(item);
        m_items.append(item);
    }
}

void ZQSignTaskEditFilesWindowController::showRowMenu(ZQSignFileInfoItem* item)
{
    QMenu menu;
    // The document is taken from the row before the menu opens. exec runs its own event loop, and
    // a reload during it could replace the row, while the shared pointer stays valid.
    const std::shared_ptr<ZQSignTaskFile> file = item->signTaskFile;
    // The visible text is translated but the action's data keeps the English identifier, so
    // menuChoice can compare it in any language.
    for (const char* identifier : {"Rename", "Delete"})
        menu.addAction(text(identifier))->setData(QString::fromLatin1(identifier));
    const QPoint at = item->mapToGlobal(QPoint(item->width() - 24, item->height()));
    if (QAction* chosen = menu.exec(at))
        menuChoice(chosen->data().toString(), file);
}

void ZQSignTaskEditFilesWindowController::menuChoice(const QString& identifier,
                                                     const std::shared_ptr<ZQSignTaskFile>& file)
{
    if (identifier == QLatin1String("Delete")) {
        // removeOne compares shared pointers, so it removes this very document even when another
        // has the same name.
        if (file)
            signTask->files.removeOne(file);
        reloadData();
    } else if (identifier == QLatin1String("Rename")) {
        QString name = file ? file->fileName.value_or(QString()) : QString();
        // The last ending is cut off for editing: "lease.v2.pdf" has its last dot at 8 and becomes
        // "lease.v2", to which saving adds ".pdf" again. A name whose only dot comes first is kept
        // whole, since cutting at 0 would leave nothing.
        if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
            name.truncate(dot);
        renameWC->nameValue = name;
        QPointer<ZQSignTaskEditFilesWindowController> self = this;
        renameWC->saveHandler = [self, file](const std::optional<QString>& value) {
            if (!value || !file)
                return;
            file->fileName = *value + QStringLiteral(".pdf");
            // The handler owns the document but only watches the sheet. Rows are rebuilt only if
            // the document is still in the sheet's list.
            if (self && self->signTask->files.contains(file))
                self->reloadData();
        };
        renameWC->showFor(window());
    }
}

void ZQSignTaskEditFilesWindowController::buttonAction(ComponentButton* sender)
{
    if (sender == selectFileButton) {
        const QStringList paths = ZQSignOpenPanel::chooseFiles(window());
        // New documents go into the sheet's private list, so Cancel drops them too. The flag is
        // worked out anew for each selection, and a selection without that refusal hides the alert
        // again.
        const QStringList refused = addSignTaskFiles(signTask, paths);
        // Shown when a document was refused for the ten-document limit.
        showErrorState = refused.contains(ZQSignTaskFile::kMaxCountError);
        reloadData();
    } else if (sender == cancelButton) {
        if (parentWindow)
            endOwnSheet();
    } else if (sender == okButton) {
        // The list is handed over before the sheet ends; the handler reads it from this
        // controller's signTask.
        if (filesReloadHandle)
            filesReloadHandle(this);
        if (parentWindow)
            endOwnSheet();
    }
}

// --- signers ---

ZQManagerSignerItem::ZQManagerSignerItem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQManagerSignerItem"));
    setFixedHeight(48);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    nameInput = signTaskTextInput(this, text("Name"), this);
    emailInput = signTaskTextInput(this, text("Email"), this);
    deleteButton = signTaskIconButton(this, "sign_delete");
    deleteButton->setTarget(this, [this](ComponentButton*) {
        if (actionHandle)
            actionHandle(this);
    });
    layout->addWidget(nameInput, 1);
    layout->addWidget(emailInput, 1);
    layout->addWidget(deleteButton);
}

// Shows the signer's values, or empty fields when no signer is set, so set signer before calling
// this.
void ZQManagerSignerItem::reloadData()
{
    setSignTaskInputText(nameInput, signer ? signer->name : QString());
    setSignTaskInputText(emailInput, signer ? signer->email : QString());
}

// Stores the text first and reports it second, because the owner's infoUpdateHandle judges the
// signers by their stored values.
void ZQManagerSignerItem::componentInputDidChanged(ComponentInput* input)
{
    componentInputDidEndEditing(input);
    if (infoUpdateHandle)
        infoUpdateHandle(this);
}

// Writes both fields whichever one was edited, without calling infoUpdateHandle.
void ZQManagerSignerItem::componentInputDidEndEditing(ComponentInput*)
{
    if (!signer)
        return;
    signer->name = signTaskInputText(nameInput);
    signer->email = signTaskInputText(emailInput);
}

ZQSignTaskEditSignerWindowController::ZQSignTaskEditSignerWindowController(QObject* parent)
    : ZQNBaseWindowController(parent), signTask(std::make_shared<ZQSignTask>())
{
}

ZQSignTaskEditSignerWindowController::~ZQSignTaskEditSignerWindowController() = default;

void ZQSignTaskEditSignerWindowController::initContentView()
{
    const SheetFrame frame = sheetFrame(window(), "ZQSignTaskEditSignerWindowController", QSize(520, 480), titleLabel);
    auto* tools = new QHBoxLayout;
    signInorderCheckbox = new ComponentCheckBox(frame.content);
    signInorderCheckbox->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::m, ComponentState::normal, false, false, text("Sign in order"), componentCheckboxType::unselected));
    signInorderCheckbox->configProperty(true);
    signInorderCheckbox->setTarget(this, [this](ComponentCheckBox*) { signInOrderCheckboxAction(); });
    addSignerButton = toolButton(frame.content, text("Add Signer"));
    addSignerButton->setTarget(this, [this](ComponentButton* sender) { buttonAction(sender); });
    tools->addWidget(signInorderCheckbox);
    tools->addStretch();
    tools->addWidget(addSignerButton);
    frame.layout->addLayout(tools);
    m_rows = rowList(frame);
    addSheetButtons(this, frame, cancelButton, okButton, text("OK"));
}

void ZQSignTaskEditSignerWindowController::updateUILanguage()
{
    titleLabel->setText(text("Manage Signer"));
    window()->setWindowTitle(titleLabel->text());
}

// The task must not be null. Works like editFilesOf, on copies of the signers, and also carries
// the order flag across; a request without detail opens with the flag off.
void ZQSignTaskEditSignerWindowController::editSignersOf(const std::shared_ptr<ZQSignTask>& task, QWidget* parent,
                                                         std::function<void()> done)
{
    signTask->signers.clear();
    for (const std::shared_ptr<ZQSigner>& signer : task->signers)
        signTask->signers.append(signer->copy());
    signTask->detail->has_order = task->detail && task->detail->has_order;
    const std::weak_ptr<ZQSignTask> target = task;
    editDoneHandle = [target, done](ZQSignTaskEditSignerWindowController* sheet) {
        if (const std::shared_ptr<ZQSignTask> owner = target.lock()) {
            // The request takes over the edited signers, but the order flag is written only when
            // it has a detail to hold it.
            owner->signers = sheet->signTask->signers;
            if (owner->detail)
                owner->detail->has_order = sheet->signTask->detail->has_order;
        }
        if (done)
            done();
    };
    window();
    own_beginSheetModalFor(parent, nullptr);
    reloadData();
}

void ZQSignTaskEditSignerWindowController::reloadData()
{
    window();
    dropRows(m_items);
    QPointer<ZQSignTaskEditSignerWindowController> self = this;
    for (int i = 0; i < signTask->signers.size(); ++i) {
        auto* row = new ZQManagerSignerItem;
        row->itemIndex = i;
        row->signer = signTask->signers[i];
        // Removing rebuilds the list, which drops the very row that is calling; dropRows delays
        // its deletion until this callback has returned.
        row->actionHandle = [self](ZQManagerSignerItem* sender) {
            if (!self)
                return;
            if (sender->signer)
                self->signTask->signers.removeOne(sender->signer);
            self->reloadData();
        };
        // Typing updates only the OK button. A full reload here would replace the row being typed
        // in and lose its focus.
        row->infoUpdateHandle = [self](ZQManagerSignerItem* sender) {
            if (self && sender->signer)
                self->updateOKButtonState();
        };
        row->reloadData();
        m_rows->addWidget(row);
        m_items.append(row);
    }
    // The box is set from the stored flag on each reload, and OK is judged last, once the rows
    // match the list.
    const bool inOrder = signTask->detail && signTask->detail->has_order;
    signInorderCheckbox->properties()->checkboxType =
        inOrder ? componentCheckboxType::selected : componentCheckboxType::unselected;
    signInorderCheckbox->reloadData();
    updateOKButtonState();
}

void ZQSignTaskEditSignerWindowController::updateOKButtonState()
{
    okButton->properties()->isDisabled = !signTask->signersIsValid();
    okButton->reloadData();
}

// Copies the state the box holds when the action runs instead of flipping the flag, so the two
// cannot drift apart.
void ZQSignTaskEditSignerWindowController::signInOrderCheckboxAction()
{
    if (signTask->detail)
        signTask->detail->has_order = signInorderCheckbox->properties()->checkboxType == componentCheckboxType::selected;
}

void ZQSignTaskEditSignerWindowController::buttonAction(ComponentButton* sender)
{
    if (sender == addSignerButton) {
        // The new signer starts blank. Rebuilding the rows loses no typing, since each row has
        // already written its text into its signer.
        signTask->signers.append(std::make_shared<ZQSigner>());
        reloadData();
    } else if (sender == cancelButton) {
        if (parentWindow)
            endOwnSheet();
    } else if (sender == okButton) {
        // OK ignores the call while the signers are not valid, so an incomplete list never reaches
        // editDoneHandle from here.
        if (okButton->properties()->isDisabled)
            return;
        if (editDoneHandle)
            editDoneHandle(this);
        if (parentWindow)
            endOwnSheet();
    }
}
