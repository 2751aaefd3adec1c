/*
 * Shows the list of files to merge and turns clicks, drops and menu commands into changes of that
 * list. The view owns `files`; the table model works on the same vector through a pointer, so each
 * change of order or content must end in a model reload, which renumbers the entries and redraws
 * them. Hover and selection marks live on the entries themselves, with `selectModels` holding the
 * chosen ones for the commands. Merging is not done here: the list and page size go to
 * `mergeAction`, and adding files or folders by button is likewise left to the owner's callbacks.
 */
#include "pages/ZQMergeView.h"

#include "document/TPDFDocument.h"
#include "tools/ZQNFileAttribute.h"
#include "pages/ZQMergeRun.h"
#include "pages/ZQMergeTools.h"
#include "pages/ZQNMergeTableCells.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "platform/SettingsStore.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQTools.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDataManager.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQLocalNumbers.h"

#include <QComboBox>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <set>

namespace {

// Page choice of a row: the list of kinds, or the typed range.
class RangeDelegate : public ZQNMergeTableRowView {
public:
    using ZQNMergeTableRowView::ZQNMergeTableRowView;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(ZQMergeFileTableModel::rangeTexts());
        box->lineEdit()->setPlaceholderText(appLocalizedString("e.g. 1,3-5,10"));
        // The entry follows every keystroke of a typed range, not only the end of editing.
        auto* delegate = const_cast<RangeDelegate*>(this);
        connect(box, &QComboBox::editTextChanged, delegate, [delegate, box] { emit delegate->commitData(box); });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }
};

constexpr int kRowHeight = 80;
constexpr int kThumbnailSide = 60;

// A page size in millimetres with its untranslated title, which serves both as the key for
// translation and as the name `chooseSize` looks for.
struct SizeChoice {
    const char* title;
    QSizeF size;
};
// The order matters: the radio buttons are made from this table one for one, the first is taken as
// the original size, the last as the custom one, and a button's index picks its size here. A new
// fixed size belongs between the two ends.
const SizeChoice kSizes[] = {
    {"Original Size", {0, 0}}, {"A4", {210, 297}}, {"A3", {297, 420}},
    {"U.S.Letter", {216, 279}}, {"U.S.Legal", {216, 356}}, {"Custom", {0, 0}},
};

// The file manager's order of names: runs of digits compare as numbers ("file2" before
// "file10"), the rest without regard to case.
int naturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i, endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            // Leading zeros aside, the longer run is the larger number.
            QStringView digitsA = QStringView(a).mid(i, endA - i), digitsB = QStringView(b).mid(j, endB - j);
            while (digitsA.size() > 1 && digitsA.front() == u'0')
                digitsA = digitsA.mid(1);
            while (digitsB.size() > 1 && digitsB.front() == u'0')
                digitsB = digitsB.mid(1);
            // Comparing lengths and then characters needs no conversion to an integer, so digit
            // runs of any length are ordered without overflow. "2" against "10" is settled by 1 <
            // 2 digits.
            if (digitsA.size() != digitsB.size())
                return digitsA.size() < digitsB.size() ? -1 : 1;
            if (const int compared = digitsA.compare(digitsB))
                return compared;
            // Equal numbers are skipped as whole runs, even of different length: "a01" and "a1"
            // compare as equal.
            i = endA;
            j = endB;
            continue;
        }
        const int compared = QString::compare(QString(a[i]), QString(b[j]), Qt::CaseInsensitive);
        if (compared)
            return compared;
        ++i;
        ++j;
    }
    // One name is used up here. The one with characters left is the larger: "file" against "file1"
    // gives 0 - 1 = -1.
    return int(a.size() - i > 0) - int(b.size() - j > 0);
}

// A typed length in the user's locale (or the C form); 0 when it is none.
double number(const QString& text)
{
    return localNumberFromText(text).value_or(0);
}

}  // namespace

// Keeps only a pointer to the owner's vector, which must therefore outlive every use of the model.
ZQMergeFileTableModel::ZQMergeFileTableModel(ZQMergeFiles* files, QObject* parent)
    : QAbstractTableModel(parent), m_files(files)
{
}

