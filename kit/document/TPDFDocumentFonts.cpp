// The document's font list, read from the engine's font inventory.

#include "document/TPDFDocument.h"

#include "platform/MainQueue.h"
#include "queues/CTaskQueueManager.h"

#include "core/analysis/VTQPDFInventory.h"
#include "core/document/VTQPDFDocument.h"

namespace {

// Engine queue. The inventory visits every object once, by number, and does not follow
// references from one font to another, so a cycle in the file cannot hold it.
std::vector<TPDFFontSubsetInfo> readFonts(VTQPDFDocument* engine)
{
    std::vector<TPDFFontSubsetInfo> fonts;
    if (!engine)
        return fonts;
    VTQPDFInventory inventory(engine);
    if (!inventory.InitFontInfo())
        return fonts;
    fonts.reserve(inventory.fontInfos.size());
    for (const VTQPDFInventory::VTQFontInfo& info : inventory.fontInfos) {
        if (info.m_fontname.empty())
            continue;
        TPDFFontSubsetInfo font;
        font.fontName = QString::fromStdString(info.m_fontname);
        font.isEmmbeded = info.m_isemmbeded;
        font.fontType = QString::fromStdString(info.m_fonttype);
        font.fontEncoding = QString::fromStdString(info.m_encoding);
        font.fontTrueName = QString::fromStdString(info.m_truefont);
        fonts.push_back(std::move(font));
    }
    return fonts;
}

}  // namespace

std::vector<TPDFFontSubsetInfo> TPDFDocument::getSubsetFontInfos() const
{
    std::vector<TPDFFontSubsetInfo> fonts;
    if (!m_document)
        return fonts;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] { fonts = readFonts(m_document); });
    return fonts;
}

void TPDFDocument::getSubsetFontInfosInBackground(std::function<void(std::vector<TPDFFontSubsetInfo> fonts)> completion) const
{
    if (!completion)
        return;
    if (!m_document) {
        orlo::MainQueue::async([completion] { completion({}); });
        return;
    }
    std::shared_ptr<const TPDFDocument> self = shared_from_this();
    CTaskQueueManager::sharedManager()->submitAsyncTask([self, completion]() mutable {
        std::vector<TPDFFontSubsetInfo> fonts = readFonts(self->m_document);
        // The document is let go on the main thread, where it was made.
        orlo::MainQueue::async(
            [self = std::move(self), fonts = std::move(fonts), completion]() mutable { completion(std::move(fonts)); });
    });
}
