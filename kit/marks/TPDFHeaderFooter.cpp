/*
 * Edits a document's header and footer through an engine object with six text slots and writes it
 * to the pages on demand. The constructor loads it on the engine queue; accessors then change only
 * the object in memory. update() clears the mark from every page and writes it again in one task,
 * then has the document refresh its page data. The engine pointer and the loaded flag are shared
 * with the Bates subclass, which fills them itself and overrides update().
 */
#include "marks/TPDFHeaderFooter.h"

#include "document/TPDFDocument.h"
#include "document/TPDFKitUtilities.h"
#include "marks/TPDFMarkSupport.h"

#include "core/marks/VTQPDFHeaderFooter.h"

#include <algorithm>
#include <climits>

using tpdf::marks::onEngine;

TPDFHeaderFooter::TPDFHeaderFooter(const std::shared_ptr<TPDFDocument>& document) : m_document(document)
{
    if (!document || !document->document())
        return;
    onEngine([&] {
        m_headerFooter = std::make_unique<VTQPDFHeaderFooter>(document->document());
        m_hasMark = m_headerFooter->Load();
    });
    // Page tokens are expanded in the header/footer's own syntax.
    m_headerFooter->singleTokenFormat = 0;
}

// Leaves m_headerFooter null, so that the subclass can put its own kind of engine object there
// without a plain one being loaded first.
TPDFHeaderFooter::TPDFHeaderFooter(const std::shared_ptr<TPDFDocument>& document, BatesKind) : m_document(document)
{
}

TPDFHeaderFooter::~TPDFHeaderFooter()
{
    // The engine object is destroyed on the engine queue, where it was also made.
    if (m_headerFooter)
        onEngine([&] { m_headerFooter.reset(); });
}

std::optional<QString> TPDFHeaderFooter::pageString() const
{
    return m_headerFooter ? tpdf::marks::engineText(m_headerFooter->GetPages()) : std::nullopt;
}

void TPDFHeaderFooter::setPageString(const std::optional<QString>& pages)
{
    if (m_headerFooter && pages)
        m_headerFooter->SetPages(nimbraKit_UTF8String(*pages).constData());
}

TPDFEdgeInsets TPDFHeaderFooter::margin() const
{
    if (!m_headerFooter)
        return {};
    const VTQPDFHeaderFooter& h = *m_headerFooter;
    // The insets run top, left, bottom, right, but SetMargin() takes left, bottom, right, top.
    // Insets of 10, 20, 30, 40 therefore go in as 20, 30, 40, 10.
    return {h.marginTop, h.marginLeft, h.marginBottom, h.marginRight};
}

void TPDFHeaderFooter::setMargin(const TPDFEdgeInsets& margin)
{
    if (m_headerFooter)
        m_headerFooter->SetMargin(float(margin.left), float(margin.bottom), float(margin.right), float(margin.top));
}

std::optional<QString> TPDFHeaderFooter::textAtIndex(int index) const
{
    // slotInRange() also tests the engine object, so the array access needs no other check. An
    // empty slot reads as no text.
    return slotInRange(index) ? tpdf::marks::engineText(m_headerFooter->texts[index].Text(), true) : std::nullopt;
}

void TPDFHeaderFooter::setText(const std::optional<QString>& text, int index)
{
    // No value leaves the slot as it is; an empty string is passed on and replaces the text.
    if (slotInRange(index) && text)
        m_headerFooter->texts[index].SetText(nimbraKit_UTF8String(*text).constData());
}

std::optional<QColor> TPDFHeaderFooter::textColorAtIndex(int index) const
{
    if (!slotInRange(index))
        return std::nullopt;
    float r = 0, g = 0, b = 0;
    m_headerFooter->texts[index].TextRGBColor(&r, &g, &b);
    return QColor::fromRgbF(r, g, b, 1.0f);
}

void TPDFHeaderFooter::setTextColor(const QColor& color, int index)
{
    if (!slotInRange(index) || !color.isValid())
        return;
    float rgb[3];
    // Only red, green and blue are passed on; alpha is dropped.
    tpdf::marks::deviceRGB(color, rgb);
    m_headerFooter->texts[index].SetTextRGBColor(rgb[0], rgb[1], rgb[2]);
}

double TPDFHeaderFooter::fontSizeAtIndex(int index) const
{
    return slotInRange(index) ? m_headerFooter->texts[index].FontSize() : 0;
}

void TPDFHeaderFooter::setFontSize(double size, int index)
{
    if (slotInRange(index))
        m_headerFooter->texts[index].SetFontSize(float(size));
}

std::optional<QString> TPDFHeaderFooter::fontNameAtIndex(int index) const
{
    return slotInRange(index) ? tpdf::marks::engineText(m_headerFooter->texts[index].FontName(), true)
                              : std::nullopt;
}

void TPDFHeaderFooter::setFontName(const std::optional<QString>& name, int index)
{
    if (!slotInRange(index))
        return;
    // Unlike setText(), no value is passed on here, as a null name.
    m_headerFooter->texts[index].SetFontName(name ? nimbraKit_UTF8String(*name).constData() : nullptr);
}

int64_t TPDFHeaderFooter::pageOffset() const
{
    return m_headerFooter ? m_headerFooter->pageOffset : 0;
}

void TPDFHeaderFooter::setPageOffset(int64_t offset)
{
    // The engine field has 32 bits, so larger offsets stop at its limits instead of wrapping:
    // 3000000000 becomes 2147483647.
    if (m_headerFooter)
        m_headerFooter->pageOffset = int32_t(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX));
}

void TPDFHeaderFooter::update()
{
    if (!m_headerFooter)
        return;
    // Clearing and writing share one task, so no other engine task sees the pages without the
    // mark.
    onEngine([&] {
        takeOffEveryPage();
        m_headerFooter->Create();
    });
    m_document->refreshPageData();
}

void TPDFHeaderFooter::takeOffEveryPage()
{
    // The engine clears only a mark it loaded; the document keeps one, so whatever mark of this
    // kind is on any page goes, also one this object wrote itself or one outside its page string.
    m_headerFooter->loaded = 1;
    // Call this inside an engine task; update() here and in the Bates subclass both do.
    m_headerFooter->Clear(true);
}

void TPDFHeaderFooter::reload()
{
    if (!m_headerFooter)
        return;
    // Sets m_hasMark from the file again, as the constructor did.
    onEngine([&] { m_hasMark = m_headerFooter->Load(); });
    m_document->setIsNewModified(true);
}

bool TPDFHeaderFooter::clear()
{
    if (!m_headerFooter)
        return false;
    bool removed = false;
    onEngine([&] {
        // Clear() works on a loaded mark, so the file is read first; takeOffEveryPage() sets the
        // loaded flag by hand instead.
        m_headerFooter->Load();
        removed = m_headerFooter->Clear(true);
    });
    if (removed)
        m_document->refreshPageData();
    return removed;
}
