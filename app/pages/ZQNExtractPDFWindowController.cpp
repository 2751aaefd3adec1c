/*
 * Runs a sheet that copies chosen pages of orgDocument into new files. initData derives the page
 * range from the selection, and radio clicks then change extractMode and pageRangeMode, which
 * refreshState pushes into the controls before it has the zero-based resultIndexs rebuilt. A click
 * on the extract button leads through a signature prompt, a target panel and a busy cover to the
 * writer, each step started from a callback or timer of the one before. Those callbacks hold a
 * QPointer, so the chain ends if the controller is destroyed in between.
 */
#include "pages/ZQNExtractPDFWindowController.h"

#include "annotations/widgets/SignatureWidgetTools.h"
#include "document/TPDFDocument.h"
#include "pages/ZQNExtractSheetTools.h"
#include "platform/DocumentController.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQSignatureRewritePrompt.h"
#include "tools/ZQNFileAttribute.h"
#include "view/TPDFView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The busy cover is painted before the writer blocks the GUI thread.
constexpr int kWriterDelayMs = 150;

}  // namespace

ZQNExtractPDFWindowController::ZQNExtractPDFWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}
ZQNExtractPDFWindowController::~ZQNExtractPDFWindowController() = default;

// Modes other than 1 to 4 give white, and so does mode 4 when the custom colour is invalid. Of the
// writers that run() picks from, only the one for separate PNG files uses the result.
QColor ZQNExtractPDFWindowController::displayModeBackground(int64_t displayMode, const QColor& custom)
{
    switch (displayMode) {
    case 1:
        return Qt::black;
    case 2:
        return QColor(246, 237, 207);
    case 3:
        return QColor(204, 233, 206);
    case 4:
        return custom.isValid() ? custom : QColor(Qt::white);
    default:
        return Qt::white;
    }
}

bool ZQNExtractPDFWindowController::eachPage() const
{
    return m_eachButton && m_eachButton->isChecked();
}

// The isEnabled test matters because refreshState disables the box without unchecking it: a tick
// left from an earlier page range must not delete pages.
bool ZQNExtractPDFWindowController::deleteAfter() const
{
    return m_deleteButton && m_deleteButton->isEnabled() && m_deleteButton->isChecked();
}

void ZQNExtractPDFWindowController::initData()
{
    // Called for its effect: the widget pointers used here and in refreshState stay null until
    // initContentView has run.
    window();
    if (!orgDocument)
        return;
    extractMode = ExtractModeType::asPDF;
    // Asks ZQNFileAttribute for the odd or even pages, so the comparison below uses the same page
    // lists that updateResultIndexs will later produce.
    const auto pagesOfKind = [this](int64_t kind) {
        ZQNFileAttribute pages;
        pages.pdfDocument = orgDocument;
        pages.password = orgDocument->password();
        pages.pagesType = kind;
        return pages.fetchSelectPages();
    };
    const QList<int64_t> odd = pagesOfKind(ZQNFileAttribute::oddPage);
    const QList<int64_t> even = pagesOfKind(ZQNFileAttribute::evenPage);
    QList<int64_t> selected;
    // Selection items count from 0 while fetchSelectPages counts from 1. In a four-page document
    // the items 0 and 2 become 1 and 3, which equals the odd list and gives mode 1.
    for (const ZQIndexPath& path : selectionIndexPaths)
        selected << path.item + 1;
    // The lists are compared element by element, so the order has to be ascending whatever order
    // ZQIndexPath sorts by.
    std::sort(selected.begin(), selected.end());
    // No selection means all pages, as does a full one. This test comes first, so in a one-page
    // document the selected page 1 counts as all pages and not as odd.
    if (selected.isEmpty() || uint64_t(selected.size()) == orgDocument->pageCount())
        pageRangeMode = 0;
    else if (selected == odd)
        pageRangeMode = 1;
    else if (selected == even)
        pageRangeMode = 2;
    else {
        pageRangeMode = 3;
        // The text has to be in the field before refreshState, because updateResultIndexs reads
        // the custom range from there.
        m_customRangeInput->setText(ZQNTools::parseIndexPathsSetWithIndexSets(selectionIndexPaths));
    }
    refreshState();
}

