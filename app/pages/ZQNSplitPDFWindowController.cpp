/*
 * Splits a PDF into files in a folder of their own: by pages per file, by number of files, or into
 * a chosen range and the rest. The Split button checks the range and asks for a location;
 * splitIntoFolder then reads the widgets and passes plain values to runSplit, which works in the
 * background. Its result comes back to show an alert, end the sheet, reveal the first file and
 * notify splitFinished. The previewed name is more than display, as the folder and the files are
 * named after it. The widgets are made in initContentView, so most slots need that to have run,
 * while mode, pageChoice and previewText also work without them.
 */
#include "pages/ZQNSplitPDFWindowController.h"

#include "pages/ZQNExtractSheetTools.h"
#include "pages/ZQNExtractWriters.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "pages/ZQPageExtraction.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQTools.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

ZQNSplitPDFWindowController::ZQNSplitPDFWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}
ZQNSplitPDFWindowController::~ZQNSplitPDFWindowController() = default;

// The separator stands between name and label in either order: "Report", "Part" and "-" give
// "Report-Part.pdf", or "Part-Report.pdf" when the label leads. With label and separator both
// empty the result is "Report.pdf".
QString ZQNSplitPDFWindowController::previewName(const QString& documentName, bool precede, const QString& label,
                                                 const QString& separator)
{
    return precede ? documentName + separator + label + ".pdf" : label + separator + documentName + ".pdf";
}

QString ZQNSplitPDFWindowController::outputFolder(const QString& location, const QString& base)
{
    return ZQNExtractWriters::freePath(location + "/" + base, QStringLiteral("_"));
}

// Works from its arguments alone and touches no widget or member, so the background job does not
// depend on the sheet still being there. The result is filled in only on success and is otherwise
// returned as constructed.
ZQNSplitPDFWindowController::Result ZQNSplitPDFWindowController::runSplit(
    Mode mode, const std::shared_ptr<TPDFDocument>& document, int64_t count, ZQNFileAttribute choice,
    const QString& folder, const QString& base)
{
    Result result;
    if (mode != Mode::pageRange) {
        std::optional<QStringList> written;
        if (document) {
            // count has two meanings: pages per file for everyPages, number of files for
            // intoFiles. The pageRange branch does not use it.
            written = mode == Mode::everyPages ? ZQPageExtraction::zq_splitPages(*document, count, folder, base)
                                               : ZQPageExtraction::zq_splitPagesIntoFiles(*document, count, folder, base);
        }
        // An empty list of written files counts as failure, just like no list; otherwise the first
        // file is the one to reveal.
        if (written && !written->isEmpty())
            result = {true, written->first()};
        return result;
    }
    if (!document)
        return result;
    const QList<int64_t> chosen = choice.fetchSelectPages();
    std::vector<std::shared_ptr<TPDFPage>> chosenPages;
    std::vector<std::shared_ptr<TPDFPage>> restPages;
    // The chosen numbers start at 1 and the index at 0, hence the + 1. Of five pages, "1,3-5" puts
    // 1, 3, 4 and 5 in the first file and 2 in the second. Walking the document, not the choice,
    // keeps document order and takes a page once: "5,1,1" gives 1, 5.
    for (uint64_t i = 0; i < document->pageCount(); ++i) {
        if (std::shared_ptr<TPDFPage> page = document->pageAtIndex(i))
            (chosen.contains(int64_t(i) + 1) ? chosenPages : restPages).push_back(page);
    }
    const QString first = folder + "/" + base + " 1.pdf";
    // No chosen page means no file at all. If every page is chosen, the rest is empty and the
    // first file alone makes a success.
    bool written = !chosenPages.empty();
    if (written) {
        std::shared_ptr<TPDFDocument> target = TPDFDocument::create();
        written = ZQPageExtraction::zq_appendPages(*target, chosenPages, first);
    }
    // The rest is part of the result too: a split that lost it is no success.
    if (written && !restPages.empty()) {
        std::shared_ptr<TPDFDocument> target = TPDFDocument::create();
        written = ZQPageExtraction::zq_appendPages(*target, restPages, folder + "/" + base + " 2.pdf");
    }
    if (written)
        result = {true, first};
    return result;
}

int ZQNSplitPDFWindowController::customItem() const
{
    // The list index of the typed range. With two or more pages the list is odd, even, typed; a
    // shorter document has no even item, so typed is 1. updateUILanguage builds the list to match.
    return orgDocument && orgDocument->pageCount() >= 2 ? 2 : 1;
}

ZQNSplitPDFWindowController::Mode ZQNSplitPDFWindowController::mode() const
{
    // Before the radio buttons exist the answer is pageRange, the same mode that initContentView
    // checks at the start.
    if (m_averagePerRadio && m_averagePerRadio->isChecked())
        return Mode::everyPages;
    if (m_averageSplitRadio && m_averageSplitRadio->isChecked())
        return Mode::intoFiles;
    return Mode::pageRange;
}

