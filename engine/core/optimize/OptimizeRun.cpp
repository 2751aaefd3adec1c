// One optimiser run, its entry points, and the engine document's optimised save.
#include "core/optimize/Optimize.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQPDFCreator.h"
#include "core/document/VTQPDFDocument.h"
#include "core/document/VTQReplaceFile.h"
#include "core/document/VTQSignatureValues.h"
#include "core/optimize/CPDF_CreatorCompress.h"
#include "core/optimize/VTQOptimizeState.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

void Optimize::Optimizing()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    // MuPDF gives a document its section of changed objects, with a copy of the trailer, on the
    // first change of an object; trailer entries removed before that would come back with the
    // copy. The catalog's /Type is set first, so that every step works on the trailer that is saved.
    fz_try(ctx) {
        pdf_dict_put(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(Type), PDF_NAME(Catalog));
    }
    fz_catch(ctx) {
    }
    if (switches[7])
        RemoveDocumentEntries(7);
    else if (switches[5])
        RmInvalidBookmarks();
    for (int bit : {12, 11, 28, 29, 30})
        if (switches[bit])
            RemoveDocumentEntries(bit);
    RemoveUselessObject();
    OptimizObjects();
    if (switches[25])
        RemoveDocumentEntries(25);
    if (switches[14])
        RemoveDocumentEntries(14);
    if (switches[18])
        MergeVisibleLayers();
    if (switches[17])
        RemoveHiddenLayers();
    if (switches[1])
        RemoveEmptyAndUnreachable();
    volatile int last = 0;
    fz_try(ctx) {
        last = pdf_xref_len(ctx, doc) - 1;
    }
    fz_catch(ctx) {
        last = 0;
    }
    CreateObjStream(1, static_cast<uint32_t>(last));
}

namespace {

// Takes the caller's options (null: the defaults) into a run's working state.
void configure(Optimize& optimize, const OPT_OPTIMIZE* options)
{
    static const OPT_OPTIMIZE defaults;
    const OPT_OPTIMIZE& source = options ? *options : defaults;
    for (uint32_t i = 0; source.special_attrs && i < source.special_attr_count; ++i) {
        const OPT_SPECIAL_ATTR& attr = source.special_attrs[i];
        if (!attr.type || !attr.keys)
            continue;
        for (uint32_t k = 0; k < attr.key_count; ++k)
            if (attr.keys[k])
                optimize.AddSpecialAttr(attr.type, attr.keys[k]);
    }
    optimize.SetOption(static_cast<int>(source.flag));
    optimize.progress = source.progress;
    optimize.canceled = &source.canceled;
    optimize.SetColImageOpt(source.col_image_opt);
    optimize.SetGraImageOpt(source.gra_image_opt);
    optimize.SetMonImageOpt(source.mon_image_opt);
}

// Writes the document with the object streams of `plan`; see VTQPDFOptimize_SaveAsCopy for `flags`.
bool writePlanned(pdf_document* document, FPDF_FILEWRITE* writer, const Optimize& plan, unsigned long flags)
{
    CPDF_CreatorCompress creator(document, writer);
    creator.SetObjectStreams(plan.obj_streams);
    if (flags == 3) {
        creator.RemoveSecurity();
        return creator.Create(0);
    }
    return creator.Create(flags == 1 || flags == 2 ? static_cast<uint32_t>(flags) : 0);
}

}  // namespace

void OptimizePdf(pdf_document* document, OPT_OPTIMIZE* options)
{
    Optimize optimize(document);
    configure(optimize, options);
    optimize.Optimizing();
}

extern "C" void VTQPDFOptimize(pdf_document* document, OPT_OPTIMIZE* options)
{
    if (document)
        OptimizePdf(document, options);
}

extern "C" bool VTQPDFOptimize_SaveAsCopy(pdf_document* document, FPDF_FILEWRITE* writer, unsigned long flags)
{
    if (!document || !writer)
        return false;
    Optimize plan(document);
    fz_context* ctx = vtq::ctx();
    volatile int last = 0;
    fz_try(ctx) {
        last = pdf_xref_len(ctx, document) - 1;
    }
    fz_catch(ctx) {
        return false;
    }
    plan.CreateObjStream(1, static_cast<uint32_t>(last));
    return writePlanned(document, writer, plan, flags);
}

// ---- the engine document's optimised save ----

std::shared_ptr<VTQOptimizeState> VTQPDFDocument::makeOptimizeState()
{
    return std::make_shared<VTQOptimizeState>();
}

bool VTQPDFDocument::GetOptimizeOptions(OPT_OPTIMIZE& options) const
{
    if (!m_document)
        return false;
    options = m_optimizeState->options;
    return true;
}

bool VTQPDFDocument::SetOptimizeOptions(const OPT_OPTIMIZE& options)
{
    if (!m_document)
        return false;
    m_optimizeState->options = options;
    return true;
}

void VTQPDFDocument::CancelOptimize()
{
    m_optimizeState->options.canceled.store(true);
}

namespace {

struct MemorySink {
    FPDF_FILEWRITE base;
    std::string* bytes;
};

int appendToString(FPDF_FILEWRITE* self, const void* data, unsigned long size)
{
    try {
        reinterpret_cast<MemorySink*>(self)->bytes->append(static_cast<const char*>(data), size);
    } catch (...) {
        return 0;
    }
    return 1;
}

}  // namespace