// Brings the controls in line with extractMode and pageRangeMode, then recomputes the pages. It
// may be called from radioClicked without looping, since setChecked does not emit the group's
// buttonClicked.
void ZQNExtractPDFWindowController::refreshState()
{
    window();
    // Qt ignores setChecked(false) on the checked button of an exclusive group and clears it once
    // another button is checked, so these three calls work in any order.
    m_extractAsPDFRadio->setChecked(extractMode == ExtractModeType::asPDF);
    m_extractAsImageRadio->setChecked(extractMode == ExtractModeType::asImage);
    m_extractAsImagePDFRadio->setChecked(extractMode == ExtractModeType::asImagePDF);
    QRadioButton* const ranges[] = {m_allPagesRadio, m_oddPagesRadio, m_evenPagesRadio, m_customRangeRadio};
    // Guards the array index; another value leaves the range radios as they are.
    if (pageRangeMode >= 0 && pageRangeMode <= 3) {
        ranges[pageRangeMode]->setChecked(true);
        m_customRangeInput->setEnabled(pageRangeMode == 3);
    }
    const bool several = orgDocument && orgDocument->pageCount() > 1;
    for (QRadioButton* radio : {m_oddPagesRadio, m_evenPagesRadio, m_customRangeRadio})
        radio->setEnabled(several);
    // Overrides the enabling above: with one page, or no document, a range cannot be typed even in
    // mode 3.
    if (!several)
        m_customRangeInput->setEnabled(false);
    m_pageCountLabel->setText("/ " + QString::number(orgDocument ? orgDocument->pageCount() : 0));
    // Has to follow the setChecked calls, because updateResultIndexs looks at the radios and not
    // at pageRangeMode.
    updateResultIndexs();
    const uint64_t pageCount = orgDocument ? orgDocument->pageCount() : 0;
    // Deleting is offered only while the range is not the whole document. With four pages, a typed
    // 1-3 gives three indexes and enables the box; 1-4 gives four and disables it, although the
    // mode is still 3.
    m_deleteButton->setEnabled(pageRangeMode != 0 && uint64_t(resultIndexs.size()) != pageCount);
}

// Rebuilds resultIndexs from the checked radio. Without a document the old list stays; with a
// custom range but an empty field the list ends up empty, which extractButtonClicked answers with
// an alert.
void ZQNExtractPDFWindowController::updateResultIndexs()
{
    if (!orgDocument)
        return;
    ZQNFileAttribute pages;
    pages.pdfDocument = orgDocument;
    pages.password = orgDocument->password();
    resultIndexs.clear();
    if (m_allPagesRadio->isChecked()) {
        pages.bAllPage = true;
        pages.pagesType = ZQNFileAttribute::allPage;
    } else if (m_oddPagesRadio->isChecked()) {
        pages.pagesType = ZQNFileAttribute::oddPage;
    } else if (m_evenPagesRadio->isChecked()) {
        pages.pagesType = ZQNFileAttribute::evenPage;
    } else if (m_customRangeRadio->isChecked() && !m_customRangeInput->text().isEmpty()) {
        pages.pagesType = ZQNFileAttribute::custom;
        pages.pagesString = m_customRangeInput->text();
    } else {
        return;
    }
    // Page numbers start at 1, while the writers and deleteHandle take indexes from 0.
    for (int64_t page : pages.fetchSelectPages())
        resultIndexs.push_back(page - 1);
}

void ZQNExtractPDFWindowController::extractButtonClicked()
{
    if (!orgDocument)
        return;
    // Typed text reaches refreshState only on editingFinished, so the pages are computed again
    // from what the field holds at the click.
    updateResultIndexs();
    if (resultIndexs.empty()) {
        ZQNExtractSheetTools::alertInvalidRange();
        return;
    }
    // The prompt answers through a callback, and the pointer turns null if the controller is gone
    // by then.
    QPointer<ZQNExtractPDFWindowController> alive = this;
    // Pages deleted after the extraction take their signatures with them: asked before anything
    // is written, so that a Cancel leaves the document and the file system as they were.
    const QStringList signatures =
        deleteAfter() ? SignatureWidgetTools::signatureNamesOnPages(orgDocument, resultIndexs) : QStringList();
    ZQSignatureRewritePrompt::askBeforeRemoving(orlo::DocumentController::shared().prompts(), nullptr,
                                                appLocalizedString(QStringLiteral("Extract")), signatures,
                                                [alive](bool agreed) {
                                                    if (alive && agreed)
                                                        alive->chooseTarget();
                                                });
}

