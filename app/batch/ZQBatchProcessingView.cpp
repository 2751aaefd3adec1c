/*
 * Shows the batch file list and lets the user add, reorder, unlock, edit and remove its rows.
 * Changes to the list go to the presenter, which answers through showData; that refills the table
 * model, restores the selection, swaps the drop area for the table and tells the view's own
 * delegate. The cell delegates read the rows through the model's roles and send clicks back
 * through callbacks. Row objects are shared, so a field changed in place needs refreshRow to be
 * repainted. The constructor builds the widgets before it attaches the presenter, because that
 * attachment calls showData at once.
 */
#include "batch/ZQBatchProcessingView.h"

#include "base/ComponentToolTip.h"
#include "conversion/ZQDeviceBrowserWindowController.h"
#include "document/TPDFDocument.h"
#include "pages/ZQMergeTools.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQDataManager.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQTools.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "selects/ComponentSelect.h"
#include "widgets/ZQPanelSheets.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QUuid>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace Options = ZQBatchProcessingTableViewOptions;

namespace {

QColor themeColor(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

// One function for the whole process, shared by the batch views and empty until
// setOpenDocumentRows fills it. It is returned by reference so that the setter can assign to it;
// callers test it before calling it.
std::function<QList<ZQBatchRow>()>& openDocumentRows()
{
    static std::function<QList<ZQBatchRow>()> rows;
    return rows;
}

// The extensions the open panels and the folder scan take for a tool.
QStringList extensionsFor(ZQBatchCollectionViewType type)
{
    // A throwaway presenter with just its tool set gives the answer, so the open panels, the
    // folder scan and the presenter work from the same list.
    ZQBatchProcessingTableViewPresenter probe;
    probe.inputType = type;
    return probe.supportedFileTypes();
}

bool dropAccepts(std::optional<ZQBatchCollectionViewType> type, const QString& path)
{
    // The suffix is lowered, so "A.PDF" passes, and a folder is refused even when its name ends in
    // ".pdf".
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension.isEmpty() || QFileInfo(path).isDir())
        return false;
    // Taking the first 18 of the 19 OCR names leaves out the last, heic. webp is not among them
    // either, so neither kind can be dropped on the empty list.
    const QStringList images = ZQBatchProcessingTableViewPresenter::ocrImageExtensions().mid(0, 18);
    if (type == ZQBatchCollectionViewType::imageToPDF)
        return images.contains(extension);
    if (type == ZQBatchCollectionViewType::OCR)
        return images.contains(extension) || extension == QLatin1String("pdf");
    return extension == QLatin1String("pdf");
}

// The cell's background and selection only: the option the view hands over may still carry the
// text of the cell drawn before it.
void paintCellBackground(QPainter* painter, const QStyleOptionViewItem& option)
{
    // The copy keeps the state, the rectangle and the background brush, so selection and hover
    // still show, while text, icon and feature flags are cleared. Callers draw their own content
    // on top afterwards.
    QStyleOptionViewItem plain = option;
    plain.text.clear();
    plain.icon = QIcon();
    plain.features = QStyleOptionViewItem::None;
    const QWidget* view = option.widget;
    (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);
}

}  // namespace

// --- the table ---

void ZQBatchProcessingTableModel::setTool(ZQBatchCollectionViewType type)
{
    // Columns are the set bits of a mask, laid out in the fixed order of the list below. If
    // columnsForTool gives 1 + 2 + 4 + 16 + 32 = 55, the delete button makes it 119 and column 3
    // is pageRange; with dimensions in its place, column 3 is dimensions. A column's position
    // therefore means nothing without columnOption. The reset is needed because the number of
    // columns may change.
    beginResetModel();
    m_tool = type;
    m_columns.clear();
    const int64_t shown = Options::columnsForTool(type) | Options::deleteButton;
    for (const int64_t option : {Options::number, Options::fileName, Options::size, Options::dimensions,
                                 Options::pageRange, Options::state, Options::deleteButton})
        if (shown & option)
            m_columns << option;
    endResetModel();
}

// Replaces the list but shares the row objects. The reset makes attached views drop their
// selection, which is why showData saves and restores it.
void ZQBatchProcessingTableModel::setRows(const QList<ZQBatchRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int64_t ZQBatchProcessingTableModel::columnOption(int column) const
{
    // 0 stands for "no column": no option has that value, so the switches fall to their default.
    return column >= 0 && column < m_columns.size() ? m_columns[column] : 0;
}

int ZQBatchProcessingTableModel::columnOf(int64_t option) const { return int(m_columns.indexOf(option)); }

void ZQBatchProcessingTableModel::refreshRow(const ZQBatchRow& row)
{
    // A row that is not listed gives -1, raised to 0, so the first row is repainted in its place.
    // With an empty list the test below fails and no signal goes out.
    const int index = std::max(0, int(m_rows.indexOf(row)));
    if (index < m_rows.size())
        emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
}

int ZQBatchProcessingTableModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so a valid parent has no rows; columnCount answers the same way.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ZQBatchProcessingTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ZQBatchProcessingTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ZQBatchProcessingTableViewModel& row = *m_rows[index.row()];
    const int64_t option = columnOption(index.column());
    if (role == Qt::ToolTipRole) {
        if (option == Options::fileName)
            return row.filePath;
        if (option == Options::state)
            // A converted file says which of its pages were left out.
            return !row.errorString.isEmpty() ? row.errorString
                                              : appLocalizedString(zqBatchFileStateTooltipKey(row.state));
        return {};
    }
    // One role with two meanings: in the page range column it is the error flag, read as a bool by
    // the range cell, and in the other columns it is the file state as a number, read by the state
    // cell.
    if (role == StateRole)
        return option == Options::pageRange ? QVariant(row.pageRangeError) : QVariant(int(row.state));
    if (role == ProgressRole)
        return row.progressValue;
    if (role == LockRole)
        return row.isLock;
    // A successful row can still carry a text, for instance about pages left out. It stays in the
    // tooltip above but is kept from the state cell.
    if (role == ProblemRole)
        return row.state == ZQBatchProcessingTableFileState::success ? QString() : row.errorString;
    if (role == HoverRole)
        return row.hover;
    if (role == ThumbnailRole)
        return option == Options::fileName && m_tool == ZQBatchCollectionViewType::imageToPDF ? QVariant(thumbnail(row))
                                                                                              : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (option) {
    case Options::number:
        // The number is the row's present position, not a field of the row, so it follows when
        // rows are reordered.
        return QLocale().toString(index.row() + 1);
    case Options::fileName:
        return row.name;
    case Options::size:
        return row.fileSize;
    case Options::dimensions:
        // isEmpty is true when either side is zero or less, so a file without a known picture size
        // leaves the cell blank. A size of 800.4 by 600 reads "800 × 600".
        return row.size.isEmpty() ? QString()
                                  : QStringLiteral("%1 × %2").arg(QLocale().toString(qRound(row.size.width())),
                                                                  QLocale().toString(qRound(row.size.height())));
    case Options::pageRange: {
        // For editing, the number itself goes out, which setEditorData uses to choose an entry.
        // For display, 0 to 2 become the matching text of entries() and any other value shows the
        // typed range.
        const int range = int(row.pageRange);
        if (role == Qt::EditRole)
            return range;
        return range >= 0 && range < 3 ? ZQBatchProcessingOrderTableCell::entries().at(range) : row.pageRangeString;
    }
    default:
        return {};
    }
}

