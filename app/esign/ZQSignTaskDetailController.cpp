/*
 * Builds the right-hand pane that shows one signing request: a card with its name, date and
 * download button, then a collapsible section of signers and one of activity. initContentView
 * creates the scrolling column once, and reloadData then discards and recreates its rows from the
 * current task whenever the task or the language changes. Until that column exists, a new task is
 * only stored. The row widgets lay out and style their own labels, while the controller fills in
 * the texts and icons and connects the buttons.
 */
#include "esign/ZQSignTaskDetailController.h"

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskImages.h"
#include "shell/AppLocalizedString.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "theme/ComponentLibrary.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The translation is looked up at the moment of the call, so a label keeps its old language until
// it is built again.
QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }


// A child widget normally leaves its background to its parent, so the palette colour shows only
// once autoFillBackground is on. The token is resolved to a colour here, which means a theme
// change needs another call.
void fillWith(QWidget* widget, const char* token)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window,
                     ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(token)));
    widget->setPalette(palette);
}

QLabel* plainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Names and addresses come from outside the app, and a label left to detect the format itself
    // could render them as rich text. With this setting "<b>A</b>" appears literally.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Each row's content sits in the section insets: 8 above and below, 4 at the sides.
QVBoxLayout* contentLayout(QWidget* owner, QWidget*& contend, int height)
{
    // Both dimensions are fixed, so a long text does not make the row grow.
    owner->setFixedSize(ZQSignTaskDetailController::kItemWidth, height);
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    // Handed back through the reference parameter, so that the caller can create its labels as
    // children of this widget.
    contend = new QWidget(owner);
    outer->addWidget(contend);
    auto* inner = new QVBoxLayout(contend);
    inner->setContentsMargins(8, 6, 8, 6);
    inner->setSpacing(2);
    return inner;
}

}  // namespace

// contentLayout has to run first, because it sets contendView, the parent of the labels and the
// button.
ZQSignTaskDetailItem::ZQSignTaskDetailItem(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* layout = contentLayout(this, contendView, 144);
    nameTitleLabel = plainLabel(contendView);
    nameValueLabel = plainLabel(contendView);
    nameValueLabel->setWordWrap(true);
    timeTitleLabel = plainLabel(contendView);
    timeValueLabel = plainLabel(contendView);
    downloadButton = new ComponentButton(contendView);
    downloadButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::default_, ComponentSize::s, ComponentState::normal, false, false, true, false,
        text("Download"), signTaskImage(QStringLiteral("signTask_Download"), QSizeF(16, 16)), false, QString()));
    fitSignTaskButton(downloadButton);
    for (QWidget* part : std::initializer_list<QWidget*>{nameTitleLabel, nameValueLabel, timeTitleLabel, timeValueLabel})
        layout->addWidget(part);
    // Takes up the spare height of the 144-pixel card, which keeps the texts at the top and the
    // button at the bottom.
    layout->addStretch();
    layout->addWidget(downloadButton, 0, Qt::AlignLeft);
    styleSignTaskLabel(nameTitleLabel, "mac/body-s-regular", "comp-form/colorText-label");
    styleSignTaskLabel(timeTitleLabel, "mac/body-s-regular", "comp-form/colorText-label");
    styleSignTaskLabel(nameValueLabel, "mac/body-xs-regular", "colorText/3");
    styleSignTaskLabel(timeValueLabel, "mac/body-xs-regular", "colorText/3");
}

