/*
 * Lets the user edit a signing request in one scrolling list: its name, files, signers and signing
 * order. The parts share one ZQSignTask, write straight into it and then call a handler; the
 * controller answers a change of structure by rebuilding the rows from the task, and passes text
 * edits on to the host without a rebuild. A drag starts in eventFilter, which notes its source
 * through beginDrag, and ends in a DropSection, which asks rowAt for the target row and acceptDrop
 * for the move. signTask has to be set before reloadData, which hands it to each part.
 */
#include "esign/create/ZQSignAddSignerViewController.h"

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskImages.h"
#include "esign/ZQSignTaskManager.h"
#include "esign/create/ZQSignAddFilesView.h"
#include "esign/create/ZQSignerOrderViews.h"
#include "shell/AppLocalizedString.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "controls/ComponentMarkView.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

ComponentButton* commandButton(QWidget* parent, const QString& title)
{
    auto* button = new ComponentButton(parent);
    button->setProperties(std::make_shared<ComponentButtonProperty>(componentButtonType::default_, ComponentSize::m,
                                                                    ComponentState::normal, false, false, false, false,
                                                                    title, std::nullopt, true, QString()));
    fitSignTaskButton(button);
    return button;
}

// The framed box of a row: a border, the fourth fill colour and the theme's small radius.
QWidget* framedBox(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("infoContendView"));
    const ComponentLibrary* theme = ComponentLibrary::shared();
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector names the box by its object name, so that the border and fill do not spread to
    // the labels and inputs inside it. HexArgb keeps the alpha of the theme colours.
    box->setStyleSheet(QStringLiteral("#infoContendView { border: 1px solid %1; background: %2; border-radius: 4px; }")
                           .arg(theme->getComponentColorFromKey(QStringLiteral("colorBorder/divider")).name(QColor::HexArgb),
                                theme->getComponentColorFromKey(QStringLiteral("colorFill/4")).name(QColor::HexArgb)));
    return box;
}

// A row the pointer can drag: its grip is the whole row outside its inputs and buttons.
QLabel* gripLabel(QWidget* parent)
{
    auto* grip = new QLabel(parent);
    grip->setPixmap(QPixmap::fromImage(signTaskImage(QStringLiteral("signTask_file"), QSizeF(20, 20))));
    grip->setFixedSize(24, 24);
    // This cursor is also the mark by which watchForDrag tells the grip from the row's other
    // labels; with another shape the grip would not be linked to its row.
    grip->setCursor(Qt::OpenHandCursor);
    return grip;
}

// Moves one element so that it ends up at index `to` of the finished list. The target is clamped
// after the removal, when the list is one shorter: in A B C D, moving 0 to 2 takes out A and
// inserts it into B C D at 2, giving B C A D. A `from` outside the list changes nothing and
// returns false.
template <typename T>
bool moveElement(QList<T>& list, int from, int to)
{
    if (from < 0 || from >= list.size())
        return false;
    T element = list.takeAt(from);
    list.insert(std::clamp(to, 0, int(list.size())), element);
    return true;
}

// A section of draggable rows; a drop anywhere in it is handed to the list.
class DropSection : public QWidget {
public:
    DropSection(ZQSignAddSignerViewController* list, int section, QWidget* parent)
        : QWidget(parent), m_list(list), m_section(section)
    {
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasText())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        // The event's position is relative to this section, which is also the parent of the rows,
        // so rowAt can compare it with their geometry directly.
        if (m_list->acceptDrop(event->mimeData(), m_section, m_list->rowAt(m_section, event->position().toPoint())))
            event->acceptProposedAction();
        else
            event->ignore();
    }

private:
    ZQSignAddSignerViewController* m_list;
    int m_section;
};

}  // namespace

// Collects the key from each call of the callback, over all paths in order; an empty result means
// that no call came. The callback holds a reference to the local list, so it must not be called
// after makeFiles has returned.
QStringList addSignTaskFiles(const std::shared_ptr<ZQSignTask>& task, const QStringList& paths)
{
    QStringList refused;
    for (const QString& path : paths)
        ZQSignTaskFile::makeFiles(path, task, [&refused](bool, const QString& key) { refused.append(key); });
    return refused;
}

