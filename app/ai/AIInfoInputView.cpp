/*
 * Collects the input for one AI tool, a text, a PDF or either, and hands it to the host. User
 * actions change the tool's inputs, `filePath` and the entry's text, and `refreshUI` then derives
 * from them and `aiConfigType` which controls show and whether Start is enabled. Start first
 * checks the network, then calls the host's handle, and only after that empties the inputs. Two
 * flags tie the steps together: `m_cutting` silences the entry's change signal while code edits
 * the text, and `m_checking` keeps Start disabled while a check runs.
 */
#include "ai/AIInfoInputView.h"

#include "ai/AIChatInfoModel.h"
#include "ai/AIChatView.h"
#include "ai/ZQNAIToolInputView.h"

#include "shell/AppLocalizedString.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQFileUtilities.h"

#include "platform/NotificationCenter.h"

#include <QEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace {

constexpr int kRowHeight = 24;

// The chooser lives in a function-local static, so the file dialog is the default from first use
// and `setOpenChooser` can replace it for all views at once.
AIInfoInputView::OpenChooser& openChooser()
{
    static AIInfoInputView::OpenChooser chooser = [] {
        return QFileDialog::getOpenFileName(nullptr, QString(), QString(), QStringLiteral("PDF (*.pdf *.PDF)"));
    };
    return chooser;
}

bool usesText(AIConfigType type)
{
    return type == AIConfigType::rewrite || type == AIConfigType::proofread || type == AIConfigType::deepThink
        || type == AIConfigType::translate;
}

QPushButton* flatButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setFixedHeight(kRowHeight);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The alpha must survive into the style sheet, so the name has the form #AARRGGBB: white with
// alpha 13 becomes "#0dffffff".
QString rgb(const QColor& color)
{
    return color.name(QColor::HexArgb);
}

}  // namespace

void AIInfoInputView::setOpenChooser(OpenChooser chooser)
{
    openChooser() = std::move(chooser);
}

// The summary, which takes only files, and no tool share the file-size text below the switch.
// Translation names both limits because it takes either input.
QString AIInfoInputView::limitTip(AIConfigType type)
{
    switch (type) {
    case AIConfigType::rewrite:
    case AIConfigType::proofread:
    case AIConfigType::deepThink:
        return appLocalizedString(QStringLiteral("No more than 2000 characters."));
    case AIConfigType::translate:
        return appLocalizedString(QStringLiteral("No more than 2000 characters, or a document of 10M or less."));
    case AIConfigType::summarize:
    case AIConfigType::none:
        break;
    }
    return appLocalizedString(QStringLiteral("File size: 10M or less"));
}

