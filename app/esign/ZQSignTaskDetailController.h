#pragma once

#include "widgets/base/ZQNBaseViewController.h"

#include <QLabel>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <memory>

class ComponentButton;
class ZQSignTask;

// The card at the top of a request's detail: its name, its time and the download button.
class ZQSignTaskDetailItem : public QWidget {
    Q_OBJECT
public:
    explicit ZQSignTaskDetailItem(QWidget* parent = nullptr);
    QWidget* contendView = nullptr;
    QLabel* nameTitleLabel = nullptr;
    QLabel* nameValueLabel = nullptr;
    QLabel* timeTitleLabel = nullptr;
    QLabel* timeValueLabel = nullptr;
    ComponentButton* downloadButton = nullptr;
};

// One signer's state.
class ZQSignDetailStateItem : public QWidget {
    Q_OBJECT
public:
    explicit ZQSignDetailStateItem(QWidget* parent = nullptr);
    QWidget* contendView = nullptr;
    QLabel* iconImage = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* emailLabel = nullptr;
    QLabel* stateLabel = nullptr;
    QLabel* stateTimeLabel = nullptr;
};

// One entry of the request's activity, with the line that joins it to the next.
class ZQSignDetailActivityItem : public QWidget {
    Q_OBJECT
public:
    explicit ZQSignDetailActivityItem(QWidget* parent = nullptr);
    QWidget* contendView = nullptr;
    QLabel* iconImage = nullptr;
    QWidget* lineView = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* infoLabel = nullptr;
    std::shared_ptr<ZQSignTask> signTask;
};

// A section's title with its expand button, which folds the section's rows.
class ZQSignDetailHeaderView : public QWidget {
    Q_OBJECT
public:
    explicit ZQSignDetailHeaderView(QWidget* parent = nullptr);
    QWidget* contendView = nullptr;
    ComponentButton* expandButton = nullptr;
    QLabel* titleLabel = nullptr;
    bool expanded = true;
    std::function<void(bool expanded)> expandHandler;
};

// A request's detail in a narrow column: the card, the signers' states and the activity. The
// signers come from the detail's signer lines; the activity from its times and waiting stages.
class ZQSignTaskDetailController : public ZQNBaseViewController {
    Q_OBJECT
public:
    static constexpr int kItemWidth = 232;

    explicit ZQSignTaskDetailController(QObject* parent = nullptr);
    ~ZQSignTaskDetailController() override;

    QWidget* contendView = nullptr;
    QWidget* infoContendView = nullptr;
    QWidget* rightSideContendView = nullptr;
    QScrollArea* scrollView = nullptr;
    QWidget* collectionView = nullptr;
    std::shared_ptr<ZQSignTask> signTask;
    // What the card's Download button does; the button is disabled while there is none.
    std::function<void(const std::shared_ptr<ZQSignTask>&)> downloadHandler;

    void setSignTask(const std::shared_ptr<ZQSignTask>& task);
    void reloadData();

    ZQSignTaskDetailItem* card() const { return m_card; }
    QList<ZQSignDetailStateItem*> stateItems() const { return m_states; }
    QList<ZQSignDetailActivityItem*> activityItems() const { return m_activities; }
    QList<ZQSignDetailHeaderView*> headers() const { return m_headers; }

    // A time in seconds since 1970 UTC, in local time as the user's locale writes it.
    static QString localTimeText(int64_t seconds);

protected:
    void initContentView() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;

private:
    ZQSignTaskDetailItem* m_card = nullptr;
    QList<ZQSignDetailHeaderView*> m_headers;
    QList<ZQSignDetailStateItem*> m_states;
    QList<ZQSignDetailActivityItem*> m_activities;
};
