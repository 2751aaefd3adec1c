/*
 * Shows one translation answer as a chat row with four pages: loading, confirmation, translated
 * text and translated file. The constructor builds all the pages once, and showContent then only
 * switches which of them is visible. Cancel, Translate, Redo and Copy are passed to the host
 * through handles, while saving and downloading are carried out here with the help of AIChatView
 * and the request manager. The chosen languages live in fromLanguage and toLanguage and reach the
 * model only on Redo. Colours are set in one place, updateUIThemeColor, which runs again on resize
 * and on palette changes.
 */
#include "ai/AIChatTranslateResultItem.h"

#include "ai/AIChatView.h"
#include "ai/ZQAIRequestServerManager.h"
#include "ai/ZQNAIToolInputView.h"

#include "shell/AppLocalizedString.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQTools.h"
#include "widgets/ZQButtons.h"
#include "widgets/ZQGradientViews.h"
#include "widgets/ZQHoverViews.h"

#include "platform/MainQueue.h"

#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The download bar grows by one pixel per tick, so by about ten pixels a second.
constexpr int kTickMs = 100;
// Menu items are numbered upwards from their base: 1000, 1001 and so on for sources, 3000, 3001
// and so on for targets. menuItemClick tells the menus apart by these numbers, so the source menu
// must stay below 1000 entries.
constexpr int kSourceTagBase = 1000;
constexpr int kTargetTagBase = 3000;
// Tags below this one are the source menu's.
constexpr int kTargetTagFloor = 2000;

// The sizes are the design's points, which it draws one to a pixel.
QFont namedFont(const QString& family, int size, bool semibold = false)
{
    // Falls back to the system's general font when the family is not installed. The weight is set
    // separately, so a semibold title stays semibold in the fallback font too.
    QFont font = QFontDatabase::families().contains(family) ? QFont(family) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(size);
    if (semibold)
        font.setWeight(QFont::DemiBold);
    return font;
}

QFont regular13() { return namedFont(QStringLiteral("SFProText-Regular"), 13); }

// Writes the alpha first, as #AARRGGBB, so translucent colours survive in a style sheet: black
// with alpha 217 becomes #d9000000.
QString css(const QColor& color) { return color.name(QColor::HexArgb); }

// A label that wraps gets taller as it gets narrower, which is why the item answers
// heightForWidth.
QLabel* wrapped(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(regular13());
    return label;
}

// The title is the key for the localized string, so callers pass it untranslated.
ZQButton* textButton(const QString& title, QWidget* parent)
{
    auto* button = new ZQButton(parent);
    button->setText(appLocalizedString(title));
    button->setToolTip(appLocalizedString(title));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Has no colour of its own; updateUIThemeColor gives it the border colour of the moment.
QLabel* separator(QWidget* parent)
{
    auto* line = new QLabel(parent);
    line->setFixedSize(1, 12);
    line->setAutoFillBackground(true);
    return line;
}

// A rounded field that shows a language and opens its menu.
QWidget* languageField(QWidget* parent, QLabel*& label, QPushButton*& button)
{
    // The two references are set to the parts made here, so the caller's members point into the
    // field, which owns them as their parent. The label takes the spare width and the button keeps
    // its 18 pixels.
    auto* field = new QWidget(parent);
    field->setAttribute(Qt::WA_StyledBackground, true);
    auto* row = new QHBoxLayout(field);
    row->setContentsMargins(6, 2, 2, 2);
    row->setSpacing(2);
    label = new QLabel(field);
    label->setFont(regular13());
    button = new QPushButton(QStringLiteral("▾"), field);
    button->setFlat(true);
    button->setFixedWidth(18);
    button->setCursor(Qt::PointingHandCursor);
    row->addWidget(label, 1);
    row->addWidget(button);
    return field;
}

}  // namespace

