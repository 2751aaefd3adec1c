#pragma once

#include "AnalysisFixtures.h"
#include "ContentFixtures.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditCallback.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextArea.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orlo::test {

// A page of a document opened for content editing of its text.
struct EditedPage {
    std::unique_ptr<VTQPDFDocument> doc;
    std::unique_ptr<VTQPDFPage> page;
    std::unique_ptr<VTQPDFEditPage> edit;

    ~EditedPage();
    // The text area that holds the word, with the range of its characters; null when none does.
    VTQPDFEditTextArea* findWord(const std::string& word, VTQPDFEditCharRange& range, int occurrence = 0) const;
    std::vector<VTQPDFEditArea*> areas() const;
    // EndEdit, then a full copy.
    bool save(const std::filesystem::path& path);
    // Every step undone (redone), then saved as save does.
    bool saveUndone(const std::filesystem::path& path);
    bool saveRedone(const std::filesystem::path& path);
};

// Text only, unless `editTypes` asks for more (the app edits text, images and paths at once).
std::unique_ptr<EditedPage> openForEditing(const std::filesystem::path& path, int pageIndex = 0,
                                           int editTypes = VTQPDFEditPage::kEditText);

// Three paragraphs of Courier, each with an indented first line.
std::filesystem::path makeThreeParagraphs(const FixtureFolder& folder, const std::string& name);

// The box of the n-th word as pdftotext reads it; false when there is none.
bool wordBox(const std::vector<PlacedWord>& words, const std::string& text, PlacedWord& box, int occurrence = 0);

// Words of `before` that lie outside a page-space rectangle (grown by one point) and are not
// at the same box in `after` within `tolerance`.
std::vector<std::string> movedWordsOutside(const std::vector<PlacedWord>& before, const std::vector<PlacedWord>& after,
                                           const _VTQ_RECT& rect, double tolerance = 0.05, double pageHeight = 792);

// Types `text` after the word on a page of the file, at once or a key at a time (one insertion
// a character, as the editor's keys send it), saves a full copy in the folder ("keys.pdf" or
// "once.pdf") and gives its words as pdftotext places them.
std::vector<PlacedWord> typeAfterWord(const FixtureFolder& folder, const std::filesystem::path& source, int pageIndex,
                                      const std::string& word, const std::string& text, bool keys);
// Text typed key by key stands word for word where the same text put in at once does.
void expectSamePlaces(const std::vector<PlacedWord>& keys, const std::vector<PlacedWord>& once);

// The numbers of the objects an update defines ("12 0 obj" at the start of a line).
std::set<int> objectsDefinedIn(const std::string& update);

// Counts the calls a callback record receives.
struct CallbackLog {
    _VTQ_EDITPAGE_CALLBACK record;
    int updateUI = 0;
    int undoRedo = 0;
    int markup = 0;
    int lastCanUndo = -1, lastCanRedo = -1, lastPage = -2;
    void* lastData = nullptr;
    CallbackLog();
};

}  // namespace orlo::test
