#include "print/ZQPrintLayoutWindow.h"

#include "document/TPDFDocument.h"
#include "document/TPDFPrintOperation.h"
#include "document/TPDFTemporaryFolder.h"
#include "page/TPDFPage.h"
#include "pages/ZQPaperSizes.h"
#include "platform/DocumentController.h"
#include "print/ZQBookletMaskView.h"
#include "print/ZQPrintLayoutSheets.h"
#include "shell/ZQAppStandIns.h"
#include "tools/ZQNFileAttribute.h"
#include "tools/ZQTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>

namespace {

// The pause after the last change before the preview is built again, so typing stays smooth.
constexpr int kPreviewDelayMs = 120;
const QSize kPreviewBox(360, 440);

QString localized(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

// Lengths show in the unit chosen, points per unit as the A4 sheet of 595 points measures them.
constexpr double kPointsPerUnit[] = {595.0 / 21, 595.0 / 210, 71.96666666666667};

}  // namespace

// The document copied under `name` into a private folder of the app's data folder, and opened
// (unlocked as the document is); null when either fails.
std::shared_ptr<TPDFDocument> workingCopy(const std::shared_ptr<TPDFDocument>& document, const QTemporaryDir& folder,
                                          const QString& name, QString* path)
{
    if (!document || !folder.isValid())
        return nullptr;
    *path = folder.filePath(name);
    if (!document->writeCopyToURL(*path))
        return nullptr;
    auto copy = TPDFDocument::createWithURL(*path);
    if (copy && copy->isLocked() && document->password())
        copy->unlockWithPassword(*document->password());
    return copy && !copy->isLocked() && copy->pageCount() == document->pageCount() ? copy : nullptr;
}

std::unique_ptr<QTemporaryDir> workingFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return nullptr;
    return std::make_unique<QTemporaryDir>(QDir(data).filePath(QStringLiteral("PrintLayout-XXXXXX")));
}

ZQPrintLayoutWindow::ZQPrintLayoutWindow(const std::shared_ptr<TPDFDocument>& document, const QString& documentName,
                                         const QString& workingName, const QString& printedName, QWidget* parent)
    : QDialog(parent), m_documentName(documentName), revealFile([](const QString& path) { ZQTools::viewFileAt(path); }),
      m_workingFolder(workingFolder()), m_printedName(printedName)
{
    // Each window has a folder of its own, so that two windows never share one copy.
    if (m_workingFolder)
        m_document = workingCopy(document, *m_workingFolder, workingName, &m_workingCopy);
    if (!m_document)
        m_workingCopy.clear();
    m_shownSizes = TPDFSheetWriter::shownPageSizes(m_document);
    m_settings = new QFormLayout;
    m_settings->setLabelAlignment(Qt::AlignRight);
    m_previewTimer = new QTimer(this);
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(kPreviewDelayMs);
    connect(m_previewTimer, &QTimer::timeout, this, &ZQPrintLayoutWindow::rebuildPreview);
    m_unitSelect = addChoiceRow(localized("Unit:"), {"cm", "mm", "inch"}, 1);
    m_unitSelect->setObjectName(QStringLiteral("unitSelect"));
    connect(m_unitSelect, &QComboBox::currentIndexChanged, this, [this](int index) {
        const double from = kPointsPerUnit[std::clamp(m_unitIndex, 0, 2)], to = kPointsPerUnit[std::clamp(index, 0, 2)];
        m_unitIndex = index;
        for (QDoubleSpinBox* input : m_lengthInputs) {
            const QSignalBlocker blocker(input);
            input->setMaximum(input->maximum() * from / to);
            input->setValue(input->value() * from / to);
        }
    });
}

ZQPrintLayoutWindow::~ZQPrintLayoutWindow()
{
    // The copy is closed before its folder goes.
    m_document.reset();
}

QString ZQPrintLayoutWindow::workingCopyPath() const
{
    return m_workingCopy;
}