QStringList ZQMergeFileTableModel::rangeTexts()
{
    return {appLocalizedString("All Pages"), appLocalizedString("Odd Pages Only"),
            appLocalizedString("Even Pages Only")};
}

int ZQMergeFileTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_files->size());
}

int ZQMergeFileTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant ZQMergeFileTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ZQNFileAttribute& file = *(*m_files)[size_t(index.row())];
    if (role == Qt::DecorationRole && index.column() == nameColumn) {
        // An entry without a picture yields a null image, which cannot be painted on, and a locked
        // entry's picture is returned without a frame.
        QImage thumbnail =
            file.fileImage.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!thumbnail.isNull() && !file.isLocked) {
            // A white page keeps its edge on a white row.
            thumbnail.convertTo(QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&thumbnail);
            painter.setPen(ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBorder/3-default")));
            painter.drawRect(thumbnail.rect().adjusted(0, 0, -1, -1));
        }
        return thumbnail;
    }
    if (role == Qt::ToolTipRole && file.isLocked && (index.column() == nameColumn || index.column() == pagesColumn))
        return appLocalizedString("Encrypted file, click the file and enter password to continue.");
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case numberColumn:
        return QString::number(file.row);
    case nameColumn:
        return file.fileName;
    case sizeColumn:
        return file.fileSizeString;
    case pagesColumn:
        if (file.isLocked)
            return appLocalizedString("Locked");
        // Without a loaded document the cell stays empty instead of showing 0.
        return file.pdfDocument ? QVariant(qulonglong(file.pdfDocument->pageCount())) : QVariant();
    case rangeColumn:
        // Kinds 0 to 2 are positions in `rangeTexts`, the same numbers `setData` stores. Any other
        // kind shows the range as it was typed.
        if (file.pagesType >= 0 && file.pagesType <= 2)
            return rangeTexts()[int(file.pagesType)];
        return file.pagesString;
    }
    return {};
}

bool ZQMergeFileTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != rangeColumn || role != Qt::EditRole)
        return false;
    ZQNFileAttribute& file = *(*m_files)[size_t(index.row())];
    const QString text = value.toString().trimmed();
    // The text is matched against the translated choices: "Odd Pages Only" in the current language
    // stores kind 1, while "1,3-5" is not found and is kept as a custom range. The range is not
    // parsed here, since half-typed text arrives with every keystroke.
    const qsizetype kind = rangeTexts().indexOf(text);
    if (kind >= 0) {
        file.pagesType = kind;
    } else {
        file.pagesType = ZQNFileAttribute::custom;
        file.pagesString = text;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant ZQMergeFileTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const titles[] = {"  ", "File Name", "Size", "Pages", "Page Range"};
    return section >= 0 && section < columnCount_ ? appLocalizedString(titles[section]) : QVariant();
}

Qt::ItemFlags ZQMergeFileTableModel::flags(const QModelIndex& index) const
{
    // Only the root accepts drops. Rows do not carry the drop flag, so the table offers the gaps
    // between them and the empty area below.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // The table opens editors on every trigger, so this flag alone keeps editing to the range
    // column of unlocked entries.
    if (index.column() == rangeColumn && !(*m_files)[size_t(index.row())]->isLocked)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QStringList ZQMergeFileTableModel::mimeTypes() const
{
    return {kDraggedType, QStringLiteral("text/uri-list")};
}

QMimeData* ZQMergeFileTableModel::mimeData(const QModelIndexList& indexes) const
{
    // A selected row arrives as one index per column. The set reduces them to one number per row,
    // in ascending order: rows 2 and 0 are sent as "0,2".
    std::set<int> rows;
    for (const QModelIndex& index : indexes)
        rows.insert(index.row());
    if (rows.empty())
        return nullptr;
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    auto* data = new QMimeData;
    data->setData(kDraggedType, numbers.join(',').toLatin1());
    return data;
}

bool ZQMergeFileTableModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent)
{
    // Files from outside come first and are added by the callback, which appends them; the row
    // they were dropped at is not used.
    if (data->hasUrls() && dropFiles) {
        QStringList paths;
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile())
                paths << url.toLocalFile();
        }
        dropFiles(paths);
        return true;
    }
    if (!data->hasFormat(kDraggedType))
        return false;
    if (rowsWillMove)
        rowsWillMove();
    // A drop onto a row rather than between rows is refused.
    if (row < 0 && parent.isValid())
        return false;
    std::vector<int> rows;
    for (const QByteArray& number : data->data(kDraggedType).split(',')) {
        bool ok = false;
        rows.push_back(number.toInt(&ok));
        if (!ok)
            return false;
    }
    // `row` is the gap the drop points at. A drop on the empty area has row -1 and no parent, and
    // moves the rows to the end.
    return moveFiles(std::move(rows), row >= 0 ? row : rowCount());
}

