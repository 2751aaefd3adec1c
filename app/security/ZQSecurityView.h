#pragma once

#include "security/ZQSecureEncryptModel.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class ZQNFileAttribute;
class ZQSecurityContentView;

// The security window's content: the settings panel with Batch, Cancel and Encrypt. Encrypt is
// live only when at least one password is on and every password that is on is filled; equal open
// and permission passwords are refused with an alert.
class ZQSecurityView : public QWidget {
    Q_OBJECT
public:
    using Files = QList<std::shared_ptr<ZQNFileAttribute>>;
    explicit ZQSecurityView(QWidget* parent = nullptr);

    // Whether the model allows Encrypt.
    static bool encryptAllowed(const ZQSecureEncryptModel& model);

    std::function<void(ZQSecurityView*, const Files&)> batchAction;
    std::function<void(ZQSecurityView*)> cancelAction;
    std::function<void(ZQSecurityView*, const ZQSecureEncryptModel&, const Files&)> doneAction;
    // Answers the equal-passwords alert; none: a modal alert over the window. Tests set it.
    std::function<void(ZQSecurityView*, const QString& message)> showAlert;
    std::optional<QString> openPasswordString;
    std::optional<QString> ownerPasswordString;
    Files files;

    std::shared_ptr<ZQSecureEncryptModel> model() const { return m_model; }
    bool canEncrypt() const { return m_canEncrypt; }
    ZQSecurityContentView* securityContentView() const { return m_securityContentView; }
    QPushButton* batchButton() const { return m_batchButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* doneButton() const { return m_doneButton; }

    void updateUILanguage();
    void updateEncryptButtonEnabledState();
    void reloadData();
    void batchButtonAction();
    void cancelButtonAction();
    void doneButtonAction();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::shared_ptr<ZQSecureEncryptModel> m_model = std::make_shared<ZQSecureEncryptModel>();
    bool m_canEncrypt = false;
    ZQSecurityContentView* m_securityContentView = nullptr;
    QPushButton* m_batchButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_doneButton = nullptr;
};
