/*
 * Keeps the small objects through which a change to an area can be reversed and repeated: a raw
 * area pointer plus the numbers of one change, with the area's setter either a template argument
 * or called by name. Constructors only store, so the change must already have been made on the
 * area. Relative changes (offset, scale, turn, mirror) are reversed by applying the inverse and so
 * count on the area still being as the change left it. Absolute ones (rectangle, opacity, fill
 * type, colour, level) write a stored value back, and a crop restores a saved clip.
 */
#pragma once

#include "edit/VTQPDFEditFormArea.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditPathArea.h"
#include "edit/VTQPDFEditShadingArea.h"
#include "edit/VTQPDFEditUndo.h"

#include <memory>

// The undoable edits of image, path, shading and form areas. Each keeps its area (not owned)
// and the values of the change, and replays the area's own operation with recording off.

inline VTQPDFEditUndoResult VTQObjectCommandResult(VTQPDFEditArea* area)
{
    VTQPDFEditUndoResult result;
    result.area = area;
    return result;
}

// A move by an offset; undone by the opposite offset.
template <class Area, bool (Area::*Move)(float, float, int)>
class VTQPDFEC_Offset : public VTQPDFEditCommand {
public:
    // dx and dy must be the offset the area was really moved by, since Undo only negates them: a
    // move by (10, -4) goes back by (-10, 4).
    VTQPDFEC_Offset(Area* area, float dx, float dy) : m_area(area), m_dx(dx), m_dy(dy) {}
    // The 0 passed last is what keeps the area from recording; without it, replaying a command
    // would record a further command.
    VTQPDFEditUndoResult Undo() override
    {
        (m_area->*Move)(-m_dx, -m_dy, 0);
        return VTQObjectCommandResult(m_area);
    }
    VTQPDFEditUndoResult Redo() override
    {
        (m_area->*Move)(m_dx, m_dy, 0);
        return VTQObjectCommandResult(m_area);
    }

private:
    // Borrowed, so the area has to stay alive at the same address for as long as the command can
    // still be replayed.
    Area* m_area;
    float m_dx, m_dy;
};
// One move serves every kind.
using VTQPDFEC_Transform = VTQPDFEC_Offset<VTQPDFEditObjectArea, &VTQPDFEditObjectArea::Transform>;
using VTQPDFEC_TransformOfPath = VTQPDFEC_Transform;
using VTQPDFEC_TransformOfShading = VTQPDFEC_Transform;
using VTQPDFEC_Translate = VTQPDFEC_Transform;
using VTQPDFEC_FormTranslate = VTQPDFEC_Offset<VTQPDFEditFormArea, &VTQPDFEditFormArea::TranslateForm>;

// A scaling by factors; undone by their inverses.
template <class Area>
class VTQPDFEC_ScaleBy : public VTQPDFEditCommand {
public:
    // Neither factor may be zero, because Undo divides by both.
    VTQPDFEC_ScaleBy(Area* area, float sx, float sy) : m_area(area), m_sx(sx), m_sy(sy) {}
    VTQPDFEditUndoResult Undo() override
    {
        // Scaling by (2, 0.5) is undone by (0.5, 2). A factor such as 3 has no exact float
        // inverse, so the way back can differ from the start by a rounding error.
        m_area->Scale(1.0f / m_sx, 1.0f / m_sy, 0);
        return VTQObjectCommandResult(m_area);
    }
    VTQPDFEditUndoResult Redo() override
    {
        m_area->Scale(m_sx, m_sy, 0);
        return VTQObjectCommandResult(m_area);
    }

private:
    Area* m_area;
    float m_sx, m_sy;
};
using VTQPDFEC_Scale = VTQPDFEC_ScaleBy<VTQPDFEditObjectArea>;
using VTQPDFEC_ScaleOfPath = VTQPDFEC_Scale;
using VTQPDFEC_ScaleOfShading = VTQPDFEC_Scale;
using VTQPDFEC_FormScale = VTQPDFEC_Scale;

// A turn; images turn by whole degrees, the others keep the angle as given.
template <class Area, class Angle>
class VTQPDFEC_Turn : public VTQPDFEditCommand {
public:
    VTQPDFEC_Turn(Area* area, float angle) : m_area(area), m_angle(angle) {}
    VTQPDFEditUndoResult Undo() override
    {
        // The minus is applied before the cast, and a cast to int drops the fraction towards zero,
        // so both directions turn an image by the same amount: 30.7 gives 30 in Redo and -30 here.
        m_area->Rotate((Angle)-m_angle, 0);
        return VTQObjectCommandResult(m_area);
    }
    VTQPDFEditUndoResult Redo() override
    {
        m_area->Rotate((Angle)m_angle, 0);
        return VTQObjectCommandResult(m_area);
    }

private:
    Area* m_area;
    float m_angle;
};
using VTQPDFEC_Rotate = VTQPDFEC_Turn<VTQPDFEditImageArea, int>;
using VTQPDFEC_RotateOfPath = VTQPDFEC_Turn<VTQPDFEditPathArea, float>;
using VTQPDFEC_RotateOfShading = VTQPDFEC_Turn<VTQPDFEditShadingArea, float>;
using VTQPDFEC_FormRotate = VTQPDFEC_Turn<VTQPDFEditFormArea, float>;