Qt::DropActions ZQMergeFileTableModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

// Moves the entries at `rows` into the gap `destination`, counted in the list as it was before the
// move: 0 is before the first entry, the row count after the last. Duplicate rows are merged, the
// moved entries keep their relative order, and an invalid row or gap changes nothing.
bool ZQMergeFileTableModel::moveFiles(std::vector<int> rows, int destination)
{
    const int count = rowCount();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty() || rows.front() < 0 || rows.back() >= count || destination < 0 || destination > count)
        return false;
    ZQMergeFiles moved;
    for (int row : rows)
        moved.push_back((*m_files)[size_t(row)]);
    // Erases from the back, so the smaller row numbers still to come stay valid.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_files->erase(m_files->begin() + *row);
    // Each removed row above the gap shifts it up by one. With A B C D E, rows 0 and 2 and
    // destination 4, erasing leaves B D E, the gap becomes 4 - 2 = 2, and the result is B D A C E.
    const auto before = std::count_if(rows.begin(), rows.end(), [&](int row) { return row < destination; });
    m_files->insert(m_files->begin() + (destination - before), moved.begin(), moved.end());
    reload();
    return true;
}

void ZQMergeFileTableModel::sort(int column, Qt::SortOrder order)
{
    if (!isSortable(column))
        return;
    const bool ascending = order == Qt::AscendingOrder;
    // Ties keep their list order in both directions, because descending order swaps the comparison
    // instead of reversing the result.
    std::stable_sort(m_files->begin(), m_files->end(), [&](const auto& a, const auto& b) {
        if (column == sizeColumn)
            return ascending ? a->fileSize < b->fileSize : a->fileSize > b->fileSize;
        const int compared = naturalCompare(a->fileName, b->fileName);
        return ascending ? compared < 0 : compared > 0;
    });
    reload();
}

// Must follow every change to the vector. It renumbers the entries from 1, and the reset makes the
// table read everything anew. A reset also empties the table's own selection without emitting
// `selectionChanged`, so the entries' marks and `selectModels` survive it.
void ZQMergeFileTableModel::reload()
{
    beginResetModel();
    for (size_t i = 0; i < m_files->size(); ++i)
        (*m_files)[i]->row = int64_t(i) + 1;
    endResetModel();
}

