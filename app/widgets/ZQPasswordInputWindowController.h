#pragma once

#include "widgets/ZQPasswordInputWindow.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include "inputs/ComponentPasswordView.h"

#include <QString>

#include <functional>

class QLabel;
class QPushButton;

// A sheet that asks for a file's password and checks it against the file before it answers, with
// the prompt's contract: (1, "") for Cancel, (2, the password) once the password works. A wrong
// password keeps the sheet with its error line and the text in the field.
class ZQPasswordInputWindowController : public ZQNBaseWindowController, public ComponentPasswordViewDelegate {
    Q_OBJECT
public:
    using Callback = ZQPasswordInputWindow::Callback;
    using ItemClick = std::function<void(QWidget* window, int result, const QString& password)>;

    explicit ZQPasswordInputWindowController(QObject* parent = nullptr);

    // Shows the sheet for the file over `window`; the controller goes when the sheet ends.
    static ZQPasswordInputWindowController* openWindowWithWindow(QWidget* window, int type, const QString& url,
                                                                 Callback callback);

    QString documentURL;
    int type = 1;
    ItemClick itemClick;

    void windowDidLoad() override;
    void updateUILanguage() override;
    void updateConfirmState();
    void confirmButtonAction();
    void cancelButtonAction();

    bool canEncrpty() const { return m_canEncrpty; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* despLabel() const { return m_despLabel; }
    ComponentPasswordView* passwordInputView() const { return m_passwordInputView; }
    QLabel* passwordErrorLabel() const { return m_passwordErrorLabel; }
    QPushButton* confirmButton() const { return m_confirmButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    void componentPasswordViewDidChanged(ComponentPasswordView*) override { updateConfirmState(); }
    void componentPasswordViewDidEndEditing(ComponentPasswordView*) override { updateConfirmState(); }

protected:
    QWidget* loadWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(int result, const QString& password);

    QLabel* m_titleLabel = nullptr;
    QLabel* m_despLabel = nullptr;
    ComponentPasswordView* m_passwordInputView = nullptr;
    QLabel* m_passwordErrorLabel = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_confirmButton = nullptr;
    bool m_canEncrpty = false;
};