// --- name row ---

ZQSignTaskNameItem::ZQSignTaskNameItem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQSignTaskNameItem"));
    setFixedHeight(80);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    nameLabel = new QLabel(text("Agreement Name"), this);
    styleSignTaskLabel(nameLabel, "mac/body-s-medium", "colorText/2");
    nameInput = signTaskTextInput(this, QString(), this);
    layout->addWidget(nameLabel);
    layout->addWidget(nameInput);
    layout->addStretch();
}

void ZQSignTaskNameItem::reloadData()
{
    if (signTask)
        setSignTaskInputText(nameInput, signTask->task_name);
}

// Stores the text on each change and tells the host, whereas the end of editing below stores it
// once more without a call.
void ZQSignTaskNameItem::componentInputDidChanged(ComponentInput*)
{
    if (signTask)
        signTask->task_name = signTaskInputText(nameInput);
    if (updateHandler)
        updateHandler();
}

void ZQSignTaskNameItem::componentInputDidEndEditing(ComponentInput*)
{
    if (signTask)
        signTask->task_name = signTaskInputText(nameInput);
}

// --- file row ---

ZQSignFileInfoItem::ZQSignFileInfoItem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQSignFileInfoItem"));
    setFixedHeight(40);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    infoContendView = framedBox(this);
    outer->addWidget(infoContendView);
    auto* layout = new QHBoxLayout(infoContendView);
    layout->setContentsMargins(8, 0, 8, 0);
    iconImage = gripLabel(infoContendView);
    nameLabel = new QLabel(infoContendView);
    pagesLabel = new QLabel(infoContendView);
    styleSignTaskLabel(nameLabel, "mac/body-m-regular", "colorText/2");
    styleSignTaskLabel(pagesLabel, "mac/body-m-regular", "colorText/3");
    deleteButton = signTaskIconButton(infoContendView, "sign_delete");
    // The row does not touch the task itself: it passes itself as sender, and removeDocument finds
    // the file through its signTaskFile.
    deleteButton->setTarget(this, [this](ComponentButton*) {
        if (filesReloadHandle)
            filesReloadHandle(this);
    });
    layout->addWidget(iconImage);
    layout->addWidget(nameLabel, 1);
    layout->addWidget(pagesLabel);
    layout->addWidget(deleteButton);
}

void ZQSignFileInfoItem::reloadData()
{
    if (!signTaskFile)
        return;
    nameLabel->setText(signTaskFile->fileName.value_or(QString()));
    pagesLabel->setText(QString::number(signTaskFile->pageCount) + appLocalizedString(QStringLiteral("Pages")));
}

// --- signer row ---

ZQSignerInfoItem::ZQSignerInfoItem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQSignerInfoItem"));
    setFixedHeight(60);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    orderContendView = new QWidget(this);
    orderContendView->setFixedWidth(24);
    auto* orderLayout = new QVBoxLayout(orderContendView);
    orderLayout->setContentsMargins(0, 0, 0, 0);
    orderItemView = new ZQSignerOrderItemView(orderContendView);
    orderLayout->addWidget(orderItemView);
    infoContendView = framedBox(this);
    outer->addWidget(orderContendView);
    outer->addWidget(infoContendView, 1);
    auto* layout = new QHBoxLayout(infoContendView);
    layout->setContentsMargins(8, 0, 8, 0);
    iconImage = gripLabel(infoContendView);
    nameInput = signTaskTextInput(infoContendView, text("Name"), this);
    emailInput = signTaskTextInput(infoContendView, text("Email"), this);
    deleteButton = signTaskIconButton(infoContendView, "sign_delete");
    deleteButton->setTarget(this, [this](ComponentButton*) { deleteButtonAction(); });
    layout->addWidget(iconImage);
    layout->addWidget(nameInput, 1);
    layout->addWidget(emailInput, 1);
    layout->addWidget(deleteButton);
}

