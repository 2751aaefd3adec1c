#pragma once

#include "ai/AIChatInfoModel.h"

#include "platform/NotificationCenter.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QRectF>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <optional>

class AIChatTranslateResultItem;

// The colour of a function's tag, in the light or dark look.
QColor aiToolColor(AIConfigType type, bool dark);
// "AI Summarize" ... "AI DeepThink", translated; empty for no function.
QString aiToolTitle(AIConfigType type);
// Whether the DeepThink function is offered: the remote switch, read through the hook the
// application installs; without a hook, or when the switch has no value, it is not.
bool aiDeepThinkAvailable();
void setAIDeepThinkSwitch(std::function<bool()> isOn);

// What a chosen PDF shows on its card: size and page count, read once per file on a worker.
struct AIFileFacts {
    int64_t bytes = 0;
    std::optional<uint64_t> pages;  // none when the file does not open
};
// The facts of the file when known; asks for them on a worker otherwise and posts the
// conversation's change once they came.
std::optional<AIFileFacts> aiFileFacts(const QString& path);
// "2.4 M  |  12 Pages"; only the size when the file does not open.
QString aiFileFactsText(const AIFileFacts& facts);

// The rows of the one conversation. It keeps no copy: every call reads the conversation, and
// each change of the conversation resets the rows.
class AIChatListModel : public QAbstractListModel {
public:
    explicit AIChatListModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    AIChatInfoModelRef messageAt(int row) const;

private:
    orlo::ObserverToken m_observer;
};

// One message laid out for a width: the bubble, its text and its buttons.
struct AIChatItemLayout {
    enum class Button { copy, saveText, savePdf, redo, tool, saveAs };
    struct Hit {
        Button button;
        QRectF rect;
        QString title;
        AIConfigType tool = AIConfigType::none;
        bool enabled = true;
    };
    QRectF bubble;
    QRectF tag;
    QRectF text;
    QString shownText;
    QColor textColor;
    // Parts of the shown text drawn in a colour of their own (an introduction's limit).
    QList<QTextLayout::FormatRange> formats;
    QList<Hit> buttons;
    int height = 0;
};

// Whether the message is a translation answer, of a text or of a file: it has an item of its own.
bool isTranslationAnswer(const AIChatInfoModel& model);

// Draws each kind of message but the translation answers: user texts and files on the right,
// answers on the left with the tag of their function, a pulsing bubble while loading, the reason
// of a failure and the buttons of a finished answer.
class AIChatItemDelegate : public QStyledItemDelegate {
public:
    explicit AIChatItemDelegate(QObject* parent = nullptr);
    static AIChatItemLayout layoutFor(const AIChatInfoModel& model, int width, const QFont& font);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The height of a translation answer's item at a width; the view answers.
    std::function<int(const AIChatInfoModelRef&, int width)> itemHeight;
    // The pulse of the loading bubbles, 0.5 to 1.
    qreal pulse = 1.0;
    // The tile of the tool tip under the pointer: its message and the tool.
    std::pair<QString, AIConfigType> hoveredTile;
    // The tip's tile text: the tool's colour while the pointer is over it and it is enabled, else
    // the layout's ink.
    static QColor tileTextColor(AIConfigType tool, bool hovered, bool enabled, bool dark);
    // The tip card's fill and border.
    static std::pair<QColor, QColor> tipCardColors(bool dark);
};

// The chat of the one conversation, as a list that scrolls to the newest message. Its hosts
// install the handles; the copy and save of answers happen here. A translation answer is shown
// by an item of its own (`AIChatTranslateResultItem`) that lies over its row and keeps its
// state while the answer is in the conversation.
class AIChatView : public QListView {
    Q_OBJECT
public:
    using SaveChooser = std::function<QString(const QString& proposedName, const QString& filter)>;
    using MessagePresenter = std::function<void(const QString& message)>;

    explicit AIChatView(QWidget* parent = nullptr);

    std::function<void(AIChatView*, AIConfigType)> chooseConfigHandle;
    std::function<void(AIChatView*, const AIChatInfoModelRef&)> continueAITranslateHandle;
    std::function<void(AIChatView*, const AIChatInfoModelRef&)> redoHandle;
    // Where save and download ask for a path (tests answer here); empty means cancelled.
    static void setSaveChooser(SaveChooser chooser);
    static QString chooseSavePath(const QString& proposedName, const QString& filter);
    static void setMessagePresenter(MessagePresenter presenter);
    // Tells the user why something failed, through the presenter.
    static void showMessage(const QString& message);
    // Run after an answer was saved as a file; the app marks the saving guide as shown.
    static void setResultSavedHook(std::function<void()> hook);

    AIChatListModel* chatModel() const { return m_model; }
    void reloadChat();
    // The layout of a row as drawn now (tests and clicks).
    AIChatItemLayout layoutOfRow(int row) const;
    // Presses a button of a row, as a click on it does.
    void press(int row, AIChatItemLayout::Button button, AIConfigType tool = AIConfigType::none);

    // The item of a translation answer's row; none for the other rows.
    AIChatTranslateResultItem* translateItem(int row) const;
    // The menu "Save as" opens: plain text (where the answer's kind has it) and PDF.
    QMenu* saveMenu() const { return m_saveMenu; }
    // The notice a copy shows above its button, while it shows.
    QWidget* copyNotice() const { return m_copyNotice; }

    static void copyAnswer(const AIChatInfoModel& model);
    // Writes the answer as UTF-8 text, or as a one-page US Letter PDF through the kit, checked
    // by opening it again; reveals the file and runs the saved hook only when the write
    // succeeded.
    // Plain text is offered for the answers that are prose of their own (summary, rewriting,
    // proofreading); a translation or a long reasoning goes out as PDF only.
    static bool savesAsText(AIConfigType type);
    static bool saveText(const AIChatInfoModel& model, const QString& path);
    static bool savePdf(const AIChatInfoModel& model, const QString& path);
    // The proposed name of a translated file: "Report_download.pdf" for "Report.pdf".
    static QString downloadName(const QString& sourcePath);

    // The tool tile under a point of the viewport, lit as the pointer moves there.
    void hoverAt(const QPoint& viewportPoint);
    std::pair<QString, AIConfigType> hoveredTile() const { return m_delegate->hoveredTile; }

    void doItemsLayout() override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updatePulse();
    void showSaveMenu(int row);
    // Over `button`, in the viewport's coordinates.
    void showCopyNotice(const QRectF& button);
    // Makes the items of the translation answers, fills them from their messages and drops those
    // whose message has gone.
    void syncTranslateItems();
    AIChatTranslateResultItem* makeTranslateItem(const AIChatInfoModelRef& model);
    void fillTranslateItem(AIChatTranslateResultItem& item) const;
    void placeTranslateItems();

    AIChatListModel* m_model = nullptr;
    AIChatItemDelegate* m_delegate = nullptr;
    QMenu* m_saveMenu = nullptr;
    QTimer m_pulse;
    int m_pulseStep = 0;
    QPointer<QWidget> m_copyNotice;
    // By message: copies of a message can share its identifier.
    QHash<const AIChatInfoModel*, QPointer<AIChatTranslateResultItem>> m_translateItems;
};