AIInfoInputView::AIInfoInputView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aiInfoInput"));
    // A plain QWidget subclass paints the background and border of a style sheet only with this
    // attribute; the object name above is what the sheet's selector matches.
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_Hover);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 6);
    outer->setSpacing(0);

    m_emptyTip = new QLabel(appLocalizedString(QStringLiteral("Select the AI tool")), this);
    m_emptyTip->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_emptyTip);

    // Holds everything but the "select a tool" line, so `refreshUI` can exchange the two with one
    // show and one hide.
    m_working = new QWidget(this);
    auto* column = new QVBoxLayout(m_working);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    outer->addWidget(m_working);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    m_title = new QLabel(m_working);
    m_title->setFixedHeight(20);
    header->addWidget(m_title);
    m_tipButton = flatButton(QStringLiteral("ⓘ"), m_working);
    m_tipButton->setFixedSize(18, 20);
    // Entering and leaving the button arrive through `eventFilter`, which shows and hides the
    // limit tip.
    m_tipButton->installEventFilter(this);
    header->addWidget(m_tipButton);
    header->addStretch();
    m_clear = flatButton(QStringLiteral("×"), m_working);
    m_clear->setFixedSize(18, 20);
    m_clear->setToolTip(appLocalizedString(QStringLiteral("Clear")));
    connect(m_clear, &QPushButton::clicked, this, &AIInfoInputView::clearInputStringAction);
    header->addWidget(m_clear);
    column->addLayout(header);

    m_languages = new QWidget(m_working);
    auto* languages = new QHBoxLayout(m_languages);
    languages->setContentsMargins(0, 0, 0, 0);
    languages->setSpacing(4);
    m_fromButton = flatButton(QString(), m_languages);
    m_toButton = flatButton(QString(), m_languages);
    m_swap = flatButton(QStringLiteral("⇄"), m_languages);
    m_swap->setFixedWidth(24);
    m_swap->setToolTip(appLocalizedString(QStringLiteral("Swap")));
    languages->addWidget(m_fromButton, 1);
    languages->addWidget(m_swap);
    languages->addWidget(m_toButton, 1);
    m_fromMenu = new QMenu(this);
    m_toMenu = new QMenu(this);
    connect(m_fromButton, &QPushButton::clicked, this,
            [this] { m_fromMenu->popup(m_fromButton->mapToGlobal(QPoint(0, m_fromButton->height()))); });
    connect(m_toButton, &QPushButton::clicked, this,
            [this] { m_toMenu->popup(m_toButton->mapToGlobal(QPoint(0, m_toButton->height()))); });
    connect(m_swap, &QPushButton::clicked, this, &AIInfoInputView::languageChangeAction);
    column->addWidget(m_languages);

    m_fileButtons = new QWidget(m_working);
    auto* fileRow = new QHBoxLayout(m_fileButtons);
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->setSpacing(6);
    m_currentFile = flatButton(appLocalizedString(QStringLiteral("Current File")), m_fileButtons);
    m_chooseFile = flatButton(appLocalizedString(QStringLiteral("Choose")), m_fileButtons);
    fileRow->addWidget(m_currentFile, 1);
    fileRow->addWidget(m_chooseFile, 1);
    connect(m_currentFile, &QPushButton::clicked, this, &AIInfoInputView::chooseCurFileAction);
    connect(m_chooseFile, &QPushButton::clicked, this, &AIInfoInputView::summaryUploadAction);
    column->addWidget(m_fileButtons);

    // This text is only the initial one; `takeFile` replaces it with the reason of each refusal
    // before it shows the label.
    m_sizeTip = new QLabel(appLocalizedString(QStringLiteral("Please upload a file smaller than 10M.")), m_working);
    m_sizeTip->setObjectName(QStringLiteral("aiSizeTip"));
    m_sizeTip->setWordWrap(true);
    m_sizeTip->setMargin(4);
    m_sizeTip->hide();
    m_sizeTipTimer.setSingleShot(true);
    connect(&m_sizeTipTimer, &QTimer::timeout, this, &AIInfoInputView::hideSizeTip);
    column->addWidget(m_sizeTip);

    m_fileCard = new QWidget(m_working);
    m_fileCard->setObjectName(QStringLiteral("aiInfoFileCard"));
    m_fileCard->setAttribute(Qt::WA_StyledBackground);
    auto* card = new QHBoxLayout(m_fileCard);
    card->setContentsMargins(6, 4, 4, 4);
    auto* cardText = new QVBoxLayout;
    cardText->setSpacing(0);
    m_fileName = new QLabel(m_fileCard);
    auto* facts = new QHBoxLayout;
    facts->setSpacing(12);
    m_fileSize = new QLabel(m_fileCard);
    m_filePages = new QLabel(m_fileCard);
    facts->addWidget(m_fileSize);
    facts->addWidget(m_filePages);
    facts->addStretch();
    cardText->addWidget(m_fileName);
    cardText->addLayout(facts);
    card->addLayout(cardText, 1);
    m_removeFile = flatButton(QStringLiteral("×"), m_fileCard);
    m_removeFile->setFixedWidth(20);
    m_removeFile->setToolTip(appLocalizedString(QStringLiteral("Remove")));
    connect(m_removeFile, &QPushButton::clicked, this, &AIInfoInputView::removeChooseFile);
    card->addWidget(m_removeFile);
    column->addWidget(m_fileCard);

    // The prompt lies over the text entry, and stands alone while a summary waits for its file.
    auto* textArea = new QWidget(m_working);
    auto* stack = new QGridLayout(textArea);
    stack->setContentsMargins(0, 0, 0, 0);
    m_text = new QPlainTextEdit(textArea);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setMinimumHeight(20);
    // Both objects are watched because a scroll area gets its mouse presses on the viewport but
    // its focus events on the widget itself.
    m_text->viewport()->installEventFilter(this);
    m_text->installEventFilter(this);
    connect(m_text, &QPlainTextEdit::textChanged, this, &AIInfoInputView::textDidChange);
    m_placeholder = new QLabel(textArea);
    m_placeholder->setWordWrap(true);
    m_placeholder->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_placeholder->setContentsMargins(4, 2, 4, 0);
    // Lets a click on the prompt reach the text entry beneath it.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(m_text, 0, 0);
    stack->addWidget(m_placeholder, 0, 0);
    column->addWidget(textArea, 1);

    auto* footer = new QHBoxLayout;
    m_counter = new QLabel(m_working);
    footer->addWidget(m_counter);
    footer->addStretch();
    m_start = new QPushButton(appLocalizedString(QStringLiteral("Start")), m_working);
    m_start->setFixedHeight(kRowHeight);
    connect(m_start, &QPushButton::clicked, this, &AIInfoInputView::startAIAction);
    footer->addWidget(m_start);
    column->addLayout(footer);

    // The prompt and the entry share one font, so typed text starts at the size the prompt had.
    QFont textFont = m_text->font();
    textFont.setPixelSize(14);
    m_text->setFont(textFont);
    m_placeholder->setFont(textFont);

    configLanguageMenus();
    // The page count of a chosen file comes later, from a worker, as a change of the chat.
    m_observer = orlo::NotificationCenter::defaultCenter().addObserver(
        AIChatInfoChangedNotification, nullptr, [this](const orlo::Notification&) {
            if (!filePath.isEmpty())
                fillFileCard();
        });
    updateTextCount();
    refreshUI();
}