// Two lines share the row: icon, name and state above, address and time below. The stretch of 1 on
// the name and on the address pushes the right-hand labels to the edge.
ZQSignDetailStateItem::ZQSignDetailStateItem(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* layout = contentLayout(this, contendView, 56);
    auto* top = new QHBoxLayout;
    iconImage = plainLabel(contendView);
    iconImage->setFixedSize(16, 16);
    nameLabel = plainLabel(contendView);
    stateLabel = plainLabel(contendView);
    top->addWidget(iconImage);
    top->addWidget(nameLabel, 1);
    top->addWidget(stateLabel);
    auto* bottom = new QHBoxLayout;
    emailLabel = plainLabel(contendView);
    stateTimeLabel = plainLabel(contendView);
    // Indents the address past the 16-pixel icon of the line above, since this line has no icon of
    // its own.
    bottom->addSpacing(20);
    bottom->addWidget(emailLabel, 1);
    bottom->addWidget(stateTimeLabel);
    layout->addLayout(top);
    layout->addLayout(bottom);
    styleSignTaskLabel(nameLabel, "mac/body-s-medium", "colorText/2");
    styleSignTaskLabel(emailLabel, "mac/body-xs-regular", "colorText/3");
    styleSignTaskLabel(stateLabel, "mac/body-xs-medium", "colorText/2");
    styleSignTaskLabel(stateTimeLabel, "mac/body-xs-regular", "colorText/2");
}

// An icon with a vertical line beneath it stands left of the texts, so that consecutive rows read
// as one timeline.
ZQSignDetailActivityItem::ZQSignDetailActivityItem(QWidget* parent) : QWidget(parent)
{
    setFixedSize(ZQSignTaskDetailController::kItemWidth, 84);
    auto* outer = new QHBoxLayout(this);
    // Without a bottom margin the line runs down to the row's lower edge and nearly meets the next
    // icon. Of the 84 pixels, 6 go to the top margin, 16 to the icon and 2 to the spacing, which
    // leaves 60 for the line.
    outer->setContentsMargins(8, 6, 8, 0);
    outer->setSpacing(8);
    auto* rail = new QVBoxLayout;
    rail->setSpacing(2);
    iconImage = plainLabel(this);
    iconImage->setFixedSize(16, 16);
    lineView = new QWidget(this);
    lineView->setFixedWidth(1);
    fillWith(lineView, "colorBorder/2");
    rail->addWidget(iconImage);
    rail->addWidget(lineView, 1, Qt::AlignHCenter);
    outer->addLayout(rail);
    contendView = new QWidget(this);
    auto* texts = new QVBoxLayout(contendView);
    texts->setContentsMargins(0, 0, 0, 0);
    titleLabel = plainLabel(contendView);
    infoLabel = plainLabel(contendView);
    infoLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    texts->addWidget(infoLabel);
    texts->addStretch();
    outer->addWidget(contendView, 1);
    styleSignTaskLabel(titleLabel, "mac/body-s-medium", "colorText/2");
    styleSignTaskLabel(infoLabel, "mac/body-xs-regular", "colorText/2");
}

// The button shows a minus while the section is open and a plus while it is closed. The header
// knows nothing of the rows it controls and reports each change through expandHandler.
ZQSignDetailHeaderView::ZQSignDetailHeaderView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(ZQSignTaskDetailController::kItemWidth, 32);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 4, 0);
    contendView = this;
    titleLabel = plainLabel(this);
    expandButton = new ComponentButton(this);
    expandButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::textGray, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        QStringLiteral("−"), std::nullopt, false, QString()));
    fitSignTaskButton(expandButton);
    expandButton->setTarget(this, [this](ComponentButton*) {
        // Flipped before anything else, so the new button text and the handler both see the same
        // new state.
        expanded = !expanded;
        expandButton->properties()->buttonText = expanded ? QStringLiteral("−") : QStringLiteral("+");
        expandButton->configProperty(true);
        // The handler is assigned after construction and may be unset; calling an empty
        // std::function would throw.
        if (expandHandler)
            expandHandler(expanded);
    });
    layout->addWidget(titleLabel, 1);
    layout->addWidget(expandButton);
    styleSignTaskLabel(titleLabel, "mac/body-s-medium", "colorText/1");
}

// Starts with an empty task, so a reload before setSignTask has something to read and shows
// dashes.
ZQSignTaskDetailController::ZQSignTaskDetailController(QObject* parent)
    : ZQNBaseViewController(parent), signTask(std::make_shared<ZQSignTask>())
{
}

ZQSignTaskDetailController::~ZQSignTaskDetailController() = default;

