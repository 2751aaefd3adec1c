#pragma once

#include "TPDFOptimizeImageOption.h"
#include "core/optimize/OPT_OPTIMIZE.h"

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <memory>

class TPDFDocument;
class VTQPDFDocument;
struct FPDF_FILEWRITE;

// Posted on the engine queue, with no sender, once or more for each page an optimised save
// works on; the user info holds the page's zero-based index under the key below.
inline constexpr char TPDFDocumentOptimizeProgressDidUpdateNotification[] =
    "TPDFDocumentOptimizeProgressDidUpdateNotification";
inline constexpr char TPDFOptimizeProgressPageIndexKey[] = "TPDFOptimizeProgressPageIndexKey";

// The optimise settings of one document, kept from one optimised save to the next. The image
// option getters answer what was last set here (zeros before), not the record.
class TPDFOptimizeOption {
public:
    TPDFOptimizeOption();
    explicit TPDFOptimizeOption(const std::shared_ptr<TPDFDocument>& document);
    ~TPDFOptimizeOption();
    TPDFOptimizeOption(const TPDFOptimizeOption&) = delete;
    TPDFOptimizeOption& operator=(const TPDFOptimizeOption&) = delete;

    // A copy of the engine record; the setter replaces all of it.
    OPT_OPTIMIZE compressOpt() const { return m_record; }
    void setCompressOpt(const OPT_OPTIMIZE& record) { m_record = record; }

    std::shared_ptr<TPDFDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<TPDFDocument>& document) { m_document = document; }

    _TPDFOptimizeImageOption col_imageOption() const { return m_colImageOption; }
    void setCol_imageOption(const _TPDFOptimizeImageOption& option);
    _TPDFOptimizeImageOption gra_imageOption() const { return m_graImageOption; }
    void setGra_imageOption(const _TPDFOptimizeImageOption& option);
    _TPDFOptimizeImageOption mon_imageOption() const { return m_monImageOption; }
    void setMon_imageOption(const _TPDFOptimizeImageOption& option);

    // Setting the quality also sets the quality of the three image settings to its whole part.
    float imageQuality() const { return m_record.GetQuality(); }
    void setImageQuality(float quality) { m_record.SetQuality(quality); }
    int32_t optimizeflag() const { return static_cast<int32_t>(m_record.flag); }
    void setOptimizeflag(int32_t flag) { m_record.flag = static_cast<uint32_t>(flag); }

    bool isCanceled() const { return m_record.canceled.load(); }
    // Setting it also stops this document's optimised save under way, before its next page.
    void setIsCanceled(bool canceled);

    // Has the record post the progress notification for every page the optimiser works on.
    void startProgressMonitor();
    // Runs the optimiser with this record on a copy of the document and writes the result to
    // `path`; the open document is not changed. False without a document, when cancelled (the
    // file then holds nothing of use) or when writing fails.
    bool saveAsCopyWithPath(const QString& path);
    // The same into a sink, for a caller that owns the file written (a save's temporary).
    bool saveAsCopy(FPDF_FILEWRITE* sink);
    // The same with any record, for engine-queue callers.
    static bool writeOptimizedCopy(VTQPDFDocument& document, const OPT_OPTIMIZE& record, FPDF_FILEWRITE* sink);

    static void updateProgressWithPageIndex(int index);

private:
    void resetRecord();

    OPT_OPTIMIZE m_record;
    std::weak_ptr<TPDFDocument> m_document;
    _TPDFOptimizeImageOption m_colImageOption;
    _TPDFOptimizeImageOption m_graImageOption;
    _TPDFOptimizeImageOption m_monImageOption;
};
