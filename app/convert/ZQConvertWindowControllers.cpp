/*
 * Gives the convert dialog its per-format behaviour: the title, the option panel, the operation to
 * run and the copying of the panel's choices onto that operation. The factory at the end turns a
 * conversion type into a window, and the overrides then fill in what the base dialog leaves open.
 * Choices travel one way, from the indexes held by the panel through configure into the
 * operation's fields. Except for images, configure runs the base part first and then adds the
 * format's own settings. One window class serves several formats and tells them apart by subType,
 * which therefore has to be set before its title or operation is asked for.
 */
#include "convert/ZQConvertBaseWindowController.h"

#include "shell/AppLocalizedString.h"

#include <QLabel>

namespace {

// Null when the view is null or is a panel of another class, so callers test the result before
// reading any choice.
template <class Panel>
Panel* panelOf(ZQConvertSettingView* view)
{
    return qobject_cast<Panel*>(view);
}

// Without a label this does nothing. The key is the English text to look up, and it is read as
// Latin-1, so keys must stay within that character set.
void setTitle(QLabel* label, const char* key)
{
    if (label)
        label->setText(appLocalizedString(QString::fromLatin1(key)));
}

}  // namespace

// --- Word -------------------------------------------------------------------------------------------------

void ZQConvertWordWindowController::initContentView()
{
    ZQConvertBaseWindowController::initContentView();
    setRightBoxHeight(482);
}

void ZQConvertWordWindowController::updateUILanguage()
{
    // The base goes first so that the format's title is the last one written. The other formats
    // keep the same order.
    ZQConvertBaseWindowController::updateUILanguage();
    setTitle(titleLabel(), "To Word");
}

ZQConvertSettingView* ZQConvertWordWindowController::makeSettingView()
{
    return ZQConvertSettingView::create<ZQConvertWordSettingView>();
}

// Any index other than 0 gives layout mode 0. If the operation is not a Word one or the panel is
// of another class, layoutOptions keeps the value it had.
void ZQConvertWordWindowController::configure(ZQPDFConvert& operation)
{
    ZQConvertBaseWindowController::configure(operation);
    auto* word = dynamic_cast<ZQPDFConvertWord*>(&operation);
    const auto* panel = panelOf<ZQConvertWordSettingView>(settingView());
    // Choice 0 keeps flowing text, the conversion library's layout mode 1.
    if (word && panel)
        word->layoutOptions = panel->pageSettingSelectedIndex == 0 ? 1 : 0;
}

// --- Excel ------------------------------------------------------------------------------------------------

void ZQConvertExcelWindowController::initContentView()
{
    ZQConvertBaseWindowController::initContentView();
    setRightBoxHeight(423);
}

void ZQConvertExcelWindowController::updateUILanguage()
{
    ZQConvertBaseWindowController::updateUILanguage();
    setTitle(titleLabel(), "To Excel");
}

ZQConvertSettingView* ZQConvertExcelWindowController::makeSettingView()
{
    return ZQConvertSettingView::create<ZQConvertExcelSettingView>();
}

void ZQConvertExcelWindowController::configure(ZQPDFConvert& operation)
{
    ZQConvertBaseWindowController::configure(operation);
    const auto* panel = panelOf<ZQConvertExcelSettingView>(settingView());
    if (!panel)
        return;
    // The three choices exclude each other, so each case also clears the flags of the other two; a
    // flag left set from elsewhere would mix two modes. An unknown index changes nothing.
    switch (panel->selectedSettingIndex) {
    case 0:
        operation.isExtractTable = false;
        operation.isExtractText = false;
        // Sheet choice 1 puts everything on one sheet and 0 does not. Any other index leaves the
        // flag as the operation had it.
        if (panel->selectedSheetIndex == 0 || panel->selectedSheetIndex == 1)
            operation.isAllInOneSheet = panel->selectedSheetIndex == 1;
        break;
    case 1:
        operation.isAllInOneSheet = false;
        operation.isExtractText = false;
        operation.isExtractTable = true;
        // The index goes over without a range check, and only in this mode; the other two leave
        // the operation's earlier value in place.
        operation.extractTableIndex = panel->selectedTableFormatIndex;
        break;
    case 2:
        operation.isAllInOneSheet = false;
        operation.isExtractTable = false;
        operation.isExtractText = true;
        break;
    default:
        break;
    }
}

