/*
 * Shows stored watermark or background templates as selectable cards, with a placeholder when
 * there are none, and lets the user create, rename, edit or delete them. The base class owns the
 * widgets and the flow. Reading the store and telling the delegate go through hooks such as
 * templateCount, selectRow and tellEdit, which the two controllers at the end help to fill. The
 * chosen row is kept behind selectRow and selectedRow, not in the list widget, so each rebuild of
 * the cards puts the highlight back from there. Store and delete notifications lead back to
 * reloadData, which keeps several lists in step.
 */
#include "pages/ZQMarkTemplateLists.h"

#include "controls/ComponentButton.h"
#include "navigation/ComponentEmpty.h"
#include "widgets/ZQToolbarImages.h"
#include "pages/ZQMarkPropertyPanels.h"
#include "pages/ZQWatermarkSaveWindow.h"
#include "platform/DocumentController.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The grid adds 8 to each side, so a card of 168 x 237 sits in a cell of 176 x 245.
constexpr QSize kCardSize(168, 237);
constexpr QSize kPictureSize(148, 200);
// Used both when the delete notification is posted and when it is read, so the two must stay the
// same key.
const QString kTagKey = QStringLiteral("tag");
// Dynamic property that stamps each picture card with its row; rowOfCard reads it back.
const char* const kRowKey = "templateRow";

// The template's picture on a white sheet of the card's picture size.
QImage cardPicture(const QImage& preview)
{
    // The sheet is always 148 x 200, whatever the preview's shape. A preview of 296 x 200 scales
    // to 148 x 100 and is drawn at (0, 50), leaving white bands above and below; a null preview
    // leaves a blank white sheet.
    QImage card(kPictureSize, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::white);
    if (!preview.isNull()) {
        QPainter painter(&card);
        const QImage scaled = preview.scaled(kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage((kPictureSize.width() - scaled.width()) / 2, (kPictureSize.height() - scaled.height()) / 2, scaled);
    }
    return card;
}

}  // namespace

// Builds the widgets and subscribes to the notifications but does not fill the list: reloadData
// needs the subclass's hooks, and virtual calls made from here would not reach them. The subclass
// constructors call it instead.
ZQMarkTemplateList::ZQMarkTemplateList(const Kind& kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("markTemplateList"));
    // A QWidget subclass does not paint a style sheet background without this attribute. The sheet
    // below selects by object name, so the colour does not spread to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    ComponentLibrary* theme = ComponentLibrary::shared();
    setStyleSheet(QStringLiteral("#markTemplateList { background: %1; }")
                      .arg(theme->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")).name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    auto* title = new QLabel(appLocalizedString(QStringLiteral("Templates")), this);
    title->setFont(theme->font(QStringLiteral("mac/body-m-bold")));
    column->addWidget(title);

    m_stack = new QStackedWidget(this);
    m_collection = new QListWidget(m_stack);
    m_collection->setViewMode(QListView::IconMode);
    m_collection->setResizeMode(QListView::Adjust);
    // Icon mode would otherwise let the user drag items out of their places.
    m_collection->setMovement(QListView::Static);
    m_collection->setIconSize(kPictureSize);
    m_collection->setGridSize(kCardSize + QSize(8, 8));
    m_collection->setSelectionMode(QAbstractItemView::SingleSelection);
    m_collection->setContextMenuPolicy(Qt::CustomContextMenu);
    m_collection->setFrameShape(QFrame::NoFrame);
    // The list's own highlight is hidden because the picture cards show the selection themselves,
    // through showCardStates.
    m_collection->setStyleSheet(QStringLiteral("QListWidget { background: transparent; } "
                                               "QListWidget::item, QListWidget::item:selected { background: transparent; }"));
    auto* emptyPage = new QWidget(m_stack);
    auto* emptyColumn = new QVBoxLayout(emptyPage);
    m_empty = new ComponentEmpty(emptyPage);
    m_empty->setProperties(std::make_shared<ComponentEmptyProperty>(
        componentEmptyType::noWatermark, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
        appLocalizedString(QStringLiteral("No Templates")), appLocalizedString(kind.emptyText), 108));
    m_empty->setFixedSize(kCardSize.width() + 48, 200);
    emptyColumn->addStretch();
    emptyColumn->addWidget(m_empty, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(2);
    // The order fixes the page numbers that reloadData switches between: 0 is the list, 1 the
    // placeholder.
    m_stack->addWidget(m_collection);
    m_stack->addWidget(emptyPage);
    column->addWidget(m_stack, 1);

    m_createBar = new QWidget(this);
    auto* createRow = new QHBoxLayout(m_createBar);
    createRow->setContentsMargins(0, 8, 0, 0);
    m_createButton = new ComponentButton(m_createBar);
    m_createButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::primary, ComponentSize::m, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("Create")), std::nullopt, false, QString()));
    m_createButton->setFixedHeight(32);
    m_createButton->setToolTip(appLocalizedString(kind.createTip));
    m_createButton->setTarget(this, [this](ComponentButton*) { createClicked(); });
    createRow->addWidget(m_createButton);
    column->addWidget(m_createBar);

    // Rebuilding the list and restoring the highlight also emit this signal. The flag keeps those
    // changes from being taken for a choice by the user and written back through selectRow.
    connect(m_collection, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_reloading)
            selectionDidChange();
    });
    connect(m_collection, &QListWidget::customContextMenuRequested, this, &ZQMarkTemplateList::showContextMenu);

    orlo::NotificationCenter& centre = orlo::NotificationCenter::defaultCenter();
    // The observers capture a guarded pointer rather than the bare object, so a notification that
    // arrives after the list is gone does nothing.
    QPointer<ZQMarkTemplateList> alive = this;
    m_observers.push_back(centre.addObserver(kind.storeNotification, nullptr, [alive](const orlo::Notification&) {
        if (alive)
            alive->reloadData();
    }));
    m_observers.push_back(centre.addObserver(kind.deleteNotification, nullptr, [alive](const orlo::Notification& note) {
        if (alive)
            alive->deleteItemNoti(note.userInfo.value(kTagKey).toString());
    }));
    m_observers.push_back(centre.addObserver(kind.deleteAllNotification, nullptr, [alive](const orlo::Notification&) {
        if (alive)
            alive->deleteAllItemsNoti();
    }));
}