QPixmap ZQBatchProcessingTableModel::thumbnail(const ZQBatchProcessingTableViewModel& row) const
{
    if (row.image.isNull())
        return {};
    // Made once per picture at twice the box, so that it stays sharp on a dense screen.
    const qint64 key = row.image.cacheKey();
    // The key belongs to the image's content, so a row given another picture gets a new entry
    // instead of the old thumbnail.
    if (const QPixmap* made = m_thumbnails.object(key))
        return *made;
    auto* made = new QPixmap(QPixmap::fromImage(
        row.image.scaled(kThumbnailSize * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // Copied out before the insert, since a cache owns what it is given and may delete at once an
    // entry it has no room for. After the insert the pointer must not be used.
    const QPixmap result = *made;
    m_thumbnails.insert(key, made);
    return result;
}

QVariant ZQBatchProcessingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only column titles are given. The delete button's column falls to the default and has none.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (columnOption(section)) {
    case Options::number:
        return appLocalizedString(QStringLiteral("No."));
    case Options::fileName:
        return appLocalizedString(QStringLiteral("File Name"));
    case Options::size:
        return appLocalizedString(QStringLiteral("Size"));
    case Options::dimensions:
        return appLocalizedString(QStringLiteral("Dimensions"));
    case Options::pageRange:
        return appLocalizedString(QStringLiteral("Page Range"));
    case Options::state:
        return appLocalizedString(QStringLiteral("Status"));
    default:
        return {};
    }
}

Qt::ItemFlags ZQBatchProcessingTableModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the space between and below the rows; it must allow drops, or a
    // file could not be dropped at the end of the list.
    Qt::ItemFlags flags = Qt::ItemIsDropEnabled;
    if (!index.isValid())
        return flags;
    flags |= Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (columnOption(index.column()) == Options::pageRange)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ZQBatchProcessingTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An invalid index has column -1, for which columnOption gives 0, so it is refused here before
    // its row is used.
    if (role != Qt::EditRole || columnOption(index.column()) != Options::pageRange || index.row() >= m_rows.size())
        return false;
    ZQBatchProcessingTableViewModel& row = *m_rows[index.row()];
    const QStringList entries = ZQBatchProcessingOrderTableCell::entries();
    // The value is the text of an entry or a typed range. The first three entries give 0 to 2, the
    // fourth gives 3 and means "custom, nothing typed yet", and any other text gives -1: "2-4" is
    // stored as a custom range with "2-4" as its string. The cast below relies on entries()
    // keeping the order of ZQPageRange.
    const int chosen = int(entries.indexOf(value.toString()));
    if (chosen >= 0 && chosen < 3) {
        row.pageRange = ZQPageRange(chosen);
    } else {
        row.pageRange = ZQPageRange::custom;
        row.pageRangeString = chosen == 3 ? QString() : value.toString();
    }
    // A new choice clears the mark of the former one, so the red frame goes away with the repaint.
    row.pageRangeError = false;
    emit dataChanged(index, index);
    return true;
}

QStringList ZQBatchProcessingTableModel::mimeTypes() const
{
    // The first type carries rows dragged inside the list, the second files from outside;
    // dropMimeData tells them apart in the same order.
    return {QString::fromLatin1(kRowType), QStringLiteral("text/uri-list")};
}

QMimeData* ZQBatchProcessingTableModel::mimeData(const QModelIndexList& indexes) const
{
    // The view passes one index per selected cell. The set brings them down to one number per row,
    // in ascending order: rows 3 and 1 with six columns arrive as twelve indexes and leave as 1,
    // 3.
    std::set<int> rows;
    for (const QModelIndex& index : indexes)
        rows.insert(index.row());
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    for (const int row : rows)
        stream << qint32(row);
    // The caller takes ownership of the object, as Qt's drag handling expects.
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kRowType), bytes);
    return mime;
}

bool ZQBatchProcessingTableModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                               const QModelIndex& parent)
{
    // A drop between rows gives the row it goes before, a drop on a row gives that row through
    // parent, and a drop on the free space below gives the end of the list.
    int target = row >= 0 ? row : parent.isValid() ? parent.row() : int(m_rows.size());
    if (data->hasFormat(QString::fromLatin1(kRowType))) {
        QDataStream stream(data->data(QString::fromLatin1(kRowType)));
        QList<ZQBatchRow> moved;
        while (!stream.atEnd()) {
            qint32 index = 0;
            stream >> index;
            // Numbers outside the current list are left out, so a payload that no longer fits it
            // cannot reach past the end.
            if (index >= 0 && index < m_rows.size()) {
                moved << m_rows[index];
                if (index < target)
                    --target;
            }
        }
        if (moved.isEmpty())
            return false;
        // The new order is built in a copy, and m_rows stays as it is: the rowsMoved callback
        // hands the order to the presenter, and it comes back through setRows.
        QList<ZQBatchRow> order = m_rows;
        for (const ZQBatchRow& each : std::as_const(moved))
            order.removeOne(each);
        // The copy is shorter by the moved rows, so the target is held within its new length
        // before anything is inserted.
        target = std::clamp(target, 0, int(order.size()));
        for (qsizetype i = 0; i < moved.size(); ++i)
            order.insert(target + i, moved[i]);
        if (rowsMoved)
            rowsMoved(order);
        return true;
    }
    // Files from outside are passed on without a look at their type; the presenter's insertFiles
    // leaves out those the tool does not take.
    if (data->hasUrls() && filesDropped) {
        filesDropped(data->urls(), std::clamp(target, 0, int(m_rows.size())));
        return true;
    }
    return false;
}

// --- cells ---

QStringList ZQBatchProcessingOrderTableCell::entries()
{
    // The order is a contract: positions 0 to 2 are the values of ZQPageRange, and position 3 is
    // the sample text that stands for a custom range. The editor hands these translated texts to
    // setData, which looks them up again, so both must run in the same language.
    return {appLocalizedString(QStringLiteral("All Pages")), appLocalizedString(QStringLiteral("Odd Pages Only")),
            appLocalizedString(QStringLiteral("Even Pages Only")), appLocalizedString(QStringLiteral("e.g. 1,3-5,10"))};
}

