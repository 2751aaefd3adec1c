/*
 * Carries one PDF conversion from its settings to its result. start chooses the output path,
 * makePlan fills an options object by the table row of the operation's builder, and convert hands
 * that object to the matching library call and waits for its code. finish stores the result and
 * queues the callback on the main queue. Subclasses supply their own settings through value. A
 * stop can come from another thread at any point: m_stopped records it, and m_converting, guarded
 * by m_runLock, tells whether there is a run to cancel.
 */
#include "conversion/ZQPDFConvert.h"

#include "conversionkit/LibraryManager.h"
#include "conversionkit/TPDFConversion.h"
#include "platform/MainQueue.h"
#include "shell/ZQUniquePath.h"
#include "tools/ZQPageRangeTools.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

using F = ZQConvertField;
using S = ZQConvertSource;

// Sets one field on an options object of any format; a field the format lacks is left alone.
template <class Options>
void applySetting(Options& options, ZQConvertField field, const std::variant<double, QString>& given)
{
    // A text counts as 0 here, so a numeric field given a text would be set to 0 or false.
    const double number = std::holds_alternative<double>(given) ? std::get<double>(given) : 0.0;
    const bool flag = number != 0.0;
    // Rounds to the nearest whole number instead of cutting off, so a mode held as a double cannot
    // slip to the one below.
    const auto whole = int64_t(std::llround(number));
    // Each case asks at compile time whether the options class has the setter. That lets one
    // switch serve each format; a plain call would not compile for a class that lacks it. A new
    // field needs its own case here.
    switch (field) {
    case F::pageLayoutMode:
        if constexpr (requires { options.setPageLayoutMode(whole); })
            options.setPageLayoutMode(whole);
        break;
    case F::containAnnotation:
        if constexpr (requires { options.setContainAnnotation(flag); })
            options.setContainAnnotation(flag);
        break;
    case F::enableOCR:
        if constexpr (requires { options.setEnableOCR(flag); })
            options.setEnableOCR(flag);
        break;
    case F::enableAILayout:
        if constexpr (requires { options.setEnableAILayout(flag); })
            options.setEnableAILayout(flag);
        break;
    case F::htmlPageOption:
        if constexpr (requires { options.setHtmlPageOption(whole); })
            options.setHtmlPageOption(whole);
        break;
    case F::pageRanges:
        // The setter takes a text, so a number given for this field is ignored; std::get would
        // throw on it.
        if constexpr (requires { options.setPageRanges(QString()); })
            if (std::holds_alternative<QString>(given))
                options.setPageRanges(std::get<QString>(given));
        break;
    case F::CSVFormat:
        if constexpr (requires { options.setCSVFormat(flag); })
            options.setCSVFormat(flag);
        break;
    case F::containImage:
        if constexpr (requires { options.setContainImage(flag); })
            options.setContainImage(flag);
        break;
    case F::AllContent:
        if constexpr (requires { options.setAllContent(flag); })
            options.setAllContent(flag);
        break;
    case F::excelWorksheetOption:
        if constexpr (requires { options.setExcelWorksheetOption(whole); })
            options.setExcelWorksheetOption(whole);
        break;
    case F::ContainTable:
        if constexpr (requires { options.setContainTable(flag); })
            options.setContainTable(flag);
        break;
    case F::contain_page_background_image:
        if constexpr (requires { options.setContain_page_background_image(flag); })
            options.setContain_page_background_image(flag);
        break;
    case F::Type:
        if constexpr (requires { options.setType(whole); })
            options.setType(whole);
        break;
    case F::Scaling:
        // Uses the number itself, since whole would round the fraction away: 2.5 must not become
        // 3.
        if constexpr (requires { options.setScaling(float(number)); })
            options.setScaling(float(number));
        break;
    }
}

template <class Options>
void applyOcrOption(Options& options, int64_t ocrOption)
{
    if constexpr (requires { options.setOcrOption(ocrOption); })
        options.setOcrOption(ocrOption);
}

// Calls start with the options object the variant holds. An empty variant gives -1, which convert
// reports as a failure without error details.
template <class Start>
int64_t startWith(const ZQConvertOptions& options, const Start& start)
{
    return std::visit(
        [&](const auto& typed) -> int64_t {
            using T = std::decay_t<decltype(typed)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return -1;
            else
                return start(typed);
        },
        options);
}

}  // namespace