// The label is kept between hovers, so its existence is not enough: it is returned only while it
// is on screen.
QLabel* AIInfoInputView::limitTipView() const
{
    return m_limitTip && m_limitTip->isVisible() ? m_limitTip.data() : nullptr;
}

QString AIInfoInputView::text() const
{
    return m_text->toPlainText();
}

// The change signal leads to `textDidChange`, so text set by code meets the same limit, counter
// and button updates as typed text.
void AIInfoInputView::setText(const QString& text)
{
    m_text->setPlainText(text);
}

// Rebuilds both menus and puts the two languages back to their defaults. Tags count up from the
// menu's first one, so the third source language carries 1002 and the third target language 3002.
void AIInfoInputView::configLanguageMenus()
{
    const auto fill = [this](QMenu* menu, const QStringList& names, int firstTag, bool target) {
        menu->clear();
        int tag = firstTag;
        for (const QString& name : names) {
            QAction* action = menu->addAction(name);  // language names stand as they are
            action->setData(tag++);
            // The name is captured by value because the loop's reference is gone by the time the
            // action triggers.
            connect(action, &QAction::triggered, this, [this, target, name] { chooseLanguage(target, name); });
        }
    };
    fill(m_fromMenu, ZQNAIToolInputView::sourceLanguages(), 1000, false);
    fill(m_toMenu, ZQNAIToolInputView::targetLanguages(), 3000, true);
    fromLanguage = QStringLiteral("Automatic");
    toLanguage = QStringLiteral("English");
    showLanguages();
}

void AIInfoInputView::chooseLanguage(bool target, const QString& name)
{
    (target ? toLanguage : fromLanguage) = name;
    showLanguages();
}

void AIInfoInputView::languageChangeAction()
{
    std::swap(fromLanguage, toLanguage);
    showLanguages();
}

void AIInfoInputView::showLanguages()
{
    m_fromButton->setText(fromLanguage + QStringLiteral(" ▾"));
    m_toButton->setText(toLanguage + QStringLiteral(" ▾"));
}

