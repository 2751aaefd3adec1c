#pragma once

#include "compare/TPDFCompareResults.h"

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

class TPDFCompareContent;
class TPDFDocument;

// One difference of a page pair, with what differs: text, an image or a drawing.
struct ZQCompareDifference {
    enum class Kind { text, image, drawing };
    TPDFCompareResult result;
    Kind kind = Kind::text;
};

// The differences of one compared page pair.
class ZQCompareResultModel {
public:
    explicit ZQCompareResultModel(std::shared_ptr<TPDFCompareResults> results);

    std::shared_ptr<TPDFCompareResults> results;
    std::vector<ZQCompareDifference> compareResults;
    int oldPageIndex = -1;
    int newPageIndex = -1;
    bool isExpand = true;

    int64_t resultCounts() const;
    // "Page 2 VS Page 3", "- VS Page 4", "Page 5 VS -".
    QString pageTitle() const;
};

// The state of one content-compare result: the two documents, the comparer that made the
// results and the groups of differences per page pair.
class ZQCompareManager {
public:
    ZQCompareManager(std::shared_ptr<TPDFCompareContent> content,
                     const std::vector<std::shared_ptr<TPDFCompareResults>>& results,
                     std::shared_ptr<TPDFDocument> oldDocument, std::shared_ptr<TPDFDocument> newDocument);

    std::shared_ptr<TPDFCompareContent> content;
    std::shared_ptr<TPDFDocument> oldDocument;
    std::shared_ptr<TPDFDocument> newDocument;
    std::vector<ZQCompareResultModel> compareResultModels;
    int selectedPair = 0;
    // The page the thumbnails mark and its side; the larger of the two page counts (the rows).
    bool isSelectedOldPDF = false;
    uint64_t pdfSelectedIndex = 0;
    uint64_t maxPageCount = 0;
    // Whether the thumbnails are shown instead of the difference list.
    bool compareThumbType = false;
    // Whether the panes show their page toolbars ("Bottom Toolbar").
    bool showToolbar = false;
    // Whether the panes scroll and jump together ("Scroll Sync").
    bool isSyncScroll = false;
    // True for a moment after a thumbnail click, while the panes follow it.
    bool isThumbItemClicked = false;

    int64_t totalCount() const;
    // The group of the pair showing the page of one side; -1 when none.
    int pairOfPage(int pageIndex, bool isNew) const;

    // "Insert Page", "Delete Text", "Replace Image", ...
    static QString description(const ZQCompareDifference& difference);
    // The chip colour of a difference kind, with the stored opacity as its alpha.
    static QColor chipColor(int type);
};
