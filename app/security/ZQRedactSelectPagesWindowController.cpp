/*
 * Builds a sheet with four page choices, paints its texts and turns the user's choice into a list
 * of page numbers. initContentView must create the widgets first; the theme and language updates
 * then meet in refresh, which fills them and selects All Pages. The selection lives in the radios'
 * properties: radioSelectedAction writes them and buttonAction reads them back on Apply. The
 * resulting pages go into selectedPages and from there to callback, after which the sheet is
 * ended. An empty result raises an alert instead, and the user can try again.
 */
#include "security/ZQRedactSelectPagesWindowController.h"

#include "security/ZQSheetParts.h"
#include "widgets/ZQThemeFill.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentRadio.h"
#include "document/TPDFDocument.h"
#include "inputs/ComponentInput.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQPageRangeTools.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

using ZQSheetParts::makeRadio;

// Takes a UTF-8 text key, so the string literals used in the tables of refresh can be looked up
// without wrapping each in a QString first.
QString localized(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

}  // namespace

ZQRedactSelectPagesWindowController::ZQRedactSelectPagesWindowController(QObject* parent) : ZQNBaseWindowController(parent)
{
}

ZQRedactSelectPagesWindowController::~ZQRedactSelectPagesWindowController() = default;

// Creates the widgets and wires their actions but sets no visible text; refresh does that. The
// other methods that use these pointers depend on this having run.
void ZQRedactSelectPagesWindowController::initContentView()
{
    QWidget* host = window();
    // A ZQBaseWindow with a content view gets its children inside that view; with another kind of
    // window, or no content view, they go straight into the window.
    if (auto* base = qobject_cast<ZQBaseWindow*>(host); base && base->contentView())
        host = base->contentView();
    host->setObjectName(QStringLiteral("ZQRedactSelectPagesWindowController"));
    auto* layout = new QGridLayout(host);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setVerticalSpacing(12);
    titleLabel = new QLabel(host);
    infoBox = new QFrame(host);
    infoBox->setFrameShape(QFrame::NoFrame);
    pageRangeLabel = new QLabel(infoBox);
    allPageRadiobox = makeRadio(infoBox);
    oddPageRadiobox = makeRadio(infoBox);
    evenPageRadiobox = makeRadio(infoBox);
    customPageRadiobox = makeRadio(infoBox);
    customPageInput = new ComponentInput(infoBox);
    customPageInput->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::s, ComponentState::normal, false, QString(), false, false, false, true, std::nullopt,
        std::nullopt, QString(), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false));
    customPageInput->setFixedHeight(28);
    pagesLabel = new QLabel(infoBox);
    auto* box = new QGridLayout(infoBox);
    box->setContentsMargins(0, 0, 0, 0);
    // The texts and the first three radios span all three columns, while row 4 splits into radio,
    // input and page total. Column 1 takes the spare width, so it is the input that grows with the
    // sheet.
    box->addWidget(pageRangeLabel, 0, 0, 1, 3);
    box->addWidget(allPageRadiobox, 1, 0, 1, 3);
    box->addWidget(oddPageRadiobox, 2, 0, 1, 3);
    box->addWidget(evenPageRadiobox, 3, 0, 1, 3);
    box->addWidget(customPageRadiobox, 4, 0);
    box->addWidget(customPageInput, 4, 1);
    box->addWidget(pagesLabel, 4, 2);
    box->setColumnStretch(1, 1);
    cancelButton = ZQSheetParts::makeButton(host, componentButtonType::default_, 70);
    okButton = ZQSheetParts::makeButton(host, componentButtonType::primary, 62);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    layout->addWidget(titleLabel, 0, 0);
    layout->addWidget(infoBox, 1, 0);
    layout->addLayout(buttons, 2, 0);
    host->setMinimumWidth(380);

    // The targets hold a QPointer, which turns null when the controller is destroyed, so a late
    // click does nothing instead of calling a dead object.
    QPointer<ZQRedactSelectPagesWindowController> self = this;
    for (ComponentRadio* radio : {allPageRadiobox, oddPageRadiobox, evenPageRadiobox, customPageRadiobox})
        radio->setTarget(this, [self](ComponentRadio* sender) {
            if (self)
                self->radioSelectedAction(sender);
        });
    for (ComponentButton* button : {cancelButton, okButton})
        button->setTarget(this, [self](ComponentButton* sender) {
            if (self)
                self->buttonAction(sender);
        });
    // The string is the Escape character, so that key acts as Cancel.
    cancelButton->setKeyEquivalent(QStringLiteral("\x1b"));
}

void ZQRedactSelectPagesWindowController::updateUIThemeColor()
{
    refresh();
}

void ZQRedactSelectPagesWindowController::updateUILanguage()
{
    refresh();
}

