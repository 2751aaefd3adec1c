#pragma once

#include "ai/AIInfoConfig.h"
#include "ai/AIChatRunner.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The input area of the AI panels: the chosen function in a coloured header (a click on it asks
// for the function menu), a text of at most 2,000 characters or a PDF file of at most 10 MB,
// for translation a Text/File switch and the two languages, and Send. Send first checks the
// network; the owner then reads the input through `input()`.
class ZQNAIToolInputView : public QWidget {
    Q_OBJECT
public:
    static inline constexpr int kMaxCharacters = 2000;
    static inline constexpr qint64 kMaxFileBytes = 10LL * 1024 * 1024;
    static inline constexpr int kTipMs = 5000;
    static inline constexpr int kProbeTimeoutMs = 3000;
    // The port of the probe when its setting names a host alone.
    static inline constexpr quint16 kProbePort = 443;
    static inline constexpr int kMinTextHeight = 40;
    static inline constexpr int kMaxTextHeight = 320;

    explicit ZQNAIToolInputView(QWidget* parent = nullptr);

    std::function<void(ZQNAIToolInputView*)> sendHandle;
    std::function<void(ZQNAIToolInputView*)> chooseFileHandle;
    std::function<void(ZQNAIToolInputView*)> chooseCurrentFileHandle;
    std::function<void(ZQNAIToolInputView*)> clickTypeHandle;

    static QStringList sourceLanguages();
    static QStringList targetLanguages();
    // The host Send probes after the network state, read from its setting at each send: "host"
    // or "host:port" (port 443 when none is named); none when the setting is empty or unreadable.
    static std::optional<std::pair<QString, quint16>> probeTarget();
    // The network check before a send: the network state, then the probe of the host within its
    // time limit. Answers on the GUI thread, unless `context` went first.
    static void checkNetwork(QObject* context, std::function<void(bool reachable)> done);
    // The height of the text box for the text at that width: the wrapped text with the box's
    // margin on each side, at least 40 and at most 320.
    static int textBoxHeight(const QString& text, const QFont& font, int width, int margin);
    // The characters as a reader counts them: grapheme clusters, so that an accented letter
    // written in two code points or an emoji with its modifiers is one.
    static qsizetype characterCount(const QString& text);
    // Cuts the text of `edit` to 2,000 such characters.
    static void limitText(QPlainTextEdit* edit);
    // Why a file cannot be taken (not a PDF, over 10 MB), or empty when it can.
    static QString fileRefusal(const QString& path);

    AIConfigType type() const { return m_type; }
    void setType(AIConfigType type);
    QString text() const;
    void setText(const QString& text);
    QString filePath() const { return m_filePath; }
    // Takes the file when it is a PDF of at most 10 MB; otherwise shows the tip for 5 seconds,
    // keeps the file it had and answers false.
    bool takeFile(const QString& path);
    void clearFile();
    bool textMode() const { return m_textMode; }
    void setTextMode(bool textMode);
    QString fromLanguage() const;
    QString toLanguage() const;
    void setLanguages(const QString& from, const QString& to);
    AIToolInput input() const;

    // Parts the panels and tests reach.
    QPlainTextEdit* textEdit() const { return m_text; }
    QLabel* counterLabel() const { return m_counter; }
    QLabel* tipLabel() const { return m_tip; }
    QLabel* titleLabel() const { return m_title; }
    // The tool header: filled with the tool's colour, its icon, white name and down arrow.
    QWidget* typeHeader() const { return m_header; }
    QLabel* typeArrow() const { return m_arrow; }
    // The header's fill and the input frame's border for a tool, from the theme.
    static QColor headerColor(AIConfigType type);
    static QColor borderColor(AIConfigType type);
    QPushButton* sendButton() const { return m_send; }
    QPushButton* textModeButton() const { return m_textButton; }
    QPushButton* fileModeButton() const { return m_fileButton; }

    // Send: the network check, then the owner's handle, then the text is emptied.
    void sendButtonClick();
    void refreshUIs();
    void refreshColors();
    // The chosen file's card: its border runs from the theme's AI orange to its AI purple.
    QWidget* fileCard() const { return m_fileCard; }
    void refreshFileBorder();

signals:
    void sendFinished(bool sent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void textDidChange();
    void refreshStringSize();
    void showTip(const QString& text);
    void sendAfterCheck(bool reachable);

    AIConfigType m_type = AIConfigType::none;
    QString m_filePath;
    bool m_textMode = true;
    QLabel* m_title = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_arrow = nullptr;
    QPushButton* m_textButton = nullptr;
    QPushButton* m_fileButton = nullptr;
    QWidget* m_languageRow = nullptr;
    QComboBox* m_from = nullptr;
    QComboBox* m_to = nullptr;
    QWidget* m_fileRow = nullptr;
    QPushButton* m_chooseFile = nullptr;
    QPushButton* m_currentFile = nullptr;
    QWidget* m_fileCard = nullptr;
    QLabel* m_fileName = nullptr;
    QLabel* m_fileFacts = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_counter = nullptr;
    QLabel* m_tip = nullptr;
    QPushButton* m_send = nullptr;
    QTimer m_tipTimer;
    bool m_cutting = false;
    bool m_checking = false;
};