// Rebuilds the visible state from the tool, the file, the text and the chat's loading state. It
// keeps no record of the previous state, so it can run after any change, and code that alters
// `filePath` must call it for the card and Start to follow.
void AIInfoInputView::refreshUI()
{
    const AIChatInfoManager& chat = AIChatInfoManager::defaultManager();
    // Both conditions are sampled here, so a change of the open file or of the loading state shows
    // on these buttons at the next call.
    m_currentFile->setEnabled(!chat.currentFilePath().isEmpty() && !chat.isAILoading());
    m_chooseFile->setEnabled(!chat.isAILoading());
    m_start->setText(appLocalizedString(QStringLiteral("Start")));
    if (aiConfigType == AIConfigType::none) {
        m_emptyTip->show();
        m_working->hide();
        refreshColors();
        return;
    }
    m_emptyTip->hide();
    m_working->show();
    // Everything a tool may need is hidden and Start disabled first; each case below then turns on
    // its own parts. Nothing of the previous tool can stay visible this way.
    m_fileButtons->hide();
    m_text->hide();
    m_placeholder->hide();
    m_languages->hide();
    m_fileCard->hide();
    m_removeFile->hide();
    m_counter->show();
    m_start->setEnabled(false);
    m_clear->setVisible(!text().isEmpty());
    const bool hasFile = !filePath.isEmpty();
    const QString prompt = appLocalizedString(QStringLiteral("Enter or paste content here..."));
    switch (aiConfigType) {
    case AIConfigType::summarize:
        m_counter->hide();
        m_placeholder->setText(appLocalizedString(QStringLiteral("Summarize the current file or click choose other files.")));
        m_placeholder->show();
        m_fileButtons->show();
        // A summary has no text to send, so the file alone decides whether it can start.
        if (hasFile) {
            m_fileCard->show();
            m_placeholder->hide();
            fillFileCard();
            m_start->setEnabled(true);
        }
        break;
    case AIConfigType::rewrite:
    case AIConfigType::proofread:
    case AIConfigType::deepThink:
        m_text->show();
        m_placeholder->setText(prompt);
        m_placeholder->setVisible(text().isEmpty());
        m_start->setEnabled(!text().isEmpty());
        break;
    case AIConfigType::translate:
        m_text->show();
        m_languages->show();
        m_fileButtons->show();
        m_placeholder->setText(prompt);
        m_placeholder->setVisible(text().isEmpty());
        m_start->setEnabled(!text().isEmpty());
        if (hasFile) {
            // A chosen file is translated instead of any text.
            if (!text().isEmpty()) {
                // Without the flag the clearing would enter `textDidChange` in the middle of this
                // refresh and measure the input frame too early. Since that handler is skipped,
                // the clear button has to be hidden by hand.
                m_cutting = true;
                m_text->clear();
                m_cutting = false;
                m_clear->hide();
            }
            m_text->hide();
            m_fileCard->show();
            m_placeholder->hide();
            m_counter->hide();
            fillFileCard();
            m_start->setEnabled(true);
        }
        break;
    case AIConfigType::none:
        break;
    }
    // The cases decide by input alone; this adds the running check, so a refresh during it cannot
    // enable Start again.
    m_start->setEnabled(m_start->isEnabled() && !m_checking);
    // The prompt's area goes when neither the prompt nor the entry shows.
    m_text->parentWidget()->setVisible(!m_text->isHidden() || !m_placeholder->isHidden());
    // The remove button was hidden above; passing the stored hover state again brings it back if
    // the pointer is still over the view and a file card shows.
    setHovered(m_hovered);
    refreshColors();
}

// The size is read at once, while the page count may be missing on the first call. The chat's
// change notification then runs this again with the count. Until then, and for a file that does
// not open, the label stays empty.
void AIInfoInputView::fillFileCard()
{
    m_fileName->setText(QFileInfo(filePath).fileName());
    m_fileSize->setText(shortFileSizeString(static_cast<float>(fileSizeAtPath(filePath))));
    const std::optional<AIFileFacts> facts = aiFileFacts(filePath);
    QString pages;
    // Two levels can be absent: the facts themselves before the worker has answered, and the count
    // inside them when the file did not open. One page reads "1 Page", twelve read "12 Pages".
    if (facts && facts->pages)
        pages = QString::number(*facts->pages) + QLatin1Char(' ')
              + (*facts->pages > 1 ? appLocalizedString(QStringLiteral("Pages"))
                                   : appLocalizedString(QStringLiteral("Page")));
    m_filePages->setText(pages);
}

