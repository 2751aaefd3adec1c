#include "pages/ZQMergeView.h"

#include "document/TPDFDocument.h"
#include "pages/ZQFileAttribute.h"
#include "pages/ZQMergeRun.h"
#include "pages/ZQMergeTools.h"
#include "shell/ZQAppStandIns.h"
#include "shell/ZQDataManager.h"
#include "tools/ZQAlertTool.h"

#include <QComboBox>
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

namespace {

// Page choice of a row: the list of kinds, or the typed range.
class RangeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(ZQMergeFileTableModel::rangeTexts());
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

struct SizeChoice {
    const char* title;
    QSizeF size;
};
const SizeChoice kSizes[] = {
    {"Original Size", {0, 0}}, {"A4", {210, 297}}, {"A3", {297, 420}},
    {"U.S.Letter", {216, 279}}, {"U.S.Legal", {216, 356}}, {"Custom", {0, 0}},
};

double number(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0;
}

}  // namespace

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
    const ZQFileAttribute& file = *(*m_files)[size_t(index.row())];
    if (role == Qt::DecorationRole && index.column() == nameColumn)
        return file.fileImage().scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case numberColumn:
        return QString::number(file.row());
    case nameColumn:
        return file.fileName();
    case sizeColumn:
        return file.fileSizeString();
    case pagesColumn:
        if (file.isLocked())
            return appLocalizedString("Locked");
        return file.pdfDocument() ? QVariant(qulonglong(file.pdfDocument()->pageCount())) : QVariant();
    case rangeColumn:
        if (file.pagesType() >= 0 && file.pagesType() <= 2)
            return rangeTexts()[int(file.pagesType())];
        return file.pagesString();
    }
    return {};
}

bool ZQMergeFileTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != rangeColumn || role != Qt::EditRole)
        return false;
    ZQFileAttribute& file = *(*m_files)[size_t(index.row())];
    const QString text = value.toString().trimmed();
    const qsizetype kind = rangeTexts().indexOf(text);
    if (kind >= 0) {
        file.setPagesType(kind);
    } else {
        file.setPagesType(ZQFileAttribute::CustomPages);
        file.setPagesString(text);
    }
    emit dataChanged(index, index);
    return true;
}

QVariant ZQMergeFileTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const titles[] = {"No.", "Name", "Size", "Pages", "Page Range"};
    return section >= 0 && section < columnCount_ ? appLocalizedString(titles[section]) : QVariant();
}

Qt::ItemFlags ZQMergeFileTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == rangeColumn && !(*m_files)[size_t(index.row())]->isLocked())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QStringList ZQMergeFileTableModel::mimeTypes() const
{
    return {kDraggedType, QStringLiteral("text/uri-list")};
}

QMimeData* ZQMergeFileTableModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(kDraggedType, QByteArray::number(indexes.first().row()));
    return data;
}

bool ZQMergeFileTableModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent)
{
    const int destination = row >= 0 ? row : parent.isValid() ? parent.row() : rowCount();
    if (data->hasFormat(kDraggedType)) {
        bool ok = false;
        const int from = data->data(kDraggedType).toInt(&ok);
        return ok && moveFile(from, destination);
    }
    if (data->hasUrls() && dropFiles) {
        QStringList paths;
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile())
                paths << url.toLocalFile();
        }
        dropFiles(paths);
        return true;
    }
    return false;
}

Qt::DropActions ZQMergeFileTableModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

bool ZQMergeFileTableModel::moveFile(int from, int destination)
{
    const int count = rowCount();
    if (from < 0 || from >= count || destination < 0 || destination > count || destination == from
        || destination == from + 1)
        return false;
    beginMoveRows({}, from, from, {}, destination);
    auto file = (*m_files)[size_t(from)];
    m_files->erase(m_files->begin() + from);
    m_files->insert(m_files->begin() + (destination > from ? destination - 1 : destination), file);
    endMoveRows();
    reload();
    return true;
}

void ZQMergeFileTableModel::reload()
{
    beginResetModel();
    for (size_t i = 0; i < m_files->size(); ++i)
        (*m_files)[i]->setRow(int64_t(i) + 1);
    endResetModel();
}

