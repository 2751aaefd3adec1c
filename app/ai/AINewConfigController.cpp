/*
 * Offers the AI tools in two forms: a panel widget that moves from a list of functions to a chat
 * with an input, and a separate top-level window that places the same kind of chat above its input
 * by hand. Both send through AIChatRunner and read one conversation from AIChatInfoManager, whose
 * change notification brings their controls up to date. Requests that come out of the chat view
 * are posted to the main queue instead of running inside its callback. Confirmation and file
 * dialogs sit behind replaceable function objects, so another answer can stand in for the dialog.
 */
#include "ai/AINewConfigController.h"

#include "ai/AIChatInfoModel.h"
#include "ai/AIChatRunner.h"
#include "ai/AIChatView.h"
#include "ai/AIInfoInputView.h"
#include "ai/AITranslateTipWindowController.h"
#include "ai/AITypeItemChooseView.h"
#include "ai/ZQNAIToolInputView.h"

#include "shell/AppLocalizedString.h"
#include "tools/ZQAppearance.h"

#include "platform/MainQueue.h"
#include "shell/ZQEventManager.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace {

// Drives both the home list and the popup menu, in this order. A function added here also needs a
// case in menuTitle, or its menu entry has no text.
const QList<AIConfigType> kFunctions{AIConfigType::summarize, AIConfigType::rewrite, AIConfigType::proofread,
                                     AIConfigType::translate, AIConfigType::deepThink};

// Returns a reference to the static, so the setter replaces the dialog by assigning through the
// same call that reads it.
AINewConfigController::ClearConfirmer& clearConfirmer()
{
    static AINewConfigController::ClearConfirmer confirmer = [] {
        QMessageBox box(QMessageBox::Warning, QString(),
                        appLocalizedString(QStringLiteral("Do you want to Clear the current session?")));
        box.addButton(appLocalizedString(QStringLiteral("Cancel")), QMessageBox::RejectRole);
        QPushButton* yes = box.addButton(appLocalizedString(QStringLiteral("Yes")), QMessageBox::AcceptRole);
        box.setDefaultButton(yes);
        box.exec();
        // Escape or closing the box counts as the button with the reject role, so only Yes gives
        // true.
        return box.clickedButton() == yes;
    };
    return confirmer;
}

// The default dialog returns an empty string when cancelled, and chooseFile relies on that to
// leave the present file alone.
AINewConfigController::OpenChooser& openChooser()
{
    static AINewConfigController::OpenChooser chooser = [] {
        return QFileDialog::getOpenFileName(nullptr, QString(), QString(), QStringLiteral("PDF (*.pdf *.PDF)"));
    };
    return chooser;
}

// A whole file goes out for translation only once the user has seen how many characters it
// holds and said so; a cancel leaves the answer waiting for another try.
void askThenTranslate(const AIChatInfoModelRef& model)
{
    // The request arrives later, through the main queue, so the state is tested at this point: a
    // model that has moved on since the click opens no tip.
    if (!model || model->chatInfoState != AIChatInfoState::readyToTranslate)
        return;
    AITranslateTipWindowController& tip = AITranslateTipWindowController::currentWC();
    tip.totalChart = model->totalChart;
    tip.actionHandle = [model](AITranslateTipWindowController* controller, bool translate) {
        controller->actionHandle = nullptr;
        controller->window()->close();
        if (translate)
            AIChatRunner::continueTranslate(model);
    };
    tip.showWindow();
}

// Empty until setGuideHook installs something, so callers test it before the call.
std::function<void(QWidget*)>& guideHook()
{
    static std::function<void(QWidget*)> hook;
    return hook;
}

// Read at two moments: when a header is built, to decide whether the guide button shows, and again
// at the click.
std::function<void()>& functionGuideOpener()
{
    static std::function<void()> opener;
    return opener;
}