// Fills in texts and colors, then resets the choice: the range input is emptied and All Pages
// becomes selected. It therefore belongs before the user starts choosing, and pdfDocument should
// be set by then for the page total to appear.
void ZQRedactSelectPagesWindowController::refresh()
{
    // A theme or language update may come before initContentView has made the widgets; titleLabel
    // stands for all of them here.
    if (!titleLabel)
        return;
    fillWithThemeColor(window(), QStringLiteral("colorBg/popup"));
    window()->setWindowTitle(appLocalizedString(titleString));
    titleLabel->setText(appLocalizedString(titleString));
    styleThemeLabel(titleLabel, "mac/body-m-medium", "colorText/1");
    pageRangeLabel->setText(localized("Page Range"));
    styleThemeLabel(pageRangeLabel, "mac/body-m-medium", "colorText/2");
    styleThemeLabel(pagesLabel, "mac/body-s-regular", "comp-field/colorText-filled-nor");
    // Shows the total behind the input, for example "/12" for a document of 12 pages. Without a
    // document the label keeps the text it had.
    if (pdfDocument)
        pagesLabel->setText(QStringLiteral("/%1").arg(pdfDocument->pageCount()));
    for (const auto& [radio, text] : {std::pair{allPageRadiobox, "All Pages"}, std::pair{oddPageRadiobox, "Odd Pages Only"},
                                      std::pair{evenPageRadiobox, "Even Pages Only"},
                                      std::pair{customPageRadiobox, "Custom Range"}}) {
        radio->properties()->text = localized(text);
        radio->configProperty(true);
    }
    auto& input = *customPageInput->properties();
    // The properties are changed first and configProperty then applies them, the same order as for
    // the radios and buttons here.
    input.text = QString();
    input.placeholder = localized("e.g. 1,3-5,10");
    // These are the characters a range such as "1,3-5,10" is made of: digits, comma and hyphen.
    input.regexString = QStringLiteral("0123456789,-");
    customPageInput->configProperty(true);
    for (const auto& [button, text] : {std::pair{cancelButton, "Cancel"}, std::pair{okButton, "Apply"}}) {
        button->properties()->buttonText = localized(text);
        button->configProperty(true);
    }
    // Goes through the click handler so that the radios and the enabled state of the input agree
    // from the start.
    radioSelectedAction(allPageRadiobox);
}

// Makes the four radios exclusive by hand: the sender becomes selected and the other three
// unselected. Passing one of the four is required, as any other pointer, null included, would
// leave none selected.
void ZQRedactSelectPagesWindowController::radioSelectedAction(ComponentRadio* sender)
{
    for (ComponentRadio* radio : {allPageRadiobox, oddPageRadiobox, evenPageRadiobox, customPageRadiobox}) {
        radio->properties()->checkboxType = radio == sender ? componentCheckboxType::selected : componentCheckboxType::unselected;
        radio->reloadData();
    }
    // The input is usable only with Custom Range. Its text is not cleared when another radio is
    // picked, so it is still there on return; buttonAction ignores it meanwhile.
    customPageInput->properties()->isDisabled = sender != customPageRadiobox;
    customPageInput->reloadData();
}

void ZQRedactSelectPagesWindowController::buttonAction(ComponentButton* sender)
{
    if (sender == cancelButton) {
        // An empty list is how the receiver recognizes Cancel. It is passed directly, so
        // selectedPages is left as it was.
        if (callback)
            callback({});
        endOwnSheet();
        return;
    }
    if (sender != okButton)
        return;
    // The loop below appends, so pages from an earlier Apply would otherwise stay in the list.
    selectedPages.clear();
    // Without a document the count is 0, the loop adds nothing and the alert branch follows.
    const int64_t count = pdfDocument ? int64_t(pdfDocument->pageCount()) : 0;
    const auto chosen = [](ComponentRadio* radio) {
        return radio->properties()->checkboxType == componentCheckboxType::selected;
    };
    if (chosen(customPageRadiobox)) {
        const QString text = customPageInput->properties()->text;
        // Text with other characters is not parsed; the list stays empty and ends in the same
        // alert as a range that yields no pages.
        if (isPageRangeCharacters(text))
            selectedPages = ZQPageRangeTools::pageIndexes(text, count);
    } else {
        const bool even = chosen(evenPageRadiobox);
        const bool odd = chosen(oddPageRadiobox);
        // Even pages start at 2, the others at 1; the step is 2 for odd or even and 1 for all.
        // With 5 pages this gives 2,4 for even, 1,3,5 for odd and 1 to 5 for all. Even pages of a
        // one-page document give an empty list.
        for (int64_t page = even ? 2 : 1; page <= count; page += even || odd ? 2 : 1)
            selectedPages.append(page);
    }
    if (selectedPages.isEmpty()) {
        const QString name = pdfDocument ? QFileInfo(pdfDocument->documentURL().value_or(QString())).fileName() : QString();
        ZQAlertTool::runModel(ZQAlertTool::Critical,
                              QStringLiteral("%1 %2").arg(
                                  name, localized("Invalid page range or the page number is out of range. Please try again.")),
                              QString(), {localized("OK")}, [](int) {});
        // Returning before callback and endOwnSheet keeps the sheet open, with the typed range
        // still in the input.
        return;
    }
    if (callback)
        callback(selectedPages);
    endOwnSheet();
}
