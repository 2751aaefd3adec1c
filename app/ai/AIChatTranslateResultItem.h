#pragma once

#include "ai/AIChatInfoModel.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class LeftTopRoundedRectView;
class QLabel;
class QMenu;
class QPushButton;
class ZQBox;
class ZQButton;

// One translation answer of the AI chat: a loading look (with Cancel while a file translation
// runs), the confirmation before a document is translated, the translated text with its source
// and target language, or the translated file with its download. It asks the AI for nothing
// itself: start, cancel, translate again and copy go to its lister through the handles; the
// language menus and the swap, saving the text and downloading the file it does itself. Which
// content shows and the texts of the answer are the lister's to set.
class AIChatTranslateResultItem : public QWidget {
    Q_OBJECT
public:
    enum class Content { loading, confirmation, resultText, resultFile };

    explicit AIChatTranslateResultItem(QWidget* parent = nullptr);
    ~AIChatTranslateResultItem() override;

    QWidget* contendView = nullptr;
    QWidget* loadingContendView = nullptr;
    QLabel* loadingIndicator = nullptr;
    LeftTopRoundedRectView* loadingCornerView = nullptr;
    // A running file translation is called off from here.
    QPushButton* loadingCancelBtn = nullptr;
    QWidget* infoContendView = nullptr;
    LeftTopRoundedRectView* infoCornerView = nullptr;
    QLabel* configTypeTitleLabel = nullptr;
    QWidget* confrimContendView = nullptr;
    ZQBox* titleBox = nullptr;
    QLabel* charactersLabel = nullptr;
    QPushButton* cancelBtn = nullptr;
    QPushButton* confirmBtn = nullptr;
    QWidget* resultContendView = nullptr;
    QLabel* resultLabel = nullptr;
    QWidget* languageChooseView = nullptr;
    QWidget* fromLanguageView = nullptr;
    QWidget* toLanguageView = nullptr;
    QLabel* fromLanguageLabel = nullptr;
    QLabel* toLanguageLabel = nullptr;
    QPushButton* fromLanguageBtn = nullptr;
    QPushButton* toLanguageBtn = nullptr;
    ZQButton* languageChangeBtn = nullptr;
    ZQButton* reWriteBtn = nullptr;
    ZQButton* resultCopyBtn = nullptr;
    ZQButton* resultSaveBtn = nullptr;
    QLabel* sepImage1 = nullptr;
    QLabel* sepImage2 = nullptr;
    QWidget* resultFileView = nullptr;
    QLabel* resultFileNameLabel = nullptr;
    QLabel* resultFileSIzeLabel = nullptr;
    QPushButton* resultFileDownloadBtn = nullptr;
    QWidget* downloadProgressView = nullptr;
    QWidget* downloadInView = nullptr;

    AIChatInfoModelRef chatInfoModel;
    // The text shown is the reason the answer did not come: it reads in the error colour.
    bool showsFailure = false;
    // The languages the menus show; "Automatic" and "English" once set up when none was given.
    QString fromLanguage;
    QString toLanguage;
    std::function<void(AIChatTranslateResultItem*)> cancelAIHandle;
    std::function<void(AIChatTranslateResultItem*)> startAIHandle;
    std::function<void(AIChatTranslateResultItem*, const AIChatInfoModelRef&)> redoHandle;
    std::function<void(AIChatTranslateResultItem*, const AIChatInfoModelRef&)> copyHandle;

    void showContent(Content content);
    Content content() const { return m_content; }
    // The menus of the two language fields and the "Save as" menu (tests trigger their entries).
    QMenu* fromLanguageMenu() const { return m_fromMenu; }
    QMenu* toLanguageMenu() const { return m_toMenu; }
    QMenu* saveMenu() const { return m_saveMenu; }
    bool isDownloading() const { return m_downloadTick.isActive(); }

    void confirmCancelAction();
    void confirmStartAction();
    void chooseLanguageAction(QObject* sender);
    void menuItemClick(QAction* item);
    void languageChangeAction();
    void redoAction();
    void copyAction();
    void saveAsAction();
    void saveAsTextItemClicked();
    void saveAsPDFItemClicked();
    void emptyItemClicked() {}
    void fileDownloadAction();
    void setupLanguageMenus();
    void updateUIThemeColor();
    // The languages shown in the two labels.
    void showLanguages();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void downloadFinished();

    Content m_content = Content::loading;
    QMenu* m_fromMenu = nullptr;
    QMenu* m_toMenu = nullptr;
    QMenu* m_saveMenu = nullptr;
    QTimer m_downloadTick;
};