// A mirror: its own inverse.
template <class Area, bool (Area::*Mirror)(int)>
class VTQPDFEC_Mirror : public VTQPDFEditCommand {
public:
    explicit VTQPDFEC_Mirror(Area* area) : m_area(area) {}
    VTQPDFEditUndoResult Undo() override
    {
        (m_area->*Mirror)(0);
        return VTQObjectCommandResult(m_area);
    }
    // Nothing here records which side the area is on, so Undo and Redo must alternate; the same
    // one called twice in a row would cancel itself out.
    VTQPDFEditUndoResult Redo() override { return Undo(); }

private:
    Area* m_area;
};
using VTQPDFEC_HorizontalMirror = VTQPDFEC_Mirror<VTQPDFEditImageArea, &VTQPDFEditImageArea::HorizontalMirror>;
using VTQPDFEC_VerticalMirror = VTQPDFEC_Mirror<VTQPDFEditImageArea, &VTQPDFEditImageArea::VerticalMirror>;
using VTQPDFEC_HorizontalMirrorOfPath = VTQPDFEC_Mirror<VTQPDFEditPathArea, &VTQPDFEditPathArea::HorizontalMirror>;
using VTQPDFEC_VerticalMirrorOfPath = VTQPDFEC_Mirror<VTQPDFEditPathArea, &VTQPDFEditPathArea::VerticalMirror>;
using VTQPDFEC_HorizontalMirrorOfShading = VTQPDFEC_Mirror<VTQPDFEditShadingArea, &VTQPDFEditShadingArea::HorizontalMirror>;
using VTQPDFEC_VerticalMirrorOfShading = VTQPDFEC_Mirror<VTQPDFEditShadingArea, &VTQPDFEditShadingArea::VerticalMirror>;

// A crop. Undo puts back the very clip the crop replaced, whatever its shape, so that no
// earlier crop or clip path is lost; Redo crops again.
template <class Area>
class VTQPDFEC_Cut : public VTQPDFEditCommand {
public:
    VTQPDFEC_Cut(Area* area, _VTQ_RECT before, _VTQ_RECT after, std::shared_ptr<const VTQClipNode> oldClip)
        : m_area(area), m_before(before), m_after(after), m_oldClip(std::move(oldClip))
    {
    }
    VTQPDFEditUndoResult Undo() override
    {
        m_area->RestoreClip(m_oldClip);
        return VTQObjectCommandResult(m_area);
    }
    VTQPDFEditUndoResult Redo() override
    {
        // The call gets a local copy, so m_after stays as recorded whatever happens to the
        // argument, and a later Redo crops to the same rectangle.
        _VTQ_RECT rect = m_after;
        m_area->CutWithRect(rect, 0);
        return VTQObjectCommandResult(m_area);
    }

private:
    Area* m_area;
    _VTQ_RECT m_before, m_after;
    // Shared with whatever else holds the chain. It stays as it was because transforming or
    // re-clipping an object builds new nodes and swaps the head instead of editing nodes in place.
    std::shared_ptr<const VTQClipNode> m_oldClip;
};
// One crop serves every kind, forms included.
using VTQPDFEC_CutWithRect = VTQPDFEC_Cut<VTQPDFEditObjectArea>;
using VTQPDFEC_CutWithRectOfPath = VTQPDFEC_CutWithRect;
using VTQPDFEC_CutWithRectOfShading = VTQPDFEC_CutWithRect;

// A new rectangle: the frame, or the visible part with the object resized with it.
template <class Area, void (Area::*Set)(_VTQ_RECT, int)>
class VTQPDFEC_Rect : public VTQPDFEditCommand {
public:
    // Both are whole rectangles, not a difference, so nothing is computed on replay and repeated
    // undo and redo add no rounding error of their own here.
    VTQPDFEC_Rect(Area* area, _VTQ_RECT before, _VTQ_RECT after) : m_area(area), m_before(before), m_after(after) {}
    VTQPDFEditUndoResult Undo() override
    {
        (m_area->*Set)(m_before, 0);
        return VTQObjectCommandResult(m_area);
    }
    VTQPDFEditUndoResult Redo() override
    {
        (m_area->*Set)(m_after, 0);
        return VTQObjectCommandResult(m_area);
    }

private:
    Area* m_area;
    _VTQ_RECT m_before, m_after;
};
// One of each serves every kind, forms included.
using VTQPDFEC_SetClipRect = VTQPDFEC_Rect<VTQPDFEditObjectArea, &VTQPDFEditObjectArea::SetClipRect>;
using VTQPDFEC_SetClipRectOfPath = VTQPDFEC_SetClipRect;
// A shading's clip setter narrows the clip: undo puts the clip back as it was.
using VTQPDFEC_SetClipRectOfShading = VTQPDFEC_CutWithRect;
using VTQPDFEC_SetFrameOfObject = VTQPDFEC_Rect<VTQPDFEditObjectArea, &VTQPDFEditObjectArea::SetFrame>;
using VTQPDFEC_SetFrameOfPath = VTQPDFEC_SetFrameOfObject;
using VTQPDFEC_SetFrameOfShading = VTQPDFEC_SetFrameOfObject;

