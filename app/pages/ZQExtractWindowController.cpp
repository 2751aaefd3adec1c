/*
 * Lets the user take pages out of one PDF file and write them as a PDF, as PNG images or as a PDF
 * of page images. initData builds the controls, chooses all pages and loads the document, which is
 * shown at once or after the owner password was accepted. Extract turns the page choice into
 * 0-based indexes in resultIndexs, asks for a target path, covers the sheet and then runs the
 * writer on the GUI thread. pdfDocument stays null until a document is shown, and Extract does
 * nothing before that.
 */
#include "pages/ZQExtractWindowController.h"

#include "document/TPDFDocument.h"
#include "pages/ZQNExtractSheetTools.h"
#include "preferences/SettingsManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQNFileAttribute.h"
#include "tools/ZQTools.h"
#include "view/TPDFView.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQPreViews.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The waiting view is painted before the writer blocks the GUI thread.
constexpr int kRunDelayMs = 150;

// HexArgb writes #AARRGGBB, so a translucent theme color keeps its alpha in the style sheet; the
// default name format would drop it.
QString tokenColor(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key)).name(QColor::HexArgb);
}

void styleLabel(QLabel* label, const char* color, const char* font)
{
    label->setStyleSheet(QStringLiteral("color: %1").arg(tokenColor(color)));
    label->setFont(ComponentLibrary::shared()->getFontFromKey(QString::fromLatin1(font)));
}

}  // namespace

ZQExtractWindowController::ZQExtractWindowController(QObject* parent)
    : ZQNBaseWindowController(parent), m_gate(std::make_unique<ZQOwnerPasswordGate>(this))
{
    // One run can write many files, but the file manager is opened once, for the first of them. An
    // empty list opens nothing.
    revealFiles = [](const QStringList& files) {
        if (!files.isEmpty())
            ZQTools::viewFileAt(files.first());
    };
    runTargetPanel = [this](const TargetPanel& panel, std::function<void(const std::optional<QString>&)> answer) {
        ZQNExtractSheetTools::openTargetPanel(window(), panel.folder, panel.fileType, panel.proposedName,
                                              panel.documentPath,
                                              [answer](const QString& path) { answer(path); });
    };
}

// The preview's view was handed the shared document, so it is detached here, before pdfDocument
// and the other members are released.
ZQExtractWindowController::~ZQExtractWindowController()
{
    if (m_preview)
        m_preview->pdfPreView()->pdfView()->setDocument(nullptr);
}

QColor ZQExtractWindowController::previewBackground(bool dark)
{
    return dark ? QColor(16, 24, 40) : QColor(226, 227, 229);
}

