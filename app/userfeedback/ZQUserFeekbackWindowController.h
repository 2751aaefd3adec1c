#pragma once

#include "ai/ZQAIRequestServerManager.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QStringList>

#include <functional>
#include <optional>

class QMimeData;
class QPushButton;
class ZQUserFbDespItemView;
class ZQUserFbEmailItemView;
class ZQUserFbHelpPopController;
class ZQUserFbListHeaderItemView;
class ZQUserFbTypeItemView;
class ZQUserListItemView;

// The one feedback window of the process: an e-mail for the answer, a question type, a
// description, up to ten attachments of less than 20 MiB and, when ticked, the app's latest
// diagnostic log, sent as one multipart form to the member server's "//api/feedback/feedback".
// The attachments are read on a worker; the window stays usable while the form is on its way.
class ZQUserFeekbackWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 10;
    static constexpr qint64 kMaxFileBytes = 20971520;
    static inline const QString kFeedbackPath = QStringLiteral("//api/feedback/feedback");

    static ZQUserFeekbackWindowController& shared();
    // The member server's base followed by the path as it stands; none without a usable base.
    static std::optional<QUrl> feedbackURL();

    // The accepted extensions, lower case, and their text in the help pop-up.
    static const QStringList& fileFormats();
    static QString fileFormatsString();
    // "%0.1f" of kilobytes, megabytes or gigabytes with "K", "M" or "G".
    static QString fileSizeString(double bytes);
    // The whole text against the address pattern, at most 254 characters.
    static bool isValidEmail(const QString& email);
    // "<type>;OrloPDF - <version>;<system> - <major.minor.patch>".
    QString feedbackTitle() const;

    // Shows and centres the window, with the member's e-mail (else none) and `typeString`.
    void showWindow();
    // One attachment, when it is at most 20 MiB, of an accepted kind and not listed yet.
    void addFilePath(const QString& path);
    // What the open panel chose, in its order.
    void addChosenFiles(const QStringList& paths);
    // Files dropped on the list: the accepted kinds, under the same tests as addFilePath.
    bool acceptDrop(const QMimeData* data);
    void clear();
    // Drops entries of 20,971,520 bytes or more and those past the tenth, with a tip, and shows
    // the rest.
    void updateFileList();
    void updateViewColor();
    void updateUIThemeColor() override;

    void cancelButtonAction();
    void comfirmButtonAction();

    QStringList filePaths() const { return filePaths_; }
    std::optional<QString> logPath() const { return logPath_; }
    bool isSending() const { return m_sending; }

    QString typeString;

    // Where the pieces come from; tests replace them.
    std::function<std::optional<QString>()> logFileMaker;
    std::function<QStringList(QWidget* window)> openPanel;
    // Told each judged result, after the window has shown it.
    std::function<void(const ResultWrapper&)> submissionEnded;

    ZQUserFbEmailItemView* emailItemView() const { return emailItemView_; }
    ZQUserFbTypeItemView* typeItemView() const { return typeItemView_; }
    ZQUserFbDespItemView* despItemView() const { return despItemView_; }
    ZQUserFbListHeaderItemView* listHeaderItemView() const { return listHeaderItemView_; }
    ZQUserListItemView* listItemView() const { return listItemView_; }
    QPushButton* comfirmButton() const { return m_comfirmButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    // The judgement of a reply: none is a failure "unknown error".
    static ResultWrapper judgeReply(const std::optional<QJsonValue>& reply);

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;

private:
    ZQUserFeekbackWindowController();
    bool passesAddTests(const QString& path) const;
    void showHelpPopover();
    void closeHelpPopover();
    void uploadFeedback(const QStringList& files);
    void finishSubmission(const ResultWrapper& result);

    ZQUserFbEmailItemView* emailItemView_ = nullptr;
    ZQUserFbTypeItemView* typeItemView_ = nullptr;
    ZQUserFbDespItemView* despItemView_ = nullptr;
    ZQUserFbListHeaderItemView* listHeaderItemView_ = nullptr;
    ZQUserListItemView* listItemView_ = nullptr;
    QPushButton* m_comfirmButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPointer<ZQUserFbHelpPopController> popover_;
    QStringList filePaths_;
    std::optional<QString> logPath_;
    bool m_sending = false;
};

// How the openers show the feedback window: the type text (translated), then one file or a list.
class ZQUserFeekbackHanddler {
public:
    static void showFeedbackWindow(const QString& type, const std::optional<QString>& filePath,
                                   const std::optional<QStringList>& filePaths = std::nullopt);
};
