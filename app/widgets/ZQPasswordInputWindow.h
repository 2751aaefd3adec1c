#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class ZQDesignButton;
class TPDFDocument;
class ZQSecureTextFiled;

// Which password the prompt asks for.
enum class ZQPasswordInputWindowType : int { open = 1, owner = 2 };

// What a typed password does for a file: nothing to try (a file that opens without an open
// password, or holds no restriction for an owner password), wrong, or right.
enum class ZQPasswordTrial { nothingToTry, wrong, right };

// Makes sure a tool may work on the file: with `type` open, a document opened with its user
// password will do; with owner, only owner rights do. `password`, when it unlocks the file, is
// tried first. Granted at once (true, password) for an unencrypted file or one whose rights
// suffice; otherwise the prompt is shown in a later pass of the loop and its answer is passed on.
// No completion at all for a missing file or one that is no PDF.
void checkDocumentPermission(const QString& url, int type, const QString& password, QWidget* window,
                             std::function<void(bool granted, const QString& password)> completion);

// The one password prompt of the app, shown window-modal over a window so the app goes on running
// while it is up. It tries the typed password on a document of its own, opened from the file, and
// answers only with a password that works; a wrong one keeps it open with its error line. It
// never stores a password.
class ZQPasswordInputWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResultCancel = 1;
    static constexpr int kResultSuccess = 2;

    // The caller's answer: (kResultCancel, "") or (kResultSuccess, the password that worked). The
    // prompt has closed when it runs.
    using Callback = std::function<void(int result, const QString& password)>;
    // How the prompt reports to the operation that showed it.
    using ItemClick = std::function<void(ZQPasswordInputWindow* window, int result, const QString& password)>;

    // Shows the prompt for the file over `window` (application-modal without one).
    static ZQPasswordInputWindow* openWindowWithWindow(QWidget* window, int type, const QString& url,
                                                       Callback callback);
    // The same; the callback hears only a success, with its password.
    static void success_openWindowWithWindow(QWidget* window, int type, const QString& url,
                                             std::function<void(const QString& password)> callback);
    // Asks for the owner password of a file that opens but is restricted, else for its open
    // password; with `needOwner`, an open password that gives no owner rights is followed by a
    // second prompt for the owner password, whose answer is passed on.
    static void openWindowWithWindow(QWidget* window, const QString& url, bool needOwner, Callback callback);
    // The prompt as one answer: (false, "") on Cancel, else (true, the password that worked).
    // Over `window`, else over the active window; the answer comes in a later pass of the loop.
    static void prompt(QWidget* window, int type, const QString& url,
                       std::function<void(bool confirmed, const QString& password)> completion);

    // Write the document back over its own file: a finished copy in the file's folder is renamed
    // over it, so a failed write leaves the file as it was. The second writes it without security.
    static bool saveDocument(TPDFDocument& document);
    static bool saveDocumentForRemovePassword(TPDFDocument& document);
    // The prompt's title and sentence for a file: the open password or the permission password
    // it asks for, and the file's name as part of the sentence.
    static QString promptTitle(ZQPasswordInputWindowType type);
    static QString promptDescription(ZQPasswordInputWindowType type, const QString& url);

    // Tries the password on a document of its own, opened from the file; never the caller's.
    static ZQPasswordTrial tryPassword(const QString& url, ZQPasswordInputWindowType type, const QString& password);

    ZQPasswordInputWindowType type() const { return m_type; }
    void setType(ZQPasswordInputWindowType type);
    QString documentURL() const { return m_documentURL; }
    void setDocumentURL(const QString& url) { m_documentURL = url; }
    ItemClick itemClick;

    void confirmButtonAction();
    void cancelButtonAction();
    void clearButtonAction();

    ZQSecureTextFiled* secureTextFiled() const { return m_secureTextFiled; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* despLabel() const { return m_despLabel; }
    QLabel* passwordErrorLabel() const { return m_passwordErrorLabel; }
    // The real buttons inside the two design buttons.
    QPushButton* confirmButton() const { return m_confirmButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    ZQDesignButton* confirmDesignButton() const { return m_confirmDesign; }
    ZQDesignButton* cancelDesignButton() const { return m_cancelDesign; }
    QWidget* clearButton() const;

protected:
    explicit ZQPasswordInputWindow(QWidget* parent);
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    static ZQPasswordInputWindow* present(QWidget* window, ZQPasswordInputWindow* prompt);
    static bool writeOverOwnFile(TPDFDocument& document, bool withoutSecurity);
    void updateUILanguage();
    void updateTexts();
    void fieldChanged(const QString& text);
    void setBorderColor(const QString& color);
    void dealConfirmButtonEnabledStateWithEnabled(bool enabled);
    void finish(int result, const QString& password);
    void fitHeightToWidth();

    QLabel* m_titleLabel = nullptr;
    QLabel* m_despLabel = nullptr;
    ZQSecureTextFiled* m_secureTextFiled = nullptr;
    QLabel* m_passwordErrorLabel = nullptr;
    ZQDesignButton* m_cancelDesign = nullptr;
    ZQDesignButton* m_confirmDesign = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_confirmButton = nullptr;
    QWidget* m_rightView = nullptr;
    QString m_documentURL;
    ZQPasswordInputWindowType m_type = ZQPasswordInputWindowType::open;
    bool m_canEncrpty = false;
    bool m_clearPasswordingForError = false;
    bool m_finished = false;
};
