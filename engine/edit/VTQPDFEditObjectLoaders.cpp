/*
 * Turns the objects of a parsed page into edit blocks, one kind per loader. Images, paths and
 * shadings go through the shared recursive walk, while forms have a recursion of their own; both
 * end in append, which adds the block to the page's text data. Blocks of a kind therefore follow
 * drawing order.
 */
#include "edit/VTQPDFEditObjectLoaders.h"

#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditFormBlock.h"
#include "edit/VTQPDFEditImageBlock.h"
#include "edit/VTQPDFEditPathBlock.h"
#include "edit/VTQPDFEditShadingBlock.h"
#include "edit/VTQPDFEditTextData.h"

namespace {

// Bounds both recursions, counted from 0: walk reads lists inside up to 64 nested forms, and
// ProcessFormObject still gives the 65th a block but does not enter it.
constexpr int kMaxDepth = 64;
constexpr float kNoSize = 1e-4f;

template <class Block, class Object>
void append(VTQPDFEditTextData* data, VTQPDFPage* page, Object* object, VTQEditOwnForms* forms)
{
    auto block = std::make_shared<Block>(page, object);
    block->SetOwnForms(forms);
    block->SetBlockRect(block->GetRect());
    data->AppendBlock(std::move(block));
}

}  // namespace

template <class Take>
void VTQPDFEditObjectLoader::walk(const VTQPageObjectList& list, VTQPageObjectType kind, Take&& take, int depth)
{
    for (const auto& object : list) {
        if (!object)
            continue;
        // A form is entered only when it is not the kind sought, so walking for forms would miss
        // nested ones.
        if (object->type() == kind)
            take(object.get());
        else if (object->type() == VTQPageObjectForm && depth < kMaxDepth)
            walk(static_cast<VTQFormObject&>(*object).objects, kind, take, depth + 1);
    }
}

void VTQPDFEditImageLoader::LoadImageBlock()
{
    if (!m_page || !m_data)
        return;
    walk(m_page->GetObjects(), VTQPageObjectImage, [&](VTQPageObject* object) {
        auto* image = static_cast<VTQImageObject*>(object);
        // An image fills the unit square of its matrix: scales of 200 and 0.00005 give a box
        // 0.00005 high, which is skipped.
        const fz_rect box = fz_transform_rect(fz_unit_rect, image->matrix);
        if (box.x1 - box.x0 < kNoSize || box.y1 - box.y0 < kNoSize || !image->image)
            return;
        append<VTQPDFEditImageBlock>(m_data, m_page, image, m_forms);
    });
}

void VTQPDFEditPathLoader::LoadPathBlock()
{
    if (!m_page || !m_data)
        return;
    walk(m_page->GetObjects(), VTQPageObjectPath, [&](VTQPageObject* object) {
        append<VTQPDFEditPathBlock>(m_data, m_page, static_cast<VTQPathObject*>(object), m_forms);
    });
}

void VTQPDFEditShadingLoader::LoadShadingBlock()
{
    if (!m_page || !m_data)
        return;
    walk(m_page->GetObjects(), VTQPageObjectShading, [&](VTQPageObject* object) {
        append<VTQPDFEditShadingBlock>(m_data, m_page, static_cast<VTQShadingObject*>(object), m_forms);
    });
}

void VTQPDFEditFormLoader::LoadFormBlock()
{
    if (!m_page || !m_data)
        return;
    for (const auto& object : m_page->GetObjects())
        if (object && object->type() == VTQPageObjectForm)
            ProcessFormObject(static_cast<VTQFormObject*>(object.get()), 0);
}

void VTQPDFEditFormLoader::ProcessFormObject(VTQFormObject* form, int depth)
{
    // Added before the depth test and before the inner forms, so the outer form's block precedes
    // theirs.
    append<VTQPDFEditFormBlock>(m_data, m_page, form, m_forms);
    if (depth >= kMaxDepth)
        return;
    for (const auto& object : form->objects)
        if (object && object->type() == VTQPageObjectForm)
            ProcessFormObject(static_cast<VTQFormObject*>(object.get()), depth + 1);
}
