// Two generated documents of 200 text pages, the second with 5 words changed, compared page by
// page on the thread pool as the compare window does, with progress reaching a bar on the GUI
// thread. Reported: the time per page pair and the longest gap between two ticks of a 1 ms timer
// on the GUI thread while the run goes on (target <= 16 ms).

#include "compare/TPDFCompareResults.h"
#include "compare/ZQCompareRun.h"
#include "tools/ZQNFileAttribute.h"

#include "support/FixtureFolder.h"

#include "../common/GuiStall.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
std::filesystem::path textDocument(const orlo::test::FixtureFolder& folder, const std::string& name, bool changed)
{
    std::vector<std::string> pages;
    for (int i = 0; i < 200; ++i) {
        std::string line = "clause " + std::to_string(i + 1) + " the parties agree to the terms set out here";
        if (changed && i % 40 == 7)
            line = "clause " + std::to_string(i + 1) + " the parties accept the terms set out here";
        std::string page = "%%MediaBox 0 0 612 792\n%%Font Helv Helvetica\nBT /Helv 11 Tf 50 740 Td 14 TL\n";
        for (int row = 0; row < 40; ++row)
            page += "(" + (row == 20 ? line : "line " + std::to_string(row) + " of the standard wording on this page") + ") '\n";
        pages.push_back(page + "ET\n");
    }
    return folder.makePdfFromPages(name, pages);
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orlo::test::FixtureFolder folder;
    const auto oldFile = textDocument(folder, "old.pdf", false);
    const auto newFile = textDocument(folder, "new.pdf", true);
    ZQNFileAttribute oldEntry, newEntry;
    oldEntry.setFilePath(QString::fromStdString(oldFile.string()));
    newEntry.setFilePath(QString::fromStdString(newFile.string()));
    ZQCompareRequest request = ZQCompareRequest::fromSettings(ZQCompareFilesType::content, oldEntry, newEntry);
    request.contentType = 0;

    QProgressBar bar;
    QObject context;
    QEventLoop loop;
    orlo::bench::GuiStall stall;
    ZQCompareOutcome result;
    QElapsedTimer clock;
    clock.start();
    stall.start();
    const auto run = ZQCompareRun::start(
        request, &context, [&](double percent) { bar.setValue(int(percent)); },
        [&](const ZQCompareOutcome& outcome) {
            result = outcome;
            loop.quit();
        });
    loop.exec();
    stall.stop();
    const qint64 total = clock.elapsed();
    int64_t differences = 0;
    for (const auto& set : result.results)
        differences += int64_t(set->textResults().size());
    std::printf("content compare, 200 page pairs, text: %lld ms in all, %.1f ms per page pair\n",
                static_cast<long long>(total), double(total) / 200.0);
    std::printf("GUI thread's longest stall: %lld ms (target <= 16)\n", static_cast<long long>(stall.longest()));
    std::printf("result: %zu pairs, %lld differences (5 words changed)\n", result.results.size(),
                static_cast<long long>(differences));
    return result.status == ZQCompareOutcome::finished ? 0 : 1;
}