// Has no default branch, so the compiler can warn when a new function lacks a title; `none` falls
// out to the empty string.
QString menuTitle(AIConfigType type)
{
    switch (type) {
    case AIConfigType::summarize:
        return appLocalizedString(QStringLiteral("Summarize"));
    case AIConfigType::rewrite:
        return appLocalizedString(QStringLiteral("Rewrite"));
    case AIConfigType::proofread:
        return appLocalizedString(QStringLiteral("Proofread"));
    case AIConfigType::translate:
        return appLocalizedString(QStringLiteral("Translate"));
    case AIConfigType::deepThink:
        return appLocalizedString(QStringLiteral("AI DeepThink"));
    case AIConfigType::none:
        break;
    }
    return {};
}

}  // namespace

// --- the function list ---

ZQNAISideBarItemView::ZQNAISideBarItemView(AIConfigType type, QWidget* parent)
    : QPushButton(aiToolTitle(type), parent), m_type(type)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(36);
    refreshColors();
}

// Only the text colour depends on the pointer: the function's own colour while hovered, otherwise
// white on dark or black on light. The background depends on the theme alone.
void ZQNAISideBarItemView::refreshColors()
{
    const bool dark = ZQAppearance::isDarkMode();
    const QColor text = m_hover ? aiToolColor(m_type, dark) : (dark ? QColor(255, 255, 255) : QColor(0, 0, 0));
    const QString sheet = QStringLiteral("QPushButton { text-align: left; padding: 6px 12px; border-radius: 8px; "
                                         "background: %1; color: %2; }")
                              .arg(dark ? QStringLiteral("rgba(255,255,255,20)") : QStringLiteral("rgba(0,0,0,10)"),
                                   text.name());
    // Setting a style sheet makes Qt restyle the widget even when the text is the same, so an
    // unchanged sheet is left in place.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

// The flag has to change before refreshColors, which picks the text colour from it; leaveEvent
// follows the same order.
void ZQNAISideBarItemView::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    m_hover = true;
    refreshColors();
}

void ZQNAISideBarItemView::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    m_hover = false;
    refreshColors();
}

ZQNAIHomeSideBarListView::ZQNAIHomeSideBarListView(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_title->setFont(bold);
    m_subtitle = new QLabel(this);
    m_subtitle->setWordWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    // An item is made for each function, even one that is unavailable now; refresh decides what
    // shows, so availability can change without rebuilding the list.
    for (AIConfigType type : kFunctions) {
        auto* item = new ZQNAISideBarItemView(type, this);
        // The handler is looked up at the click, so the owner may assign tapAITypeAction after
        // construction, as the panel does.
        connect(item, &QPushButton::clicked, this, [this, type] {
            if (tapAITypeAction)
                tapAITypeAction(type);
        });
        m_items.append(item);
        column->addWidget(item);
    }
    column->addStretch();
    refresh();
}

// Also finds an item that is hidden at the moment; a type without an item, such as `none`, gives
// null.
ZQNAISideBarItemView* ZQNAIHomeSideBarListView::itemFor(AIConfigType type) const
{
    for (ZQNAISideBarItemView* item : m_items)
        if (item->type() == type)
            return item;
    return nullptr;
}

// Sets texts, visibility and colours again from their sources, so it serves both the first fill
// and a later theme change.
void ZQNAIHomeSideBarListView::refresh()
{
    m_title->setText(appLocalizedString(QStringLiteral("Hi, I’m")) + QStringLiteral(" AI Robot"));
    m_subtitle->setText(appLocalizedString(QStringLiteral("Now let's read PDF files smarter and more efficiently!")));
    for (ZQNAISideBarItemView* item : m_items) {
        item->setText(aiToolTitle(item->type()));
        item->setVisible(item->type() != AIConfigType::deepThink || aiDeepThinkAvailable());
        item->refreshColors();
    }
}

// --- the header ---