// One row per builder, read by makePlan and convert. makePlan applies the first list, then the
// recognition option and the image fallback, then the second list, so a field set in the second
// list has the last word. The table is built on the first call and lives on, so the reference
// stays valid.
const std::vector<ZQConvertBuilderRow>& ZQPDFConvert::builderTable()
{
    // The options each builder fills, in the order it fills them. Whatever a row does not set
    // keeps its option class's default.
    static const std::vector<ZQConvertBuilderRow> table = {
        {ZQConvertBuilder::word, true,
         {{F::pageLayoutMode, S::layoutOptions}, {F::containAnnotation, S::isContainAnnotations},
          {F::enableOCR, S::isAllowOCR}, {F::enableAILayout, S::yes}},
         true, {}, true},
        {ZQConvertBuilder::pptFamily, true,
         {{F::containAnnotation, S::isContainAnnotations}, {F::enableOCR, S::isAllowOCR}, {F::enableAILayout, S::yes}},
         true, {}, true},
        {ZQConvertBuilder::html, true,
         {{F::containAnnotation, S::isContainAnnotations}, {F::enableOCR, S::isAllowOCR}, {F::enableAILayout, S::yes},
          {F::htmlPageOption, S::paneOptions}},
         true, {}, true},
        {ZQConvertBuilder::text, true, {{F::enableOCR, S::isAllowOCR}, {F::enableAILayout, S::yes}}, true, {}, false},
        {ZQConvertBuilder::excel, true,
         {{F::containAnnotation, S::isContainAnnotations}, {F::pageRanges, S::pages}, {F::enableOCR, S::isAllowOCR},
          {F::enableAILayout, S::yes}},
         true, {{F::AllContent, S::worksheetAllContent}, {F::excelWorksheetOption, S::worksheetOption}}, true},
        {ZQConvertBuilder::csv, true,
         {{F::CSVFormat, S::yes}, {F::containImage, S::yes}, {F::pageLayoutMode, S::one}, {F::AllContent, S::no},
          {F::enableAILayout, S::yes}, {F::containAnnotation, S::isContainAnnotations},
          {F::excelWorksheetOption, S::csvWorksheetOption}, {F::pageRanges, S::pages}, {F::enableOCR, S::isAllowOCR}},
         true, {}, false},
        {ZQConvertBuilder::json, false,
         {{F::enableOCR, S::isAllowOCR}, {F::enableAILayout, S::yes}},
         true, {{F::ContainTable, S::isAllInOneSheet}, {F::containImage, S::isAllInOneSheet}}, false},
        {ZQConvertBuilder::searchablePDF, false,
         {{F::enableOCR, S::isAllowOCR}, {F::containImage, S::yes}, {F::contain_page_background_image, S::yes}},
         true, {}, false},
        {ZQConvertBuilder::image, true, {{F::Type, S::imageType}, {F::Scaling, S::imageScaling}}, false, {}, false},
    };
    return table;
}

// Gives the current value of a source: flags as 1 or 0, modes as whole numbers, and the pages as a
// text. A source that belongs to a subclass ends in the default and gives 0 here.
std::variant<double, QString> ZQPDFConvert::value(ZQConvertSource source) const
{
    switch (source) {
    case S::yes:
        return 1.0;
    case S::no:
        return 0.0;
    case S::one:
        return 1.0;
    case S::isContainAnnotations:
        return isContainAnnotations ? 1.0 : 0.0;
    case S::isAllowOCR:
        return isAllowOCR ? 1.0 : 0.0;
    case S::isAllInOneSheet:
        return isAllInOneSheet ? 1.0 : 0.0;
    case S::pages: {
        // Turns page numbers that count from 1 into sorted indexes that count from 0. Numbers
        // below 1 and repeats are dropped: 5, 3, 0, 3 becomes 2, 4.
        QList<int64_t> indexes;
        for (const int64_t page : pages)
            if (page >= 1 && !indexes.contains(page - 1))
                indexes << page - 1;
        std::sort(indexes.begin(), indexes.end());
        return ZQNTools::pageRangeString(indexes);
    }
    case S::worksheetAllContent:
        // The reverse of isExtractTable: extracting tables means not taking the whole content.
        return isExtractTable ? 0.0 : 1.0;
    case S::worksheetOption:
        // When tables are extracted the index is passed on if it is 0, 1 or 2, and anything else,
        // such as 5, becomes 0. Otherwise the choice is 2 for one sheet and 1 for separate ones.
        if (isExtractTable)
            return extractTableIndex >= 0 && extractTableIndex <= 2 ? double(extractTableIndex) : 0.0;
        return isAllInOneSheet ? 2.0 : 1.0;
    default:
        return 0.0;
    }
}