// Applies the colours of the current look and of the hover state. Every value is computed afresh,
// so it can be called after either changes.
void AIInfoInputView::refreshColors()
{
    const bool dark = ZQAppearance::isDarkMode();
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    m_title->setFont(bold);
    if (aiConfigType != AIConfigType::none) {
        m_title->setText(QLatin1Char('#') + aiToolTitle(aiConfigType));
        QPalette palette = m_title->palette();
        palette.setColor(QPalette::WindowText, aiToolColor(aiConfigType, dark));
        m_title->setPalette(palette);
    }
    const QColor border = dark ? ZQAppearance::ZQColor_Interactive_M0() : QColor(201, 218, 247);
    const QColor fill = dark ? QColor(255, 255, 255, 13) : ZQAppearance::newWindowBackgroundColor();
    const QColor sizeTip = dark ? QColor(251, 166, 0) : QColor(253, 239, 212);
    const QColor prompt = dark ? ZQAppearance::ZQColor_Interactive_S1() : ZQAppearance::ZQColor_Layout_B30();
    const QColor field = dark ? QColor(110, 109, 112) : QColor(236, 242, 254);
    // The card is tinted only while the pointer is over the view and a file is chosen; otherwise
    // it blends into the view's background.
    const QColor cardFill = !m_hovered || filePath.isEmpty() ? QColor(Qt::transparent)
                          : (dark ? QColor(255, 255, 255, 13) : QColor(0, 0, 0, 13));
    const QString sheet =
        QStringLiteral("#aiInfoInput { border: 1px solid %1; border-radius: 7px; background: %2; }"
                       "#aiSizeTip { border-radius: 2px; background: %3; color: %4; }"
                       "#aiInfoFileCard { border-radius: 6px; background: %5; }"
                       "QPlainTextEdit { background: transparent; }")
            .arg(rgb(border), rgb(fill), rgb(sizeTip), rgb(ZQAppearance::ZQColor_Layout_H0()), rgb(cardFill));
    // Setting a sheet makes Qt restyle the view and its children, so an unchanged one is skipped;
    // this method runs each time the pointer enters or leaves.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    for (QLabel* label : {m_emptyTip, m_placeholder}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, prompt);
        label->setPalette(palette);
    }
    const QString fieldSheet = QStringLiteral("QPushButton { border: none; border-radius: 4px; background: %1; color: %2; "
                                              "text-align: left; padding: 0 6px; }")
                                   .arg(rgb(field), rgb(ZQAppearance::ZQColor_Layout_H0()));
    for (QPushButton* button : {m_fromButton, m_toButton})
        if (button->styleSheet() != fieldSheet)
            button->setStyleSheet(fieldSheet);
    // `refreshUI` reaches the counter through this call, which matters after text was cleared
    // under `m_cutting`, when `textDidChange` did not update it.
    updateTextCount();
}

// The 2000 in the label is written out here and in the texts of `limitTip`, apart from
// `kMaxCharacters`, so they have to change together.
void AIInfoInputView::updateTextCount()
{
    const qsizetype count = ZQNAIToolInputView::characterCount(text());
    m_counter->setText(QString::number(count) + QStringLiteral("/2000"));
    const bool dark = ZQAppearance::isDarkMode();
    QPalette palette = m_counter->palette();
    // The error colour appears at exactly `kMaxCharacters`, which relies on `limitText` having
    // kept the count from going beyond it.
    palette.setColor(QPalette::WindowText, count == kMaxCharacters ? ZQAppearance::ZQColor_Status_Err()
                                           : dark                  ? ZQAppearance::ZQColor_Layout_W30()
                                                                   : ZQAppearance::ZQColor_Layout_B30());
    m_counter->setPalette(palette);
}

