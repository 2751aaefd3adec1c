#pragma once

#include "home/ZQHomeDragView.h"
#include "home/ZQHomeOpenView.h"
#include "home/ZQHomeRightView.h"
#include "home/ZQNQuickToolWindowController.h"
#include "platform/NotificationCenter.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <QJsonValue>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ComponentDivider;
class TPDFDocument;
class ZQExtractWindowController;
class ZQHomeFileTypeView;
class ZQHomeRecommondView;
class ZQMergeWindowController;
class ZQPDFInsertWindowController;
class SignTaskListController;

// The controller of a home tab: the open and create buttons and the recommendation cards on the
// left, the business carousel, the quick tools and the recent files on the right, and a drop area
// over both. Files chosen or dropped open in the browser window; the quick tools start their
// windows.
class ZQNHomeViewController : public QWidget,
                              public ZQHomeRightViewDelegate,
                              public ZQHomeOpenViewDelegate,
                              public ZQHomeDragViewDelegate,
                              public ZQNQuickToolWindowDelegate {
    Q_OBJECT
public:
    static inline const QString kFirstInstallKey = QStringLiteral("DMGFirstInstallKey");

    explicit ZQNHomeViewController(QWidget* parent = nullptr);
    ~ZQNHomeViewController() override;

    QWidget* leftContendBox = nullptr;
    ComponentDivider* leftDivider = nullptr;
    ZQHomeOpenView* homeOpenView = nullptr;
    // Switches the right box between the recent files and the signing requests.
    ZQHomeFileTypeView* homeFileTypeView = nullptr;
    ZQHomeRecommondView* homeRecommondView = nullptr;
    QWidget* rightContendBox = nullptr;
    ZQHomeRightView* rightInfoView = nullptr;
    ZQHomeDragView* homeDragView = nullptr;
    // The signing requests, in the right box in place of the recent files when the switcher
    // chooses them.
    SignTaskListController* signTaskListVC = nullptr;
    QPointer<ZQMergeWindowController> mergeWindowController;
    QPointer<ZQExtractWindowController> extrackWindowController;
    QPointer<ZQPDFInsertWindowController> insertWindowController;
    QPointer<QWidget> currentController;
    bool showRecentFiles = true;

    // Where a saved file is shown; the desktop's file manager unless replaced.
    static void setFileRevealer(std::function<void(const QString& path)> revealer);

    void openFile(const QUrl& url);
    // The right box shows the recent files, or the signing requests (fetched when none are held).
    void showRecentFilesList(bool recentFiles);
    void invalidateGuideTimer();
    void showInstallWelcomePageIfNeeded();
    // The promotion content changed: the carousel and the cards reload.
    void advertisementDidLoaded();
    // The end of a promotion fetch: a reply's house advertisements replace the shared list when
    // they are well formed, the reply is announced to every home tab, and the cards of
    // `home` (when it is still there) reload on the GUI thread.
    static void handlePromotionData(const QPointer<ZQNHomeViewController>& home, const std::optional<QJsonValue>& reply);

    // The quick tools.
    void quickToolAction(int type);
    void showMergeWindow();
    void openBatchWindow(int type, int subType, const QStringList& files);
    void showQuickToolChooser();
    // Writes a document whose pages were inserted back over its file with its own security;
    // false, after the alert, when that failed.
    bool saveAfterInsert(const std::shared_ptr<TPDFDocument>& document);
    void compareFile(const QString& path);
    void printFile(const QString& path);
    void insertIntoFile(const QString& path);
    void extractFromFile(const QString& path);

    // The home controllers alive, oldest first (the menu's merge asks the frontmost one).
    static QList<ZQNHomeViewController*> controllers();

    void homeRightViewDidChooseFileToOpen(ZQHomeRightView*, const QString& path) override;
    void homeRightViewDidManageQuickTools(ZQHomeRightView*) override { showQuickToolChooser(); }
    void homeRightViewDidQuickToolsItemClicked(ZQHomeRightView*, int type) override { quickToolAction(type); }
    void homeOpenViewDidChooseFileURL(ZQHomeOpenView*, const QUrl& url) override { openFile(url); }
    void homeDragViewFilePath(ZQHomeDragView*, const QUrl& url) override { openFile(url); }
    void homeDragViewNotSupport(ZQHomeDragView*, bool notSupported) override;
    void quickToolWindowDidApply(ZQNQuickToolWindowController*) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void updateUIThemeColor();
    void alert(const QString& key);
    void afterPanel(int milliseconds, std::function<void()> step);

    QPointer<ZQNQuickToolWindowController> m_chooser;
    std::vector<orlo::ObserverToken> m_observers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    ZQAppearanceHooks m_hooks;
};
