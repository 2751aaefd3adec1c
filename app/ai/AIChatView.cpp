/*
 * Shows the AI chat as a list of bubbles and carries out what their buttons ask for. The rows come
 * straight from the message manager; a change there resets the list model, after which the view
 * matches its translation widgets to the messages, sets the loading pulse and scrolls down.
 * Ordinary bubbles have no widgets: one layout function gives the geometry for measuring, painting
 * and hit testing, so these agree on where a button is. Translation answers are real widgets laid
 * over rows that the delegate leaves blank. Saving goes through replaceable choosers and
 * presenters shared by all views.
 */
#include "ai/AIChatView.h"

#include "ai/AIChatRunner.h"
#include "ai/AIChatTranslateResultItem.h"

#include "ai/ZQAIRequestServerManager.h"
#include "ai/ZQNAIToolInputView.h"

#include "shell/AppLocalizedString.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQFileUtilities.h"
#include "tools/ZQTools.h"
#include "widgets/CustomAlertView.h"

#include "document/TPDFDocument.h"

#include "platform/MainQueue.h"

#include "feedback/ComponentMessage.h"
#include "theme/ComponentLibrary.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMutex>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPointer>
#include <QSaveFile>
#include <QScrollBar>
#include <QSet>
#include <QTextLayout>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kMargin = 16;
constexpr int kPadding = 12;
constexpr int kGap = 8;
constexpr int kTagHeight = 18;
constexpr int kButtonHeight = 24;
// The page is measured in points, 612 by 792 being US Letter. savePdf sets its writer to 72 units
// an inch, so these numbers serve as drawing coordinates unscaled.
constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr double kPageInset = 20;
// The progress line of a download shows that it runs, not how far: it creeps towards the end
// and waits there for the completion.
constexpr int kCopyNoticeGap = 4;

// Returning a reference to a function-local static lets setAIDeepThinkSwitch replace the value in
// place. Until it is set it is empty, which aiDeepThinkAvailable reads as off.
std::function<bool()>& deepThinkSwitch()
{
    static std::function<bool()> isOn;
    return isOn;
}

// A chooser gives the path to write to, or an empty string when the user cancels; callers treat
// the empty path as "do nothing" rather than as an error.
AIChatView::SaveChooser& saveChooser()
{
    static AIChatView::SaveChooser chooser = [](const QString& proposed, const QString& filter) {
        return QFileDialog::getSaveFileName(nullptr, QString(), proposed, filter);
    };
    return chooser;
}

std::function<void()>& resultSavedHook()
{
    static std::function<void()> hook;
    return hook;
}

// Called as the last step of saveText and savePdf, once the file is complete on disk. The hook may
// be empty and is then skipped.
void answerSaved(const QString& path)
{
    ZQTools::viewFileAt(path);
    if (resultSavedHook())
        resultSavedHook()();
}

AIChatView::MessagePresenter& messagePresenter()
{
    static AIChatView::MessagePresenter presenter = [](const QString& message) {
        QMessageBox::critical(nullptr, QString(), message);
    };
    return presenter;
}

// Lays the text out into lines no wider than `width`, down to `maxHeight`: the lines below it
// are left out. Gives the size the text takes.
QSizeF measure(const QString& text, const QFont& font, qreal width, QTextLayout* into = nullptr,
               qreal maxHeight = std::numeric_limits<qreal>::max(),
               const QList<QTextLayout::FormatRange>& formats = {})
{
    // Callers that need just the size pass no layout and this local one is thrown away; drawText
    // and savePdf pass their own and draw it afterwards.
    QTextLayout local;
    QTextLayout& layout = into ? *into : local;
    QString shown = text;
    // QTextLayout does not break a line at a newline, but does at a line separator. One character
    // replaces one character, so the positions in `formats` still fit.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font);
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal widest = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        // An invalid line means the text is used up. An empty text therefore does not loop for
        // ever.
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (height + line.height() > maxHeight) {
            // Out of sight, below the drawn lines.
            line.setLineWidth(0);
            line.setPosition(QPointF(0, 1e6));
            break;
        }
        line.setPosition(QPointF(0, height));
        height += line.height();
        // The natural width, not the width offered, is collected, which lets a bubble shrink
        // around a short text.
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    // Rounded up because the result becomes the width for the second layout in drawText: a width
    // cut by a fraction could push the last word onto a new line that the measured height has no
    // room for.
    return {std::ceil(widest), std::ceil(height)};
}

// Lays the text out afresh at the width of `rect`. The lines break as they were measured only if
// font and formats are the ones given to measure before.
void drawText(QPainter& painter, const QString& text, const QFont& font, const QRectF& rect,
              const QList<QTextLayout::FormatRange>& formats)
{
    QTextLayout layout;
    measure(text, font, rect.width(), &layout, std::numeric_limits<qreal>::max(), formats);
    layout.draw(&painter, rect.topLeft());
}