void ZQSignerInfoItem::reloadData()
{
    setSignTaskInputText(nameInput, signer ? signer->name : QString());
    setSignTaskInputText(emailInput, signer ? signer->email : QString());
    // The order column needs a task, its detail and has_order; if one of them is missing, the row
    // is shown as unordered.
    const bool inOrder = signTask && signTask->detail && signTask->detail->has_order;
    orderContendView->setVisible(inOrder);
    // The 24 equals the fixed width given to orderContendView in the constructor, so the two have
    // to change together.
    infoContendLeftConst = inOrder ? 24 : 0;
    if (inOrder) {
        orderItemView->isFirstIndex = itemIndex == 0;
        // A lone signer counts as first but not as last. With three signers, index 0 is first, 1
        // is neither and 2 is last.
        orderItemView->isLastIndex = itemIndex != 0 && itemIndex == signTask->signers.size() - 1;
        orderItemView->update();
    }
}

void ZQSignerInfoItem::componentInputDidChanged(ComponentInput*)
{
    // Either input may have changed, so both are written back. The signer object is the one held
    // in the task's list, which makes the edit visible there without a reload.
    if (signer) {
        signer->name = signTaskInputText(nameInput);
        signer->email = signTaskInputText(emailInput);
    }
    if (itemUpdateHandler)
        itemUpdateHandler();
}

void ZQSignerInfoItem::deleteButtonAction()
{
    // Without a handler nothing is removed, since no one would rebuild the rows and this one would
    // stay on screen for a signer no longer in the task.
    if (!signersReloadHandle)
        return;
    if (signer && signTask) {
        // The search compares pointers and not contents, so among several blank signers exactly
        // the one of this row is found.
        const qsizetype at = signTask->signers.indexOf(signer);
        if (at >= 0)
            signTask->signers.removeAt(at);
    }
    // The handler leads to reloadData, which retires this very row, so nothing of the row should
    // be used after the call.
    signersReloadHandle();
}

// --- section headers and footer ---

ZQAddSignerSelectFileView::ZQAddSignerSelectFileView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQAddSignerSelectFileView"));
    setFixedHeight(80);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    titleLabel = new QLabel(text("Documents"), this);
    titleLabel->setToolTip(text("You can upload a maximum of 10 documents."));
    styleSignTaskLabel(titleLabel, "mac/body-s-medium", "colorText/2");
    selectFileButton = commandButton(this, text("Select File"));
    selectFileButton->setTarget(this, [this](ComponentButton*) { buttonAction(); });
    layout->addWidget(titleLabel);
    layout->addStretch();
    layout->addWidget(selectFileButton);
}

void ZQAddSignerSelectFileView::reloadData()
{
    // The button goes grey from the tenth file on: 9 files leave it enabled, 10 disable it.
    // Without a task it stays enabled.
    selectFileButton->properties()->isDisabled = signTask && signTask->files.size() > 9;
    selectFileButton->reloadData();
}

void ZQAddSignerSelectFileView::buttonAction()
{
    const QStringList paths = ZQSignOpenPanel::chooseFiles(window());
    // A cancelled dialog ends here, with no reload and no call to the host.
    if (paths.isEmpty())
        return;
    const QStringList refused = signTask ? addSignTaskFiles(signTask, paths) : QStringList();
    // Refusals are reported before the reload, which follows even if some or all paths were
    // refused, because the others may have changed the task.
    if (!refused.isEmpty() && refusedHandle)
        refusedHandle(refused);
    if (filesReloadHandle)
        filesReloadHandle(this);
}

ZQAddSignerManagerSignerView::ZQAddSignerManagerSignerView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQAddSignerManagerSignerView"));
    setFixedHeight(72);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    titleLabel = new QLabel(text("Manage Signer"), this);
    titleLabel->setToolTip(text("Add the people who are to sign, by name and e-mail address."));
    styleSignTaskLabel(titleLabel, "mac/body-s-medium", "colorText/2");
    signInorderCheckbox = new ComponentCheckBox(this);
    signInorderCheckbox->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::m, ComponentState::normal, false, false, text("Sign in order"), componentCheckboxType::unselected));
    signInorderCheckbox->configProperty(true);
    signInorderCheckbox->setToolTip(text("Signers receive the request one after the other, in the order listed."));
    signInorderCheckbox->setTarget(this, [this](ComponentCheckBox*) { signInOrderCheckboxAction(); });
    layout->addWidget(titleLabel);
    layout->addStretch();
    layout->addWidget(signInorderCheckbox);
}

