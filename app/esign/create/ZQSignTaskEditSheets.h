#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include "inputs/ComponentInput.h"

#include <QLabel>

#include <functional>
#include <memory>
#include <optional>

class ComponentAlert;
class ComponentButton;
class ComponentCheckBox;
class QVBoxLayout;
class ZQSignFileInfoItem;
class ZQSignTask;
class ZQSignTaskFile;
class ZQSigner;

// One signer of the "Manage Signer" sheet: it edits its signer in place and leaves removing to
// its owner.
class ZQManagerSignerItem : public QWidget, public ComponentInputDelegate {
public:
    explicit ZQManagerSignerItem(QWidget* parent = nullptr);
    ComponentInput* nameInput = nullptr;
    ComponentInput* emailInput = nullptr;
    ComponentButton* deleteButton = nullptr;
    std::function<void(ZQManagerSignerItem*)> infoUpdateHandle;
    std::function<void(ZQManagerSignerItem*)> actionHandle;
    int itemIndex = 0;
    std::shared_ptr<ZQSigner> signer;

    void reloadData();
    void componentInputDidChanged(ComponentInput*) override;
    void componentInputDidEndEditing(ComponentInput*) override;
};

// The small sheet that gives one document a new name; Save hands the text over.
class ZQSignTaskRenameWindowController : public ZQNBaseWindowController, public ComponentInputDelegate {
    Q_OBJECT
public:
    explicit ZQSignTaskRenameWindowController(QObject* parent = nullptr);
    QLabel* titleLabel = nullptr;
    ComponentInput* nameInputView = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* saveButton = nullptr;
    std::function<void(const std::optional<QString>&)> saveHandler;
    QString nameValue;

    void showFor(QWidget* parent);
    void refreshUI();
    void buttonClicked(ComponentButton* sender);
    void componentInputDidChanged(ComponentInput*) override;
    void componentInputDidEndEditing(ComponentInput*) override;

protected:
    void initContentView() override;
    void updateUILanguage() override;
};

// The sheet that edits a request's documents on copies: add, rename, remove. OK hands the list
// back; Cancel drops it.
class ZQSignTaskEditFilesWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit ZQSignTaskEditFilesWindowController(QObject* parent = nullptr);
    ~ZQSignTaskEditFilesWindowController() override;

    QLabel* titleLabel = nullptr;
    ComponentAlert* errorAlertView = nullptr;
    ComponentButton* selectFileButton = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* okButton = nullptr;
    std::unique_ptr<ZQSignTaskRenameWindowController> renameWC;
    bool showErrorState = false;
    const std::shared_ptr<ZQSignTask> signTask;
    std::function<void(ZQSignTaskEditFilesWindowController*)> filesReloadHandle;

    // Fills the sheet with copies of the request's documents and shows it; OK puts the sheet's
    // list into the request.
    void editFilesOf(const std::shared_ptr<ZQSignTask>& task, QWidget* parent, std::function<void()> done = {});
    void reloadData();
    void buttonAction(ComponentButton* sender);
    // A row menu's choice, "Rename" or "Delete", for the row's document.
    void menuChoice(const QString& identifier, const std::shared_ptr<ZQSignTaskFile>& file);
    QList<ZQSignFileInfoItem*> items() const { return m_items; }

protected:
    void initContentView() override;
    void updateUILanguage() override;

private:
    void showRowMenu(ZQSignFileInfoItem* item);
    QVBoxLayout* m_rows = nullptr;
    QList<ZQSignFileInfoItem*> m_items;
};

// The "Manage Signer" sheet: signers and the sign-in-order switch edited on copies. OK hands
// them back; Cancel drops them.
class ZQSignTaskEditSignerWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit ZQSignTaskEditSignerWindowController(QObject* parent = nullptr);
    ~ZQSignTaskEditSignerWindowController() override;

    QLabel* titleLabel = nullptr;
    ComponentCheckBox* signInorderCheckbox = nullptr;
    ComponentButton* addSignerButton = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* okButton = nullptr;
    const std::shared_ptr<ZQSignTask> signTask;
    std::function<void(ZQSignTaskEditSignerWindowController*)> editDoneHandle;

    // Fills the sheet with copies of the request's signers and its order flag and shows it; OK
    // puts them into the request.
    void editSignersOf(const std::shared_ptr<ZQSignTask>& task, QWidget* parent, std::function<void()> done = {});
    void reloadData();
    void updateOKButtonState();
    void buttonAction(ComponentButton* sender);
    void signInOrderCheckboxAction();
    QList<QWidget*> rows() const { return m_items; }

protected:
    void initContentView() override;
    void updateUILanguage() override;

private:
    QVBoxLayout* m_rows = nullptr;
    QList<QWidget*> m_items;
};