// The document as bytes a second document can be opened from: the file it was read from when
// nothing changed since, else a full rewrite that keeps its security.
bool VTQPDFDocument::snapshot(std::string& bytes)
{
    fz_context* ctx = vtq::ctx();
    bytes.clear();
    if (!ctx || !m_document)
        return false;
    if (!m_created && !isDirty() && m_sourceBytes.empty()) {
        // Read straight into the copy's bytes: the file is held in memory once.
        volatile bool ok = true;
        constexpr size_t kBlock = 1 << 20;
        volatile bool seeked = false;
        fz_try(ctx) {
            fz_seek(ctx, m_document->file, 0, SEEK_SET);
            seeked = true;
        }
        fz_catch(ctx) {
            seeked = false;
        }
        ok = seeked;
        while (ok) {
            const size_t at = bytes.size();
            try {
                bytes.resize(at + kBlock);
            } catch (...) {
                ok = false;
                break;
            }
            volatile size_t n = 0;
            fz_try(ctx) {
                n = fz_read(ctx, m_document->file, reinterpret_cast<unsigned char*>(bytes.data() + at), kBlock);
            }
            fz_catch(ctx) {
                ok = false;
            }
            bytes.resize(at + (ok ? n : 0));
            if (n == 0)
                break;
        }
        if (ok && !bytes.empty())
            return true;
        bytes.clear();
    }
    MemorySink sink{};
    sink.base.version = 1;
    sink.base.WriteBlock = appendToString;
    sink.bytes = &bytes;
    VTQPDFCreator creator(m_document, &sink.base);
    creator.SetSourceSecurity(m_sourceSecurity);
    return creator.Create(0);
}

bool VTQPDFDocument::OptimizeSaveAsCopy(FPDF_FILEWRITE* sink, int)
{
    return optimizeInto(sink);
}

bool VTQPDFDocument::optimizeInto(FPDF_FILEWRITE* sink)
{
    fz_context* ctx = vtq::ctx();
    m_optimizeState->sourceKept = false;
    if (!sink || !m_document || !ctx)
        return false;
    // A document read through a file-access record and not changed since is copied from the
    // bytes it holds already.
    std::string bytes;
    const bool clean = !m_created && !m_sourceBytes.empty() && !isDirty();
    if (!clean && !snapshot(bytes))
        return false;
    const std::string* const volatile source = clean ? &m_sourceBytes : &bytes;
    pdf_document* volatile copy = nullptr;
    fz_stream* volatile stream = nullptr;
    fz_try(ctx) {
        stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(source->data()), source->size());
        copy = pdf_open_document_with_stream(ctx, stream);
        if (pdf_needs_password(ctx, copy) && !pdf_authenticate_password(ctx, copy, m_password.c_str()))
            fz_throw(ctx, FZ_ERROR_GENERIC, "the copy does not open with the document's password");
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        pdf_drop_document(ctx, copy);
        return false;
    }
    // The optimised file is a complete one: it carries no signature of the bytes it came from.
    if (!VTQApplyEntryEdits(ctx, copy, VTQSignatureValueEdits(ctx, copy))) {
        pdf_drop_document(ctx, copy);
        return false;
    }
    OPT_OPTIMIZE& options = m_optimizeState->options;
    // One working state for the run and the write: it knows which objects the source packed.
    Optimize run(copy);
    configure(run, &options);
    run.Optimizing();
    // A cancelled run is not saved: its result is neither the document nor what was asked for.
    bool ok = !options.canceled.load();
    std::string out;
    if (ok) {
        // Written to memory first, so that a sink gets either the whole file or nothing, and so
        // that it can be weighed against the source.
        MemorySink memory{};
        memory.base.version = 1;
        memory.base.WriteBlock = appendToString;
        memory.bytes = &out;
        ok = writePlanned(copy, &memory.base, run, 2) && !options.canceled.load();
    }
    pdf_drop_document(ctx, copy);
    if (!ok)
        return false;
    // An optimised file is never larger than what it was made from: the source bytes go out
    // instead, and the state says so.
    const std::string* written = &out;
    if (out.size() > source->size()) {
        written = source;
        m_optimizeState->sourceKept = true;
    }
    constexpr size_t kBlock = 1 << 20;
    for (size_t at = 0; ok && at < written->size(); at += kBlock) {
        const size_t n = std::min(kBlock, written->size() - at);
        ok = sink->WriteBlock && sink->WriteBlock(sink, written->data() + at, static_cast<unsigned long>(n)) != 0;
    }
    return ok;
}

bool VTQPDFDocument::OptimizeKeptSource() const
{
    return m_optimizeState->sourceKept;
}

bool VTQPDFDocument::OptimizeSaveAsCopy(const char* path, int unused)
{
    if (!path || !*path || !m_document || !vtq::ctx())
        return false;
    const std::string target = path;
    (void)unused;
    // The temporary file is the whole-or-nothing here: it replaces the target only when complete.
    const bool written = VTQReplaceFile(target, [&](FPDF_FILEWRITE* sink) {
        return optimizeInto(sink) && !m_optimizeState->options.canceled.load();
    });
    if (!written)
        return false;
    const std::string* source = SourcePath(this);
    struct stat a {}, b {};
    if (source && stat(source->c_str(), &a) == 0 && stat(target.c_str(), &b) == 0 && a.st_ino == b.st_ino &&
        a.st_dev == b.st_dev)
        m_sourceReplaced = true;
    return true;
}