void ZQAddSignerManagerSignerView::reloadData()
{
    const bool inOrder = signTask && signTask->detail && signTask->detail->has_order;
    signInorderCheckbox->properties()->checkboxType =
        inOrder ? componentCheckboxType::selected : componentCheckboxType::unselected;
    signInorderCheckbox->reloadData();
}

void ZQAddSignerManagerSignerView::signInOrderCheckboxAction()
{
    // The new order is taken from the checkbox's own property, which has to hold the new state by
    // the time this action runs. Without a detail there is nowhere to store it, and the next
    // reloadData shows the box unselected.
    if (signTask && signTask->detail)
        signTask->detail->has_order = signInorderCheckbox->properties()->checkboxType == componentCheckboxType::selected;
    if (signTaskUpdateHandle)
        signTaskUpdateHandle();
}

ZQAddSignerAddFooterView::ZQAddSignerAddFooterView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQAddSignerAddFooterView"));
    setFixedHeight(40);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    selectSignerButton = commandButton(this, text("Add Signer"));
    selectSignerButton->setTarget(this, [this](ComponentButton*) { addSignerAction(); });
    layout->addWidget(selectSignerButton);
    layout->addStretch();
}

// Assigning the task refreshes the button as well, so the controller needs no separate reloadData
// call for the footer.
void ZQAddSignerAddFooterView::setSignTask(std::shared_ptr<ZQSignTask> task)
{
    m_signTask = std::move(task);
    reloadData();
}

void ZQAddSignerAddFooterView::reloadData()
{
    // Uses the same limit as the files: the tenth signer disables the button.
    selectSignerButton->properties()->isDisabled = m_signTask && m_signTask->signers.size() > 9;
    selectSignerButton->reloadData();
}

void ZQAddSignerAddFooterView::addSignerAction()
{
    // The new signer is blank; the row built for it in the following reload shares this object and
    // fills it as the user types.
    if (m_signTask)
        m_signTask->signers.append(std::make_shared<ZQSigner>());
    if (signerReloadHandle)
        signerReloadHandle(this);
}

// --- the list ---

ZQSignAddSignerViewController::ZQSignAddSignerViewController(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ZQSignAddSignerViewController"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("collectionView"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(40, 16, 40, 16);
    layout->setSpacing(0);
    nameItem = new ZQSignTaskNameItem(content);
    fileHeader = new ZQAddSignerSelectFileView(content);
    m_fileSection = new DropSection(this, kFileSection, content);
    m_fileLayout = new QVBoxLayout(m_fileSection);
    m_fileLayout->setContentsMargins(0, 0, 0, 0);
    m_fileLayout->setSpacing(10);
    signerHeader = new ZQAddSignerManagerSignerView(content);
    m_signerSection = new DropSection(this, kSignerSection, content);
    m_signerLayout = new QVBoxLayout(m_signerSection);
    m_signerLayout->setContentsMargins(0, 0, 0, 0);
    m_signerLayout->setSpacing(0);
    signerFooter = new ZQAddSignerAddFooterView(content);
    layout->addWidget(nameItem);
    layout->addSpacing(16);
    layout->addWidget(fileHeader);
    layout->addSpacing(20);
    layout->addWidget(m_fileSection);
    layout->addSpacing(24);
    layout->addWidget(signerHeader);
    layout->addSpacing(8);
    layout->addWidget(m_signerSection);
    layout->addSpacing(12);
    layout->addWidget(signerFooter);
    layout->addStretch();
    setWidget(content);

    // The handlers hold a guarded pointer, which turns null when the controller is destroyed, so a
    // late call does nothing.
    QPointer<ZQSignAddSignerViewController> self = this;
    nameItem->updateHandler = [self] {
        if (self && self->signTaskUpdateHandle)
            self->signTaskUpdateHandle();
    };
    fileHeader->filesReloadHandle = [self](QWidget*) {
        if (self)
            self->reloadAndUpdate();
    };
    fileHeader->refusedHandle = [self](const QStringList& keys) {
        if (self && self->filesRefusedHandle)
            self->filesRefusedHandle(keys);
    };
    // Switching the order shows or hides the order column in each signer row, so the rows are
    // rebuilt.
    signerHeader->signTaskUpdateHandle = [self] {
        if (self)
            self->reloadData();
    };
    signerFooter->signerReloadHandle = [self](QWidget*) {
        if (self)
            self->reloadAndUpdate();
    };
}

