/*
 * Turns the raw results of a page-by-page comparison into the groups, captions, page lookups and
 * colours a result list needs. ZQCompareManager wraps each result set in a ZQCompareResultModel,
 * which merges the text, image and drawing differences into one list and takes its page indices
 * from the first of them. Sets without differences are dropped at that point, so an index from
 * pairOfPage refers to compareResultModels and not to the vector passed in. Page indices count
 * from 0, and a negative one means that the side has no page.
 */
#include "compare/ZQCompareManager.h"

#include <algorithm>

#include "document/TPDFDocument.h"

#include "compare/ZQCompareFilesConfig.h"
#include "shell/ZQAppStringsAndEvents.h"

ZQCompareResultModel::ZQCompareResultModel(std::shared_ptr<TPDFCompareResults> set) : results(std::move(set))
{
    // A null set leaves the list empty and both page indices at -1.
    if (!results)
        return;
    using Kind = ZQCompareDifference::Kind;
    for (const TPDFCompareResult& result : results->textResults())
        compareResults.push_back({result, Kind::text});
    for (const TPDFCompareResult& result : results->imageResults())
        compareResults.push_back({result, Kind::image});
    for (const TPDFCompareResult& result : results->drawingResults())
        compareResults.push_back({result, Kind::drawing});
    // The differences of a set are taken to share one page pair, so the first one supplies the
    // indices for the whole group.
    if (!compareResults.empty()) {
        oldPageIndex = compareResults.front().result.oldPageIndex;
        newPageIndex = compareResults.front().result.newPageIndex;
    }
}

int64_t ZQCompareResultModel::resultCounts() const
{
    return results ? results->insertCount() + results->deleteCount() + results->replaceCount() : 0;
}

QString ZQCompareResultModel::pageTitle() const
{
    const QString page = appLocalizedString(QStringLiteral("Page"));
    if (oldPageIndex < 0)
        return QStringLiteral("- VS %1 %2").arg(page).arg(newPageIndex + 1);
    if (newPageIndex < 0)
        return QStringLiteral("%1 %2 VS -").arg(page).arg(oldPageIndex + 1);
    // The first arg() fills both %1 markers with the word, which leaves %2 and %3 for the numbers:
    // indices 1 and 2 give "Page 2 VS Page 3".
    return QStringLiteral("%1 %2 VS %1 %3").arg(page).arg(oldPageIndex + 1).arg(newPageIndex + 1);
}

ZQCompareManager::ZQCompareManager(std::shared_ptr<TPDFCompareContent> comparer,
                                   const std::vector<std::shared_ptr<TPDFCompareResults>>& results,
                                   std::shared_ptr<TPDFDocument> oldDoc, std::shared_ptr<TPDFDocument> newDoc)
    : content(std::move(comparer)), oldDocument(std::move(oldDoc)), newDocument(std::move(newDoc))
{
    // A null document counts as 0 pages, so the other one alone sets the maximum.
    maxPageCount = std::max(oldDocument ? oldDocument->pageCount() : 0, newDocument ? newDocument->pageCount() : 0);
    for (const std::shared_ptr<TPDFCompareResults>& set : results) {
        ZQCompareResultModel model(set);
        // A pair without differences has nothing to list or to show.
        if (!model.compareResults.empty())
            compareResultModels.push_back(std::move(model));
    }
}

int64_t ZQCompareManager::totalCount() const
{
    int64_t total = 0;
    for (const ZQCompareResultModel& model : compareResultModels)
        total += int64_t(model.compareResults.size());
    return total;
}

int ZQCompareManager::pairOfPage(int pageIndex, bool isNew) const
{
    // The first match wins when a page occurs in several groups.
    for (size_t i = 0; i < compareResultModels.size(); ++i)
        if ((isNew ? compareResultModels[i].newPageIndex : compareResultModels[i].oldPageIndex) == pageIndex)
            return int(i);
    return -1;
}

QString ZQCompareManager::description(const ZQCompareDifference& difference)
{
    const TPDFCompareResult& result = difference.result;
    // Per kind of difference: text, image, drawing.
    static const char* const kKeys[][3] = {
        {"Delete Text", "Delete Image", "Delete Drawing"},
        {"Insert Text", "Insert Image", "Insert Drawing"},
        {"Replace Text", "Replace Image", "Replace Drawing"},
        {"Modify Text", "Modify Image", "Modify Drawing"},
    };
    // Stays for a type outside Delete to Change, which would index past the table.
    const char* key = "None";
    // Null bounds are tested before the type, so such a difference is named as a whole page.
    // Otherwise the distance from Delete picks the row and the kind the column: Delete with an
    // image reads row 0, column 1, "Delete Image". The rows must therefore keep the order of the
    // enum.
    if (result.oldBounds.isNull())
        key = "Insert Page";
    else if (result.newBounds.isNull())
        key = "Delete Page";
    else if (result.type >= TPDFCompareResult::Delete && result.type <= TPDFCompareResult::Change)
        key = kKeys[result.type - TPDFCompareResult::Delete][int(difference.kind)];
    return appLocalizedString(QString::fromLatin1(key));
}

QColor ZQCompareManager::chipColor(int type)
{
    QColor color;
    double opacity = 1;
    if (type == TPDFCompareResult::Delete) {
        color = ZQCompareFilesConfig::deleteColor();
        opacity = ZQCompareFilesConfig::deleteOpacity();
    } else if (type == TPDFCompareResult::Insert) {
        color = ZQCompareFilesConfig::insertColor();
        opacity = ZQCompareFilesConfig::insertOpacity();
    } else {
        // Any other type, Change included, shares the replace colour.
        color = ZQCompareFilesConfig::replaceColor();
        opacity = ZQCompareFilesConfig::replaceOpacity();
    }
    color.setAlphaF(float(opacity));
    return color;
}