// Expects seconds since 1970 UTC, not milliseconds. 0 is midnight UTC on 1 January 1970 and shows
// as one o'clock where local time is an hour ahead.
QString ZQSignTaskDetailController::localTimeText(int64_t seconds)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds).toLocalTime(), QLocale::ShortFormat);
}

// The order matters at the end: reloadData does nothing without collectionView and expects its
// layout to be in place, so both are set up before it is called.
void ZQSignTaskDetailController::initContentView()
{
    contendView = view();
    auto* layout = new QHBoxLayout(contendView);
    layout->setContentsMargins(0, 0, 0, 0);
    infoContendView = new QWidget(contendView);
    rightSideContendView = new QWidget(contendView);
    // The 8 covers the column's side margins of 4 and 4, and a further 12 pixels remain beside the
    // rows.
    rightSideContendView->setFixedWidth(kItemWidth + 8 + 12);
    layout->addWidget(infoContendView, 1);
    layout->addWidget(rightSideContendView);
    auto* right = new QVBoxLayout(rightSideContendView);
    right->setContentsMargins(0, 0, 0, 0);
    scrollView = new QScrollArea(rightSideContendView);
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setWidgetResizable(true);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->viewport()->setAutoFillBackground(false);
    right->addWidget(scrollView);
    // Created without a parent because setWidget, called once the layout is filled, hands
    // ownership to the scroll area.
    collectionView = new QWidget;
    auto* sections = new QVBoxLayout(collectionView);
    sections->setContentsMargins(4, 8, 4, 8);
    sections->setSpacing(0);
    // This stretch must stay the last item: it keeps the rows at the top, and reloadData relies on
    // it when it clears and refills the column.
    sections->addStretch();
    scrollView->setWidget(collectionView);
    reloadData();
}

// Rebuilding the rows is what fetches the new translations. It also creates new headers, so a
// collapsed section comes back open.
void ZQSignTaskDetailController::updateUILanguage() { reloadData(); }

void ZQSignTaskDetailController::updateUIThemeColor()
{
    // The pane does not exist before initContentView has run, and a theme update may come earlier.
    if (rightSideContendView)
        fillWith(rightSideContendView, "colorBg/layout-middle");
}

// A null task is replaced by an empty one, so the pane falls back to dashes and the download
// handler is not handed a null pointer through this path.
void ZQSignTaskDetailController::setSignTask(const std::shared_ptr<ZQSignTask>& task)
{
    signTask = task ? task : std::make_shared<ZQSignTask>();
    reloadData();
}

