#pragma once

#include "core/pageobjects/VTQPageObject.h"
#include "edit/VTQPDFEditCharPlace.h"
#include "edit/VTQPDFEditTextStyle.h"

#include <memory>
#include <vector>

class VTQPDFPage;
class VTQPDFEditFontMap;
class VTQPDFEditTextBlock;
class VTQPDFEditTextData;
class VTQPDFEditTextSection;
struct VTQPDFEditTextLine;
struct VTQPDFEditTextRun;

// Writes edited text back into the page's objects: takes away the text objects of a block's
// runs and makes one new text object per run from its characters and style, in the run's font,
// at the place in the drawing order the old ones had. The content generator writes them.
// Made for one refresh and dropped.
class VTQPDFEditPageObjectGenerator {
public:
    VTQPDFEditPageObjectGenerator(VTQPDFPage* page, VTQPDFEditTextData* textData);

    // The list new objects go into: the page's, or the form's that held the first object
    // RemoveTextObject took away. A caller that removes with one generator and creates with
    // another hands it over.
    VTQPageObjectList* holder = nullptr;

    // Removes the objects of the sections of the range; index becomes the lowest index among
    // them in their list, or the list's count when there was none.
    void RemoveTextObject(VTQPDFEditTextBlock& block, const VTQPDFEditCharRange& range, int& index);
    void RemoveDirtyObject(VTQPDFEditTextBlock& block);
    void RemoveAllTextObject(VTQPDFEditTextBlock& block);
    // Objects for every run of the modified sections, from index on (-1 appends); clears the flags.
    void CreateNewTextObject(VTQPDFEditTextBlock& block, const VTQPDFEditCharRange& range, int& index);
    // Objects for every run of the block, appended; the flags stay.
    void CreateAllTextObject(VTQPDFEditTextBlock& block);
    void CreateNewLineText(VTQPDFEditTextSection& section, VTQPDFEditTextLine& line, int& index);
    void CreateNewRunText(VTQPDFEditTextSection& section, VTQPDFEditTextRun& run, int& index);
    // Moves the block's objects to their runs' origins without making them again.
    void ResetTextPosition(VTQPDFEditTextBlock& block);
    // Moves one section of the block by (dx, dy) in page space with the objects drawn for it,
    // which it does not make again; false, moving nothing, when one of them draws text of
    // another section too.
    bool MoveSection(VTQPDFEditTextBlock& block, int32_t section, float dx, float dy);

    // A text object in the style's font at `origin` (page space) with no characters yet; null
    // when the style's font cannot be had. `inForm`: it goes into a form's list.
    static std::unique_ptr<VTQTextObject> MakeTextObject(const VTQPDFEditTextStyle& style, VTQPDFEditFontMap* map,
                                                         fz_point origin, const fz_matrix& textMatrix, bool inForm);
    // Appends one character: its code, the kerning before it (thousandths) and its placement
    // after the characters before it.
    static void AppendChar(VTQTextObject& object, int32_t code, uint32_t unicode, float kerning);

private:
    void removeObject(VTQTextObject*& object, int* index);
    void insert(std::unique_ptr<VTQTextObject> object, int& index);
    VTQPageObjectList& target();
    // The declared font a run whose own font is undeclared is written in; -1 when there is none.
    static int32_t substituteFont(const VTQPDFEditTextSection& section, const VTQPDFEditTextRun& run, VTQPDFEditFontMap& map);

    VTQPDFPage* m_page;                // not owned
    VTQPDFEditTextData* m_textData;    // not owned
    int m_lostStream = -1;             // the content stream the first removed object came from
};

// Whether a matrix is sheared (its axes more than about three degrees off square).
bool MatrixItalic(const fz_matrix& m);
// The holder's matrix for an object nested in its forms: identity here, since the model keeps
// every object in page space; false when the object is not in the holder.
bool GetFormMatrix(VTQPageObjectList& holder, const VTQPageObject* object, fz_matrix& matrix);
// Horizontal placement of a laid-out line of width size.x in a rectangle.
void CentreText(const _VTQ_RECT& rect, _VTQ_POINT& point, _VTQ_POINT size);
void RightText(const _VTQ_RECT& rect, _VTQ_POINT& point, _VTQ_POINT size);