// Measures the wrapped content and reports its size to the host. What counts is the entry's text,
// except for a summary without a file, where the prompt is all there is to show.
void AIInfoInputView::updateInputFrame()
{
    const bool prompt = aiConfigType == AIConfigType::summarize && filePath.isEmpty();
    const QString measured = prompt ? m_placeholder->text() : text();
    // Before the first layout the working area may have no width, so the view's own width less its
    // two 8-pixel margins stands in. A 240-pixel view then gives 224, and 216 after the last
    // subtraction; the lower bound of 40 leaves at least 32.
    const int width = std::max(40, m_working->width() > 0 ? m_working->width() : this->width() - 16) - 8;
    // The height is practically unlimited so that only the width wraps the text; half of INT_MAX
    // leaves room for adding to it without overflow.
    const QRect bounds = QFontMetrics(prompt ? m_placeholder->font() : m_text->font())
                             .boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap, measured);
    if (inputFrameUpdateHandle)
        inputFrameUpdateHandle(this, QSizeF(bounds.width(), bounds.height()));
}

// Runs on each change of the entry that is not made under `m_cutting`. The limit is applied first,
// so the frame, the buttons and the counter all see the final text.
void AIInfoInputView::textDidChange()
{
    if (m_cutting)
        return;
    // Cutting the text emits the change signal again; the flag makes that nested call return at
    // once.
    m_cutting = true;
    ZQNAIToolInputView::limitText(m_text);
    m_cutting = false;
    updateInputFrame();
    // A tool that takes only text follows the entry directly. Translation does so only without a
    // file, as a chosen file keeps the entry and prompt hidden and Start enabled whatever the
    // text.
    if (usesText(aiConfigType) && aiConfigType != AIConfigType::translate) {
        m_placeholder->setVisible(text().isEmpty());
        m_start->setEnabled(!text().isEmpty() && !m_checking);
    } else if (aiConfigType == AIConfigType::translate && filePath.isEmpty()) {
        m_placeholder->setVisible(text().isEmpty());
        m_start->setEnabled(!text().isEmpty() && !m_checking);
    }
    updateTextCount();
    m_clear->setVisible(!text().isEmpty());
}

// The host is told first, then the path is read from the chat manager, so a path the host sets in
// its handle is the one taken.
void AIInfoInputView::chooseCurFileAction()
{
    if (didChooseCurFileHandle)
        didChooseCurFileHandle(this);
    hideSizeTip();
    takeFile(AIChatInfoManager::defaultManager().currentFilePath());
    // The click means the pointer is over the view, so the new card shows its remove button
    // without waiting for another enter event.
    setHovered(true);
}

void AIInfoInputView::summaryUploadAction()
{
    hideSizeTip();
    // An empty path means the dialog was cancelled and leaves the earlier choice as it was. An
    // empty chooser function counts as a cancel too.
    const QString path = openChooser() ? openChooser()() : QString();
    if (!path.isEmpty())
        takeFile(path);
}

// Makes the file the input if `fileRefusal` gives no reason against it, and returns whether it
// did. A refusal also drops the file chosen before and shows the reason for `kTipMs`. The entry is
// emptied in both cases.
bool AIInfoInputView::takeFile(const QString& path)
{
    const QString refusal = ZQNAIToolInputView::fileRefusal(path);
    if (refusal.isEmpty()) {
        filePath = path;
        hideSizeTip();
    } else {
        filePath.clear();
        m_sizeTip->setText(refusal);
        m_sizeTip->show();
        m_sizeTipTimer.start(kTipMs);
    }
    // The change handler is held back so that the frame is measured once, below, after `refreshUI`
    // has applied the new file state.
    m_cutting = true;
    m_text->clear();
    m_cutting = false;
    refreshUI();
    updateInputFrame();
    return refusal.isEmpty();
}

// Only the summary and translation work with files; for the other tools the call does nothing.
void AIInfoInputView::removeChooseFile()
{
    if (aiConfigType != AIConfigType::summarize && aiConfigType != AIConfigType::translate)
        return;
    filePath.clear();
    refreshUI();
    updateTextCount();
    updateInputFrame();
}

void AIInfoInputView::clearInputStringAction()
{
    m_text->clear();
    refreshUI();
}