// --- CSV --------------------------------------------------------------------------------------------------

void ZQConvertCSVWindowController::updateUILanguage()
{
    ZQConvertBaseWindowController::updateUILanguage();
    setTitle(titleLabel(), "To CSV");
}

ZQConvertSettingView* ZQConvertCSVWindowController::makeSettingView()
{
    return ZQConvertSettingView::create<ZQConvertCSVSettingView>();
}

void ZQConvertCSVWindowController::configure(ZQPDFConvert& operation)
{
    ZQConvertBaseWindowController::configure(operation);
    operation.isExtractTable = false;
    operation.isExtractText = false;
    auto* csv = dynamic_cast<ZQPDFConvertCSV*>(&operation);
    const auto* panel = panelOf<ZQConvertCSVSettingView>(settingView());
    // Choices 0 and 1 pass through as they are; everything else, negative values included, becomes
    // 2.
    if (csv && panel)
        csv->excelWorksheetOption = panel->selectedSheetIndex == 0 ? 0 : panel->selectedSheetIndex == 1 ? 1 : 2;
}

// --- PowerPoint and its sister formats ------------------------------------------------------------------

void ZQConvertPPTsWindowController::updateUILanguage()
{
    ZQConvertBaseWindowController::updateUILanguage();
    // The order follows subType less one: subType 4 takes titles[3], "To Text". Outside 1 to 6 the
    // title stays as the base left it. A new entry needs the matching case in makeConvert and a
    // wider range check.
    static const char* const titles[] = {"To PPT", "To RTF", "To HTML", "To Text", "To CSV", "To Markdown"};
    if (subType >= 1 && subType <= 6)
        setTitle(titleLabel(), titles[subType - 1]);
}

ZQConvertSettingView* ZQConvertPPTsWindowController::makeSettingView()
{
    return ZQConvertSettingView::create<ZQConvertPPTsSettingView>();
}

std::shared_ptr<ZQPDFConvert> ZQConvertPPTsWindowController::makeConvert()
{
    switch (subType) {
    case 1:
        return ZQPDFConvertPPT::create();
    case 2:
        return ZQPDFConvertRTF::create();
    case 3:
        return ZQPDFConvertHTML::create();
    case 4:
        return ZQPDFConvertText::create();
    case 5:
        return ZQPDFConvertCSV::create();
    case 6:
        return ZQPDFConvertMarkdown::create();
    default:
        return ZQPDFConvertPlain::create();
    }
}

void ZQConvertPPTsWindowController::configure(ZQPDFConvert& operation)
{
    ZQConvertBaseWindowController::configure(operation);
    // Of the formats this window serves, only CSV asks for table extraction; the others keep what
    // the base configured.
    if (subType == 5)
        operation.isExtractTable = true;
}

// --- JSON -------------------------------------------------------------------------------------------------

void ZQConvertJsonWindowController::updateUILanguage()
{
    ZQConvertBaseWindowController::updateUILanguage();
    setTitle(titleLabel(), "To Json");
}

ZQConvertSettingView* ZQConvertJsonWindowController::makeSettingView()
{
    return ZQConvertSettingView::create<ZQConvertJsonSettingView>();
}

void ZQConvertJsonWindowController::configure(ZQPDFConvert& operation)
{
    ZQConvertBaseWindowController::configure(operation);
    const auto* panel = panelOf<ZQConvertJsonSettingView>(settingView());
    // The cast serves only as a type test, because the flag belongs to the common operation class.
    // Index 1 sets it, 0 clears it, and any other index leaves it alone.
    if (dynamic_cast<ZQPDFConvertJson*>(&operation) && panel && (panel->extractIndex == 0 || panel->extractIndex == 1))
        operation.isAllInOneSheet = panel->extractIndex == 1;
}

// --- HTML -------------------------------------------------------------------------------------------------

void ZQConvertHtmlWindowController::updateUILanguage()
{
    ZQConvertBaseWindowController::updateUILanguage();
    setTitle(titleLabel(), "To HTML");
}

ZQConvertSettingView* ZQConvertHtmlWindowController::makeSettingView()
{
    return ZQConvertSettingView::create<ZQConvertHtmlSettingView>();
}

