/*
 * Compares page pairs of two documents through one VTQPDFCompare and can save both versions as a
 * single comparison file. create builds the comparer from the two engine documents and holds both
 * kit documents, so that they outlive it. compare runs one pair, and comparePages calls it pair by
 * pair. The colour and opacity setters write separate parts of the same three engine colours. The
 * comparer is built, run and destroyed through onEngine.
 */
#include "compare/TPDFCompareContent.h"

#include "compare/TPDFCompareResults.h"
#include "document/TPDFDocument.h"
#include "document/TPDFKitUtilities.h"
#include "marks/TPDFMarkSupport.h"

#include "core/compare/VTQPDFCompare.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQReplaceFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using tpdf::marks::onEngine;

namespace {

void storeColor(vtqpdfcompare::_res_color& target, const QColor& color)
{
    // An invalid colour leaves the stored one as it was. Alpha is not touched here, so colour and
    // opacity can be set in either order.
    if (!color.isValid())
        return;
    uint32_t rgb[3];
    tpdf::marks::deviceRGB255(color, rgb);
    target.red = rgb[0];
    target.green = rgb[1];
    target.blue = rgb[2];
}

void storeOpacity(vtqpdfcompare::_res_color& target, double opacity)
{
    // Truncated first, as the engine's byte is: -0.001 still comes to 0.
    const double scaled = std::trunc(opacity * 255);
    // 0.5 scales to 127.5, is cut to 127 and stored; 1 scales to 255, fails the 254 test and takes
    // the fallback, which is 255 too. NaN fails the tests and also ends as 255.
    target.alpha = scaled >= 0 && scaled <= 254 ? uint32_t(scaled) : 255;
}

}  // namespace

std::shared_ptr<TPDFCompareContent> TPDFCompareContent::create(const std::shared_ptr<TPDFDocument>& oldDocument,
                                                               const std::shared_ptr<TPDFDocument>& newDocument)
{
    if (!oldDocument || !newDocument || !oldDocument->document() || !newDocument->document())
        return nullptr;
    std::shared_ptr<TPDFCompareContent> content(new TPDFCompareContent);
    content->m_oldDocument = oldDocument;
    content->m_newDocument = newDocument;
    onEngine([&] {
        content->m_compare = std::make_unique<VTQPDFCompare>(oldDocument->document(), newDocument->document());
    });
    return content;
}

TPDFCompareContent::~TPDFCompareContent()
{
    // Reset here rather than left to the member, so that the comparer goes on the engine queue
    // while both documents are still held.
    if (m_compare)
        onEngine([&] { m_compare.reset(); });
}

std::shared_ptr<TPDFCompareResults> TPDFCompareContent::compare(int oldPageIndex, int newPageIndex, unsigned type,
                                                                bool isDrawHighlight)
{
    if (!m_compare)
        return nullptr;
    std::shared_ptr<TPDFCompareResults> results;
    onEngine([&] {
        results = std::make_shared<TPDFCompareResults>(
            m_compare->doCompare(oldPageIndex, newPageIndex, type, isDrawHighlight));
    });
    // Both are marked even when the pair showed no difference, as the results are not looked at.
    if (isDrawHighlight) {
        m_oldDocument->setIsNewModified(true);
        m_newDocument->setIsNewModified(true);
    }
    return results;
}

std::vector<std::shared_ptr<TPDFCompareResults>> TPDFCompareContent::comparePages(
    const std::vector<std::pair<int, int>>& pairs, unsigned type, bool isDrawHighlight, const std::atomic<bool>* cancel)
{
    std::vector<std::shared_ptr<TPDFCompareResults>> list;
    for (const auto& [oldIndex, newIndex] : pairs) {
        // A pair that has begun is finished: a cancel set during the third of five pairs still
        // gives three results.
        if (cancel && cancel->load())
            break;
        if (auto results = compare(oldIndex, newIndex, type, isDrawHighlight))
            list.push_back(std::move(results));
    }
    return list;
}

void TPDFCompareContent::setReplaceColor(const QColor& color)
{
    if (m_compare)
        storeColor(m_compare->replaceColor, color);
}

void TPDFCompareContent::setInsertColor(const QColor& color)
{
    if (m_compare)
        storeColor(m_compare->insertColor, color);
}

void TPDFCompareContent::setDeleteColor(const QColor& color)
{
    if (m_compare)
        storeColor(m_compare->deleteColor, color);
}

void TPDFCompareContent::setReplaceOpacity(double opacity)
{
    if (m_compare)
        storeOpacity(m_compare->replaceColor, opacity);
}

void TPDFCompareContent::setInsertOpacity(double opacity)
{
    if (m_compare)
        storeOpacity(m_compare->insertColor, opacity);
}

void TPDFCompareContent::setDeleteOpacity(double opacity)
{
    if (m_compare)
        storeOpacity(m_compare->deleteColor, opacity);
}

bool TPDFCompareContent::saveAsComparisonDocumentWithFilePath(const QString& path)
{
    if (!m_compare || path.isEmpty())
        return false;
    // Links are resolved first, so that the rename replaces the file a link points to and not the
    // link. canonicalFilePath is empty for a file that does not exist yet; the given path is then
    // used, made absolute.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QByteArray target = QFile::encodeName(QFileInfo(resolved.isEmpty() ? path : resolved).absoluteFilePath());
    // Written into a temporary beside the target and renamed over it: a failed write leaves an
    // existing file as it was.
    return VTQReplaceFile(target.toStdString(), [&](FPDF_FILEWRITE* sink) {
        bool written = false;
        onEngine([&] { written = m_compare->generateNewDoc(sink); });
        return written;
    });
}
