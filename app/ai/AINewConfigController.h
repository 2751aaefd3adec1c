#pragma once

#include "ai/AIInfoConfig.h"

#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

class AIChatView;
class AIInfoInputView;
class AITypeItemChooseView;
class QLabel;
class QMenu;
class ZQNAIToolInputView;

// The strip at the top of the AI panels: the title, the "What‘s New" entry while the app has a
// function guide to open, and a clear button that its host shows when there is something to
// clear.
class AIHeaderView : public QWidget {
public:
    static inline constexpr int kHeight = 40;
    explicit AIHeaderView(QWidget* parent = nullptr);
    std::function<void()> clearAllMessageAction;
    QLabel* titleLabel() const { return m_title; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* guideButton() const { return m_guide; }
    void refreshUI();

private:
    QLabel* m_title = nullptr;
    QPushButton* m_guide = nullptr;
    QPushButton* m_clear = nullptr;
};

// One entry of the function list: an icon-less tile with the function's name, lit in the
// function's colour while the pointer is over it.
class ZQNAISideBarItemView : public QPushButton {
public:
    ZQNAISideBarItemView(AIConfigType type, QWidget* parent = nullptr);
    AIConfigType type() const { return m_type; }
    void refreshColors();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    AIConfigType m_type;
    bool m_hover = false;
};

// The greeting and the five functions, shown while the panel has no conversation.
class ZQNAIHomeSideBarListView : public QWidget {
public:
    explicit ZQNAIHomeSideBarListView(QWidget* parent = nullptr);
    std::function<void(AIConfigType)> tapAITypeAction;
    ZQNAISideBarItemView* itemFor(AIConfigType type) const;
    void refresh();

private:
    QList<ZQNAISideBarItemView*> m_items;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
};

// The AI pane of a document's sidebar, and the content of the AI tools window: the header with
// the clear action, the chat of the one conversation (or the function list while there is
// none), and the input. Sending runs the function through `AIChatRunner`.
class AINewConfigController : public QWidget {
    Q_OBJECT
public:
    // Asks before the conversation is emptied; tests answer here.
    using ClearConfirmer = std::function<bool()>;
    using OpenChooser = std::function<QString()>;

    explicit AINewConfigController(QWidget* parent = nullptr);
    ~AINewConfigController() override;

    static void setClearConfirmer(ClearConfirmer confirmer);
    static void setOpenChooser(OpenChooser chooser);
    // The one-time guide card of the AI tools, shown when a function is chosen the first time;
    // the guides install it.
    static void setGuideHook(std::function<void(QWidget* host)> hook);
    // Opens the function guide window from the headers' guide entry, in the panels and the AI
    // tools window; the entry shows only in headers made while an opener is set.
    static void setFunctionGuideOpener(std::function<void()> opener);

    AIChatView* chatView() const { return m_chat; }
    ZQNAIToolInputView* inputView() const { return m_input; }
    ZQNAIHomeSideBarListView* functionList() const { return m_list; }
    QPushButton* clearButton() const;
    QPushButton* guideButton() const;
    QMenu* typeMenu() const { return m_menu; }

    void chooseAIFunction(AIConfigType type);
    // The page menu's hand-over: the function with the selected text as its input.
    void chooseAIFunctionWithText(AIConfigType type, const QString& text);
    void showAITypeMenu();
    void chooseFile();
    void showClearSessionAlert();
    void refreshViewColor();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showChatLayout();
    void followConversation();

    AIHeaderView* m_header = nullptr;
    AIChatView* m_chat = nullptr;
    ZQNAIToolInputView* m_input = nullptr;
    ZQNAIHomeSideBarListView* m_list = nullptr;
    QMenu* m_menu = nullptr;
    orlo::ObserverToken m_observer;
};

// The one AI tools window of the application over the same conversation: from the top the header,
// the chat, the row of function buttons and the input, laid out again whenever the input changes
// height.
class AINewConfigWindowController : public QWidget {
public:
    static inline constexpr int kWidth = 266;
    using ClearConfirmer = std::function<bool()>;

    static AINewConfigWindowController* currentWindowController();
    static AINewConfigWindowController* currentWC();
    // Asks before the conversation is emptied from the row's close button; tests answer here.
    static void setClearConfirmer(ClearConfirmer confirmer);

    AIHeaderView* headerView() const { return m_header; }
    AIChatView* chatView() const { return m_chat; }
    AITypeItemChooseView* typeItemView() const { return m_row; }
    AIInfoInputView* inputView() const { return m_input; }
    QWidget* contendBox() const { return m_box; }
    double inputStringHeight() const { return m_inputStringHeight; }

    // Run when the input asks for the current document, before it takes the file; the opener
    // installs it (a document with unsaved changes hands over a saved copy).
    std::function<void(AINewConfigWindowController*)> chooseCurFileHandle;
    // Set once the window has been placed beside a document window; it is centred on the screen
    // until then.
    bool didSetOriginFrame = false;
    // The name of the usage event the window records when the user starts a function: its
    // opener's ("AITools_Tbr" from the document's toolbar). None is recorded without one.
    QString eventLabel;
    // Beside the document window of `frame`: flush with its right edge, its top 64 points below
    // the document window's.
    void placeBesideWindow(const QRect& frame);

    // Shows the window, with the function chosen and the selection as its text.
    void showAITypeChooseView(AIConfigType type, const QString& selection = QString());
    void showWindow();
    void chooseAIFunctionWithType(AIConfigType type);
    void setCurrentPDFSelection(const QString& text);
    void refreshViewUI();
    void refreshViewColor();
    void showClearSessionAlert();
    // The input's function's height: 86 for none; summary 96, translation 125 and the others 72
    // above the measured text; never above 500.
    static int inputHeightFor(AIConfigType type, double inputStringHeight);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    AINewConfigWindowController();
    void startAIFromInput();
    void inputHeightDidChange(double height);
    void refreshAfterReply();

    QWidget* m_box = nullptr;
    AIHeaderView* m_header = nullptr;
    AIChatView* m_chat = nullptr;
    AITypeItemChooseView* m_row = nullptr;
    AIInfoInputView* m_input = nullptr;
    double m_inputStringHeight = 40;
    orlo::ObserverToken m_observer;
};