// The three answer pages are children of infoContendView and share its bubble and hashtag; the
// loading page has a bubble of its own beside it.
AIChatTranslateResultItem::AIChatTranslateResultItem(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 4, 40, 4);
    contendView = new QWidget(this);
    outer->addWidget(contendView);
    auto* content = new QVBoxLayout(contendView);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);

    // Loading: the indicator and what is under way, Cancel for a file translation.
    loadingContendView = new QWidget(contendView);
    // The corner view is in no layout. It gets its size from eventFilter, which is why the filter
    // is installed on the bubble it belongs to.
    loadingCornerView = new LeftTopRoundedRectView(loadingContendView);
    auto* loading = new QHBoxLayout(loadingContendView);
    loading->setContentsMargins(12, 10, 12, 10);
    loadingIndicator = new QLabel(loadingContendView);
    loadingIndicator->setFont(regular13());
    loadingCancelBtn = new QPushButton(appLocalizedString(QStringLiteral("Cancel")), loadingContendView);
    loading->addWidget(loadingIndicator, 1);
    loading->addWidget(loadingCancelBtn);
    loadingContendView->installEventFilter(this);
    content->addWidget(loadingContendView);

    // The answer's bubble, under the tool's hashtag.
    infoContendView = new QWidget(contendView);
    infoCornerView = new LeftTopRoundedRectView(infoContendView);
    infoContendView->installEventFilter(this);
    auto* info = new QVBoxLayout(infoContendView);
    info->setContentsMargins(12, 10, 12, 10);
    info->setSpacing(8);
    configTypeTitleLabel = new QLabel(QLatin1Char('#') + appLocalizedString(QStringLiteral("AI Translate")), infoContendView);
    configTypeTitleLabel->setFont(namedFont(QStringLiteral("SFProText-Semibold"), 13, true));
    info->addWidget(configTypeTitleLabel);
    content->addWidget(infoContendView);

    // Confirmation: the document's character count, Cancel and Translate.
    confrimContendView = new QWidget(infoContendView);
    auto* confirm = new QVBoxLayout(confrimContendView);
    confirm->setContentsMargins(0, 0, 0, 0);
    titleBox = new ZQBox(confrimContendView);
    // The box serves only as a frame around the character count, so its hover and click behaviour
    // is turned off.
    titleBox->canHover = titleBox->canClick = titleBox->canRightClick = false;
    // The name is what the style sheet in updateUIThemeColor selects, so the border goes to the
    // box and not to the label inside it. Renaming one without the other loses the styling.
    titleBox->setObjectName(QStringLiteral("titleBox"));
    auto* box = new QHBoxLayout(titleBox);
    box->setContentsMargins(8, 6, 8, 6);
    charactersLabel = wrapped(titleBox);
    box->addWidget(charactersLabel);
    confirm->addWidget(titleBox);
    auto* confirmButtons = new QHBoxLayout;
    cancelBtn = new QPushButton(appLocalizedString(QStringLiteral("Cancel")), confrimContendView);
    confirmBtn = new QPushButton(appLocalizedString(QStringLiteral("Translate")), confrimContendView);
    confirmButtons->addStretch(1);
    confirmButtons->addWidget(cancelBtn);
    confirmButtons->addWidget(confirmBtn);
    confirm->addLayout(confirmButtons);
    info->addWidget(confrimContendView);

    // The translated text, its languages and what can be done with it.
    resultContendView = new QWidget(infoContendView);
    auto* result = new QVBoxLayout(resultContendView);
    result->setContentsMargins(0, 0, 0, 0);
    result->setSpacing(8);
    resultLabel = wrapped(resultContendView);
    result->addWidget(resultLabel);
    languageChooseView = new QWidget(resultContendView);
    auto* languages = new QHBoxLayout(languageChooseView);
    languages->setContentsMargins(0, 0, 0, 0);
    fromLanguageView = languageField(languageChooseView, fromLanguageLabel, fromLanguageBtn);
    languageChangeBtn = new ZQButton(languageChooseView);
    languageChangeBtn->setText(QStringLiteral("⇄"));
    languageChangeBtn->setFlat(true);
    languageChangeBtn->setFixedWidth(24);
    languageChangeBtn->setToolTip(appLocalizedString(QStringLiteral("Swap languages")));
    toLanguageView = languageField(languageChooseView, toLanguageLabel, toLanguageBtn);
    languages->addWidget(fromLanguageView, 1);
    languages->addWidget(languageChangeBtn);
    languages->addWidget(toLanguageView, 1);
    result->addWidget(languageChooseView);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    reWriteBtn = textButton(QStringLiteral("Redo"), resultContendView);
    sepImage1 = separator(resultContendView);
    resultCopyBtn = textButton(QStringLiteral("Copy"), resultContendView);
    sepImage2 = separator(resultContendView);
    resultSaveBtn = textButton(QStringLiteral("Save as"), resultContendView);
    // The order of this list is the order in the row. The element type is spelled out because
    // buttons and labels have no common type to deduce.
    for (QWidget* part : std::initializer_list<QWidget*>{reWriteBtn, sepImage1, resultCopyBtn, sepImage2, resultSaveBtn})
        actions->addWidget(part, 0, Qt::AlignVCenter);
    actions->addStretch(1);
    result->addLayout(actions);
    info->addWidget(resultContendView);

    // The translated document: its name and size, the download and its progress.
    resultFileView = new QWidget(infoContendView);
    auto* file = new QVBoxLayout(resultFileView);
    file->setContentsMargins(0, 0, 0, 0);
    file->setSpacing(4);
    resultFileNameLabel = wrapped(resultFileView);
    resultFileSIzeLabel = wrapped(resultFileView);
    resultFileDownloadBtn = new QPushButton(resultFileView);
    downloadProgressView = new QWidget(resultFileView);
    downloadProgressView->setFixedHeight(4);
    downloadProgressView->setAttribute(Qt::WA_StyledBackground, true);
    downloadProgressView->setObjectName(QStringLiteral("downloadProgressView"));
    // Not in a layout: the download code sets its geometry by hand, from zero width up to the
    // width of the bar around it.
    downloadInView = new QWidget(downloadProgressView);
    downloadInView->setAttribute(Qt::WA_StyledBackground, true);
    downloadInView->setObjectName(QStringLiteral("downloadInView"));
    downloadInView->setGeometry(0, 0, 0, 4);
    file->addWidget(resultFileNameLabel);
    file->addWidget(resultFileSIzeLabel);
    file->addWidget(resultFileDownloadBtn, 0, Qt::AlignLeft);
    file->addWidget(downloadProgressView);
    info->addWidget(resultFileView);

    // Both Cancel buttons take the same path, since a file translation can be called off while it
    // loads as well as while it waits for confirmation.
    connect(loadingCancelBtn, &QPushButton::clicked, this, [this] { confirmCancelAction(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { confirmCancelAction(); });
    connect(confirmBtn, &QPushButton::clicked, this, [this] { confirmStartAction(); });
    connect(fromLanguageBtn, &QPushButton::clicked, this, [this] { chooseLanguageAction(fromLanguageBtn); });
    connect(toLanguageBtn, &QPushButton::clicked, this, [this] { chooseLanguageAction(toLanguageBtn); });
    connect(languageChangeBtn, &QPushButton::clicked, this, [this] { languageChangeAction(); });
    connect(reWriteBtn, &QPushButton::clicked, this, [this] { redoAction(); });
    connect(resultCopyBtn, &QPushButton::clicked, this, [this] { copyAction(); });
    connect(resultSaveBtn, &QPushButton::clicked, this, [this] { saveAsAction(); });
    connect(resultFileDownloadBtn, &QPushButton::clicked, this, [this] { fileDownloadAction(); });

    // The menus are children of the language fields, so the fields must exist by now.
    setupLanguageMenus();
    // Hidden explicitly, so it stays hidden when showContent shows the file page around it; only
    // fileDownloadAction brings it up.
    downloadProgressView->hide();
    m_downloadTick.setInterval(kTickMs);
    connect(&m_downloadTick, &QTimer::timeout, this, [this] {
        // The bar tells that the download runs; it does not measure bytes.
        const int width = std::min(downloadInView->width() + 1, downloadProgressView->width());
        // The width stops at the full bar: at 300 pixels, 299 grows to 300 and then stays there
        // until the download ends.
        downloadInView->setGeometry(0, 0, width, downloadProgressView->height());
    });
    // Both calls reach into widgets of all the pages, so they come after everything has been
    // built.
    showContent(Content::loading);
    updateUIThemeColor();
}

AIChatTranslateResultItem::~AIChatTranslateResultItem() = default;

// The bubble has to be visible for any page but loading, because the other three lie inside it.
// Hidden pages take no room in the layout, so the switch changes the item's size and
// updateGeometry tells the layout around it.
void AIChatTranslateResultItem::showContent(Content content)
{
    m_content = content;
    loadingContendView->setVisible(content == Content::loading);
    infoContendView->setVisible(content != Content::loading);
    confrimContendView->setVisible(content == Content::confirmation);
    resultContendView->setVisible(content == Content::resultText);
    resultFileView->setVisible(content == Content::resultFile);
    updateGeometry();
}

// Takes the height from the layout, because the wrapped labels need more lines in a narrow chat.
// The size hint also serves when there is no layout.
int AIChatTranslateResultItem::heightForWidth(int width) const
{
    // Without wrapped text showing, the height does not depend on the width.
    const int height = layout() ? layout()->totalHeightForWidth(width) : -1;
    return height >= 0 ? height : sizeHint().height();
}

// Changes nothing in the item itself: the page stays as it is until someone calls showContent.
// Without a handle the click has no effect.
void AIChatTranslateResultItem::confirmCancelAction()
{
    if (cancelAIHandle)
        cancelAIHandle(this);
}

void AIChatTranslateResultItem::confirmStartAction()
{
    if (startAIHandle)
        startAIHandle(this);
}

void AIChatTranslateResultItem::setupLanguageMenus()
{
    // The menu belongs to the field and is deleted with it. The tag is a copy that goes up by one
    // per name, so each menu counts from its own base.
    const auto build = [this](QMenu*& menu, QWidget* field, const QStringList& names, int tag) {
        menu = new QMenu(field);
        // The names as they stand: the request layer turns them into the service's codes.
        for (const QString& name : names) {
            QAction* item = menu->addAction(name);
            item->setData(tag++);
            connect(item, &QAction::triggered, this, [this, item] { menuItemClick(item); });
        }
    };
    build(m_fromMenu, fromLanguageView, ZQNAIToolInputView::sourceLanguages(), kSourceTagBase);
    build(m_toMenu, toLanguageView, ZQNAIToolInputView::targetLanguages(), kTargetTagBase);
    // The defaults fill only empty languages, so a value that is already set is kept.
    if (fromLanguage.isEmpty())
        fromLanguage = QStringLiteral("Automatic");
    if (toLanguage.isEmpty())
        toLanguage = QStringLiteral("English");
    showLanguages();
}

// The two strings are the state and the labels only mirror them, so call this after changing
// either one.
void AIChatTranslateResultItem::showLanguages()
{
    fromLanguageLabel->setText(fromLanguage);
    toLanguageLabel->setText(toLanguage);
}

void AIChatTranslateResultItem::chooseLanguageAction(QObject* sender)
{
    // The button pressed picks the menu; any other sender gives a null menu and nothing opens.
    QMenu* menu = sender == fromLanguageBtn ? m_fromMenu : sender == toLanguageBtn ? m_toMenu : nullptr;
    if (!menu)
        return;
    // The cast holds because the sender has just been matched against the two buttons.
    auto* button = static_cast<QWidget*>(sender);
    // popup returns at once, and the choice arrives later through menuItemClick. The first entry
    // is placed at the given point; for an empty menu value(0) is null rather than an access out
    // of range.
    menu->popup(button->mapToGlobal(QPoint(0, 15)), menu->actions().value(0));
}

// The tag picks the string to change: 1003 is below 2000 and sets the source, 3003 sets the
// target. The item's text is stored as the language name, so the entries must keep the names that
// the request layer knows.
void AIChatTranslateResultItem::menuItemClick(QAction* item)
{
    (item->data().toInt() < kTargetTagFloor ? fromLanguage : toLanguage) = item->text();
    showLanguages();
}

// Swaps only the item's own strings. The model and the text on show stay as they are until Redo.
void AIChatTranslateResultItem::languageChangeAction()
{
    std::swap(fromLanguage, toLanguage);
    showLanguages();
}

void AIChatTranslateResultItem::redoAction()
{
    if (!chatInfoModel)
        return;
    // Stored before the handle is called, because AIChatRunner::redo copies the languages from the
    // answer it is given.
    chatInfoModel->translateFromLanguage = fromLanguage;
    chatInfoModel->translateToLanguage = toLanguage;
    if (redoHandle)
        redoHandle(this, chatInfoModel);
}

void AIChatTranslateResultItem::copyAction()
{
    if (copyHandle && chatInfoModel)
        copyHandle(this, chatInfoModel);
}

void AIChatTranslateResultItem::saveAsAction()
{
    // Built on first use and kept for later, while the text entry's enabled state is worked out
    // again at each opening, because it depends on the current model.
    if (!m_saveMenu) {
        // The TXT entry must be added first: the code below finds it as action 0.
        m_saveMenu = new QMenu(this);
        connect(m_saveMenu->addAction(appLocalizedString(QStringLiteral("Save as TXT"))), &QAction::triggered, this,
                [this] { saveAsTextItemClicked(); });
        connect(m_saveMenu->addAction(appLocalizedString(QStringLiteral("Save as PDF"))), &QAction::triggered, this,
                [this] { saveAsPDFItemClicked(); });
    }
    // Plain text is written only for the kinds that are prose of their own.
    m_saveMenu->actions().at(0)->setEnabled(chatInfoModel && AIChatView::savesAsText(chatInfoModel->aiConfigType));
    m_saveMenu->popup(resultSaveBtn->mapToGlobal(QPoint(resultSaveBtn->width(), 0)));
}

// Repeats the test that enables the menu entry, so the method keeps to the rule however it is
// called.
void AIChatTranslateResultItem::saveAsTextItemClicked()
{
    if (!chatInfoModel || !AIChatView::savesAsText(chatInfoModel->aiConfigType))
        return;
    const QString path = AIChatView::chooseSavePath(QStringLiteral("Untitled.txt"), QStringLiteral("Text (*.txt)"));
    // An empty path ends quietly; the message appears only when a path was chosen and writing to
    // it failed.
    if (!path.isEmpty() && !AIChatView::saveText(*chatInfoModel, path))
        AIChatView::showMessage(appLocalizedString(QStringLiteral("The file could not be saved.")));
}

// Unlike the text entry, this one asks only for a model and does not look at the kind of answer.
void AIChatTranslateResultItem::saveAsPDFItemClicked()
{
    if (!chatInfoModel)
        return;
    const QString path = AIChatView::chooseSavePath(QStringLiteral("Untitled.pdf"), QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty() && !AIChatView::savePdf(*chatInfoModel, path))
        AIChatView::showMessage(appLocalizedString(QStringLiteral("The file could not be saved.")));
}

// Allows one download at a time. Nothing on the page changes until a path has been chosen, so
// backing out of the dialog leaves nothing to undo.
void AIChatTranslateResultItem::fileDownloadAction()
{
    if (!chatInfoModel || isDownloading())
        return;
    const QString path = AIChatView::chooseSavePath(resultFileNameLabel->text(), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    resultFileDownloadBtn->setEnabled(false);
    downloadProgressView->show();
    // Back to zero width, since the bar keeps the width that the last download left it with.
    downloadInView->setGeometry(0, 0, 0, downloadProgressView->height());
    m_downloadTick.start();
    // The item may be deleted while the download runs. The pointer then turns null, where a
    // captured this would dangle.
    QPointer<AIChatTranslateResultItem> self(this);
    ZQAIRequestServerManager& requests = ZQAIRequestServerManager::defaultManager();
    // For a translated file chatResult names the document to fetch and is not text to show; the
    // last path is where the user wants it saved.
    requests.downloadFileWithFilePath(chatInfoModel->chatResult, requests.downFileName(), path,
                                      [self](const ResultWrapper& result) {
                                          // The widgets may be touched only on the GUI thread, so
                                          // the result goes through the main queue first.
                                          orlo::MainQueue::async([self, result] {
                                              // The finished file is opened even if the item is
                                              // gone by then; only the clean-up of the page needs
                                              // the item.
                                              if (result.success)
                                                  ZQTools::viewFileAt(result.content);
                                              if (self)
                                                  self->downloadFinished();
                                          });
                                      });
}

// Undoes what fileDownloadAction set up, after success and failure alike, so the button can start
// another download.
void AIChatTranslateResultItem::downloadFinished()
{
    downloadProgressView->hide();
    resultFileDownloadBtn->setEnabled(true);
    m_downloadTick.stop();
}

// Runs many times in the item's life, so it works out each colour from the current mode and adds
// nothing that could pile up.
void AIChatTranslateResultItem::updateUIThemeColor()
{
    const bool dark = ZQAppearance::isDarkMode();
    const QColor title = dark ? QColor(0xFF, 0x98, 0x4D) : QColor(0xF0, 0x65, 0x00);
    configTypeTitleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(css(title)));
    const QColor field = dark ? QColor(0x6E, 0x6D, 0x70) : QColor(0xEC, 0xF2, 0xFE);
    for (QWidget* view : {fromLanguageView, toLanguageView})
        view->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(css(field)));
    const QColor ink = ZQAppearance::ZQColor_Layout_H0();
    for (QLabel* label : {fromLanguageLabel, toLanguageLabel, resultLabel, resultFileNameLabel, resultFileSIzeLabel})
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(ink)));
    // Must follow the loop above, which has just given resultLabel the normal ink. A change of
    // showsFailure becomes visible only when this method runs again.
    if (showsFailure)
        resultLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                       .arg(css(dark ? QColor(255, 107, 107) : QColor(222, 40, 40))));
    // These views take their colours as fields and not from a style sheet, so each needs an update
    // to be repainted. The fills are faint: 0.05 * 255 rounds to an alpha of 13 in dark mode, 0.03
    // * 255 to 8 in light mode.
    for (LeftTopRoundedRectView* corner : {infoCornerView, loadingCornerView}) {
        corner->fillColor = dark ? QColor(255, 255, 255, qRound(0.05 * 255)) : QColor(0, 0, 0, qRound(0.03 * 255));
        corner->lineColor = dark ? QColor(255, 255, 255, qRound(0.1 * 255)) : QColor(0, 0, 0, qRound(0.1 * 255));
        corner->update();
    }
    // Selecting by object name keeps the track's background off the moving part inside it, which
    // gets its own rule below.
    downloadProgressView->setStyleSheet(QStringLiteral("#downloadProgressView { background: %1; border-radius: 2px; }")
                                            .arg(css(dark ? ZQAppearance::ZQColor_Layout_L_2() : ZQAppearance::ZQColor_Layout_L1())));
    downloadInView->setStyleSheet(QStringLiteral("#downloadInView { background: #00DF8F; border-radius: 2px; }"));
    const QColor characters = dark ? QColor(255, 255, 255, qRound(0.5 * 255)) : QColor(0, 0, 0, qRound(0.85 * 255));
    charactersLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(characters)));
    const QColor boxFill = dark ? ZQAppearance::ZQColor_Layout_L1() : ZQAppearance::ZQColor_Layout_L_1();
    const QColor boxBorder = dark ? QColor(255, 255, 255, qRound(0.1 * 255)) : QColor(0, 0, 0, qRound(0.1 * 255));
    titleBox->setStyleSheet(QStringLiteral("#titleBox { background: %1; border: 1px solid %2; border-radius: 2px; }")
                                .arg(css(boxFill), css(boxBorder)));
    for (ZQButton* button : {reWriteBtn, resultCopyBtn, resultSaveBtn}) {
        button->setStyleSheet(QStringLiteral("color: %1;").arg(css(ink)));
        // The mode is read when the mouse moves, not captured here, so the hover colour fits the
        // appearance of that moment. In dark mode hovering leaves the colour unchanged. The
        // callback is stored in the button it captures, so the pointer is valid whenever the
        // button calls it.
        button->mouseMoveCallback = [button](bool inside) {
            const QColor color = inside && !ZQAppearance::isDarkMode() ? ZQAppearance::ZQColor_Layout_M_1()
                                                                       : ZQAppearance::ZQColor_Layout_H0();
            button->setStyleSheet(QStringLiteral("color: %1;").arg(css(color)));
        };
    }
    for (QLabel* line : {sepImage1, sepImage2})
        line->setStyleSheet(QStringLiteral("background: %1;").arg(css(boxBorder)));
    // The constructor creates this button without a text; its first call of this method supplies
    // it.
    resultFileDownloadBtn->setText(appLocalizedString(QStringLiteral("Downloads")));
}

void AIChatTranslateResultItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Every layout pass follows the appearance of the moment.
    updateUIThemeColor();
}

void AIChatTranslateResultItem::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Covers a palette set on the widget as well as one changed for the whole application.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        updateUIThemeColor();
}

// Only watches: the result comes from the base class, so the bubbles still handle their own
// resize.
bool AIChatTranslateResultItem::eventFilter(QObject* watched, QEvent* event)
{
    // The corner views fill the bubbles they lie under.
    if (event->type() == QEvent::Resize) {
        if (watched == infoContendView) {
            // The corner view is a child of the bubble, so the bubble's own rect is already in the
            // right coordinates. Lowering it keeps the filled shape behind the labels and buttons,
            // which it would otherwise cover.
            infoCornerView->setGeometry(infoContendView->rect());
            infoCornerView->lower();
        } else if (watched == loadingContendView) {
            loadingCornerView->setGeometry(loadingContendView->rect());
            loadingCornerView->lower();
        }
    }
    return QWidget::eventFilter(watched, event);
}
