// The image, path, shading and form areas of an edit page: loading, creating, replacing,
// removing and putting back.
#include "edit/VTQPDFEditPage.h"

#include "core/document/VTQEngineContext.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPageObjectOrder.h"
#include "edit/VTQPDFEditCallback.h"
#include "edit/VTQPDFEditImageFunctions.h"
#include "edit/VTQPDFEditObjectAreas.h"
#include "edit/VTQPDFEditObjectBlockCommands.h"
#include "edit/VTQPDFEditObjectLoaders.h"
#include "edit/VTQPDFEditTextData.h"

#include <algorithm>

std::unique_ptr<VTQPDFEditArea> VTQMakeObjectArea(VTQPDFEditPage* page, VTQPDFEditBlock* block, VTQPDFEditUndo* undo)
{
    if (!block)
        return nullptr;
    if (block->IsImage())
        return std::make_unique<VTQPDFEditImageArea>(page, block->AsImageBlock(), undo);
    if (block->IsPath())
        return std::make_unique<VTQPDFEditPathArea>(page, block->AsPathBlock(), undo);
    if (block->IsShading())
        return std::make_unique<VTQPDFEditShadingArea>(page, block->AsShadingBlock(), undo);
    if (block->IsForm())
        return std::make_unique<VTQPDFEditFormArea>(page, block->AsFormBlock(), undo);
    return nullptr;
}

VTQPDFEditObjectBlock* VTQObjectBlockOf(VTQPDFEditArea* area)
{
    if (!area || area->IsTextArea())
        return nullptr;
    auto* objects = dynamic_cast<VTQPDFEditObjectArea*>(area);
    return objects ? objects->GetObjectBlock() : nullptr;
}

void VTQPDFEditPage::LoadObjectBlocks(int kinds, bool shadings, bool forms)
{
    if (!m_data)
        return;
    if (forms) {
        if (kinds & kEditForm)
            VTQPDFEditFormLoader(m_page, m_data.get(), &m_ownForms).LoadFormBlock();
        return;
    }
    if (kinds & kEditImage)
        VTQPDFEditImageLoader(m_page, m_data.get(), &m_ownForms).LoadImageBlock();
    if (kinds & kEditPath)
        VTQPDFEditPathLoader(m_page, m_data.get(), &m_ownForms).LoadPathBlock();
    if ((kinds & kEditShading) && shadings)
        VTQPDFEditShadingLoader(m_page, m_data.get(), &m_ownForms).LoadShadingBlock();
}

bool VTQPDFEditPage::InsertObjectArea(int areaIndex, int blockIndex, std::shared_ptr<VTQPDFEditBlock> block,
                                      std::unique_ptr<VTQPDFEditArea> area)
{
    // Checked before anything goes in, so that area i keeps wrapping block i.
    if (!m_data || !block || !area || VTQObjectBlockOf(area.get()) != block.get())
        return false;
    m_data->InsertBlock(std::move(block), (size_t)std::clamp(blockIndex, 0, m_data->CountBlocks()));
    areaIndex = std::clamp(areaIndex, 0, (int)m_areas.size());
    m_areas.insert(m_areas.begin() + areaIndex, std::move(area));
    VTQEditCallback::updateUI(m_callback, GetPageIndex(m_page));
    ResetRenderCache();
    return true;
}

bool VTQPDFEditPage::removeObjectArea(int index, bool record)
{
    VTQPDFEditArea* area = m_areas[(size_t)index].get();
    VTQPDFEditObjectBlock* block = VTQObjectBlockOf(area);
    const int blockIndex = block && m_data ? m_data->BlockIndex(block) : -1;
    if (blockIndex < 0)
        return false;
    std::shared_ptr<VTQPDFEditBlock> shared = m_data->GetTextBlockShared((size_t)blockIndex);
    // An object inside a form leaves its form's list: the removal is what it says.
    block->RemoveObjectFromPage();
    m_data->RemoveBlock((size_t)blockIndex);
    if (record && m_undo) {
        std::unique_ptr<VTQPDFEditCommand> command;
        if (block->IsImage())
            command = std::make_unique<VTQPDFEC_RemoveImageBlock>(this, index, blockIndex, shared, m_undo.get());
        else if (block->IsPath())
            command = std::make_unique<VTQPDFEC_RemovePathBlock>(this, index, blockIndex, shared, m_undo.get());
        else if (block->IsShading())
            command = std::make_unique<VTQPDFEC_RemoveShadingBlock>(this, index, blockIndex, shared, m_undo.get());
        else
            command = std::make_unique<VTQPDFEC_RemoveFormBlock>(this, index, blockIndex, shared, m_undo.get());
        m_undo->AddCommand(std::move(command));
        return true;
    }
    block->TakeRemovedObject();
    return false;
}