void ZQSignAddSignerViewController::reloadAndUpdate()
{
    // The rows are rebuilt first, so the host finds the list already in step with the task when
    // its handler runs.
    reloadData();
    if (signTaskUpdateHandle)
        signTaskUpdateHandle();
}

void ZQSignAddSignerViewController::removeDocument(QWidget* sender)
{
    // A sender that is not a file row, or a file no longer in the task, removes nothing, but the
    // reload and the host's call still follow.
    auto* item = dynamic_cast<ZQSignFileInfoItem*>(sender);
    if (item && item->signTaskFile && signTask) {
        const qsizetype at = signTask->files.indexOf(item->signTaskFile);
        if (at >= 0)
            signTask->files.removeAt(at);
    }
    reloadAndUpdate();
}

void ZQSignAddSignerViewController::reloadData()
{
    nameItem->signTask = signTask;
    nameItem->reloadData();
    fileHeader->signTask = signTask;
    fileHeader->reloadData();
    signerHeader->signTask = signTask;
    signerHeader->reloadData();
    signerFooter->setSignTask(signTask);

    // Rows are made afresh; an old one may be the sender of the call that got here.
    QList<QWidget*> old(m_fileItems.begin(), m_fileItems.end());
    old.append(QList<QWidget*>(m_signerItems.begin(), m_signerItems.end()));
    for (QWidget* item : std::as_const(old)) {
        // Losing its parent takes the row out of the layout and off the screen at once, while
        // deleteLater keeps the object alive until the handler that may be running in it has
        // returned.
        item->setParent(nullptr);
        item->deleteLater();
    }
    m_fileItems.clear();
    m_signerItems.clear();
    // Without a task the old rows are gone and no new ones are made.
    if (!signTask)
        return;
    QPointer<ZQSignAddSignerViewController> self = this;
    for (int i = 0; i < signTask->files.size(); ++i) {
        auto* item = new ZQSignFileInfoItem(m_fileSection);
        item->itemIndex = i;
        item->signTask = signTask;
        item->signTaskFile = signTask->files[i];
        item->filesReloadHandle = [self](QWidget* sender) {
            if (self)
                self->removeDocument(sender);
        };
        item->reloadData();
        m_fileLayout->addWidget(item);
        // The index is stored with the row for the drag code, so it is right only until the list
        // changes; each change of order or length therefore needs a rebuild.
        watchForDrag(item, kFileSection, i);
        m_fileItems.append(item);
    }
    for (int i = 0; i < signTask->signers.size(); ++i) {
        auto* item = new ZQSignerInfoItem(m_signerSection);
        item->signTask = signTask;
        item->signer = signTask->signers[i];
        item->itemIndex = i;
        item->signersReloadHandle = [self] {
            if (self)
                self->reloadAndUpdate();
        };
        // Typing is passed to the host without reloadData, because a rebuild would replace the
        // input being typed in and lose its focus.
        item->itemUpdateHandler = [self] {
            if (self && self->signTaskUpdateHandle)
                self->signTaskUpdateHandle();
        };
        item->reloadData();
        m_signerLayout->addWidget(item);
        watchForDrag(item, kSignerSection, i);
        m_signerItems.append(item);
    }
}

// The data carries the row's index as decimal text, "2" for the third row, which acceptDrop parses
// again. The caller owns the result; in eventFilter the QDrag takes it over.
QMimeData* ZQSignAddSignerViewController::pasteboardWriter(int section, int item) const
{
    if (section != kFileSection && section != kSignerSection)
        return nullptr;
    auto* data = new QMimeData;
    data->setText(QString::number(item));
    return data;
}

// Has to run before the drop arrives, since acceptDrop refuses everything while no source is
// recorded.
void ZQSignAddSignerViewController::beginDrag(int section, int item) { draggedItemIndexPath = {section, item}; }

