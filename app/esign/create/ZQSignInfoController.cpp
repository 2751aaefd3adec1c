/*
 * Hosts the building of one signing request, from picking files to the closing view. The current
 * step is held in the request's signViewType: nextAction, addFilesAction, reviewAction and the
 * server's reply change it and then call refresh, which updates the step bar, shows the matching
 * view and hands on the request. The review step has no view in the stack; it runs in a sheet
 * whose Cancel and send come back through reviewAction.
 */
#include "esign/create/ZQSignInfoController.h"

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskDetailController.h"
#include "esign/ZQSignTaskImages.h"
#include "esign/ZQSignTaskManager.h"
#include "esign/ZQSignTaskServerManager.h"
#include "esign/create/ZQSignAddFilesView.h"
#include "esign/create/ZQSignAddSignerViewController.h"
#include "esign/create/ZQSignStepView.h"
#include "esign/create/ZQSignTaskReviewWindowController.h"
#include "esign/prepare/ZQSignPrepareViewController.h"
#include "shell/AppLocalizedString.h"

#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QFileInfo>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

// What the banner says for a refusal key of the document list.
QString refusalText(const QString& key)
{
    if (key == ZQSignTaskFile::kMaxCountError)
        return text("You can upload a maximum of 10 documents.");
    if (key == ZQSignTaskFile::kSameFileError)
        return text("This document has already been added.");
    // Whatever key is neither of the two above lands here, so a new refusal reason needs its own
    // branch or it will be reported as encryption.
    return text("Encrypted or password-protected documents cannot be added.");
}

}  // namespace

ZQSignSendController::ZQSignSendController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQSignSendController"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    titleLabel = new QLabel(text("The agreement has been sent"), this);
    subTitleLabel = new QLabel(text("The signers will receive an e-mail asking them to sign."), this);
    styleSignTaskLabel(titleLabel, "mac/title-l-medium", "colorText/1");
    styleSignTaskLabel(subTitleLabel, "mac/body-m-regular", "colorText/3");
    layout->addWidget(titleLabel, 0, Qt::AlignHCenter);
    layout->addWidget(subTitleLabel, 0, Qt::AlignHCenter);
    layout->addStretch();
}