QString ZQNSplitPDFWindowController::previewText() const
{
    QString name;
    // completeBaseName removes just the last extension: "a.b.pdf" gives "a.b". A document without
    // a URL leaves the name empty, so the initial label and separator then give "-Part.pdf".
    if (orgDocument && orgDocument->documentURL())
        name = QFileInfo(*orgDocument->documentURL()).completeBaseName();
    const QString label = m_tagCheckBox && m_tagCheckBox->isChecked() ? m_tagInput->text() : QString();
    const QString separator =
        m_separatorCheckBox && m_separatorCheckBox->isChecked() ? m_separatorInput->text() : QString();
    return previewName(name, !m_precedeCheckBox || m_precedeCheckBox->isChecked(), label, separator);
}

ZQNFileAttribute ZQNSplitPDFWindowController::pageChoice() const
{
    ZQNFileAttribute choice;
    choice.pdfDocument = orgDocument;
    choice.password = orgDocument ? orgDocument->password().value_or(QString()) : QString();
    const int item = m_splitRangeSelect ? m_splitRangeSelect->currentIndex() : customItem();
    // Index 1 means even pages only if the list has that item; in a one-page document it is the
    // typed range. Whatever is left, including an index that Return in the editable list may have
    // added, is read as typed text.
    if (item == 0)
        choice.pagesType = ZQNFileAttribute::oddPage;
    else if (item == 1 && customItem() == 2)
        choice.pagesType = ZQNFileAttribute::evenPage;
    else {
        choice.pagesType = ZQNFileAttribute::custom;
        choice.pagesString = m_splitRangeSelect ? m_splitRangeSelect->currentText() : QString();
    }
    return choice;
}

bool ZQNSplitPDFWindowController::validatePageChoice()
{
    // Uses the same resolution of the choice as runSplit, so a range that passes here names at
    // least one page there.
    if (pageChoice().fetchSelectPages().isEmpty()) {
        m_rangeErrorLabel->setText(appLocalizedString("Invalid page range"));
        m_rangeErrorLabel->show();
        return false;
    }
    m_rangeErrorLabel->hide();
    return true;
}

QString ZQNSplitPDFWindowController::rangeError() const
{
    // isHidden, not isVisible: a label that has been shown counts as an error even while its
    // window is not on screen.
    return m_rangeErrorLabel && !m_rangeErrorLabel->isHidden() ? m_rangeErrorLabel->text() : QString();
}

void ZQNSplitPDFWindowController::splitButtonClicked()
{
    // A wrong range is reported before the folder panel opens, so the user does not pick a folder
    // in vain.
    if (mode() == Mode::pageRange && !validatePageChoice())
        return;
    QPointer<ZQNSplitPDFWindowController> alive = this;
    auto* dialog = new QFileDialog(window());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (orgDocument)
        ZQNExtractSheetTools::startInDocumentFolder(*dialog, orgDocument->documentURL().value_or(QString()));
    // fileSelected comes only when the panel is accepted; cancelling leaves the sheet as it was.
    connect(dialog, &QFileDialog::fileSelected, this, [alive](const QString& folder) {
        if (alive && !folder.isEmpty())
            alive->splitIntoFolder(folder);
    });
    // open() returns at once, so the split starts from the signal above and not after this line.
    // The panel deletes itself when closed.
    dialog->open();
}

void ZQNSplitPDFWindowController::splitIntoFolder(const QString& location)
{
    // Called to make sure the window and its widgets exist, since the number inputs and buttons
    // below are used without a null test.
    window();
    // Drops the ".pdf" of the preview: "Report-Part.pdf" gives "Report-Part" for the folder, and a
    // split by range writes "Report-Part 1.pdf" and "Report-Part 2.pdf" into it.
    const QString base = QFileInfo(previewText()).completeBaseName();
    const QString folder = outputFolder(location, base);
    QDir().mkpath(folder);
    const Mode chosen = mode();
    const int64_t count = chosen == Mode::everyPages ? m_averagePernInputNumber->value()
                                                     : m_averageSplitInputNumber->value();
    // Both buttons stay off while the job runs, so it cannot be started twice or the sheet
    // cancelled under it.
    m_splitButton->setEnabled(false);
    m_cancelButton->setEnabled(false);
    QPointer<ZQNSplitPDFWindowController> alive = this;
    ZQPageExtraction::runInBackground<Result>(
        [chosen, document = orgDocument, count, choice = pageChoice(), folder, base] {
            return runSplit(chosen, document, count, choice, folder, base);
        },
        [alive](Result result) {
            if (!alive)
                return;
            alive->m_splitButton->setEnabled(true);
            alive->m_cancelButton->setEnabled(true);
            const QString message = result.success
                ? appLocalizedString("Splitting completed. Tap 'OK' to open the output folder.")
                : appLocalizedString("Failed to split!");
            // Either alert has one button, so its answer always ends the sheet.
            ZQAlertTool::runModel(result.success ? ZQAlertTool::Informational : ZQAlertTool::Critical, message, QString(),
                                  result.success ? QStringList{appLocalizedString("OK")} : QStringList{});
            // Tested a second time because the sheet may have gone while the alert was up.
            if (!alive)
                return;
            alive->endOwnSheet();
            if (result.success) {
                // The function is copied so that the timer does not need the window half a second
                // later.
                const auto reveal = alive->revealFile;
                QTimer::singleShot(500, [reveal, path = result.revealPath] {
                    if (reveal)
                        reveal(path);
                });
            }
            // Called after success and failure alike; on success it comes before the reveal, which
            // is still waiting on its timer.
            if (alive->splitFinished)
                alive->splitFinished(result);
        });
}