// The timer stops together with the label, so it runs only while a tip is showing.
void AIInfoInputView::hideSizeTip()
{
    m_sizeTipTimer.stop();
    m_sizeTip->hide();
}

void AIInfoInputView::setHovered(bool hovered)
{
    m_hovered = hovered;
    // `isHidden` asks whether the card itself was hidden, not whether it is on screen, so the
    // answer is right even while the view's window is not shown yet.
    m_removeFile->setVisible(hovered && !filePath.isEmpty() && !m_fileCard->isHidden());
    refreshColors();
}

// The label is made on the first hover and reused afterwards. As a tool-tip window it is placed in
// global coordinates and may reach beyond the view's edges.
void AIInfoInputView::showLimitTip(bool show)
{
    if (!show) {
        if (m_limitTip)
            m_limitTip->hide();
        return;
    }
    if (!m_limitTip) {
        m_limitTip = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        m_limitTip->setMargin(6);
    }
    // The tool may have changed since the last hover, so the text is set each time. The size must
    // be adjusted before the move, which uses it to centre the label over the button with its
    // lower edge 4 pixels above; a label 100 wide starts 50 left of the button's middle.
    m_limitTip->setText(limitTip(aiConfigType));
    m_limitTip->adjustSize();
    const QPoint top = m_tipButton->mapToGlobal(QPoint(m_tipButton->width() / 2, 0));
    m_limitTip->move(top.x() - m_limitTip->width() / 2, top.y() - m_limitTip->height() - 4);
    m_limitTip->show();
}

// Start does not run the tool directly: the network check answers through a callback, and further
// starts are ignored until it has.
void AIInfoInputView::startAIAction()
{
    if (m_checking)
        return;
    m_checking = true;
    // The view can be destroyed before the answer comes; the guarded pointer is then null and the
    // callback does nothing.
    QPointer<AIInfoInputView> view(this);
    ZQNAIToolInputView::checkNetwork(this, [view](bool reachable) {
        if (!view)
            return;
        view->m_checking = false;
        view->startAfterCheck(reachable);
    });
    // The callback may already have run inside the call above, and then `startAfterCheck` has
    // refreshed the view. Only a check still under way needs Start disabled here.
    if (m_checking)
        refreshUI();
}

// Without a connection or a host handle the inputs stay in place, so the user can try again; the
// refresh enables Start once more because `m_checking` is already off.
void AIInfoInputView::startAfterCheck(bool reachable)
{
    if (!reachable) {
        AIChatView::showMessage(appLocalizedString(QStringLiteral("Please make sure your internet connection is available.")));
        refreshUI();
        return;
    }
    if (!startAIHandle) {
        refreshUI();
        return;
    }
    // The handle receives only the view, so the host reads the file, text and languages from it.
    // The inputs must therefore not be cleared before this call.
    startAIHandle(this);
    switch (aiConfigType) {
    case AIConfigType::summarize:
        filePath.clear();
        break;
    case AIConfigType::rewrite:
    case AIConfigType::proofread:
    case AIConfigType::deepThink:
        m_text->clear();
        break;
    case AIConfigType::translate:
        filePath.clear();
        m_text->clear();
        break;
    case AIConfigType::none:
        break;
    }
    refreshUI();
    updateTextCount();
    updateInputFrame();
}

// The events are only observed: each one still goes to the base class and on to its widget, so
// typing, focus and button presses work as usual.
bool AIInfoInputView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tipButton && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        showLimitTip(event->type() == QEvent::Enter);
    else if (watched == m_text && event->type() == QEvent::FocusIn)
        hideSizeTip();
    else if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonPress)
        hideSizeTip();
    return QWidget::eventFilter(watched, event);
}

void AIInfoInputView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void AIInfoInputView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

// A press on the view outside the controls that take it themselves also dismisses the size tip.
void AIInfoInputView::mousePressEvent(QMouseEvent* event)
{
    hideSizeTip();
    QWidget::mousePressEvent(event);
}

void AIInfoInputView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only these two events are handled. `refreshColors` sets a style sheet and label palettes
    // itself, and reacting to the style or palette changes that causes would make it call itself
    // again.
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange)
        refreshColors();
}