bool ZQSignAddSignerViewController::acceptDrop(const QMimeData* data, int section, int item)
{
    if (!signTask || !draggedItemIndexPath || !data)
        return false;
    const auto [fromSection, fromItem] = *draggedItemIndexPath;
    // Rows move only within their own section: a file cannot be dropped among the signers or the
    // other way round.
    if (fromSection != section || (section != kFileSection && section != kSignerSection))
        return false;
    const int count = int(section == kFileSection ? signTask->files.size() : signTask->signers.size());
    // The target has to be an existing row. rowAt returns the row count for a point past the last
    // row, so such a drop is refused here and does not append.
    if (fromItem < 0 || fromItem >= count || item < 0 || item >= count)
        return false;
    bool ok = false;
    // The index to move is read from the data, while the recorded source serves for the checks
    // above. In a drag begun by eventFilter both hold the same number.
    const int index = data->text().trimmed().toInt(&ok);
    if (!ok)
        return false;
    if (section == kFileSection)
        moveElement(signTask->files, index, item);
    else
        moveElement(signTask->signers, index, item);
    // The rebuild gives the rows their new indexes and, for signers, new first and last marks.
    reloadData();
    return true;
}

// Returns the first row whose bottom edge lies below the point, so a gap belongs to the row after
// it. File rows are 40 high and 10 apart: the second covers y 50 to 89, and a point at y 45 gives
// index 1. Past the last row, or for an unknown section, the result is the number of rows, which
// is 0 in the latter case.
int ZQSignAddSignerViewController::rowAt(int section, const QPoint& position) const
{
    QList<QWidget*> rows;
    if (section == kFileSection)
        rows = {m_fileItems.begin(), m_fileItems.end()};
    else if (section == kSignerSection)
        rows = {m_signerItems.begin(), m_signerItems.end()};
    for (int i = 0; i < rows.size(); ++i)
        if (position.y() < rows[i]->geometry().bottom())
            return i;
    return int(rows.size());
}

// Tags the row with its place and listens to both the row and its grip. Presses on plain parts of
// the row reach it because those children let mouse events pass on to their parent.
void ZQSignAddSignerViewController::watchForDrag(QWidget* row, int section, int item)
{
    row->setProperty("signTaskSection", section);
    row->setProperty("signTaskItem", item);
    row->installEventFilter(this);
    for (QLabel* grip : row->findChildren<QLabel*>())
        if (grip->cursor().shape() == Qt::OpenHandCursor) {
            // The grip points back to its row, so eventFilter can treat an event on either as one
            // on the row. The cast matters, as the property is read back as a QObject pointer.
            grip->setProperty("signTaskRow", QVariant::fromValue(static_cast<QObject*>(row)));
            grip->installEventFilter(this);
        }
}

bool ZQSignAddSignerViewController::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return QScrollArea::eventFilter(watched, event);
    QWidget* row = widget;
    // Only the grip carries this property; for the row itself the watched widget stays the row.
    if (QObject* owner = widget->property("signTaskRow").value<QObject*>())
        row = qobject_cast<QWidget*>(owner);
    // A press is only remembered. The drag begins once the left button is held and the pointer has
    // moved far enough from there, counted as horizontal plus vertical distance: with a start
    // distance of 10, 6 across and 4 down are enough. Global positions are used because the grip
    // and the row have different local coordinates.
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressPosition = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        m_pressedRow = row;
    } else if (event->type() == QEvent::MouseMove && m_pressedRow == row
               && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)
               && (static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_pressPosition).manhattanLength()
                      >= QApplication::startDragDistance()) {
        const int section = row->property("signTaskSection").toInt();
        const int item = row->property("signTaskItem").toInt();
        // Cleared before the drag runs, so that further moves from the same press cannot start a
        // second one.
        m_pressedRow = nullptr;
        beginDrag(section, item);
        auto* drag = new QDrag(row);
        drag->setMimeData(pasteboardWriter(section, item));
        drag->setPixmap(row->grab());
        // exec returns only when the drag is over, and by then a drop may have made reloadData
        // retire this row, so nothing after it uses the row.
        drag->exec(Qt::MoveAction);
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
