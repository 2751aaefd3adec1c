#pragma once

#include "platform/pdf/PDFPage.h"

#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orlo {

// One item of a platform PDF document's outline (bookmark tree), or the root that holds the
// top-level items. An item's destination is a page object and a point on it in page space; a
// document writes the destination when that page is among its pages. Used on one thread.
class PDFOutline : public std::enable_shared_from_this<PDFOutline> {
public:
    static std::shared_ptr<PDFOutline> create();
    ~PDFOutline();
    PDFOutline(const PDFOutline&) = delete;
    PDFOutline& operator=(const PDFOutline&) = delete;

    QString label() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }

    std::shared_ptr<PDFPage> destinationPage() const { return m_page.lock(); }
    QPointF destinationPoint() const { return m_point; }
    void setDestination(const std::shared_ptr<PDFPage>& page, const QPointF& point);

    int64_t numberOfChildren() const { return int64_t(m_children.size()); }
    // Null outside 0 .. numberOfChildren() - 1.
    std::shared_ptr<PDFOutline> childAtIndex(int64_t index) const;
    std::shared_ptr<PDFOutline> parent() const { return m_parent.lock(); }

    // Moves the item here from wherever it was (its old parent loses it). False for a null item,
    // an index outside 0 .. numberOfChildren(), or this item or one of its ancestors (a loop).
    bool insertChild(const std::shared_ptr<PDFOutline>& child, int64_t index);
    void removeFromParent();

private:
    PDFOutline() = default;

    QString m_label;
    std::weak_ptr<PDFPage> m_page;
    QPointF m_point;
    std::weak_ptr<PDFOutline> m_parent;
    std::vector<std::shared_ptr<PDFOutline>> m_children;
};

}  // namespace orlo
