/*
 * Keeps the rows on screen in step with the signTaskList of ZQSignTaskManager and carries out what
 * a row asks for. reloadTaskList() fills an empty list from the server and ends in reloadGrid(),
 * which matches the number of rows to the tasks and hands each row its task and handlers. A menu
 * choice comes back through editAction() as a code, while View Details goes to showDetails().
 * Replies can arrive after the controller is gone, so their callbacks hold a weak pointer to
 * m_alive and lock it before touching the controller. A download also has its own flag, which
 * silences its callbacks once it is cancelled.
 */
#include "esign/SignTaskListController.h"

#include "account/ZQDownloadManager.h"
#include "esign/DSChangeSignerWindowController.h"
#include "esign/SignTaskListItem.h"
#include "esign/ZQSignTaskDetailController.h"
#include "esign/ZQSignTaskImages.h"
#include "esign/ZQSignTaskManager.h"
#include "esign/ZQSignTaskServerManager.h"
#include "platform/DocumentController.h"
#include "platform/MainQueue.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQServerConfig.h"
#include "widgets/ZQPanelSheets.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "feedback/ComponentProgressWindowController.h"
#include "theme/ComponentLibrary.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Keys are read as Latin-1, so a key with a character outside it has to go to appLocalizedString()
// directly, as the one with the ellipsis in reloadTaskList() does. Read here, the three UTF-8
// bytes of that ellipsis would turn into three wrong characters.
QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

constexpr int kRowSpacing = 4;

}  // namespace

SignTaskListController::SignTaskListController(QObject* parent) : ZQNBaseViewController(parent)
{
    changeSignerWC = std::make_unique<DSChangeSignerWindowController>();
    progressWC = ComponentProgressWindowController::windowController();
}

SignTaskListController::~SignTaskListController()
{
    *m_alive = false;
    // m_downloadTask is a QPointer, so it is already null here if the task object has been
    // deleted.
    if (m_downloadTask)
        m_downloadTask->cancel();
}

QWidget* SignTaskListController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("SignTaskListView"));
    return view;
}

// The labels are created without text. updateUIThemeColor() at the end supplies texts, fonts and
// colours, so the first build and a later theme change take the same path.
void SignTaskListController::initContentView()
{
    QWidget* content = view();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(12);
    auto* top = new QHBoxLayout;
    titleLabel = new QLabel(content);
    inviteButton = new ComponentButton(content);
    inviteButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::secondary, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        text("Invite to Sign"), std::nullopt, false, QString()));
    inviteButton->setTarget(this, [this](ComponentButton*) { itemClick(); });
    top->addWidget(titleLabel);
    top->addStretch();
    top->addWidget(inviteButton);
    layout->addLayout(top);

    scrollHeaderView = new QWidget(content);
    auto* headerLayout = new QVBoxLayout(scrollHeaderView);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerController = new SignTaskListHeaderController(scrollHeaderView);
    headerLayout->addWidget(headerController);
    layout->addWidget(scrollHeaderView);
    emptyLabel = new QLabel(content);
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLabel->setWordWrap(true);
    emptyLabel->hide();
    layout->addWidget(emptyLabel);

    scrollView = new QScrollArea(content);
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setWidgetResizable(true);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->viewport()->setAutoFillBackground(false);
    collectionView = new QWidget;
    collectionView->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(collectionView);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kRowSpacing);
    // The stretch takes up the spare height, so a few rows sit at the top instead of spreading
    // out. It must stay the last item, because reloadGrid() inserts new rows in front of it.
    rows->addStretch();
    scrollView->setWidget(collectionView);
    layout->addWidget(scrollView, 1);
    updateUIThemeColor();
}