VTQPDFEditImageArea* VTQPDFEditPage::addImageArea(VTQImageObject* object, _VTQ_RECT rect, int record)
{
    if (!object)
        return nullptr;
    auto block = std::make_shared<VTQPDFEditImageBlock>(m_page, object);
    block->SetOwnForms(&m_ownForms);
    m_data->AppendBlock(block);
    auto area = std::make_unique<VTQPDFEditImageArea>(this, block.get(), m_undo.get());
    VTQPDFEditImageArea* created = area.get();
    created->SetFrame(rect, 0);
    m_areas.push_back(std::move(area));
    if (record && m_undo)
        m_undo->AddCommand(std::make_unique<VTQPDFEC_CreateImageBlock>(this, (int)m_areas.size() - 1, m_data->CountBlocks() - 1,
                                                                       block, m_undo.get()));
    VTQEditCallback::updateUI(m_callback, GetPageIndex(m_page));
    ResetRenderCache();
    return created;
}

namespace {

// A new image gets at least one unit each way.
_VTQ_RECT widened(_VTQ_RECT rect)
{
    if (rect.right - rect.left < 0.0001f)
        rect.right = rect.left + 1;
    if (rect.top - rect.bottom < 0.0001f)
        rect.top = rect.bottom + 1;
    return rect;
}

}  // namespace

VTQPDFEditImageArea* VTQPDFEditPage::CreateNewImageArea(FPDF_BITMAP bitmap, FPDF_BITMAP mask, _VTQ_RECT rect, int record)
{
    if (!m_data)
        return nullptr;
    rect = widened(rect);
    return addImageArea(ZPDFCreateImageFromBitmap(m_page, bitmap, mask, rect), rect, record);
}

VTQPDFEditImageArea* VTQPDFEditPage::CreateNewImageArea(const char* path, const char* maskPath, _VTQ_RECT rect, int record)
{
    if (!m_data)
        return nullptr;
    rect = widened(rect);
    return addImageArea(ZPDFCreateImageFromPath(m_page, path, maskPath, rect), rect, record);
}

VTQPDFEditImageArea* VTQPDFEditPage::CreateNewImageArea(FPDF_FILEACCESS* access, _VTQ_RECT rect, int record)
{
    if (!m_data)
        return nullptr;
    rect = widened(rect);
    return addImageArea(ZPDFCreateImageFromFile(m_page, access, rect), rect, record);
}

VTQPDFEditPathArea* VTQPDFEditPage::CreateNewPathArea(_VTQ_RECT& rect, int record)
{
    VTQPageObjectList* list = VTQEditPageObjects(m_page);
    if (!m_data || !list)
        return nullptr;
    auto path = std::make_unique<VTQPathObject>();
    const fz_rect r = VTQEditRectToFz(rect);
    path->path.segments.push_back({VTQPathRect, {{r.x0, r.y0}, {r.x1 - r.x0, r.y1 - r.y0}}});
    path->fillMode = 1;
    VTQEditSetRGB(path->graphState.fill, 0, 0, 0);
    path->bounds = r;
    path->contentStream = -1;
    path->resources = pdf_dict_get_inheritable(vtq::ctx(), m_page->GetPageDict(), PDF_NAME(Resources));
    path->dirty = true;
    VTQPageObject* raw = path.get();
    list->push_back(std::move(path));
    return CreateNewPathArea(raw, rect, record);
}

