/*
 * Puts a Bates engine object into the slot its header/footer base class works on, so the inherited
 * accessors serve Bates texts, and writes it with the Bates call.
 */
#include "marks/TPDFBates.h"

#include "document/TPDFDocument.h"
#include "marks/TPDFMarkSupport.h"

#include "core/marks/VTQPDFBates.h"

using tpdf::marks::onEngine;

namespace {

// The unchecked dereference relies on the constructor storing only a VTQPDFBates in
// m_headerFooter.
VTQPDFBates& engineBates(VTQPDFHeaderFooter& headerFooter) { return *headerFooter.AsBates(); }

}  // namespace

TPDFBates::TPDFBates(const std::shared_ptr<TPDFDocument>& document) : TPDFHeaderFooter(document, BatesKind{})
{
    if (!document || !document->document())
        return;
    onEngine([&] {
        auto bates = std::make_unique<VTQPDFBates>(document->document());
        m_hasMark = bates->Load();
        bates->useBatesTokens = 1;
        m_headerFooter = std::move(bates);
    });
}

void TPDFBates::update()
{
    if (!m_headerFooter)
        return;
    onEngine([&] {
        takeOffEveryPage();
        engineBates(*m_headerFooter).CreateBates();
    });
    m_document->refreshPageData();
}
