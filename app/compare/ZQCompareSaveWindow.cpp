/*
 * Lets the user choose which result of a content compare to keep and a folder for it, then writes
 * the file there. The constructor builds the form; saveAsAction() reads it and hands the values to
 * the static save(), which needs no window and returns the written path or none. save() takes the
 * documents from the manager and gets a free name from validFilePath() before it writes. The
 * folder text lives in the settings store under kSavedOutputKey, so the next window opens with it.
 */
#include "compare/ZQCompareSaveWindow.h"

#include "compare/TPDFCompareContent.h"
#include "compare/ZQCompareManager.h"
#include "document/TPDFDocument.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQTools.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
QString text(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}
}  // namespace

ZQCompareSaveWindow::ZQCompareSaveWindow(std::shared_ptr<ZQCompareManager> manager, QWidget* parent)
    : QDialog(parent), m_manager(std::move(manager))
{
    setObjectName(QStringLiteral("ZQCompareSaveWindow"));
    setWindowTitle(text("Save as"));
    setModal(true);
    showSaved = [](const QString& path) { ZQTools::viewFileAt(path); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text("Save as"), this));
    const char* names[3] = {"Old File", "New File", "Merge into a New File"};
    // A button's index is its SaveType value, so the order of the names has to follow the enum;
    // saveType() and setSaveType() rely on it.
    for (int i = 0; i < 3; ++i) {
        m_types[i] = new QRadioButton(text(names[i]), this);
        layout->addWidget(m_types[i]);
    }
    m_types[0]->setChecked(true);
    layout->addWidget(new QLabel(text("File Location:"), this));
    auto* row = new QHBoxLayout;
    m_folder = new QLineEdit(this);
    QString folder = orlo::SettingsStore::standard().stringForKey(kSavedOutputKey);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    m_folder->setText(folder);
    auto* choose = new QPushButton(text("Choose"), this);
    connect(choose, &QPushButton::clicked, this, [this] {
        // A dismissed folder dialog returns an empty string, which leaves the field as it was.
        const QString chosen = QFileDialog::getExistingDirectory(this, text("Choose"), m_folder->text());
        if (!chosen.isEmpty())
            m_folder->setText(chosen);
    });
    row->addWidget(m_folder, 1);
    row->addWidget(choose);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(text("Cancel"), this);
    auto* save = new QPushButton(text("Save"), this);
    save->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &ZQCompareSaveWindow::saveAsAction);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);
}

int ZQCompareSaveWindow::saveType() const
{
    for (int i = 0; i < 3; ++i)
        if (m_types[i]->isChecked())
            return i;
    return oldFile;
}

void ZQCompareSaveWindow::setSaveType(int type)
{
    // Radio buttons with the same parent exclude each other, so checking one unchecks the rest. A
    // number outside 0 to 2 changes nothing.
    if (type >= 0 && type < 3)
        m_types[type]->setChecked(true);
}

void ZQCompareSaveWindow::saveAsAction()
{
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(m_folder->text().trimmed()));
    // Stored as typed and before the save is tried, so the entry is remembered even when writing
    // fails.
    orlo::SettingsStore::standard().setValue(kSavedOutputKey, m_folder->text());
    QString error;
    const std::optional<QString> written = save(*m_manager, saveType(), folder, &error);
    if (!written) {
        ZQAlertTool::runModel(ZQAlertTool::Critical, error, QString(), {text("OK")});
        return;
    }
    if (showSaved)
        showSaved(*written);
    accept();
}

QString ZQCompareSaveWindow::validFilePath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return path;
    for (int n = 1;; ++n) {
        QString candidate;
        if (info.isDir()) {
            candidate = path + QStringLiteral("(%1)").arg(n);
        } else {
            // completeBaseName() keeps inner dots: "a.b.pdf" splits into "a.b" and "pdf" and
            // becomes "a.b(1).pdf". A file without a suffix keeps its whole name, so "README"
            // becomes "README(1)".
            const QString suffix = info.suffix();
            const QString base = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
            candidate = info.dir().filePath(base + QStringLiteral("(%1)").arg(n)
                                            + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
        }
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

std::optional<QString> ZQCompareSaveWindow::save(const ZQCompareManager& manager, int type, const QString& folder,
                                                 QString* error)
{
    const auto fail = [error](const char* message) -> std::optional<QString> {
        if (error)
            *error = text(message);
        return std::nullopt;
    };
    // mkpath() also succeeds for a folder that is already there; missing levels are created before
    // write access is checked.
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        return fail("The folder cannot be written to. Choose another folder.");
    // Every type but newFile resolves to the old document, so a merged save needs it too and takes
    // its extension from it.
    const std::shared_ptr<TPDFDocument>& source = type == newFile ? manager.newDocument : manager.oldDocument;
    if (!source)
        return fail("The file could not be saved.");
    const QFileInfo original(source->documentURL().value_or(QStringLiteral("document.pdf")));
    const QString extension = original.suffix().isEmpty() ? QString() : QLatin1Char('.') + original.suffix();
    QString path;
    bool written = false;
    if (type == mergedFile) {
        path = validFilePath(QDir(folder).filePath(QStringLiteral("MergedCompareFile") + extension));
        written = manager.content && manager.content->saveAsComparisonDocumentWithFilePath(path);
    } else {
        // For "plan.v2.pdf" this gives "plan.v2_compare.pdf", and a second save into the same
        // folder "plan.v2_compare(1).pdf".
        path = validFilePath(QDir(folder).filePath(original.completeBaseName() + QStringLiteral("_compare") + extension));
        // A complete copy renamed into place; the compared document keeps its own file.
        written = source->writeCopyToURL(path);
    }
    // Success needs both the writer's own report and a regular file at the path.
    if (!written || !QFileInfo(path).isFile())
        return fail("The file could not be saved.");
    return path;
}