// Answers the one source for which the base has just 0 and leaves the rest to the base. The CSV
// and HTML classes below work the same way.
std::variant<double, QString> ZQPDFConvertWord::value(ZQConvertSource source) const
{
    return source == S::layoutOptions ? double(layoutOptions) : ZQPDFConvert::value(source);
}

std::variant<double, QString> ZQPDFConvertCSV::value(ZQConvertSource source) const
{
    return source == S::csvWorksheetOption ? double(excelWorksheetOption) : ZQPDFConvert::value(source);
}

std::variant<double, QString> ZQPDFConvertHTML::value(ZQConvertSource source) const
{
    return source == S::paneOptions ? double(paneOptions) : ZQPDFConvert::value(source);
}

std::variant<double, QString> ZQPDFConvertImage::value(ZQConvertSource source) const
{
    if (source == S::imageType)
        return double(imageType);
    // A PDF page has 72 units to the inch, so the scale is the resolution over 72: 144 gives 2.0
    // and 300 about 4.17.
    if (source == S::imageScaling)
        return double(float(imageDpi) / 72.0f);
    return ZQPDFConvert::value(source);
}

// Builds the options and the language list without starting anything or touching the operation.
// Without a builder, or a table row for it, the plan comes back as it was created.
ZQConvertPlan ZQPDFConvert::makePlan() const
{
    ZQConvertPlan plan;
    const std::optional<ZQConvertBuilder> kind = builder();
    const auto& table = builderTable();
    const auto row = std::find_if(table.begin(), table.end(), [&](const ZQConvertBuilderRow& r) { return kind == r.builder; });
    if (!kind || row == table.end())
        return plan;
    plan.options = emptyOptions();
    std::visit(
        [&](auto& options) {
            using T = std::decay_t<decltype(options)>;
            // The empty alternative has no setters, so it is skipped at compile time.
            if constexpr (!std::is_same_v<T, std::monostate>) {
                for (const ZQConvertSetting& setting : row->settings)
                    applySetting(options, setting.field, value(setting.source));
                // Without recognition ocrLanguages stays unset, and convert then leaves the
                // library's languages as they are.
                if (row->recognition && isAllowOCR) {
                    // Automatic choice replaces the user's list by the single entry 16.
                    plan.ocrLanguages = isAuto ? QList<int64_t>{16} : ocrLanguages;
                    applyOcrOption(options, ocrOption);
                }
                // With recognition off, the rows that ask for it keep images in the output. It
                // comes before the second list, which may still change the field.
                if (row->imageFallback && !isAllowOCR)
                    applySetting(options, F::containImage, 1.0);
                for (const ZQConvertSetting& setting : row->afterRecognition)
                    applySetting(options, setting.field, value(setting.source));
            }
        },
        plan.options);
    return plan;
}

// Decides where the output goes and then runs the conversion on the calling thread. An operation
// already cancelled is marked complete without its callback, while a stopped one reports the
// cancelled code through finish.
void ZQPDFConvert::start()
{
    if (isCancelled()) {
        m_isCompletion.store(true);
        return;
    }
    if (isStopped()) {  // before any folder is made for the output
        finish(false, ZQConvertError{QString(), kConversionCancelledCode});
        return;
    }
    QString extension = fileExtension(convertType, isExtractTable);
    // A JSON conversion with isAllInOneSheet set gets the zip extension instead of json.
    if (convertType == int64_t(ZQPDFConvertType::json) && isAllInOneSheet)
        extension = QStringLiteral("zip");
    const std::optional<ZQPDFConvertType> type = zqPDFConvertType(convertType);
    // Image types and extracted CSV tables are written into a folder, so for them outputFilePath
    // names a folder. An unknown type is never treated so.
    const bool intoFolder = type && (zqIsImageConvertType(*type) || (*type == ZQPDFConvertType::csv && isExtractTable));
    if (intoFolder) {
        if (createSameNameFolder) {
            // With the folder /out and the name report this asks for /out/report and takes the
            // free path that comes back.
            outputFilePath = uniquePath(outputFolderPath + QLatin1Char('/') + outputFileName);
            // A failure here shows in the conversion's own result.
            if (QDir().mkdir(outputFilePath))
                m_madeFolder = outputFilePath;
        } else {
            // This folder is the caller's. m_madeFolder is not set to it, so the clean-up after a
            // cancel does not touch it.
            outputFilePath = outputFolderPath;
        }
    } else if (type == ZQPDFConvertType::csv && !isExtractTable
               && std::get<double>(value(ZQConvertSource::csvWorksheetOption)) != 2) {
        // A file per page or per table: they go into a folder of the document's name, not one
        // named like a CSV file.
        outputFilePath = uniquePath(outputFolderPath + QLatin1Char('/') + outputFileName);
    } else {
        // The extension is part of the path when a free name is sought, so for docx it is
        // report.docx that is checked.
        outputFilePath = uniquePath(outputFolderPath + QLatin1Char('/') + outputFileName + QLatin1Char('.') + extension);
    }
    // Has to be set before convert, whose guard refuses to run with an empty extension, as an
    // unknown type gives.
    pathExtension = extension;
    convert();
}