// Rebuilds every card from the store and then restores the highlight. With no templates it only
// turns to the placeholder; the old items stay in the hidden list until the next reload that finds
// templates clears them.
void ZQMarkTemplateList::reloadData()
{
    const int count = templateCount();
    m_stack->setCurrentIndex(count > 0 ? 0 : 1);
    if (count == 0)
        return;
    m_reloading = true;
    m_collection->clear();
    // Only one of the two loops runs, as m_textCards decides. Text cards take their height from
    // cardSize for each row and carry the name as a tooltip; picture cards all have the same size.
    for (int row = 0; row < count && m_textCards; ++row) {
        auto* item = new QListWidgetItem(m_collection);
        item->setData(Qt::ToolTipRole, templateName(row));
        item->setData(Qt::AccessibleTextRole, templateName(row));
        item->setSizeHint(cardSize(row));
        m_collection->setItemWidget(item, makeCard(row));
    }
    for (int row = 0; row < count && !m_textCards; ++row) {
        auto* item = new QListWidgetItem(m_collection);
        item->setData(Qt::AccessibleTextRole, templateName(row));
        item->setSizeHint(kCardSize);
        m_collection->setItemWidget(item, makePictureCard(row));
    }
    m_reloading = false;
    // Clearing the list dropped its selection, so it is set again from the stored choice.
    updateSelectedItem();
}

// Makes the card for one row and wires it up: a click selects the row in the list, while the edit
// and delete buttons come back through the delegate calls. The same sheet goes into one of two
// picture slots, chosen by previewFillsCard.
ComponentCardWatermark* ZQMarkTemplateList::makePictureCard(int row)
{
    auto* card = new ComponentCardWatermark(m_collection);
    // The pictures are fitted to the card's size as it is when they are set.
    card->resize(kCardSize);
    const QImage picture = cardPicture(templatePreview(row));
    card->setProperties(std::make_shared<ComponentCardWMProperty>(
        ComponentState::normal, m_kind.previewFillsCard ? std::nullopt : std::optional<QImage>(picture),
        m_kind.previewFillsCard ? std::optional<QImage>(picture) : std::nullopt, templateName(row),
        ZQToolbarImages::named(QStringLiteral("watermark_edit")), ZQToolbarImages::named(QStringLiteral("pageEdit_delete")),
        true));
    card->updatePlaceholder(appLocalizedString(QStringLiteral("Edit")), appLocalizedString(QStringLiteral("Delete")));
    // The stamp is not updated later, so it holds only until the next reload, which makes new
    // cards.
    card->setProperty(kRowKey, row);
    card->delegate = this;
    // Changing the current row makes the list emit its selection signal, so a click on a card
    // takes the same path through selectionDidChange as a selection made in the list itself.
    card->setTarget(this, [this](ComponentCardWatermark* clicked) {
        const int chosen = rowOfCard(clicked);
        if (chosen >= 0)
            m_collection->setCurrentRow(chosen);
    });
    card->reloadData();
    return card;
}