void SignTaskListController::updateUIThemeColor()
{
    // The widgets are made together in initContentView(), so a null title means that none of them
    // exist yet and there is nothing to restyle.
    if (!titleLabel)
        return;
    titleLabel->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-m-bold")));
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText,
                     ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/1")));
    titleLabel->setPalette(palette);
    titleLabel->setText(text("Agreement"));
    emptyLabel->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-regular")));
    // The palette is still the copy taken from the title; just its WindowText colour is replaced
    // before the empty label gets it.
    palette.setColor(QPalette::WindowText,
                     ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/2")));
    emptyLabel->setPalette(palette);
    inviteButton->properties()->buttonText = text("Invite to Sign");
    fitSignTaskButton(inviteButton);
    if (headerController)
        headerController->setupUI();
    for (SignTaskListItem* item : items())
        item->reloadData();
}

void SignTaskListController::itemClick()
{
    if (inviteToSignHandle)
        inviteToSignHandle();
}

QList<SignTaskListItem*> SignTaskListController::items() const
{
    QList<SignTaskListItem*> rows;
    if (!collectionView)
        return rows;
    auto* layout = static_cast<QVBoxLayout*>(collectionView->layout());
    // The layout also holds the closing stretch, whose widget() is null. The cast turns that into
    // null too, so it is skipped and the result has the rows in list order.
    for (int i = 0; i < layout->count(); ++i)
        if (auto* item = qobject_cast<SignTaskListItem*>(layout->itemAt(i)->widget()))
            rows.append(item);
    return rows;
}

void SignTaskListController::reloadGrid()
{
    // Called for its effect: inviteButton, emptyLabel and collectionView are null until
    // initContentView() has run, and the lines below dereference them.
    view();
    // "Invite to Sign" acts only once the owner supplies how a request is started.
    inviteButton->properties()->isDisabled = !inviteToSignHandle;
    inviteButton->reloadData();
    const QList<std::shared_ptr<ZQSignTask>>& tasks = ZQSignTaskManager::shared().signTaskList;
    emptyLabel->setText(m_emptyText);
    // An empty list with no reason to give shows neither rows nor label.
    emptyLabel->setVisible(tasks.isEmpty() && !m_emptyText.isEmpty());
    QList<SignTaskListItem*> rows = items();
    auto* layout = static_cast<QVBoxLayout*>(collectionView->layout());
    // Rows are reused; the ones left over go.
    while (rows.size() > tasks.size())
        delete rows.takeLast();
    // With 5 rows and 3 tasks the loop above deletes the last two, and a deleted widget leaves its
    // layout by itself. With 2 rows and 4 tasks this one adds two, at positions 2 and 3. Either
    // way rows and tasks then have equal length, which the indexing below depends on.
    while (rows.size() < tasks.size()) {
        auto* item = new SignTaskListItem(collectionView);
        // The row count is also the index of the stretch, so the new row lands below the last row
        // and above the stretch.
        layout->insertWidget(int(rows.size()), item);
        rows.append(item);
    }
    const std::weak_ptr<bool> alive = m_alive;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        SignTaskListItem* item = rows[i];
        // A reused row may have shown another request, so its task is replaced on each reload. The
        // handlers receive the task from the row and do not capture it.
        item->signTask = tasks[i];
        item->editHandler = [this, alive](int code, const std::shared_ptr<ZQSignTask>& task) {
            if (alive.lock())
                editAction(code, task);
        };
        item->viewDetailHandler = [this, alive](const std::shared_ptr<ZQSignTask>& task) {
            if (alive.lock())
                showDetails(task);
        };
        // Comes after the handlers are set, because the row disables View Details while
        // viewDetailHandler is empty.
        item->reloadData();
    }
}

void SignTaskListController::showDetails(const std::shared_ptr<ZQSignTask>& task)
{
    if (!task)
        return;
    // The detail window is built on first use and kept, so later requests are shown in the same
    // window.
    if (!m_detail) {
        m_detail = std::make_unique<ZQSignTaskDetailController>();
        m_detail->downloadHandler = [this](const std::shared_ptr<ZQSignTask>& shown) { downloadDocument(shown); };
        QWidget* window = m_detail->view();
        // Qt::Dialog keeps the view a window of its own although it now has a parent; without the
        // flag it would be embedded in the parent.
        window->setParent(view()->window(), Qt::Dialog);
        window->resize(ZQSignTaskDetailController::kItemWidth + 24, 560);
    }
    QWidget* window = m_detail->view();
    window->setWindowTitle(task->detail ? task->detail->file_name.value_or(QString()) : QString());
    // What is already known is shown at once; the reply to the request below then refreshes it.
    m_detail->setSignTask(task);
    window->show();
    window->raise();
    const std::weak_ptr<bool> alive = m_alive;
    ZQSignTaskServerManager::requestTaskDetail(task, [this, alive, task](bool success, const ZQSignTaskServerReply& reply) {
        ZQSignTaskManager::applyTaskDetail(task, success, reply, [this, alive, task] {
            // The member may open request B while the reply for A is under way. A's detail is
            // still applied to A, but the window now shows B and is left alone.
            if (alive.lock() && m_detail && m_detail->signTask == task)
                m_detail->reloadData();
        });
    });
}