void ZQConvertHtmlWindowController::configure(ZQPDFConvert& operation)
{
    ZQConvertBaseWindowController::configure(operation);
    auto* html = dynamic_cast<ZQPDFConvertHTML*>(&operation);
    const auto* panel = panelOf<ZQConvertHtmlSettingView>(settingView());
    // The index is used directly as the option value, so it is limited to 0 to 3; outside that,
    // paneOptions keeps its value.
    if (html && panel && panel->pageIndex >= 0 && panel->pageIndex <= 3)
        html->paneOptions = panel->pageIndex;
}

// --- images -----------------------------------------------------------------------------------------------

void ZQConvertImageWindowController::updateUILanguage()
{
    ZQConvertBaseWindowController::updateUILanguage();
    setTitle(titleLabel(), "To Image");
}

ZQConvertSettingView* ZQConvertImageWindowController::makeSettingView()
{
    return ZQConvertSettingView::create<ZQConvertImageSettingView>();
}

// Translates through a table, as the codes do not follow the panel's order: index 1 gives 0, index
// 2 gives 3 and index 7 gives 2. Index 0 and anything out of range give 1.
int64_t ZQConvertImageWindowController::imageTypeCode(int formatIndex)
{
    static constexpr int64_t codes[] = {1, 0, 3, 7, 5, 6, 4, 2};
    return formatIndex >= 1 && formatIndex <= 7 ? codes[formatIndex] : codes[0];
}

// Index 4 gives 300, for example. An index outside 0 to 5 falls back to 150, the same as index 3.
int64_t ZQConvertImageWindowController::resolutionDpi(int resolutionIndex)
{
    static constexpr int64_t dpis[] = {50, 72, 96, 150, 300, 600};
    return resolutionIndex >= 0 && resolutionIndex <= 5 ? dpis[resolutionIndex] : 150;
}

void ZQConvertImageWindowController::configure(ZQPDFConvert& operation)
{
    // Images take no text recognition: the common OCR part is left out.
    const auto* panel = panelOf<ZQConvertImageSettingView>(settingView());
    if (!panel)
        return;
    const int format = panel->selectedFormatIndex;
    // The format picked in the panel decides the type here, not the one the window was opened
    // with: format 3 gives 10, and 1 to 7 cover 8 to 14. An out-of-range format gives 7 and,
    // through imageTypeCode, image type 1, so both fall back to format 0 together.
    operation.convertType = format >= 1 && format <= 7 ? 7 + format : 7;
    if (auto* image = dynamic_cast<ZQPDFConvertImage*>(&operation)) {
        image->imageType = imageTypeCode(format);
        image->imageDpi = resolutionDpi(panel->selectedResolutionIndex);
    }
}

// --- the window of a type ---------------------------------------------------------------------------------

ZQConvertBaseWindowController* makeConvertWindowController(int64_t convertType, QObject* parent)
{
    // These formats share a window class and differ only in subType, which is assigned after
    // construction, so the constructor cannot depend on it.
    const auto pptWindow = [parent](int64_t subType) {
        auto* window = new ZQConvertPPTsWindowController(parent);
        window->subType = subType;
        return window;
    };
    ZQConvertBaseWindowController* window = nullptr;
    switch (convertType) {
    case 0:
        window = new ZQConvertWordWindowController(parent);
        break;
    case 1:
        window = new ZQConvertExcelWindowController(parent);
        break;
    case 2:
        window = pptWindow(1);
        break;
    case 3:
        window = pptWindow(2);
        break;
    case 4:
        // CSV has a window of its own, yet carries the same subType number that the shared window
        // uses for CSV.
        window = new ZQConvertCSVWindowController(parent);
        window->subType = 5;
        break;
    case 5:
        window = new ZQConvertHtmlWindowController(parent);
        break;
    case 6:
        window = pptWindow(4);
        break;
    case 15:
        window = new ZQConvertJsonWindowController(parent);
        break;
    case 16:
        window = pptWindow(6);
        break;
    default:
        // The eight image types open the same window; its configure later sets the operation's
        // type from the chosen format.
        if (convertType >= 7 && convertType <= 14)
            window = new ZQConvertImageWindowController(parent);
        break;
    }
    // The window remembers the type it was asked for. For an unknown type, such as 17 or -1,
    // window is still null here and null is returned, so callers must check.
    if (window)
        window->convertType = convertType;
    return window;
}