// Null when the row has no item, or when its widget is not a picture card, as can be the case for
// text cards.
ComponentCardWatermark* ZQMarkTemplateList::card(int row) const
{
    QListWidgetItem* item = m_collection->item(row);
    return item ? qobject_cast<ComponentCardWatermark*>(m_collection->itemWidget(item)) : nullptr;
}

// Gives -1 for a null card, a card without the stamp, or a row beyond the present number of
// templates. With 3 templates left, a card stamped 3 gives -1. Callers pass the result on, since
// the edit and delete methods refuse negative rows.
int ZQMarkTemplateList::rowOfCard(const ComponentCardWatermark* card) const
{
    bool ok = false;
    const int row = card ? card->property(kRowKey).toInt(&ok) : -1;
    return ok && row >= 0 && row < templateCount() ? row : -1;
}

// Marks the chosen card as pressed and the others as normal, redrawing only the cards whose state
// changes. Without a selection the chosen row is -1, which matches no card.
void ZQMarkTemplateList::showCardStates()
{
    const int chosen = hasSelection() ? selectedRow() : -1;
    for (int row = 0; row < m_collection->count(); ++row)
        if (ComponentCardWatermark* shown = card(row)) {
            const ComponentState state = row == chosen ? ComponentState::pressed : ComponentState::normal;
            if (shown->properties()->state != state) {
                shown->properties()->state = state;
                shown->reloadData();
            }
        }
}

void ZQMarkTemplateList::componentSliderDidEdit(ComponentCardWatermark* card)
{
    editTemplate(rowOfCard(card));
}

void ZQMarkTemplateList::componentSliderDidDelete(ComponentCardWatermark* card)
{
    confirmDeleteTemplate(rowOfCard(card));
}

QSize ZQMarkTemplateList::cardSize(int) const
{
    return kCardSize;
}

