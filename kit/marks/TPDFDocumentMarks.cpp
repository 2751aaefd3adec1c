/*
 * Lists, adds, removes and updates a document's watermarks and hands out its background,
 * header/footer and Bates objects. Engine work runs as one task on the engine queue, and page data
 * is refreshed afterwards on the calling side. Header/footer and Bates objects are shared among
 * their users through a list of weak references, while watermarks and backgrounds are made new at
 * each call.
 */
#include "marks/TPDFDocumentMarks.h"

#include "document/TPDFDocument.h"
#include "marks/TPDFBackground.h"
#include "marks/TPDFBates.h"
#include "marks/TPDFHeaderFooter.h"
#include "marks/TPDFMarkSupport.h"
#include "marks/TPDFWatermark.h"

#include "core/marks/VTQPDFWatermark.h"

#include <map>
#include <mutex>

using tpdf::marks::onEngine;

namespace {

// Both sides need a live engine object, as the callers dereference them without further tests.
bool usable(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<TPDFWatermark>& watermark)
{
    return document && document->document() && watermark && watermark->watermark();
}

// One object of each kind per document, held by its users; a document that is gone, or an
// object nobody holds, drops out of the list.
template <class Mark>
std::shared_ptr<Mark> sharedMark(const std::shared_ptr<TPDFDocument>& document)
{
    static std::mutex mutex;
    // Each Mark type has its own mutex and map. Weak references keep neither the document nor the
    // mark alive.
    static std::map<const TPDFDocument*, std::pair<std::weak_ptr<TPDFDocument>, std::weak_ptr<Mark>>> marks;
    if (!document)
        return nullptr;
    std::lock_guard lock(mutex);
    // The keys are bare addresses, and a new document may get the address of one that is gone.
    // Sweeping before the lookup keeps it from finding the old entry.
    for (auto it = marks.begin(); it != marks.end();)
        it = it->second.first.expired() || it->second.second.expired() ? marks.erase(it) : std::next(it);
    auto& entry = marks[document.get()];
    if (auto mark = entry.second.lock())
        return mark;
    // Made under the lock, so two threads asking at once for the same document get the same
    // object.
    auto mark = std::make_shared<Mark>(document);
    entry = {document, mark};
    return mark;
}

}  // namespace

namespace TPDFDocumentMarks {

std::optional<std::vector<std::shared_ptr<TPDFWatermark>>> watermarks(const std::shared_ptr<TPDFDocument>& document)
{
    if (!document || !document->document())
        return std::nullopt;
    std::vector<std::shared_ptr<TPDFWatermark>> list;
    // Counted and read in one task, so that no change comes between the count and the reads.
    onEngine([&] {
        const int count = VTQPDFWatermark::GetWatermarkCount(document->document());
        // The TPDFWatermark constructor submits a task of its own from inside this one, so the
        // queue has to accept nested synchronous tasks.
        for (int i = 0; i < count; ++i)
            list.push_back(std::make_shared<TPDFWatermark>(document, i));
    });
    if (list.empty())
        return std::nullopt;
    return list;
}

bool addWatermark(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<TPDFWatermark>& watermark)
{
    if (!usable(document, watermark))
        return false;
    bool added = false;
    onEngine([&] { added = watermark->watermark()->Create() != 0; });
    // A failed stamp leaves the page data alone and is reported as false.
    if (added)
        document->refreshPageData();
    return added;
}

bool removeWatermark(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<TPDFWatermark>& watermark)
{
    if (!usable(document, watermark))
        return false;
    onEngine([&] { watermark->watermark()->Clear(true); });
    document->refreshPageData();
    return true;
}

bool updateWatermark(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<TPDFWatermark>& watermark)
{
    if (!usable(document, watermark))
        return false;
    // Both steps share one task, because the picture must be in hand before Update() takes the old
    // mark apart.
    onEngine([&] {
        // A picture read from the file is kept before its pieces go.
        watermark->keepLoadedPicture();
        watermark->watermark()->Update();
    });
    document->refreshPageData();
    return true;
}

std::shared_ptr<TPDFBackground> background(const std::shared_ptr<TPDFDocument>& document)
{
    return document ? std::make_shared<TPDFBackground>(document) : nullptr;
}

std::shared_ptr<TPDFHeaderFooter> headerFooter(const std::shared_ptr<TPDFDocument>& document)
{
    return sharedMark<TPDFHeaderFooter>(document);
}

std::shared_ptr<TPDFBates> bates(const std::shared_ptr<TPDFDocument>& document)
{
    return sharedMark<TPDFBates>(document);
}

}  // namespace TPDFDocumentMarks
