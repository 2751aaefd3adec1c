#include "tools/ZQNFileAttribute.h"

#include "document/TPDFDocument.h"
#include "tools/ZQPageRangeTools.h"

#include <QStringList>

#include <algorithm>

QList<int64_t> ZQNFileAttribute::fetchSelectPages()
{
    selectPages.clear();
    if (!pdfDocument)
        return selectPages;
    if (pdfDocument->isLocked() && password)
        pdfDocument->unlockWithPassword(*password);
    const int64_t count = int64_t(pdfDocument->pageCount());
    auto joined = [this] {
        QStringList numbers;
        for (int64_t page : selectPages)
            numbers << QString::number(page);
        return numbers.join(QLatin1Char(','));
    };
    switch (pagesType) {
    case allPages:
        for (int64_t page = 1; page <= count; ++page)
            selectPages << page;
        pagesString = QStringLiteral("1-") + QString::number(count);
        break;
    case oddPages:
    case evenPages:
        for (int64_t page = pagesType == oddPages ? 1 : 2; page <= count; page += 2)
            selectPages << page;
        pagesString = joined();
        break;
    default:
        selectPages = ZQPageRangeTools::pageIndexes(pagesString, count);
        if (!bAllPage)
            std::sort(selectPages.begin(), selectPages.end());
        break;
    }
    return selectPages;
}
