#pragma once

#include "widgets/base/ZQAppearanceHooks.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class ComponentButton;
struct ZQMemberTokenModel;

// The business services the home tab presents, in display order.
enum class OrloGuideType : int { AdminConsole = 0, Onpremise = 1, SSO = 2, MultipleInstall = 3, CustomSolutions = 4, BusinessFeature = 5 };
std::optional<OrloGuideType> orloGuideTypeFromRaw(int raw);

class HomeOrloGuideModel {
public:
    explicit HomeOrloGuideModel(std::optional<OrloGuideType> type) : type(type) {}
    std::optional<OrloGuideType> type;
    QImage iconImage() const;
    // The card's texts as keys of the language tables; empty without a type.
    QString titleKey() const;
    QString subtitleKey() const;
};

// One service card: icon, title, description and an action with an arrow. A click opens the
// service's page, the admin console or a mail to the sales team, and records a usage event.
class HomeOrloGuideItem : public QWidget {
    Q_OBJECT
public:
    explicit HomeOrloGuideItem(QWidget* parent = nullptr);

    QWidget* contendView = nullptr;
    QLabel* iconImageview = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    ComponentButton* actionButton = nullptr;
    std::function<void(bool entered)> moveCallback;
    std::optional<HomeOrloGuideModel> model;

    // The sales team's address; the setting "ZQSalesContactEmailKey" names another.
    static QString salesContactAddress();
    // Asks the account layer for a web sign-in token (tests answer it).
    using TokenRequest = std::function<void(std::function<void(bool, const std::optional<ZQMemberTokenModel>&)>)>;
    static void setTokenRequest(TokenRequest request);

    void reloadData();
    void updateColors();
    void clickAction();
    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovered(bool entered);
    bool m_hovered = false;
};

class HomeOrloGuideManager {
public:
    QPointer<QTimer> timer;
    bool autoStartTimer = true;
};

class OrloGuideScrollView : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// The "Business Service" strip of the home tab: six service cards in a horizontal row that pages
// on by itself every 10 seconds and on its arrows, wrapping at both ends; it rests while the
// pointer is over a card.
class HomeOrloGuide : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kCardSize{276, 208};
    static constexpr int kSpacing = 8;
    static constexpr int kInterval = 10000;

    explicit HomeOrloGuide(QWidget* parent = nullptr);
    ~HomeOrloGuide() override;

    QLabel* titleLabel = nullptr;
    ComponentButton* nextButton = nullptr;
    ComponentButton* previousButton = nullptr;
    OrloGuideScrollView* scrollView = nullptr;
    QWidget* collectionView = nullptr;
    QList<HomeOrloGuideModel> data;
    HomeOrloGuideManager manager;
    bool isItemMouseEnter = false;

    void reloadData();
    void setUpTimer();
    void timerInvalidate();
    void animate();
    void showOrHideContentWithShow(bool show);
    int pageCount();
    int currentPage();
    void nextPage();
    void previousPage();
    void buttonAction(ComponentButton* sender);
    void updateTitle();
    const QList<HomeOrloGuideItem*>& items() const { return m_items; }
    // The offset the last page move went to (the animation's end).
    int targetOffset() const { return m_target; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void moveTo(int offset);
    void layoutParts();
    QList<HomeOrloGuideItem*> m_items;
    int m_target = 0;
    ZQAppearanceHooks m_hooks;
};