// Makes the select for one cell with the four entries and a provisional choice, which
// setEditorData then replaces with the row's own. The delegate is set last, so no callback through
// it can commit that provisional choice. The const_cast is needed because createEditor is const
// while the callbacks emit a signal.
QWidget* ZQBatchProcessingOrderTableCell::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* view = BaseXibView::create<ZQPageRangeSelectView>(parent);
    view->reloadDataWithItems(entries());
    view->pageSelectView()->selectItemAtIndex(0, false);
    view->delegate = const_cast<ZQBatchProcessingOrderTableCell*>(this);
    return view;
}

void ZQBatchProcessingOrderTableCell::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    ComponentSelect* select = static_cast<ZQPageRangeSelectView*>(editor)->pageSelectView();
    // The edit value is the range's number: 0 to 2 choose a fixed entry and return; other values
    // go on to the custom entry below.
    const int range = index.data(Qt::EditRole).toInt();
    if (range >= 0 && range < 3) {
        select->properties()->creatable = false;
        select->selectItemAtIndex(range, false);
        return;
    }
    // A typed range: the custom entry, showing the row's text.
    select->selectItemAtIndex(3, false);
    select->properties()->creatable = true;
    const QString text = index.data(Qt::DisplayRole).toString();
    // The sample text is no range of the user's, so it is shown as an empty field.
    select->properties()->text = text == entries().last() ? QString() : text;
    select->reloadData();
}

// The counterpart of setData: a fixed choice is sent as its entry's text and a typed range as it
// stands. An empty field is sent as the last entry, which setData recognises and stores as a
// custom range with an empty string.
void ZQBatchProcessingOrderTableCell::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    ComponentSelect* select = static_cast<ZQPageRangeSelectView*>(editor)->pageSelectView();
    const int chosen = select->indexOfSelect();
    const QStringList all = entries();
    if (chosen >= 0 && chosen < 3) {
        model->setData(index, all.at(chosen), Qt::EditRole);
        return;
    }
    const QString text = select->properties()->text.value_or(QString());
    model->setData(index, text.isEmpty() ? all.last() : text, Qt::EditRole);
}

void ZQBatchProcessingOrderTableCell::zqPageRangeSelectViewDidClickedItem(ZQPageRangeSelectView* view,
                                                                          std::shared_ptr<ComponentMenuitemProperty>)
{
    // commitData makes the view call setModelData for this editor. The editor is not closed, so
    // the user can go on typing; the two callbacks below do the same for text changes and for the
    // end of editing.
    emit commitData(view);
}

void ZQBatchProcessingOrderTableCell::zqPageRangeSelectViewDidSelectTextChange(ZQPageRangeSelectView* view, ComponentSelect*)
{
    emit commitData(view);
}

void ZQBatchProcessingOrderTableCell::zqPageRangeSelectViewDidSelectTextEndEditing(ZQPageRangeSelectView* view,
                                                                                   ComponentSelect*)
{
    emit commitData(view);
}

void ZQBatchProcessingOrderTableCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    // The frame of the range control: red while the range is wrong.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // In this column StateRole is the range's error flag, not the file's state.
    QPen pen(index.data(ZQBatchProcessingTableModel::StateRole).toBool() ? themeColor("colorError/base") : themeColor("colorBorder/divider"));
    pen.setWidthF(1.0);
    painter->setPen(pen);
    // The half-pixel insets put the centre of the one-pixel line in the middle of a pixel, which
    // keeps it sharp under antialiasing.
    painter->drawRoundedRect(QRectF(option.rect).adjusted(2.5, 4.5, -2.5, -4.5), 4, 4);
    painter->restore();
}

// Used for painting the lock, for placing the name beside it and for testing clicks, so the part
// that reacts stays the part that is drawn.
QRect ZQBatchProcessingNameTableCell::lockRect(const QRect& cell)
{
    return QRect(cell.left() + 6, cell.center().y() - kLockSize / 2, kLockSize, kLockSize);
}

void ZQBatchProcessingNameTableCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    using Model = ZQBatchProcessingTableModel;
    // Three cases, tested in this order: a row with a thumbnail, a plain row, and a locked row.
    // The thumbnail branch returns first, so such a row shows no lock even if isLock is set.
    const QPixmap picture = qvariant_cast<QPixmap>(index.data(Model::ThumbnailRole));
    if (!picture.isNull()) {
        // An image row: its picture in a box at the left, the name after it.
        paintCellBackground(painter, option);
        const QRect box(option.rect.left() + 8, option.rect.center().y() - Model::kThumbnailSize.height() / 2,
                        Model::kThumbnailSize.width(), Model::kThumbnailSize.height());
        // The picture is fitted into the box with its proportions kept, then centred. In a box of
        // 60 by 60, a picture of 200 by 100 is drawn 60 by 30 with 15 free above and below.
        QRect drawn(QPoint(), picture.size().scaled(box.size(), Qt::KeepAspectRatio));
        drawn.moveCenter(box.center());
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(drawn, picture);
        painter->restore();
        // The base class paints only the shifted rectangle. The strip at the left keeps the
        // background drawn above, which is why that has to come first.
        QStyleOptionViewItem shifted = option;
        shifted.rect.setLeft(option.rect.left() + Model::kThumbnailNameOffset);
        QStyledItemDelegate::paint(painter, shifted, index);
        return;
    }
    if (!index.data(Model::LockRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem shifted = option;
    // The name starts 6 pixels after the lock. The background is painted over the full cell before
    // the text, and the lock last, so that neither covers it.
    shifted.rect.setLeft(lockRect(option.rect).right() + 6);
    paintCellBackground(painter, option);
    QStyledItemDelegate::paint(painter, shifted, index);
    const QWidget* view = option.widget;
    const QIcon lock = (view ? view->style() : QApplication::style())->standardIcon(QStyle::SP_MessageBoxWarning);
    lock.paint(painter, lockRect(option.rect));
}

// A release inside the lock of a locked row is used up here even when no action is set, so the
// table does not also treat it as an ordinary click. Other events go to the base class.
bool ZQBatchProcessingNameTableCell::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease && index.data(ZQBatchProcessingTableModel::LockRole).toBool() &&
        lockRect(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        if (action)
            action(index.row());
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QRect ZQBatchProcessingDeleteTableCell::buttonRect(const QRect& cell)
{
    return QRect(cell.center().x() - kButtonSize / 2, cell.center().y() - kButtonSize / 2, kButtonSize, kButtonSize);
}

void ZQBatchProcessingDeleteTableCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintCellBackground(painter, option);
    // Rows show the button while the mouse is over them and no run is under way. editorEvent tests
    // the same two conditions, so a button that is not drawn cannot be pressed.
    if (isDisable || !index.data(ZQBatchProcessingTableModel::HoverRole).toBool())
        return;
    const QWidget* view = option.widget;
    const QIcon icon = (view ? view->style() : QApplication::style())->standardIcon(QStyle::SP_TrashIcon);
    icon.paint(painter, buttonRect(option.rect));
}

bool ZQBatchProcessingDeleteTableCell::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                                   const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease && !isDisable &&
        index.data(ZQBatchProcessingTableModel::HoverRole).toBool() &&
        buttonRect(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        // The callback may remove the row and reset the model, so index must not be used after it.
        if (action)
            action(index.row());
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void ZQBatchProcessingStateTableCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintCellBackground(painter, option);
    using State = ZQBatchProcessingTableFileState;
    // In this column StateRole is the file's state as a number, and the cast turns it back into
    // the enumeration.
    const auto state = State(index.data(ZQBatchProcessingTableModel::StateRole).toInt());
    const QRectF mark(option.rect.left() + 8, option.rect.center().y() - 6, 12, 12);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor color = themeColor("colorText/3");
    QString text;
    switch (state) {
    case State::success:
        color = themeColor("colorSuccess/base");
        text = appLocalizedString(QStringLiteral("Done"));
        break;
    case State::error:
        color = themeColor("colorError/base");
        text = appLocalizedString(QStringLiteral("Failed"));
        break;
    case State::warning:
        color = themeColor("colorWarning/base");
        // A warning shows the row's own reason and falls back to the missing-file text when there
        // is none.
        text = index.data(ZQBatchProcessingTableModel::ProblemRole).toString();
        if (text.isEmpty())
            text = appLocalizedString(QStringLiteral("File Not Exist"));
        break;
    case State::loading:
    case State::loading70:
        color = themeColor("colorPrimary/text");
        // Progress runs from 0 to 1: 0.426 becomes 43 and then the locale's percent sign.
        text = QLocale().toString(qRound(index.data(ZQBatchProcessingTableModel::ProgressRole).toFloat() * 100)) + QLocale().percent();
        break;
    default:
        // A row left out of the last run (cancelled, or locked) says so instead of waiting.
        text = index.data(ZQBatchProcessingTableModel::ProblemRole).toString();
        if (text.isEmpty())
            text = appLocalizedString(QStringLiteral("Waiting..."));
        break;
    }
    // The theme may have no colour for a key; the palette then stands in so that the mark stays
    // visible.
    if (!color.isValid())
        color = option.palette.color(QPalette::Mid);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    if (state == State::loading || state == State::loading70) {
        painter->setPen(QPen(color, 2));
        painter->setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, from three o'clock and
        // counter-clockwise. The start of 90 * 16 is therefore the top, and the minus sign makes
        // the arc grow clockwise: at 0.25 it spans -1440, a quarter turn.
        painter->drawArc(mark, 90 * 16, -int(360 * 16 * index.data(ZQBatchProcessingTableModel::ProgressRole).toFloat()));
    } else {
        painter->drawEllipse(mark);
    }
    painter->setPen(option.palette.color(QPalette::Text));
    // The text begins at 26: 8 pixels before the mark, 12 for the mark and 6 after it. Text too
    // long for the rest is cut with an ellipsis, and the tooltip holds it in full.
    const QRect textRect = option.rect.adjusted(26, 0, -4, 0);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

// --- the drop area ---

ZQBatchSelectedFilesView::ZQBatchSelectedFilesView(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    m_imageButton = new QToolButton(this);
    m_imageButton->setText(QStringLiteral("+"));
    m_imageButton->setFixedSize(72, 72);
    QFont big = m_imageButton->font();
    big.setPointSize(28);
    m_imageButton->setFont(big);
    m_imageButton->setCursor(Qt::PointingHandCursor);
    // addAction is looked up at the click, so the owner can set it after the view is built.
    connect(m_imageButton, &QToolButton::clicked, this, [this] {
        if (addAction)
            addAction();
    });
    layout->addWidget(m_imageButton, 0, Qt::AlignHCenter);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont title = m_titleLabel->font();
    title.setWeight(QFont::Medium);
    m_titleLabel->setFont(title);
    layout->addWidget(m_titleLabel);
    m_subtitleLabel = new QLabel(this);
    m_subtitleLabel->setAlignment(Qt::AlignCenter);
    m_subtitleLabel->setWordWrap(true);
    layout->addWidget(m_subtitleLabel);
    layout->addStretch();
    // Fills in the texts and colours, so it must come after both labels exist.
    updateUILanguage();
}

void ZQBatchSelectedFilesView::updateUILanguage()
{
    m_titleLabel->setText(appLocalizedString(QStringLiteral("Select Files")));
    m_subtitleLabel->setText(appLocalizedString(QStringLiteral(
        "Drop files here or Click Add Files at upper left corner. You can drag files to reorder as you need.")));
    QPalette palette = m_titleLabel->palette();
    // Without a valid theme colour the title keeps the colour it had.
    if (const QColor color = themeColor("colorPicture/empty-textDefault"); color.isValid())
        palette.setColor(QPalette::WindowText, color);
    m_titleLabel->setPalette(palette);
    QPalette secondary = m_subtitleLabel->palette();
    secondary.setColor(QPalette::WindowText, QColor(QStringLiteral("#94989C")));
    m_subtitleLabel->setPalette(secondary);
}

// Tests a drag and, when it fits, stores the fitting files in data. Of a PDF and a text file
// dragged for a PDF tool, only the PDF is kept, and the drag still counts as fitting. When nothing
// fits, data keeps its former value, so it may be read only after a true result.
bool ZQBatchSelectedFilesView::allowAccept(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    QList<QUrl> taken;
    for (const QUrl& url : mime->urls())
        if (url.isValid() && url.isLocalFile() && dropAccepts(inputType, url.toLocalFile()))
            taken << url;
    if (taken.isEmpty())
        return false;
    data = taken;
    return true;
}

void ZQBatchSelectedFilesView::dragEnterEvent(QDragEnterEvent* event)
{
    // The event is accepted even when no file fits, with a different drop action as the sign. The
    // drop area thus keeps receiving the drag, and dropEvent is where unsuitable files are turned
    // away.
    event->setDropAction(allowAccept(event->mimeData()) ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void ZQBatchSelectedFilesView::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(allowAccept(event->mimeData()) ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void ZQBatchSelectedFilesView::dropEvent(QDropEvent* event)
{
    // The test is repeated for the drop itself, which also refills data with exactly the files of
    // this drop before dragEnd gets them.
    if (!allowAccept(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (dragEnd)
        dragEnd(data);
}

// --- the file list view ---

ZQBatchProcessingView::ZQBatchProcessingView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    m_add = new QPushButton(this);
    connect(m_add, &QPushButton::clicked, this, [this] { addFiles(); });
    m_addMore = new QToolButton(this);
    m_addMore->setArrowType(Qt::DownArrow);
    m_addMore->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_addMore);
    // Rebuilt each time it opens, so the texts follow the current language and the entry for open
    // documents follows whether there are some now.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        for (const auto& [key, enabled] : addMenuEntries()) {
            QAction* action = menu->addAction(appLocalizedString(key));
            action->setEnabled(enabled);
            // The handler compares the untranslated keys of addMenuEntries, so a key changed there
            // must be changed here too, or its entry does nothing.
            connect(action, &QAction::triggered, this, [this, key = key] {
                if (key == QLatin1String("Add Files"))
                    addFiles();
                else if (key == QLatin1String("Add Folder"))
                    addFolder();
                else if (key == QLatin1String("Add Recent Files"))
                    addOpenFiles();
                else if (key == QLatin1String("Import From Clipboard"))
                    importFromClipboard();
                else if (key == QLatin1String("Import From Scanner"))
                    importFromScanner();
            });
        }
    });
    m_addMore->setMenu(menu);
    bar->addWidget(m_add);
    bar->addWidget(m_addMore);
    bar->addStretch();
    m_delete = new QPushButton(this);
    m_delete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    connect(m_delete, &QPushButton::clicked, this, [this] { fileDeleteAction(); });
    bar->addWidget(m_delete);
    layout->addLayout(bar);
    m_line = new QWidget(this);
    m_line->setFixedHeight(1);
    m_line->setAutoFillBackground(true);
    layout->addWidget(m_line);

    m_model = new ZQBatchProcessingTableModel(this);
    m_model->setTool(m_inputType);
    m_model->filesDropped = [this](const QList<QUrl>& files, int row) { presenter.insertFiles(files, row); };
    // A reorder does not go through a presenter method: its list is replaced here and shown
    // directly. Without the assignment, the next report would bring the old order back.
    m_model->rowsMoved = [this](const QList<ZQBatchRow>& order) {
        presenter.modelData = order;
        showData(order);
    };
    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_rangeCell = new ZQBatchProcessingOrderTableCell(m_table);
    m_stateCell = new ZQBatchProcessingStateTableCell(m_table);
    m_nameCell = new ZQBatchProcessingNameTableCell(m_table);
    // The row number comes from a click, so it is checked against the current rows before use.
    m_nameCell->action = [this](int row) {
        if (row >= 0 && row < m_model->rows().size())
            unlockRow(m_model->rows()[row]);
    };
    // The row's own delete button asks nothing: the row goes at once.
    m_deleteCell = new ZQBatchProcessingDeleteTableCell(m_table);
    m_deleteCell->action = [this](int row) {
        if (row >= 0 && row < m_model->rows().size())
            presenter.deleteFiles({m_model->rows()[row]});
    };
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setDragEnabled(true);
    m_table->setAcceptDrops(true);
    m_table->setDropIndicatorShown(true);
    m_table->setDragDropMode(QAbstractItemView::DragDrop);
    // Dragging rows inside the table means moving them, so a plain drag asks for a move instead of
    // a copy.
    m_table->setDefaultDropAction(Qt::MoveAction);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // Without mouse tracking, moves arrive only while a button is held down, and the hover state
    // could not follow the mouse. The filter sits on the viewport because that is the widget that
    // gets these events.
    m_table->setMouseTracking(true);
    m_table->viewport()->installEventFilter(this);
    connect(m_table, &QTableView::customContextMenuRequested, this, &ZQBatchProcessingView::showContextMenu);
    layout->addWidget(m_table, 1);
    m_drop = new ZQBatchSelectedFilesView(this);
    m_drop->inputType = m_inputType;
    // Files dropped on the empty list are appended through addFiles, while files dropped on the
    // table are inserted at the row they fall on.
    m_drop->dragEnd = [this](const QList<QUrl>& files) { setInputData(files); };
    m_drop->addAction = [this] { addFiles(); };
    layout->addWidget(m_drop, 1);
    // With no files to check, the presenter reports at once and showData runs inside this call.
    // The model, table, line, delete button and drop area must all exist by now.
    presenter.initialize(this, m_inputType, {});
    setInputType(m_inputType);
    reloadData();
    updateUILanguage();
    updateUIThemeColor();
}

ZQBatchProcessingView::~ZQBatchProcessingView()
{
    // The bubble is created without a parent, so no other widget deletes it. If it was never shown
    // the pointer is null, and deleting that does nothing.
    delete m_toolTip.data();
}

bool ZQBatchProcessingView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport()) {
        // The warning bubble stands for its row while the mouse is over that row only.
        if (event->type() == QEvent::MouseMove) {
            // Below the last row indexAt gives an invalid index with row -1, which clears the
            // hover and hides the bubble.
            const int row = m_table->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row();
            setHoverRow(row);
            if (row != m_toolTipRow)
                hideToolTip();
        } else if (event->type() == QEvent::Leave) {
            setHoverRow(-1);
            hideToolTip();
        }
    }
    // The events are only watched, not used up, so the table still handles selection and dragging.
    return QWidget::eventFilter(watched, event);
}