// An introduction: its title, the numbered steps with the limit in the accent colour, and the
// closing line.
void layOutIntroduction(const AIChatInfoModel& model, QString& text, QList<QTextLayout::FormatRange>& formats)
{
    const QString title = model.introduceTitle();
    const QString content = model.introduceContent();
    QStringList parts;
    if (!title.isEmpty())
        parts.append(title);
    // Where the content begins in the joined text, needed because the limit is searched in the
    // content alone. A title of 10 characters gives 10 + 1 for the newline = 11; a limit found at
    // 5 is then coloured from 16. Without a title the start is 0.
    const qsizetype contentStart = parts.join(QLatin1Char('\n')).size() + (parts.isEmpty() ? 0 : 1);
    if (!content.isEmpty())
        parts.append(content);
    parts.append(appLocalizedString(QStringLiteral("Hope it helps you!")));
    text = parts.join(QLatin1Char('\n'));
    const QString limit = model.introduceLimit();
    // An empty limit is ruled out first, since indexOf finds an empty string at 0. Where the limit
    // is not in the content, the text is already set and simply stays without an accent.
    const qsizetype at = limit.isEmpty() ? -1 : content.indexOf(limit);
    if (at < 0)
        return;
    QTextLayout::FormatRange accent;
    accent.start = int(contentStart + at);
    accent.length = int(limit.size());
    accent.format.setForeground(ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorPrimary/text")));
    formats.append(accent);
}

QString loadingText(const AIChatInfoModel& model)
{
    // A file translation first uploads its file, then, once the user went on, translates it.
    if (model.infoType == AIChatInfoType::translateAnswer)
        return model.totalChart > 0 ? appLocalizedString(QStringLiteral("Translating..."))
                                    : appLocalizedString(QStringLiteral("Uploading..."));
    return appLocalizedString(QStringLiteral("Thinking..."));
}

// Filled and read on the main thread: the worker in aiFileFacts hands its result over through the
// main queue, so no lock is taken.
QHash<QString, AIFileFacts>& factsCache()
{
    static QHash<QString, AIFileFacts> cache;
    return cache;
}

// The paths being read at the moment. Layout asks for the same file many times over, and this
// keeps those calls from starting a second read.
QSet<QString>& factsAsked()
{
    static QSet<QString> asked;
    return asked;
}

}  // namespace

// With no tool chosen, the result is the plain ink for the theme, white on dark and black on
// light.
QColor aiToolColor(AIConfigType type, bool dark)
{
    switch (type) {
    case AIConfigType::summarize:
        return dark ? QColor(85, 245, 255) : QColor(0, 209, 222);
    case AIConfigType::rewrite:
        return dark ? QColor(255, 105, 195) : QColor(240, 28, 155);
    case AIConfigType::proofread:
        return dark ? QColor(194, 157, 255) : QColor(108, 28, 240);
    case AIConfigType::translate:
        return dark ? QColor(255, 152, 77) : QColor(240, 101, 0);
    case AIConfigType::deepThink:
        return QColor(42, 99, 255);
    case AIConfigType::none:
        break;
    }
    return dark ? Qt::white : Qt::black;
}

// An empty title stands for "no tool": layoutFor leaves out the tag line when it gets one.
QString aiToolTitle(AIConfigType type)
{
    switch (type) {
    case AIConfigType::summarize:
        return appLocalizedString(QStringLiteral("AI Summarize"));
    case AIConfigType::rewrite:
        return appLocalizedString(QStringLiteral("AI Rewrite"));
    case AIConfigType::proofread:
        return appLocalizedString(QStringLiteral("AI Proofread"));
    case AIConfigType::translate:
        return appLocalizedString(QStringLiteral("AI Translate"));
    case AIConfigType::deepThink:
        return appLocalizedString(QStringLiteral("AI DeepThink"));
    case AIConfigType::none:
        break;
    }
    return {};
}

// Asks the switch anew on every call, so the DeepThink tile can come or go at the next layout
// without the view being told.
bool aiDeepThinkAvailable()
{
    return deepThinkSwitch() && deepThinkSwitch()();
}

void setAIDeepThinkSwitch(std::function<bool()> isOn)
{
    deepThinkSwitch() = std::move(isOn);
}

// Does not block: the first call for a path starts a background read and gives nothing, and later
// calls give nothing until the result is in the cache. Callers must be able to show a row without
// the facts and be asked again later.
std::optional<AIFileFacts> aiFileFacts(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const auto found = factsCache().constFind(path);
    if (found != factsCache().constEnd())
        return *found;
    if (factsAsked().contains(path))
        return std::nullopt;
    factsAsked().insert(path);
    QThreadPool::globalInstance()->start([path] {
        AIFileFacts facts;
        facts.bytes = static_cast<int64_t>(fileSizeAtPath(path));
        const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(path);
        // A file that does not open as a document, or has no pages, keeps `pages` unset but is
        // still cached with its size, so it is not read again at every layout.
        if (document && !document->error() && document->pageCount() > 0)
            facts.pages = document->pageCount();
        orlo::MainQueue::async([path, facts] {
            // Both tables are brought up to date before the change is announced. A layout run from
            // modelChanged finds the facts in the cache; announced earlier, it would find the path
            // still being asked for and get nothing.
            factsAsked().remove(path);
            factsCache().insert(path, facts);
            AIChatInfoManager::defaultManager().modelChanged();
        });
    });
    return std::nullopt;
}

QString aiFileFactsText(const AIFileFacts& facts)
{
    QString text = shortFileSizeString(static_cast<float>(facts.bytes));
    // Three pages add "  |  3 Pages" to the size and one page adds "  |  1 Page"; without a page
    // count the size stands alone.
    if (facts.pages) {
        const QString unit = *facts.pages > 1 ? appLocalizedString(QStringLiteral("Pages"))
                                              : appLocalizedString(QStringLiteral("Page"));
        text += QStringLiteral("  |  ") + QString::number(*facts.pages) + QLatin1Char(' ') + unit;
    }
    return text;
}

// --- rows ---

AIChatListModel::AIChatListModel(QObject* parent) : QAbstractListModel(parent)
{
    m_observer = orlo::NotificationCenter::defaultCenter().addObserver(
        AIChatInfoChangedNotification, nullptr, [this](const orlo::Notification&) {
            // The model keeps no rows of its own, and a message can change in place as well as be
            // added, so a change is reported as a full reset. The view hangs its own updating on
            // that reset.
            beginResetModel();
            endResetModel();
        });
}

int AIChatListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of the list, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(AIChatInfoManager::defaultManager().modelsArrM().size());
}

