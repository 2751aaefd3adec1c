#include "platform/pdf/PDFOutline.h"

#include <algorithm>

namespace orlo {

std::shared_ptr<PDFOutline> PDFOutline::create() { return std::shared_ptr<PDFOutline>(new PDFOutline()); }

PDFOutline::~PDFOutline() = default;

void PDFOutline::setDestination(const std::shared_ptr<PDFPage>& page, const QPointF& point)
{
    m_page = page;
    m_point = point;
}

std::shared_ptr<PDFOutline> PDFOutline::childAtIndex(int64_t index) const
{
    return index >= 0 && uint64_t(index) < m_children.size() ? m_children[size_t(index)] : nullptr;
}

bool PDFOutline::insertChild(const std::shared_ptr<PDFOutline>& child, int64_t index)
{
    if (!child || index < 0)
        return false;
    // An item under itself would make the tree a loop.
    for (auto up = shared_from_this(); up; up = up->m_parent.lock())
        if (up == child)
            return false;
    if (uint64_t(index) > m_children.size())
        return false;
    auto keep = child;  // the old parent may hold the last other reference
    child->removeFromParent();
    // Taking it out of this same item may have shortened the list.
    const size_t at = std::min(size_t(index), m_children.size());
    m_children.insert(m_children.begin() + int64_t(at), keep);
    keep->m_parent = weak_from_this();
    return true;
}

void PDFOutline::removeFromParent()
{
    const auto parent = m_parent.lock();
    if (!parent)
        return;
    auto& siblings = parent->m_children;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [this](const std::shared_ptr<PDFOutline>& s) { return s.get() == this; }),
                   siblings.end());
    m_parent.reset();
}

}  // namespace orlo
