/*
 * Shows one annotation as a list row: header, text or picture, state mark, replies, and editors
 * for the note and for a new reply. Loading goes through showFacts, which takes facts read now
 * (reloadData) or those already kept (reloadFromKeptFacts), hands them to the parts and ends in
 * layoutParts. The editing flags, the selection and the measured heights are stored in
 * annotInfoModel, so they stay with the annotation when the row is reused for another. Button
 * clicks and editor events end in calls to the delegate.
 */
#include "sidebar/annotationlist/ZQAnnotationListItem.h"

#include "annotations/list/TPDFAnnotationListLookups.h"
#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationListImages.h"
#include "annotations/list/ZQAnnotationManager.h"
#include "annotations/list/ZQAnnotationReplyModel.h"
#include "annotations/list/ZQNoteTypeImageView.h"
#include "sidebar/annotationlist/ZQAnnotItemEditBaseView.h"
#include "sidebar/annotationlist/ZQAnnotationListCollectionView.h"
#include "sidebar/annotationlist/ZQAnnotationListPictures.h"
#include "sidebar/annotationlist/ZQAnnotationListReplyItem.h"
#include "sidebar/annotationlist/ZQAnnotationListText.h"
#include "controls/ComponentButton.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQAppearance.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "queues/CTaskQueueManager.h"
#include "widgets/ZQShortcutText.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace L = TPDFAnnotationListLookups;

namespace {
constexpr int kHeader = 44;
constexpr int kTextLeft = 40;
constexpr int kPicture = 56;
constexpr int kStateBand = 24;
constexpr int kReplyGap = 8;
constexpr int kReplyRefreshMs = 150;

QColor themeColor(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

// The button takes no keyboard focus, so clicking it does not pull the focus out of an editor that
// is open in the row.
QPushButton* flatButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(16, 16));
    return button;
}

// States 2 to 5 have a picture of their own; other numbers, known or not, get the one for no
// state, so the result is never null.
const char* reviewStateImage(int64_t state)
{
    switch (state) {
    case 2: return "ZQNImageNameBotaNoteStateAccepted";
    case 3: return "ZQNImageNameBotaNoteStateRejected";
    case 4: return "ZQNImageNameBotaNoteStateCancelled";
    case 5: return "ZQNImageNameBotaNoteStateCompleted";
    default: return "ZQNImageNameBotaNoteStateNone";
    }
}
}  // namespace