// Relies on extractButtonClicked having checked orgDocument, which is dereferenced here. One file
// per page asks for a folder; otherwise a save panel proposes a name, such as report_extract for
// report.pdf.
void ZQNExtractPDFWindowController::chooseTarget()
{
    QPointer<ZQNExtractPDFWindowController> alive = this;
    const QString type = extractMode == ExtractModeType::asImage ? "png" : "pdf";
    ZQNExtractSheetTools::openTargetPanel(window(), eachPage(), type,
                                          ZQNExtractWriters::baseName(*orgDocument) + "_extract",
                                          orgDocument->documentURL().value_or(QString()),
                                          [alive](const QString& target) {
                                              // extractTo starts from the event loop, after the
                                              // panel's fileSelected signal has returned.
                                              QTimer::singleShot(0, [alive, target] {
                                                  if (alive)
                                                      alive->extractTo(target);
                                              });
                                          });
}

// Covers the sheet and starts the writer a moment later. The cover lies above the controls, so
// mouse clicks do not reach them while it is up.
void ZQNExtractPDFWindowController::extractTo(const QString& target)
{
    removeWaitingView();
    QWidget* content = ZQNExtractSheetTools::contentHost(window());
    auto* cover = new QWidget(content);
    cover->setAttribute(Qt::WA_StyledBackground);
    cover->setStyleSheet("background: rgba(0, 0, 0, 40)");
    auto* layout = new QVBoxLayout(cover);
    auto* progress = new QProgressBar;
    // Equal minimum and maximum turn the bar into a busy indicator, as the writers report no
    // progress.
    progress->setRange(0, 0);
    layout->addWidget(progress, 0, Qt::AlignCenter);
    // The cover belongs to no layout, so its size has to be set by hand.
    cover->setGeometry(content->rect());
    cover->show();
    cover->raise();
    m_waitingView = cover;
    QPointer<ZQNExtractPDFWindowController> alive = this;
    QTimer::singleShot(kWriterDelayMs, [alive, target] {
        if (alive)
            alive->runWriter(target);
    });
}

// Runs the writer and handles its outcome. An empty reveal list leaves the sheet open and the
// document unchanged; extractFinished is called either way.
void ZQNExtractPDFWindowController::runWriter(const QString& target)
{
    const QColor background =
        oriPDFView ? displayModeBackground(oriPDFView->displayMode(), oriPDFView->displayModeCustomColor())
                   : QColor(Qt::white);
    const ZQNExtractWriters::Outcome outcome =
        ZQNExtractWriters::run(extractMode, eachPage(), *orgDocument, resultIndexs, target, background);
    // The cover goes before the alert, so the sheet is no longer shown as busy while the user
    // reads it.
    removeWaitingView();
    if (outcome.tooLarge)
        ZQNExtractSheetTools::alertTooLarge();
    if (!outcome.reveal.isEmpty()) {
        // Deletion has to come after the writing: resultIndexs names pages by position, and
        // removing pages first would shift or lose them.
        if (deleteAfter() && deleteHandle)
            deleteHandle(resultIndexs);
        endOwnSheet();
        if (revealFiles)
            revealFiles(outcome.reveal);
    }
    if (extractFinished)
        extractFinished(outcome.reveal);
}

// Deleting the widget clears the QPointer, so a second call does nothing, and neither does a call
// after the cover was destroyed with its parent.
void ZQNExtractPDFWindowController::removeWaitingView()
{
    if (m_waitingView)
        delete m_waitingView.data();
}

// Serves both button groups. A click changes either the extract mode or the page range and leaves
// the other as it was.
void ZQNExtractPDFWindowController::radioClicked(QRadioButton* radio)
{
    if (radio == m_extractAsPDFRadio)
        extractMode = ExtractModeType::asPDF;
    else if (radio == m_extractAsImageRadio)
        extractMode = ExtractModeType::asImage;
    else if (radio == m_extractAsImagePDFRadio)
        extractMode = ExtractModeType::asImagePDF;
    else if (radio == m_allPagesRadio)
        pageRangeMode = 0;
    else if (radio == m_oddPagesRadio)
        pageRangeMode = 1;
    else if (radio == m_evenPagesRadio)
        pageRangeMode = 2;
    else if (radio == m_customRangeRadio)
        pageRangeMode = 3;
    refreshState();
    // Comes after refreshState, which enables the field: a disabled widget does not take the
    // focus.
    if (radio == m_customRangeRadio)
        m_customRangeInput->setFocus();
}