ZQMergeView::ZQMergeView(QWidget* parent) : QWidget(parent)
{
    revealFile = [](const QString& path) { ZQTools::viewFileAt(path); };
    m_model = new ZQMergeFileTableModel(&files, this);
    m_model->dropFiles = [this](const QStringList& paths) { addDroppedFiles(paths); };
    // Moved rows are no longer selected: the marks would stand on other rows' places.
    m_model->rowsWillMove = [this] {
        cancelAllSelect();
        selectModels.clear();
    };
    m_table = new QTableView;
    m_table->setModel(m_model);
    auto* rows = new ZQNMergeTableRowView(m_table);
    auto* ranges = new RangeDelegate(m_table);
    // Both delegates look an entry up by row each time they need it, so they hold no pointer that
    // a removal could leave dangling.
    for (ZQNMergeTableRowView* delegate : {rows, static_cast<ZQNMergeTableRowView*>(ranges)})
        delegate->fileAtRow = [this](int row) -> const ZQNFileAttribute* {
            return row >= 0 && size_t(row) < files.size() ? files[size_t(row)].get() : nullptr;
        };
    m_table->setItemDelegate(rows);
    m_table->setItemDelegateForColumn(ZQMergeFileTableModel::rangeColumn, ranges);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setDragDropMode(QAbstractItemView::DragDrop);
    m_table->setDefaultDropAction(Qt::MoveAction);
    m_table->setDragDropOverwriteMode(false);
    m_table->setDropIndicatorShown(true);
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_table->setShowGrid(false);
    // Without tracking, `entered` would fire only while a mouse button is held, and rows would not
    // show hover.
    m_table->setMouseTracking(true);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    auto* header = new ZQNMergeTableHeaderCell(m_table);
    m_table->setHorizontalHeader(header);
    header->setSortIndicatorShown(false);
    // A resize mode can be set only for a section that exists, so this comes after the header has
    // joined a table that has its model.
    header->setSectionResizeMode(ZQMergeFileTableModel::nameColumn, QHeaderView::Stretch);
    connect(header, &QHeaderView::sectionClicked, this, &ZQMergeView::headerClicked);
    // `setModel` installs the selection model, so this connection has to come after it.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ZQMergeView::tableViewSelectionDidChange);
    connect(m_table, &QTableView::entered, this, [this](const QModelIndex& index) { hoverRow(index.row(), true); });
    // `entered` tells only of cells the mouse moves onto. The event filter catches the mouse
    // leaving the table altogether.
    m_table->viewport()->installEventFilter(this);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        const int row = m_table->rowAt(point.y());
        if (row >= 0)
            rightMouseDownAtRow(row, m_table->viewport()->mapToGlobal(point));
    });

    m_blankView = new ZQMergeBlankView;
    m_blankView->dragAction = [this](const QStringList& paths) { addDroppedFiles(paths); };
    m_blankView->mouseDownAction = [this](ZQMergeBlankView*) {
        if (addFilesAction)
            addFilesAction(this);
    };
    m_stack = new QStackedLayout;
    m_stack->addWidget(m_blankView);
    m_stack->addWidget(m_table);

    m_addFileButton = new QPushButton(appLocalizedString("Add Files"));
    m_addFileDownButton = new QToolButton;
    m_addFileDownButton->setArrowType(Qt::DownArrow);
    m_addFileDownButton->setPopupMode(QToolButton::InstantPopup);
    m_groupView = new QMenu(m_addFileDownButton);
    for (const char* title : {"Add Files", "Add Folder"}) {
        QAction* item = m_groupView->addAction(appLocalizedString(title));
        // The text is read at the click, not captured now, so it is in the current language, as
        // `componentGroupDidSelect` expects.
        connect(item, &QAction::triggered, this, [this, item] { componentGroupDidSelect(item->text()); });
    }
    m_addFileDownButton->setMenu(m_groupView);
    m_clearButton = new QPushButton(appLocalizedString("Clear"));
    m_clearButton->setToolTip(appLocalizedString("Remove from List"));
    m_mergeButton = new QPushButton(appLocalizedString("Merge"));
    m_mergeButton->setDefault(true);
    connect(m_addFileButton, &QPushButton::clicked, this, [this] {
        if (addFilesAction)
            addFilesAction(this);
    });
    connect(m_clearButton, &QPushButton::clicked, this, &ZQMergeView::clearButtonAction);
    connect(m_mergeButton, &QPushButton::clicked, this, &ZQMergeView::mergeButtonAction);

    auto* sizes = new QGridLayout;
    int column = 0;
    for (const SizeChoice& choice : kSizes) {
        auto* radio = new QRadioButton(appLocalizedString(choice.title));
        // The visible text changes with the language. This property keeps the fixed title, from
        // which the text is translated again and by which `chooseSize` finds the button.
        radio->setProperty("sizeTitle", QString::fromLatin1(choice.title));
        connect(radio, &QRadioButton::clicked, this, [this, radio] { sizeButtonAction(radio); });
        sizes->addWidget(radio, 0, column++);
        m_sizeButtons.push_back(radio);
    }
    m_widthInput = new QLineEdit;
    m_heightInput = new QLineEdit;
    for (QLineEdit* input : {m_widthInput, m_heightInput}) {
        input->setEnabled(false);
        connect(input, &QLineEdit::editingFinished, this,
                [this] { setCustomSize(m_widthInput->text(), m_heightInput->text()); });
    }
    m_widthLabel = new QLabel;
    m_heightLabel = new QLabel;
    m_boxLabel = new QLabel;
    sizes->addWidget(m_widthLabel, 1, 0);
    sizes->addWidget(m_widthInput, 1, 1);
    sizes->addWidget(m_heightLabel, 1, 2);
    sizes->addWidget(m_heightInput, 1, 3);
    // `setChecked` emits no `clicked`, so `sizeButtonAction` does not run and the inputs stay
    // disabled as set above.
    m_sizeButtons.front()->setChecked(true);

    auto* buttons = new QHBoxLayout;
    auto* addButtons = new QHBoxLayout;
    addButtons->setSpacing(0);
    addButtons->addWidget(m_addFileButton);
    addButtons->addWidget(m_addFileDownButton);
    buttons->addLayout(addButtons);
    buttons->addWidget(m_clearButton);
    buttons->addStretch();
    buttons->addWidget(m_mergeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_stack, 1);
    layout->addWidget(m_boxLabel);
    layout->addLayout(sizes);
    layout->addLayout(buttons);
    setAcceptDrops(true);
    // The three labels were created empty and get their first texts here.
    updateUILanguage();
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
    reloadData();
}