QVariant AIChatListModel::data(const QModelIndex& index, int role) const
{
    const AIChatInfoModelRef model = messageAt(index.row());
    if (!model)
        return {};
    // The text other users of the model see; the delegate paints from layoutFor instead. A failed
    // message gives its reason, whatever its kind.
    if (role == Qt::DisplayRole)
        return model->chatInfoState == AIChatInfoState::failed || model->infoType == AIChatInfoType::aiAnswer
                   ? model->chatResult
                   : model->uploadContent;
    return {};
}

// Gives null for a row outside the list, including the -1 of an invalid index, so callers test the
// result instead of the row.
AIChatInfoModelRef AIChatListModel::messageAt(int row) const
{
    const QList<AIChatInfoModelRef>& models = AIChatInfoManager::defaultManager().modelsArrM();
    return row >= 0 && row < models.size() ? models.at(row) : nullptr;
}

// --- layout and drawing ---

AIChatItemDelegate::AIChatItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Covers both a translated file and a translated text. sizeHint, paint and syncTranslateItems all
// decide by this one test; if they differed, a row could be drawn twice or stay blank.
bool isTranslationAnswer(const AIChatInfoModel& model)
{
    return model.infoType == AIChatInfoType::translateAnswer
           || (model.infoType == AIChatInfoType::aiAnswer && model.aiConfigType == AIConfigType::translate);
}

// Works out a row's whole geometry relative to the row's top left corner. The result also depends
// on the theme, on cached file facts and on whether a request runs, so it is computed when needed
// and not stored.
AIChatItemLayout AIChatItemDelegate::layoutFor(const AIChatInfoModel& model, int width, const QFont& font)
{
    using Button = AIChatItemLayout::Button;
    const bool dark = ZQAppearance::isDarkMode();
    AIChatItemLayout layout;
    layout.textColor = dark ? QColor(255, 255, 255, 230) : QColor(0, 0, 0, 220);
    // The margins of 16 on both sides and 24 more stay free. At a width of 400 the bubble may take
    // 344 and its text 320; below a width of 136 the floor of 80 applies, which keeps the text
    // width at 56.
    const qreal maxBubble = std::max(80, width - 2 * kMargin - 24);
    const qreal maxText = maxBubble - 2 * kPadding;
    const QFontMetricsF metrics(font);
    QFont boldFont = font;
    boldFont.setBold(true);
    const QFontMetricsF boldMetrics(boldFont);
    // Lays the buttons out from the left, wrapping at the bubble's width; gives the right edge
    // of the widest row and leaves `y` at the top of the last row.
    auto buttonRow = [&](const QList<std::pair<Button, QString>>& titles, qreal& y, qreal left) {
        qreal x = left;
        qreal right = left;
        for (const auto& [button, title] : titles) {
            const qreal w = metrics.horizontalAdvance(title) + 16;
            // The first button of a row stays there even if it is too wide, otherwise it would
            // wrap without end. At a width of 400 a row runs from 28 to 348: two buttons of 150
            // take 28 to 178 and 184 to 334, and a third would start at 340 and so moves to 28, 30
            // lower.
            if (x > left && x + w > kMargin + maxBubble - kPadding) {
                x = left;
                y += kButtonHeight + 6;
            }
            layout.buttons.append({button, QRectF(x, y, w, kButtonHeight), title});
            right = std::max(right, x + w);
            x += w + 6;
        }
        return right + 6;
    };

    switch (model.infoType) {
    case AIChatInfoType::userText:
    case AIChatInfoType::userFile: {
        QString text = model.uploadContent;
        if (model.infoType == AIChatInfoType::userFile) {
            text = QFileInfo(model.filePath).fileName();
            // Until the background read is done the bubble shows just the file name; the second
            // line makes the row taller once the facts arrive.
            if (const std::optional<AIFileFacts> facts = aiFileFacts(model.filePath))
                text += QLatin1Char('\n') + aiFileFactsText(*facts);
        }
        const QSizeF size = measure(text, font, maxText);
        const qreal w = size.width() + 2 * kPadding;
        // User messages hang on the right margin. A text 100 wide in a list 400 wide makes a
        // bubble of 124 that starts at 260, with its text at 272.
        layout.bubble = QRectF(width - kMargin - w, kGap / 2.0, w, size.height() + 2 * kPadding);
        layout.text = QRectF(layout.bubble.left() + kPadding, layout.bubble.top() + kPadding, size.width(),
                             size.height());
        layout.shownText = text;
        break;
    }
    case AIChatInfoType::introduce:
    case AIChatInfoType::defaultTip:
    case AIChatInfoType::aiAnswer:
    case AIChatInfoType::translateAnswer: {
        QString text;
        if (model.infoType == AIChatInfoType::introduce)
            layOutIntroduction(model, text, layout.formats);
        else if (model.infoType == AIChatInfoType::defaultTip)
            text = appLocalizedString(QStringLiteral("Select the AI tool"));
        else if (model.chatInfoState == AIChatInfoState::loading)
            text = loadingText(model);
        else if (model.chatInfoState == AIChatInfoState::failed)
            text = model.chatResult.isEmpty() ? ZQAIRequestServerManager::kUnknownError : model.chatResult;
        else
            text = model.chatResult;
        // Set for the layout as a whole, since paint uses this colour for the text whatever the
        // kind of row.
        if (model.chatInfoState == AIChatInfoState::failed)
            layout.textColor = dark ? QColor(255, 107, 107) : QColor(222, 40, 40);
        const QSizeF size = measure(text, font, maxText, nullptr, std::numeric_limits<qreal>::max(), layout.formats);
        // From here `y` runs down the bubble and marks the top of the next part. It starts at 4 +
        // 12 = 16; a tag moves the text to 16 + 18 + 4 = 38.
        qreal y = kGap / 2.0 + kPadding;
        const QString tag = aiToolTitle(model.aiConfigType);
        // An introduction carries its own title in its text, so it gets no tag even when it
        // belongs to a tool.
        const bool hasTag = !tag.isEmpty() && model.infoType != AIChatInfoType::introduce;
        if (hasTag) {
            layout.tag = QRectF(kMargin + kPadding, y, boldMetrics.horizontalAdvance(QLatin1Char('#') + tag) + 2, kTagHeight);
            y += kTagHeight + 4;
        }
        layout.text = QRectF(kMargin + kPadding, y, size.width(), size.height());
        layout.shownText = text;
        y += size.height();
        qreal right = layout.text.right();
        if (hasTag)
            right = std::max(right, layout.tag.right());
        if (model.infoType == AIChatInfoType::defaultTip) {
            y += kGap;
            qreal x = kMargin + kPadding;
            // While a request runs the tiles stay visible but disabled: mouseReleaseEvent skips
            // them and paint dims them.
            const bool idle = !AIChatInfoManager::defaultManager().isAILoading();
            for (AIConfigType tool : {AIConfigType::summarize, AIConfigType::rewrite, AIConfigType::proofread,
                                      AIConfigType::translate, AIConfigType::deepThink}) {
                if (tool == AIConfigType::deepThink && !aiDeepThinkAvailable())
                    continue;
                const QString title = aiToolTitle(tool);
                const qreal w = metrics.horizontalAdvance(title) + 16;
                // Same wrapping rule as buttonRow, written out here because a tile also carries
                // its tool and whether it can be chosen.
                if (x + w > kMargin + maxBubble - kPadding && x > kMargin + kPadding) {
                    x = kMargin + kPadding;
                    y += kButtonHeight + 6;
                }
                layout.buttons.append({Button::tool, QRectF(x, y, w, kButtonHeight), title, tool, idle});
                right = std::max(right, x + w);
                x += w + 6;
            }
            y += kButtonHeight;
        } else if (model.infoType == AIChatInfoType::aiAnswer && model.chatInfoState != AIChatInfoState::loading) {
            y += kGap;
            QList<std::pair<Button, QString>> titles;
            // Copy and Save as need a finished answer; one that failed or was cancelled offers
            // Redo alone, and one still loading has no buttons at all.
            if (model.chatInfoState == AIChatInfoState::finished)
                titles = {{Button::copy, appLocalizedString(QStringLiteral("Copy"))},
                          {Button::saveAs, appLocalizedString(QStringLiteral("Save as"))}};
            titles.append({Button::redo, appLocalizedString(QStringLiteral("Redo"))});
            // buttonRow returns the right edge plus the gap of 6, which is taken off again here.
            // It leaves `y` at the top of the last row, hence the button height added next.
            right = std::max(right, buttonRow(titles, y, kMargin + kPadding) - 6);
            y += kButtonHeight;
        }
        y += kPadding;
        // As wide as the widest of text, tag and buttons plus the padding, up to the limit. For a
        // tagged, finished answer with a text 40 high, `y` goes 38, 78, 86 at the buttons, 110
        // below them and 122 with the padding; less the top gap of 4 the bubble is 118 high and
        // the row 126.
        layout.bubble = QRectF(kMargin, kGap / 2.0, std::min(maxBubble, right - kMargin + kPadding), y - kGap / 2.0);
        break;
    }
    case AIChatInfoType::none:
    case AIChatInfoType::unused:
        // Nothing to show: the bubble has no size, and the row shrinks to the 4 of the half gap
        // added below.
        layout.bubble = QRectF(kMargin, 0, 0, 0);
        break;
    }
    layout.height = static_cast<int>(std::ceil(layout.bubble.bottom() + kGap / 2.0));
    return layout;
}

