#pragma once

#include "conversion/ZQConversionFailure.h"
#include "conversion/ZQPDFConvertType.h"
#include "conversionkit/FormatOptions.h"

#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

// The framework options of one conversion, one alternative per start method.
using ZQConvertOptions = std::variant<std::monostate, ImageOptions, TxtOptions, RtfOptions, HtmlOptions, ExcelOptions,
                                      JsonOptions, WordOptions, PptOptions, MarkdownOptions, SearchablePdfOptions>;

// What a builder makes: the options and, when text is recognised, the OCR languages the library
// is to use for this conversion (a process-wide setting, handed over just before it starts).
struct ZQConvertPlan {
    ZQConvertOptions options;
    std::optional<QList<int64_t>> ocrLanguages;
};

// The builders, one per kind of options fill; PPT, RTF and Markdown share one.
enum class ZQConvertBuilder { word, pptFamily, html, text, excel, csv, json, searchablePDF, image };

// The options fields a builder sets, and where each value comes from.
enum class ZQConvertField {
    pageLayoutMode,
    containAnnotation,
    enableOCR,
    enableAILayout,
    htmlPageOption,
    pageRanges,
    CSVFormat,
    containImage,
    AllContent,
    excelWorksheetOption,
    ContainTable,
    contain_page_background_image,
    Type,
    Scaling,
};
enum class ZQConvertSource {
    yes,
    no,
    one,
    layoutOptions,        // Word
    isContainAnnotations,
    isAllowOCR,
    paneOptions,          // HTML
    pages,                // the page-range text of `pages`
    csvWorksheetOption,   // CSV's own `excelWorksheetOption`
    isAllInOneSheet,
    worksheetAllContent,  // the Excel worksheet rule
    worksheetOption,      // the Excel worksheet rule
    imageType,
    imageScaling,         // `imageDpi` / 72
};

struct ZQConvertSetting {
    ZQConvertField field;
    ZQConvertSource source;
};

// One row of the builder table: the settings in the order they are made, before and after the
// recognition block, and whether a run without recognition keeps the images (`containImage`).
struct ZQConvertBuilderRow {
    ZQConvertBuilder builder;
    bool guard;  // an empty extension ends the operation unconverted
    std::vector<ZQConvertSetting> settings;
    bool recognition;
    std::vector<ZQConvertSetting> afterRecognition;
    bool imageFallback;
};

// One conversion of a PDF file into one format: made and filled by its caller, queued once on
// ZQPDFConvertManager and started there on the queue's thread. The subclasses pick the format.
class ZQPDFConvert : public std::enable_shared_from_this<ZQPDFConvert> {
public:
    using Callback = std::function<void(bool success, const std::optional<ZQConvertError>& error)>;
    using Progress = std::function<void(int64_t page)>;

    virtual ~ZQPDFConvert() = default;

    // Set by the caller before queueing.
    QString filePath;
    QString password;
    QString outputFileName;
    QString outputFolderPath;
    QList<int64_t> pages;  // one-based; empty converts every page
    int64_t convertType = int64_t(ZQPDFConvertType::word);
    bool isAllInOneSheet = false;
    bool isExtractTable = false;
    int64_t extractTableIndex = 0;
    bool isExtractText = false;
    bool isAllowOCR = false;
    bool isAuto = false;
    QList<int64_t> ocrLanguages;  // recognition model families
    int64_t ocrOption = 3;
    bool isContainAnnotations = true;
    bool createSameNameFolder = true;
    Callback callback;  // run on the GUI thread
    Progress progress;  // run on the converting thread
    std::weak_ptr<void> refObj;

    // Set by the operation.
    QString outputFilePath;
    QString pathExtension;
    bool isSuccessful = false;
    std::optional<ZQConvertError> errorInfo;
    QList<int64_t> skippedPages;  // one-based pages left out of a successful conversion: they did not load

    // The queue's entry point: names the output, then converts; a cancelled operation only
    // finishes, without its callback.
    void start();
    bool isFinished() const { return m_isCompletion.load(); }
    void cancel() { m_cancelled.store(true); }
    bool isCancelled() const { return m_cancelled.load(); }
    // From any thread: the user asked this operation to stop. Still queued, it answers its
    // callback as cancelled when the queue reaches it, without converting; converting, it stops
    // the library's run, which is then this operation's and never another's.
    void stop();
    bool isStopped() const { return m_stopped.load(); }

    // The builder of this class; none for the base class, which converts nothing.
    virtual std::optional<ZQConvertBuilder> builder() const { return std::nullopt; }
    // The options of this class's builder filled from the operation (no guard).
    ZQConvertPlan makePlan() const;
    // Builds the options and converts; the base class finishes unsuccessfully.
    void convert();
    // Relays the progress, runs the start method the options' class picks and finishes.
    void convert(const ZQConvertPlan& plan);
    void finish(bool success, const std::optional<ZQConvertError>& error);

    static QString uniquePath(const QString& path);
    // The extension of a target (an absent isExtractTable counts as false); empty outside the table.
    static QString fileExtension(std::optional<int64_t> type, std::optional<bool> isExtractTable = std::nullopt);
    static void setLibraryOCRLanguages(const QList<int64_t>& languages);
    static const std::vector<ZQConvertBuilderRow>& builderTable();

protected:
    ZQPDFConvert() = default;
    // A new options object of this class's format.
    virtual ZQConvertOptions emptyOptions() const { return std::monostate{}; }
    // The value of a source, as a double (Booleans 0 or 1), or the page-range text.
    virtual std::variant<double, QString> value(ZQConvertSource source) const;

private:
    std::atomic<bool> m_isCompletion{false};
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_stopped{false};
    std::mutex m_runLock;  // over m_converting and a stop's cancel of the library's run
    bool m_converting = false;
    QString m_madeFolder;  // the output's folder, where start() made it
};