AIHeaderView::AIHeaderView(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 12, 0);
    m_title = new QLabel(appLocalizedString(QStringLiteral("AI Tools")), this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    row->addWidget(m_title);
    row->addStretch();
    // The guide entry opens the function guide window on its page of the AI tools; it shows only
    // in headers made while the app has an opener installed.
    m_guide = new QPushButton(appLocalizedString(QStringLiteral("What‘s New")), this);
    m_guide->setFlat(true);
    m_guide->setVisible(bool(functionGuideOpener()));
    // The opener is tested again because it may have been replaced by an empty one since this
    // button was made visible.
    connect(m_guide, &QPushButton::clicked, this, [] {
        if (functionGuideOpener())
            functionGuideOpener()();
    });
    row->addWidget(m_guide);
    m_clear = new QPushButton(appLocalizedString(QStringLiteral("Clear")), this);
    m_clear->setFlat(true);
    m_clear->setToolTip(appLocalizedString(QStringLiteral("Clear the current session")));
    // Hidden until the host shows it; the panel does so in showChatLayout, once there is a
    // conversation to clear.
    m_clear->hide();
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (clearAllMessageAction)
            clearAllMessageAction();
    });
    row->addWidget(m_clear);
    refreshUI();
}

void AIHeaderView::refreshUI()
{
    // Starts from the label's own palette so that only the text role changes. The alpha values are
    // out of 255: 217 is about 85% white on dark, 166 about 65% black on light.
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, ZQAppearance::isDarkMode() ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 166));
    m_title->setPalette(palette);
}

// --- the panel ---

void AINewConfigController::setClearConfirmer(ClearConfirmer confirmer)
{
    // An empty confirmer counts as a refusal: showClearSessionAlert then leaves the conversation
    // as it is.
    clearConfirmer() = std::move(confirmer);
}

// The chooser is shared by all panels. An empty one makes chooseFile act as if the user had
// cancelled.
void AINewConfigController::setOpenChooser(OpenChooser chooser)
{
    openChooser() = std::move(chooser);
}

void AINewConfigController::setGuideHook(std::function<void(QWidget*)> hook)
{
    guideHook() = std::move(hook);
}

void AINewConfigController::setFunctionGuideOpener(std::function<void()> opener)
{
    functionGuideOpener() = std::move(opener);
}