// Builds the controls once. m_titleLabel doubles as the mark that this has happened, so a second
// call leaves the widgets, shortcuts and connections alone instead of doubling them. Most texts
// and colors come later, from updateTextsAndColors.
void ZQExtractWindowController::initContentView()
{
    if (m_titleLabel)
        return;
    QWidget* content = ZQNExtractSheetTools::contentHost(window());
    auto* layout = new QHBoxLayout(content);
    m_previewBGView = new QWidget;
    // The style sheet in updateTextsAndColors selects #previewBGView, which keeps the border and
    // background off the child widgets. The two names must stay equal.
    m_previewBGView->setObjectName(QStringLiteral("previewBGView"));
    m_previewBGView->setAttribute(Qt::WA_StyledBackground);
    m_previewBGView->setMinimumSize(280, 360);
    auto* previewLayout = new QVBoxLayout(m_previewBGView);
    m_preview = new ZQNPreView;
    previewLayout->addWidget(m_preview);
    m_preview->pdfPreView()->currentPageDidChanged = [this](ZQNPDFPreView*, int) { m_preview->reloadPagination(); };
    layout->addWidget(m_previewBGView, 1);

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    m_titleLabel = new QLabel;
    m_extractModeLabel = new QLabel;
    m_extractAsPDFRadio = new QRadioButton;
    m_extractAsImageRadio = new QRadioButton;
    m_extractAdImagePDFRadio = new QRadioButton;
    m_settingLabel = new QLabel;
    m_eachPageCheckbox = new QCheckBox;
    m_pageRangeLabel = new QLabel;
    m_pageRangeSelect = new QComboBox;
    m_rangeField = new QLineEdit;
    m_cancelButton = new QPushButton;
    m_confirmButton = new QPushButton;
    // The group makes the radios exclusive. buttonClicked comes from a user's click and not from
    // setChecked, so updateModeRadios can set the radios without landing in checkBoxClicked again.
    auto* modes = new QButtonGroup(content);
    for (QRadioButton* radio : {m_extractAsPDFRadio, m_extractAsImageRadio, m_extractAdImagePDFRadio})
        modes->addButton(radio);
    connect(modes, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* button) { checkBoxClicked(static_cast<QRadioButton*>(button)); });
    // activated is sent for a user's choice and not for setCurrentIndex, so selectPageRangeItem
    // and the refill in updateTextsAndColors can move the index without coming back through this
    // connection.
    connect(m_pageRangeSelect, &QComboBox::activated, this, [this](int index) { selectPageRangeItem(index); });
    connect(m_cancelButton, &QPushButton::clicked, this, &ZQExtractWindowController::cancelButtonClicked);
    connect(m_confirmButton, &QPushButton::clicked, this, &ZQExtractWindowController::openButtonClicked);
    m_confirmButton->setDefault(true);
    // Qt has separate codes for the main Return key and the keypad's Enter, so each gets a
    // shortcut of its own.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* confirm = new QShortcut(QKeySequence(key), window());
        connect(confirm, &QShortcut::activated, this, &ZQExtractWindowController::openButtonClicked);
    }
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), window());
    connect(cancel, &QShortcut::activated, this, &ZQExtractWindowController::cancelButtonClicked);

    int row = 0;
    grid->addWidget(m_titleLabel, row++, 0, 1, 2);
    grid->addWidget(m_extractModeLabel, row++, 0, 1, 2);
    for (QRadioButton* radio : {m_extractAsPDFRadio, m_extractAsImageRadio, m_extractAdImagePDFRadio})
        grid->addWidget(radio, row++, 0, 1, 2);
    grid->addWidget(m_settingLabel, row++, 0, 1, 2);
    grid->addWidget(m_eachPageCheckbox, row++, 0, 1, 2);
    grid->addWidget(m_pageRangeLabel, row++, 0, 1, 2);
    // The combo box and the range field share a row, so the counter moves on only after the second
    // of them.
    grid->addWidget(m_pageRangeSelect, row, 0);
    grid->addWidget(m_rangeField, row++, 1);
    // An empty stretching row takes the spare height and keeps the buttons at the bottom.
    grid->setRowStretch(row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_confirmButton);
    grid->addLayout(buttons, row, 0, 1, 2);
    // extractMode is public and may have been set before the controls existed, so the radios are
    // brought in line with it.
    updateModeRadios();
}

void ZQExtractWindowController::initData()
{
    // Called for its effect: the window and its controls have to exist before the steps below
    // touch them. The setters further down do the same.
    window();
    selectPageRangeItem(allPages);
    updateModeRadios();
    loadDocument();
    // No control starts focused: the window itself holds the focus until the user picks one.
    QWidget* sheet = window();
    if (sheet->focusPolicy() == Qt::NoFocus)
        sheet->setFocusPolicy(Qt::ClickFocus);
    sheet->setFocus();
}

void ZQExtractWindowController::updateUIThemeColor()
{
    updateTextsAndColors();
}

void ZQExtractWindowController::updateUILanguage()
{
    updateTextsAndColors();
}

