/*
 * Opens a page of a PDF for editing, finds words in it, saves it and compares where words stand in
 * the saved files. openForEditing builds document, page and edit in that order, each on the one
 * before, and findWord turns a word into the character places that the editing calls take. Changes
 * are judged on a saved copy: save ends the edit and writes the whole file, and the word boxes
 * read back from it go to expectSamePlaces, wordBox or movedWordsOutside. CallbackLog stands apart
 * and counts what the editor reports through a callback record.
 */
#include "EditPageFixtures.h"

#include "EditFixtures.h"

#include "edit/VTQPDFEditTextBlock.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace orlo::test {

// Takes things down in the reverse order of openForEditing, since the edit was built on the page
// and the page on the document. A page that borrows another EditedPage's document has a null `doc`
// and must be destroyed before the owner of that document.
EditedPage::~EditedPage()
{
    edit.reset();
    page.reset();
    doc.reset();
}

// Looks through one section's text at a time, so a word split between two sections is not found.
// Each byte of `word` becomes one UTF-16 unit, which is right for ASCII only. `range` is left as
// it was when nothing is found.
VTQPDFEditTextArea* EditedPage::findWord(const std::string& word, VTQPDFEditCharRange& range, int occurrence) const
{
    const std::u16string wanted(word.begin(), word.end());
    for (int a = 0; a < edit->EditAreaCount(); ++a) {
        VTQPDFEditArea* base = edit->GetEditArea(a);
        if (!base || !base->IsTextArea())
            continue;
        VTQPDFEditTextArea* area = base->AsTextArea();
        VTQPDFEditTextBlock* block = area->GetTextBlock();
        for (int s = 0; s < block->CountSections(); ++s) {
            const VTQPDFEditTextSection& section = *block->GetSeciont(s);
            std::u16string text = section.GetAllText();
            size_t at = text.find(wanted);
            // `occurrence` is not reset between sections or areas, so it counts over the whole
            // page: with 1 and a single match in the first section, the first match of a later
            // section is the answer.
            while (at != std::u16string::npos && occurrence > 0) {
                at = text.find(wanted, at + 1);
                --occurrence;
            }
            if (at == std::u16string::npos)
                continue;
            auto placeAfter = [&](int c) {
                if (c < 0)
                    return VTQPDFEditCharPlace(s, 0, 0, -1);
                VTQPDFEditCharPlace p(s, 0, 0, c);
                section.UpdateCharPlace(p);
                return p;
            };
            // A four-letter word found at 6 covers characters 6 to 9 and gives the places after 5
            // and after 9; found at 0 it gives -1 and 3.
            range = VTQPDFEditCharRange(placeAfter((int)at - 1), placeAfter((int)(at + wanted.size()) - 1));
            return area;
        }
    }
    return nullptr;
}

std::vector<VTQPDFEditArea*> EditedPage::areas() const
{
    std::vector<VTQPDFEditArea*> list;
    for (int i = 0; i < edit->EditAreaCount(); ++i)
        list.push_back(edit->GetEditArea(i));
    return list;
}

std::set<int> objectsDefinedIn(const std::string& update)
{
    std::set<int> numbers;
    for (size_t at = update.find(" obj"); at != std::string::npos; at = update.find(" obj", at + 1)) {
        const size_t line = update.find_last_of("\r\n", at);
        const std::string head = update.substr(line == std::string::npos ? 0 : line + 1, at - (line == std::string::npos ? 0 : line + 1));
        int num = 0, gen = 0;
        char rest = 0;
        // Exactly two conversions mean that nothing follows the generation number: "12 0" gives 2,
        // while "12 0 x" gives 3 because %c takes the space.
        if (std::sscanf(head.c_str(), "%d %d%c", &num, &gen, &rest) == 2)
            numbers.insert(num);
    }
    return numbers;
}

bool EditedPage::save(const std::filesystem::path& path)
{
    // EndEdit leaves the history in place, so a test can save, undo and save again.
    edit->EndEdit();
    return doc->SaveAsCopy(path.c_str(), VTQPDFDocumentSaveFull, 0);
}

bool EditedPage::saveUndone(const std::filesystem::path& path)
{
    while (edit->CanUndo())
        edit->Undo();
    return save(path);
}

bool EditedPage::saveRedone(const std::filesystem::path& path)
{
    while (edit->CanRedo())
        edit->Redo();
    return save(path);
}

std::unique_ptr<EditedPage> openForEditing(const std::filesystem::path& path, int pageIndex, int editTypes)
{
    auto result = std::make_unique<EditedPage>();
    result->doc = std::make_unique<VTQPDFDocument>();
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_EQ(result->doc->LoadDocument(path.c_str(), nullptr), 0) << path;
    result->page = std::make_unique<VTQPDFPage>(result->doc.get(), pageIndex);
    result->page->ParseContent();
    result->edit = std::make_unique<VTQPDFEditPage>(result->page.get());
    result->edit->BeginEdit(editTypes);
    return result;
}

