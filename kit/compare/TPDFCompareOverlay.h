#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

class TPDFDocument;
class VTQPDFCompareDrawings;

// Draws the pages of an old and a new version over each other into a new document, each side
// in its own colour, opacities and blend mode, so that the differences stand out. The drawing
// is one task on the engine queue.
class TPDFCompareOverlay {
public:
    // Null when either document is missing or has no engine document.
    static std::shared_ptr<TPDFCompareOverlay> create(const std::shared_ptr<TPDFDocument>& oldDocument,
                                                      const std::shared_ptr<TPDFDocument>& newDocument);
    // Page ranges in the PDF page-range syntax ("1,3,5-7"); null also when either is none.
    static std::shared_ptr<TPDFCompareOverlay> create(const std::shared_ptr<TPDFDocument>& oldDocument,
                                                      const std::optional<QString>& oldPageRange,
                                                      const std::shared_ptr<TPDFDocument>& newDocument,
                                                      const std::optional<QString>& newPageRange);
    ~TPDFCompareOverlay();
    TPDFCompareOverlay(const TPDFCompareOverlay&) = delete;
    TPDFCompareOverlay& operator=(const TPDFCompareOverlay&) = delete;

    bool compare();

    bool setOldDocumentStrokeColor(const QColor& color);
    bool setNewDocumentStrokeColor(const QColor& color);
    bool setOldDocumentStrokeOpacity(double opacity);
    bool setNewDocumentStrokeOpacity(double opacity);
    bool setOldDocumentFillOpacity(double opacity);
    bool setNewDocumentFillOpacity(double opacity);
    bool setNoFill(bool noFill);
    // An index into the PDF blend modes (0 Normal ... 15 Luminosity); above 15 means Darken.
    bool setBlendMod(int blendMode);

    // The drawn overlay as a document of its own (it owns its private file, which goes with
    // it); null when it cannot be written or read.
    std::shared_ptr<TPDFDocument> comparisonDocument();
    // Six capital letters.
    static QString randomString();

    VTQPDFCompareDrawings* comparer() const { return m_compare.get(); }

private:
    TPDFCompareOverlay() = default;
    static std::shared_ptr<TPDFCompareOverlay> make(const std::shared_ptr<TPDFDocument>& oldDocument,
                                                    const std::shared_ptr<TPDFDocument>& newDocument,
                                                    const QByteArray* oldPages, const QByteArray* newPages);

    std::shared_ptr<TPDFDocument> m_oldDocument;
    std::shared_ptr<TPDFDocument> m_newDocument;
    std::unique_ptr<VTQPDFCompareDrawings> m_compare;
};
