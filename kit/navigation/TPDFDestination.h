#pragma once

#include <QPointF>

#include <cstdint>
#include <memory>

class TPDFDocument;
class TPDFPage;
class VTQPDFDestination;

// A place in a document: a page, a point on it and a zoom. Made from an engine destination, or
// from values, in which case the engine destination is made once, on first request, and kept.
class TPDFDestination {
public:
    // Engine values are read with the document's engine document; without a document the page
    // index is -1 while point and zoom still come from the destination.
    TPDFDestination(const std::shared_ptr<TPDFDocument>& document, const VTQPDFDestination& destination);
    TPDFDestination(const std::shared_ptr<TPDFDocument>& document, int64_t pageIndex);
    TPDFDestination(const std::shared_ptr<TPDFDocument>& document, int64_t pageIndex, const QPointF& point,
                    double zoom);
    TPDFDestination(const std::shared_ptr<TPDFPage>& page, const QPointF& point);
    ~TPDFDestination();
    TPDFDestination(const TPDFDestination&) = delete;
    TPDFDestination& operator=(const TPDFDestination&) = delete;

    std::shared_ptr<TPDFPage> page() const;
    // The engine destination, made from page index, point and zoom when there is none yet; null
    // without a document or when the page does not exist. Use it only on the engine queue.
    VTQPDFDestination* destination();

    std::shared_ptr<TPDFDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<TPDFDocument>& document) { m_document = document; }
    int64_t pageIndex() const { return m_pageIndex; }
    void setPageIndex(int64_t index) { m_pageIndex = index; }
    QPointF point() const { return m_point; }
    void setPoint(const QPointF& point) { m_point = point; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom) { m_zoom = zoom; }

private:
    std::unique_ptr<VTQPDFDestination> m_destination;
    std::weak_ptr<TPDFDocument> m_document;
    int64_t m_pageIndex = -1;
    QPointF m_point;
    double m_zoom = 0;
};