void ZQPDFConvert::convert()
{
    const std::optional<ZQConvertBuilder> kind = builder();
    if (!kind) {
        // No builder means that nothing can be run: a failure without an error code, as for a
        // missing extension below.
        finish(false, std::nullopt);
        return;
    }
    const auto& table = builderTable();
    const auto row = std::find_if(table.begin(), table.end(), [&](const ZQConvertBuilderRow& r) { return *kind == r.builder; });
    if (row != table.end() && row->guard && pathExtension.isEmpty()) {
        finish(false, std::nullopt);
        return;
    }
    convert(makePlan());
}

void ZQPDFConvert::stop()
{
    // Set before the lock is taken. convert reads the flag under the same lock, so either it sees
    // the stop and does not start, or it has already set m_converting and the cancel below is
    // sent.
    m_stopped.store(true);
    const std::lock_guard<std::mutex> lock(m_runLock);
    // cancel names no run, so it is called only while this operation's own is going; otherwise it
    // could end another's.
    if (m_converting)
        TPDFConversion::cancel();
}

void ZQPDFConvert::convert(const ZQConvertPlan& plan)
{
    {
        // A stop asked before the run is answered here; one asked after this point finds the
        // run going, or is read before the first page below.
        const std::lock_guard<std::mutex> lock(m_runLock);
        if (m_stopped.load()) {
            // Called with m_runLock held. That works because finish does not take this lock and
            // queues the callback instead of running it.
            finish(false, ZQConvertError{QString(), kConversionCancelledCode});
            return;
        }
        m_converting = true;
    }
    // Must precede the start, as the languages are set on the library and are not part of the
    // options.
    if (plan.ocrLanguages)
        setLibraryOCRLanguages(*plan.ocrLanguages);
    // The handler is stored in the library and can outlast the run. A weak pointer keeps it from
    // holding the operation alive.
    const std::weak_ptr<ZQPDFConvert> weak = weak_from_this();
    LibraryManager::setProgress(
        [weak](int32_t current, int32_t) {
            const std::shared_ptr<ZQPDFConvert> self = weak.lock();
            if (!self)
                return;
            // Checked at each report because a stop can arrive after m_converting is set but
            // before the library has begun, when its own cancel may find nothing to end.
            if (self->isStopped())
                TPDFConversion::cancel();  // on the converting thread: this run's
            if (self->progress)
                self->progress(current);
        },
        false);
    // Blocks until the library returns its code. The type of the options object picks the call at
    // compile time; a type added to the variant needs a branch of its own, or it ends in the
    // searchable PDF call.
    const int64_t result = startWith(plan.options, [&](const auto& options) {
        using T = std::decay_t<decltype(options)>;
        if constexpr (std::is_same_v<T, ImageOptions>)
            return TPDFConversion::startPDFToImage(filePath, password, outputFilePath, options);
        else if constexpr (std::is_same_v<T, TxtOptions>)
            return TPDFConversion::startPDFToTxt(filePath, password, outputFilePath, options);
        else if constexpr (std::is_same_v<T, RtfOptions>)
            return TPDFConversion::startPDFToRtf(filePath, password, outputFilePath, options);
        else if constexpr (std::is_same_v<T, HtmlOptions>)
            return TPDFConversion::startPDFToHtml(filePath, password, outputFilePath, options);
        else if constexpr (std::is_same_v<T, ExcelOptions>)
            return TPDFConversion::startPDFToExcel(filePath, password, outputFilePath, options);
        else if constexpr (std::is_same_v<T, JsonOptions>)
            return TPDFConversion::startPDFToJson(filePath, password, outputFilePath, options);
        else if constexpr (std::is_same_v<T, WordOptions>)
            return TPDFConversion::startPDFToWord(filePath, password, outputFilePath, options);
        else if constexpr (std::is_same_v<T, PptOptions>)
            return TPDFConversion::startPDFToPpt(filePath, password, outputFilePath, options);
        else if constexpr (std::is_same_v<T, MarkdownOptions>)
            return TPDFConversion::startPDFToMarkdown(filePath, password, outputFilePath, options);
        else
            return TPDFConversion::startPDFToSearchablePDF(filePath, password, outputFilePath, options);
    });
    {
        // From here on a stop sends no cancel, so one that comes late cannot hit the next
        // operation's run.
        const std::lock_guard<std::mutex> lock(m_runLock);
        m_converting = false;
    }
    // Read right after the run, since the count is asked of the library and not of a particular
    // run.
    skippedPages = TPDFConversion::skippedPages();
    // A cancelled run leaves no empty folder of ours behind.
    if (result == kConversionCancelledCode && !m_madeFolder.isEmpty())
        QDir().rmdir(m_madeFolder);
    // A negative code is a failure without details, 0 is success, and a positive code is passed on
    // in the error.
    if (result < 0)
        finish(false, std::nullopt);
    else if (result == 0)
        finish(true, std::nullopt);
    else
        finish(false, ZQConvertError{QString(), result});
}