// Builds the list, chat and input together and later switches between them by showing and hiding.
// The handlers that capture `this` directly belong to child widgets; those that go through the
// main queue use a guarded pointer.
AINewConfigController::AINewConfigController(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);

    m_header = new AIHeaderView(this);
    m_header->clearAllMessageAction = [this] { showClearSessionAlert(); };
    column->addWidget(m_header);

    m_list = new ZQNAIHomeSideBarListView(this);
    m_list->tapAITypeAction = [this](AIConfigType type) { chooseAIFunction(type); };
    column->addWidget(m_list, 1);

    m_chat = new AIChatView(this);
    // A queued block can run after the panel is destroyed; the QPointer is null by then and the
    // block does nothing.
    QPointer<AINewConfigController> self(this);
    // chooseAIFunction reloads the chat view, so it is queued to run once the view's own callback
    // has returned.
    m_chat->chooseConfigHandle = [self](AIChatView*, AIConfigType type) {
        orlo::MainQueue::async([self, type] {
            if (self)
                self->chooseAIFunction(type);
        });
    };
    m_chat->continueAITranslateHandle = [self](AIChatView*, const AIChatInfoModelRef& model) {
        orlo::MainQueue::async([self, model] {
            if (self)
                askThenTranslate(model);
        });
    };
    m_chat->redoHandle = [self](AIChatView*, const AIChatInfoModelRef& model) {
        orlo::MainQueue::async([self, model] {
            if (self)
                AIChatRunner::redo(model);
        });
    };
    column->addWidget(m_chat, 1);

    m_input = new ZQNAIToolInputView(this);
    m_input->sendHandle = [](ZQNAIToolInputView* input) { AIChatRunner::send(input->input()); };
    m_input->chooseFileHandle = [this](ZQNAIToolInputView*) { chooseFile(); };
    m_input->chooseCurrentFileHandle = [](ZQNAIToolInputView* input) {
        input->takeFile(AIChatInfoManager::defaultManager().currentFilePath());
    };
    m_input->clickTypeHandle = [this](ZQNAIToolInputView*) { showAITypeMenu(); };
    auto* inputBox = new QHBoxLayout;
    inputBox->setContentsMargins(16, 0, 16, 0);
    inputBox->addWidget(m_input);
    column->addLayout(inputBox);

    m_menu = new QMenu(this);
    for (AIConfigType type : kFunctions) {
        QAction* action = m_menu->addAction(menuTitle(type));
        // The type travels with the action so that showAITypeMenu can tell which entry to hide
        // without comparing translated titles.
        action->setData(static_cast<int>(type));
        connect(action, &QAction::triggered, this, [this, type] { chooseAIFunction(type); });
    }

    // The conversation belongs to the shared manager, so a new panel may find one under way. It
    // then opens straight on the chat, with the function of the last message; otherwise it starts
    // on the list.
    const QList<AIChatInfoModelRef>& models = AIChatInfoManager::defaultManager().modelsArrM();
    if (models.isEmpty()) {
        m_chat->hide();
        m_input->hide();
        m_header->clearButton()->hide();
    } else {
        showChatLayout();
        m_input->setType(models.last()->aiConfigType);
    }
    // The document that opened the pane is the file until the user picks another.
    if (const QString current = AIChatInfoManager::defaultManager().currentFilePath(); QFileInfo(current).isFile())
        m_input->takeFile(current);
    // Registered after the child widgets exist, because followConversation uses the list, the chat
    // and the input.
    m_observer = orlo::NotificationCenter::defaultCenter().addObserver(
        AIChatInfoChangedNotification, nullptr, [this](const orlo::Notification&) { followConversation(); });
    refreshViewColor();
}

AINewConfigController::~AINewConfigController() = default;

// Runs on each change of the shared conversation, including changes made from the separate window.
void AINewConfigController::followConversation()
{
    const QList<AIChatInfoModelRef>& models = AIChatInfoManager::defaultManager().modelsArrM();
    // isVisibleTo tells whether the list would show if the panel did. Plain isVisible would be
    // false in a hidden panel, which would then miss the switch to the chat.
    if (m_list->isVisibleTo(this) && !models.isEmpty()) {
        showChatLayout();
        // Fills in a function only where none is set, so a message from elsewhere does not replace
        // the user's choice.
        if (m_input->type() == AIConfigType::none)
            m_input->setType(models.last()->aiConfigType);
    }
    m_input->refreshUIs();
}

// Works in one direction: nothing in this class shows the list again, so after a clear the panel
// stays on an empty chat.
void AINewConfigController::showChatLayout()
{
    m_list->hide();
    m_chat->show();
    m_input->show();
    m_header->clearButton()->show();
}

QPushButton* AINewConfigController::clearButton() const
{
    return m_header->clearButton();
}

QPushButton* AINewConfigController::guideButton() const
{
    return m_header->guideButton();
}

void AINewConfigController::chooseAIFunction(AIConfigType type)
{
    if (type == AIConfigType::none)
        return;
    // The list and menu hide this entry when it is unavailable, but the chat view and outside
    // callers reach this method too, so it is refused here as well.
    if (type == AIConfigType::deepThink && !aiDeepThinkAvailable())
        return;
    // Must be worked out before the next steps: showChatLayout makes the input visible and the
    // append fills the conversation, and either would turn it false.
    const bool first = !m_input->isVisibleTo(this) && AIChatInfoManager::defaultManager().modelsArrM().isEmpty();
    showChatLayout();
    m_input->setType(type);
    // Each accepted choice adds an introduction message to the shared conversation, and the chat
    // is reloaded afterwards to show it.
    auto intro = std::make_shared<AIChatInfoModel>();
    intro->aiConfigType = type;
    intro->infoType = AIChatInfoType::introduce;
    AIChatInfoManager::defaultManager().append(intro);
    m_chat->reloadChat();
    // Called last, so the hook receives a panel whose chat layout is already in place.
    if (first && guideHook())
        guideHook()(this);
}

