#pragma once

#include "KitTestHelpers.h"

#include "document/TPDFDocument.h"
#include "editing/model/TPDFEditArea.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextArea.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editingtest {

inline void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// Two pages of 300 x 400 points, each with one line of Helvetica text; the second page may be
// turned.
inline std::filesystem::path twoPageFile(const orlo::test::FixtureFolder& folder, const std::string& name = "two.pdf",
                                         int secondRotation = 0)
{
    std::vector<std::string> pages;
    for (int i = 1; i <= 2; ++i) {
        std::string page = "%%MediaBox 0 0 300 400\n";
        if (i == 2 && secondRotation)
            page += "%%Rotate " + std::to_string(secondRotation) + "\n";
        page += "%%Font F1 Helvetica\nBT /F1 20 Tf 40 300 Td (Original words " + std::to_string(i) + ") Tj ET\n";
        pages.push_back(page);
    }
    return folder.makePdfFromPages(name, pages);
}

inline int areaCount(const std::shared_ptr<TPDFPage>& page)
{
    int count = -1;
    onEngine([&] { count = page->editPage() ? page->editPage()->EditAreaCount() : -1; });
    return count;
}

// A fresh wrapper of the page's area at the index; none when there is none.
inline std::shared_ptr<TPDFEditArea> areaAt(const std::shared_ptr<TPDFPage>& page, int index)
{
    VTQPDFEditArea* area = nullptr;
    onEngine([&] { area = page->editPage() ? page->editPage()->GetEditArea(index) : nullptr; });
    return TPDFEditArea::wrap(page, area);
}

// Types the text at the start of the page's first text area, with undo.
inline bool typeAtStart(const std::shared_ptr<TPDFPage>& page, const char* text)
{
    bool typed = false;
    onEngine([&] {
        VTQPDFEditArea* area = page->editPage() ? page->editPage()->GetEditArea(0) : nullptr;
        if (!area || !area->IsTextArea())
            return;
        VTQPDFEditTextArea* textArea = area->AsTextArea();
        textArea->InsertText(textArea->GetBeginCharPlace().place, text, 1, true);
        typed = true;
    });
    if (typed)
        page->setIsEdited(true);
    return typed;
}

// The text of each page of a file as poppler reads it, spaces and line ends folded.
inline std::vector<std::string> fileTexts(const std::filesystem::path& file)
{
    const auto result = orlo::test::runTool({"pdftotext", file.string(), "-"});
    std::vector<std::string> pages(1);
    for (char c : result.output) {
        if (c == '\f')
            pages.emplace_back();
        else
            pages.back() += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return pages;
}

}  // namespace editingtest