// Serves both theme and language changes, since either one means filling the controls again.
// Returns early while the controls are not built.
void ZQExtractWindowController::updateTextsAndColors()
{
    if (!m_titleLabel)
        return;
    m_previewBGView->setStyleSheet(QStringLiteral("#previewBGView { background: %1; border: 1px solid %2; "
                                                  "border-radius: 8px; }")
                                       .arg(tokenColor("colorFill/4"), tokenColor("colorBorder/4")));
    m_preview->pdfPreView()->pdfView()->setBackgroundColor(previewBackground(ZQAppearance::isDarkMode()));
    m_titleLabel->setText(appLocalizedString("Extract"));
    styleLabel(m_titleLabel, "colorText/1", "mac/body-m-medium");
    m_extractModeLabel->setText(appLocalizedString("Extract Mode"));
    m_pageRangeLabel->setText(appLocalizedString("Page Range"));
    m_settingLabel->setText(appLocalizedString("Settings"));
    for (QLabel* label : {m_extractModeLabel, m_pageRangeLabel, m_settingLabel})
        styleLabel(label, "colorText/2", "mac/body-s-medium");
    m_extractAsPDFRadio->setText(appLocalizedString("Extract as PDF"));
    m_extractAsImageRadio->setText(appLocalizedString("Extract as Image"));
    m_extractAdImagePDFRadio->setText(appLocalizedString("Extract as Image-based PDF"));
    // clear() drops the current index, so it is kept and put back. On the first fill the box is
    // empty and reports -1, and typeIndex decides instead: with its default of 1 that is "All
    // Pages". The items must stay in the order of PageRangeItem, because their positions are used
    // as its values.
    const int chosen = m_pageRangeSelect->currentIndex();
    m_pageRangeSelect->clear();
    for (const char* item : {"Current Page", "All Pages", "Odd Pages Only", "Even Pages Only", "Custom Range"})
        m_pageRangeSelect->addItem(appLocalizedString(item));
    m_pageRangeSelect->setCurrentIndex(chosen >= 0 ? chosen : int(typeIndex));
    m_rangeField->setPlaceholderText(appLocalizedString("e.g. 1,3-5,10"));
    // A change of theme or language clears the check box.
    m_eachPageCheckbox->setText(appLocalizedString("Each page in a separate file"));
    m_eachPageCheckbox->setChecked(false);
    m_cancelButton->setText(appLocalizedString("Cancel"));
    m_confirmButton->setText(appLocalizedString("Extract"));
}

// Exactly one of the three conditions holds. An exclusive group ignores setChecked(false) on its
// checked button, so going from PDF to image, the first call changes nothing and the second checks
// the image radio, which unchecks the PDF one.
void ZQExtractWindowController::updateModeRadios()
{
    if (!m_extractAsPDFRadio)
        return;
    m_extractAsPDFRadio->setChecked(extractMode == ExtractModeType::asPDF);
    m_extractAsImageRadio->setChecked(extractMode == ExtractModeType::asImage);
    m_extractAdImagePDFRadio->setChecked(extractMode == ExtractModeType::asImagePDF);
}

void ZQExtractWindowController::checkBoxClicked(QRadioButton* sender)
{
    if (sender == m_extractAsPDFRadio)
        extractMode = ExtractModeType::asPDF;
    else if (sender == m_extractAsImageRadio)
        extractMode = ExtractModeType::asImage;
    else if (sender == m_extractAdImagePDFRadio)
        extractMode = ExtractModeType::asImagePDF;
    updateModeRadios();
}

// Keeps typeIndex, the combo box and the range field in step; the field takes input only for the
// custom range. The index is expected to be a PageRangeItem value, as openButtonClicked finds no
// pages for any other.
void ZQExtractWindowController::selectPageRangeItem(int64_t index)
{
    window();
    typeIndex = index;
    m_pageRangeSelect->setCurrentIndex(int(index));
    m_rangeField->setEnabled(index == typedPages);
}

void ZQExtractWindowController::setTypedRange(const QString& text)
{
    window();
    m_rangeField->setText(text);
}