QSize AIChatItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast is unchecked, so this delegate works only in a view whose model is an
    // AIChatListModel itself, not a proxy around one.
    const auto* model = static_cast<const AIChatListModel*>(index.model());
    const AIChatInfoModelRef message = model->messageAt(index.row());
    if (!message)
        return {};
    const int width = option.widget ? option.widget->width() : option.rect.width();
    // The height belongs to the widget that covers the row. Before the view has set the callback,
    // the row counts as 0 high.
    if (isTranslationAnswer(*message))
        return {width, itemHeight ? itemHeight(message, width) : 0};
    return {width, layoutFor(*message, width, option.font).height};
}

void AIChatItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = static_cast<const AIChatListModel*>(index.model());
    const AIChatInfoModelRef message = model->messageAt(index.row());
    // A translation answer's item draws itself over its row.
    if (!message || isTranslationAnswer(*message))
        return;
    const bool dark = ZQAppearance::isDarkMode();
    const AIChatItemLayout layout = layoutFor(*message, option.rect.width(), option.font);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the row's corner, which is what the rectangles of layoutFor are relative
    // to.
    painter->translate(option.rect.topLeft());
    const bool user = message->infoType == AIChatInfoType::userText || message->infoType == AIChatInfoType::userFile;
    QColor fill = user ? (dark ? QColor(74, 58, 120) : QColor(236, 230, 255))
                       : (dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 10));
    // The pulse scales the fill's own transparency and leaves the text alone: a fill with an alpha
    // of 20 goes down to about 10 at the lowest point.
    if (message->chatInfoState == AIChatInfoState::loading)
        fill.setAlphaF(fill.alphaF() * pulse);
    QPainterPath bubble;
    if (message->infoType == AIChatInfoType::defaultTip) {
        // The tip is a card with a fine border.
        const auto [cardFill, cardBorder] = tipCardColors(dark);
        // Drawn in by half the border's width, so the 0.5 stroke stays inside the bubble.
        bubble.addRoundedRect(layout.bubble.adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
        painter->fillPath(bubble, cardFill);
        painter->strokePath(bubble, QPen(cardBorder, 0.5));
    } else {
        bubble.addRoundedRect(layout.bubble, 8, 8);
        painter->fillPath(bubble, fill);
    }
    if (!layout.tag.isEmpty()) {
        painter->setPen(aiToolColor(message->aiConfigType, dark));
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->drawText(layout.tag, Qt::AlignLeft | Qt::AlignVCenter,
                          QLatin1Char('#') + aiToolTitle(message->aiConfigType));
    }
    // The tag may have changed both pen and font, so they are set again before the text.
    painter->setPen(layout.textColor);
    painter->setFont(option.font);
    drawText(*painter, layout.shownText, option.font, layout.text, layout.formats);
    for (const AIChatItemLayout::Hit& hit : layout.buttons) {
        if (hit.button == AIChatItemLayout::Button::tool) {
            // The message id is part of the comparison, so with more than one tip in the list only
            // the tile under the pointer lights up.
            const bool hovered = hoveredTile == std::pair{message->chateModelID, hit.tool};
            QColor text = tileTextColor(hit.tool, hovered, hit.enabled, dark);
            QColor border = tipCardColors(dark).second;
            if (hovered && hit.enabled)
                border = text;
            painter->setPen(QPen(border, 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(hit.rect.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            painter->setPen(text);
            painter->drawText(hit.rect, Qt::AlignCenter, hit.title);
            continue;
        }
        QColor border(42, 99, 255);
        if (!hit.enabled)
            border.setAlphaF(0.35);
        painter->setPen(QPen(border, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(hit.rect.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        painter->setPen(border);
        painter->drawText(hit.rect, Qt::AlignCenter, hit.title);
    }
    painter->restore();
}

// --- the view ---

AIChatView::AIChatView(QWidget* parent) : QListView(parent)
{
    m_model = new AIChatListModel(this);
    m_delegate = new AIChatItemDelegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::NoSelection);
    // The tool tiles light up under the pointer.
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setWordWrap(true);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // A row can be measured before syncTranslateItems has met its message, so the item is made on
    // demand here. makeTranslateItem stores it, and the later sync finds it instead of making
    // another.
    m_delegate->itemHeight = [this](const AIChatInfoModelRef& model, int width) {
        const auto found = m_translateItems.constFind(model.get());
        AIChatTranslateResultItem* item = found != m_translateItems.constEnd() ? found->data() : makeTranslateItem(model);
        return item ? item->heightForWidth(width) : 0;
    };
    // The items are filled first because row heights come from them. Scrolling is queued so that
    // it runs after the reset has been dealt with; as `this` is its context, it is dropped if the
    // view is gone by then.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        syncTranslateItems();
        updatePulse();
        QMetaObject::invokeMethod(this, [this] { scrollToBottom(); }, Qt::QueuedConnection);
    });
    m_pulse.setInterval(100);
    connect(&m_pulse, &QTimer::timeout, this, [this] {
        // Forty steps of 100 ms make one breath of 4 seconds. Step 0 gives 1.0, step 10 gives
        // 0.75, step 20 the minimum of 0.5, and then it climbs back to 0.975 at step 39. Just a
        // repaint is needed, as the pulse does not change sizes.
        m_pulseStep = (m_pulseStep + 1) % 40;
        m_delegate->pulse = 0.5 + 0.5 * std::abs(20 - m_pulseStep) / 20.0;
        viewport()->update();
    });
    // Messages may already be loading when the view is created, with no reset to follow.
    updatePulse();
}

void AIChatView::setSaveChooser(SaveChooser chooser)
{
    saveChooser() = std::move(chooser);
}

QString AIChatView::chooseSavePath(const QString& proposedName, const QString& filter)
{
    // The chooser is called without a test for emptiness, so setSaveChooser needs one that can be
    // called.
    return saveChooser()(proposedName, filter);
}

void AIChatView::setMessagePresenter(MessagePresenter presenter)
{
    messagePresenter() = std::move(presenter);
}

void AIChatView::setResultSavedHook(std::function<void()> hook)
{
    resultSavedHook() = std::move(hook);
}

void AIChatView::showMessage(const QString& message)
{
    // An empty presenter turns messages off.
    if (messagePresenter())
        messagePresenter()(message);
}

// For a refresh without a model reset. The items are brought up to date before the layout, which
// asks them for their heights.
void AIChatView::reloadChat()
{
    syncTranslateItems();
    doItemsLayout();
    viewport()->update();
    scrollToBottom();
}

AIChatTranslateResultItem* AIChatView::translateItem(int row) const
{
    const AIChatInfoModelRef model = m_model->messageAt(row);
    // Null both for a row that is no translation and for an item already destroyed; the lookup
    // adds nothing to the table.
    return model ? m_translateItems.value(model.get()).data() : nullptr;
}

AIChatTranslateResultItem* AIChatView::makeTranslateItem(const AIChatInfoModelRef& model)
{
    // A child of the viewport, so it shares the coordinates of visualRect and is clipped with the
    // rows.
    auto* item = new AIChatTranslateResultItem(viewport());
    item->chatInfoModel = model;
    item->fromLanguage = model->translateFromLanguage;
    item->toLanguage = model->translateToLanguage;
    // Must come after the two languages are set: it fills in defaults for those that are missing
    // and builds the menus from them.
    item->setupLanguageMenus();
    // The handles hold a guarded pointer, so a call that comes after the view is destroyed does
    // nothing to it. Cancelling needs no view and goes straight to the runner.
    QPointer<AIChatView> view(this);
    item->cancelAIHandle = [](AIChatTranslateResultItem* it) { AIChatRunner::cancel(it->chatInfoModel); };
    item->startAIHandle = [view](AIChatTranslateResultItem* it) {
        if (view && view->continueAITranslateHandle)
            view->continueAITranslateHandle(view, it->chatInfoModel);
    };
    item->redoHandle = [view](AIChatTranslateResultItem*, const AIChatInfoModelRef& message) {
        if (view && view->redoHandle)
            view->redoHandle(view, message);
    };
    item->copyHandle = [view](AIChatTranslateResultItem* it, const AIChatInfoModelRef& message) {
        copyAnswer(*message);
        if (view)
            view->showCopyNotice(QRectF(it->resultCopyBtn->mapTo(view->viewport(), QPoint()), it->resultCopyBtn->size()));
    };
    // The key is the message object's address, which syncTranslateItems compares with the
    // manager's list. A message replaced by a new object therefore gets a new item, even with the
    // same content.
    m_translateItems.insert(model.get(), item);
    fillTranslateItem(*item);
    item->show();
    return item;
}

// Brings an item in line with its message's state and may be repeated at any change. Loading,
// confirmation and a finished file return early; the text outcomes go on to the button part at the
// end.
void AIChatView::fillTranslateItem(AIChatTranslateResultItem& item) const
{
    const AIChatInfoModel& model = *item.chatInfoModel;
    const bool file = model.infoType == AIChatInfoType::translateAnswer;
    using Content = AIChatTranslateResultItem::Content;
    switch (model.chatInfoState) {
    case AIChatInfoState::loading:
        item.showContent(Content::loading);
        item.loadingIndicator->setText(loadingText(model));
        // A running file translation can be called off.
        item.loadingCancelBtn->setVisible(file);
        return;
    case AIChatInfoState::readyToTranslate:
        item.showContent(Content::confirmation);
        // The translated sentence keeps the %@ mark at whatever place its language needs, and the
        // number is put in afterwards.
        item.charactersLabel->setText(appLocalizedString(QStringLiteral("Total %@ characters"))
                                          .replace(QStringLiteral("%@"), QString::number(model.totalChart)));
        return;
    case AIChatInfoState::finished:
        if (file) {
            item.showContent(Content::resultFile);
            // The translated file's name and the size of the file it was made from.
            item.resultFileNameLabel->setText(downloadName(model.filePath));
            // The size can be missing on the first pass while the file is being read; the label
            // stays empty until the item is filled again.
            const std::optional<AIFileFacts> facts = aiFileFacts(model.filePath);
            item.resultFileSIzeLabel->setText(facts ? fileSizeString(facts->bytes) : QString());
            return;
        }
        item.showContent(Content::resultText);
        item.resultLabel->setText(model.chatResult);
        break;
    case AIChatInfoState::failed:
    case AIChatInfoState::cancelled:
    default:
        item.showContent(Content::resultText);
        // Cancellation is tested before the result, so text left over from the request is not
        // shown as its outcome. A failure without a reason falls back to the general error text.
        item.resultLabel->setText(model.chatInfoState == AIChatInfoState::cancelled
                                      ? appLocalizedString(QStringLiteral("Translation cancelled"))
                                  : model.chatResult.isEmpty() ? ZQAIRequestServerManager::kUnknownError
                                                               : model.chatResult);
        break;
    }
    // A finished text answer is translated again, copied and saved; one that did not come only
    // asked for again.
    const bool done = model.chatInfoState == AIChatInfoState::finished;
    for (QWidget* part : std::initializer_list<QWidget*>{item.languageChooseView, item.sepImage1, item.resultCopyBtn,
                                                         item.sepImage2, item.resultSaveBtn})
        part->setVisible(done);
    // Set before the colours are updated, since the text's colour depends on it. It is also
    // cleared here when a repeated request succeeds.
    item.showsFailure = model.chatInfoState == AIChatInfoState::failed;
    item.updateUIThemeColor();
}

// Two passes: the first fills or makes an item for each translation in the manager's list and
// notes it as present, the second removes the items whose message is no longer there.
void AIChatView::syncTranslateItems()
{
    QSet<const AIChatInfoModel*> present;
    for (const AIChatInfoModelRef& model : AIChatInfoManager::defaultManager().modelsArrM()) {
        if (!isTranslationAnswer(*model))
            continue;
        present.insert(model.get());
        if (AIChatTranslateResultItem* item = m_translateItems.value(model.get()))
            fillTranslateItem(*item);
        else
            makeTranslateItem(model);
    }
    for (auto it = m_translateItems.begin(); it != m_translateItems.end();) {
        if (present.contains(it.key()) && it.value()) {
            ++it;
            continue;
        }
        // Deletion is put off to the event loop because the change may have started from a click
        // inside this very item, whose handler is then still running.
        if (it.value())
            it.value()->deleteLater();
        // erase gives the next valid position, so the loop must not advance by itself here.
        it = m_translateItems.erase(it);
    }
}

void AIChatView::placeTranslateItems()
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (AIChatTranslateResultItem* item = translateItem(row)) {
            const QRect rect = visualRect(m_model->index(row));
            // Set just when it differs: this also runs from paintEvent, where moving a widget for
            // nothing would ask for another paint.
            if (item->geometry() != rect)
                item->setGeometry(rect);
        }
}

// The base class has to lay out first, as the items are placed by the row rectangles it produces.
void AIChatView::doItemsLayout()
{
    QListView::doItemsLayout();
    placeTranslateItems();
}

void AIChatView::updateGeometries()
{
    QListView::updateGeometries();
    placeTranslateItems();
}

void AIChatView::paintEvent(QPaintEvent* event)
{
    // The list lays its rows out lazily; the items follow the rows as they are drawn.
    placeTranslateItems();
    QListView::paintEvent(event);
}

void AIChatView::updatePulse()
{
    bool loading = false;
    for (const AIChatInfoModelRef& model : AIChatInfoManager::defaultManager().modelsArrM())
        loading = loading || model->chatInfoState == AIChatInfoState::loading;
    // Starting a running timer would begin its interval again, so frequent changes to the list
    // could hold the pulse still.
    if (loading && !m_pulse.isActive())
        m_pulse.start();
    else if (!loading) {
        m_pulse.stop();
        // Back to full strength, since the timer may stop halfway through a breath.
        m_delegate->pulse = 1.0;
    }
}

void AIChatView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Text wraps by width, so a resize changes row heights and not just positions.
    doItemsLayout();
}

// Recomputes the geometry the row is painted with, for finding the button under a point. An
// unknown row gives an empty layout, which has no buttons to hit.
AIChatItemLayout AIChatView::layoutOfRow(int row) const
{
    const AIChatInfoModelRef model = m_model->messageAt(row);
    if (!model)
        return {};
    return AIChatItemDelegate::layoutFor(*model, viewport()->width(), font());
}

QColor AIChatItemDelegate::tileTextColor(AIConfigType tool, bool hovered, bool enabled, bool dark)
{
    // Hovering has no effect on a disabled tile; it falls through to the dimmed ink.
    if (hovered && enabled)
        return aiToolColor(tool, dark);
    QColor ink = ZQAppearance::ZQColor_Layout_H0();
    // A tile that cannot be chosen while a request runs reads as off.
    if (!enabled)
        ink.setAlphaF(ink.alphaF() * 0.45);
    return ink;
}

// The card's fill and its border, in that order. paint also takes the second one for the tiles
// that are not lit.
std::pair<QColor, QColor> AIChatItemDelegate::tipCardColors(bool dark)
{
    if (dark)
        return {ZQAppearance::ZQColor_Layout_L_1(), QColor(255, 255, 255, 26)};
    return {QColor(0, 0, 0, 8), QColor(0, 0, 0, 13)};
}

void AIChatView::hoverAt(const QPoint& viewportPoint)
{
    std::pair<QString, AIConfigType> hovered{QString(), AIConfigType::none};
    const QModelIndex index = indexAt(viewportPoint);
    if (index.isValid()) {
        const QPointF local = QPointF(viewportPoint) - visualRect(index).topLeft();
        // Disabled tiles are recorded as well. paint ignores the hover while they are off, so a
        // tile under a resting pointer lights up as soon as it is enabled and drawn again.
        for (const AIChatItemLayout::Hit& hit : layoutOfRow(index.row()).buttons)
            if (hit.button == AIChatItemLayout::Button::tool && hit.rect.contains(local))
                if (const AIChatInfoModelRef model = m_model->messageAt(index.row()))
                    hovered = {model->chateModelID, hit.tool};
    }
    // The pointer moves far more often than it changes tiles; without this each move would repaint
    // the list.
    if (hovered == m_delegate->hoveredTile)
        return;
    m_delegate->hoveredTile = hovered;
    viewport()->update();
}

void AIChatView::mouseMoveEvent(QMouseEvent* event)
{
    hoverAt(event->position().toPoint());
    QListView::mouseMoveEvent(event);
}

void AIChatView::leaveEvent(QEvent* event)
{
    // A point outside the rows hits no tile, so this clears the hover and repaints if one was lit.
    hoverAt(QPoint(-1, -1));
    QListView::leaveEvent(event);
}

void AIChatView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        const QPointF local = event->position() - visualRect(index).topLeft();
        for (const AIChatItemLayout::Hit& hit : layoutOfRow(index.row()).buttons) {
            if (hit.enabled && hit.rect.contains(local)) {
                press(index.row(), hit.button, hit.tool);
                // The press may have changed the messages, after which the remaining rectangles no
                // longer describe the list.
                break;
            }
        }
    }
    QListView::mouseReleaseEvent(event);
}