void SignTaskListController::reloadTaskList()
{
    // A list that already has entries is not fetched again; the call then just redraws it.
    if (ZQSignTaskManager::shared().signTaskList.isEmpty()) {
        const std::weak_ptr<bool> alive = m_alive;
        m_emptyText = appLocalizedString(QStringLiteral("Loading agreements…"));
        const bool sent = ZQSignTaskServerManager::requestTaskList([this, alive](bool success, const ZQSignTaskServerReply& reply) {
            // The reason is chosen from the reply before it is applied: a connection problem
            // first, then a failed reply or one without a "tasks" array, otherwise that there are
            // no agreements. It is shown just when the list is still empty afterwards, since
            // reloadGrid() hides the label as soon as there are tasks.
            QString why = text("No agreements yet. Choose Invite to Sign to send a document for signing.");
            if (!reply.connectionProblem.isEmpty())
                why = text("The agreements could not be loaded.") + QLatin1Char(' ') + reply.connectionProblem;
            else if (!success || !reply.payload.value(QStringLiteral("tasks")).isArray())
                why = text("The agreements could not be loaded. Please try again later.");
            ZQSignTaskManager::shared().applyTaskList(success, reply, [this, alive, why] {
                if (!alive.lock())
                    return;
                m_emptyText = why;
                reloadGrid();
            });
        });
        // Nothing is asked without a member's token.
        if (!sent)
            m_emptyText = text("Log in to see your agreements. The list is kept online and needs an internet connection.");
    }
    // Runs without waiting for the reply, so the loading or log-in text appears straight away.
    reloadGrid();
}

// The codes are the values of SignTaskListItemAction, as produced by
// SignTaskListItem::actionCode(). An unknown code does nothing.
void SignTaskListController::editAction(int code, const std::shared_ptr<ZQSignTask>& task)
{
    switch (code) {
    case int(SignTaskListItemAction::terminateTask):
        terminateTask(task);
        break;
    case int(SignTaskListItemAction::changeSigner):
        changeSigner(task);
        break;
    case int(SignTaskListItemAction::downloadDocument):
        downloadDocument(task);
        break;
    default:
        break;
    }
}

void SignTaskListController::terminateTask(const std::shared_ptr<ZQSignTask>& task)
{
    const std::weak_ptr<bool> alive = m_alive;
    // After the menu has closed.
    orlo::MainQueue::async([this, alive, task] {
        if (!alive.lock())
            return;
        orlo::AlertRequest alert;
        alert.message = text("Terminate this task?");
        alert.informativeText =
            text("The signer will no longer be able to open and sign this task. Do you confirm you want to cancel?");
        // The order matters: the handler below compares with 1, the position of "Terminate"
        // counted from 0. A different order or a further button needs that number checked again.
        alert.buttons = {text("Cancel"), text("Terminate")};
        alert.window = view()->window();
        orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [alive, task](int button) {
            if (button != 1 || !alive.lock())
                return;
            // The answer is read and dropped: the list stays as it is.
            ZQSignTaskServerManager::voidTask(task, [](bool, const ZQSignTaskServerReply&) {});
        });
    });
}

void SignTaskListController::changeSigner(const std::shared_ptr<ZQSignTask>& task)
{
    changeSignerWC->own_beginSheetModalFor(view()->window(), [](const std::optional<QString>&) {});
    // The one sheet serves all requests and still holds the task of its previous use, so the task
    // is replaced before reloadData().
    changeSignerWC->signTask = task;
    changeSignerWC->reloadData();
}

