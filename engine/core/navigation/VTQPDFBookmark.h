#pragma once

#include "core/navigation/ObjectRef.h"

#include <optional>
#include <string>

class VTQPDFDocument;

// A handle on one page bookmark: an outline item below the hidden "Bookmarks" item, with a
// destination to its page, a label and a date. Copies share the item.
class VTQPDFBookmark {
public:
    VTQPDFBookmark() = default;
    explicit VTQPDFBookmark(pdf_obj* item);

    bool IsValid() const { return static_cast<bool>(m_item); }
    pdf_obj* GetDict() const { return m_item.get(); }

    int GetPageIndex(VTQPDFDocument* doc) const;
    // Points the bookmark at another page; nothing changes when there is no such page.
    void SetPageIndex(VTQPDFDocument* doc, int pageIndex);

    unsigned long GetTitle(void* buffer, unsigned long length) const;
    void SetTitle(unsigned short* title, int length);

    // Empty when the bookmark has no date; nothing for an empty handle.
    std::optional<std::string> GetDate() const;
    void SetDate(const char* date);

private:
    vtq::nav::ObjectRef m_item;
};
