/*
 * Draws two documents over each other with VTQPDFCompareDrawings and hands the drawing back as a
 * new document. Both create methods end in make, which builds the comparer on the engine queue.
 * The setters change the comparer's settings and return false when there is none; compare draws,
 * and comparisonDocument saves what was generated into memory and opens those bytes. In the
 * engine's names, Compare is the old side and Compared the new one.
 */
#include "compare/TPDFCompareOverlay.h"

#include "document/TPDFDocument.h"
#include "document/TPDFKitUtilities.h"
#include "marks/TPDFMarkSupport.h"

#include "core/compare/VTQPDFCompareDrawings.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQPDFDocument.h"

#include <QByteArray>

#include <algorithm>

using tpdf::marks::onEngine;

namespace {

// Gathers in memory what the engine saves. The engine knows only the FPDF_FILEWRITE base, so the
// callback casts back to reach bytes, and the sink must live until the save has ended.
struct ByteSink : FPDF_FILEWRITE {
    QByteArray bytes;
    ByteSink()
    {
        WriteBlock = [](FPDF_FILEWRITE* self, const void* data, unsigned long size) {
            static_cast<ByteSink*>(self)->bytes.append(static_cast<const char*>(data), qsizetype(size));
            // A non-zero return tells the writer that the block was taken.
            return 1;
        };
    }
};

// Alpha is dropped, as the opacities have setters of their own. Callers must refuse an invalid
// colour first, as both stroke colour setters do.
_VTQ_COLOR engineColor(const QColor& color)
{
    uint32_t rgb[3];
    tpdf::marks::deviceRGB255(color, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

}  // namespace

// oldPages alone decides which constructor is used, and newPages is then read without a test of
// its own, so pass both pointers or neither.
std::shared_ptr<TPDFCompareOverlay> TPDFCompareOverlay::make(const std::shared_ptr<TPDFDocument>& oldDocument,
                                                             const std::shared_ptr<TPDFDocument>& newDocument,
                                                             const QByteArray* oldPages, const QByteArray* newPages)
{
    if (!oldDocument || !newDocument || !oldDocument->document() || !newDocument->document())
        return nullptr;
    std::shared_ptr<TPDFCompareOverlay> overlay(new TPDFCompareOverlay);
    overlay->m_oldDocument = oldDocument;
    overlay->m_newDocument = newDocument;
    onEngine([&] {
        overlay->m_compare =
            oldPages ? std::make_unique<VTQPDFCompareDrawings>(oldDocument->document(), newDocument->document(),
                                                               oldPages->constData(), newPages->constData())
                     : std::make_unique<VTQPDFCompareDrawings>(oldDocument->document(), newDocument->document());
        overlay->m_compare->recolorFill = 1;
    });
    return overlay;
}

std::shared_ptr<TPDFCompareOverlay> TPDFCompareOverlay::create(const std::shared_ptr<TPDFDocument>& oldDocument,
                                                               const std::shared_ptr<TPDFDocument>& newDocument)
{
    return make(oldDocument, newDocument, nullptr, nullptr);
}

std::shared_ptr<TPDFCompareOverlay> TPDFCompareOverlay::create(const std::shared_ptr<TPDFDocument>& oldDocument,
                                                               const std::optional<QString>& oldPageRange,
                                                               const std::shared_ptr<TPDFDocument>& newDocument,
                                                               const std::optional<QString>& newPageRange)
{
    // Only a missing range is refused here; an empty string is passed on to the engine as it is.
    if (!oldPageRange || !newPageRange)
        return nullptr;
    const QByteArray oldPages = nimbraKit_UTF8String(*oldPageRange);
    const QByteArray newPages = nimbraKit_UTF8String(*newPageRange);
    return make(oldDocument, newDocument, &oldPages, &newPages);
}

TPDFCompareOverlay::~TPDFCompareOverlay()
{
    // Done in the body, before the members go, so that both documents are still held while the
    // comparer is destroyed on the engine queue.
    if (m_compare)
        onEngine([&] { m_compare.reset(); });
}

bool TPDFCompareOverlay::compare()
{
    if (!m_compare)
        return false;
    bool drawn = false;
    onEngine([&] { drawn = m_compare->VTQCompareContent(); });
    return drawn;
}

bool TPDFCompareOverlay::setOldDocumentStrokeColor(const QColor& color)
{
    if (!m_compare || !color.isValid())
        return false;
    const _VTQ_COLOR c = engineColor(color);
    return m_compare->setColorCompare(&c);
}

bool TPDFCompareOverlay::setNewDocumentStrokeColor(const QColor& color)
{
    if (!m_compare || !color.isValid())
        return false;
    const _VTQ_COLOR c = engineColor(color);
    return m_compare->setColorCompared(&c);
}

bool TPDFCompareOverlay::setOldDocumentStrokeOpacity(double opacity)
{
    if (!m_compare)
        return false;
    // No range is applied: the value is only narrowed to float, and true means no more than that
    // there is a comparer to hold it.
    m_compare->strokeOpacityCompare = float(opacity);
    return true;
}

bool TPDFCompareOverlay::setNewDocumentStrokeOpacity(double opacity)
{
    if (!m_compare)
        return false;
    m_compare->strokeOpacityCompared = float(opacity);
    return true;
}

bool TPDFCompareOverlay::setOldDocumentFillOpacity(double opacity)
{
    if (!m_compare)
        return false;
    m_compare->fillOpacityCompare = float(opacity);
    return true;
}

bool TPDFCompareOverlay::setNewDocumentFillOpacity(double opacity)
{
    if (!m_compare)
        return false;
    m_compare->fillOpacityCompared = float(opacity);
    return true;
}

bool TPDFCompareOverlay::setNoFill(bool noFill)
{
    if (!m_compare)
        return false;
    m_compare->noFill = noFill ? 1 : 0;
    return true;
}

bool TPDFCompareOverlay::setBlendMod(int blendMode)
{
    if (!m_compare)
        return false;
    // The cast turns a negative index into a large one: -1 becomes 4294967295, which falls under
    // the case above 15.
    m_compare->blendMode = uint32_t(blendMode);
    return true;
}

std::shared_ptr<TPDFDocument> TPDFCompareOverlay::comparisonDocument()
{
    // docGenerate is the engine's drawn document; without one there is nothing to save.
    if (!m_compare || !m_compare->docGenerate)
        return nullptr;
    ByteSink sink;
    bool written = false;
    onEngine([&] { written = m_compare->docGenerate->SaveAsCopy(&sink, VTQPDFDocumentSaveFull, 1); });
    if (!written || sink.bytes.isEmpty())
        return nullptr;
    // The document reads a private copy of its own, kept while it is open, so no name in a
    // shared folder is used and nothing is deleted under an open file.
    auto document = TPDFDocument::createWithData(sink.bytes);
    // createWithData can give an object that failed to open, so its error and its engine document
    // are tested before it is handed out.
    if (!document || document->error() || !document->document())
        return nullptr;
    return document;
}

QString TPDFCompareOverlay::randomString() { return TPDFDocument::randomString(); }
