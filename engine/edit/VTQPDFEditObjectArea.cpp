#include "edit/VTQPDFEditObjectArea.h"

#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditPage.h"

int VTQPDFEditObjectArea::GetLevel()
{
    if (!m_objectBlock || !m_objectBlock->GetPage() || !m_objectBlock->GetObject())
        return -1;
    return VTQEditObjectLevel(m_objectBlock->GetPage(), m_objectBlock->GetObject());
}

void VTQPDFEditObjectArea::InsertTo(int level)
{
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
    if (m_editPage && m_editPage->HasRenderCache() && GetLevel() < m_editPage->GetCachedLevel())
        m_editPage->ResetRenderCache();
}
