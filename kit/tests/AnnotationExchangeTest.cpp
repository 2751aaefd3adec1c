#include "KitTestHelpers.h"
#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QFile>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using kittest::annotatedFile;
using kittest::qpath;
using kittest::readBytes;
using Format = TPDFDocument::AnnotationExchangeFormat;

namespace {

// What the exchange is to carry of an annotation: its kind, place and text.
struct ExchangedAnnotation {
    uint64_t page;
    QString type;
    QRectF bounds;
    QString contents;
    bool operator==(const ExchangedAnnotation&) const = default;
};

std::vector<ExchangedAnnotation> exchangedAnnotations(TPDFDocument& document)
{
    std::vector<ExchangedAnnotation> found;
    for (uint64_t p = 0; p < document.pageCount(); ++p)
        for (const auto& a : document.pageAtIndex(p)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
            found.push_back({p, a->type(), a->bounds(), a->contents()});
    return found;
}

std::ostream& operator<<(std::ostream& out, const ExchangedAnnotation& a)
{
    return out << a.page << ' ' << a.type.toStdString() << ' ' << a.bounds.x() << ',' << a.bounds.y() << ' '
               << a.bounds.width() << 'x' << a.bounds.height() << " '" << a.contents.toStdString() << "'";
}

std::filesystem::path notedFile(const FixtureFolder& folder)
{
    return annotatedFile(folder, {{0, 1}, {2}},
                         {kittest::square(50, 60, "a box"),
                          "/Subtype /Text /Rect [10 700 30 720] /Contents (First note) /T (Alice)",
                          "/Subtype /Highlight /Rect [100 680 200 700] /QuadPoints [100 700 200 700 100 680 200 680] "
                          "/C [1 1 0] /Contents (marked)"},
                         {}, "noted.pdf");
}

std::filesystem::path blankFile(const FixtureFolder& folder)
{
    return annotatedFile(folder, {{}, {}}, {}, {}, "blank.pdf");
}

}  // namespace

TEST(AnnotationExchange, ExportThenImportCarriesKindPlaceAndText)
{
    for (const auto& [format, name] : {std::pair{Format::XFDF, "notes.xfdf"}, std::pair{Format::FDF, "notes.fdf"}}) {
        SCOPED_TRACE(name);
        FixtureFolder folder;
        auto source = TPDFDocument::createWithURL(qpath(notedFile(folder)));
        const auto expected = exchangedAnnotations(*source);
        ASSERT_EQ(expected.size(), 3u);
        const QString out = qpath(folder.file(name));
        ASSERT_EQ(source->exportAnnotations(out, format), std::nullopt);
        EXPECT_FALSE(source->isNewModified());

        // The first page is loaded before the import: its list is read again.
        auto target = TPDFDocument::createWithURL(qpath(blankFile(folder)));
        ASSERT_TRUE(target->pageAtIndex(0)->annotations().has_value());
        EXPECT_TRUE(target->pageAtIndex(0)->annotations()->empty());
        ASSERT_EQ(target->importAnnotations(out, format), std::nullopt);
        EXPECT_TRUE(target->isNewModified());
        EXPECT_EQ(exchangedAnnotations(*target), expected);

        // And they are in the saved file.
        const QString saved = qpath(folder.file("saved.pdf"));
        ASSERT_TRUE(target->writeToURL(saved));
        EXPECT_TRUE(orlo::test::qpdfCheck(folder.file("saved.pdf")));
        auto reopened = TPDFDocument::createWithURL(saved);
        EXPECT_EQ(exchangedAnnotations(*reopened), expected);
    }
}

TEST(AnnotationExchange, TheFormatFollowsTheExtension)
{
    EXPECT_EQ(TPDFDocument::annotationExchangeFormatForPath("/a/b.fdf"), Format::FDF);
    EXPECT_EQ(TPDFDocument::annotationExchangeFormatForPath("/a/b.FDF"), Format::FDF);
    EXPECT_EQ(TPDFDocument::annotationExchangeFormatForPath("/a/b.xfdf"), Format::XFDF);
    EXPECT_EQ(TPDFDocument::annotationExchangeFormatForPath("/a/b_xfdf"), Format::XFDF);
}

TEST(AnnotationExchange, AFailedExportSaysWhyAndLeavesTheTargetAsItWas)
{
    FixtureFolder folder;
    auto source = TPDFDocument::createWithURL(qpath(notedFile(folder)));
    const auto missing = source->exportAnnotations(qpath(folder.path() / "missing" / "notes.xfdf"), Format::XFDF);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->domain, TPDFAnnotationExchangeErrorDomain);
    EXPECT_EQ(missing->code, TPDFAnnotationExchangeErrorFile);
    EXPECT_TRUE(missing->message.contains("notes.xfdf")) << missing->message.toStdString();

    std::filesystem::create_directory(folder.file("taken.xfdf"));
    const auto folderInTheWay = source->exportAnnotations(qpath(folder.file("taken.xfdf")), Format::XFDF);
    ASSERT_TRUE(folderInTheWay.has_value());
    EXPECT_EQ(folderInTheWay->code, TPDFAnnotationExchangeErrorFile);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken.xfdf")));

    // A good export replaces an older file whole and leaves nothing beside it.
    folder.writeFile("old.xfdf", std::string(100000, 'x'));
    ASSERT_EQ(source->exportAnnotations(qpath(folder.file("old.xfdf")), Format::XFDF), std::nullopt);
    const std::string text = readBytes(folder.file("old.xfdf"));
    EXPECT_EQ(text.find('x' + std::string(50, 'x')), std::string::npos);
    EXPECT_NE(text.find("<annots"), std::string::npos);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 3);  // noted.pdf, taken.xfdf, old.xfdf
}

TEST(AnnotationExchange, AFailedImportSaysWhyAndChangesNothing)
{
    FixtureFolder folder;
    folder.writeFile("junk.xfdf", "not xml at all");
    folder.writeFile("empty.xfdf", "<?xml version=\"1.0\"?><xfdf xmlns=\"http://ns.adobe.com/xfdf/\"></xfdf>");
    folder.writeFile("junk.fdf", "%FDF-1.2\nnothing here\n");
    struct Case {
        const char* name;
        Format format;
        int64_t code;
    } cases[] = {
        {"absent.xfdf", Format::XFDF, TPDFAnnotationExchangeErrorFile},
        {"junk.xfdf", Format::XFDF, TPDFAnnotationExchangeErrorFormat},
        {"empty.xfdf", Format::XFDF, TPDFAnnotationExchangeErrorFormat},
        {"junk.fdf", Format::FDF, TPDFAnnotationExchangeErrorFormat},
    };
    auto target = TPDFDocument::createWithURL(qpath(notedFile(folder)));
    const auto before = exchangedAnnotations(*target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = target->importAnnotations(qpath(folder.file(c.name)), c.format);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, c.code);
        EXPECT_TRUE(error->message.contains(c.name)) << error->message.toStdString();
        EXPECT_EQ(exchangedAnnotations(*target), before);
        EXPECT_FALSE(target->isNewModified());
    }
}