void ZQBatchProcessingView::setHoverRow(int row)
{
    // The hover flag lives in the row object, so it moves with the row when the list is reordered.
    // For that reason the flags are searched for instead of remembering a row number. Only rows
    // whose flag changes are repainted, since this runs on each mouse move.
    const QList<ZQBatchRow>& rows = m_model->rows();
    for (const ZQBatchRow& each : rows) {
        if (each->hover && (row < 0 || row >= rows.size() || each != rows[row])) {
            each->hover = false;
            m_model->refreshRow(each);
        }
    }
    if (row >= 0 && row < rows.size() && !rows[row]->hover) {
        rows[row]->hover = true;
        m_model->refreshRow(rows[row]);
    }
}

void ZQBatchProcessingView::unlockRow(const ZQBatchRow& row)
{
    // A row that is not locked needs no password, so a second request after unlocking ends here.
    if (!row || !row->isLock)
        return;
    // The answer may come after the view is gone, so the view is held weakly. The row is held by
    // its shared pointer and still takes the password in that case.
    QPointer<ZQBatchProcessingView> self = this;
    const ZQPasswordInputWindowType type =
        row->needsOpenPassword ? ZQPasswordInputWindowType::open : ZQPasswordInputWindowType::owner;
    ZQPasswordInputWindow::openWindowWithWindow(window(), int(type), row->filePath,
                                                [self, row](int result, const QString& password) {
                                                    if (result != ZQPasswordInputWindow::kResultSuccess)
                                                        return;
                                                    // The password stays with the row, beside the
                                                    // cleared lock, so that whoever holds the row later
                                                    // finds both.
                                                    row->password = password;
                                                    row->isLock = false;
                                                    if (row->needsOpenPassword) {
                                                        // Opened, the file shows its pages.
                                                        const auto document = TPDFDocument::createWithURL(row->filePath);
                                                        if (document && document->unlockWithPassword(password))
                                                            row->pageCount = int64_t(document->pageCount());
                                                        row->needsOpenPassword = false;
                                                    }
                                                    if (self)
                                                        self->refreshUIWithModel(row);
                                                });
}