// Switches from the icon grid to a single column. The empty grid size makes the view lay items out
// by their own size hints, so rows can differ in height. Cards already in the list are not rebuilt
// here; that takes a reloadData.
void ZQMarkTemplateList::useTextCards()
{
    m_textCards = true;
    m_collection->setViewMode(QListView::ListMode);
    m_collection->setFlow(QListView::TopToBottom);
    m_collection->setGridSize(QSize());
    m_collection->setIconSize(QSize());
    m_collection->setSpacing(4);
    m_collection->setUniformItemSizes(false);
    m_collection->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Copies the stored choice to the list widget and scrolls it to the top, with the selection signal
// muted. A choice can exist and still have no row, when its template has left the store; then the
// widget's selection is left as it is and no card is marked.
void ZQMarkTemplateList::updateSelectedItem()
{
    m_reloading = true;
    const int row = selectedRow();
    if (!hasSelection() || row < 0) {
        if (!hasSelection())
            m_collection->clearSelection();
        m_reloading = false;
        showCardStates();
        return;
    }
    m_collection->setCurrentRow(row);
    if (QListWidgetItem* item = m_collection->item(row))
        m_collection->scrollToItem(item, QAbstractItemView::PositionAtTop);
    m_reloading = false;
    showCardStates();
}

// Carries a choice made in the list to the stored one. An empty selection is stored as -1, and the
// choice is stored before the cards and the delegate are told, as both read it.
void ZQMarkTemplateList::selectionDidChange()
{
    const QList<QListWidgetItem*> chosen = m_collection->selectedItems();
    selectRow(chosen.isEmpty() ? -1 : m_collection->row(chosen.first()));
    showCardStates();
    tellSelectionChanged();
}

// Drops the current choice first, so that a new template does not start with an old one still
// selected. The background list tells its delegate of the dropped choice before the add; the
// watermark list queues that message, so there the add is told first.
void ZQMarkTemplateList::createClicked()
{
    if (hasSelection()) {
        selectRow(-1);
        reloadData();
        tellSelectionChanged();
    }
    tellAdd();
}

void ZQMarkTemplateList::showContextMenu(const QPoint& at)
{
    QListWidgetItem* item = m_collection->itemAt(at);
    if (!item)
        return;
    // The actions keep the row number, and the methods they call check it against the number of
    // templates again.
    const int row = m_collection->row(item);
    QMenu menu(this);
    menu.addAction(appLocalizedString(QStringLiteral("Rename")), this, [this, row] { renameTemplate(row); });
    menu.addAction(appLocalizedString(QStringLiteral("Edit")), this, [this, row] { editTemplate(row); });
    menu.addAction(appLocalizedString(QStringLiteral("Delete")), this, [this, row] { confirmDeleteTemplate(row); });
    menu.addAction(appLocalizedString(QStringLiteral("Remove All")), this, [this] { confirmDeleteAllTemplates(); });
    menu.exec(m_collection->viewport()->mapToGlobal(at));
}

void ZQMarkTemplateList::renameTemplate(int row)
{
    if (row < 0 || row >= templateCount())
        return;
    auto* sheet = new ZQWatermarkSaveWindow(window());
    sheet->nameValue = templateName(row);
    // The tag, unlike the row, still names the same template if others are added or removed while
    // the sheet is open.
    const QString tag = templateTag(row);
    QPointer<ZQMarkTemplateList> alive = this;
    sheet->saveHandler = [alive, tag](const std::optional<QString>& name) {
        // Waits for the next pass of the event loop, so the rename and the reload run after the
        // sheet's handler has returned. The timer belongs to the application, not to the list,
        // hence the check of the guarded pointer inside. A missing name is passed on as an empty
        // string.
        QTimer::singleShot(0, qApp, [alive, tag, name] {
            if (!alive)
                return;
            // The template is found again by its tag: the list may have changed meanwhile.
            for (int i = 0; i < alive->templateCount(); ++i)
                if (alive->templateTag(i) == tag) {
                    if (alive->renameRow(i, name.value_or(QString())))
                        alive->reloadData();
                    return;
                }
        });
    };
    sheet->beginSheet(appLocalizedString(QStringLiteral("Rename")));
}

void ZQMarkTemplateList::editTemplate(int row)
{
    if (row >= 0 && row < templateCount())
        tellEdit(row);
}

// Asks first, then deletes by tag, because rows may have shifted while the prompt was open. Answer
// 0 is Delete, the first button; any other answer leaves the template alone.
void ZQMarkTemplateList::confirmDeleteTemplate(int row)
{
    if (row < 0 || row >= templateCount())
        return;
    const QString tag = templateTag(row);
    QPointer<ZQMarkTemplateList> alive = this;
    zqMarkAlert(true, appLocalizedString(m_kind.deleteQuestion), QString(),
                {appLocalizedString(QStringLiteral("Delete")), appLocalizedString(QStringLiteral("Cancel"))},
                [alive, tag](int answer) {
        if (!alive || answer != 0)
            return;
        int found = -1;
        for (int i = 0; i < alive->templateCount(); ++i)
            if (alive->templateTag(i) == tag)
                found = i;
        // Must be read before the row is deleted, since afterwards the same number may stand for
        // the next template.
        const bool wasSelected = found >= 0 && alive->selectedRow() == found;
        if (found < 0 || !alive->deleteRow(found))
            return;
        if (wasSelected) {
            alive->selectRow(-1);
            alive->tellSelectionChanged();
        }
        // This list listens for the notification too, but its choice is already cleared if it was
        // the deleted one, so deleteItemNoti does not report that a second time. The pointer is
        // checked again below because an observer may have closed the list.
        orlo::NotificationCenter::defaultCenter().post(alive->m_kind.deleteNotification, nullptr, {{kTagKey, tag}});
        if (alive)
            alive->reloadData();
    });
}

void ZQMarkTemplateList::confirmDeleteAllTemplates()
{
    QPointer<ZQMarkTemplateList> alive = this;
    zqMarkAlert(true, appLocalizedString(QStringLiteral("Are you sure to delete all templates?")), QString(),
                {appLocalizedString(QStringLiteral("Delete")), appLocalizedString(QStringLiteral("Cancel"))},
                [alive](int answer) {
        // If the store could not delete, nothing is cleared, reloaded or posted.
        if (!alive || answer != 0 || !alive->deleteAll())
            return;
        if (alive->hasSelection()) {
            alive->selectRow(-1);
            alive->tellSelectionChanged();
        }
        alive->reloadData();
        // Posted last, when the list is already up to date and is not touched again here.
        orlo::NotificationCenter::defaultCenter().post(alive->m_kind.deleteAllNotification);
    });
}

// Handles a template deleted here or in another list. The choice is dropped if its template is
// gone or bears the deleted tag, and kept if another template was deleted. The negative row is
// tested first, so templateTag is not asked for a row that does not exist.
void ZQMarkTemplateList::deleteItemNoti(const QString& tag)
{
    if (hasSelection() && selectedRow() < 0) {
        // The selected template is no longer in the store.
        selectRow(-1);
        tellSelectionChanged();
    } else if (hasSelection() && templateTag(selectedRow()) == tag) {
        selectRow(-1);
        tellSelectionChanged();
    }
    reloadData();
}

void ZQMarkTemplateList::deleteAllItemsNoti()
{
    if (hasSelection()) {
        selectRow(-1);
        tellSelectionChanged();
    }
    reloadData();
}

// --- watermark templates ---

ZQNWatermarkTemplateController::ZQNWatermarkTemplateController(QWidget* parent)
    : ZQMarkTemplateListOf({QStringLiteral("Click “+” below to add a custom watermark."), QStringLiteral("Add Watermark"),
                          QStringLiteral("Are you sure you want to remove the watermark?"),
                          QStringLiteral("kWatermarkListDeleteNotiName"), QStringLiteral("kWatermarkListDeleteAllNotiName"),
                          ZQWaterMarkDatasUpdateNotiName},
                         parent)
{
    // Called here because the store hooks are in place once the base classes are built.
    reloadData();
}

// Told on the next pass of the event loop, so the caller finishes its own work, such as a reload,
// before the delegate runs. The delegate therefore finds the choice as it is then, which may be
// later than the change that caused the call.
void ZQNWatermarkTemplateController::tellSelectionChanged()
{
    QPointer<ZQNWatermarkTemplateController> alive = this;
    QTimer::singleShot(0, this, [alive] {
        if (alive && alive->delegate)
            alive->delegate->templateControllerDidSelectedChanged(alive);
    });
}

void ZQNWatermarkTemplateController::tellAdd()
{
    if (delegate)
        delegate->templateControllerDidAddWatermarkData(this);
}

// Nothing is told when the row yields no model or no delegate is set.
void ZQNWatermarkTemplateController::tellEdit(int row)
{
    if (const auto model = at(row); model && delegate)
        delegate->templateControllerDidEditWatermarkData(this, model);
}

// --- background templates ---

ZQBGTemplateController::ZQBGTemplateController(QWidget* parent)
    : ZQMarkTemplateListOf({QStringLiteral("Click “+” below to add a custom background template."),
                          QStringLiteral("Add Background"), QStringLiteral("Are you sure you want to remove the background?"),
                          QStringLiteral("kBackgroundListDeleteNotiName"),
                          QStringLiteral("kBackgroundListDeleteAllNotiName"), ZQBackgroundDatasUpdateNotiName, true},
                         parent)
{
    reloadData();
}

// Unlike the watermark list, this calls the delegate at once, inside the caller. In
// deleteItemNoti, for example, the delegate runs after the choice is cleared but before the cards
// are rebuilt.
void ZQBGTemplateController::tellSelectionChanged()
{
    if (delegate)
        delegate->templateControllerDidSelectedChanged(this);
}

void ZQBGTemplateController::tellAdd()
{
    if (delegate)
        delegate->templateControllerDidAddData(this);
}

void ZQBGTemplateController::tellEdit(int row)
{
    if (const auto model = at(row); model && delegate)
        delegate->templateControllerDidEditData(this, model);
}