ZQAnnotationListItem::ZQAnnotationListItem(QWidget* parent)
    : QWidget(parent)
{
    // Inside a scroll area's viewport the roles would be its Base and Text: the theme sets these.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    selectedColorView = new QWidget(this);
    selectedColorView->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerView = new QWidget(this);
    typeImage = new QLabel(headerView);
    authorLabel = new QLabel(headerView);
    timeLabel = new QLabel(headerView);
    markButton = flatButton(headerView);
    markButton->setToolTip(appLocalizedString(QStringLiteral("Add or Remove Marked")));
    expandContendView = flatButton(headerView);
    expandLineView = new QWidget(this);
    expandLineView->setAutoFillBackground(true);
    contentEditBGView = new QWidget(this);
    noteImage = new QLabel(this);
    noteImage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    contentLabel = new QLabel(this);
    contentLabel->setWordWrap(true);
    contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    contentLabel->setTextFormat(Qt::RichText);
    contentMarkView = new QWidget(this);
    contentMarkImage = new QLabel(contentMarkView);
    contentMarkButton = flatButton(contentMarkView);
    replyContendView = new QWidget(this);
    replyContendInfoView = new QWidget(replyContendView);
    addReplyContendView = new QWidget(this);
    contentEditView = new ZQAnnotItemEditBaseView(contentEditBGView);
    addReplyEditView = new ZQAnnotItemEditBaseView(addReplyContendView);
    // Clicks on the labels and the picture fall through to the row, which handles selection. The
    // header itself must stay out of this: a widget transparent for the mouse also cuts off its
    // children, and the mark and expand buttons sit in it.
    for (QWidget* part : {static_cast<QWidget*>(headerView), static_cast<QWidget*>(noteImage),
                          static_cast<QWidget*>(contentLabel), static_cast<QWidget*>(typeImage),
                          static_cast<QWidget*>(authorLabel), static_cast<QWidget*>(timeLabel)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents, part != headerView);
    connect(markButton, &QPushButton::clicked, this, [this] { markButtonAction(); });
    connect(contentMarkButton, &QPushButton::clicked, this, [this] { contentMarkButtonAction(); });
    connect(expandContendView, &QPushButton::clicked, this, [this] { expandButtonAction(); });
    setMouseTracking(true);
    // Needs the labels and both editors to exist already, as it styles the former and sets targets
    // on the buttons of the latter.
    setUpUI();
    // Hidden explicitly, because setUpNoteEditor takes a hidden editor as the sign that it has not
    // been opened yet.
    contentEditView->hide();
    contentEditBGView->hide();
    replyContendView->hide();
    addReplyContendView->hide();
}

ZQAnnotationListItem::~ZQAnnotationListItem()
{
    // The reply menu lives in a window of its own, outside the row's tree.
    delete rightGroupView.data();
}

void ZQAnnotationListItem::setUpUI()
{
    ZQAnnotationListText::style(authorLabel, QStringLiteral("mac/body-s-medium"), QStringLiteral("colorText/1"));
    ZQAnnotationListText::style(timeLabel, QStringLiteral("mac/body-xs-regular"), QStringLiteral("colorText/3"));
    ZQAnnotationListText::style(contentLabel, QStringLiteral("mac/body-s-regular"), QStringLiteral("colorText/1"));
    QPalette line = expandLineView->palette();
    line.setColor(QPalette::Window, themeColor("colorPrimary/border2"));
    expandLineView->setPalette(line);
    addReplyEditView->editTextarea->delegate = this;
    addReplyEditView->editCancelBtn->setTarget(this, [this](ComponentButton* b) { componentButtonAction(b); });
    addReplyEditView->editConfirmBtn->setTarget(this, [this](ComponentButton* b) { componentButtonAction(b); });
}

void ZQAnnotationListItem::showImage(QLabel* label, const QString& name)
{
    const auto image = ZQAnnotationListImages::named(name);
    label->setPixmap(image ? QPixmap::fromImage(*image) : QPixmap());
}

bool ZQAnnotationListItem::listHasSeveralSelected() const
{
    return collectionView && collectionView->selectionIndexPaths().size() > 1;
}

// Works out the height of the box for a new reply; the model must be set. An unselected row, or
// one with another editor open, gets 0, and an idle selected row 44. While a reply is typed it is
// the content height, at least 44, plus 36: content of 60 gives 96, content of 20 gives 80.
void ZQAnnotationListItem::updateAddReplyHeight()
{
    ZQAnnotationInfoModel& m = *annotInfoModel;
    bool replyEditing = false;
    for (const auto& reply : m.replyAnnotationModels)
        replyEditing = replyEditing || reply->isReplyEditing;
    if (!m.isSelected || replyEditing || m.isContentEditing)
        m.addReplyViewHeight = 0;
    else
        m.addReplyViewHeight = m.isAddReplyEditing ? std::max(44.0, m.addReplyContentHeight) + 36 : 44;
}

// Reads the facts afresh. With a cache the read also replaces the kept entry, so a later
// reloadFromKeptFacts shows the same; without one the replies are gathered here and read directly.
ZQAnnotationListItem::Shown ZQAnnotationListItem::readShown() const
{
    if (!annotInfoModel || !annotInfoModel->annotation)
        return {};
    if (factsCache)
        return factsCache->readNow(*annotInfoModel);
    std::vector<std::shared_ptr<TPDFAnnotation>> replies;
    for (const auto& reply : annotInfoModel->replyAnnotationModels)
        if (reply->annotation)
            replies.push_back(reply->annotation);
    return Shown::read(*annotInfoModel->annotation, replies);
}

void ZQAnnotationListItem::reloadData()
{
    if (!annotInfoModel || !annotInfoModel->annotation)
        return;
    const Shown shown = readShown();
    showFacts(&shown);
}

// Shows what the cache holds without reading anything new. False means the row is now waiting and
// has to be loaded again once its facts arrive; true is also returned when there is no annotation,
// as nothing would follow.
bool ZQAnnotationListItem::reloadFromKeptFacts()
{
    if (!annotInfoModel || !annotInfoModel->annotation)
        return true;
    if (!factsCache) {
        reloadData();
        return true;
    }
    const std::optional<Shown> kept = factsCache->find(*annotInfoModel);
    showFacts(kept ? &*kept : nullptr);
    return kept.has_value();
}

void ZQAnnotationListItem::showFacts(const Shown* facts)
{
    if (!annotInfoModel || !annotInfoModel->annotation)
        return;
    ZQAnnotationInfoModel& m = *annotInfoModel;
    const auto& annotation = m.annotation;
    // While the facts are on their way the row keeps its place, its texts empty.
    m_waitingForFacts = !facts;
    // An empty set of facts stands in while waiting, so the code below needs no null checks. The
    // parts that must differ, such as the icons, look at m_waitingForFacts, which is therefore set
    // before they are called.
    const Shown waiting;
    const Shown& shown = facts ? *facts : waiting;
    showHeaderInfo(shown);
    updateAddReplyHeight();
    noteImage->hide();
    contentLabel->show();
    const QString& text = shown.text;
    // The label renders rich text, so the contents are escaped first; otherwise an angle bracket
    // typed in a note would be taken as a tag. Line breaks are replaced after escaping, or their
    // own tags would be escaped too.
    const QString escaped = text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    contentLabel->setText(escaped);
    // Text markup is imitated in the label: type 0 gets a coloured background, 1 a coloured
    // strike-through and 2 a coloured underline, in yellow when the facts carry no colour. Other
    // types keep the plain text set above.
    if (shown.markupType) {
        const QString colour = shown.color.value_or(QColor(Qt::yellow)).name();
        switch (*shown.markupType) {
        case 0:
            contentLabel->setText(QStringLiteral("<span style=\"background-color:%1\">%2</span>").arg(colour, escaped));
            break;
        case 1:
            contentLabel->setText(QStringLiteral("<s style=\"color:%1\">%2</s>").arg(colour, escaped));
            break;
        case 2:
            contentLabel->setText(QStringLiteral("<u style=\"color:%1\">%2</u>").arg(colour, escaped));
            break;
        default:
            break;
        }
    } else if (ZQAnnotationListPictures::hasPicture(annotation.get())) {
        // The row keeps its place for the picture; one still being drawn arrives later, when the
        // row shows the same annotation still (rows are reused while scrolling).
        const std::weak_ptr<TPDFAnnotation> shown = annotation;
        // The callback holds a weak reference, so a drawing still under way does not keep the
        // annotation alive through it.
        const auto picture = ZQAnnotationListPictures::shared().pictureFor(annotation, this, [this, shown](const QImage& image) {
            if (annotInfoModel && annotInfoModel->annotation && annotInfoModel->annotation == shown.lock())
                setPicture(image);
        });
        // Without a finished picture an empty one is set, which removes the picture of the
        // annotation the row showed before.
        setPicture(picture.value_or(QImage()));
        noteImage->show();
    }
    // Has to follow the label's text, which it checks for being empty.
    showMarkViews(shown);
    m_expandImageName = m.isExpand ? QStringLiteral("annotationList_arrowDown") : QStringLiteral("annotationList_collapse");
    if (const auto image = ZQAnnotationListImages::named(m_expandImageName))
        expandContendView->setIcon(QIcon(QPixmap::fromImage(*image)));
    else
        expandContendView->setText(m.isExpand ? QStringLiteral("\u25BE") : QStringLiteral("\u25B8"));
    expandLineView->setVisible(m.isExpand);
    if (m.isExpand && !m.replyAnnotationModels.empty()) {
        replyContendView->show();
        reloadReplyViews(&shown);
    } else {
        replyContendView->hide();
    }
    contentLabelTopConst = noteImage->isHidden() ? 4 : 64;
    expandContendView->setVisible(!m.replyAnnotationModels.empty());
    if (m.replyAnnotationModels.empty())
        expandLineView->hide();
    updateAddReplyView();
    // While waiting, the text is empty only because it is not known yet, so it must not be written
    // into the note editor.
    if (!m_waitingForFacts)
        setUpNoteEditor(shown.text);
    // Comes after the parts above have been shown, since with the note editor open it hides the
    // label, the picture and the state mark again.
    updateNoteEditorVisibility();
    layoutParts();
}

// Fits the picture into 112 by 56 and keeps its proportions: 400 by 100 becomes 112 by 28, and a
// square becomes 56 by 56. A null picture clears the label.
void ZQAnnotationListItem::setPicture(const QImage& picture)
{
    noteImage->setPixmap(picture.isNull() ? QPixmap()
                                          : QPixmap::fromImage(picture).scaled(kPicture * 2, kPicture, Qt::KeepAspectRatio,
                                                                               Qt::SmoothTransformation));
}

// Renews just the header when the row already has its facts, leaving the text, the replies and the
// editors alone.
void ZQAnnotationListItem::reloadHeaderInfo()
{
    if (!annotInfoModel || !annotInfoModel->annotation)
        return;
    // A row still waiting shows all of it.
    if (m_waitingForFacts)
        reloadData();
    else
        showHeaderInfo(readShown());
}

// Waiting rows leave before the type image is looked up, as neither type nor colour is known; the
// old image is cleared so that a reused row does not show another annotation's type. A missing
// colour counts as red.
void ZQAnnotationListItem::showHeaderInfo(const Shown& shown)
{
    const QString time = ZQAnnotationListText::timeText(shown.modified);
    timeLabel->setText(time);
    timeLabel->setToolTip(time);
    authorLabel->setText(shown.author);
    authorLabel->show();
    if (m_waitingForFacts) {
        typeImage->setPixmap(QPixmap());
        return;
    }
    const auto image = ZQNoteTypeImageView().typeImage(shown.typeName, shown.color.value_or(QColor(Qt::red)));
    typeImage->setPixmap(image ? QPixmap::fromImage(*image) : QPixmap());
}

void ZQAnnotationListItem::reloadMarkViews()
{
    if (!annotInfoModel || !annotInfoModel->annotation)
        return;
    if (m_waitingForFacts)
        reloadData();
    else
        showMarkViews(readShown());
}

// The state mark shows when a review state is set, and also on a selected row without one, so that
// a state can be chosen there. With several rows selected that second case falls away and just the
// rows with a state keep the mark.
void ZQAnnotationListItem::showMarkViews(const Shown& shown)
{
    const ZQAnnotationInfoModel& m = *annotInfoModel;
    m_markImageName = shown.markedState != L::kUnmarkedState ? QStringLiteral("ZQNImageNameBotaNoteMarkSelected")
                                                             : QStringLiteral("ZQNImageNameBotaNoteMarkup");
    if (m_waitingForFacts)
        markButton->setIcon(QIcon());
    else if (const auto image = ZQAnnotationListImages::named(m_markImageName))
        markButton->setIcon(QIcon(QPixmap::fromImage(*image)));
    const int64_t state = shown.reviewState;
    m_contentMarkImageName = QString::fromLatin1(reviewStateImage(state));
    showImage(contentMarkImage, m_contentMarkImageName);
    const bool none = state == L::kNoReviewState;
    contentMarkView->setVisible(!none || m.isSelected);
    contentMarkImage->setToolTip(ZQAnnotationListText::annotStateDisplayName(state).value_or(QString()));
    if (listHasSeveralSelected() && m.isSelected)
        contentMarkView->setVisible(!none);
    contentMarkViewTopConst = contentLabel->text().isEmpty() ? -4 : 4;
}

// The order of the tests is the priority: selection beats an open right click, which beats
// hovering. In another mouse state the last fill stays. The colour is only stored here; update()
// has paintEvent draw it.
void ZQAnnotationListItem::updateBackgroundColor()
{
    if (m_selected)
        m_selectionFill = themeColor("colorPrimary/bg-opacity-dark");
    else if (isRightMouseUp)
        m_selectionFill = themeColor("colorFill/hov-opacity");
    else if (mouseState == ComponentMouseState::entered)
        m_selectionFill = themeColor("colorFill/hov-opacity");
    else if (mouseState == ComponentMouseState::exited)
        m_selectionFill = Qt::transparent;
    update();
}

// While the state menu is open the mark stays highlighted, whatever the mouse does. The alpha
// values are cut to whole numbers: 0.17 gives 43, 0.15 gives 38 and 0.08 gives 20. Filling is
// switched off for a transparent colour.
void ZQAnnotationListItem::updateContentMarkView(ComponentMouseState state)
{
    const bool dark = ZQAppearance::isDarkMode();
    if (contentMarkGroupShow) {
        m_markBorder = 1;
        m_markFill = dark ? QColor(255, 255, 255, int(0.17 * 255)) : QColor(0, 0, 0, int(0.15 * 255));
    } else if (state == ComponentMouseState::exited) {
        m_markBorder = 0;
        m_markFill = Qt::transparent;
    } else if (state == ComponentMouseState::entered) {
        m_markBorder = 1;
        m_markFill = dark ? QColor(255, 255, 255, int(0.17 * 255)) : QColor(0, 0, 0, int(0.08 * 255));
    }
    QPalette palette = contentMarkView->palette();
    palette.setColor(QPalette::Window, m_markFill);
    contentMarkView->setAutoFillBackground(m_markFill.alpha() > 0);
    contentMarkView->setPalette(palette);
}

// Deselecting drops an unfinished new reply. The model's flag has to be set before reloadData,
// because the height of the reply box, its visibility and the state mark are all taken from it.
void ZQAnnotationListItem::setSelected(bool selected)
{
    m_selected = selected;
    if (!selected)
        addReplyEditView->setText(QString());
    updateBackgroundColor();
    if (annotInfoModel)
        annotInfoModel->isSelected = selected;
    reloadData();
}

void ZQAnnotationListItem::expandButtonAction()
{
    if (!annotInfoModel)
        return;
    ZQAnnotationInfoModel& m = *annotInfoModel;
    // Collapsing ends the editing of the note and of the replies, so no editing flag is left on
    // for an editor out of sight.
    if (m.isExpand) {
        for (const auto& reply : m.replyAnnotationModels)
            reply->isReplyEditing = false;
        m.isContentEditing = false;
    }
    m.isExpand = !m.isExpand;
    reloadData();
    if (delegate)
        delegate->listItemViewDidModelUpdated(this);
}

void ZQAnnotationListItem::markButtonAction()
{
    if (delegate)
        delegate->listItemViewDidChangeMarkState(this);
}

void ZQAnnotationListItem::contentMarkButtonAction()
{
    if (delegate)
        delegate->listItemViewDidChangeContentMarkState(this);
}

QList<ZQAnnotationListReplyView*> ZQAnnotationListItem::replyViews() const
{
    return replyContendInfoView->findChildren<ZQAnnotationListReplyView*>(Qt::FindDirectChildrenOnly);
}

void ZQAnnotationListItem::reloadReplyViews() { reloadReplyViews(nullptr); }

// Brings the reply views in line with the model's replies, reusing views by position. With three
// views and one reply, views 1 and 2 go and view 0 is loaded with the new reply; with more replies
// than views, the rest are created.
void ZQAnnotationListItem::reloadReplyViews(const Shown* shown)
{
    // The views of a row used for another annotation serve its replies: only what is missing
    // is made, what is left over goes.
    const QList<ZQAnnotationListReplyView*> views = replyViews();
    const size_t wanted = annotInfoModel ? annotInfoModel->replyAnnotationModels.size() : 0;
    for (qsizetype i = qsizetype(wanted); i < views.size(); ++i) {
        ZQAnnotationListReplyView* view = views[i];
        view->delegate = nullptr;
        view->hide();
        view->deleteLater();
        // deleteLater waits for the event loop. Taking the parent away now keeps the view out of
        // replyViews(), which looks at direct children and would otherwise still return it.
        view->setParent(nullptr);
    }
    if (!annotInfoModel)
        return;
    const auto& replies = annotInfoModel->replyAnnotationModels;
    // The gap counts before each reply but the first. Heights of 40, 60 and 30 make 40 + 68 + 38 =
    // 146, and the views below start at 0, 48 and 116.
    double total = 0;
    for (size_t i = 0; i < replies.size(); ++i)
        total += replies[i]->itemHeight + (i > 0 ? kReplyGap : 0);
    replyContendViewHeightConst = total;
    const int width = std::max(0, this->width() - kTextLeft - 12);
    replyContendInfoView->setGeometry(0, 0, width, int(total));
    // The first reply on top, each next one under it.
    double y = 0;
    for (size_t i = 0; i < replies.size(); ++i) {
        const auto& reply = replies[i];
        auto* view = qsizetype(i) < views.size() ? views[qsizetype(i)] : new ZQAnnotationListReplyView(replyContendInfoView);
        // A view kept from before starts as a new one would.
        view->isCancelEditing = false;
        view->setGeometry(0, int(y), width, int(reply->itemHeight));
        // The row's facts hold the reply's; without them the view reads its own.
        static const ZQAnnotationListReplyFacts waiting;
        // There are three cases: empty facts while the row waits, the reply's own facts when the
        // row has them, and null, which leaves the reading to the view.
        const ZQAnnotationListReplyFacts* facts =
            m_waitingForFacts ? &waiting : shown && reply->annotation ? shown->reply(reply->annotation.get()) : nullptr;
        view->setAnnotationReplyModel(reply, facts);
        view->delegate = this;
        view->show();
        y += reply->itemHeight + kReplyGap;
    }
}

// Moves and resizes the existing views to the current item heights without loading them again, so
// a reply being typed is not disturbed. The sum follows the same rule as in reloadReplyViews, with
// the gap before each view but the first.
void ZQAnnotationListItem::updateReplyContentHeight()
{
    if (!annotInfoModel)
        return;
    double total = 0;
    const auto views = replyViews();
    for (int i = 0; i < views.size(); ++i) {
        const auto model = views[i]->annotationReplyModel();
        const double h = model ? model->itemHeight : 0;
        views[i]->setGeometry(0, int(total + (i > 0 ? kReplyGap : 0)), replyContendInfoView->width(), int(h));
        total += h + (i > 0 ? kReplyGap : 0);
    }
    replyContendViewHeightConst = total;
    replyContendInfoView->resize(replyContendInfoView->width(), int(total));
    layoutParts();
}

// Shows or hides the box for a new reply. The heights come from the model's addReplyViewHeight, so
// updateAddReplyHeight has to run first when a flag or the typed text has changed. With several
// rows selected the box stays hidden.
void ZQAnnotationListItem::updateAddReplyView()
{
    if (!annotInfoModel)
        return;
    const ZQAnnotationInfoModel& m = *annotInfoModel;
    bool replyEditing = false;
    for (const auto& reply : m.replyAnnotationModels)
        replyEditing = replyEditing || reply->isReplyEditing;
    bool shown = m.isSelected && !(m.isExpand && (replyEditing || m.isContentEditing));
    if (listHasSeveralSelected() && m.isSelected)
        shown = false;
    addReplyContendView->setVisible(shown);
    infoContendViewBottomConst = shown ? m.addReplyViewHeight + 4 : 4;
    addReplyContendHeightConst = m.addReplyViewHeight;
    addReplyEditView->hideButtons(!m.isAddReplyEditing);
    updateAddReplyConfirmButton();
    layoutParts();
}

void ZQAnnotationListItem::updateAddReplyConfirmButton()
{
    addReplyEditView->reloadButtonState();
}

void ZQAnnotationListItem::beginReplyEditing(const std::shared_ptr<ZQAnnotationReplyModel>& reply)
{
    // Runs from the event loop, after the reload below and the rest of the caller's work, so it
    // lays the replies out with the heights valid by then.
    QTimer::singleShot(0, this, [this] { updateReplyContentHeight(); });
    for (ZQAnnotationListReplyView* view : replyViews()) {
        if (view->annotationReplyModel() != reply)
            continue;
        view->reloadData();
        if (reply->isReplyEditing)
            view->beginEditingContentEditView();
        break;
    }
}

// For callers without facts at hand: the text is taken from the annotation directly, and is empty
// when there is none.
void ZQAnnotationListItem::setUpNoteEditor()
{
    if (annotInfoModel)
        setUpNoteEditor(annotInfoModel->annotation ? L::listDisplayString(*annotInfoModel->annotation) : QString());
}

void ZQAnnotationListItem::setUpNoteEditor(const QString& shownText)
{
    if (!annotInfoModel)
        return;
    if (auto properties = contentEditView->editTextarea->properties())
        properties->placeholderString = QString();
    contentEditView->editTextarea->delegate = this;
    // The text goes in while the editor is closed, and once more on opening, when the flag is set
    // but the editor is still hidden. After updateNoteEditorVisibility has shown it, further
    // reloads leave what the user has typed alone.
    if (!annotInfoModel->isContentEditing || contentEditView->isHidden())
        contentEditView->setText(shownText);
    updateNoteEditorHeight();
    contentEditView->editCancelBtn->setTarget(this, [this](ComponentButton* b) { componentButtonAction(b); });
    contentEditView->setEditString(appLocalizedString(QStringLiteral("Done")));
    contentEditView->editConfirmBtn->setTarget(this, [this](ComponentButton* b) { componentButtonAction(b); });
}

// Adds 16 + 40 + 8 = 64 to the height the text uses: text 20 high makes the editor 84. The value
// goes to the model as well as to the row, and layoutParts uses the row's copy.
void ZQAnnotationListItem::updateNoteEditorHeight()
{
    if (!annotInfoModel)
        return;
    const double used = ZQAnnotationListText::usedTextHeight(contentEditView->editTextarea);
    const double height = used + 16 + 40 + 8;
    annotInfoModel->editingContentHeight = height;
    contentEditBGViewHeightConst = height;
    if (annotInfoModel->isContentEditing)
        replyContentViewTopConst = height + 8;
}

// Opening the editor hides the parts it replaces, but closing it does not bring them back.
// showFacts does that, so a reload has to follow the end of editing.
void ZQAnnotationListItem::updateNoteEditorVisibility()
{
    if (!annotInfoModel)
        return;
    const bool editing = annotInfoModel->isContentEditing;
    contentEditBGView->setVisible(editing);
    contentEditView->setVisible(editing);
    if (editing) {
        noteImage->hide();
        contentLabel->hide();
        contentMarkView->hide();
    }
    layoutParts();
}

// The cancel flag is set before the focus is cleared. Should that end the editing at once,
// componentTextareaTextDidEndEditing finds the flag and does not take the text as confirmed.
void ZQAnnotationListItem::applyReplyCancel()
{
    isCancelEditing = true;
    addReplyEditView->setText(QString());
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    if (delegate)
        delegate->listItemViewDidAddReplyClicked(this, false, QString());
}

// The text is copied out first and handed to the delegate before the field is emptied.
void ZQAnnotationListItem::applyReplyConfirm()
{
    const QString text = addReplyEditView->text();
    if (delegate)
        delegate->listItemViewDidAddReplyClicked(this, true, text);
    addReplyEditView->setText(QString());
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
}

// Writes nothing to the annotation. The flag comes before setFocus, since moving the focus to the
// row can end the editing and would otherwise lead to the confirm path.
void ZQAnnotationListItem::applyNoteCancel()
{
    isCancelEditing = true;
    setFocus();
    if (delegate)
        delegate->listItemViewDidAnnotationContentsUpdated(this, false);
}

void ZQAnnotationListItem::applyNoteConfirm()
{
    if (!annotInfoModel)
        return;
    if (annotInfoModel->annotation)
        annotInfoModel->annotation->setContents(contentEditView->text());
    // Cleared before the delegate is told, so a reload started from there shows the new contents
    // in the label instead of the editor.
    annotInfoModel->isContentEditing = false;
    if (delegate)
        delegate->listItemViewDidAnnotationContentsUpdated(this, true);
    setFocus();
}

// Serves the buttons of both editors and tells them apart by their address, so a button must be
// one of these four to have an effect.
void ZQAnnotationListItem::componentButtonAction(ComponentButton* sender)
{
    if (sender == addReplyEditView->editCancelBtn)
        applyReplyCancel();
    else if (sender == addReplyEditView->editConfirmBtn)
        applyReplyConfirm();
    else if (sender == contentEditView->editCancelBtn)
        applyNoteCancel();
    else if (sender == contentEditView->editConfirmBtn)
        applyNoteConfirm();
}

// Follows the field for a new reply: pressed starts editing and normal ends it, while other states
// leave the flag as it is. Only the start lays the box out again here; at the end
// componentTextareaTextDidEndEditing does it.
void ZQAnnotationListItem::componentTextareaDidResponderChanged(ComponentTextarea* textarea)
{
    if (!annotInfoModel || textarea != addReplyEditView->editTextarea)
        return;
    const ComponentState state = textarea->properties()->state;
    if (state == ComponentState::pressed || state == ComponentState::normal) {
        annotInfoModel->isAddReplyEditing = state == ComponentState::pressed;
        updateAddReplyHeight();
        if (annotInfoModel->isAddReplyEditing)
            updateAddReplyView();
    }
    if (delegate)
        delegate->listItemViewDidModelUpdated(this);
}

void ZQAnnotationListItem::componentTextareaTextDidChange(ComponentTextarea* textarea)
{
    if (!annotInfoModel)
        return;
    if (textarea == addReplyEditView->editTextarea) {
        updateAddReplyConfirmButton();
        // Text 50 high gives a content height of 78, from which updateAddReplyHeight makes a box
        // of 78 + 36 = 114. The order matters: content height, then box height, then layout, and
        // the delegate last, when the model holds the new size.
        annotInfoModel->addReplyContentHeight = ZQAnnotationListText::usedTextHeight(textarea) + 28;
        updateAddReplyHeight();
        updateAddReplyView();
        if (delegate)
            delegate->listItemViewDidModelUpdated(this);
    } else if (textarea == contentEditView->editTextarea) {
        contentEditView->reloadButtonState();
        updateNoteEditorHeight();
        if (delegate)
            delegate->listItemViewDidModelUpdated(this);
    }
}

// Leaving an editor without pressing a button confirms its text, unless no annotation is active
// any more. If the cancel flag is set, the cancelling has been done already and only the clean-up
// below is left.
void ZQAnnotationListItem::componentTextareaTextDidEndEditing(ComponentTextarea* textarea)
{
    if (annotInfoModel && (textarea == addReplyEditView->editTextarea || textarea == contentEditView->editTextarea)) {
        const bool addReply = textarea == addReplyEditView->editTextarea;
        // With no annotation active in the page view any more, leaving the editor discards it.
        if (annotManager && annotManager->activeAnnotCount == 0) {
            if (addReply)
                applyReplyCancel();
            else
                applyNoteCancel();
        } else if (!isCancelEditing) {
            if (addReply)
                applyReplyConfirm();
            else
                applyNoteConfirm();
        }
        if (addReply) {
            annotInfoModel->isAddReplyEditing = false;
            updateAddReplyHeight();
            annotInfoModel->addReplyContentHeight = 44;
            updateAddReplyView();
            addReplyEditView->setText(QString());
            if (delegate)
                delegate->listItemViewDidModelUpdated(this);
        } else {
            annotInfoModel->isContentEditing = false;
            // Loads the row again with the flag off, which is what brings back the label, the
            // picture and the state mark hidden during editing.
            reloadData();
            if (delegate)
                delegate->listItemViewDidAnnotationContentsUpdated(this, false);
        }
    }
    // The flag covers one end of editing. If it stayed set, the next text left without a button
    // would not be confirmed.
    isCancelEditing = false;
}

// Counts the replies of the annotation itself, not the reply models that reloadReplyViews works
// from. An annotation that gives no list counts as having none.
int ZQAnnotationListItem::numberOfReplyItems() const
{
    if (!annotInfoModel || !annotInfoModel->annotation)
        return 0;
    return int(annotInfoModel->annotation->replyAnnotations().value_or(L::Replies{}).size());
}

// Fetches the list anew on each call, so the index is checked against the replies there are now:
// with three of them, 0 to 2 are accepted, and another index leaves the item unchanged.
void ZQAnnotationListItem::configureReplyItem(ZQAnnotationListReplyItem* item, int index) const
{
    if (!item || !annotInfoModel || !annotInfoModel->annotation)
        return;
    const auto replies = annotInfoModel->annotation->replyAnnotations().value_or(L::Replies{});
    if (index < 0 || size_t(index) >= replies.size())
        return;
    item->replyAnnotation = replies[size_t(index)];
    item->reloadData();
}

// Each entry except the divider carries the reply in a list of one, so whoever handles the choice
// learns which reply is meant from the item alone.
MenuItems ZQAnnotationListItem::replyMenuItems(const std::shared_ptr<ZQAnnotationReplyModel>& reply)
{
    const QVariant represented = QVariant::fromValue(QList<std::shared_ptr<ZQAnnotationReplyModel>>{reply});
    auto item = [&](const char* text, const char* identifier, std::optional<QString> key) {
        return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                           ComponentState::normal, std::nullopt, std::nullopt, key,
                                                           appLocalizedString(QString::fromLatin1(text)),
                                                           QString::fromLatin1(identifier), represented);
    };
    return {item("Edit Reply", "BOTAMenuIdentifier_Annotation_EditNote", std::nullopt),
            item("Collapse", "PDFViewMenuIdentifier_Normal_ShowPopUI", std::nullopt),
            ComponentMenuitemProperty::divider(),
            item("Copy Text", "PDFViewMenuIdentifier_Normal_CopyText", ZQShortcutText::nativeText(QStringLiteral("\u2318C"))),
            item("Delete Reply", "BOTAMenuIdentifier_Annotation_DeleteSignRep", ZQShortcutText::nativeText(QStringLiteral("\u232B")))};
}

