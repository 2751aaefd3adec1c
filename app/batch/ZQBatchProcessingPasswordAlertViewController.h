#pragma once

#include "widgets/base/ZQNBaseViewController.h"

#include <QPointer>

#include <functional>

class ComponentButton;
class QLabel;

// The question asked before a run when some files of the list still need their password: go on
// without them, or not. It only shows the question and says which button was pressed; the host
// that shows it decides what each means and ends the sheet.
class ZQBatchProcessingPasswordAlertViewController : public ZQNBaseViewController {
    Q_OBJECT
public:
    explicit ZQBatchProcessingPasswordAlertViewController(QObject* parent = nullptr);
    ~ZQBatchProcessingPasswordAlertViewController() override;

    QPointer<QLabel> titleLabel;
    QPointer<ComponentButton> cancelButton;
    QPointer<ComponentButton> continueButton;
    std::function<void()> cancelAction;
    std::function<void()> continueAction;

    void viewDidLoad() override;
    // Also callable off the GUI thread: the texts are then set there.
    void updateUILanguage() override;
    void cancelButtonAction();
    void continueButtonAction();

    // What the batch hosts do: a sheet on `window` (the active window when none is given) whose
    // Cancel ends it, and whose Continue ends it and then runs `proceed`.
    static ZQBatchProcessingPasswordAlertViewController* askToSkipLockedFiles(QWidget* window,
                                                                               std::function<void()> proceed);

protected:
    QWidget* loadView() override;
};
