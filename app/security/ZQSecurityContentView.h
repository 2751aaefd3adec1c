#pragma once

#include "security/ZQSecureEncryptModel.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The form of the security settings: an open password, a permission password and the
// restrictions the permission password guards. It edits one model and reports each user change;
// it writes nothing itself.
class ZQSecurityContentView : public QWidget {
    Q_OBJECT
public:
    explicit ZQSecurityContentView(QWidget* parent = nullptr);

    // The four entries of the allowed-changes select, in order.
    static const QStringList& allowedChangesEntries();

    std::shared_ptr<ZQSecureEncryptModel> model() const { return m_model; }
    void setModel(std::shared_ptr<ZQSecureEncryptModel> model);
    bool isDisable() const { return m_isDisable; }
    void setIsDisable(bool disable);
    std::function<void(ZQSecurityContentView*)> textDidChangedAction;

    void updateUILanguage();
    void reloadData();
    void updatePasswordState();
    void updateOwnerButtonState();

    void openPasswordButtonAction();
    void ownerPaasswordButtonAction();
    void printButtonAction();
    void copyButtonAction();
    void selectAllowedChanges(int index);

    QCheckBox* openPwdCheckBox() const { return m_openPwdCheckBox; }
    QLineEdit* openPasswordView() const { return m_openPasswordView; }
    QCheckBox* ownerPwdCheckBox() const { return m_ownerPwdCheckBox; }
    QLineEdit* ownerPasswordView() const { return m_ownerPasswordView; }
    QComboBox* ownerSelect() const { return m_ownerSelect; }
    QCheckBox* notPrintCheckBox() const { return m_notPrintCheckBox; }
    QCheckBox* notCopyCheckBox() const { return m_notCopyCheckBox; }
    QLabel* openTagLabel() const { return m_openTagLabel; }
    QLabel* ownerTagLabel() const { return m_ownerTagLabel; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void passwordEdited();
    void updateTagLabels();
    void reportChange();

    std::shared_ptr<ZQSecureEncryptModel> m_model = std::make_shared<ZQSecureEncryptModel>();
    bool m_isDisable = false;
    int m_selectIdx = 0;
    QLabel* m_titleLabel = nullptr;
    QCheckBox* m_openPwdCheckBox = nullptr;
    QLineEdit* m_openPasswordView = nullptr;
    QLabel* m_openTagLabel = nullptr;
    QCheckBox* m_ownerPwdCheckBox = nullptr;
    QLineEdit* m_ownerPasswordView = nullptr;
    QComboBox* m_ownerSelect = nullptr;
    QCheckBox* m_notPrintCheckBox = nullptr;
    QCheckBox* m_notCopyCheckBox = nullptr;
    // The two check boxes' texts, which wrap.
    QLabel* m_notPrintText = nullptr;
    QLabel* m_notCopyText = nullptr;
    QLabel* m_ownerTagLabel = nullptr;
};