// The function goes first, because the text is meant for the input as set up for that function.
// Translation can also work on a file, so it is switched to text mode before the text goes in.
void AINewConfigController::chooseAIFunctionWithText(AIConfigType type, const QString& text)
{
    chooseAIFunction(type);
    if (type == AIConfigType::translate)
        m_input->setTextMode(true);
    m_input->setText(text);
}

// Entry visibility is set at each opening, since availability may have changed after the menu was
// built.
void AINewConfigController::showAITypeMenu()
{
    for (QAction* action : m_menu->actions())
        action->setVisible(static_cast<AIConfigType>(action->data().toInt()) != AIConfigType::deepThink
                           || aiDeepThinkAvailable());
    // The menu's corner is asked for 16 to the right of the input's left edge and 12 above its
    // top. popup returns at once; the choice arrives through the actions' triggered signal.
    m_menu->popup(m_input->mapToGlobal(QPoint(16, -12)));
}

// No chooser and a cancelled dialog both end as an empty path, which leaves the input unchanged.
void AINewConfigController::chooseFile()
{
    const QString path = openChooser() ? openChooser()() : QString();
    if (!path.isEmpty())
        m_input->takeFile(path);
}

void AINewConfigController::showClearSessionAlert()
{
    if (!clearConfirmer() || !clearConfirmer()())
        return;
    // The data goes first, since the reload draws the chat from the conversation.
    AIChatInfoManager::defaultManager().clearData();
    m_chat->reloadChat();
}

void AINewConfigController::refreshViewColor()
{
    const bool dark = ZQAppearance::isDarkMode();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, dark ? QColor(40, 40, 44) : QColor(250, 250, 252));
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    m_header->refreshUI();
    m_list->refresh();
    m_input->refreshColors();
    m_chat->reloadChat();
}

// Listens for application-wide changes only. refreshViewColor calls setPalette, which raises
// PaletteChange on this same widget, so handling that event here would make the method trigger
// itself.
void AINewConfigController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange)
        refreshViewColor();
}

// --- the window ---

namespace {

// Holds the one window without owning it. The window deletes itself on close, and the QPointer
// then reads null instead of dangling.
QPointer<AINewConfigWindowController>& sharedWindow()
{
    static QPointer<AINewConfigWindowController> window;
    return window;
}

// Separate from the panel's confirmer, so replacing one leaves the other's dialog in place.
AINewConfigWindowController::ClearConfirmer& windowClearConfirmer()
{
    static AINewConfigWindowController::ClearConfirmer confirmer = [] {
        QMessageBox box(QMessageBox::Critical, appLocalizedString(QStringLiteral("Clear session")),
                        appLocalizedString(QStringLiteral("Clear session")));
        box.setInformativeText(appLocalizedString(
            QStringLiteral("All the AI content will be removed. Are you sure you want to clear the session?")));
        QPushButton* clear = box.addButton(appLocalizedString(QStringLiteral("Clear")), QMessageBox::AcceptRole);
        box.addButton(appLocalizedString(QStringLiteral("Cancel")), QMessageBox::RejectRole);
        // Enter confirms the clear; Escape falls to Cancel through its reject role.
        box.setDefaultButton(clear);
        box.exec();
        return box.clickedButton() == clear;
    };
    return confirmer;
}

}  // namespace