void ZQExtractWindowController::setEachPage(bool eachPage)
{
    window();
    m_eachPageCheckbox->setChecked(eachPage);
}

// Unlike the setters this does not ask for the window, so before the controls are built the answer
// is simply false.
bool ZQExtractWindowController::eachPage() const
{
    return m_eachPageCheckbox && m_eachPageCheckbox->isChecked();
}

int64_t ZQExtractWindowController::currentPageIndex() const
{
    return m_preview ? m_preview->pdfPreView()->pdfView()->currentPageIndex() : 0;
}

// Needs the preview to exist already. The pagination is refreshed here as well, so that it matches
// the page after the jump.
void ZQExtractWindowController::goToPageIndex(int64_t index)
{
    m_preview->pdfPreView()->pdfView()->goToPageIndex(index, false);
    m_preview->reloadPagination();
}

// Shows the file at once if it allows changes, and otherwise asks the gate for the owner password
// first. An unset, unreadable or absent file leaves the preview empty and pdfDocument null.
void ZQExtractWindowController::loadDocument()
{
    if (!fileURL)
        return;
    const auto opened = TPDFDocument::createWithURL(*fileURL);
    // A locked file may report no pages before it is unlocked, so no pages counts as unreadable
    // only when the file is not locked.
    if (opened->pageCount() == 0 && !opened->isLocked())
        return;
    if (opened->allowsDocumentChanges()) {
        showDocument(opened);
        return;
    }
    if (!QFileInfo::exists(*fileURL))
        return;
    // Restricted: shown only with owner rights.
    QPointer<ZQExtractWindowController> alive = this;
    // The answer can come after the sheet is gone, hence the guarded pointer. A refused password
    // closes the sheet, because nothing of the document may be shown.
    m_gate->openPermissWithUrl(fileURL, [alive](bool success, const QString& password) {
        if (!alive)
            return;
        if (!success) {
            alive->closeSheet();
            return;
        }
        // The file is opened afresh and unlocked with the accepted password, so that the document
        // shown and later extracted from carries the rights of that password.
        const auto document = TPDFDocument::createWithURL(*alive->fileURL);
        if (!password.isEmpty())
            document->unlockWithPassword(password);
        alive->showDocument(document);
    });
}

// Setting pdfDocument is what enables openButtonClicked, and the same shared document goes to the
// view, so the page numbers of the preview fit the writer's input.
void ZQExtractWindowController::showDocument(const std::shared_ptr<TPDFDocument>& document)
{
    pdfDocument = document;
    m_preview->pdfPreView()->pdfView()->setDocument(document);
    m_preview->pdfPreView()->pdfView()->setAutoScales(true);
    m_preview->reloadPagination();
}

// Ends with code 1, where cancelling and a successful run use the default code of endOwnSheet.
void ZQExtractWindowController::closeSheet()
{
    endOwnSheet(1);
}

void ZQExtractWindowController::cancelButtonClicked()
{
    endOwnSheet();
}

