// The compress window's three levels on the given files: each file written at High, Medium and
// Low, with the sizes and times. The levels must keep the order their labels promise: High's file
// no smaller than Medium's, Medium's no smaller than Low's.
//   compress_levels_bench a.pdf [b.pdf ...]

#include "compress/ZQCompressManager.h"
#include "compress/ZQCompressSettingModel.h"

#include "support/FixtureFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orlo::test::FixtureFolder folder;
    bool ordered = true;
    for (int i = 1; i < argc; ++i) {
        const QString source = QString::fromLocal8Bit(argv[i]);
        const std::pair<ZQCompressModelsType, const char*> levels[] = {
            {ZQCompressModelsType::hight, "High"}, {ZQCompressModelsType::medium, "Medium"},
            {ZQCompressModelsType::low, "Low"}};
        std::printf("%s (%.2f MB)\n", qPrintable(QFileInfo(source).fileName()),
                    double(QFileInfo(source).size()) / 1e6);
        qint64 previous = std::numeric_limits<qint64>::max();
        for (const auto& [type, name] : levels) {
            const QString out = QString::fromStdString(folder.file(std::string(name) + ".pdf").string());
            QElapsedTimer clock;
            clock.start();
            if (!ZQCompressManager::compress(source, QString(), out, ZQCompressSettingModel(type), nullptr, nullptr)) {
                std::printf("  %-6s failed\n", name);
                ordered = false;
                continue;
            }
            const qint64 size = QFileInfo(out).size();
            std::printf("  %-6s %8.2f MB %7lld ms\n", name, double(size) / 1e6, (long long)clock.elapsed());
            ordered = ordered && size <= previous;
            previous = size;
        }
    }
    std::printf("levels in the order of their labels: %s\n", ordered ? "yes" : "NO");
    return ordered ? 0 : 1;
}