void ZQMergeView::updateUIThemeColor()
{
    m_blankView->updateUIThemeColor();
    m_table->viewport()->update();
    m_table->horizontalHeader()->viewport()->update();
}

void ZQMergeView::updateUILanguage()
{
    m_blankView->updateUILanguage();
    // The reset makes the table ask again for headers, range choices and the "Locked" text, which
    // the model translates on each request.
    m_model->reload();
    for (QRadioButton* radio : m_sizeButtons)
        radio->setText(appLocalizedString(radio->property("sizeTitle").toString()));
    const QList<QAction*> items = m_groupView->actions();
    const char* const itemTitles[] = {"Add Files", "Add Folder"};
    for (qsizetype i = 0; i < items.size() && i < 2; ++i)
        items[i]->setText(appLocalizedString(itemTitles[i]));
    // The context menu is built at its first use and may not exist yet. Its titles are matched by
    // position, so this list must keep the order in which `rightMenu` adds the commands.
    if (m_rightMenu) {
        const QList<QAction*> commands = m_rightMenu->actions();
        const char* const commandTitles[] = {"Show in Finder", "Select All", "Remove"};
        for (qsizetype i = 0; i < commands.size() && i < 3; ++i)
            commands[i]->setText(appLocalizedString(commandTitles[i]));
    }
    m_addFileButton->setText(appLocalizedString("Add Files"));
    m_clearButton->setText(appLocalizedString("Clear"));
    m_clearButton->setToolTip(appLocalizedString("Remove from List"));
    m_mergeButton->setText(appLocalizedString("Merge"));
    m_widthLabel->setText(appLocalizedString("Width (mm)"));
    m_heightLabel->setText(appLocalizedString("Height (mm)"));
    m_boxLabel->setText(appLocalizedString("Page size:"));
}

ZQMergeView::~ZQMergeView()
{
    // The table and any open cell editor read the list while they go; they go before it does.
    m_table->viewport()->removeEventFilter(this);
    // Members are destroyed before the QWidget base deletes its children, so left to the base the
    // table would outlive `files`.
    delete m_table;
}

void ZQMergeView::addFilePathsWithUrls(const QStringList& paths)
{
    for (const QString& path : paths) {
        // Paths are compared as plain strings. Since `files` grows during the loop, a path given
        // twice in one call is also added only once.
        const bool listed = std::any_of(files.begin(), files.end(),
                                        [&](const auto& file) { return file->filePath == path; });
        if (listed)
            continue;
        auto file = std::make_shared<ZQNFileAttribute>();
        file->setFilePath(path);
        files.push_back(file);
    }
    reloadData();
}