AINewConfigWindowController::AINewConfigWindowController() : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(appLocalizedString(QStringLiteral("AI Tools")));
    // The parts are children of this box and have no layout manager; refreshViewUI sets their
    // positions from the box's size.
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("aiContendBox"));
    m_box->setAutoFillBackground(true);

    // The header's own Clear button stays hidden in this window; clearing starts from the row's
    // clearHandle.
    m_header = new AIHeaderView(m_box);

    m_chat = new AIChatView(m_box);
    QPointer<AINewConfigWindowController> self(this);
    m_chat->chooseConfigHandle = [self](AIChatView*, AIConfigType type) {
        orlo::MainQueue::async([self, type] {
            if (self)
                self->chooseAIFunctionWithType(type);
        });
    };
    // Needs only the model, so unlike the choice above it has no guard: the question is still
    // asked if the window closed in the meantime. Redo works the same way.
    m_chat->continueAITranslateHandle = [](AIChatView*, const AIChatInfoModelRef& model) {
        orlo::MainQueue::async([model] { askThenTranslate(model); });
    };
    m_chat->redoHandle = [](AIChatView*, const AIChatInfoModelRef& model) {
        orlo::MainQueue::async([model] { AIChatRunner::redo(model); });
    };

    m_input = new AIInfoInputView(m_box);
    m_input->aiConfigType = AIConfigType::none;
    // The host acts first and may bring its own window forward, so this one is raised after the
    // call, not before.
    m_input->didChooseCurFileHandle = [this](AIInfoInputView*) {
        if (chooseCurFileHandle)
            chooseCurFileHandle(this);
        raise();
        activateWindow();
    };
    m_input->startAIHandle = [this](AIInfoInputView*) { startAIFromInput(); };
    m_input->inputFrameUpdateHandle = [this](AIInfoInputView*, QSizeF size) { inputHeightDidChange(size.height()); };
    m_input->refreshUI();

    m_row = new AITypeItemChooseView(m_box);
    // The row calls this when its buttons have been laid out, which is how refreshViewUI gets its
    // second pass.
    m_row->frameCallback = [self] {
        if (self)
            self->refreshViewUI();
    };
    m_row->chooseTypeHandle = [this](AITypeItemChooseView*, AIConfigType type) { chooseAIFunctionWithType(type); };
    m_row->clearHandle = [this](AITypeItemChooseView*) { showClearSessionAlert(); };

    // A reply, from whichever host sent it, frees the buttons and the input.
    m_observer = orlo::NotificationCenter::defaultCenter().addObserver(
        AIChatInfoChangedNotification, nullptr, [this](const orlo::Notification&) { refreshAfterReply(); });

    setMinimumSize(kWidth, 480);
    resize(kWidth, 640);
    refreshViewUI();
    refreshViewColor();
}

// Gives null when no window is open; use currentWC to create one.
AINewConfigWindowController* AINewConfigWindowController::currentWindowController()
{
    return sharedWindow();
}

// Creates the window on first use and after each close, but does not show it.
AINewConfigWindowController* AINewConfigWindowController::currentWC()
{
    if (!sharedWindow())
        sharedWindow() = new AINewConfigWindowController;
    return sharedWindow();
}

void AINewConfigWindowController::setClearConfirmer(ClearConfirmer confirmer)
{
    windowClearConfirmer() = std::move(confirmer);
}

// Adds the fixed space around the text, by function, and caps the total at 500. A text height of
// 40 gives 136 for summarize, 165 for translate and 112 for the rest. Translate reaches the cap at
// a text height of 375. Without a function the height is 86 whatever the text.
int AINewConfigWindowController::inputHeightFor(AIConfigType type, double inputStringHeight)
{
    double extra = 72;
    switch (type) {
    case AIConfigType::none:
        return 86;
    case AIConfigType::summarize:
        extra = 96;
        break;
    case AIConfigType::translate:
        extra = 125;
        break;
    case AIConfigType::rewrite:
    case AIConfigType::proofread:
    case AIConfigType::deepThink:
        break;
    }
    return int(std::lround(std::min(500.0, inputStringHeight + extra)));
}