VTQPDFEditPathArea* VTQPDFEditPage::CreateNewPathArea(VTQPageObject* object, _VTQ_RECT frame, int record)
{
    VTQPageObjectList* list = VTQEditPageObjects(m_page);
    if (!m_data || !list || !object || object->type() != VTQPageObjectPath)
        return nullptr;
    VTQPathObject* path = static_cast<VTQPathObject*>(object);
    // An object already at the top of this page (the rectangle made above) is taken as it is;
    // any other is copied.
    if (list->empty() || list->back().get() != object) {
        std::unique_ptr<VTQPageObject> copy = VTQEditCloneObject(*object);
        path = static_cast<VTQPathObject*>(copy.get());
        list->push_back(std::move(copy));
    }
    auto block = std::make_shared<VTQPDFEditPathBlock>(m_page, path);
    block->SetOwnForms(&m_ownForms);
    m_data->AppendBlock(block);
    auto area = std::make_unique<VTQPDFEditPathArea>(this, block.get(), m_undo.get());
    VTQPDFEditPathArea* created = area.get();
    created->SetFrame(frame, 0);
    m_areas.push_back(std::move(area));
    if (record && m_undo)
        m_undo->AddCommand(std::make_unique<VTQPDFEC_CreatePathBlock>(this, (int)m_areas.size() - 1, m_data->CountBlocks() - 1,
                                                                      block, m_undo.get()));
    VTQEditCallback::updateUI(m_callback, GetPageIndex(m_page));
    ResetRenderCache();
    return created;
}

VTQPDFEditShadingArea* VTQPDFEditPage::CreateNewShadingArea(VTQPageObject* object, _VTQ_RECT frame, int record)
{
    VTQPageObjectList* list = VTQEditPageObjects(m_page);
    fz_context* ctx = vtq::ctx();
    if (!m_data || !list || !ctx || !object || object->type() != VTQPageObjectShading)
        return nullptr;
    std::unique_ptr<VTQPageObject> copy = VTQEditCloneObject(*object);
    VTQShadingObject* shading = static_cast<VTQShadingObject*>(copy.get());
    list->push_back(std::move(copy));
    auto block = std::make_shared<VTQPDFEditShadingBlock>(m_page, shading);
    block->SetOwnForms(&m_ownForms);
    m_data->AppendBlock(block);
    auto area = std::make_unique<VTQPDFEditShadingArea>(this, block.get(), m_undo.get());
    VTQPDFEditShadingArea* created = area.get();
    created->SetFrame(frame, 0);
    m_areas.push_back(std::move(area));
    if (record && m_undo)
        m_undo->AddCommand(std::make_unique<VTQPDFEC_CreateShadingBlock>(this, (int)m_areas.size() - 1,
                                                                         m_data->CountBlocks() - 1, block, m_undo.get()));
    VTQEditCallback::updateUI(m_callback, GetPageIndex(m_page));
    ResetRenderCache();
    return created;
}

template <class Build>
VTQPDFEditImageArea* VTQPDFEditPage::replaceImage(VTQPDFEditArea* area, _VTQ_RECT rect, int record, Build&& build)
{
    if (!m_data)
        return nullptr;
    const int areaIndex = GetAreaIndex(area);
    VTQPDFEditImageBlock* old = area && area->IsImageArea() ? area->AsImageArea()->GetImageBlock() : nullptr;
    const int blockIndex = old ? m_data->BlockIndex(old) : -1;
    std::shared_ptr<VTQPDFEditBlock> oldShared = blockIndex >= 0 ? m_data->GetTextBlockShared((size_t)blockIndex) : nullptr;
    if (areaIndex < 0 || !oldShared || !oldShared->IsImage())
        return addImageArea(build(rect), widened(rect), record);
    // The new picture is built first: when it cannot be, the old one stays as it was.
    VTQImageObject* image = build(rect);
    if (!image)
        return nullptr;
    old->RemoveImageObjectFromPage();
    m_data->RemoveBlock((size_t)blockIndex);
    auto block = std::make_shared<VTQPDFEditImageBlock>(m_page, image);
    block->SetOwnForms(&m_ownForms);
    m_data->AppendBlock(block);
    auto fresh = std::make_unique<VTQPDFEditImageArea>(this, block.get(), m_undo.get());
    fresh->SetFrame(rect, 0);
    m_areas.push_back(std::move(fresh));
    if (record && m_undo) {
        m_undo->AddCommand(std::make_unique<VTQPDFEC_ReplaceImageBlock>(this, areaIndex, blockIndex, (int)m_areas.size() - 2,
                                                                        m_data->CountBlocks() - 1, m_undo.get(), oldShared,
                                                                        block));
    } else {
        old->TakeRemovedObject();
        m_areas.erase(m_areas.begin() + areaIndex);
    }
    VTQEditCallback::updateUI(m_callback, GetPageIndex(m_page));
    ResetRenderCache();
    return m_areas.back()->AsImageArea();
}

