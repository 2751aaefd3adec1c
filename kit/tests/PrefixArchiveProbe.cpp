// Run from an installed prefix's bin folder by InstalledProfileTest.cmake: converts a page to
// PDF/A-2b with the profile the kit finds beside the program, and prints that profile's path.

#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "support/FixtureFolder.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TARGET.pdf\n", argv[0]);
        return 2;
    }
    TPDFKit::sharedInstance();
    const QString profile = TPDFDocument::standardProfilePath(QStringLiteral("sRGB2014"));
    if (profile.isEmpty()) {
        std::fprintf(stderr, "no sRGB2014 profile beside %s\n", qPrintable(QCoreApplication::applicationDirPath()));
        return 1;
    }
    std::printf("%s\n", qPrintable(profile));
    orlo::test::FixtureFolder folder;
    const auto document = TPDFDocument::createWithURL(QString::fromStdString(folder.makePdf("page.pdf").string()));
    // 5: PDF/A-2b.
    if (!document || !document->writePDFAToURL(QString::fromLocal8Bit(argv[1]), 5)) {
        std::fprintf(stderr, "the PDF/A-2b copy failed\n");
        return 1;
    }
    return 0;
}
