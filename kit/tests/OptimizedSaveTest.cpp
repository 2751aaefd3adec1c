#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "document/TPDFOptimizeOption.h"
#include "navigation/TPDFOutline.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include <set>
#include <string>
#include <vector>

using orlo::test::FixtureFolder;
using orlo::test::qpdfCheck;
using orlo::test::runTool;
using kittest::qpath;
using kittest::readBytes;

namespace {

// A file of `pages` pages of text with an outline of three items, one for each of the first
// three pages.
std::filesystem::path outlinedFile(const FixtureFolder& folder, const std::string& name, int pages = 10)
{
    // 1 catalog, 2 pages, 3 font, 4 outlines, 5-7 items, then page and content pairs.
    const int firstPage = 8;
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R /PageMode /UseOutlines >>");
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(firstPage + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    objects.push_back("<< /Type /Outlines /First 5 0 R /Last 7 0 R /Count 3 >>");
    for (int i = 0; i < 3; ++i) {
        std::string item = "<< /Title (Chapter " + std::to_string(i + 1) + ") /Parent 4 0 R /Dest [" +
                           std::to_string(firstPage + 2 * i) + " 0 R /Fit]";
        if (i > 0)
            item += " /Prev " + std::to_string(4 + i) + " 0 R";
        if (i < 2)
            item += " /Next " + std::to_string(6 + i) + " 0 R";
        objects.push_back(item + " >>");
    }
    for (int i = 0; i < pages; ++i) {
        const std::string content = "BT /F1 24 Tf 72 700 Td (Page " + std::to_string(i + 1) + ") Tj ET";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                          "/Contents " + std::to_string(firstPage + 2 * i + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    folder.writeFile(name, orlo::test::pdfFromObjects(objects));
    return folder.file(name);
}

// The outline titles qpdf finds in a file.
std::vector<std::string> outlineTitles(const std::filesystem::path& file)
{
    const std::string json = runTool({"qpdf", "--json", "--json-key=outlines", file.string()}).output;
    std::vector<std::string> titles;
    for (size_t at = json.find("\"title\""); at != std::string::npos; at = json.find("\"title\"", at + 1)) {
        const size_t open = json.find('"', json.find(':', at) + 1);
        const size_t close = json.find('"', open + 1);
        titles.push_back(json.substr(open + 1, close - open - 1));
    }
    return titles;
}

const std::vector<std::string> kChapters = {"Chapter 1", "Chapter 2", "Chapter 3"};

// What one optimised save reported.
struct SaveRun {
    std::vector<float> indexes;
    std::set<float> totals;
    int completions = 0;
    bool written = false;
};

// Runs the save with the options; `stopAt` makes the cancel handler answer yes once progress
// has heard of that page (-1 never, -2 from the start).
SaveRun optimize(TPDFDocument& document, const std::filesystem::path& target, const QVariantMap& options, int stopAt)
{
    SaveRun run;
    document.writeOptimizeToURLWithOptimizeOptions(
        qpath(target), options,
        [&](float index, float total) {
            run.indexes.push_back(index);
            run.totals.insert(total);
        },
        [&, stopAt] {
            if (stopAt == -2)
                return true;
            return stopAt >= 0 && !run.indexes.empty() && run.indexes.back() >= float(stopAt);
        },
        [&](bool written) {
            ++run.completions;
            run.written = written;
        });
    return run;
}

void expectHandlersCleared(const TPDFDocument& document)
{
    EXPECT_FALSE(document.progressHandler());
    EXPECT_FALSE(document.cancelHandler());
    EXPECT_FALSE(document.completionHandler());
}

bool hasOutline(TPDFDocument& document)
{
    auto root = document.outlineRoot();
    return root && root->numberOfChildren() == 3;
}

}  // namespace

// A cancel, before the start or at page 3 of 10, writes nothing: a new target stays absent and
// an existing one keeps its bytes; no temporary file is left; the document keeps its outline
// and its change flag.
TEST(OptimizedSave, CancelWritesNothingAndKeepsAnExistingTarget)
{
    struct Case {
        const char* name;
        int stopAt;
        bool existingTarget;
        std::vector<float> indexes;
    };
    const std::vector<Case> cases = {
        {"from the start, new target", -2, false, {}},
        {"from the start, existing target", -2, true, {}},
        {"at page 3, new target", 3, false, {0, 1, 2, 3}},
        {"at page 3, existing target", 3, true, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto document = TPDFDocument::createWithURL(qpath(outlinedFile(folder, "in.pdf")));
        ASSERT_EQ(document->pageCount(), 10u);
        const auto target = folder.file("out.pdf");
        if (c.existingTarget)
            folder.writeFile("out.pdf", "the user's own file");
        const SaveRun run = optimize(*document, target, {}, c.stopAt);
        EXPECT_EQ(run.completions, 1);
        EXPECT_FALSE(run.written);
        EXPECT_EQ(run.indexes, c.indexes);
        if (!c.indexes.empty()) {
            EXPECT_EQ(run.totals, std::set<float>{10});
        }
        if (c.existingTarget)
            EXPECT_EQ(folder.readFile("out.pdf"), "the user's own file");
        else
            EXPECT_FALSE(std::filesystem::exists(target));
        size_t entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            entries += entry.path().filename() != "in.pdf" && entry.path().filename() != "out.pdf";
        EXPECT_EQ(entries, 0u);
        expectHandlersCleared(*document);
        EXPECT_TRUE(document->compressOpt()->isCanceled());
        EXPECT_FALSE(document->isNewModified());
        EXPECT_TRUE(hasOutline(*document));
    }
}

// The default steps remove the outline from the copy only: the open document keeps it, with
// its change flag, and a plain save afterwards writes all of it.
TEST(OptimizedSave, DefaultStepsDropTheOutlineFromTheCopyOnly)
{
    FixtureFolder folder;
    const auto in = outlinedFile(folder, "in.pdf");
    auto document = TPDFDocument::createWithURL(qpath(in));
    document->setDocumentAttributes({{QStringLiteral("Title"), QStringLiteral("edited")}});
    ASSERT_TRUE(document->isNewModified());
    const auto out = folder.file("out.pdf");
    folder.writeFile("out.pdf", "replaced");
    const SaveRun run = optimize(*document, out, {}, -1);
    EXPECT_EQ(run.completions, 1);
    EXPECT_TRUE(run.written);
    EXPECT_EQ(run.indexes, (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(run.totals, std::set<float>{10});
    expectHandlersCleared(*document);
    EXPECT_TRUE(qpdfCheck(out));
    EXPECT_EQ(runTool({"qpdf", "--show-npages", out.string()}).output, "10\n");
    EXPECT_TRUE(outlineTitles(out).empty());
    EXPECT_NE(runTool({"qpdf", "--json", out.string()}).output.find("/ObjStm"), std::string::npos);

    EXPECT_TRUE(document->isNewModified());
    EXPECT_TRUE(hasOutline(*document));
    const auto full = folder.file("full.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(full)));
    EXPECT_TRUE(qpdfCheck(full));
    EXPECT_EQ(outlineTitles(full), kChapters);
    EXPECT_EQ(outlineTitles(in), kChapters);
}

// The options of a run stay with the document: a second run without options uses the steps
// and the colour-image option of the first.
TEST(OptimizedSave, ASecondRunReusesTheOptions)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(outlinedFile(folder, "in.pdf", 3)));
    const _TPDFOptimizeImageOption colour{300, 200, 2, 60, 128};
    const int32_t keepOutline = 0x0A7A00FF & ~(1 << 7);
    const QVariantMap options = {
        {QString::fromLatin1(TPDFOptimizeCOLImageOptionKey), QVariant::fromValue(colour)},
        {QString::fromLatin1(TPDFOptimizeFlagKey), keepOutline},
    };
    const SaveRun first = optimize(*document, folder.file("first.pdf"), options, -1);
    ASSERT_TRUE(first.written);
    EXPECT_EQ(outlineTitles(folder.file("first.pdf")), kChapters);

    const SaveRun second = optimize(*document, folder.file("second.pdf"), {}, -1);
    ASSERT_TRUE(second.written);
    EXPECT_TRUE(qpdfCheck(folder.file("second.pdf")));
    EXPECT_EQ(outlineTitles(folder.file("second.pdf")), kChapters);
    EXPECT_EQ(document->compressOpt()->optimizeflag(), keepOutline);
    EXPECT_EQ(document->compressOpt()->col_imageOption(), colour);
    const OPT_OPTIMIZE record = document->compressOpt()->compressOpt();
    EXPECT_EQ(record.col_image_opt.above_ppi, 300u);
    EXPECT_EQ(record.col_image_opt.target_ppi, 200u);
    EXPECT_EQ(record.col_image_opt.compress_type, 2);
}

// The variant with an image quality takes it (30 when absent) and the plain variant runs the
// engine's defaults whatever the document's options say, with or without a quality.
TEST(OptimizedSave, QualityVariantAndPlainVariant)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(outlinedFile(folder, "in.pdf", 3)));
    document->compressOpt()->setOptimizeflag(0);

    struct Case {
        QVariantMap options;
        float quality;
    };
    for (const auto& c : std::vector<Case>{{{}, 30.0f}, {{{QStringLiteral("ImageQuality"), 55.5}}, 55.5f}}) {
        bool written = false;
        std::vector<float> indexes;
        document->writeOptimizeToURL(
            qpath(folder.file("quality.pdf")), c.options, [&](float index, float) { indexes.push_back(index); },
            nullptr, [&](bool ok) { written = ok; });
        EXPECT_TRUE(written);
        EXPECT_EQ(indexes.size(), 3u);
        EXPECT_FLOAT_EQ(document->compressOpt()->imageQuality(), c.quality);
        EXPECT_EQ(document->compressOpt()->compressOpt().gra_image_opt.quality, uint32_t(c.quality));
        expectHandlersCleared(*document);
    }
    // No steps asked for: the outline stays.
    EXPECT_EQ(outlineTitles(folder.file("quality.pdf")), kChapters);

    for (const auto& options : {QVariantMap{}, QVariantMap{{QStringLiteral("ImageQuality"), 5}}}) {
        const auto out = folder.file("plain.pdf");
        std::filesystem::remove(out);
        ASSERT_TRUE(document->writeOptimizeToURL(qpath(out), options));
        EXPECT_TRUE(qpdfCheck(out));
        EXPECT_TRUE(outlineTitles(out).empty());
    }
    EXPECT_EQ(document->compressOpt()->optimizeflag(), 0);

    // Without a target nothing runs, and the completion hears it.
    int completions = 0;
    bool written = true;
    document->writeOptimizeToURL(QString(), {}, nullptr, nullptr, [&](bool ok) {
        ++completions;
        written = ok;
    });
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(written);
    EXPECT_FALSE(document->writeOptimizeToURL(QString(), {}));
}

// Progress of one document's run reaches only that document's handlers.
TEST(OptimizedSave, AnotherDocumentHearsNothingOfTheRun)
{
    FixtureFolder folder;
    auto running = TPDFDocument::createWithURL(qpath(outlinedFile(folder, "a.pdf", 3)));
    auto idle = TPDFDocument::createWithURL(qpath(outlinedFile(folder, "b.pdf", 3)));
    int heard = 0, polled = 0;
    idle->setProgressHandler([&](float, float) { ++heard; });
    idle->setCancelHandler([&] {
        ++polled;
        return true;
    });
    const SaveRun run = optimize(*running, folder.file("out.pdf"), {}, -1);
    EXPECT_TRUE(run.written);
    EXPECT_EQ(run.indexes.size(), 3u);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(polled, 0);
}

// Each image setter changes only its own part of the record.
TEST(OptimizedSave, ImageOptionSettersChangeTheirOwnRecordPart)
{
    TPDFOptimizeOption option;
    EXPECT_EQ(option.col_imageOption(), _TPDFOptimizeImageOption{});
    EXPECT_EQ(option.optimizeflag(), 0x0A7A00FF);
    const OPT_OPTIMIZE before = option.compressOpt();
    option.setGra_imageOption({500, 100, 2, 70, 64});
    const OPT_OPTIMIZE after = option.compressOpt();
    EXPECT_EQ(after.gra_image_opt.above_ppi, 500u);
    EXPECT_EQ(after.gra_image_opt.compress_type, 2);
    EXPECT_EQ(after.col_image_opt.above_ppi, before.col_image_opt.above_ppi);
    EXPECT_EQ(after.col_image_opt.compress_type, before.col_image_opt.compress_type);
    EXPECT_EQ(after.mon_image_opt.above_ppi, before.mon_image_opt.above_ppi);
    EXPECT_EQ(option.col_imageOption(), _TPDFOptimizeImageOption{});
    // A threshold below the target would enlarge images: it moves above the target.
    option.setMon_imageOption({100, 300, 3, 40, 256});
    EXPECT_EQ(option.compressOpt().mon_image_opt.above_ppi, 400u);
    option.setImageQuality(62.7f);
    EXPECT_EQ(option.compressOpt().col_image_opt.quality, 62u);
    EXPECT_EQ(option.compressOpt().mon_image_opt.quality, 62u);
}

// A save that takes long (its temporary not changed for an hour) while another save of the same
// file runs: the second save's clean-up leaves the first one's temporary alone, both succeed and
// the file holds the one renamed last.
TEST(OptimizedSave, ALongSaveAndASecondSaveOfTheSameFileBothSucceed)
{
    FixtureFolder folder;
    auto slow = TPDFDocument::createWithURL(qpath(outlinedFile(folder, "slow.pdf", 4)));
    auto quick = TPDFDocument::createWithURL(qpath(outlinedFile(folder, "quick.pdf", 2)));
    ASSERT_TRUE(slow && quick);
    const auto target = folder.file("out.pdf");
    folder.writeFile("out.pdf", "the user's own file");

    bool secondSaved = false;
    int temporaries = 0;
    const auto midway = [&](float index, float) {
        if (index != 1 || temporaries > 0)
            return;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path().filename().string().rfind(".out.pdf.", 0) != 0)
                continue;
            ++temporaries;
            const struct timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, entry.path().c_str(), hourAgo, 0), 0);
        }
        secondSaved = quick->writeToURL(qpath(target), false);
        EXPECT_EQ(quick->pageCount(), 2u);
    };
    bool firstSaved = false;
    slow->writeOptimizeToURLWithOptimizeOptions(qpath(target), {}, midway, [] { return false; },
                                                [&](bool written) { firstSaved = written; });

    EXPECT_EQ(temporaries, 1);
    EXPECT_TRUE(secondSaved);
    EXPECT_TRUE(firstSaved);
    EXPECT_TRUE(qpdfCheck(target));
    EXPECT_EQ(TPDFDocument::createWithURL(qpath(target))->pageCount(), 4u);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(entry.path().filename().string().rfind(".out.pdf.", 0), 0u) << entry.path();
}