void SignTaskListController::downloadDocument(const std::shared_ptr<ZQSignTask>& task)
{
    // Checked here because startDownload() dereferences the task without a test of its own.
    if (!task)
        return;
    const QString name = task->detail ? task->detail->file_name.value_or(QString()) : QString();
    const std::weak_ptr<bool> alive = m_alive;
    ZQPanelSheets::showSavePanel(
        view()->window(), [name](orlo::FilePanelRequest& request) { request.nameFieldValue = name; },
        [this, alive, task](int response, const std::optional<QString>& path) {
            if (response != ZQPanelSheets::kResponseOK || !path || !alive.lock())
                return;
            // Copied out of the panel's argument, because the download starts later, when the
            // detail reply has been applied.
            const QString target = *path;
            // The detail is asked for again so that the download uses the link from the latest
            // reply.
            const bool sent = ZQSignTaskServerManager::requestTaskDetail(
                task, [this, alive, task, target](bool success, const ZQSignTaskServerReply& reply) {
                    ZQSignTaskManager::applyTaskDetail(task, success, reply, [this, alive, task, target] {
                        if (alive.lock())
                            startDownload(task, target);
                    });
                });
            // If no request went out, no reply will start the download, so it is tried with the
            // link the task already holds.
            if (!sent)
                startDownload(task, target);
        });
}

void SignTaskListController::startDownload(const std::shared_ptr<ZQSignTask>& task, const QString& path)
{
    // Both the link record and the address in it may be missing. The test that follows comes
    // before anything else is changed, so a request without a usable link neither opens the sheet
    // nor stops a download already running.
    const std::optional<QString> link = task->downloadLink ? task->downloadLink->task : std::nullopt;
    // Only an address the app sends to: https, or http to the loopback.
    if (!link || !QUrl(*link).isValid() || !ZQServerConfig::isAcceptedAddress(*link))
        return;
    if (m_downloadTask) {
        *m_downloadCancelled = true;
        // The flag is set before cancel(), so if the old download reports its end during that
        // call, its callback returns early and does not close the sheet or raise an alert.
        m_downloadTask->cancel();
    }
    progressWC->properties()->cancelString = text("Cancel");
    progressWC->properties()->progress = 0;
    progressWC->reloadData();
    progressWC->setTarget(this, [this](ComponentProgressWindowController*) { cancelDownload(); });
    progressWC->beginSheet(view()->window());
    const std::weak_ptr<bool> alive = m_alive;
    // Each download gets a fresh flag, and its callbacks keep their own copy of the pointer. When
    // B replaces A, A's flag stays true and B's starts false, so a late report from A cannot move
    // B's progress.
    auto cancelled = std::make_shared<bool>(false);
    m_downloadCancelled = cancelled;
    m_downloadTask = ZQDownloadManager::shared().download(
        QUrl(*link), path,
        [this, alive, cancelled](double fraction) {
            // A negative fraction is ignored and the bar keeps its place: after 0.4, a report of
            // -1 leaves it at 0.4.
            if (!alive.lock() || *cancelled || fraction < 0)
                return;
            progressWC->properties()->progress = fraction;
            progressWC->reloadData();
        },
        [this, alive, cancelled](const std::optional<QString>& file, const std::optional<ZQRequestError>&) {
            // A cancelled download has ended its sheet already and says nothing.
            if (!alive.lock() || *cancelled)
                return;
            // The sheet ends before the outcome is shown, because the failure alert is put on the
            // same window.
            progressWC->endSheet();
            if (!file)
                downloadFailed();
            else if (openDownloadedHandle)
                openDownloadedHandle(*file);
        });
}

// Ends the sheet itself, because the completion callback returns early once the flag is set. With
// no download running, the flag and the null task make the rest harmless.
void SignTaskListController::cancelDownload()
{
    if (view()->window())
        progressWC->endSheet();
    *m_downloadCancelled = true;
    if (m_downloadTask)
        m_downloadTask->cancel();
}

void SignTaskListController::downloadFailed()
{
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Critical;
    alert.message = text("The document could not be downloaded.");
    // The promise about an existing file holds as long as a download replaces its target just on
    // completion; a change to that must change this text.
    alert.informativeText = text("Check your connection and try again. A file that was already there is unchanged.");
    alert.window = view()->window();
    orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [](int) {});
}