void ZQBatchProcessingView::setOpenDocumentRows(std::function<QList<ZQBatchRow>()> rows)
{
    openDocumentRows() = std::move(rows);
}

QStringList ZQBatchProcessingView::toolExtensions() const { return extensionsFor(m_inputType); }

// Switches the list to another tool without reading the files again: the listed rows stay, with
// their lock and page count as they were. The presenter, the drop area and the model each keep
// their own copy of the tool, so all three must be set together. setTool comes before the column
// work, which needs the new columns to exist.
void ZQBatchProcessingView::setInputType(ZQBatchCollectionViewType type)
{
    m_inputType = type;
    presenter.inputType = type;
    m_drop->inputType = type;
    m_model->setTool(type);
    auto* header = m_table->horizontalHeader();
    // The same column number can mean another option for another tool, so the old cell delegates
    // are taken off first. Seven covers the options setTool can show.
    for (int column = 0; column < 7; ++column)
        m_table->setItemDelegateForColumn(column, nullptr);
    // An image row is high enough for its picture.
    m_table->verticalHeader()->setDefaultSectionSize(type == ZQBatchCollectionViewType::imageToPDF ? 80 : 40);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const int64_t option = m_model->columnOption(column);
        if (option == Options::pageRange)
            m_table->setItemDelegateForColumn(column, m_rangeCell);
        else if (option == Options::state)
            m_table->setItemDelegateForColumn(column, m_stateCell);
        else if (option == Options::fileName)
            m_table->setItemDelegateForColumn(column, m_nameCell);
        else if (option == Options::deleteButton)
            m_table->setItemDelegateForColumn(column, m_deleteCell);
        // The file name takes the space that is left; the other columns have a fixed width that
        // the user cannot drag. The widths must be set again here because the columns may have
        // changed places.
        header->setSectionResizeMode(column, option == Options::fileName ? QHeaderView::Stretch : QHeaderView::Fixed);
        const int width = option == Options::number         ? 40
                          : option == Options::size         ? 72
                          : option == Options::state        ? 110
                          : option == Options::deleteButton ? 30
                                                            : 150;
        if (option != Options::fileName)
            header->resizeSection(column, width);
    }
    // The rows go in last, when columns, delegates and row height fit the new tool.
    m_model->setRows(presenter.modelData);
}

void ZQBatchProcessingView::setInputData(const QList<QUrl>& files)
{
    // This returns before the checks are done: accepted files appear later through showData, one
    // report per row. The reload that follows shows the list as it stands now.
    presenter.addFiles(files);
    reloadData();
}

void ZQBatchProcessingView::setInputDataModel(const QList<ZQBatchRow>& rows)
{
    // Ready rows are checked before this returns, so unlike files they are listed as soon as the
    // call ends.
    presenter.addModels(rows);
    reloadData();
}