// Runs a button's action without looking at the pointer, so the save menu can use it as well as
// the mouse. The message is held by reference for the whole call, even if a handler changes the
// list.
void AIChatView::press(int row, AIChatItemLayout::Button button, AIConfigType tool)
{
    const AIChatInfoModelRef model = m_model->messageAt(row);
    if (!model)
        return;
    using Button = AIChatItemLayout::Button;
    switch (button) {
    case Button::copy: {
        copyAnswer(*model);
        const AIChatItemLayout layout = layoutOfRow(row);
        for (const AIChatItemLayout::Hit& hit : layout.buttons)
            if (hit.button == Button::copy)
                showCopyNotice(hit.rect.translated(visualRect(m_model->index(row)).topLeft()));
        break;
    }
    // Saving as text or PDF comes from the menu of showSaveMenu; layoutFor places just the Save as
    // button. An empty path means the user cancelled, and no message appears.
    case Button::saveText: {
        const QString path = saveChooser()(QStringLiteral("AI.txt"), QStringLiteral("Text (*.txt)"));
        if (!path.isEmpty() && !saveText(*model, path))
            showMessage(appLocalizedString(QStringLiteral("The file could not be saved.")));
        break;
    }
    case Button::savePdf: {
        const QString path = saveChooser()(QStringLiteral("AI.pdf"), QStringLiteral("PDF (*.pdf)"));
        if (!path.isEmpty() && !savePdf(*model, path))
            showMessage(appLocalizedString(QStringLiteral("The file could not be saved.")));
        break;
    }
    case Button::saveAs:
        showSaveMenu(row);
        break;
    case Button::redo:
        if (redoHandle)
            redoHandle(this, model);
        break;
    case Button::tool:
        // Tested here too, because a caller other than the mouse handler has not looked at whether
        // the tile is enabled.
        if (chooseConfigHandle && !AIChatInfoManager::defaultManager().isAILoading())
            chooseConfigHandle(this, tool);
        break;
    }
}

