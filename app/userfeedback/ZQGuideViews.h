#pragma once

#include "userfeedback/ZQGuideInfo.h"

#include "platform/NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <array>
#include <functional>

class ComponentButton;
class ComponentSwitch;
class ComponentToolTipsHelp;
class QLabel;
class QMouseEvent;
class QTextBrowser;
class ZQTranslateRectView;

// The backdrop of the guide window: every guide view lies on it. It paints itself almost clear
// (white at alpha 0.01), so that its whole area takes the clicks; a press outside every card
// marked with `markCard` dismisses the guide.
class ZQGuideCoverView : public QWidget {
public:
    explicit ZQGuideCoverView(QWidget* parent = nullptr);

    // Marks the box a guide shows its text in: presses on it and its children stay with it.
    static void markCard(QWidget* card);
    static bool isCard(const QWidget* widget);
    // Whether `point` (in the cover's coordinates) falls on a marked card.
    bool isOnCard(const QPoint& point) const;

    std::function<void()> pressedOutside;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The tour of the document window after the first document opens: the window dimmed with four
// cut-outs (page display tools, main toolbar, customisable tools, the sidebar's navigation) and
// a callout for each, with "Get Started" at the bottom.
class ZQOpenFileGuidePanel : public QWidget {
public:
    explicit ZQOpenFileGuidePanel(QWidget* parent = nullptr);

    ZQTranslateRectView* baseView = nullptr;
    QWidget* leftTopView = nullptr;
    QLabel* leftTopLabel = nullptr;
    QWidget* topCenterView = nullptr;
    QLabel* topCenterLabel = nullptr;
    QLabel* topCenterSubLabel = nullptr;
    QWidget* rightTopView = nullptr;
    QLabel* rightTopLabel = nullptr;
    QLabel* rightTopSubLabel = nullptr;
    QWidget* leftBottomView = nullptr;
    QLabel* leftBottomLabel = nullptr;
    QLabel* leftBottomSubLabel = nullptr;
    QWidget* getStartView = nullptr;
    QLabel* getStartLabel = nullptr;
    ComponentButton* getStartButton = nullptr;
    std::array<QWidget*, 4> circleViews{};
    std::array<QWidget*, 4> lineViews{};

    // The cut-outs, in the panel's coordinates: top left, top centre, top right, bottom left.
    QList<QRectF> targetRects{QRectF()};
    std::function<void(ZQOpenFileGuidePanel*, int action)> clickHandle;

    void setupUI();
    void cancelButtonAction();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
};

// The guide of the floating annotation toolbar: two switches that change its settings at once,
// a sentence whose link opens the settings window on its page-display pane, and "Got it".
class ZQPopupGuideView : public QWidget {
public:
    explicit ZQPopupGuideView(QWidget* parent = nullptr);

    QWidget* shadowView = nullptr;
    QWidget* infoContendView = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    ComponentSwitch* autoExpandPropertyPanelCheckbox = nullptr;
    ComponentSwitch* showQuickCheckbox = nullptr;
    QLabel* autoExpandTextFiled = nullptr;
    QLabel* showQuickTextFiled = nullptr;
    ComponentToolTipsHelp* autoExpandTooltip = nullptr;
    QTextBrowser* settingsTextView = nullptr;
    ComponentButton* cancelButton = nullptr;
    QRectF targetRect;
    std::function<void(ZQPopupGuideView*, int action)> clickHandle;
    // Opens the settings on the page-display pane; the settings window when unset.
    static void setSettingsOpener(std::function<void()> opener);

    void setupUI();
    void propertyPanelAction(ComponentSwitch* sender);
    void cancelButtonAction();
    // The link of the sentence: "Settings" opens the settings and answers true.
    bool clickedOnLink(const QString& link);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The family of one-ring cards: a ring over the target control and a box with a title, a
// description and one button that dismisses the guide.
class ZQGuideCardView : public QWidget {
public:
    struct Look {
        double boxBorderWidth;
        const char* boxBorderToken;
        const char* boxBackgroundToken;
        double ringRadius;
        bool textButton;
    };

    ZQGuideCardView(const Look& look, QWidget* parent);

