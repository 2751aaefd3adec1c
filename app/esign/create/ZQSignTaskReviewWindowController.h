#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include "inputs/ComponentInput.h"
#include "selects/ComponentSelect.h"

#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>

#include <functional>
#include <memory>

class ComponentButton;
class QVBoxLayout;
class ZQSignTask;

// The input row over the copy-recipient list: a name, an e-mail address and Add, which hands a
// valid pair to its owner and empties both inputs.
class ZQSignCCInfoHeader : public QWidget, public ComponentInputDelegate {
public:
    explicit ZQSignCCInfoHeader(QWidget* parent = nullptr);
    ComponentInput* nameInput = nullptr;
    ComponentInput* emailInput = nullptr;
    ComponentButton* deleteButton = nullptr;  // titled "Add"
    std::function<void(const QString& name, const QString& email)> addCCHandle;

    void clearData();
    void reloadData();
    void deleteButtonAction();
    void componentInputDidChanged(ComponentInput*) override { reloadData(); }
};

// The copy recipients of the request under review, under their input row.
class ZQSignCCInfoController : public QWidget {
public:
    explicit ZQSignCCInfoController(QWidget* parent = nullptr);
    ZQSignCCInfoHeader* header = nullptr;
    std::shared_ptr<ZQSignTask> signTask;

    void reloadData();
    // One label per recipient, "name <email>", in list order.
    QStringList rowTexts() const;

private:
    QVBoxLayout* m_rows = nullptr;
};

// The sheet in which the member looks over a request before it is sent: its signers, copy
// recipients, expiry, reminder and a message. Cancel and OK are told to the host; OK stays in
// the sheet until the host has the server's answer.
class ZQSignTaskReviewWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    static constexpr int kMessageLimit = 500;

    explicit ZQSignTaskReviewWindowController(QObject* parent = nullptr);
    ~ZQSignTaskReviewWindowController() override;

    QLabel* titleLabel = nullptr;
    QLabel* expireDateLabel = nullptr;
    ComponentSelect* expireDateSelect = nullptr;
    QLabel* expireRemindeLabel = nullptr;
    ComponentSelect* expireReminderSelect = nullptr;
    QLabel* messageForSignerLabel = nullptr;
    QLabel* messageLabel = nullptr;
    QPlainTextEdit* messageTextarea = nullptr;
    QLabel* messageCountLabel = nullptr;
    QLabel* signerLabel = nullptr;
    QWidget* signerListView = nullptr;
    ZQSignCCInfoController* ccInfoController = nullptr;
    QLabel* errorLabel = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* okButton = nullptr;

    // 0 on Cancel, 1 on OK.
    std::function<void(int)> actionHandle;
    std::shared_ptr<ZQSignTask> signTask;

    // Shows the sheet on the host's window with the request's current signers; `ended` runs
    // whenever the sheet ends.
    void showFor(QWidget* parent, std::shared_ptr<ZQSignTask> task, std::function<void()> ended = {});
    void reloadData();
    void buttonAction(ComponentButton* sender);
    // The member's choices as the create call sends them: message, expiry and reminder days.
    QJsonObject settings() const;
    // While the request is on its way OK is disabled; a refusal shows its message.
    void setSending(bool sending);
    void showError(const QString& message);
    // The name and address lines of the signer list, in signer order.
    QStringList signerTexts() const;

protected:
    void initContentView() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;

private:
    void updateMessageCount();
    QVBoxLayout* m_signerRows = nullptr;
};
