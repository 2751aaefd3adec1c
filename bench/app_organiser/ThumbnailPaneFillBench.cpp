// The side pane's thumbnails (300 × 900) beside a page view: the time until every card in view
// shows its page after the pane jumps to another place. Each round opens the file anew with an
// empty picture cache and times the first screen; then jumps to rows whose pages are drawn on the
// way (cold), back to them while their pictures are in memory (warm), and back to them once the
// pictures in memory were let go, read again from their files (read back). The medians of the
// rounds are reported with the machine's load.
//   app_thumbnail_pane_bench [ROUNDS] [FILE]   (5 rounds, a generated 600-page file by default)

#include "../common/AppAppearance.h"
#include "../common/Median.h"
#include "sidebar/ZQNThumnailViewController.h"

#include "pages/ZQNThumbnailCollectionViewItem.h"
#include "widgets/ZQSidebarImages.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNThumbnail.h"
#include "support/FixtureFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Whether every row in view has its card, showing its page rather than the placeholder.
bool filled(ZQNThumnailViewController& pane, qint64 placeholder)
{
    QListWidget* list = pane.collectionView();
    const QRect shown = list->viewport()->rect();
    int cards = 0;
    for (int row = 0; row < list->count(); ++row) {
        if (!list->visualItemRect(list->item(row)).intersects(shown))
            continue;
        const auto* cell = static_cast<ZQNThumbnailCollectionViewItem*>(list->itemWidget(list->item(row)));
        if (!cell)
            return false;
        const auto& icon = cell->cardFileView->properties()->icon;
        if (!icon || icon->cacheKey() == placeholder)
            return false;
        ++cards;
    }
    return cards > 0;
}

double timeToFill(ZQNThumnailViewController& pane, qint64 placeholder)
{
    QElapsedTimer clock;
    clock.start();
    while (!filled(pane, placeholder) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    return double(clock.elapsed());
}

using orlo::bench::median;

struct Round {
    double first = 0;
    std::vector<double> cold, warm, readBack;
};

Round runRound(const QString& file, qint64 placeholder)
{
    ZQNThumbnailManager::clearAllCache();
    auto document = TPDFDocument::createWithURL(file);
    Round round;
    QElapsedTimer first;
    first.start();
    TPDFListView view;
    view.resize(700, 900);
    view.setDocument(document);
    view.show();
    ZQNThumnailViewController pane(document);
    pane.tpdfView = &view;
    pane.resize(300, 900);
    pane.show();
    round.first = double(first.elapsed()) + timeToFill(pane, placeholder);
    QListWidget* list = pane.collectionView();
    const int count = list->count();
    const std::vector<int> rows = {count / 4, count / 2, count * 3 / 4};
    auto jump = [&](int row) {
        list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
        return timeToFill(pane, placeholder);
    };
    for (const int row : rows)
        round.cold.push_back(jump(row));
    ZQNThumbnailManager::waitForIdle();
    for (const int row : rows)
        round.warm.push_back(jump(row));
    for (const int row : rows) {
        ZQNThumbnailManager::releasePictures(*document);
        jump(0);
        ZQNThumbnailManager::releasePictures(*document);
        round.readBack.push_back(jump(row));
    }
    ZQNThumbnailManager::waitForIdle();
    return round;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    orlo::bench::loadAppAppearance();
    orlo::test::FixtureFolder folder;
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                  : QString::fromStdString(folder.makePdf("pages.pdf", 600, 595, 842).string());
    const qint64 placeholder = ZQSidebarImages::named(QStringLiteral("ZQNImageNameThumbnailPlaceImage")).value_or(QImage()).cacheKey();
    std::printf("%s; load average %s\n", qPrintable(file), orlo::bench::loadAverage().c_str());
    std::vector<double> first, cold, warm, readBack;
    for (int i = 0; i < rounds; ++i) {
        const Round round = runRound(file, placeholder);
        first.push_back(round.first);
        cold.insert(cold.end(), round.cold.begin(), round.cold.end());
        warm.insert(warm.end(), round.warm.begin(), round.warm.end());
        readBack.insert(readBack.end(), round.readBack.begin(), round.readBack.end());
        std::printf("round %d: first screen %.0f ms; cold %.0f ms, warm %.0f ms, read back %.0f ms (medians of 3 jumps)\n",
                    i + 1, round.first, median(round.cold), median(round.warm), median(round.readBack));
    }
    std::printf("median of %d rounds: first screen %.0f ms; time to fill the pane after a jump: cold %.0f ms, warm %.0f "
                "ms, read back %.0f ms; load average %s\n",
                rounds, median(first), median(cold), median(warm), median(readBack), orlo::bench::loadAverage().c_str());
    return 0;
}