void AINewConfigWindowController::refreshViewUI()
{
    // From the bottom up: the input 17 above the bottom edge, the row 8 above the input, and the
    // chat from 66 below the top edge down to 8 above the row.
    const int width = m_box->width();
    const int height = m_box->height();
    m_header->setGeometry(0, 0, width, AIHeaderView::kHeight);
    // With a box 640 high, rewrite and a text height of 40, the input is 112 high and starts at
    // 640 - 17 - 112 = 511. A row 36 high then starts at 467, and the chat gets 467 - 8 - 66 =
    // 393.
    const int inputHeight = inputHeightFor(m_input->aiConfigType, m_inputStringHeight);
    const int inputTop = height - 17 - inputHeight;
    m_input->setGeometry(13, inputTop, 240, inputHeight);
    const int rowHeight = int(std::lround(m_row->viewHeight()));
    const int rowTop = inputTop - 8 - rowHeight;
    // The comparison is what ends the recursion. When the row moves or changes height, this pass
    // stops early and the row's callback starts another; once the geometry matches, the chat is
    // placed. Without that callback the chat would keep its old geometry.
    if (m_row->geometry() != QRect(13, rowTop, 240, rowHeight)) {
        // The row lays its buttons out for its new size and calls back here.
        m_row->setGeometry(13, rowTop, 240, rowHeight);
        m_row->layoutButtons();
        return;
    }
    // The floor of 0 matters in a low window with a tall input: at height 480 with an input of 400
    // and a row of 36, the row starts at 19 and the difference is -55.
    m_chat->setGeometry(0, 66, width, std::max(0, rowTop - 8 - 66));
}

void AINewConfigWindowController::refreshViewColor()
{
    QPalette palette = m_box->palette();
    palette.setColor(QPalette::Window, ZQAppearance::isDarkMode() ? QColor(33, 33, 33) : QColor(255, 255, 255));
    m_box->setPalette(palette);
    m_header->refreshUI();
    m_input->refreshColors();
    m_chat->reloadChat();
    m_row->updateUIThemeColor();
}

// Lines up the right edges, 64 below the top of the given frame. QRect::right() is one less than
// left plus width, hence the + 1: a frame from 100 with width 1000 and a window 300 wide give x =
// 1100 - 300 = 800. Call it before showWindow, which otherwise centres the window.
void AINewConfigWindowController::placeBesideWindow(const QRect& frame)
{
    const QRect own = frameGeometry();
    move(frame.right() + 1 - own.width(), frame.top() + 64);
    didSetOriginFrame = true;
}