void ZQPrintLayoutWindow::finishSetup(const QString& title, bool canSave)
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("ZQPrintLayoutWindow"));
    auto* titleLabel = new QLabel(title, this);
    QFont font = titleLabel->font();
    font.setBold(true);
    titleLabel->setFont(font);

    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("previewView"));
    m_previewLabel->setFixedSize(kPreviewBox);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setStyleSheet(QStringLiteral("background: #e9e9ec; border: 1px solid #c8c8cc; border-radius: 8px;"));
    m_sizeLabel = new QLabel(this);
    m_sizeLabel->setObjectName(QStringLiteral("sizeValueLabel"));
    m_previousButton = new QPushButton(QStringLiteral("‹"), this);
    m_nextButton = new QPushButton(QStringLiteral("›"), this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("paginationLabel"));
    for (QPushButton* button : {m_previousButton, m_nextButton}) {
        button->setFixedWidth(32);
        button->setAutoDefault(false);
    }
    connect(m_previousButton, &QPushButton::clicked, this, [this] { setCurrentSheet(m_currentSheet - 1); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { setCurrentSheet(m_currentSheet + 1); });
    auto* pagination = new QHBoxLayout;
    pagination->addWidget(m_sizeLabel);
    pagination->addStretch();
    pagination->addWidget(m_previousButton);
    pagination->addWidget(m_pageLabel);
    pagination->addWidget(m_nextButton);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(m_previewLabel);
    previewColumn->addLayout(pagination);
    previewColumn->addStretch();

    m_cancelButton = new QPushButton(localized("Cancel"), this);
    m_printButton = new QPushButton(localized("Print"), this);
    m_printButton->setDefault(true);
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_printButton, &QPushButton::clicked, this, &ZQPrintLayoutWindow::print);
    auto* buttons = new QHBoxLayout;
    if (canSave) {
        m_saveButton = new QPushButton(localized("Save…"), this);
        m_saveButton->setObjectName(QStringLiteral("saveButton"));
        m_saveButton->setAutoDefault(false);
        connect(m_saveButton, &QPushButton::clicked, this, &ZQPrintLayoutWindow::save);
        buttons->addWidget(m_saveButton);
    }
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_printButton);

    auto* columns = new QHBoxLayout;
    columns->addLayout(previewColumn);
    columns->addSpacing(16);
    columns->addLayout(m_settings, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(titleLabel);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    rebuildPreview();
}

uint64_t ZQPrintLayoutWindow::commentForms() const
{
    return m_commentsSelect ? uint64_t(std::max(0, m_commentsSelect->currentIndex())) : 1;
}

void ZQPrintLayoutWindow::layoutChanged()
{
    m_previewTimer->start();
}

void ZQPrintLayoutWindow::refreshPreview()
{
    m_previewTimer->stop();
    rebuildPreview();
}

void ZQPrintLayoutWindow::setCurrentSheet(int index)
{
    if (index < 0 || index >= m_sheetCount || index == m_currentSheet)
        return;
    m_currentSheet = index;
    rebuildPreview();
}

void ZQPrintLayoutWindow::rebuildPreview()
{
    if (!m_previewLabel)
        return;
    const std::vector<TPDFSheet> sheets = layoutSheets();
    m_sheetCount = int(sheets.size());
    m_currentSheet = std::clamp(m_currentSheet, 0, std::max(0, m_sheetCount - 1));
    m_previewImage = QImage();
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(QLocale().toString(m_sheetCount ? m_currentSheet + 1 : 0),
                                                      QLocale().toString(m_sheetCount)));
    m_previousButton->setEnabled(m_currentSheet > 0);
    m_nextButton->setEnabled(m_currentSheet + 1 < m_sheetCount);
    m_printButton->setEnabled(m_sheetCount > 0);
    if (m_saveButton)
        m_saveButton->setEnabled(m_sheetCount > 0);
    if (sheets.empty()) {
        m_sizeLabel->clear();
        m_previewLabel->setPixmap(QPixmap());
        return;
    }
    const TPDFSheet& sheet = sheets[size_t(m_currentSheet)];
    const QSizeF millimetres(sheet.size.width() * 210 / 595, sheet.size.height() * 297 / 842);
    m_sizeLabel->setText(QStringLiteral("%1 × %2 mm").arg(ZQPaperSizes::formatLength(millimetres.width(), millimetres.width()),
                                                          ZQPaperSizes::formatLength(millimetres.height(), millimetres.height())));
    // The preview is the sheet as the printed file has it: the one sheet written and drawn.
    const QString file = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".pdf"));
    if (file.isEmpty())
        return;
    if (!TPDFSheetWriter::write(m_document, {sheet}, ZQPrintLayoutSheets::annotationsFor(commentForms()), QString(), file)) {
        auto preview = TPDFDocument::createWithURL(file);
        if (auto page = preview && preview->pageCount() ? preview->pageAtIndex(0) : nullptr) {
            const QSizeF size = sheet.size.scaled(QSizeF(kPreviewBox - QSize(24, 24)), Qt::KeepAspectRatio);
            QImage image(size.toSize().expandedTo(QSize(1, 1)) * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(devicePixelRatioF());
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.scale(size.width() / sheet.size.width(), size.height() / sheet.size.height());
            page->drawWithBox(kTPDFDisplayBoxMediaBox, &painter);
            painter.end();
            m_previewImage = image;
            m_previewLabel->setPixmap(QPixmap::fromImage(image));
        }
    }
    QFile::remove(file);
}