void ZQAnnotationListItem::listReplyViewDidRightMouseUp(ZQAnnotationListReplyView* view, QMouseEvent* event)
{
    if (!view->annotationReplyModel())
        return;
    if (rightGroupView)
        rightGroupView->deleteLater();
    // Created without a parent, so no widget tree deletes it. It goes when the next reply menu
    // opens or when the row is destroyed.
    auto* group = new ComponentGroup();
    rightGroupView = group;
    group->groupDelegate = this;
    group->setGeometry(310, 0, 200, 160);
    group->updateGroupInfo(replyMenuItems(view->annotationReplyModel()), true);
    QWidget* top = window();
    const QPointF at = top->mapFromGlobal(event->globalPosition());
    // The point is in the window's coordinates and lies 160, the menu's height set above, under
    // the click: a click at y 300 passes 460.
    group->showWithPoint(QPointF(at.x(), at.y() + 160), nullptr, ComponentGroupPositionType::below, top);
}

void ZQAnnotationListItem::componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (delegate && item)
        delegate->listItemViewDidSelectMenuItemProperty(this, item);
}

// Returns the delegate's answer, and false when there is no delegate or no view to ask about.
bool ZQAnnotationListItem::listReplyViewDidConfirmText(ZQAnnotationListReplyView* view, const QString& text)
{
    return delegate && view && delegate->listItemViewDidConfirmReplyText(this, view->annotationReplyModel(), text);
}