void AINewConfigWindowController::showWindow()
{
    show();
    // The screen is left null once a position has been set, which skips the centring; until then
    // each call centres the window again.
    if (const QScreen* screen = didSetOriginFrame ? nullptr : this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    raise();
    activateWindow();
    m_input->configLanguageMenus();
    m_chat->reloadChat();
    m_row->layoutButtons();
    refreshViewUI();
}

// `none` just shows the window, and the selection is then ignored.
void AINewConfigWindowController::showAITypeChooseView(AIConfigType type, const QString& selection)
{
    showWindow();
    if (type == AIConfigType::none)
        return;
    // The text goes in before the function is chosen, so that the count and input height worked
    // out there cover the new text. An empty selection keeps what the input already holds.
    if (!selection.isEmpty())
        setCurrentPDFSelection(selection);
    chooseAIFunctionWithType(type);
}

// Adds no message to the conversation, unlike the panel's chooseAIFunction, and accepts `none`,
// which puts the input back to its state without a function.
void AINewConfigWindowController::chooseAIFunctionWithType(AIConfigType type)
{
    if (type == AIConfigType::deepThink && !aiDeepThinkAvailable())
        return;
    // The type is set first because the calls below read it: updateInputFrame reports a height to
    // inputHeightDidChange, which treats it by type. The closing refreshViewUI applies the new
    // type's height even if the text height is the same.
    m_input->aiConfigType = type;
    m_input->refreshUI();
    m_input->updateTextCount();
    m_input->updateInputFrame();
    refreshViewUI();
}

void AINewConfigWindowController::setCurrentPDFSelection(const QString& text)
{
    m_input->setText(text);
}

// Copies the panel's fields into a separate value before sending, because the input clears what
// was consumed once this handler returns.
void AINewConfigWindowController::startAIFromInput()
{
    AIToolInput input;
    input.type = m_input->aiConfigType;
    input.text = m_input->text();
    input.filePath = m_input->filePath;
    input.fromLanguage = m_input->fromLanguage;
    input.toLanguage = m_input->toLanguage;
    // False only for translation with a file chosen. Translation with an empty path gives true,
    // and so does summarize even when a file is set.
    input.textMode = input.type != AIConfigType::translate || m_input->filePath.isEmpty();
    // Indexed by the numeric value of AIConfigType, so the names must stay in the enum's order. A
    // value beyond the table is sent without being tracked.
    static const char* const kFunctionNames[] = {"", "Summarize", "Rewrite", "Proofread", "Translate", "DeepThink"};
    const auto index = size_t(input.type);
    if (index > 0 && index < std::size(kFunctionNames))
        ZQEventManager::shared().trackEventWithEventName(eventLabel, QStringLiteral("AITools"),
                                                         QString::fromLatin1(kFunctionNames[index]), 2);
    AIChatRunner::send(input);
    refreshViewUI();
    m_row->updateButtonsEnabled();
}

// Stores the text height that refreshViewUI turns into the input's height. Translation with a file
// uses a fixed 40; other functions use at least 40, so 25 becomes 40 and 120 stays 120. Without a
// function the last value is kept.
void AINewConfigWindowController::inputHeightDidChange(double height)
{
    const AIConfigType type = m_input->aiConfigType;
    if (type == AIConfigType::translate && !m_input->filePath.isEmpty())
        m_inputStringHeight = 40;
    else if (type != AIConfigType::none)
        m_inputStringHeight = std::max(40.0, height);
    refreshViewUI();
}

// Buttons and input are both refreshed because either may have been held back while an answer was
// pending.
void AINewConfigWindowController::refreshAfterReply()
{
    m_row->updateButtonsEnabled();
    m_input->refreshUI();
}

void AINewConfigWindowController::showClearSessionAlert()
{
    // With nothing to clear, the user is not asked.
    if (AIChatInfoManager::defaultManager().modelsArrM().isEmpty())
        return;
    if (!windowClearConfirmer() || !windowClearConfirmer()())
        return;
    QPointer<AINewConfigWindowController> self(this);
    // The clear itself does not depend on the window: if it is gone when the block runs, the
    // conversation is still emptied and only the reload is skipped.
    orlo::MainQueue::async([self] {
        AIChatInfoManager::defaultManager().clearData();
        if (self)
            self->m_chat->reloadChat();
    });
}

void AINewConfigWindowController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The box takes the window's new size first, since refreshViewUI measures the box and not the
    // window.
    m_box->setGeometry(rect());
    refreshViewUI();
}

void AINewConfigWindowController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Passing `this` as context ties the delayed call to the window: if it is destroyed within the
    // 300 ms, the call is dropped.
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange)
        QTimer::singleShot(300, this, &AINewConfigWindowController::refreshViewColor);
}

bool AINewConfigWindowController::event(QEvent* event)
{
    // Becoming the active window brings the input's file buttons up to date.
    if (event->type() == QEvent::WindowActivate)
        m_input->refreshUI();
    return QWidget::event(event);
}

void AINewConfigWindowController::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Deletion on close is deferred, so the shared pointer would still name the closing window for
    // a while. Clearing it here makes currentWC build a new window at once instead of returning
    // this one.
    sharedWindow() = nullptr;
}
