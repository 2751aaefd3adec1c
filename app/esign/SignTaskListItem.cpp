/*
 * Draws the column header and the rows of the signing-request list. Header and rows are laid out
 * with the same margins, gaps and column widths, which keeps the titles above their values. A row
 * is a reusable shell: its owner sets signTask and the two handlers, then calls reloadData(),
 * which copies the request's detail into the labels. Clicks travel the other way, as a menu
 * identifier becomes an action code and goes to editHandler together with the task. Nothing here
 * changes a request.
 */
#include "esign/SignTaskListItem.h"

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskImages.h"
#include "shell/AppLocalizedString.h"
#include "tools/ZQTools.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "menus/ComponentMenuitemProperty.h"
#include "theme/ComponentLibrary.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>

namespace {

// Takes plain Latin-1 keys; the table and the header keep untranslated keys and pass them through
// here when they are shown, so a reload picks up the current language.
QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }


// Takes seconds since 1970 in UTC and shows local time. A missing value gives "-", but 0 is a real
// time: in a UTC zone it reads 1970/01/01 00:00:00.
QString dateText(const std::optional<int64_t>& seconds)
{
    if (!seconds)
        return QStringLiteral("-");
    return ZQTools::timeStringWithTimeDate(QDateTime::fromSecsSinceEpoch(*seconds).toLocalTime(),
                                           QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

// Ties a status string, as it stands in the request's detail, to an icon name, a text key and a
// colour token. The strings are compared exactly, including case.
struct StatusLook {
    const char* status;
    const char* icon;
    const char* text;
    const char* color;
};

constexpr StatusLook kStatusLooks[] = {
    {"inSigning", "signTask_Status_Signing", "In Signing", "colorPrimary/base"},
    {"expired", "signTask_Status_Expired", "Expired", "colorError/base"},
    {"cancelled", "signTask_Status_Cancel", "Cancelled", "colorText/1"},
    {"completed", "signTask_Status_Completed", "Completed", "colorSuccess/base"},
};

// The widths of the columns after the name, shared by the header and the rows.
constexpr int kDateWidth = 170;
// The four fixed columns take 170 + 170 + 130 + 130 = 600. A row adds 32 for the margins, 32 for
// the icon and five gaps of 8, together 704, so in a row 1000 wide the name gets 296.
constexpr int kStatusWidth = 130;
constexpr int kActionWidth = 130;

// Header and rows both start from this layout; margins or spacing set in just one of them would
// shift its columns against the other.
QHBoxLayout* columns(QWidget* owner)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(8);
    return layout;
}

// Call it from a paintEvent() only, as Qt allows painting on a widget nowhere else. The colour is
// looked up on each paint, so a repaint is enough after a theme change.
void fillWithToken(QWidget* widget, const char* token)
{
    QPainter painter(widget);
    painter.fillRect(widget->rect(), ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(token)));
}

}  // namespace

SignTaskListHeaderController::SignTaskListHeaderController(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(36);
    QHBoxLayout* layout = columns(this);
    nameLabel = new QLabel(this);
    initiationLabel = new QLabel(this);
    modifiedLabel = new QLabel(this);
    statusLabel = new QLabel(this);
    actionLabel = new QLabel(this);
    // Stands in for the row's icon, 32 wide, and the gap of 8 after it. The layout puts no gap of
    // its own beside a spacer, so the name starts at 16 + 40 = 56 in header and row alike.
    layout->addSpacing(32 + 8);
    layout->addWidget(nameLabel, 1);
    for (auto [label, width] : {std::pair{initiationLabel, kDateWidth}, std::pair{modifiedLabel, kDateWidth},
                                std::pair{statusLabel, kStatusWidth}, std::pair{actionLabel, kActionWidth}}) {
        label->setFixedWidth(width);
        layout->addWidget(label);
    }
    setupUI();
}

// Also called by the list controller on a theme change, so it has to stay repeatable: it sets
// texts and styles and creates nothing.
void SignTaskListHeaderController::setupUI()
{
    const std::pair<QLabel*, const char*> texts[] = {{nameLabel, "Task Name"},
                                                     {initiationLabel, "Initiation Date of Signature"},
                                                     {modifiedLabel, "Last Modified Time"},
                                                     {statusLabel, "Task Status"},
                                                     {actionLabel, "Actions"}};
    for (const auto& [label, key] : texts) {
        styleSignTaskLabel(label, "mac/body-s-medium", "colorText/1");
        label->setText(text(key));
    }
    // The background is painted by hand, so it needs its own repaint to take the new colour.
    update();
}

void SignTaskListHeaderController::paintEvent(QPaintEvent*) { fillWithToken(this, "colorFill/4"); }

