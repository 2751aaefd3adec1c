#pragma once

#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ZQNFileAttribute;
namespace orlo {
class PDFDocument;
class PDFOutline;
}

// The merge of the merge window, apart from its panels: the chosen pages of every entry copied by
// reference into one new document, the outlines joined, an optional common page size, and the
// write. Each step answers the alert text to show when it stops. GUI thread.
class ZQMergeRun {
public:
    // Points per millimetre of the chosen page size: A4's 595 x 842 points over 210 x 297 mm.
    static constexpr double kWidthFactor = 2.8333333333333335;
    static constexpr double kHeightFactor = 2.835016835016835;

    ZQMergeRun();
    ~ZQMergeRun();

    std::shared_ptr<orlo::PDFDocument> document() const { return m_document; }
    // "Report_Merged" for a first entry made from /a/Report.pdf (or its image).
    QString fileName() const { return m_fileName; }

    // Starts from an empty result and copies every entry's chosen pages in list order. The alert
    // text when it stops.
    std::optional<QString> run(const std::vector<std::shared_ptr<ZQNFileAttribute>>& files);
    // Joins the outlines of the run's inputs and resizes every page to `pageSizeMm` (millimetres;
    // none, or a negative width, keeps the pages as they are). A zero size is refused.
    std::optional<QString> finish(const std::optional<QSizeF>& pageSizeMm);
    // Writes the result; on failure the alert names the first entry.
    std::optional<QString> save(const QString& path, const QString& firstFilePath) const;

    // The entries whose file opens without a password prompt.
    static std::vector<std::shared_ptr<ZQNFileAttribute>> unlockedFiles(
        const std::vector<std::shared_ptr<ZQNFileAttribute>>& files);
    // An entry for an image: a one-page PDF written under a unique name in `folder`. None when
    // the image cannot be read or written; `unreadable` tells the two apart.
    static std::shared_ptr<ZQNFileAttribute> entryForImage(const QString& imagePath, const QString& folder,
                                                          bool* unreadable = nullptr);

private:
    bool applyPageSize(const QSizeF& pageSizeMm);

    std::shared_ptr<orlo::PDFDocument> m_document;
    std::vector<std::shared_ptr<orlo::PDFOutline>> m_outlineRoots;
    std::vector<std::shared_ptr<orlo::PDFDocument>> m_sources;
    QString m_fileName;
};