// Stores the result, queues the callback and marks completion last, so whoever sees the operation
// complete also finds isSuccessful and errorInfo set. The callback may run after that. Without a
// callback the result is just left in the two fields.
void ZQPDFConvert::finish(bool success, const std::optional<ZQConvertError>& error)
{
    isSuccessful = success;
    errorInfo = error;
    if (callback) {
        // The operation lives until its completion has run, which may be after the queue let go.
        const Callback deliver = callback;
        // Captured by the queued task to keep the operation alive until then; it is null if no
        // shared pointer owns the operation.
        const std::shared_ptr<ZQPDFConvert> self = weak_from_this().lock();
        orlo::MainQueue::async([deliver, self, success, error] { deliver(success, error); });
    }
    m_isCompletion.store(true);
}

QString ZQPDFConvert::uniquePath(const QString& path)
{
    return zqUniquePath(path);
}

QString ZQPDFConvert::fileExtension(std::optional<int64_t> type, std::optional<bool> isExtractTable)
{
    // Indexed by the numeric value of ZQPDFConvertType, so the order must follow the enum and a
    // new type needs an entry at its place.
    static const char* const kExtensions[] = {"docx", "xlsx", "pptx", "rtf",  "csv", "html", "txt", "jpeg", "jpg",
                                              "png",  "gif",  "tiff", "tga",  "bmp", "jp2",  "json", "zip", "pdf"};
    // Also protects the index below: a value outside the enum gives an empty extension instead of
    // a read past the table.
    if (!type || !zqPDFConvertType(*type))
        return {};
    if (*type == int64_t(ZQPDFConvertType::csv) && isExtractTable.value_or(false))
        return QStringLiteral("zip");
    return QString::fromLatin1(kExtensions[*type]);
}

void ZQPDFConvert::setLibraryOCRLanguages(const QList<int64_t>& languages)
{
    LibraryManager::setOCRLanguage(languages);
}

// Relies on the values running from 0 to searchablePDF without a gap. A type added after
// searchablePDF would be refused until this bound is moved.
std::optional<ZQPDFConvertType> zqPDFConvertType(int64_t raw)
{
    if (raw < 0 || raw > int64_t(ZQPDFConvertType::searchablePDF))
        return std::nullopt;
    return ZQPDFConvertType(raw);
}

// Relies on the image types standing side by side in the enum: a type placed between jpeg and jp2
// counts as an image and gets a folder in start.
bool zqIsImageConvertType(ZQPDFConvertType type)
{
    return type >= ZQPDFConvertType::jpeg && type <= ZQPDFConvertType::jp2;
}