void ZQNSplitPDFWindowController::splitMethodClicked()
{
    // A change of method toggles two radio buttons and so calls this twice; working all three
    // states out from mode() makes the repeat harmless.
    const Mode chosen = mode();
    m_averagePernInputNumber->setEnabled(chosen == Mode::everyPages);
    m_averageSplitInputNumber->setEnabled(chosen == Mode::intoFiles);
    m_splitRangeSelect->setEnabled(chosen == Mode::pageRange);
}

void ZQNSplitPDFWindowController::updatePreview()
{
    m_fileNameLabel->setText(previewText());
}

void ZQNSplitPDFWindowController::rangeSelected(int item)
{
    const bool custom = item == customItem();
    // Editable first, as lineEdit() is null otherwise. Clearing the text keeps the sample item
    // from being taken for a range, and also hides an old range error through editTextChanged.
    m_splitRangeSelect->setEditable(custom);
    if (custom) {
        m_splitRangeSelect->setEditText(QString());
        m_splitRangeSelect->lineEdit()->setPlaceholderText(appLocalizedString("e.g. 1,3-5,10"));
    }
}

void ZQNSplitPDFWindowController::initContentView()
{
    auto* base = qobject_cast<ZQBaseWindow*>(window());
    // Uses the base window's content view if there is one, else lays the grid on the window
    // itself.
    QWidget* content = base && base->contentView() ? base->contentView() : window();
    auto* grid = new QGridLayout(content);
    // At least 1, so that the number inputs keep a valid range of 1 to 1 with no document or an
    // empty one.
    const int64_t pages = orgDocument ? std::max<int64_t>(1, int64_t(orgDocument->pageCount())) : 1;
    const auto numberInput = [&] {
        auto* input = new QSpinBox;
        input->setRange(1, int(std::min<int64_t>(pages, std::numeric_limits<int>::max())));
        input->setValue(1);
        input->setEnabled(false);
        return input;
    };
    m_titleLabel = new QLabel;
    m_methodLabel = new QLabel;
    m_averagePerRadio = new QRadioButton;
    m_averagePernInputNumber = numberInput();
    m_averagePernLabel = new QLabel;
    m_averageSplitRadio = new QRadioButton;
    m_averageSplitInputNumber = numberInput();
    m_averageSplitLabel = new QLabel(appLocalizedString("PDF files"));
    m_splitRangeRadio = new QRadioButton;
    // Checked before toggled is connected, so splitMethodClicked does not run for it. That is why
    // the number inputs are created disabled: they already fit this mode.
    m_splitRangeRadio->setChecked(true);
    m_splitRangeSelect = new QComboBox;
    m_rangeErrorLabel = new QLabel;
    m_rangeErrorLabel->setStyleSheet("color: #d9363e");
    m_rangeErrorLabel->hide();
    m_fileTitleLabel = new QLabel;
    m_fileNameLabel = new QLabel;
    m_precedeCheckBox = new QCheckBox;
    m_tagCheckBox = new QCheckBox;
    m_tagInput = new QLineEdit(QStringLiteral("Part"));
    m_separatorCheckBox = new QCheckBox;
    m_separatorInput = new QLineEdit(QStringLiteral("-"));
    for (QCheckBox* box : {m_precedeCheckBox, m_tagCheckBox, m_separatorCheckBox}) {
        // Set before the connection, so that building the sheet does not trigger updatePreview;
        // windowDidLoad fills the preview once everything exists.
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, &ZQNSplitPDFWindowController::updatePreview);
    }
    for (QLineEdit* input : {m_tagInput, m_separatorInput})
        connect(input, &QLineEdit::textChanged, this, &ZQNSplitPDFWindowController::updatePreview);
    for (QRadioButton* radio : {m_averagePerRadio, m_averageSplitRadio, m_splitRangeRadio})
        connect(radio, &QRadioButton::toggled, this, &ZQNSplitPDFWindowController::splitMethodClicked);
    connect(m_splitRangeSelect, &QComboBox::activated, this, &ZQNSplitPDFWindowController::rangeSelected);
    // Editing the range takes the old error away; the new text is checked at the next click on
    // Split.
    connect(m_splitRangeSelect, &QComboBox::editTextChanged, m_rangeErrorLabel, &QLabel::hide);
    m_cancelButton = new QPushButton;
    m_splitButton = new QPushButton;
    m_splitButton->setDefault(true);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { endOwnSheet(); });
    connect(m_splitButton, &QPushButton::clicked, this, &ZQNSplitPDFWindowController::splitButtonClicked);

    // row moves on with the last widget of a line: a radio button, its number input and its unit
    // share one row, and only the unit's call has the ++.
    int row = 0;
    grid->addWidget(m_titleLabel, row++, 0, 1, 3);
    grid->addWidget(m_methodLabel, row++, 0, 1, 3);
    grid->addWidget(m_averagePerRadio, row, 0);
    grid->addWidget(m_averagePernInputNumber, row, 1);
    grid->addWidget(m_averagePernLabel, row++, 2);
    grid->addWidget(m_averageSplitRadio, row, 0);
    grid->addWidget(m_averageSplitInputNumber, row, 1);
    grid->addWidget(m_averageSplitLabel, row++, 2);
    grid->addWidget(m_splitRangeRadio, row, 0);
    grid->addWidget(m_splitRangeSelect, row++, 1, 1, 2);
    grid->addWidget(m_rangeErrorLabel, row++, 1, 1, 2);
    grid->addWidget(m_fileTitleLabel, row++, 0, 1, 3);
    grid->addWidget(m_fileNameLabel, row++, 0, 1, 3);
    grid->addWidget(m_precedeCheckBox, row++, 0, 1, 3);
    grid->addWidget(m_tagCheckBox, row, 0);
    grid->addWidget(m_tagInput, row++, 1, 1, 2);
    grid->addWidget(m_separatorCheckBox, row, 0);
    grid->addWidget(m_separatorInput, row++, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_splitButton);
    grid->addLayout(buttons, row, 0, 1, 3);
}

