#include "compare/ZQCompareWindowController.h"

#include "compare/ZQCompareContentView.h"
#include "compare/ZQCompareManager.h"
#include "compare/ZQCompareOverlayView.h"
#include "compare/ZQCompareRun.h"
#include "compare/ZQCompareSettingsWindow.h"
#include "document/TPDFDocument.h"
#include "shell/ZQAppStandIns.h"
#include "tools/ZQAlertTool.h"
#include "widgets/ZQBlankView.h"
#include "widgets/ZQPasswordInputWindow.h"

#include "feedback/ComponentProgressWindowController.h"
#include "inputs/ComponentProgressProperty.h"
#include "compare/TPDFCompareResults.h"
#include "platform/SettingsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString tr_(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}
}  // namespace

ZQCompareWindowController::ZQCompareWindowController(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZQCompareWindowController"));
    setWindowTitle(tr_("Compare"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* tabs = new QHBoxLayout;
    m_sideTab = new QPushButton(tr_("Side-by-Side View"), this);
    m_overlayTab = new QPushButton(tr_("Compare by File Overlay"), this);
    auto* group = new QButtonGroup(this);
    for (QPushButton* tab : {m_sideTab, m_overlayTab}) {
        tab->setCheckable(true);
        group->addButton(tab);
        tabs->addWidget(tab);
    }
    m_sideTab->setChecked(true);
    connect(m_sideTab, &QPushButton::clicked, this, [this] { setFileType(ZQCompareFilesType::content); });
    connect(m_overlayTab, &QPushButton::clicked, this, [this] { setFileType(ZQCompareFilesType::coverting); });
    layout->addLayout(tabs);

    auto* files = new QGridLayout;
    const auto makeSide = [&](bool isNew, int column) {
        files->addWidget(new QLabel(tr_(isNew ? "New File" : "Old File"), this), 0, column);
        auto* area = new ZQBlankView(this);
        area->setObjectName(isNew ? QStringLiteral("compareNewPreviewView") : QStringLiteral("compareOldPreviewView"));
        area->titleLabel()->setText(tr_("Drop a PDF file here"));
        area->addButton()->setText(tr_(isNew ? "Click to add" : "Select File"));
        area->allowedFileTypes = {QStringLiteral("pdf")};
        area->registerDragged();
        area->setMinimumSize(260, 300);
        QPointer<ZQCompareWindowController> self = this;
        area->dragSuccessBlock = [self, isNew](const QStringList& paths) {
            // One file per side.
            if (self && paths.size() == 1)
                self->chooseFilePath(paths.first(), isNew);
        };
        connect(area->addButton(), &QPushButton::clicked, this, [this, isNew] { openFileDialog(isNew); });
        files->addWidget(area, 1, column);
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(this);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        auto* select = new QPushButton(tr_("Select File"), this);
        connect(select, &QPushButton::clicked, this, [this, isNew] { openFileDialog(isNew); });
        auto* recent = new QToolButton(this);
        recent->setArrowType(Qt::DownArrow);
        recent->setPopupMode(QToolButton::InstantPopup);
        recent->setMenu(new QMenu(recent));
        connect(recent->menu(), &QMenu::aboutToShow, this, [this, isNew] { fillRecentMenu(isNew); });
        row->addWidget(label, 1);
        row->addWidget(select);
        row->addWidget(recent);
        files->addLayout(row, 2, column);
        (isNew ? m_newDropArea : m_oldDropArea) = area;
        (isNew ? m_newFileLabel : m_oldFileLabel) = label;
        (isNew ? m_newRecentButton : m_oldRecentButton) = recent;
    };
    makeSide(false, 0);
    m_exchangeButton = new QPushButton(QStringLiteral("⇄"), this);
    m_exchangeButton->setToolTip(tr_("Exchange"));
    m_exchangeButton->setEnabled(false);
    connect(m_exchangeButton, &QPushButton::clicked, this, &ZQCompareWindowController::exchangeButtonAction);
    files->addWidget(m_exchangeButton, 1, 1, Qt::AlignCenter);
    makeSide(true, 2);
    layout->addLayout(files, 1);

    auto* bottom = new QHBoxLayout;
    m_compareTextButton = new QCheckBox(tr_("Compare text"), this);
    m_compareImageButton = new QCheckBox(tr_("Compare image"), this);
    connect(m_compareTextButton, &QCheckBox::toggled, this, [](bool on) {
        orlo::SettingsStore::standard().setValue(ZQCompareFilesConfig::kCompareTextKey, on);
    });
    connect(m_compareImageButton, &QCheckBox::toggled, this, [](bool on) {
        orlo::SettingsStore::standard().setValue(ZQCompareFilesConfig::kCompareImageKey, on);
    });
    m_settingButton = new QPushButton(tr_("Settings"), this);
    connect(m_settingButton, &QPushButton::clicked, this, &ZQCompareWindowController::settingButtonAction);
    m_cancelButton = new QPushButton(tr_("Cancel"), this);
    connect(m_cancelButton, &QPushButton::clicked, this, &ZQCompareWindowController::reject);
    m_doneButton = new QPushButton(tr_("Compare"), this);
    m_doneButton->setObjectName(QStringLiteral("compareDoneButton"));
    m_doneButton->setDefault(true);
    m_doneButton->setEnabled(false);
    connect(m_doneButton, &QPushButton::clicked, this, &ZQCompareWindowController::convertButtonAction);
    bottom->addWidget(m_compareTextButton);
    bottom->addWidget(m_compareImageButton);
    bottom->addWidget(m_settingButton);
    bottom->addStretch(1);
    bottom->addWidget(m_cancelButton);
    bottom->addWidget(m_doneButton);
    layout->addLayout(bottom);

    // A new file of an earlier compare window does not count as chosen.
    ZQCompareFilesConfig::shared().fileNewAttribute = std::make_shared<ZQNFileAttribute>();
    reloadData();
}

ZQCompareWindowController* ZQCompareWindowController::openWindow(QWidget* parent, const QString& path,
                                                                 const QString& password, ZQCompareFilesType type)
{
    auto* window = new ZQCompareWindowController(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setPassword(password);
    window->setFilePath(path);
    window->setFileType(type);
    window->contentComplete = [](ZQCompareWindowController* sheet, std::shared_ptr<TPDFCompareContent> content,
                                 const std::vector<std::shared_ptr<TPDFCompareResults>>& results,
                                 std::shared_ptr<TPDFDocument> oldDocument, std::shared_ptr<TPDFDocument> newDocument) {
        auto* result = new ZQCompareContentWindow(
            std::make_shared<ZQCompareManager>(std::move(content), results, std::move(oldDocument), std::move(newDocument)),
            sheet->parentWidget());
        sheet->accept();
        result->show();
    };
    window->coveringComplete = [](ZQCompareWindowController* sheet, std::shared_ptr<TPDFDocument> document) {
        auto* result = new ZQCompareOverlayWindow(std::move(document), sheet->parentWidget());
        sheet->accept();
        result->show();
    };
    window->open();
    return window;
}

ZQCompareWindowController::~ZQCompareWindowController()
{
    if (m_run)
        m_run->cancel();
}

void ZQCompareWindowController::setFilePath(const QString& path)
{
    if (!path.isEmpty())
        addFilePath(path, false, m_password);
}

void ZQCompareWindowController::setFileType(ZQCompareFilesType type)
{
    m_fileType = type;
    const bool content = type == ZQCompareFilesType::content;
    m_sideTab->setChecked(content);
    m_overlayTab->setChecked(!content);
    m_compareTextButton->setVisible(content);
    m_compareImageButton->setVisible(content);
}

void ZQCompareWindowController::openFileDialog(bool isNew)
{
    QPointer<ZQCompareWindowController> self = this;
    auto* dialog = new QFileDialog(this, tr_("Select File"), QString(), QStringLiteral("PDF (*.pdf)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [self, isNew](const QString& path) {
        if (self)
            self->chooseFilePath(path, isNew);
    });
    dialog->open();
}

void ZQCompareWindowController::chooseFilePath(const QString& path, bool isNew)
{
    const ZQCompareFilesConfig& config = ZQCompareFilesConfig::shared();
    const std::shared_ptr<ZQNFileAttribute>& side = isNew ? config.fileNewAttribute : config.fileOldAttribute;
    if (side->pdfDocument && side->pdfDocument->documentURL()
        && QFileInfo(*side->pdfDocument->documentURL()).canonicalFilePath() == QFileInfo(path).canonicalFilePath()) {
        alert(QStringLiteral("There is no difference between the two documents."));
        return;
    }
    if (!QFileInfo(path).isFile() || !TPDFDocument::canOpenFile(path))
        return;
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(path);
    if (!document || (document->error() && !document->isLocked()))
        return;
    if (!document->isEncrypted() || document->permissionsStatus() == 2) {
        addFilePath(path, isNew, QString());
        return;
    }
    QPointer<ZQCompareWindowController> self = this;
    ZQPasswordInputWindow::prompt(this, int(ZQPasswordInputWindowType::owner), path,
                                  [self, path, isNew](bool confirmed, const QString& password) {
                                      if (self && confirmed)
                                          self->addFilePath(path, isNew, password);
                                  });
}

void ZQCompareWindowController::addFilePath(const QString& path, bool isNew, const QString& password)
{
    auto entry = std::make_shared<ZQNFileAttribute>();
    entry->setPassword(password);
    entry->setFilePath(path);
    entry->bAllPage = true;
    ZQCompareFilesConfig& config = ZQCompareFilesConfig::shared();
    (isNew ? config.fileNewAttribute : config.fileOldAttribute) = entry;
    ZQBlankView* area = dropArea(isNew);
    if (entry->pdfDocument) {
        ZQCompareFilesConfig::addRecentPath(path, isNew);
        area->imageView()->setPixmap(QPixmap::fromImage(entry->fileImage.scaled(
            QSize(220, 240), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        area->titleLabel()->setText(entry->fileName);
    }
    if (isNew)
        m_exchangeButton->setEnabled(true);
    reloadData();
}

void ZQCompareWindowController::exchangeButtonAction()
{
    const ZQCompareFilesConfig& config = ZQCompareFilesConfig::shared();
    const std::shared_ptr<ZQNFileAttribute> oldEntry = config.fileOldAttribute;
    const std::shared_ptr<ZQNFileAttribute> newEntry = config.fileNewAttribute;
    addFilePath(newEntry->filePath, false, newEntry->password.value_or(QString()));
    addFilePath(oldEntry->filePath, true, oldEntry->password.value_or(QString()));
}

void ZQCompareWindowController::fillRecentMenu(bool isNew)
{
    QMenu* menu = recentButton(isNew)->menu();
    menu->clear();
    for (const QString& path : ZQCompareFilesConfig::recentPaths(isNew)) {
        QAction* action = menu->addAction(QFileInfo(path).fileName());
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path, isNew] { chooseFilePath(path, isNew); });
    }
    if (menu->isEmpty())
        menu->addAction(tr_("No Recent Files"))->setEnabled(false);
}

void ZQCompareWindowController::reloadData()
{
    const QSignalBlocker text(m_compareTextButton);
    const QSignalBlocker image(m_compareImageButton);
    m_compareTextButton->setChecked(ZQCompareFilesConfig::isCompareText());
    m_compareImageButton->setChecked(ZQCompareFilesConfig::isCompareImage());
    const ZQCompareFilesConfig& config = ZQCompareFilesConfig::shared();
    for (const bool isNew : {false, true}) {
        const std::shared_ptr<ZQNFileAttribute>& entry = isNew ? config.fileNewAttribute : config.fileOldAttribute;
        fileLabel(isNew)->setText(entry->pdfDocument ? entry->fileName : QString());
    }
    m_doneButton->setEnabled(!m_run && config.fileNewAttribute->pdfDocument && config.fileOldAttribute->pdfDocument);
}

void ZQCompareWindowController::settingButtonAction()
{
    auto* sheet = new ZQCompareSettingsWindow(m_fileType, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void ZQCompareWindowController::alert(const QString& message)
{
    ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(message), QString(), {tr_("OK")});
}

void ZQCompareWindowController::convertButtonAction()
{
    if (m_run)
        return;
    ZQCompareFilesConfig& config = ZQCompareFilesConfig::shared();
    ZQNFileAttribute& oldEntry = *config.fileOldAttribute;
    ZQNFileAttribute& newEntry = *config.fileNewAttribute;
    if (!oldEntry.pdfDocument || !newEntry.pdfDocument) {
        alert(QStringLiteral("Please select two files to compare"));
        return;
    }
    if (!QFileInfo(oldEntry.filePath).isFile() || !QFileInfo(newEntry.filePath).isFile()) {
        alert(QStringLiteral("The file has been deleted, please reselect a file."));
        return;
    }
    for (ZQNFileAttribute* entry : {&newEntry, &oldEntry}) {
        if (entry->fetchSelectPages().empty() || (!entry->bAllPage && entry->pagesString.isEmpty())) {
            ZQAlertTool::runModel(ZQAlertTool::Critical,
                                  QStringLiteral("%1 %2").arg(entry->fileName,
                                                              tr_("Invalid page range. Please reselect the page range.")),
                                  QString(), {tr_("OK")});
            entry->bAllPage = true;
            entry->pagesType = ZQNFileAttribute::allPage;
            reloadData();
            return;
        }
    }
    const ZQCompareRequest request = ZQCompareRequest::fromSettings(m_fileType, oldEntry, newEntry);

    m_progress = ComponentProgressWindowController::windowController();
    m_progress->configProperty();
    m_progress->properties()->titleString = tr_("Comparing documents...");
    m_progress->properties()->cancelString = tr_("Cancel");
    m_progress->reloadData();
    m_progress->setTarget(this, [this](ComponentProgressWindowController*) {
        // Stops between page pairs; the run reports back as cancelled.
        if (m_run)
            m_run->cancel();
    });
    m_progress->beginSheet(this);

    QPointer<ZQCompareWindowController> self = this;
    m_run = ZQCompareRun::start(
        request, this,
        [self](double percent) {
            if (self && self->m_progress) {
                self->m_progress->properties()->progress = percent / 100.0;
                self->m_progress->reloadData();
            }
        },
        [self](const ZQCompareOutcome& outcome) {
            if (self)
                self->finish(outcome);
        });
    reloadData();
}

void ZQCompareWindowController::endProgress()
{
    m_run.reset();
    if (m_progress) {
        m_progress->endSheet();
        m_progress.release()->deleteLater();
    }
    reloadData();
}

void ZQCompareWindowController::finish(const ZQCompareOutcome& outcome)
{
    endProgress();
    switch (outcome.status) {
    case ZQCompareOutcome::cancelled:
        return;
    case ZQCompareOutcome::oldLocked:
    case ZQCompareOutcome::newLocked: {
        const ZQCompareFilesConfig& config = ZQCompareFilesConfig::shared();
        const bool isNew = outcome.status == ZQCompareOutcome::newLocked;
        const std::shared_ptr<ZQNFileAttribute>& entry = isNew ? config.fileNewAttribute : config.fileOldAttribute;
        ZQAlertTool::runModel(ZQAlertTool::Critical,
                              QStringLiteral("%1 %2").arg(entry->fileName,
                                                          tr_("The password is incorrect. Please reselect the file.")),
                              QString(), {tr_("OK")});
        return;
    }
    case ZQCompareOutcome::openFailed:
        alert(QStringLiteral("The file has been deleted, please reselect a file."));
        return;
    case ZQCompareOutcome::failure:
        alert(QStringLiteral("Failure"));
        return;
    case ZQCompareOutcome::finished:
        break;
    }
    if (outcome.comparisonDocument) {
        if (coveringComplete)
            coveringComplete(this, outcome.comparisonDocument);
        return;
    }
    int64_t differences = 0;
    for (const std::shared_ptr<TPDFCompareResults>& results : outcome.results)
        differences += int64_t(results->textResults().size() + results->imageResults().size());
    if (differences == 0) {
        alert(QStringLiteral("There is no difference between the two documents."));
        return;
    }
    if (contentComplete)
        contentComplete(this, outcome.content, outcome.results, outcome.oldDocument, outcome.newDocument);
}

void ZQCompareWindowController::reject()
{
    if (m_run)
        return;
    if (cancelAction)
        cancelAction(this);
    QDialog::reject();
}