bool ZQPrintLayoutWindow::isWaiting() const
{
    return m_mask && m_mask->isVisible();
}

std::optional<Error> ZQPrintLayoutWindow::writeLayout(const QString& path)
{
    const std::vector<TPDFSheet> sheets = layoutSheets();
    const TPDFSheetAnnotations annotations = ZQPrintLayoutSheets::annotationsFor(commentForms());
    const QString maker = creator();
    if (!m_mask)
        m_mask = new ZQBookletMaskView(size(), this);
    m_mask->show();
    m_mask->raise();
    // The engine task runs while this thread turns the spinner.
    std::optional<Error> error;
    QEventLoop loop;
    std::thread worker([&] {
        error = TPDFSheetWriter::write(m_document, sheets, annotations, maker, path);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    m_mask->hide();
    return error;
}

QString ZQPrintLayoutWindow::printedFilePath() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(m_printedName);
}

bool ZQPrintLayoutWindow::printLayout(QPrinter& printer, QString* reason)
{
    const QString path = printedFilePath();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path())) {
        *reason = localized("The layout could not be written.");
        return false;
    }
    if (const std::optional<Error> error = writeLayout(path)) {
        *reason = error->message;
        return false;
    }
    // The print operation takes a copy of its own, which it removes when it is done.
    const QString copy = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".pdf"));
    if (copy.isEmpty() || !QFile::remove(copy) || !QFile::copy(path, copy)) {
        *reason = localized("The layout could not be written.");
        return false;
    }
    TPDFPrintOperation operation(copy, std::nullopt, TPDFPrintScaleNone, false);
    const std::vector<TPDFSheet> sheets = layoutSheets();
    if (!sheets.empty()) {
        // The paper is the sheet, turned as the layout has it.
        const QSizeF size = sheets.front().size;
        const QSizeF upright(std::min(size.width(), size.height()), std::max(size.width(), size.height()));
        printer.setPageSize(QPageSize(upright, QPageSize::Point));
        printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
    printer.setDocName(m_documentName);
    if (!operation.runOperation(printer)) {
        *reason = localized("The document could not be printed.");
        return false;
    }
    return true;
}

void ZQPrintLayoutWindow::print()
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString reason;
    if (!printLayout(*printer, &reason)) {
        reportFailure(reason);
        return;
    }
    accept();
}

void ZQPrintLayoutWindow::reportFailure(const QString& reason)
{
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Critical;
    alert.message = reason;
    orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [](int) {});
}

void ZQPrintLayoutWindow::save()
{
    if (layoutSheets().empty())
        return;
    orlo::FilePanelRequest request;
    request.nameFieldValue = QFileInfo(m_workingCopy).completeBaseName() + QStringLiteral("_Multipe.pdf");
    request.allowedExtensions = {QStringLiteral("pdf")};
    request.window = this;
    request.accessoryCheckBoxTitle = localized("Open the document after saving");
    auto open = std::make_shared<bool>(false);
    request.accessoryAnswer = [open](bool ticked) { *open = ticked; };
    QPointer<ZQPrintLayoutWindow> alive = this;
    orlo::DocumentController::shared().prompts().runFileSavePanel(request, [alive, open](std::optional<QString> chosen) {
        if (!alive || !chosen || chosen->isEmpty())
            return;
        QString path = *chosen;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        if (const std::optional<Error> error = alive->writeLayout(path)) {
            alive->reportFailure(error->message);
            return;
        }
        if (*open) {
            alive->accept();
            orlo::DocumentController::shared().openDocumentWithContentsOfURL(path, true, {});
        } else if (alive->revealFile) {
            alive->revealFile(path);
        }
    });
}

std::vector<int> ZQPrintLayoutWindow::chosenPages() const
{
    std::vector<int> pages;
    if (!m_rangeSelect)
        return pages;
    ZQNFileAttribute attribute;
    attribute.pdfDocument = m_document;
    attribute.password = m_document ? m_document->password() : std::nullopt;
    attribute.pagesType = m_rangeSelect->currentIndex();
    attribute.pagesString = m_rangeInput->text();
    for (const int64_t number : attribute.fetchSelectPages())
        if (number >= 1 && uint64_t(number) <= m_shownSizes.size())
            pages.push_back(int(number - 1));
    return pages;
}

