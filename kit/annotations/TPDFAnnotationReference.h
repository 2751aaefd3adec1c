#pragma once

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

// An annotation as an undo step keeps it. A refresh of the document's page data (a layout of
// the page view runs one 0.3 s later) makes every page and annotation object anew, and the old
// objects let go of their engine annotations: a step that kept only the object would then act
// on nothing. The reference finds the annotation again in the same place of the same page, the
// place it had when the step was recorded, which is the place it has again when the step runs.
class TPDFAnnotationReference {
public:
    TPDFAnnotationReference() = default;
    explicit TPDFAnnotationReference(const std::shared_ptr<TPDFAnnotation>& annotation) : m_annotation(annotation)
    {
        const std::shared_ptr<TPDFPage> page = annotation ? annotation->page() : nullptr;
        if (!page)
            return;
        m_document = page->document();
        m_pageIndex = page->pageIndex();
        m_type = &typeid(*annotation);
        const auto list = page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>());
        const auto found = std::find(list.begin(), list.end(), annotation);
        m_slot = found == list.end() ? kNoSlot : size_t(found - list.begin());
    }

    // The annotation while it keeps its engine object, else the one now in its place.
    std::shared_ptr<TPDFAnnotation> resolve() const
    {
        if (auto annotation = m_annotation.lock(); annotation && annotation->annotation())
            return annotation;
        const std::shared_ptr<TPDFDocument> document = m_document.lock();
        if (!document || m_slot == kNoSlot || !m_type)
            return nullptr;
        const std::shared_ptr<TPDFPage> page = document->pageAtIndex(m_pageIndex);
        const std::optional<std::vector<std::shared_ptr<TPDFAnnotation>>> list =
            page ? page->annotations() : std::nullopt;
        if (!list || m_slot >= list->size() || !(*list)[m_slot] || typeid(*(*list)[m_slot]) != *m_type)
            return nullptr;
        return (*list)[m_slot];
    }

private:
    static constexpr size_t kNoSlot = size_t(-1);
    std::weak_ptr<TPDFAnnotation> m_annotation;
    std::weak_ptr<TPDFDocument> m_document;
    uint64_t m_pageIndex = 0;
    size_t m_slot = kNoSlot;
    const std::type_info* m_type = nullptr;
};