void AIChatView::showSaveMenu(int row)
{
    const AIChatInfoModelRef model = m_model->messageAt(row);
    if (!model)
        return;
    if (!m_saveMenu)
        m_saveMenu = new QMenu(this);
    // The menu is kept and refilled; clearing deletes the old actions along with their connections
    // to the earlier message.
    m_saveMenu->clear();
    using Button = AIChatItemLayout::Button;
    // The id is remembered instead of the row, since messages may come or go while the menu is
    // open. The row is looked up when an entry is chosen, and nothing happens if the message is
    // gone.
    const QString id = model->chateModelID;
    const std::pair<Button, QString> entries[] = {{Button::saveText, appLocalizedString(QStringLiteral("Save as TXT"))},
                                                  {Button::savePdf, appLocalizedString(QStringLiteral("Save as PDF"))}};
    for (const auto& [button, title] : entries) {
        QAction* action = m_saveMenu->addAction(title);
        // Plain text only for the answers that are prose of their own.
        action->setEnabled(button == Button::savePdf || savesAsText(model->aiConfigType));
        connect(action, &QAction::triggered, this, [this, id, button = button] {
            const QList<AIChatInfoModelRef>& models = AIChatInfoManager::defaultManager().modelsArrM();
            for (int i = 0; i < models.size(); ++i)
                if (models.at(i)->chateModelID == id) {
                    press(i, button);
                    return;
                }
        });
    }
    // The menu opens at the top right corner of the Save as button; a row without that button
    // shows no menu.
    for (const AIChatItemLayout::Hit& hit : layoutOfRow(row).buttons)
        if (hit.button == Button::saveAs) {
            const QPoint at = visualRect(m_model->index(row)).topLeft() + hit.rect.topRight().toPoint();
            m_saveMenu->popup(viewport()->mapToGlobal(at));
            return;
        }
}