// Nothing is updated in place: the old widgets are deleted and new ones made, so pointers to rows
// must not be kept across a call.
void ZQSignTaskDetailController::reloadData()
{
    if (!collectionView)
        return;
    auto* layout = static_cast<QVBoxLayout*>(collectionView->layout());
    // Stops at one item to spare the trailing stretch. With a card, two headers, two signers and
    // three activities the count is 9, and 8 are removed.
    while (layout->count() > 1) {
        // takeAt passes the item to the caller, and deleting a layout item does not delete its
        // widget, so both are freed here.
        QLayoutItem* item = layout->takeAt(0);
        delete item->widget();
        delete item;
    }
    // The lists hold raw pointers to the widgets just deleted, so they are emptied before new ones
    // are appended.
    m_headers.clear();
    m_states.clear();
    m_activities.clear();
    // Stands in when the task has no detail, so the code below needs no null checks. It must
    // outlive the reference on the next line, which may be bound to it.
    const ZQSignTask_Detail empty;
    const ZQSignTask_Detail& detail = signTask && signTask->detail ? *signTask->detail : empty;
    int row = 0;
    // Inserting at a rising index puts each widget after the previous one and before the stretch.
    const auto add = [&](QWidget* widget) { layout->insertWidget(row++, widget); };

    m_card = new ZQSignTaskDetailItem(collectionView);
    m_card->nameTitleLabel->setText(text("Task Name"));
    m_card->nameValueLabel->setText(detail.file_name.value_or(QStringLiteral("-")));
    m_card->timeTitleLabel->setText(text("Initiation Date of Signature"));
    m_card->timeValueLabel->setText(detail.created_at ? localTimeText(*detail.created_at) : QStringLiteral("-"));
    // Evaluated while the card is built, so a handler set afterwards enables the button only at
    // the next reload.
    m_card->downloadButton->properties()->isDisabled = !downloadHandler;
    m_card->downloadButton->reloadData();
    m_card->downloadButton->setTarget(this, [this](ComponentButton*) {
        // Tested again at the click, since the handler can have changed after the card was built.
        // The task passed on is the current one, not a copy taken here.
        if (downloadHandler)
            downloadHandler(signTask);
    });
    add(m_card);

    const auto section = [&](const char* title, const QList<QWidget*>& rows) {
        auto* header = new ZQSignDetailHeaderView(collectionView);
        header->titleLabel->setText(text(title));
        // The list of rows is captured by value because the parameter is gone when the button is
        // clicked. The raw pointers in it stay valid as long as the header does, since reloadData
        // removes headers and rows in the same pass.
        header->expandHandler = [rows](bool expanded) {
            for (QWidget* shown : rows)
                shown->setVisible(expanded);
        };
        m_headers.append(header);
        add(header);
        for (QWidget* shown : rows)
            add(shown);
    };

    QList<QWidget*> states;
    // A missing list is treated like an empty one, so the section then has its header and no rows.
    for (const ZQSignTask_detailInfo& info : detail.details.value_or(QList<ZQSignTask_detailInfo>())) {
        auto* item = new ZQSignDetailStateItem(collectionView);
        // Sequence 2 and the name Ann give "2. Ann"; without a sequence only the name is shown.
        const QString order = info.sequence ? QString::number(*info.sequence) + QStringLiteral(". ") : QString();
        item->nameLabel->setText(order + info.name.value_or(QString()));
        item->emailLabel->setText(info.email.value_or(QString()));
        item->stateLabel->setText(info.status.value_or(QString()));
        // An unset status equals neither word, so it gets the signing icon, as does every other
        // status. The comparison is exact, including case.
        const bool done = info.status == QLatin1String("completed") || info.status == QLatin1String("signed");
        item->iconImage->setPixmap(QPixmap::fromImage(signTaskImage(
            done ? QStringLiteral("signTask_Status_Completed") : QStringLiteral("signTask_Status_Signing"), QSizeF(16, 16))));
        m_states.append(item);
        states.append(item);
    }
    section("Signers", states);

    // Collected before any widget is made, because a row must know whether another follows. The
    // order is fixed as creation, waiting stages, last change; it is not sorted by time.
    QList<std::pair<QString, QString>> entries;
    if (detail.created_at)
        entries.append({text("Created"), localTimeText(*detail.created_at)});
    // The stage is used without a null check, which the decoder allows because it puts no null
    // pointers in this list. Passing both texts to one arg call keeps a "%2" inside a name from
    // being replaced by the address.
    for (const std::shared_ptr<ZQSignTask_Stage>& stage :
         detail.current_stage_infos.value_or(QList<std::shared_ptr<ZQSignTask_Stage>>()))
        entries.append({text("Waiting for signature"), QStringLiteral("%1 (%2)").arg(stage->name, stage->email)});
    if (detail.last_modified_at)
        entries.append({text("Last Modified Time"), localTimeText(*detail.last_modified_at)});
    QList<QWidget*> activities;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        auto* item = new ZQSignDetailActivityItem(collectionView);
        item->titleLabel->setText(entries[i].first);
        item->infoLabel->setText(entries[i].second);
        item->iconImage->setPixmap(
            QPixmap::fromImage(signTaskImage(QStringLiteral("signTask_Status_Signing"), QSizeF(16, 16))));
        // The last row gets no line, as nothing follows it: with four entries, i = 3 makes 4 < 4
        // false.
        item->lineView->setVisible(i + 1 < entries.size());
        m_activities.append(item);
        activities.append(item);
    }
    section("Activity", activities);
    // Also gives the pane its first colour, since initContentView sets none itself and ends by
    // calling this method.
    updateUIThemeColor();
}