// Builds the controls without texts, which updateUILanguage supplies. The widgets are created
// without a parent and pass to the content widget when the grid takes them in.
void ZQNExtractPDFWindowController::initContentView()
{
    QWidget* content = ZQNExtractSheetTools::contentHost(window());
    auto* grid = new QGridLayout(content);
    m_titleLabel = new QLabel;
    m_extractModeLabel = new QLabel;
    m_extractAsPDFRadio = new QRadioButton;
    m_extractAsImageRadio = new QRadioButton;
    m_extractAsImagePDFRadio = new QRadioButton;
    m_settingsLabel = new QLabel;
    m_eachButton = new QCheckBox;
    m_deleteButton = new QCheckBox;
    m_pageRangeLabel = new QLabel;
    m_allPagesRadio = new QRadioButton;
    m_oddPagesRadio = new QRadioButton;
    m_evenPagesRadio = new QRadioButton;
    m_customRangeRadio = new QRadioButton;
    m_customRangeInput = new QLineEdit;
    m_pageCountLabel = new QLabel;
    m_cancelButton = new QPushButton;
    m_extractButton = new QPushButton;
    m_extractButton->setDefault(true);
    // Two groups are needed because radio buttons with the same parent exclude each other by
    // default: choosing a page range would otherwise clear the extract mode.
    auto* modes = new QButtonGroup(content);
    auto* ranges = new QButtonGroup(content);
    for (QRadioButton* radio : {m_extractAsPDFRadio, m_extractAsImageRadio, m_extractAsImagePDFRadio})
        modes->addButton(radio);
    for (QRadioButton* radio : {m_allPagesRadio, m_oddPagesRadio, m_evenPagesRadio, m_customRangeRadio})
        ranges->addButton(radio);
    // The cast holds because only radio buttons were added to these groups.
    for (QButtonGroup* group : {modes, ranges})
        connect(group, &QButtonGroup::buttonClicked, this,
                [this](QAbstractButton* button) { radioClicked(static_cast<QRadioButton*>(button)); });
    // A finished edit recomputes the pages, so the delete box follows the typed range.
    connect(m_customRangeInput, &QLineEdit::editingFinished, this, &ZQNExtractPDFWindowController::refreshState);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { endOwnSheet(); });
    connect(m_extractButton, &QPushButton::clicked, this, &ZQNExtractPDFWindowController::extractButtonClicked);

    // The row number advances on the last widget of a row; widgets that share a row with a later
    // one use it unchanged.
    int row = 0;
    grid->addWidget(m_titleLabel, row++, 0, 1, 3);
    grid->addWidget(m_extractModeLabel, row++, 0, 1, 3);
    grid->addWidget(m_extractAsPDFRadio, row, 0);
    grid->addWidget(m_extractAsImageRadio, row, 1);
    grid->addWidget(m_extractAsImagePDFRadio, row++, 2);
    grid->addWidget(m_settingsLabel, row++, 0, 1, 3);
    grid->addWidget(m_eachButton, row++, 0, 1, 3);
    grid->addWidget(m_deleteButton, row++, 0, 1, 3);
    grid->addWidget(m_pageRangeLabel, row++, 0, 1, 3);
    grid->addWidget(m_allPagesRadio, row, 0);
    grid->addWidget(m_oddPagesRadio, row, 1);
    grid->addWidget(m_evenPagesRadio, row++, 2);
    grid->addWidget(m_customRangeRadio, row, 0);
    grid->addWidget(m_customRangeInput, row, 1);
    grid->addWidget(m_pageCountLabel, row++, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_extractButton);
    grid->addLayout(buttons, row, 0, 1, 3);
}

// Needs the widgets from initContentView, as nothing is checked for null. The page count label is
// left out because refreshState fills it.
void ZQNExtractPDFWindowController::updateUILanguage()
{
    m_titleLabel->setText(appLocalizedString("Extract"));
    m_extractModeLabel->setText(appLocalizedString("Extract Mode"));
    m_extractAsPDFRadio->setText(appLocalizedString("PDF"));
    m_extractAsImageRadio->setText(appLocalizedString("PNG"));
    m_extractAsImagePDFRadio->setText(appLocalizedString("Image-based PDF"));
    m_settingsLabel->setText(appLocalizedString("Settings"));
    m_eachButton->setText(appLocalizedString("Each page in a separate file"));
    m_deleteButton->setText(appLocalizedString("Delete pages after extraction"));
    m_pageRangeLabel->setText(appLocalizedString("Page Range"));
    m_allPagesRadio->setText(appLocalizedString("All Pages"));
    m_oddPagesRadio->setText(appLocalizedString("Odd Pages Only"));
    m_evenPagesRadio->setText(appLocalizedString("Even Pages Only"));
    m_customRangeRadio->setText(appLocalizedString("Custom Range"));
    m_customRangeInput->setPlaceholderText(appLocalizedString("e.g. 1,3-5,10"));
    m_cancelButton->setText(appLocalizedString("Cancel"));
    m_extractButton->setText(appLocalizedString("Extract"));
}