void AIChatView::copyAnswer(const AIChatInfoModel& model)
{
    QGuiApplication::clipboard()->setText(model.chatResult);
}

void AIChatView::showCopyNotice(const QRectF& button)
{
    // The previous notice is removed at once, so quick repeated copying does not stack them.
    delete m_copyNotice;
    ComponentMessage* notice = ZQNCustomAlertView::showComponentToast(
        ComponentMessageType::text, appLocalizedString(QStringLiteral("Copy Successfully!")), viewport(), button.center());
    if (!notice)
        return;
    // Centred above the button, or below it when there is no room above; inside the list.
    const QSize size = notice->size();
    // With a button from 100 to 124 and a notice 30 high, the notice goes to 100 - 4 - 30 = 66.
    // With a button from 20 to 44 that would be -14, so it moves below, to 48.
    int y = int(std::floor(button.top())) - kCopyNoticeGap - size.height();
    if (y < 0)
        y = int(std::ceil(button.bottom())) + kCopyNoticeGap;
    // Kept within the list: a notice 120 wide centred on 380 in a list of 400 would start at 320
    // and is moved to 280. The inner max keeps the upper bound from falling below 0, which
    // std::clamp does not allow; a notice wider than the list starts at 0.
    const int x = std::clamp(int(std::lround(button.center().x() - size.width() / 2.0)), 0,
                             std::max(0, viewport()->width() - size.width()));
    notice->move(x, y);
    m_copyNotice = notice;
}

