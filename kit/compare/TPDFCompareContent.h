#pragma once

#include <QColor>
#include <QString>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

class TPDFCompareResults;
class TPDFDocument;
class VTQPDFCompare;

// Compares pages of an old and a new version word by word and image by image. Each page pair
// is one task on the engine queue, so other documents keep drawing between pairs. With
// highlights on, every comparison adds highlight annotations to both documents.
class TPDFCompareContent {
public:
    enum Type : unsigned { TextOnly = 0, ImagesOnly = 1, TextAndImages = 2 };

    // Null when either document is missing or has no engine document.
    static std::shared_ptr<TPDFCompareContent> create(const std::shared_ptr<TPDFDocument>& oldDocument,
                                                      const std::shared_ptr<TPDFDocument>& newDocument);
    ~TPDFCompareContent();
    TPDFCompareContent(const TPDFCompareContent&) = delete;
    TPDFCompareContent& operator=(const TPDFCompareContent&) = delete;

    // A page missing on one side gives one whole-page delete or insert result.
    std::shared_ptr<TPDFCompareResults> compare(int oldPageIndex, int newPageIndex, unsigned type,
                                                bool isDrawHighlight);
    // The pairs in order, one engine task each; `cancel` is read before every pair, and the
    // results of the pairs compared so far come back.
    std::vector<std::shared_ptr<TPDFCompareResults>> comparePages(const std::vector<std::pair<int, int>>& pairs,
                                                                  unsigned type, bool isDrawHighlight,
                                                                  const std::atomic<bool>* cancel = nullptr);

    void setReplaceColor(const QColor& color);
    void setInsertColor(const QColor& color);
    void setDeleteColor(const QColor& color);
    // 0 to 1; anything that does not come to 0 to 254 out of 255 is stored as 255.
    void setReplaceOpacity(double opacity);
    void setInsertOpacity(double opacity);
    void setDeleteOpacity(double opacity);

    // Old and new pages in turn, a blank page where one side has none. The file at the path is
    // replaced only by a finished one.
    bool saveAsComparisonDocumentWithFilePath(const QString& path);

    VTQPDFCompare* comparer() const { return m_compare.get(); }

private:
    TPDFCompareContent() = default;

    std::shared_ptr<TPDFDocument> m_oldDocument;
    std::shared_ptr<TPDFDocument> m_newDocument;
    std::unique_ptr<VTQPDFCompare> m_compare;
};