SignTaskListItem::SignTaskListItem(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kRowHeight);
    QHBoxLayout* layout = columns(this);
    iconImage = new QLabel(this);
    iconImage->setFixedSize(32, 32);
    iconImage->setPixmap(QPixmap::fromImage(signTaskImage(QStringLiteral("signTask_file"), QSizeF(32, 32))));
    nameLabel = new QLabel(this);
    // The name comes from the request. With QLabel's automatic format, a file called
    // "<b>a</b>.pdf" would be shown as bold text instead of its real name.
    nameLabel->setTextFormat(Qt::PlainText);
    // An explicit minimum replaces the one QLabel derives from its text, so a long name is cut off
    // instead of pushing the other columns out of line.
    nameLabel->setMinimumWidth(60);
    intiationDateLabel = new QLabel(this);
    modifiedTimeLabel = new QLabel(this);
    intiationDateLabel->setFixedWidth(kDateWidth);
    modifiedTimeLabel->setFixedWidth(kDateWidth);
    // Icon and label share one box, so they count as a single column of 130: 16 for the icon, 4
    // for the gap and 110 for the text.
    auto* statusBox = new QWidget(this);
    statusBox->setFixedWidth(kStatusWidth);
    auto* statusLayout = new QHBoxLayout(statusBox);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(4);
    statusIconImage = new QLabel(statusBox);
    statusIconImage->setFixedSize(16, 16);
    statusLabel = new QLabel(statusBox);
    statusLayout->addWidget(statusIconImage);
    statusLayout->addWidget(statusLabel, 1);
    auto* actionBox = new QWidget(this);
    actionBox->setFixedWidth(kActionWidth);
    auto* actionLayout = new QHBoxLayout(actionBox);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    actionLayout->setSpacing(4);
    viewDetailButton = new ComponentButton(actionBox);
    viewDetailButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::textPrimary, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        text("View Details"), std::nullopt, false, QString()));
    fitSignTaskButton(viewDetailButton);
    moreDropdown = new ComponentDropdownTool(actionBox);
    auto more = std::make_shared<ComponentDropdownToolProperty>(
        ComponentState::normal, std::nullopt, false, signTaskImage(QStringLiteral("sign_More"), QSizeF(20, 20)), false,
        std::nullopt, QStringLiteral("SignTaskMore"));
    MenuItems items;
    // The identifier, not the title or position, decides what a click does. A new entry also needs
    // a branch in actionCode() and a case in the list's editAction().
    for (const auto& [title, identifier] : {std::pair{"Terminate Task", kTerminateTaskID},
                                            std::pair{"Change Signer", kChangeSignerID},
                                            std::pair{"Download Document", kDownloadDocumentID}})
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, QString::fromLatin1(title), identifier,
                                                                 QVariant()));
    more->menuItemArr = items;
    moreDropdown->setProperties(more);
    moreDropdown->delegate = this;
    moreDropdown->setFixedSize(28, 28);
    moreDropdown->reloadData();
    // signTask and the handler are read at the time of the click, so a reused row opens the
    // request it shows now.
    viewDetailButton->setTarget(this, [this](ComponentButton*) {
        if (signTask && viewDetailHandler)
            viewDetailHandler(signTask);
    });
    actionLayout->addWidget(viewDetailButton);
    actionLayout->addWidget(moreDropdown);
    actionLayout->addStretch();

    layout->addWidget(iconImage);
    layout->addWidget(nameLabel, 1);
    layout->addWidget(intiationDateLabel);
    layout->addWidget(modifiedTimeLabel);
    layout->addWidget(statusBox);
    layout->addWidget(actionBox);

    styleSignTaskLabel(nameLabel, "mac/body-s-medium", "colorText/1");
    styleSignTaskLabel(intiationDateLabel, "mac/body-s-regular", "colorText/2");
    styleSignTaskLabel(modifiedTimeLabel, "mac/body-s-regular", "colorText/2");
    styleSignTaskLabel(statusLabel, "mac/body-s-regular", "colorText/1");
}

void SignTaskListItem::reloadData()
{
    if (!signTask)
        return;
    viewDetailButton->properties()->isDisabled = !viewDetailHandler;
    viewDetailButton->reloadData();
    // Stands in for a detail that is not there yet, giving an empty name and "-" for both dates.
    // It is declared first because the reference below may point to it.
    const ZQSignTask_Detail empty;
    const ZQSignTask_Detail& detail = signTask->detail ? *signTask->detail : empty;
    nameLabel->setText(detail.file_name.value_or(QString()));
    // The full name stays readable here when the column is too narrow for it.
    nameLabel->setToolTip(nameLabel->text());
    intiationDateLabel->setText(dateText(detail.created_at));
    modifiedTimeLabel->setText(dateText(detail.last_modified_at));
    // A status the table does not know leaves what the row showed before.
    for (const StatusLook& look : kStatusLooks) {
        // The status "expired" passes over the first entry and takes the second, with its icon and
        // colorError/base. No status occurs twice in the table, so at most one entry applies.
        if (detail.status != QLatin1String(look.status))
            continue;
        statusIconName = QString::fromLatin1(look.icon);
        statusColorToken = QString::fromLatin1(look.color);
        statusIconImage->setPixmap(QPixmap::fromImage(signTaskImage(statusIconName, QSizeF(16, 16))));
        statusLabel->setText(text(look.text));
        // Replaces the neutral colour set in the constructor. Since a reload comes here again, the
        // token is also looked up anew after a theme change.
        styleSignTaskLabel(statusLabel, "mac/body-s-regular", look.color);
    }
}

// An unknown identifier gives no value instead of a default number, because 0 is already the code
// for terminating a request.
std::optional<int> SignTaskListItem::actionCode(const QString& identifier)
{
    if (identifier == kTerminateTaskID)
        return int(SignTaskListItemAction::terminateTask);
    if (identifier == kChangeSignerID)
        return int(SignTaskListItemAction::changeSigner);
    if (identifier == kDownloadDocumentID)
        return int(SignTaskListItemAction::downloadDocument);
    return std::nullopt;
}

void SignTaskListItem::componentDropdownToolDidClicked(ComponentDropdownTool*,
                                                       std::shared_ptr<ComponentMenuitemProperty> item)
{
    // A row without a task or handler ignores the click. Otherwise "ChangeSignerID", for example,
    // becomes 1 and goes to the handler with the row's current task.
    if (!item || !signTask || !editHandler)
        return;
    if (const std::optional<int> code = actionCode(item->identifier))
        editHandler(*code, signTask);
}

void SignTaskListItem::paintEvent(QPaintEvent*) { fillWithToken(this, "colorBg/layout-middle"); }