void ZQNSplitPDFWindowController::updateUILanguage()
{
    m_titleLabel->setText(appLocalizedString("Split"));
    m_methodLabel->setText(appLocalizedString("Split Method"));
    m_fileTitleLabel->setText(appLocalizedString("File Name"));
    m_averagePerRadio->setText(appLocalizedString("Split by every"));
    m_averageSplitRadio->setText(appLocalizedString("Split averagely to"));
    m_splitRangeRadio->setText(appLocalizedString("Split by page range"));
    m_averagePernLabel->setText(appLocalizedString("page(s)"));
    m_precedeCheckBox->setText(appLocalizedString("Keep the current file name in front of labels"));
    m_tagCheckBox->setText(appLocalizedString("Label"));
    m_separatorCheckBox->setText(appLocalizedString("Separator"));
    m_cancelButton->setText(appLocalizedString("Cancel"));
    m_splitButton->setText(appLocalizedString("Split"));

    // Index and text are saved because clear() loses both. For the typed item the text goes back
    // last, since setCurrentIndex puts the item's sample text into the edit field.
    const int item = m_splitRangeSelect->currentIndex();
    const QString typed = m_splitRangeSelect->currentText();
    QStringList texts{appLocalizedString("Odd Pages Only")};
    if (customItem() == 2)
        texts << appLocalizedString("Even Pages Only");
    texts << appLocalizedString("e.g. 1,3-5,10");
    m_splitRangeSelect->clear();
    m_splitRangeSelect->addItems(texts);
    m_splitRangeSelect->setCurrentIndex(std::max(0, item));
    if (item == customItem())
        m_splitRangeSelect->setEditText(typed);
}

void ZQNSplitPDFWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    // Opens on the typed range, filled with the pages selected in the organiser. The index takes
    // hold only in a filled list, so this follows the base class's loading. setCurrentIndex does
    // not emit activated, so rangeSelected does not run and edit mode is set by hand; the text
    // comes last so that the sample does not overwrite it.
    m_splitRangeSelect->setCurrentIndex(customItem());
    m_splitRangeSelect->setEditable(true);
    m_splitRangeSelect->setEditText(ZQNTools::parseIndexPathsSetWithIndexSets(selectionIndexPaths));
    updatePreview();
}