void ZQMergeView::addDroppedFiles(const QStringList& paths)
{
    QStringList others;
    for (const QString& path : paths) {
        // Images are turned into one-page PDFs and appended at once, everything else is collected
        // and follows: dropping b.pdf and a.png lists a.png first. Each image gets a PDF of its
        // own, so the same image dropped twice makes two entries.
        if (!ZQMergeTools::mergeImageTypes().contains(QFileInfo(path).suffix().toLower())) {
            others << path;
            continue;
        }
        bool unreadable = false;
        if (auto file = ZQMergeRun::entryForImage(path, mergeTempFolderPath(), &unreadable))
            files.push_back(file);
        else if (unreadable)
            ZQAlertTool::runModel(ZQAlertTool::Critical,
                                  appLocalizedString("An error occurred while opening this document. The file is "
                                                     "damaged and could not be repaired."),
                                  QString(), {});
    }
    // Called even when `others` is empty, because its `reloadData` is what brings the new image
    // entries into the table.
    addFilePathsWithUrls(others);
}

// Brings the table, the marks and the buttons in line with `files`; it has to be called after
// entries are added or removed.
void ZQMergeView::reloadData()
{
    // A file taken off the list is no longer selected.
    std::erase_if(selectModels, [this](const auto& file) {
        return std::find(files.begin(), files.end(), file) == files.end();
    });
    m_model->reload();
    m_stack->setCurrentWidget(files.empty() ? static_cast<QWidget*>(m_blankView) : m_table);
    // The same minimum that `ZQMergeRun::run` demands.
    m_mergeButton->setEnabled(files.size() >= 2);
    m_clearButton->setEnabled(!files.empty());
}

bool ZQMergeView::isOriginalSize() const
{
    return m_sizeButtons.front()->isChecked();
}

// Expects the untranslated title from the size table, such as "A4". A title that is not there
// changes nothing.
void ZQMergeView::chooseSize(const QString& title)
{
    for (QRadioButton* radio : m_sizeButtons) {
        if (radio->property("sizeTitle").toString() == title)
            sizeButtonAction(radio);
    }
}

// Fills both inputs in any case, but changes the page size only while Custom is chosen. Setting
// the texts does not emit `editingFinished`, so this does not call itself again. Text that is no
// number counts as 0.
void ZQMergeView::setCustomSize(const QString& width, const QString& height)
{
    m_widthInput->setText(width);
    m_heightInput->setText(height);
    if (m_sizeButtons.back()->isChecked())
        newPageSize = QSizeF(number(width), number(height));
}

void ZQMergeView::sizeButtonAction(QRadioButton* sender)
{
    // `chooseSize` comes here without a click, so the check marks are set here too.
    for (QRadioButton* radio : m_sizeButtons)
        radio->setChecked(radio == sender);
    const bool custom = sender == m_sizeButtons.back();
    m_widthInput->setEnabled(custom);
    m_heightInput->setEnabled(custom);
    newPageSize = QSizeF(0, 0);
    // Stops before the last button, Custom, whose size comes from the inputs. The others share
    // their index with the size table: button 2 gives A3, 297 x 420.
    for (size_t i = 0; i + 1 < m_sizeButtons.size(); ++i) {
        if (m_sizeButtons[i] == sender)
            newPageSize = kSizes[i].size;
    }
    if (custom)
        newPageSize = QSizeF(number(m_widthInput->text()), number(m_heightInput->text()));
}

void ZQMergeView::mergeButtonAction()
{
    if (!mergeAction)
        return;
    reloadData();
    // The original size is passed as 0 x 0, just like Custom with empty inputs. The receiver needs
    // `isOriginalSize` to tell them apart.
    mergeAction(this, files, newPageSize);
}

QString ZQMergeView::mergeTempFolderPath()
{
    const QString path = ZQDataManager::tempFolderURL(true).toLocalFile() + "/Merge";
    // `mkdir` merely returns false when the folder is already there, so repeated calls do no harm.
    QDir().mkdir(path);
    return path;
}

// The PDFs made from dropped images lie in this folder, so entries made from images lose their
// files once it is gone.
void ZQMergeView::removeMergeTempFolder()
{
    const QString path = ZQDataManager::tempFolderURL(false).toLocalFile() + "/Merge";
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
}

void ZQMergeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Takes file drops that land on the view outside the table; those on the table's rows go through
// the model's `dropMimeData`. Both end in `addDroppedFiles`.
void ZQMergeView::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    addDroppedFiles(paths);
    event->acceptProposedAction();
}

bool ZQMergeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Leave) {
        for (size_t row = 0; row < files.size(); ++row) {
            if (files[row]->hover)
                hoverRow(int(row), false);
        }
    }
    // The Leave event is only observed and still reaches the table.
    return QWidget::eventFilter(watched, event);
}