VTQPDFEditImageArea* VTQPDFEditPage::ReplaceImageArea(VTQPDFEditArea* area, FPDF_BITMAP bitmap, FPDF_BITMAP mask, _VTQ_RECT rect,
                                                      int record)
{
    return replaceImage(area, rect, record, [&](_VTQ_RECT r) { return ZPDFCreateImageFromBitmap(m_page, bitmap, mask, widened(r)); });
}

VTQPDFEditImageArea* VTQPDFEditPage::ReplaceImageArea(VTQPDFEditArea* area, const char* path, const char* maskPath,
                                                      _VTQ_RECT rect, int record)
{
    return replaceImage(area, rect, record, [&](_VTQ_RECT r) { return ZPDFCreateImageFromPath(m_page, path, maskPath, widened(r)); });
}

VTQPDFEditImageArea* VTQPDFEditPage::ReplaceImageArea(VTQPDFEditArea* area, FPDF_FILEACCESS* access, _VTQ_RECT rect, int record)
{
    return replaceImage(area, rect, record, [&](_VTQ_RECT r) { return ZPDFCreateImageFromFile(m_page, access, widened(r)); });
}

VTQPDFEditAreaObjectInfo::VTQPDFEditAreaObjectInfo(std::unique_ptr<VTQPageObject> object, _VTQ_RECT clip, _VTQ_RECT frame,
                                                   bool shading)
    : m_object(std::move(object)), m_clip(clip), m_frame(frame), m_shading(shading)
{
}

VTQPDFEditAreaObjectInfo::~VTQPDFEditAreaObjectInfo() = default;

VTQPDFEditAreaInfo* VTQPDFEditPage::copyObjectArea(VTQPDFEditArea* area)
{
    if (VTQPDFEditImageArea* image = area->AsImageArea()) {
        FPDF_BITMAP picture = image->GetImage();
        return picture ? new VTQPDFEditAreaImageInfo(picture, image->GetClipRect(), image->GetFrame(), m_page->GetRotation())
                       : nullptr;
    }
    if (!area->IsPathArea() && !area->IsShadingArea())
        return nullptr;
    auto* objects = static_cast<VTQPDFEditObjectArea*>(area);
    VTQPageObject* object = objects->GetObjectBlock()->GetObject();
    std::unique_ptr<VTQPageObject> copy = object ? VTQEditCloneObject(*object) : nullptr;
    if (!copy)
        return nullptr;
    return new VTQPDFEditAreaObjectInfo(std::move(copy), objects->GetClipRect(), objects->GetFrame(), area->IsShadingArea());
}

VTQPDFEditArea* VTQPDFEditPage::pasteObjectArea(VTQPDFEditAreaInfo* info, _VTQ_POINT point, float margin)
{
    if (!m_page || !m_data)
        return nullptr;
    VTQPDFEditObjectArea* pasted = nullptr;
    _VTQ_RECT clip;
    int turn = 0;
    if (VTQPDFEditAreaImageInfo* image = info->AsImageAreaInfo()) {
        clip = image->GetClipRect();
        pasted = CreateNewImageArea(image->GetImage(), nullptr, clip, 1);
        turn = (m_page->GetRotation() - image->GetPageRotation()) * 90;
    } else if (VTQPDFEditAreaObjectInfo* path = info->AsPathAreaInfo()) {
        clip = path->GetClipRect();
        pasted = path->GetObject() ? CreateNewPathArea(path->GetObject(), clip, 1) : nullptr;
    } else if (VTQPDFEditAreaObjectInfo* shading = info->AsShadingAreaInfo()) {
        clip = shading->GetClipRect();
        pasted = shading->GetObject() ? CreateNewShadingArea(shading->GetObject(), clip, 1) : nullptr;
    }
    if (!pasted)
        return nullptr;
    // Its top-left corner on the point, grown by the margin, kept inside the page.
    const float w = clip.right - clip.left, h = clip.top - clip.bottom;
    const _VTQ_RECT frame = ContainPageRect(m_page->GetBounds(),
                                            {point.x - margin, point.y - h - margin, point.x + w + margin, point.y + margin});
    pasted->SetFrame(frame, 0);
    if (turn % 360 != 0 && pasted->IsImageArea())
        pasted->AsImageArea()->Rotate(pasted->AsImageArea()->GetRotate() + turn, 1);
    VTQEditCallback::updateUI(m_callback, GetPageIndex(m_page));
    return m_areas.back().get();
}