// A new opacity.
template <class Area, bool (Area::*Set)(float, int)>
class VTQPDFEC_Opacity : public VTQPDFEditCommand {
public:
    // The new value comes first and the old second, the reverse of the before and after order of
    // the rectangle commands; both are floats, so a swap would compile and exchange Undo with
    // Redo.
    VTQPDFEC_Opacity(Area* area, float value, float old) : m_area(area), m_new(value), m_old(old) {}
    VTQPDFEditUndoResult Undo() override
    {
        (m_area->*Set)(m_old, 0);
        return VTQObjectCommandResult(m_area);
    }
    VTQPDFEditUndoResult Redo() override
    {
        (m_area->*Set)(m_new, 0);
        return VTQObjectCommandResult(m_area);
    }

private:
    Area* m_area;
    float m_new, m_old;
};
using VTQPDFEC_SetImageTransparency = VTQPDFEC_Opacity<VTQPDFEditImageArea, &VTQPDFEditImageArea::SetImageTransparency>;
using VTQPDFEC_SetStokeTransparencyOfPath = VTQPDFEC_Opacity<VTQPDFEditPathArea, &VTQPDFEditPathArea::SetPathTransparency>;
using VTQPDFEC_SetFillTransparencyOfPath = VTQPDFEC_Opacity<VTQPDFEditPathArea, &VTQPDFEditPathArea::SetPathFillTransparency>;
using VTQPDFEC_SetFillTransparencyOfShading =
    VTQPDFEC_Opacity<VTQPDFEditShadingArea, &VTQPDFEditShadingArea::SetShadingTransparency>;

class VTQPDFEC_SetFillType : public VTQPDFEditCommand {
public:
    VTQPDFEC_SetFillType(VTQPDFEditPathArea* area, VTQPDFEditPathArea::FillType value, VTQPDFEditPathArea::FillType old)
        : m_area(area), m_new((uint8_t)value), m_old((uint8_t)old)
    {
    }
    VTQPDFEditUndoResult Undo() override
    {
        m_area->SetFillType((VTQPDFEditPathArea::FillType)m_old, 0);
        return VTQObjectCommandResult(m_area);
    }
    VTQPDFEditUndoResult Redo() override
    {
        m_area->SetFillType((VTQPDFEditPathArea::FillType)m_new, 0);
        return VTQObjectCommandResult(m_area);
    }

private:
    VTQPDFEditPathArea* m_area;
    // One byte each, so the values of the enum must lie between 0 and 255 to come back unchanged
    // from the cast.
    uint8_t m_new, m_old;
};

// A new colour, components 0 to 255.
template <void (VTQPDFEditPathArea::*Set)(int, int, int, int)>
class VTQPDFEC_PathColor : public VTQPDFEditCommand {
public:
    // Components arrive as floats but the setter takes ints, so replay drops fractions: 127.9 is
    // set as 127. Values on a 0 to 1 scale would all end up as 0 or 1.
    VTQPDFEC_PathColor(VTQPDFEditPathArea* area, float r, float g, float b, float oldR, float oldG, float oldB)
        : m_area(area), m_new {r, g, b}, m_old {oldR, oldG, oldB}
    {
    }
    VTQPDFEditUndoResult Undo() override
    {
        (m_area->*Set)((int)m_old[0], (int)m_old[1], (int)m_old[2], 0);
        return VTQObjectCommandResult(m_area);
    }
    VTQPDFEditUndoResult Redo() override
    {
        (m_area->*Set)((int)m_new[0], (int)m_new[1], (int)m_new[2], 0);
        return VTQObjectCommandResult(m_area);
    }

private:
    VTQPDFEditPathArea* m_area;
    float m_new[3], m_old[3];
};
using VTQPDFEC_SetFillColorOfPath = VTQPDFEC_PathColor<&VTQPDFEditPathArea::SetFillColor>;
using VTQPDFEC_SetStrokeColorOfPath = VTQPDFEC_PathColor<&VTQPDFEditPathArea::SetStrokeColor>;

// A stacking move of one object.
template <class Area>
class VTQPDFEC_AjustLevel : public VTQPDFEditCommand {
public:
    VTQPDFEC_AjustLevel(Area* area, int newLevel, int oldLevel) : m_area(area), m_new(newLevel), m_old(oldLevel) {}
    VTQPDFEditUndoResult Undo() override
    {
        // The level is a plain number, not tied to neighbouring objects, so it names the same
        // place only once the edits made after this one have been undone.
        m_area->InsertTo(m_old);
        return VTQObjectCommandResult(m_area);
    }
    VTQPDFEditUndoResult Redo() override
    {
        m_area->InsertTo(m_new);
        return VTQObjectCommandResult(m_area);
    }
    int NewLevel() const { return m_new; }
    int OldLevel() const { return m_old; }

private:
    Area* m_area;
    int m_new, m_old;
};