// Locks the list while it must not change: the row buttons, the editing of ranges, dragging and
// the delete button are turned off, and turned on again with false. The viewport is repainted so
// that a visible row button disappears at once.
void ZQBatchProcessingView::setIsDisable(bool disable)
{
    m_disable = disable;
    m_deleteCell->isDisable = disable;
    m_table->viewport()->update();
    m_table->setEditTriggers(disable ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
    m_table->setDragDropMode(disable ? QAbstractItemView::NoDragDrop : QAbstractItemView::DragDrop);
    m_delete->setEnabled(!disable && !presenter.modelData.isEmpty());
}

void ZQBatchProcessingView::reloadData()
{
    // The model's rows decide, so the table and the drop area are never shown together.
    const bool listed = !m_model->rows().isEmpty();
    m_drop->setVisible(!listed);
    m_table->setVisible(listed);
    m_line->setVisible(listed);
    // Rows stay while a run is under way: deleting waits for its end.
    m_delete->setEnabled(listed && !m_disable);
}

void ZQBatchProcessingView::showData(const QList<ZQBatchRow>& rows)
{
    // The selection is read as row objects before setRows, whose reset clears it. Afterwards each
    // of them is looked up in the new list and selected at its new position; rows that are gone
    // give -1 and are passed over.
    const QList<ZQBatchRow> selected = selectModels();
    m_model->setRows(rows);
    for (const ZQBatchRow& row : selected)
        if (const qsizetype index = rows.indexOf(row); index >= 0)
            m_table->selectionModel()->select(m_model->index(int(index), 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    reloadData();
    if (delegate)
        delegate->reloadDataWithData(rows);
}

QList<ZQBatchRow> ZQBatchProcessingView::selectModels() const
{
    QList<ZQBatchRow> rows;
    // The table has no selection model until a model is attached to it.
    if (!m_table->selectionModel())
        return rows;
    QList<int> indexes;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        indexes << index.row();
    // selectedRows gives no promised order. Sorting returns the rows in list order, whatever order
    // the user clicked them in.
    std::sort(indexes.begin(), indexes.end());
    for (const int index : indexes)
        if (index < m_model->rows().size())
            rows << m_model->rows()[index];
    return rows;
}

void ZQBatchProcessingView::addFiles()
{
    orlo::FilePanelRequest request;
    request.message = appLocalizedString(ZQPanelSheets::kSelectFilesMessage);
    request.allowedExtensions = toolExtensions();
    request.allowsMultipleSelection = true;
    request.window = window();
    // The panel answers through a callback, and the view may be closed by then. An empty optional
    // means that the panel was left without a choice.
    QPointer<ZQBatchProcessingView> self = this;
    orlo::DocumentController::shared().prompts().runOpenPanel(request, [self](std::optional<QStringList> chosen) {
        if (!self || !chosen)
            return;
        QList<QUrl> files;
        for (const QString& path : *chosen)
            files << QUrl::fromLocalFile(path);
        self->setInputData(files);
    });
}

void ZQBatchProcessingView::addFolder()
{
    orlo::FilePanelRequest request;
    request.chooseDirectories = true;
    request.allowedExtensions = toolExtensions();
    request.window = window();
    QPointer<ZQBatchProcessingView> self = this;
    // Only the first folder chosen is scanned; its files go through the same checks as single
    // ones.
    orlo::DocumentController::shared().prompts().runOpenPanel(request, [self](std::optional<QStringList> chosen) {
        if (self && chosen && !chosen->isEmpty())
            self->addFolderAt(chosen->first());
    });
}

void ZQBatchProcessingView::addFolderAt(const QString& folder)
{
    // The scan ends on a link back into the folders it is in; the count is capped.
    QStringList found;
    ZQMergeTools::collectFiles(folder, found, toolExtensions());
    // The cap counts the files found, before the presenter leaves out those already listed. With a
    // limit of 100 and 130 files found, the first 100 are handed on and the message says so.
    if (found.size() > kFolderFileLimit) {
        found = found.mid(0, kFolderFileLimit);
        ZQAlertTool::runModel(ZQAlertTool::Warning,
                              appLocalizedString(QStringLiteral("The folder holds more files than can be added at once. "
                                                                "Only the first %1 files are added."))
                                  .arg(QLocale().toString(kFolderFileLimit)),
                              QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
    }
    QList<QUrl> files;
    for (const QString& path : std::as_const(found))
        files << QUrl::fromLocalFile(path);
    setInputData(files);
}

void ZQBatchProcessingView::addOpenFiles()
{
    // The first pair of brackets fetches the stored function, the second calls it for the rows.
    if (openDocumentRows())
        setInputDataModel(openDocumentRows()());
}

// Looks for a picture in three places and stops at the first that gives data: PNG bytes, an image
// in another form written out as PNG, and the first copied file if it is a local PNG. The bytes
// are saved under a new name in the temporary folder and the path is returned. The result is empty
// when there is no picture, when it cannot be written or when the bytes are no PNG.
std::optional<QString> ZQBatchProcessingView::saveImageFromClipboardToTempDirectory()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return std::nullopt;
    QByteArray data = mime->data(QStringLiteral("image/png"));
    if (data.isEmpty() && mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        QBuffer buffer(&data);
        // A failed conversion may leave part of a picture behind. Clearing it lets the copied file
        // below have its turn.
        if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            data.clear();
    }
    if (data.isEmpty() && mime->hasUrls() && !mime->urls().isEmpty()) {
        const QUrl first = mime->urls().first();
        if (first.isLocalFile() && QFileInfo(first.toLocalFile()).suffix().toLower() == QLatin1String("png")) {
            QFile file(first.toLocalFile());
            if (file.open(QIODevice::ReadOnly))
                data = file.readAll();
        }
    }
    if (data.isEmpty())
        return std::nullopt;
    const QString folder = ZQDataManager::tempFolderURL(true).toLocalFile();
    const QString path = QDir(folder).filePath(QStringLiteral("clipboard_image_") +
                                               QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png"));
    QFile file(path);
    // NewOnly refuses a name that already exists, so no earlier picture is overwritten. A short
    // write counts as a failure too.
    if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly) || file.write(data) != data.size()) {
        qInfo("Save Failure: %s", qPrintable(file.errorString()));
        file.remove();
        return std::nullopt;
    }
    file.close();
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // The bytes may come from another program or from a file that is PNG by name only, so they
    // must start with the eight-byte PNG signature and be longer than 256 bytes. Otherwise the
    // saved copy is deleted and nothing is added.
    if (data.size() <= 256 || !data.startsWith(signature)) {
        QFile::remove(path);
        return std::nullopt;
    }
    return path;
}

void ZQBatchProcessingView::importFromClipboard()
{
    if (const auto path = saveImageFromClipboardToTempDirectory())
        setInputData({QUrl::fromLocalFile(*path)});
}

// Returned by reference so that another opener can be put in place of the device browser; the
// replacement then serves all views.
std::function<void(std::function<void(const QString&)>)>& ZQBatchProcessingView::scannerOpener()
{
    static std::function<void(std::function<void(const QString&)>)> opener = [](std::function<void(const QString&)> imported) {
        ZQDeviceBrowserWindowController::openForScanner(std::move(imported));
    };
    return opener;
}

void ZQBatchProcessingView::importFromScanner()
{
    QPointer<ZQBatchProcessingView> self = this;
    // The callback adds the one path it is given, so it can run once per scanned picture, and does
    // nothing once the view is closed.
    scannerOpener()([self](const QString& path) {
        if (self)
            self->setInputData({QUrl::fromLocalFile(path)});
    });
}

// The texts are both translation keys and the names the menu's handler compares, and the flag says
// whether the entry can be chosen. The clipboard and the scanner give pictures, so they are
// offered for image to PDF alone.
QList<std::pair<QString, bool>> ZQBatchProcessingView::addMenuEntries() const
{
    if (m_inputType == ZQBatchCollectionViewType::imageToPDF)
        return {{QStringLiteral("Add Files"), true},
                {QStringLiteral("Add Folder"), true},
                {QStringLiteral("Import From Clipboard"), true},
                {QStringLiteral("Import From Scanner"), true}};
    // The stored function is called just to see whether it gives rows, so whatever it costs is
    // paid each time the menu opens.
    const bool documents = openDocumentRows() && !openDocumentRows()().isEmpty();
    return {{QStringLiteral("Add Files"), true}, {QStringLiteral("Add Folder"), true}, {QStringLiteral("Add Recent Files"), documents}};
}

void ZQBatchProcessingView::fileDeleteAction()
{
    // The key's presence is what counts, not its value: once it is stored, the question is no
    // longer asked.
    if (orlo::SettingsStore::standard().contains(QString::fromLatin1(kConfirmKey))) {
        cleanAll();
        return;
    }
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Informational;
    // Only the list changes: the question says so, for "delete" reads as the files going.
    alert.message = appLocalizedString(selectModels().isEmpty() ? QStringLiteral("Remove all files from the list?")
                                                                : QStringLiteral("Remove the selected files from the list?"));
    alert.informativeText = appLocalizedString(QStringLiteral("The files themselves stay where they are."));
    alert.buttons = {appLocalizedString(QStringLiteral("Remove")), appLocalizedString(QStringLiteral("Cancel"))};
    // The position of Cancel in the buttons above. The answer below uses the same numbering, where
    // 0 is Remove, so the order of the two must not change alone.
    alert.cancelButton = 1;
    alert.suppressionTitle = appLocalizedString(QStringLiteral("Do not show this message again"));
    alert.suppressionAnswer = [](bool ticked) {
        if (!ticked)
            return;
        orlo::SettingsStore::standard().setValue(QString::fromLatin1(kConfirmKey), QStringLiteral("YES"));
        orlo::SettingsStore::standard().synchronize();
    };
    QPointer<ZQBatchProcessingView> self = this;
    // cleanAll reads the selection again when the answer arrives.
    orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [self](int button) {
        if (self && button == 0)
            self->cleanAll();
    });
}

// Removes the selected rows, or all of them when none is selected. The selection is copied before
// it is cleared, for afterwards the two cases could not be told apart. clearData also drops files
// still being checked, whereas deleteFiles leaves those checks running.
void ZQBatchProcessingView::cleanAll()
{
    const QList<ZQBatchRow> selected = selectModels();
    m_table->clearSelection();
    selected.isEmpty() ? presenter.clearData() : presenter.deleteFiles(selected);
    reloadData();
}

void ZQBatchProcessingView::refreshUIWithModel(const ZQBatchRow& row)
{
    if (!row)
        return;
    m_model->refreshRow(row);
    // A warning opens its bubble as well as repainting the row. The lookup gives -1 for an
    // unlisted row and is raised to 0.
    if (row->state == ZQBatchProcessingTableFileState::warning)
        showToolTipsWithToolTip(row->errorString, std::max(0, int(m_model->rows().indexOf(row))));
}

ComponentToolTip* ZQBatchProcessingView::toolTipView() const { return m_toolTip; }

void ZQBatchProcessingView::hideToolTip()
{
    // Forgets the row even when no bubble is up, so the mouse filter does not compare with an old
    // one. The bubble itself is kept for the next warning.
    m_toolTipRow = -1;
    if (m_toolTip && m_toolTip->isInViewHierarchy())
        m_toolTip->removeFromSuperview();
}

void ZQBatchProcessingView::showToolTipsWithToolTip(const QString& text, int row)
{
    if (text.isEmpty())
        return;
    // No bubble is shown without a place to point at: the state column has to exist, the row has
    // to be listed and the table has to be visible. The test after it leaves out cells that are
    // scrolled out of view.
    const int column = m_model->columnOf(Options::state);
    if (column < 0 || row < 0 || row >= m_model->rowCount() || !m_table->isVisible())
        return;
    const QRect cell = m_table->visualRect(m_model->index(row, column));
    if (!cell.isValid() || !m_table->viewport()->rect().intersects(cell))
        return;
    if (!m_toolTip)
        m_toolTip = new ComponentToolTip;
    m_toolTip->setProperties(std::make_shared<ComponentTooltipProperty>(ComponentPositionType::bottomCenter, text,
                                                                        std::nullopt, 304));
    // The bubble stands above the cell, its arrow 16 points in from the cell's left edge.
    const QPoint top = m_table->viewport()->mapToGlobal(cell.topLeft());
    // The x position is the bubble's left edge, so half its width is taken off to bring its centre
    // over the arrow's point. With the cell at 500 and a bubble 200 wide, it starts at 416 and its
    // centre is at 516.
    m_toolTip->showWithPoint(QPointF(top.x() + 16 - m_toolTip->width() / 2.0, top.y()), m_table->viewport());
    // Set once the bubble is up; the mouse filter hides it when the mouse is over another row.
    m_toolTipRow = row;
}

QMenu* ZQBatchProcessingView::makeContextMenu(const QPoint& position)
{
    const QModelIndex index = m_table->indexAt(position);
    // A click on a row outside the selection selects that row alone, while a click inside the
    // selection keeps all of it. This must happen before selected is read below, since the entries
    // act on that list.
    if (index.isValid() && !m_table->selectionModel()->isRowSelected(index.row(), QModelIndex()))
        m_table->selectRow(index.row());
    auto* menu = new QMenu(this);
    QAction* selectAll = menu->addAction(appLocalizedString(QStringLiteral("Select All")));
    QAction* remove = menu->addAction(appLocalizedString(QStringLiteral("Remove")));
    QAction* reveal = menu->addAction(appLocalizedString(QStringLiteral("Show in Folder")));
    const QList<ZQBatchRow> selected = selectModels();
    remove->setEnabled(!selected.isEmpty() && !m_disable);
    reveal->setEnabled(selected.size() == 1);
    connect(selectAll, &QAction::triggered, m_table, &QTableView::selectAll);
    // The rows are captured by value, so the entry removes those selected when the menu was made,
    // even if the selection changes meanwhile.
    connect(remove, &QAction::triggered, this, [this, selected] { presenter.deleteFiles(selected); });
    // first() needs a row to be there; the entry is enabled for exactly one selected row, which
    // guarantees it.
    connect(reveal, &QAction::triggered, this,
            [selected] { ZQTools::viewFileAt(selected.first()->filePath, ZQTools::WhenNoProgram::Tell); });
    return menu;
}

void ZQBatchProcessingView::showContextMenu(const QPoint& position)
{
    QMenu* menu = makeContextMenu(position);
    menu->exec(m_table->viewport()->mapToGlobal(position));
    // exec returns when the menu closes. The menu is a child of this view and would otherwise stay
    // until the view is destroyed, one more with each right click.
    menu->deleteLater();
}

void ZQBatchProcessingView::updateUILanguage()
{
    m_add->setText(appLocalizedString(QStringLiteral("Add Files")));
    m_delete->setToolTip(appLocalizedString(QStringLiteral("Remove from List")));
    m_drop->updateUILanguage();
    // The titles are read through headerData, so the header has to be told to ask again. The test
    // avoids sending a range that ends at -1.
    if (m_model->columnCount() > 0)
        emit m_model->headerDataChanged(Qt::Horizontal, 0, m_model->columnCount() - 1);
}

void ZQBatchProcessingView::updateUIThemeColor()
{
    // The table, its header and the buttons take the theme's colours, so that a dark look stays dark.
    QPalette palette = this->palette();
    const std::pair<QPalette::ColorRole, const char*> roles[] = {
        {QPalette::Window, "colorBg/layout-low"},  {QPalette::Base, "colorBg/layout-middle"},
        {QPalette::Button, "colorBg/layout-middle"}, {QPalette::Text, "colorText/1"},
        {QPalette::WindowText, "colorText/1"},     {QPalette::ButtonText, "colorText/1"},
    };
    // A colour the theme does not have leaves the palette's present one in place.
    for (const auto& [role, key] : roles)
        if (const QColor color = themeColor(key); color.isValid())
            palette.setColor(role, color);
    // Without this the widget would not paint its Window colour itself, and its parent's would
    // show through.
    setAutoFillBackground(true);
    setPalette(palette);
    QPalette line = m_line->palette();
    // The line is a bare widget one pixel high that fills itself with its Window colour, so that
    // role carries the divider colour.
    line.setColor(QPalette::Window, themeColor("colorBorder/divider"));
    m_line->setPalette(line);
}