    QWidget* contendView = nullptr;
    QWidget* circleView = nullptr;
    QWidget* shadowView = nullptr;
    QWidget* infoContendView = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    QLabel* iconImage = nullptr;
    ComponentButton* cancelButton = nullptr;
    // A second button beside "Got it" on the cards that offer one ("Try it").
    ComponentButton* doneButton = nullptr;
    // The close cross of a card whose text button acts: it puts the guide away with the cancel
    // action.
    ComponentButton* closeButton = nullptr;
    QRectF targetRect;
    std::function<void(ZQGuideCardView*, int action)> clickHandle;

    // The ring's constraints as the last set-up left them.
    double circleViewXConst = 0;
    double circleViewYConst = 0;
    double circleViewWidthConst = 44;
    // A ring narrower than its target stands centred over it.
    double targetWidth = 0;

    void setupUI();
    void cancelButtonAction();
    void continueButtonAction();

protected:
    // The card's title and description.
    virtual std::pair<QString, QString> texts() const = 0;
    // The card's picture; empty keeps the one it shows.
    virtual QString pictureName() const { return QString(); }
    // The title of the text button of a card that has one.
    virtual QString buttonTitle() const;
    // Gives the card a close cross of its own, beside its title.
    void addCloseButton();
    // The ring's constraints from the target.
    virtual void placeRing() = 0;
    // The font and colour tokens of the title.
    virtual std::pair<const char*, const char*> titleStyle() const { return {"mac/body-m-medium", "colorText/1"}; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    Look m_look;
};

// Digital signatures (type 17) and document compare (type 18).
class ZQCompareGuideView : public ZQGuideCardView {
public:
    explicit ZQCompareGuideView(QWidget* parent = nullptr);
    int64_t type = 0;

protected:
    std::pair<QString, QString> texts() const override;
    QString pictureName() const override;
    void placeRing() override;
};

// The content-editing tools (type 14): the ring spans the target's width.
class ZQEditGuideView : public ZQGuideCardView {
public:
    explicit ZQEditGuideView(QWidget* parent = nullptr);

protected:
    std::pair<QString, QString> texts() const override;
    void placeRing() override;
};

// The AI tools (type 13): the ring stands 5 above the target's top; "Got it" ends the guide,
// "Try it" ends it with the continue action.
class ZQAIIconGuideView : public ZQGuideCardView {
public:
    explicit ZQAIIconGuideView(QWidget* parent = nullptr);

protected:
    std::pair<QString, QString> texts() const override;
    void placeRing() override;
    std::pair<const char*, const char*> titleStyle() const override;
};

// The AI tools item of the Tools toolbar (type 6): the ring over the item, a close cross, and
// one button that opens the AI pane; it goes by itself after a few seconds.
class ZQAIToolsItemGuideView : public ZQGuideCardView {
public:
    explicit ZQAIToolsItemGuideView(QWidget* parent = nullptr);

protected:
    std::pair<QString, QString> texts() const override;
    QString buttonTitle() const override;
    void placeRing() override;
    std::pair<const char*, const char*> titleStyle() const override;
};

// Custom colours in a property panel (type 12).
class ZQCustomColorGuideView : public ZQGuideCardView {
public:
    explicit ZQCustomColorGuideView(QWidget* parent = nullptr);

protected:
    std::pair<QString, QString> texts() const override;
    void placeRing() override;
};

// The converter's introduction (type 11): a picture, a heading, three lines on what the
// converter does and "Got it" (the cancel action), on a rounded panel with a soft shadow. It
// holds no document state; an appearance change re-applies its look 0.3 s later.
class ZQConvertGuideView : public QWidget {
public:
    static constexpr int kThemeDelayMs = 300;

    explicit ZQConvertGuideView(QWidget* parent = nullptr);
    ~ZQConvertGuideView() override;

    QWidget* contendView = nullptr;
    QWidget* tipInfoView = nullptr;
    QWidget* shadowView = nullptr;
    QLabel* iconImage = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    QLabel* subTitleLabel2 = nullptr;
    QLabel* subTitleLabel3 = nullptr;
    ComponentButton* cancelButton = nullptr;
    double cancelBtnRightConst = 0;
    double cancelBtnWidthConst = 0;
    double subTtileTopConst = 0;
    std::function<void(ZQConvertGuideView*, int action)> clickHandle;

    void setupUI();
    void cancelButtonAction();
    void themeChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    orlo::ObserverToken m_themeObserver;
};