std::vector<PlacedWord> typeAfterWord(const FixtureFolder& folder, const std::filesystem::path& source, int pageIndex,
                                      const std::string& word, const std::string& text, bool keys)
{
    auto page = openForEditing(source, pageIndex);
    VTQPDFEditCharRange r;
    VTQPDFEditTextArea* area = page->findWord(word, r);
    EXPECT_NE(area, nullptr) << word;
    if (!area)
        return {};
    VTQPDFEditCharPlace at = r.end_pos;
    // Each key goes in at the place the insertion before it returned; reusing the first place
    // would put the characters in reverse.
    if (keys)
        for (char c : text)
            at = area->InsertText(at, std::string(1, c).c_str(), 1, true).place;
    else
        area->InsertText(at, text.c_str(), 1, true);
    const auto saved = folder.file(keys ? "keys.pdf" : "once.pdf");
    EXPECT_TRUE(page->save(saved));
    return wordBoxes(folder, saved);
}

void expectSamePlaces(const std::vector<PlacedWord>& keys, const std::vector<PlacedWord>& once)
{
    // Stops here when the counts differ, as the loop indexes both lists with the same `i`.
    ASSERT_EQ(keys.size(), once.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].text, once[i].text);
        EXPECT_NEAR(keys[i].xMin, once[i].xMin, 0.1) << keys[i].text;
        EXPECT_NEAR(keys[i].yMin, once[i].yMin, 0.1) << keys[i].text;
    }
}

std::filesystem::path makeThreeParagraphs(const FixtureFolder& folder, const std::string& name)
{
    const char* lines[9] = {"Aardvarks wander over a dry plain", "looking for termites and ants while",
                            "the evening light slowly fades.", "Beavers build their lodges of mud",
                            "and wood along the rivers and lakes", "for many cold months.",
                            "Cranes walk through the shallow", "water of the marsh catching fish",
                            "and frogs at dawn."};
    std::ostringstream s;
    for (int i = 0; i < 9; ++i)
        s << "BT /F3 10 Tf 1 0 0 1 " << (i % 3 == 0 ? 62 : 50) << ' ' << 700 - 12 * i << " Tm (" << lines[i] << ") Tj ET\n";
    return makeTextPdf(folder, name, s.str());
}

bool wordBox(const std::vector<PlacedWord>& words, const std::string& text, PlacedWord& box, int occurrence)
{
    // The count goes down only on words whose text matches, because && skips the decrement
    // otherwise.
    for (const PlacedWord& w : words)
        if (w.text == text && occurrence-- == 0) {
            box = w;
            return true;
        }
    return false;
}

std::vector<std::string> movedWordsOutside(const std::vector<PlacedWord>& before, const std::vector<PlacedWord>& after,
                                           const _VTQ_RECT& r, double tolerance, double pageHeight)
{
    std::vector<std::string> moved;
    for (const PlacedWord& w : before) {
        // Word boxes are measured down from the top of the page and the rectangle up from its
        // bottom, hence the flip: on a page of 792, yMin 82 is an upper edge at 710. A word that
        // only touches the grown rectangle counts as inside.
        bool inside = w.xMax >= r.left - 1 && w.xMin <= r.right + 1 && pageHeight - w.yMin >= r.bottom - 1 &&
                      pageHeight - w.yMax <= r.top + 1;
        if (inside)
            continue;
        bool kept = false;
        for (const PlacedWord& n : after)
            kept = kept || (n.text == w.text && std::fabs(n.xMin - w.xMin) <= tolerance && std::fabs(n.yMin - w.yMin) <= tolerance &&
                            std::fabs(n.xMax - w.xMax) <= tolerance && std::fabs(n.yMax - w.yMax) <= tolerance);
        if (!kept)
            moved.push_back(w.text);
    }
    return moved;
}

CallbackLog::CallbackLog()
{
    // The callbacks capture nothing and find their log through this pointer, so a log must stay at
    // its address while its record is in use; a copy would still report to the first one.
    record.m_data = this;
    record.PEC_UpdateUICallback = [](_VTQ_EDITPAGE_CALLBACK* r, int page, void* data) {
        auto* log = static_cast<CallbackLog*>(data);
        log->updateUI++;
        log->lastPage = page;
        log->lastData = data;
        (void)r;
    };
    record.PEC_OnUndoRedoCallback = [](_VTQ_EDITPAGE_CALLBACK* r, int canUndo, int canRedo, int page) {
        auto* log = static_cast<CallbackLog*>(r->m_data);
        log->undoRedo++;
        log->lastCanUndo = canUndo, log->lastCanRedo = canRedo, log->lastPage = page;
    };
    record.PEC_UpdateMarkUpCallback = [](_VTQ_EDITPAGE_CALLBACK* r, int) { static_cast<CallbackLog*>(r->m_data)->markup++; };
}

}  // namespace orlo::test
