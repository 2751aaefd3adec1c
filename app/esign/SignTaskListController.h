#pragma once

#include "account/ZQDownloadManager.h"
#include "widgets/base/ZQNBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <memory>

class ComponentButton;
class ComponentProgressWindowController;
class DSChangeSignerWindowController;
class SignTaskListHeaderController;
class SignTaskListItem;
class ZQSignTask;
class ZQSignTaskDetailController;

// The member's signing requests on the home screen: a title, "Invite to Sign", the column header
// and one row a request, from ZQSignTaskManager. The list is fetched while the manager holds none.
// From a row the member voids a request, hands a signer's part to somebody else or downloads the
// signed document, into a temporary file beside the target that replaces it only when complete.
class SignTaskListController : public ZQNBaseViewController {
    Q_OBJECT
public:
    explicit SignTaskListController(QObject* parent = nullptr);
    ~SignTaskListController() override;

    QLabel* titleLabel = nullptr;
    ComponentButton* inviteButton = nullptr;
    QWidget* scrollHeaderView = nullptr;
    QScrollArea* scrollView = nullptr;
    // The rows, one under the other, as wide as the scroll view.
    QWidget* collectionView = nullptr;
    SignTaskListHeaderController* headerController = nullptr;
    // In place of the rows while there are none: why (loading, not signed in, not reached, or
    // no requests yet).
    QLabel* emptyLabel = nullptr;
    std::unique_ptr<DSChangeSignerWindowController> changeSignerWC;
    std::unique_ptr<ComponentProgressWindowController> progressWC;
    // Starts a new request; the home screen supplies it.
    std::function<void()> inviteToSignHandle;
    // Opens a signed document once it is downloaded; the home screen supplies it.
    std::function<void(const QString& path)> openDownloadedHandle;

    void reloadTaskList();
    void itemClick();
    void updateUIThemeColor() override;
    void cancelDownload();
    // The rows shown, in list order.
    QList<SignTaskListItem*> items() const;
    // The action code of a row for its request.
    void editAction(int code, const std::shared_ptr<ZQSignTask>& task);

    // Fetches the request's detail (when signed in) and shows it in the detail window.
    void showDetails(const std::shared_ptr<ZQSignTask>& task);
    ZQSignTaskDetailController* detailController() const { return m_detail.get(); }

    // The running download, if any.
    ZQDownloadTask* downloadTask() const { return m_downloadTask; }

protected:
    QWidget* loadView() override;
    void initContentView() override;

private:
    void reloadGrid();
    void terminateTask(const std::shared_ptr<ZQSignTask>& task);
    void changeSigner(const std::shared_ptr<ZQSignTask>& task);
    void downloadDocument(const std::shared_ptr<ZQSignTask>& task);
    void startDownload(const std::shared_ptr<ZQSignTask>& task, const QString& path);
    void downloadFailed();

    std::unique_ptr<ZQSignTaskDetailController> m_detail;
    QPointer<ZQDownloadTask> m_downloadTask;
    // Set when the running download was cancelled, so its end shows nothing.
    std::shared_ptr<bool> m_downloadCancelled = std::make_shared<bool>(false);
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QString m_emptyText;
};