// Works out the pages as 1-based numbers, turns them into indexes, then asks for the target. The
// writer starts only from the panel's answer, so this returns before anything is written if the
// panel answers later.
void ZQExtractWindowController::openButtonClicked()
{
    if (!pdfDocument)
        return;
    QList<int64_t> pages;
    ZQNFileAttribute choice;
    choice.pdfDocument = pdfDocument;
    choice.password = pdfDocument->password().value_or(QString());
    switch (typeIndex) {
    case currentPage:
        pages = {currentPageIndex() + 1};
        break;
    case allPages:
    case oddPages:
    case evenPages:
        // The items from allPages to evenPages map onto the page kinds by subtracting allPages: 1
        // gives 0 for all, 2 gives 1 for odd and 3 gives 2 for even. Reordering PageRangeItem
        // would break this.
        choice.bAllPage = typeIndex == allPages;
        choice.pagesType = typeIndex - allPages;
        pages = choice.fetchSelectPages();
        break;
    case typedPages:
        // An empty field leaves the page list empty and so ends in the invalid range alert below.
        if (!m_rangeField->text().isEmpty()) {
            choice.pagesType = ZQNFileAttribute::custom;
            choice.pagesString = m_rangeField->text();
            pages = choice.fetchSelectPages();
        }
        break;
    default:
        break;
    }
    if (pages.isEmpty()) {
        ZQNExtractSheetTools::alertInvalidRange();
        return;
    }
    // The writers take 0-based indexes, so pages 1, 3 and 4 become 0, 2 and 3. Indexes from an
    // earlier run are dropped first.
    resultIndexs.clear();
    for (int64_t page : pages)
        resultIndexs.push_back(page - 1);
    TargetPanel panel;
    panel.folder = eachPage();
    panel.fileType = extractMode == ExtractModeType::asImage ? QStringLiteral("png") : QStringLiteral("pdf");
    panel.proposedName = ZQNExtractWriters::baseName(*pdfDocument) + "_extract";
    panel.documentPath = pdfDocument->documentURL().value_or(QString());
    // Copied now, because a theme or language change while the panel is open clears the check box,
    // and the writer must still match the kind of path that was asked for.
    const bool perPage = panel.folder;
    QPointer<ZQExtractWindowController> alive = this;
    runTargetPanel(panel, [alive, perPage](const std::optional<QString>& path) {
        if (!path)
            return;
        // Waits for the next turn of the event loop, so the panel's callback has returned before
        // the sheet is covered.
        QTimer::singleShot(0, [alive, perPage, target = *path] {
            if (alive)
                alive->runWithWaitingView(target, perPage);
        });
    });
}

void ZQExtractWindowController::runWithWaitingView(const QString& path, bool perPage)
{
    // A cover left from an earlier call is removed first, so two never lie on top of each other.
    removeWaitingView();
    QWidget* content = ZQNExtractSheetTools::contentHost(window());
    m_waitingView = new WaitingView(content);
    m_waitingView->setGeometry(content->rect());
    m_waitingView->startAnimation();
    m_waitingView->show();
    m_waitingView->raise();
    QPointer<ZQExtractWindowController> alive = this;
    QTimer::singleShot(kRunDelayMs, [alive, path, perPage] {
        if (alive)
            alive->runWriter(path, perPage);
    });
}

// Blocks until the files are written. pdfDocument must be set, which openButtonClicked has
// checked.
void ZQExtractWindowController::runWriter(const QString& path, bool perPage)
{
    using namespace ZQNExtractWriters;
    TPDFDocument& document = *pdfDocument;
    Outcome outcome;
    // Image-based PDFs have writers of their own here because they also need the font embedding
    // setting; the other two modes share run().
    if (extractMode == ExtractModeType::asImagePDF) {
        const bool embedFonts = SettingsManager::sharedInstance().embedFonts;
        outcome = perPage ? extractImagePDFPages(document, resultIndexs, path, embedFonts)
                          : extractImagePDF(document, resultIndexs, path, embedFonts);
    } else {
        outcome = run(extractMode, perPage, document, resultIndexs, path);
    }
    // The cover goes before any alert or closing of the sheet.
    removeWaitingView();
    // The size alert does not end the method: if some files were written all the same, they are
    // still revealed.
    if (outcome.tooLarge)
        ZQNExtractSheetTools::alertTooLarge();
    // Nothing written: the sheet stays open for another try.
    if (!outcome.reveal.isEmpty()) {
        endOwnSheet();
        if (revealFiles)
            revealFiles(outcome.reveal);
    }
    if (extractFinished)
        extractFinished(outcome.reveal);
}

// Deleting the view clears the QPointer by itself, so calling this again, or with no cover up,
// does nothing.
void ZQExtractWindowController::removeWaitingView()
{
    if (m_waitingView) {
        m_waitingView->stopAnimation();
        delete m_waitingView.data();
    }
}
