#pragma once

#include "ai/AIInfoConfig.h"

#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The input of the AI tools window: one layout per function, a text of at most 2,000 characters
// or a PDF file of at most 10 MB, for translation the source and target languages, and Start.
// It sends nothing itself: Start checks the network and hands the panel to `startAIHandle`,
// which reads the function, file, text and languages; the panel then clears what was consumed.
// It measures its input for the window's layout and reports it through `inputFrameUpdateHandle`.
class AIInfoInputView : public QWidget {
    Q_OBJECT
public:
    using OpenChooser = std::function<QString()>;

    static inline constexpr int kMaxCharacters = 2000;
    static inline constexpr qint64 kMaxFileBytes = 10LL * 1024 * 1024;
    static inline constexpr int kTipMs = 5000;

    explicit AIInfoInputView(QWidget* parent = nullptr);

    // Asks for a PDF to take ("Choose"); tests answer here. Empty means cancelled.
    static void setOpenChooser(OpenChooser chooser);
    // The limit tip of a function, shown while the pointer is over the tip button.
    static QString limitTip(AIConfigType type);

    AIConfigType aiConfigType = AIConfigType::none;
    QString filePath;
    QString fromLanguage;
    QString toLanguage;
    std::function<void(AIInfoInputView*)> startAIHandle;
    std::function<void(AIInfoInputView*, QSizeF)> inputFrameUpdateHandle;
    // Asked first by "Current File": the window comes forward and prepares the open document.
    std::function<void(AIInfoInputView*)> didChooseCurFileHandle;

    QString text() const;
    void setText(const QString& text);

    void refreshUI();
    void refreshColors();
    void updateTextCount();
    void updateInputFrame();
    void configLanguageMenus();

    // The actions of the panel's controls.
    void chooseCurFileAction();
    void summaryUploadAction();
    // Takes the file when it is a PDF of at most 10 MB; otherwise shows the size tip for
    // 5 seconds and leaves no file. Either way the text is emptied.
    bool takeFile(const QString& path);
    void removeChooseFile();
    void clearInputStringAction();
    void chooseLanguage(bool target, const QString& name);
    void languageChangeAction();
    void startAIAction();
    void showLimitTip(bool show);

    // Parts the window and tests reach.
    QLabel* emptyTipLabel() const { return m_emptyTip; }
    QWidget* infoContendView() const { return m_working; }
    QLabel* titleLabel() const { return m_title; }
    QPushButton* titleTipButton() const { return m_tipButton; }
    QPushButton* stringClearButton() const { return m_clear; }
    QWidget* chooseFileButtonView() const { return m_fileButtons; }
    QPushButton* chooseCurFileButton() const { return m_currentFile; }
    QPushButton* chooseFileButton() const { return m_chooseFile; }
    QLabel* fileSizeTipLabel() const { return m_sizeTip; }
    QLabel* placeholderLabel() const { return m_placeholder; }
    QWidget* fileInfoView() const { return m_fileCard; }
    QLabel* fileNameLabel() const { return m_fileName; }
    QLabel* fileSizeLabel() const { return m_fileSize; }
    QLabel* filePageCountLabel() const { return m_filePages; }
    QPushButton* removeFileButton() const { return m_removeFile; }
    QPlainTextEdit* textView() const { return m_text; }
    QLabel* inputTextCountLabel() const { return m_counter; }
    QWidget* translateConfigView() const { return m_languages; }
    QPushButton* fromLanguageButton() const { return m_fromButton; }
    QPushButton* toLanguageButton() const { return m_toButton; }
    QMenu* fromLanguageMenu() const { return m_fromMenu; }
    QMenu* toLanguageMenu() const { return m_toMenu; }
    QPushButton* startButton() const { return m_start; }
    // The limit tip while it shows, else null.
    QLabel* limitTipView() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void textDidChange();
    void fillFileCard();
    void hideSizeTip();
    void setHovered(bool hovered);
    void showLanguages();
    void startAfterCheck(bool reachable);

    QLabel* m_emptyTip = nullptr;
    QWidget* m_working = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_tipButton = nullptr;
    QPushButton* m_clear = nullptr;
    QWidget* m_languages = nullptr;
    QPushButton* m_fromButton = nullptr;
    QPushButton* m_swap = nullptr;
    QPushButton* m_toButton = nullptr;
    QMenu* m_fromMenu = nullptr;
    QMenu* m_toMenu = nullptr;
    QWidget* m_fileButtons = nullptr;
    QPushButton* m_currentFile = nullptr;
    QPushButton* m_chooseFile = nullptr;
    QLabel* m_sizeTip = nullptr;
    QLabel* m_placeholder = nullptr;
    QWidget* m_fileCard = nullptr;
    QLabel* m_fileName = nullptr;
    QLabel* m_fileSize = nullptr;
    QLabel* m_filePages = nullptr;
    QPushButton* m_removeFile = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_counter = nullptr;
    QPushButton* m_start = nullptr;
    QPointer<QLabel> m_limitTip;
    QTimer m_sizeTipTimer;
    bool m_hovered = false;
    bool m_cutting = false;
    bool m_checking = false;
    orlo::ObserverToken m_observer;
};