void ZQMergeView::reloadRowDataWithIndex(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Covers all columns, since hover and selection are drawn across the whole row.
    emit m_model->dataChanged(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    m_table->viewport()->update();
}

void ZQMergeView::tableViewSelectionDidChange()
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    // Only the topmost selected row is tested: selecting a locked row 1 asks for its password,
    // selecting an open row 1 together with a locked row 3 does not.
    if (!rows.empty() && size_t(rows.front()) < files.size() && files[size_t(rows.front())]->isLocked)
        showPasswordWindowWithModel(files[size_t(rows.front())]);
    didSelectItemsWithIndexs(rows);
}

void ZQMergeView::didSelectItemsWithIndexs(const std::vector<int>& rows)
{
    // Old marks go first, and only rows that had one are redrawn.
    for (size_t row = 0; row < files.size(); ++row) {
        if (files[row]->select) {
            files[row]->select = false;
            reloadRowDataWithIndex(int(row));
        }
    }
    selectModels.clear();
    // The set drops repeated rows and sorts them, so `selectModels` follows the list order.
    std::set<int> ordered(rows.begin(), rows.end());
    for (int row : ordered) {
        if (row < 0 || size_t(row) >= files.size())
            continue;
        files[size_t(row)]->select = true;
        selectModels.push_back(files[size_t(row)]);
        reloadRowDataWithIndex(row);
    }
}

void ZQMergeView::didSelectItemWithShouldSelectRow(int row)
{
    // Changes the marks only, not the table's selection, so `tableViewSelectionDidChange` does not
    // run and no password window opens.
    didSelectItemsWithIndexs({row});
}

// Clears the marks but leaves `selectModels` as it is; a caller that wants no selection at all
// must empty it too, as `rowsWillMove` does.
void ZQMergeView::cancelAllSelect()
{
    for (size_t row = 0; row < files.size(); ++row) {
        files[row]->select = false;
        files[row]->hover = false;
        reloadRowDataWithIndex(int(row));
    }
}

void ZQMergeView::hoverRow(int row, bool entered)
{
    // Removes the old mark before setting a new one, so one row at most is marked. With `entered`
    // false, none is left.
    for (size_t other = 0; other < files.size(); ++other) {
        if (files[other]->hover) {
            files[other]->hover = false;
            reloadRowDataWithIndex(int(other));
        }
    }
    if (row < 0 || size_t(row) >= files.size())
        return;
    files[size_t(row)]->hover = entered;
    reloadRowDataWithIndex(row);
}

void ZQMergeView::showPasswordWindowWithModel(const std::shared_ptr<ZQNFileAttribute>& file)
{
    if (!file)
        return;
    // The answer may come after the view is gone, so the callback checks this pointer. The entry
    // itself is kept alive by the captured shared pointer.
    QPointer<ZQMergeView> alive = this;
    ZQPasswordInputWindow::openWindowWithWindow(
        window(), 1, file->filePath, [alive, file](int result, const QString& password) {
            if (result == ZQPasswordInputWindow::kResultSuccess) {
                file->setPassword(password);
                // The password was set but the entry still reads as locked: it is emptied again
                // and the list stays as it is.
                if (file->isLocked) {
                    file->setPassword(QString());
                    return;
                }
                file->isLocked = false;
            }
            // Reached for any other result as well. The reload empties the table's selection, so
            // the next click on the same row counts as a new selection and asks again.
            if (alive)
                alive->reloadData();
        });
}

void ZQMergeView::rightMouseDownAtRow(int row, const QPoint& globalPosition)
{
    // With two or more files selected, a right click keeps them, even when it lands on another
    // row, so that the command applies to them all.
    if (selectModels.size() <= 1)
        didSelectItemWithShouldSelectRow(row);
    QPointer<ZQMergeView> alive = this;
    // Opens the menu on a later turn of the event loop, after the current mouse event has been
    // handled.
    QTimer::singleShot(0, this, [alive, globalPosition] {
        if (alive)
            alive->rightMenu()->popup(globalPosition);
    });
}