void ZQAnnotationListItem::listReplyViewDidAnnotationContentsUpdated(ZQAnnotationListReplyView*, bool confirmed)
{
    if (delegate)
        delegate->listItemViewDidReplyAnnotationContentsUpdated(this, confirmed);
    // The timer belongs to the row and goes with it. It takes no facts along: by the time it fires
    // the row may show another annotation, and reloadReplyViews uses the model set then.
    QTimer::singleShot(kReplyRefreshMs, this, [this] { reloadReplyViews(); });
}

// The delegate hears of the change first, then the views are laid out with the item heights valid
// after that call. The views are not reloaded, as the user is still typing in one of them.
void ZQAnnotationListItem::listReplyViewDidTextareaTextChanged(ZQAnnotationListReplyView*)
{
    if (delegate)
        delegate->listItemViewDidModelUpdated(this);
    updateReplyContentHeight();
}

void ZQAnnotationListItem::listReplyViewDidTextareaTextDidEndEditing(ZQAnnotationListReplyView*)
{
    if (delegate)
        delegate->listItemViewDidModelUpdated(this);
    QTimer::singleShot(kReplyRefreshMs, this, [this] { reloadReplyViews(); });
}

void ZQAnnotationListItem::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        // The list handles the press before the delegate hears of it, so the delegate is called
        // after itemPressed has dealt with the click and its modifier keys.
        if (collectionView)
            collectionView->itemPressed(this, event->modifiers());
        if (delegate)
            delegate->listItemViewDidMouseDown(this, event);
    }
}

void ZQAnnotationListItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // Replies open their own menu.
        if (replyContendView->isVisible() && replyContendView->geometry().contains(event->position().toPoint()))
            return;
        // The data source gets the point twice, in the viewport's coordinates and in the screen's.
        // mapTo requires the viewport to be an ancestor of the row.
        if (collectionView && collectionView->dataSource)
            collectionView->dataSource->rightMouseUp(mapTo(collectionView->viewport(), event->position().toPoint()),
                                                     event->globalPosition().toPoint());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ZQAnnotationListItem::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    mouseState = ComponentMouseState::entered;
    updateBackgroundColor();
}

void ZQAnnotationListItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    mouseState = ComponentMouseState::exited;
    updateBackgroundColor();
}

// Stacks the parts from the top with y as the running edge. With text 30 high, no picture and a
// state mark, the label starts at 44, the mark at 78, the line is at 106 and the replies start at
// 110. With the note editor open, its height plus 4 takes the place of text, picture and mark. It
// uses stored heights, so those must be up to date.
void ZQAnnotationListItem::layoutParts()
{
    const int w = width();
    selectedColorView->setGeometry(rect());
    headerView->setGeometry(0, 0, w, kHeader);
    typeImage->setGeometry(12, 12, 20, 20);
    authorLabel->setGeometry(kTextLeft, 6, std::max(0, w - kTextLeft - 72), 18);
    timeLabel->setGeometry(kTextLeft, 24, std::max(0, w - kTextLeft - 72), 16);
    markButton->setGeometry(w - 36, 10, 24, 24);
    expandContendView->setGeometry(w - 64, 10, 24, 24);
    const int textWidth = std::max(0, w - kTextLeft - 12);
    double y = kHeader;
    if (annotInfoModel && annotInfoModel->isContentEditing) {
        contentEditBGView->setGeometry(kTextLeft - 8, int(y), textWidth + 8, int(contentEditBGViewHeightConst));
        contentEditView->setGeometry(contentEditBGView->rect());
        y += contentEditBGViewHeightConst + 4;
    } else {
        // isHidden asks about the part's own setting. isVisible would also be false while the row
        // itself is not on screen yet, and the part would get no place.
        if (!noteImage->isHidden()) {
            noteImage->setGeometry(kTextLeft, int(y), textWidth, kPicture);
            y += kPicture + 4;
        }
        const double textHeight = annotInfoModel ? annotInfoModel->contentStringHeight : 0;
        contentLabel->setGeometry(kTextLeft, int(y), textWidth, int(textHeight) + 2);
        // An empty text adds no gap either, so the next part moves straight up.
        y += textHeight + (textHeight > 0 ? 4 : 0);
        if (!contentMarkView->isHidden()) {
            contentMarkView->setGeometry(kTextLeft, int(y), 100, kStateBand);
            contentMarkImage->setGeometry(4, 4, 16, 16);
            contentMarkButton->setGeometry(contentMarkView->rect());
            y += kStateBand + 4;
        }
    }
    expandLineView->setGeometry(kTextLeft, int(y), textWidth, 1);
    if (!replyContendView->isHidden()) {
        replyContendView->setGeometry(kTextLeft, int(y) + 4, textWidth, int(replyContendViewHeightConst));
        replyContendInfoView->setGeometry(0, 0, textWidth, int(replyContendViewHeightConst));
        // Only the width is matched here; position and height stay as reloadReplyViews or
        // updateReplyContentHeight set them.
        for (ZQAnnotationListReplyView* view : replyViews())
            view->resize(textWidth, view->height());
    }
    // The box for a new reply hangs from the bottom edge, not from y: in a row 200 high a box of
    // 44 starts at 152 and leaves 4 below it.
    const int addHeight = int(addReplyContendHeightConst);
    addReplyContendView->setGeometry(kTextLeft - 8, height() - addHeight - 4, textWidth + 8, addHeight);
    addReplyEditView->setGeometry(addReplyContendView->rect());
}

void ZQAnnotationListItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

// Draws the fill chosen in updateBackgroundColor as a rounded shape, 4 in from the left and right
// edges. The child widgets paint after their parent and so appear on top of it.
void ZQAnnotationListItem::paintEvent(QPaintEvent*)
{
    if (m_selectionFill.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_selectionFill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(4, 0, -4, 0), 4, 4);
}
