/*
 * A widget that shows a yes-or-no question and reports the answer through std::function members.
 * The owner fills in the callbacks and, if it has them, the files, and the button slots pass those
 * on.
 */
#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class ZQNFileAttribute;

// The question of the password-removal sheet, with "Remove Password" and "Cancel". It decides
// nothing: it reports the user's choice.
class ZQRemovePasswordView : public QWidget {
    Q_OBJECT
public:
    using Files = QList<std::shared_ptr<ZQNFileAttribute>>;
    explicit ZQRemovePasswordView(QWidget* parent = nullptr);

    // The callbacks may stay unset: each slot tests its own before calling. The first argument is
    // the view itself.
    std::function<void(ZQRemovePasswordView*, const Files&)> batchAction;
    std::function<void(ZQRemovePasswordView*)> cancelAction;
    std::function<void(ZQRemovePasswordView*, const Files&)> removeAction;
    // Handed to batchAction and removeAction unchanged; cancelAction does not get it.
    Files files;

    void updateUILanguage();
    void batchButtonAction();
    void cancelButtonAction();
    void removeButtonAction();

    QPushButton* batchButton() const { return m_batchButton; }
    QPushButton* decryButton() const { return m_decryButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QLabel* label1() const { return m_label1; }
    QLabel* label2() const { return m_label2; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QPushButton* m_batchButton = nullptr;
    QPushButton* m_decryButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
};