QMenu* ZQMergeView::rightMenu()
{
    if (!m_rightMenu) {
        m_rightMenu = new QMenu(this);
        m_rightMenu->addAction(appLocalizedString("Show in Finder"), this, &ZQMergeView::showInFinder);
        m_rightMenu->addAction(appLocalizedString("Select All"), this, &ZQMergeView::selectAllFiles);
        m_rightMenu->addAction(appLocalizedString("Remove"), this, &ZQMergeView::removeItem);
    }
    return m_rightMenu;
}

void ZQMergeView::showInFinder()
{
    for (const auto& file : selectModels) {
        // Files that are no longer on disk are passed over without a message.
        if (QFileInfo::exists(file->filePath) && revealFile)
            revealFile(file->filePath);
    }
}

void ZQMergeView::selectAllFiles()
{
    // Sets the marks directly instead of going through the table's selection, so locked files do
    // not bring up the password window.
    selectModels = files;
    for (const auto& file : files)
        file->select = true;
    m_model->reload();
}

void ZQMergeView::removeItem()
{
    for (const auto& file : selectModels) {
        const auto found = std::find(files.begin(), files.end(), file);
        // Only `files` shrinks inside the loop. `selectModels`, which is being walked, is cleaned
        // afterwards by `reloadData`.
        if (found != files.end())
            files.erase(found);
    }
    reloadData();
}

void ZQMergeView::clearButtonAction()
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // The presence of the key is what counts, not its value: once it is stored, the list is
    // cleared without a question.
    if (store.contains(kClearPromptKey)) {
        clearAllFiles();
        return;
    }
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Informational;
    // Only the list changes: the question says so, for "delete" reads as the files going.
    alert.message = appLocalizedString(selectModels.empty() ? "Remove all files from the list?"
                                                            : "Remove the selected files from the list?");
    alert.informativeText = appLocalizedString("The files themselves stay where they are.");
    alert.buttons = {appLocalizedString("Remove"), appLocalizedString("Cancel")};
    alert.cancelButton = 1;
    alert.window = window();
    alert.suppressionTitle = appLocalizedString("Do not show this message again");
    alert.suppressionAnswer = [](bool suppressed) {
        if (!suppressed)
            return;
        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
        settings.setValue(kClearPromptKey, QStringLiteral("YES"));
        settings.synchronize();
    };
    QPointer<ZQMergeView> alive = this;
    orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [alive](int button) {
        // Button 0 is the position of "Remove" in `alert.buttons`; any other answer leaves the
        // list alone.
        if (alive && button == 0)
            alive->clearAllFiles();
    });
}

void ZQMergeView::clearAllFiles()
{
    // Without a selection the whole list goes, otherwise only the selected entries. The selection
    // is read when this runs, after the question has been answered.
    if (selectModels.empty()) {
        files.clear();
    } else {
        for (const auto& file : selectModels) {
            const auto found = std::find(files.begin(), files.end(), file);
            if (found != files.end())
                files.erase(found);
        }
        selectModels.clear();
    }
    reloadData();
}

void ZQMergeView::componentGroupDidSelect(const QString& text)
{
    // The command is recognised by its translated label, so the menu texts and these lookups must
    // use the same keys.
    if (text == appLocalizedString("Add Files")) {
        if (addFilesAction)
            addFilesAction(this);
    } else if (text == appLocalizedString("Add Folder")) {
        if (addOpenFolderAction)
            addOpenFolderAction(this);
    } else if (text == appLocalizedString("Add Open Files...")) {
        if (addOpenFilsAction)
            addOpenFilsAction(this);
    }
}

void ZQMergeView::headerClicked(int section)
{
    if (!ZQMergeFileTableModel::isSortable(section))
        return;
    QHeaderView* header = m_table->horizontalHeader();
    // A click on the column already sorted turns its direction, a click on another starts
    // ascending: name, name, size gives ascending, descending, ascending.
    const bool again = header->isSortIndicatorShown() && header->sortIndicatorSection() == section;
    const Qt::SortOrder order =
        again && header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    header->setSortIndicatorShown(true);
    header->setSortIndicator(section, order);
    // The table's built-in sorting is not switched on, so the arrow set above is only a display
    // and the model has to be sorted here.
    m_model->sort(section, order);
}