// Ends with refresh, which already uses the step bar, the stack and the views, so all of them must
// exist by then. The request is made here and its member is const: the host keeps the same one for
// life and the views share it by pointer.
ZQSignInfoController::ZQSignInfoController(QWidget* parent)
    : QWidget(parent), signTask(std::make_shared<ZQSignTask>()),
      reviewAndSendWC(std::make_unique<ZQSignTaskReviewWindowController>())
{
    setObjectName(QStringLiteral("ZQSignInfoController"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-low")));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbarContendView = new QWidget(this);
    infoContendView = new QWidget(this);
    layout->addWidget(toolbarContendView);
    layout->addWidget(infoContendView, 1);

    // The banner is a child of the host but not part of its layout, so it takes no room from the
    // step views. Its first subtitle is a starting value that showRefusals replaces.
    errorAlert = new ComponentAlert(this);
    errorAlert->setProperties(std::make_shared<ComponentAlertProperty>(
        ComponentMessageType::error, true, std::nullopt, text("You can upload a maximum of 10 documents."), std::nullopt,
        16, std::nullopt, std::nullopt, QImage()));
    errorAlert->delegate = this;
    errorAlert->hide();

    auto* toolbar = new QVBoxLayout(toolbarContendView);
    toolbar->setContentsMargins(0, 0, 0, 0);
    signStepView = new ZQSignStepView(toolbarContendView);
    toolbar->addWidget(signStepView);
    signStepView->nextAction = [this](ZQSignStepView*) { nextAction(); };
    signStepView->exitAction = [this](ZQSignStepView*) { exitAction(); };

    // StackAll leaves showing and hiding to refresh; the default mode would show just the layout's
    // current widget. refresh casts this layout back to QStackedLayout to add the prepare view, so
    // the type must stay.
    auto* stack = new QStackedLayout(infoContendView);
    stack->setStackingMode(QStackedLayout::StackAll);
    addFilesView = new ZQSignAddFilesView(infoContendView);
    addFilesView->addFilesAction = [this](ZQSignAddFilesView*, const QStringList& paths) { addFilesAction(paths); };
    addSignerView = new ZQSignAddSignerViewController(infoContendView);
    addSignerView->signTaskUpdateHandle = [this] { signStepView->updateNextButtonState(); };
    addSignerView->filesRefusedHandle = [this](const QStringList& keys) { showRefusals(keys); };
    reviewAndSendWC->actionHandle = [this](int code) { reviewAction(code); };
    signSendVC = new ZQSignSendController(infoContendView);
    viewDetailVC = new ZQSignTaskDetailController(this);
    viewDetailVC->view()->setParent(infoContendView);
    for (QWidget* view : {static_cast<QWidget*>(addFilesView), static_cast<QWidget*>(addSignerView),
                          static_cast<QWidget*>(signSendVC), viewDetailVC->view()})
        stack->addWidget(view);
    refresh();
}

ZQSignInfoController::~ZQSignInfoController()
{
    *m_alive = false;
    if (reviewAndSendWC->isWindowLoaded())
        reviewAndSendWC->window()->hide();
}

QWidget* ZQSignInfoController::viewForStep(ZQSignViewType step) const
{
    switch (step) {
    case ZQSignViewType::addFile: return addFilesView;
    case ZQSignViewType::addSigner: return addSignerView;
    case ZQSignViewType::prepare: return m_prepareView;
    case ZQSignViewType::previewAndSend: return nullptr;
    case ZQSignViewType::sended: return signSendVC;
    case ZQSignViewType::viewDetails: return viewDetailVC->view();
    }
    return nullptr;
}

void ZQSignInfoController::refresh()
{
    signStepView->signTask = signTask;
    signStepView->reloadData();
    const ZQSignViewType step = signTask->signViewType;
    // The prepare view is built on first entry and kept, so going back to the signers and forward
    // again reuses it. A factory that returns null leaves the area empty and is asked again at the
    // next refresh in this step.
    if (step == ZQSignViewType::prepare && !m_prepareView && prepareViewFactory) {
        m_prepareView = prepareViewFactory(signTask);
        if (m_prepareView) {
            m_prepareView->setParent(infoContendView);
            static_cast<QStackedLayout*>(infoContendView->layout())->addWidget(m_prepareView);
        }
    }
    QWidget* shown = viewForStep(step);
    // Direct children only: widgets inside a step view keep their own visibility. In the review
    // step shown is null, matches no child, and the whole area goes blank.
    for (QWidget* view : infoContendView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        view->setVisible(view == shown);
    switch (step) {
    case ZQSignViewType::prepare:
        // The factory may return any widget, but the request is handed on here just to a
        // ZQSignPrepareViewController.
        if (auto* prepare = dynamic_cast<ZQSignPrepareViewController*>(m_prepareView)) {
            prepare->fieldsDidChangeHandle = [this] { signStepView->updateNextButtonState(); };
            prepare->setSignTask(signTask);
            prepare->loadFirstDocument();
        }
        break;
    case ZQSignViewType::addSigner:
        addSignerView->signTask = signTask;
        addSignerView->reloadData();
        break;
    case ZQSignViewType::previewAndSend: {
        // A sheet that ends otherwise than through Cancel or a sent request counts as Cancel.
        const std::weak_ptr<bool> alive = m_alive;
        // The lambda holds a plain this, so the weak pointer, which expires with the host, is
        // tested first. The step test keeps a sheet that ends after a sent request from counting
        // as Cancel.
        reviewAndSendWC->showFor(window(), signTask, [this, alive] {
            if (alive.lock() && signTask->signViewType == ZQSignViewType::previewAndSend)
                reviewAction(0);
        });
        break;
    }
    case ZQSignViewType::sended:
        signSendVC->signTask = signTask;
        break;
    case ZQSignViewType::viewDetails:
        viewDetailVC->setSignTask(signTask);
        break;
    default:
        break;
    }
}

void ZQSignInfoController::nextAction()
{
    // A case that changes the step goes on to refresh; the others return before it. Adding files
    // and sending move the request on elsewhere, so their steps fall to default.
    switch (signTask->signViewType) {
    case ZQSignViewType::addSigner:
        // Without a prepare step the fields are left to the signers: on to review.
        signTask->signViewType = prepareViewFactory ? ZQSignViewType::prepare : ZQSignViewType::previewAndSend;
        break;
    case ZQSignViewType::prepare:
        if (!signTask->hasSignatureField())
            return;
        signTask->signViewType = ZQSignViewType::previewAndSend;
        break;
    case ZQSignViewType::sended:
        // "Go to Agreements": the request is with the server; the tab goes, the list stays.
        exitAction();
        return;
    default:
        return;
    }
    refresh();
}

// setParent(nullptr) also hides the widget and takes it out of Qt's parent ownership, so from here
// no parent will delete it.
void ZQSignInfoController::removeFromSuperview()
{
    if (parentWidget())
        setParent(nullptr);
}

void ZQSignInfoController::exitAction()
{
    if (reviewAndSendWC->isWindowLoaded() && reviewAndSendWC->window()->isVisible())
        reviewAndSendWC->endOwnSheet();
    removeFromSuperview();
    // The tab goes once the click that got here is over: closing it deletes this host and
    // the step bar whose button is still being pressed.
    if (closeTabHandle)
        QMetaObject::invokeMethod(qApp, closeTabHandle, Qt::QueuedConnection);
}

void ZQSignInfoController::addFilesAction(const QStringList& paths)
{
    // Accepted files are in the request even if others of the same batch were refused, so the
    // banner and the move to the signers can both happen in one call.
    const QStringList refused = addSignTaskFiles(signTask, paths);
    if (!refused.isEmpty())
        showRefusals(refused);
    if (!signTask->files.isEmpty())
        signTask->signViewType = ZQSignViewType::addSigner;
    if (!signTask->files.isEmpty() && signTask->files.first()->fileName) {
        const QString name = *signTask->files.first()->fileName;
        // The last dot ends the name: "contract.v2.pdf" has it at 11 and gives "contract.v2".
        // Without a dot (-1) or with just a leading one (0), as in ".pdf", the whole file name is
        // kept.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        signTask->task_name = dot > 0 ? name.left(dot) : name;
    }
    refresh();
}

void ZQSignInfoController::showRefusals(const QStringList& keys)
{
    if (keys.isEmpty())
        return;
    // One banner stands for the whole batch: the first key decides the text, and further reasons
    // are not shown.
    errorAlert->properties()->subTitle = refusalText(keys.first());
    errorAlert->reloadData();
    errorAlert->showInView(this);
    errorAlert->show();
    errorAlert->raise();
}

void ZQSignInfoController::componentAlertDidCloseButtonClick(ComponentAlert*) { errorAlert->hide(); }

void ZQSignInfoController::reviewAction(int code)
{
    if (signTask->signViewType != ZQSignViewType::previewAndSend)
        return;
    // Code 0 is Cancel and picks the step by the same factory test as nextAction, so it returns to
    // where the member came from. Code 1 sends; other codes do nothing.
    if (code == 0) {
        signTask->signViewType = prepareViewFactory ? ZQSignViewType::prepare : ZQSignViewType::addSigner;
        refresh();
    } else if (code == 1) {
        sendTask();
    }
}

void ZQSignInfoController::sendTask()
{
    reviewAndSendWC->setSending(true);
    const std::weak_ptr<bool> alive = m_alive;
    // There are two ways back: a false return, dealt with below at once, and the callback with the
    // server's reply. Both clear the sending state.
    const bool sent = ZQSignTaskServerManager::createTask(
        *signTask, reviewAndSendWC->settings(), [this, alive](bool success, const ZQSignTaskServerReply& reply) {
            // The reply may come after the host is gone. m_alive is the sole owner of its flag, so
            // lock() then fails and this must not be touched.
            if (!alive.lock())
                return;
            reviewAndSendWC->setSending(false);
            // On failure the step stays at previewAndSend and the sheet is not ended here. A msg
            // that is empty or reads "success" explains nothing, so the general sentence replaces
            // it.
            if (!success) {
                // Not reached: the cause, which names the connection; refused: the server's words.
                if (!reply.connectionProblem.isEmpty())
                    reviewAndSendWC->showError(text("The agreement could not be sent.") + QLatin1Char(' ') +
                                               reply.connectionProblem);
                else
                    reviewAndSendWC->showError(reply.msg.isEmpty() || reply.msg == QLatin1String("success")
                                                   ? text("The agreement could not be sent. Please try again.")
                                                   : reply.msg);
                return;
            }
            if (signTask->detail)
                signTask->detail->task_id = signTaskInteger(reply.payload.value(QStringLiteral("task_id")));
            // The step must change before the sheet ends: the end callback given in refresh takes
            // an end during previewAndSend for a Cancel and would move the request back after it
            // was sent.
            signTask->signViewType = ZQSignViewType::sended;
            if (reviewAndSendWC->parentWindow)
                reviewAndSendWC->endOwnSheet();
            refresh();
            // The list held so far lacks the new request; it is emptied before the handler has it
            // fetched again.
            ZQSignTaskManager::shared().signTaskList.clear();
            if (taskListReloadHandle)
                taskListReloadHandle();
        });
    if (!sent) {
        reviewAndSendWC->setSending(false);
        reviewAndSendWC->showError(text("Please sign in to send the agreement, and check that its documents can be read."));
    }
}