// Decides both whether the menu entry is enabled and whether saveText writes, so the two cannot
// disagree. DeepThink answers can be saved as PDF but not as text.
bool AIChatView::savesAsText(AIConfigType type)
{
    return type == AIConfigType::summarize || type == AIConfigType::rewrite || type == AIConfigType::proofread;
}

bool AIChatView::saveText(const AIChatInfoModel& model, const QString& path)
{
    if (!savesAsText(model.aiConfigType))
        return false;
    // QSaveFile writes beside the target and puts the file in place at commit. If opening, writing
    // or committing fails, a file already at that path keeps its content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(model.chatResult.toUtf8()) < 0 || !file.commit())
        return false;
    answerSaved(path);
    return true;
}

// Builds the PDF in memory, reads it back as a document, writes that to the path and opens the
// result once more. Success is reported only when both the bytes and the file on disk are a single
// readable page.
bool AIChatView::savePdf(const AIChatInfoModel& model, const QString& path)
{
    QByteArray bytes;
    {
        // This block ends the painter, the writer and the buffer, in that order, before `bytes` is
        // read; until then the PDF may be incomplete.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Point, QString(),
                                     QPageSize::ExactMatch));
        // The writer adds no margin of its own, so the inset of 20 is the whole margin and the
        // text area is 572 by 752.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Helvetica"));
        font.setPointSizeF(12);
        const QRectF area(kPageInset, kPageInset, kPageWidth - 2 * kPageInset, kPageHeight - 2 * kPageInset);
        // One page only: what does not fit is left out.
        QTextLayout layout;
        measure(model.chatResult, font, area.width(), &layout, area.height());
        // The line that measure breaks off at is parked far below the page; the clip makes sure
        // nothing outside the area is drawn.
        painter.setClipRect(area);
        layout.draw(&painter, area.topLeft());
        painter.end();
    }
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithData(bytes);
    if (!document || document->error() || document->pageCount() != 1 || !document->writeToFile(path))
        return false;
    // Read from the path and not from memory, so that a write that went wrong is noticed before
    // the file is shown to the user.
    const std::shared_ptr<TPDFDocument> check = TPDFDocument::createWithURL(path);
    if (!check || check->error() || check->pageCount() != 1)
        return false;
    answerSaved(path);
    return true;
}

QString AIChatView::downloadName(const QString& sourcePath)
{
    // Just the last suffix is split off: "report.v2.pdf" becomes "report.v2_download.pdf".
    const QFileInfo info(sourcePath);
    return info.completeBaseName() + QStringLiteral("_download.") + info.suffix();
}