ZQMergeView::ZQMergeView(QWidget* parent) : QWidget(parent)
{
    m_model = new ZQMergeFileTableModel(&files, this);
    m_model->dropFiles = [this](const QStringList& paths) { addDroppedFiles(paths); };
    m_table = new QTableView;
    m_table->setModel(m_model);
    m_table->setItemDelegateForColumn(ZQMergeFileTableModel::rangeColumn, new RangeDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setDragDropMode(QAbstractItemView::DragDrop);
    m_table->setDefaultDropAction(Qt::MoveAction);
    m_table->setDragDropOverwriteMode(false);
    m_table->setDropIndicatorShown(true);
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(ZQMergeFileTableModel::nameColumn, QHeaderView::Stretch);

    m_blankView = new QLabel(appLocalizedString("Click or drag files here"));
    m_blankView->setAlignment(Qt::AlignCenter);
    m_blankView->setStyleSheet("border: 1px dashed #9aa0a6; border-radius: 6px; color: #5f6368");
    m_stack = new QStackedLayout;
    m_stack->addWidget(m_blankView);
    m_stack->addWidget(m_table);

    m_addFileButton = new QPushButton(appLocalizedString("Add Files"));
    m_addFolderButton = new QPushButton(appLocalizedString("Add Folder"));
    m_clearButton = new QPushButton(appLocalizedString("Clear"));
    m_mergeButton = new QPushButton(appLocalizedString("Merge"));
    m_mergeButton->setDefault(true);
    connect(m_addFileButton, &QPushButton::clicked, this, [this] {
        if (addFilesAction)
            addFilesAction(this);
    });
    connect(m_addFolderButton, &QPushButton::clicked, this, [this] {
        if (addOpenFolderAction)
            addOpenFolderAction(this);
    });
    connect(m_clearButton, &QPushButton::clicked, this, [this] {
        files.clear();
        reloadData();
    });
    connect(m_mergeButton, &QPushButton::clicked, this, &ZQMergeView::mergeButtonAction);

    auto* sizes = new QGridLayout;
    int column = 0;
    for (const SizeChoice& choice : kSizes) {
        auto* radio = new QRadioButton(appLocalizedString(choice.title));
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
    sizes->addWidget(new QLabel(appLocalizedString("Width (mm)")), 1, 0);
    sizes->addWidget(m_widthInput, 1, 1);
    sizes->addWidget(new QLabel(appLocalizedString("Height (mm)")), 1, 2);
    sizes->addWidget(m_heightInput, 1, 3);
    m_sizeButtons.front()->setChecked(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_addFileButton);
    buttons->addWidget(m_addFolderButton);
    buttons->addWidget(m_clearButton);
    buttons->addStretch();
    buttons->addWidget(m_mergeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_stack, 1);
    layout->addWidget(new QLabel(appLocalizedString("Page Size")));
    layout->addLayout(sizes);
    layout->addLayout(buttons);
    setAcceptDrops(true);
    reloadData();
}

ZQMergeView::~ZQMergeView() = default;

void ZQMergeView::addFilePathsWithUrls(const QStringList& paths)
{
    for (const QString& path : paths) {
        const bool listed = std::any_of(files.begin(), files.end(),
                                        [&](const auto& file) { return file->filePath() == path; });
        if (listed)
            continue;
        auto file = std::make_shared<ZQFileAttribute>();
        file->setFilePath(path);
        files.push_back(file);
    }
    reloadData();
}

void ZQMergeView::addDroppedFiles(const QStringList& paths)
{
    QStringList others;
    for (const QString& path : paths) {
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
    addFilePathsWithUrls(others);
}

void ZQMergeView::reloadData()
{
    m_model->reload();
    m_stack->setCurrentWidget(files.empty() ? static_cast<QWidget*>(m_blankView) : m_table);
    m_mergeButton->setEnabled(files.size() >= 2);
    m_clearButton->setEnabled(!files.empty());
}

bool ZQMergeView::isOriginalSize() const
{
    return m_sizeButtons.front()->isChecked();
}

void ZQMergeView::chooseSize(const QString& title)
{
    for (QRadioButton* radio : m_sizeButtons) {
        if (radio->property("sizeTitle").toString() == title)
            sizeButtonAction(radio);
    }
}

void ZQMergeView::setCustomSize(const QString& width, const QString& height)
{
    m_widthInput->setText(width);
    m_heightInput->setText(height);
    if (m_sizeButtons.back()->isChecked())
        newPageSize = QSizeF(number(width), number(height));
}

void ZQMergeView::sizeButtonAction(QRadioButton* sender)
{
    for (QRadioButton* radio : m_sizeButtons)
        radio->setChecked(radio == sender);
    const bool custom = sender == m_sizeButtons.back();
    m_widthInput->setEnabled(custom);
    m_heightInput->setEnabled(custom);
    newPageSize = QSizeF(0, 0);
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
    mergeAction(this, files, newPageSize);
}

QString ZQMergeView::mergeTempFolderPath()
{
    const QString path = ZQDataManager::tempFolderURL(true).toLocalFile() + "/Merge";
    QDir().mkdir(path);
    return path;
}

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
