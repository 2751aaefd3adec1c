/*
 * Reads and changes one bookmark item of the outline tree. Page lookup and title go through a
 * temporary VTQPDFOutline built on the same dictionary, so those rules live in one place, while
 * the destination and the date are written here directly. The only state is the reference to the
 * item, so changes land in the dictionary that all copies share.
 */
#include "core/navigation/VTQPDFBookmark.h"

#include "core/annots/VTQPrivateKeys.h"
#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQNavigationHelpers.h"
#include "core/navigation/VTQPDFOutline.h"
#include "core/navigation/VTQPDFOutlineTree.h"

#include <cstring>

using vtq::nav::guarded;

namespace {
// Looked up as a plain string with pdf_dict_gets and pdf_dict_puts_drop, not as a PDF_NAME
// constant.
constexpr const char* kDateKey = vtq::keys::kBookmarkTime;
}

VTQPDFBookmark::VTQPDFBookmark(pdf_obj* item) : m_item(item) {}

int VTQPDFBookmark::GetPageIndex(VTQPDFDocument* doc) const
{
    if (!doc || !m_item)
        return -1;
    const VTQPDFDestination dest = VTQPDFOutline(m_item.get(), 0).GetDestination(doc);
    return dest.IsValid() ? dest.GetPageIndex(doc) : -1;
}

void VTQPDFBookmark::SetPageIndex(VTQPDFDocument* doc, int pageIndex)
{
    if (!doc || !m_item)
        return;
    pdf_document* pdf = doc->GetDocument();
    // Made before the item is touched, so an index without a page leaves the old destination in
    // place.
    pdf_obj* volatile page = vtq::nav::newPageReference(pdf, pageIndex);
    if (!page)
        return;
    pdf_obj* item = m_item.get();
    guarded([&](fz_context* ctx) {
        // Replaces any earlier /Dest with [page /Fit]. The item owns the new array, so only the
        // page reference is released below.
        pdf_obj* dest = pdf_dict_put_array(ctx, item, PDF_NAME(Dest), 2);
        pdf_array_push(ctx, dest, page);
        pdf_array_push(ctx, dest, PDF_NAME(Fit));
    });
    pdf_drop_obj(vtq::ctx(), page);
}

unsigned long VTQPDFBookmark::GetTitle(void* buffer, unsigned long length) const
{
    return VTQPDFOutline(m_item.get(), 0).GetTitle(buffer, length);
}

void VTQPDFBookmark::SetTitle(unsigned short* title, int length)
{
    VTQPDFOutline(m_item.get(), 0).SetTitle(title, length);
}

std::optional<std::string> VTQPDFBookmark::GetDate() const
{
    if (!m_item)
        return std::nullopt;
    pdf_obj* date = nullptr;
    pdf_obj* item = m_item.get();
    guarded([&](fz_context* ctx) {
        pdf_obj* d = pdf_dict_gets(ctx, item, kDateKey);
        // A value of another type counts as no date.
        if (pdf_is_string(ctx, d))
            date = d;
    });
    return vtq::nav::bytesOf(date);
}

void VTQPDFBookmark::SetDate(const char* date)
{
    if (!m_item || !date)
        return;
    pdf_obj* item = m_item.get();
    guarded([&](fz_context* ctx) {
        // The text is stored unchecked up to its first zero byte. The dictionary takes over the
        // new string, so nothing is left to drop.
        pdf_dict_puts_drop(ctx, item, kDateKey, pdf_new_string(ctx, date, std::strlen(date)));
    });
}
