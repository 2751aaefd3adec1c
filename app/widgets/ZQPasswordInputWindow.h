#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;

// The password prompt for a document file, shown window-modal over a window so the app goes on
// running while it is up. Type 1 asks for the open password, type 2 for the owner password.
// The callback hears result 1 for Cancel (with an empty password), 0 with the password entered.
class ZQPasswordInputWindow : public QDialog {
    Q_OBJECT
public:
    using Callback = std::function<void(ZQPasswordInputWindow* window, int result, const QString& password)>;
    static constexpr int kResultOK = 0;
    static constexpr int kResultCancel = 1;

    static ZQPasswordInputWindow* openWindowWithWindow(QWidget* window, int type, const QString& url, Callback callback);

    // Shows that the last password was wrong and asks again, keeping the prompt open.
    void showWrongPassword();

    QLineEdit* passwordField() const { return m_field; }

protected:
    bool event(QEvent* event) override;

private:
    ZQPasswordInputWindow(QWidget* parent, int type, const QString& url, Callback callback);
    void answer(int result);
    // A window is not held to the height its wrapped text needs at its width; this one is.
    void fitHeightToWidth();

    Callback m_callback;
    QLineEdit* m_field = nullptr;
    QLabel* m_error = nullptr;
    bool m_answered = false;
};
