#pragma once

#include "feedback/ComponentAlert.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class ZQSignAddFilesView;
class ZQSignAddSignerViewController;
class ZQSignStepView;
class ZQSignTask;
class ZQSignTaskDetailController;
class ZQSignTaskReviewWindowController;
enum class ZQSignViewType : int;

// The closing view once the server has the request.
class ZQSignSendController : public QWidget {
public:
    explicit ZQSignSendController(QWidget* parent = nullptr);
    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    std::shared_ptr<ZQSignTask> signTask;
};

// The tab in which a member builds one signing request step by step. The step lives in the
// request; the host shows the view of that step and nothing else.
class ZQSignInfoController : public QWidget, public ComponentAlertDelegate {
    Q_OBJECT
public:
    explicit ZQSignInfoController(QWidget* parent = nullptr);
    ~ZQSignInfoController() override;

    QWidget* toolbarContendView = nullptr;
    QWidget* infoContendView = nullptr;
    ComponentAlert* errorAlert = nullptr;
    const std::shared_ptr<ZQSignTask> signTask;
    ZQSignStepView* signStepView = nullptr;
    ZQSignAddFilesView* addFilesView = nullptr;
    ZQSignAddSignerViewController* addSignerView = nullptr;
    std::unique_ptr<ZQSignTaskReviewWindowController> reviewAndSendWC;
    ZQSignSendController* signSendVC = nullptr;
    ZQSignTaskDetailController* viewDetailVC = nullptr;

    // Closes the tab that holds the host; the document that shows it supplies it.
    std::function<void()> closeTabHandle;
    // Has the signing-request list fetch its requests again after a request was sent.
    std::function<void()> taskListReloadHandle;
    // The prepare step's view; until one is supplied Next from the signers goes on to review.
    std::function<QWidget*(const std::shared_ptr<ZQSignTask>&)> prepareViewFactory;

    // Shows the view of the request's step, hides every other.
    void refresh();
    // The view shown in a step; none for the review step, whose sheet covers an empty area.
    QWidget* viewForStep(ZQSignViewType step) const;

    void nextAction();
    void exitAction();
    void addFilesAction(const QStringList& paths);
    void reviewAction(int code);
    // Shows the refusal of files in the banner.
    void showRefusals(const QStringList& keys);

    void componentAlertDidCloseButtonClick(ComponentAlert*) override;

private:
    void sendTask();
    void removeFromSuperview();
    QWidget* m_prepareView = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
