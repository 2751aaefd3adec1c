#pragma once

#include "edit/VTQPDFEditBlock.h"
#include "edit/VTQPDFEditObjectGeometry.h"

#include <memory>

class VTQPDFPage;
class VTQPageObject;

// What the image, path and shading blocks share: one page object of the page in content
// editing (on the page or inside forms at any depth), edited in page space. A change of an
// object inside a form first gives the forms around it copies of their own where they are
// drawn elsewhere too. Removal takes the object out of whatever list holds it and keeps it,
// with its place, until it is put back or the block goes.
class VTQPDFEditObjectBlock : public VTQPDFEditBlock {
public:
    VTQPDFEditObjectBlock(VTQPDFPage* page, VTQPageObject* object) : m_page(page), m_object(object) {}
    ~VTQPDFEditObjectBlock() override = default;

    VTQPDFPage* GetPage() const { return m_page; }
    VTQPageObject* GetObject() const { return m_object; }
    void SetOwnForms(VTQEditOwnForms* forms) { m_ownForms = forms; }
    VTQEditObjectPlace GetPlace() const { return VTQEditFindObject(m_page, m_object); }

    // The object's rectangle on the page, and its visible part (the frame when it has no clip
    // of its own or the clip leaves less than a sliver).
    virtual _VTQ_RECT GetRect() const;
    _VTQ_RECT GetClipRect() const;
    bool HasOwnClip() const;
    void SetBlockRect(const _VTQ_RECT& rect) { m_blockFrame = rect; }
    _VTQ_RECT GetBlockRect() const { return m_blockFrame; }

    bool Transform(float dx, float dy);
    bool Scale(float sx, float sy);
    bool MirrorLR();
    bool MirrorBT();
    // Scales and moves the object so that its frame becomes the rectangle.
    bool SetRect(const _VTQ_RECT& rect);
    // Scales and moves it with its clip so that the visible part becomes the rectangle.
    _VTQ_RECT SetRectWithClip(const _VTQ_RECT& rect);
    // The rectangle becomes the object's only clip of its own.
    bool CutWithRect(const _VTQ_RECT& rect);
    // What the areas' frame, visible-part and scale setters do: the above, and for a form its
    // window instead.
    virtual bool SetFrameRect(const _VTQ_RECT& rect) { return SetRect(rect); }
    virtual _VTQ_RECT SetVisibleRect(const _VTQ_RECT& rect) { return SetRectWithClip(rect); }
    virtual bool ScaleBy(float sx, float sy) { return Scale(sx, sy); }
    // Clockwise positive, whole degrees.
    float GetRotate() const;

    // The object's own clip as a whole, so that undo gives back exactly what a crop replaced.
    std::shared_ptr<const VTQClipNode> GetClip() const;
    void RestoreClip(std::shared_ptr<const VTQClipNode> clip);

    // Takes the object off the page into the block; null when it is not there.
    VTQPageObject* RemoveObjectFromPage();
    // What RemoveObjectFromPage took: handed to an undo command, or put back on the page.
    VTQEditDetached TakeRemovedObject() { return std::move(m_removed); }
    bool HasRemovedObject() const { return m_removed.object != nullptr; }
    // Puts a detached object back where it was; it becomes this block's object again.
    void PutBack(VTQEditDetached detached);

protected:
    // Turns by `degrees` counter-clockwise about `centre`, page space.
    bool turn(float degrees, fz_point centre);
    bool apply(const fz_matrix& k, bool withClip = true);
    // Gets the object ready for a change: false when it is not on the page.
    bool prepare(VTQEditObjectPlace& place);
    // The same for changes of the object's state alone.
    bool touch()
    {
        VTQEditObjectPlace place;
        return prepare(place);
    }
    // Scales keep the visible part's lower-left corner in place; turns and mirrors keep its
    // centre: that of its clip, or without one the centre of the object's own box under its
    // matrix, which a turn about it leaves where it is (a turn and its undo meet again).
    fz_point scaleAnchor() const;
    fz_point centre() const;
    virtual fz_point ownCentre() const;
    fz_rect frame() const { return VTQEditRectToFz(GetRect()); }
    fz_rect clipRect() const { return VTQEditRectToFz(GetClipRect()); }

    VTQPDFPage* m_page;         // not owned
    VTQPageObject* m_object;    // owned by the page, or by m_removed while removed
    VTQEditDetached m_removed;
    VTQEditOwnForms* m_ownForms = nullptr;  // the edit page's; may be null
};
