#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include "inputs/ComponentInput.h"
#include "selects/ComponentSelect.h"

#include <QDate>
#include <QJsonObject>
#include <QLabel>

#include <functional>
#include <memory>

class ComponentButton;
class ComponentCSelectorItem;
class ComponentTextarea;
class ComponentToolTipsHelp;
class QCalendarWidget;
class QVBoxLayout;
class ZQSignTask;
struct ZQSignTask_ccInfo;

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

// One copy recipient: its name and e-mail address in inputs the member may correct, and a
// delete button. A corrected name is kept at once; an address only once it is a valid one.
class ZQSignCCInfoItem : public QWidget, public ComponentInputDelegate {
public:
    explicit ZQSignCCInfoItem(QWidget* parent = nullptr);
    ComponentInput* nameInput = nullptr;
    ComponentInput* emailInput = nullptr;
    ComponentButton* deleteButton = nullptr;
    std::shared_ptr<ZQSignTask_ccInfo> signTaskCC;
    std::function<void(ZQSignCCInfoItem*)> deleteHandle;

    void reloadData();
    void componentInputDidChanged(ComponentInput* input) override;
};

// The copy recipients of the request under review, under their input row.
class ZQSignCCInfoController : public QWidget {
public:
    explicit ZQSignCCInfoController(QWidget* parent = nullptr);
    ZQSignCCInfoHeader* header = nullptr;
    std::shared_ptr<ZQSignTask> signTask;

    void reloadData();
    QList<ZQSignCCInfoItem*> items() const;
    // One line per recipient, "name <email>", in list order.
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
    // Beside the expiry select: a calendar for an expiry date of the member's own.
    ComponentCSelectorItem* expireDateItem = nullptr;
    QCalendarWidget* expireDatePicker = nullptr;
    QLabel* messageForSignerLabel = nullptr;
    // Which signers the message is for: all of them, or one.
    QLabel* messageSendLabel = nullptr;
    ComponentSelect* messageSelect = nullptr;
    QLabel* messageLabel = nullptr;
    ComponentTextarea* messageTextarea = nullptr;
    QLabel* signerLabel = nullptr;
    QWidget* signerListView = nullptr;
    // Takes the member to the copy recipient's inputs.
    ComponentButton* addCCButton = nullptr;
    ComponentToolTipsHelp* addCCToolTips = nullptr;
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
    // The member's choices as the create call sends them: message and the sequence of the signer
    // it is for (0 for all), expiry and reminder days.
    QJsonObject settings() const;
    void showExpireDatePicker();
    // An expiry on the date, from tomorrow on: the expiry select shows it as its last entry.
    void chooseExpireDate(const QDate& date);
    void addCCButtonAction();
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
    void reloadMessageSelect();
    QVBoxLayout* m_signerRows = nullptr;
    QDate m_expireDate;
};
