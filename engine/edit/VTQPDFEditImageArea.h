/*
 * Couples an image block with the page's undo recording. Edits that take a `record` argument are
 * carried out in the source file, where they change the block, notify and record a command;
 * reading the state and getting or extracting the picture go straight to the block and record
 * nothing.
 */
#pragma once

#include "edit/VTQPDFEditImageBlock.h"
#include "edit/VTQPDFEditObjectArea.h"

#include <string>

// An image of the page in content editing. Turns are counter-clockwise in whole degrees; the
// mirrors follow what the user sees on a turned page.
class VTQPDFEditImageArea : public VTQPDFEditObjectArea {
public:
    // The base class and `m_block` get the same pointer; the member keeps the image type, so image
    // calls need no cast. The block must outlive the area.
    VTQPDFEditImageArea(VTQPDFEditPage* page, VTQPDFEditImageBlock* block, VTQPDFEditUndo* undo)
        : VTQPDFEditObjectArea(page, block, undo), m_block(block)
    {
    }

    bool IsImageArea() const override { return true; }
    VTQPDFEditImageArea* AsImageArea() override { return this; }
    VTQPDFEditImageBlock* GetImageBlock() const { return m_block; }

    bool Rotate(int degrees, int record);
    // The block's angle with its sign turned, so it can be negative: 90 in the block reads as -90
    // here.
    int GetRotate() const;
    bool HorizontalMirror(int record);
    bool VerticalMirror(int record);
    bool SetImageTransparency(float opacity, int record);
    float GetImageTransparency() const { return m_block->GetImageTransparency(); }
    bool IsInlineImage() const { return m_block->IsInlineImage(); }

    FPDF_BITMAP GetImage() const { return m_block->GetImage(); }
    bool ExtractImage(const std::string& path) const { return m_block->ExtractImage(path); }
    FPDF_BITMAP GetThumbImage(float maxWidth, float maxHeight) const { return m_block->GetThumbImage(maxWidth, maxHeight); }
    bool ExtractThumbImage(const std::string& path, float maxWidth, float maxHeight) const
    {
        return m_block->ExtractThumbImage(path, maxWidth, maxHeight);
    }
    FPDF_BITMAP GetOriginalImage() const { return m_block->GetOriginalImage(); }
    bool ExtractOriginalImage(const std::string& path) const { return m_block->ExtractOriginalImage(path); }

protected:
    std::unique_ptr<VTQPDFEditCommand> levelCommand(int newLevel, int oldLevel) override;

private:
    // Shared by both public mirrors; `horizontal` is meant as seen on screen, and the page's
    // rotation decides which block mirror runs.
    bool mirror(bool horizontal, int record);
    VTQPDFEditImageBlock* m_block;  // not owned
};