void ZQPrintLayoutWindow::addPageRangeRow()
{
    m_rangeSelect = addChoiceRow(localized("Page Range:"), {"All Pages", "Odd Pages Only", "Even Pages Only", "Custom"}, 0);
    m_rangeSelect->setObjectName(QStringLiteral("pageRangeSelect"));
    m_rangeInput = new QLineEdit(this);
    m_rangeInput->setObjectName(QStringLiteral("pageRangeInput"));
    m_rangeInput->setPlaceholderText(localized("e.g. 1,3-5,10"));
    m_rangeInput->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,\\-]*")), m_rangeInput));
    m_rangeInput->setEnabled(false);
    m_settings->addRow(QString(), m_rangeInput);
    connect(m_rangeSelect, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_rangeInput->setEnabled(index == 3);
        if (index < 3)
            m_lastRangePreset = index;
        else
            m_rangeInput->setFocus();
        pageChoiceChanged();
    });
    connect(m_rangeInput, &QLineEdit::editingFinished, this, &ZQPrintLayoutWindow::rangeEdited);
}

void ZQPrintLayoutWindow::rangeEdited()
{
    if (m_rangeSelect->currentIndex() != 3)
        return;
    if (chosenPages().empty()) {
        orlo::AlertRequest alert;
        alert.style = orlo::AlertRequest::Style::Critical;
        alert.message = QStringLiteral("%1 %2").arg(m_documentName,
                                                    localized("Invalid page range or the page number is out of range. Please try again."));
        orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [](int) {});
        m_rangeSelect->setCurrentIndex(m_lastRangePreset);
    }
    pageChoiceChanged();
    layoutChanged();
}

void ZQPrintLayoutWindow::addCommentsRow()
{
    // A form label reads '&' as a mnemonic mark: doubled, it shows as itself.
    m_commentsSelect = addChoiceRow(localized("Comments & Forms:").replace(QLatin1Char('&'), QStringLiteral("&&")),
                                    {"Document", "Document and Markups", "Document and Stamps"}, 1);
    m_commentsSelect->setObjectName(QStringLiteral("commentsSelect"));
}

QComboBox* ZQPrintLayoutWindow::addChoiceRow(const QString& label, const QStringList& keys, int index)
{
    auto* select = new QComboBox(this);
    for (const QString& key : keys)
        select->addItem(appLocalizedString(key), key);
    select->setCurrentIndex(index);
    m_settings->addRow(label, select);
    connect(select, &QComboBox::currentIndexChanged, this, &ZQPrintLayoutWindow::layoutChanged);
    return select;
}

QComboBox* ZQPrintLayoutWindow::addPaperRow(const QString& label)
{
    QStringList keys;
    for (const ZQPaperSizes::Paper& paper : ZQPaperSizes::table())
        keys << QString::fromLatin1(paper.key);
    QComboBox* select = addChoiceRow(label, keys, 1);
    select->setObjectName(QStringLiteral("paperSelect"));
    return select;
}

QSizeF ZQPrintLayoutWindow::paperSize(const QComboBox* select)
{
    const QSizeF millimetres = ZQPaperSizes::sizeForKey(select ? select->currentData().toString() : QString());
    if (millimetres.isEmpty())
        return {595, 842};
    return {millimetres.width() * 595 / 210, millimetres.height() * 842 / 297};
}

double ZQPrintLayoutWindow::pointsPerUnit() const
{
    return kPointsPerUnit[std::clamp(m_unitIndex, 0, 2)];
}

double ZQPrintLayoutWindow::points(const QDoubleSpinBox* input) const
{
    return input->value() * pointsPerUnit();
}

void ZQPrintLayoutWindow::setPoints(QDoubleSpinBox* input, double points)
{
    input->setValue(points / pointsPerUnit());
}

QDoubleSpinBox* ZQPrintLayoutWindow::addLengthRow(const QString& label, double maximum)
{
    auto* input = new QDoubleSpinBox(this);
    input->setDecimals(2);
    input->setKeyboardTracking(true);
    m_settings->addRow(label, input);
    input->setMaximum(maximum / pointsPerUnit());
    m_lengthInputs.push_back(input);
    connect(input, &QDoubleSpinBox::valueChanged, this, &ZQPrintLayoutWindow::layoutChanged);
    return input;
}

QSpinBox* ZQPrintLayoutWindow::addCountRow(const QString& label, int minimum, int maximum)
{
    auto* input = new QSpinBox(this);
    input->setRange(minimum, maximum);
    m_settings->addRow(label, input);
    connect(input, &QSpinBox::valueChanged, this, &ZQPrintLayoutWindow::layoutChanged);
    return input;
}

QCheckBox* ZQPrintLayoutWindow::addCheckRow(const QString& text)
{
    auto* box = new QCheckBox(text, this);
    m_settings->addRow(QString(), box);
    connect(box, &QCheckBox::toggled, this, &ZQPrintLayoutWindow::layoutChanged);
    return box;
}
