/*
 * Applies moves, resizes, crops and stacking changes to one page object through its block,
 * recording them for undo when asked. An edit first reads whatever old state its command needs,
 * then changes the block, drops the page's cached drawing where needed, and records and notifies
 * last. Stacking changes start from the index GetLevel gives and stop when it is negative.
 */
#include "edit/VTQPDFEditObjectArea.h"

#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditObjectCommands.h"
#include "edit/VTQPDFEditPage.h"

int VTQPDFEditObjectArea::GetLevel()
{
    if (!m_objectBlock || !m_objectBlock->GetPage() || !m_objectBlock->GetObject())
        return -1;
    return VTQEditObjectLevel(m_objectBlock->GetPage(), m_objectBlock->GetObject());
}

void VTQPDFEditObjectArea::InsertTo(int level)
{
    // A negative level also covers a missing block, page or object, so the pointers below need no
    // checks of their own.
    if (GetLevel() < 0)
        return;
    VTQEditMoveObjectTo(m_objectBlock->GetPage(), m_objectBlock->GetObject(), level);
    ResetEditPageBitmap();
}

void VTQPDFEditObjectArea::restack(Move move, int record)
{
    if (!m_objectBlock || !m_objectBlock->GetPage())
        return;
    const int old = GetLevel();
    if (old < 0)
        return;
    VTQPDFPage* page = m_objectBlock->GetPage();
    const int count = page->CountObjects();
    int level = old;
    // The ends hold: with 5 objects, Forward takes level 2 to 3 but leaves 4 at 4, and Backward
    // leaves 0 at 0. Such a move is still recorded, with equal levels.
    switch (move) {
    case Top:
        level = count - 1;
        break;
    case Bottom:
        level = 0;
        break;
    case Forward:
        level = old + 1 == count ? old : old + 1;
        break;
    case Backward:
        level = old == 0 ? 0 : old - 1;
        break;
    }
    // Only objects of the page's own list move; inside a form the command is still recorded.
    VTQEditMoveObjectTo(page, m_objectBlock->GetObject(), level);
    // levelCommand takes the new level first, while the rectangle commands below take the old
    // value first.
    if (record && m_undo)
        m_undo->AddCommand(levelCommand(level, old));
    notify();
    switch (move) {
    case Top:
        VTQPDFEditArea::MoveToTheTop(record);
        break;
    case Bottom:
        VTQPDFEditArea::MoveToTheBottom(record);
        break;
    case Forward:
        VTQPDFEditArea::MoveForward(record);
        break;
    case Backward:
        VTQPDFEditArea::MoveBackward(record);
        break;
    }
}

void VTQPDFEditObjectArea::RestoreClip(std::shared_ptr<const VTQClipNode> clip)
{
    if (!m_objectBlock)
        return;
    m_objectBlock->RestoreClip(std::move(clip));
    changed();
    notify();
}

void VTQPDFEditObjectArea::notify()
{
    if (m_undo)
        m_undo->DoUpdateUICallback();
}

void VTQPDFEditObjectArea::changed()
{
    // With a cached level of 3, a change at level 2 drops the drawing and one at level 3 keeps it.
    // An object that is not found counts as -1, so it drops the drawing too.
    if (m_editPage && m_editPage->HasRenderCache() && GetLevel() < m_editPage->GetCachedLevel())
        m_editPage->ResetRenderCache();
}

void VTQPDFEditObjectArea::SetFrame(_VTQ_RECT rect, int record)
{
    const _VTQ_RECT old = GetFrame();
    m_objectBlock->SetFrameRect(rect);
    changed();
    recordCommand<VTQPDFEC_SetFrameOfObject>(record, this, old, rect);
}

void VTQPDFEditObjectArea::SetClipRect(_VTQ_RECT rect, int record)
{
    const _VTQ_RECT old = m_objectBlock->GetClipRect();
    m_objectBlock->SetVisibleRect(rect);
    changed();
    recordCommand<VTQPDFEC_SetClipRect>(record, this, old, rect);
}

bool VTQPDFEditObjectArea::CutWithRect(_VTQ_RECT& rect, int record)
{
    const _VTQ_RECT old = m_objectBlock->GetClipRect();
    // The old rectangle could not bring back a clip of another shape, so the command also shares
    // the whole former clip.
    std::shared_ptr<const VTQClipNode> oldClip = m_objectBlock->GetClip();
    const bool ok = m_objectBlock->CutWithRect(rect);
    changed();
    recordCommand<VTQPDFEC_CutWithRect>(record, this, old, rect, std::move(oldClip));
    return ok;
}

bool VTQPDFEditObjectArea::Transform(float dx, float dy, int record)
{
    const bool ok = m_objectBlock->Transform(dx, dy);
    changed();
    recordCommand<VTQPDFEC_Transform>(record, this, dx, dy);
    return ok;
}

bool VTQPDFEditObjectArea::Scale(float sx, float sy, int record)
{
    const bool ok = m_objectBlock->ScaleBy(sx, sy);
    changed();
    recordCommand<VTQPDFEC_Scale>(record, this, sx, sy);
    return ok;
}
