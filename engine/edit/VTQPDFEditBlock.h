/*
 * Gives page blocks of different kinds one base type, so that shared code can hold any block and
 * ask what it is without dynamic_cast. Each test answers false and each cast null here, so a
 * subclass overrides only the ones for its own kind. GetType has no default and must be supplied.
 */
#pragma once

#include "edit/VTQPDFEditCharPlace.h"

#include <cstdint>

// Declarations are enough for returning pointers; a caller that uses a cast's result needs that
// block's own header.
class VTQPDFEditTextBlock;
class VTQPDFEditImageBlock;
class VTQPDFEditPathBlock;
class VTQPDFEditShadingBlock;
class VTQPDFEditFormBlock;

// One editable item of a page in content editing: text, image, path, shading or form.
class VTQPDFEditBlock {
public:
    enum : int32_t { kTypeText = 1, kTypeImage = 2, kTypePath = 3, kTypeShading = 3, kTypeForm = 5 };

    virtual ~VTQPDFEditBlock() = default;
    virtual int32_t GetType() const = 0;
    virtual bool IsText() const { return false; }
    virtual bool IsImage() const { return false; }
    virtual bool IsPath() const { return false; }
    virtual bool IsShading() const { return false; }
    virtual bool IsForm() const { return false; }
    virtual VTQPDFEditTextBlock* AsTextBlock() { return nullptr; }
    virtual const VTQPDFEditTextBlock* AsTextBlock() const { return nullptr; }
    virtual VTQPDFEditImageBlock* AsImageBlock() { return nullptr; }
    virtual const VTQPDFEditImageBlock* AsImageBlock() const { return nullptr; }
    virtual VTQPDFEditPathBlock* AsPathBlock() { return nullptr; }
    virtual const VTQPDFEditPathBlock* AsPathBlock() const { return nullptr; }
    virtual VTQPDFEditShadingBlock* AsShadingBlock() { return nullptr; }
    virtual const VTQPDFEditShadingBlock* AsShadingBlock() const { return nullptr; }
    virtual VTQPDFEditFormBlock* AsFormBlock() { return nullptr; }
    virtual const VTQPDFEditFormBlock* AsFormBlock() const { return nullptr; }

protected:
    // The base neither sets nor exposes this, which leaves both to the subclasses.
    _VTQ_RECT m_blockFrame;
};
