#pragma once

#include "selects/ComponentDropdownTool.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>

class ComponentButton;
class ZQSignTask;

// What a row's "more" menu asks the list to do with its request.
enum class SignTaskListItemAction : int { terminateTask = 0, changeSigner = 1, downloadDocument = 2 };

// The column header of the signing-request list.
class SignTaskListHeaderController : public QWidget {
    Q_OBJECT
public:
    explicit SignTaskListHeaderController(QWidget* parent = nullptr);

    QLabel* nameLabel = nullptr;
    QLabel* initiationLabel = nullptr;
    QLabel* modifiedLabel = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* actionLabel = nullptr;

    void setupUI();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One row of the list: the request's name, dates and status, "View Details" and the "more" menu.
class SignTaskListItem : public QWidget, public ComponentDropdownToolDelegate {
    Q_OBJECT
public:
    static inline const QString kTerminateTaskID = QStringLiteral("TerminateTask_ID");
    static inline const QString kChangeSignerID = QStringLiteral("ChangeSignerID");
    static inline const QString kDownloadDocumentID = QStringLiteral("DownloadDocumentID");
    static constexpr int kRowHeight = 80;

    explicit SignTaskListItem(QWidget* parent = nullptr);

    QLabel* iconImage = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* intiationDateLabel = nullptr;
    QLabel* modifiedTimeLabel = nullptr;
    QLabel* statusIconImage = nullptr;
    QLabel* statusLabel = nullptr;
    ComponentButton* viewDetailButton = nullptr;
    ComponentDropdownTool* moreDropdown = nullptr;
    std::function<void(int code, const std::shared_ptr<ZQSignTask>& task)> editHandler;
    std::shared_ptr<ZQSignTask> signTask;
    // What "View Details" opens; the button is disabled while there is none.
    std::function<void(const std::shared_ptr<ZQSignTask>& task)> viewDetailHandler;

    // What the status shows: the icon's name and the text colour's token; both empty until a
    // known status was shown.
    QString statusIconName;
    QString statusColorToken;

    void reloadData();
    // The menu identifier's action code, or none for another identifier.
    static std::optional<int> actionCode(const QString& identifier);
    void componentDropdownToolDidClicked(ComponentDropdownTool*, std::shared_ptr<ComponentMenuitemProperty> item) override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
