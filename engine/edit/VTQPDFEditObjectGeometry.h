#pragma once

#include "core/page/VTQPDFTypes.h"
#include "core/pageobjects/VTQPageObject.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class VTQPDFPage;
class VTQEditOwnForms;

// Geometry of the non-text objects of a page in content editing. Every object of the engine's
// model carries a page-space CTM, inside forms too, so every change here is one page-space
// transformation appended after the object's matrix; the content generator writes it back in
// the space of whatever holds the object.

// Where an object sits: the list holding it, its index there and the forms around it, outermost
// first (empty for an object directly on the page).
struct VTQEditObjectPlace {
    VTQPageObjectList* list = nullptr;
    int index = -1;
    std::vector<VTQFormObject*> forms;
    VTQFormObject* parent() const { return forms.empty() ? nullptr : forms.back(); }
    bool found() const { return list != nullptr; }
};
VTQEditObjectPlace VTQEditFindObject(VTQPDFPage* page, const VTQPageObject* object);
VTQPageObjectList* VTQEditPageObjects(VTQPDFPage* page);

_VTQ_RECT VTQEditRectFromFz(const fz_rect& rect);
fz_rect VTQEditRectToFz(const _VTQ_RECT& rect);
// The matrix that carries `from` onto `to`; an axis of zero extent keeps its scale of 1.
fz_matrix VTQEditRectToRect(const fz_rect& from, const fz_rect& to);
// A transformation about a point: move it to the origin, apply `m`, move back.
fz_matrix VTQEditAbout(const fz_matrix& m, fz_point centre);
// Whole degrees, clockwise positive, of the rotation of a matrix.
int VTQEditMatrixAngle(const fz_matrix& m);

// The clip steps that belong to the object itself: those above the window of its innermost
// form (all of them for an object on the page).
const VTQClipNode* VTQEditClipBoundary(const VTQPageObject& object, const VTQFormObject* parent);
bool VTQEditHasOwnClip(const VTQPageObject& object, const VTQFormObject* parent);
// The visible box of the clip, in page space; infinite without a clip.
fz_rect VTQEditClipBox(const VTQPageObject& object);

// Transforms the object (for a form: everything it draws, at any depth) and its own clip by a
// page-space matrix, keeping bounds and character boxes up to date, and marks it dirty.
void VTQEditTransformObject(VTQPageObject& object, const VTQFormObject* parent, const fz_matrix& k, bool withClip = true);
// Replaces the object's own clip by the closed polygon through the points (page space).
void VTQEditSetClipPolygon(VTQPageObject& object, const VTQFormObject* parent, const fz_point corners[4]);
void VTQEditSetClipRect(VTQPageObject& object, const VTQFormObject* parent, const fz_rect& rect);

// Moves an object of the page's own list to an index of it (clamped), into the content stream
// of its new neighbour; the stream it leaves is written again. Objects inside forms stay.
void VTQEditMoveObjectTo(VTQPDFPage* page, VTQPageObject* object, int level);
// Lifts an object out of the forms around it onto the page, just above the top-level form that
// drew it, with its page-space geometry and its clip; the forms (given copies of their own
// first when `forms` is set) no longer draw it. True when it is on the page's list afterwards.
bool VTQEditLiftToPage(VTQPDFPage* page, VTQPageObject* object, VTQEditOwnForms* forms);
// The index in the page's list of the object, or of the top-level form that draws it; -1 when
// it is not on the page.
int VTQEditObjectLevel(VTQPDFPage* page, const VTQPageObject* object);

// A copy of a path, shading or image object with its own references, belonging to no content
// stream yet; null for other kinds.
std::unique_ptr<VTQPageObject> VTQEditCloneObject(const VTQPageObject& object);

// Takes an object out of the list that holds it; the place it had is kept for putting it back.
struct VTQEditDetached {
    std::unique_ptr<VTQPageObject> object;
    VTQFormObject* form = nullptr;  // the form it was taken from, null for the page
    int index = -1;
};
VTQEditDetached VTQEditDetachObject(VTQPDFPage* page, VTQPageObject* object);
// Puts it back where it was (the page's list when its form is no longer on the page); a
// negative index appends. Answers the object.
VTQPageObject* VTQEditAttachObject(VTQPDFPage* page, VTQEditDetached& detached);
// Marks a form's objects for writing again after it lost or won one.
void VTQEditMarkFormChanged(VTQFormObject* form);

// The form XObjects an edit session has made its own. Before an object inside a form changes,
// every form around it is replaced, for this placement, by a copy of its own, so that what
// other placements draw (on other pages, through shared resources, inside other forms) stays.
// Whether a form is drawn elsewhere cannot be told from its references alone (a resource
// dictionary shared by pages draws it on each), so every edited placement gets its copy once.
class VTQEditOwnForms {
public:
    // Gives the placements around the object copies of their own where they are shared.
    void Own(VTQPDFPage* page, const VTQEditObjectPlace& place);
    void Own(VTQPDFPage* page, VTQFormObject* form);
    bool IsOwn(int number) const { return m_own.count(number) != 0; }

private:
    std::set<int> m_own;
};