template <class Options, ZQConvertBuilder Builder, ZQPDFConvertType Type>
class ZQPDFConvertOf : public ZQPDFConvert {
public:
    std::optional<ZQConvertBuilder> builder() const override { return Builder; }

protected:
    ZQPDFConvertOf() { convertType = int64_t(Type); }
    ZQConvertOptions emptyOptions() const override { return Options(); }
};

class ZQPDFConvertWord : public ZQPDFConvertOf<WordOptions, ZQConvertBuilder::word, ZQPDFConvertType::word> {
public:
    static std::shared_ptr<ZQPDFConvertWord> create() { return std::shared_ptr<ZQPDFConvertWord>(new ZQPDFConvertWord); }
    int64_t layoutOptions = 0;  // PageLayoutMode

protected:
    std::variant<double, QString> value(ZQConvertSource source) const override;
};

class ZQPDFConvertExcel : public ZQPDFConvertOf<ExcelOptions, ZQConvertBuilder::excel, ZQPDFConvertType::excel> {
public:
    static std::shared_ptr<ZQPDFConvertExcel> create() { return std::shared_ptr<ZQPDFConvertExcel>(new ZQPDFConvertExcel); }
};

class ZQPDFConvertPPT : public ZQPDFConvertOf<PptOptions, ZQConvertBuilder::pptFamily, ZQPDFConvertType::ppt> {
public:
    static std::shared_ptr<ZQPDFConvertPPT> create() { return std::shared_ptr<ZQPDFConvertPPT>(new ZQPDFConvertPPT); }
};

class ZQPDFConvertRTF : public ZQPDFConvertOf<RtfOptions, ZQConvertBuilder::pptFamily, ZQPDFConvertType::rtf> {
public:
    static std::shared_ptr<ZQPDFConvertRTF> create() { return std::shared_ptr<ZQPDFConvertRTF>(new ZQPDFConvertRTF); }
};

class ZQPDFConvertCSV : public ZQPDFConvertOf<ExcelOptions, ZQConvertBuilder::csv, ZQPDFConvertType::csv> {
public:
    static std::shared_ptr<ZQPDFConvertCSV> create() { return std::shared_ptr<ZQPDFConvertCSV>(new ZQPDFConvertCSV); }
    int64_t excelWorksheetOption = 0;

protected:
    std::variant<double, QString> value(ZQConvertSource source) const override;
};

class ZQPDFConvertHTML : public ZQPDFConvertOf<HtmlOptions, ZQConvertBuilder::html, ZQPDFConvertType::html> {
public:
    static std::shared_ptr<ZQPDFConvertHTML> create() { return std::shared_ptr<ZQPDFConvertHTML>(new ZQPDFConvertHTML); }
    int64_t paneOptions = 0;  // htmlPageOption

protected:
    std::variant<double, QString> value(ZQConvertSource source) const override;
};

class ZQPDFConvertText : public ZQPDFConvertOf<TxtOptions, ZQConvertBuilder::text, ZQPDFConvertType::text> {
public:
    static std::shared_ptr<ZQPDFConvertText> create() { return std::shared_ptr<ZQPDFConvertText>(new ZQPDFConvertText); }
};

// The caller sets convertType to one of the image targets (7 to 14).
class ZQPDFConvertImage : public ZQPDFConvertOf<ImageOptions, ZQConvertBuilder::image, ZQPDFConvertType::word> {
public:
    static std::shared_ptr<ZQPDFConvertImage> create() { return std::shared_ptr<ZQPDFConvertImage>(new ZQPDFConvertImage); }
    int64_t imageType = 1;  // ImageType: jpeg
    int64_t imageDpi = 150;

protected:
    std::variant<double, QString> value(ZQConvertSource source) const override;
};

class ZQPDFConvertJson : public ZQPDFConvertOf<JsonOptions, ZQConvertBuilder::json, ZQPDFConvertType::json> {
public:
    static std::shared_ptr<ZQPDFConvertJson> create() { return std::shared_ptr<ZQPDFConvertJson>(new ZQPDFConvertJson); }
};

class ZQPDFConvertMarkdown
    : public ZQPDFConvertOf<MarkdownOptions, ZQConvertBuilder::pptFamily, ZQPDFConvertType::markdown> {
public:
    static std::shared_ptr<ZQPDFConvertMarkdown> create()
    {
        return std::shared_ptr<ZQPDFConvertMarkdown>(new ZQPDFConvertMarkdown);
    }
};

class ZQPDFConvertSearchablePDF
    : public ZQPDFConvertOf<SearchablePdfOptions, ZQConvertBuilder::searchablePDF, ZQPDFConvertType::searchablePDF> {
public:
    static std::shared_ptr<ZQPDFConvertSearchablePDF> create()
    {
        return std::shared_ptr<ZQPDFConvertSearchablePDF>(new ZQPDFConvertSearchablePDF);
    }
};

// The base class alone, which converts nothing (its completion reports failure without error).
class ZQPDFConvertPlain : public ZQPDFConvert {
public:
    static std::shared_ptr<ZQPDFConvertPlain> create() { return std::shared_ptr<ZQPDFConvertPlain>(new ZQPDFConvertPlain); }
};
