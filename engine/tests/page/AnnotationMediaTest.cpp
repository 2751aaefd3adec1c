/*
 * Checks how sounds and rich media assets embedded in annotations are saved as files. One
 * hand-made PDF supplies the annotations. The fixture makes an output folder before a test starts,
 * open() loads the PDF with its first page, and at() then fetches an annotation by its index, so
 * open() has to come first. Saved files are read back and compared with the sample bytes or with
 * what qpdf decodes, and a refused request is expected to return an empty path.
 */
#include "PageFixtures.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using namespace orlo::test;
namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that the newline and high bytes of the samples survive on any platform.
// A path that can't be opened gives an empty string, so a missing file fails the comparison with
// the samples.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads a little-endian number by starting at its last byte: 44 AC 00 00 becomes 0xAC44, which is
// 44100. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into the
// result. Offsets aren't checked here, so callers assert the file size first.
uint32_t le(const std::string& bytes, size_t offset, int size)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return v;
}

// What an independent reader decodes from the stream object `number`.
std::string qpdfStreamData(const fs::path& pdf, int number)
{
    // A failing qpdf is reported with EXPECT, because ASSERT can't be used in a function that
    // returns a value.
    const ToolResult r = runTool({"qpdf", "--show-object=" + std::to_string(number), "--filtered-stream-data", pdf.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}

// Sample bytes with a zero, a newline and high bytes, so that no text handling passes unnoticed.
const std::string kSamples = std::string("\x00\x01\x7f\x80\xff\n\r RIFF", 12) + std::string(300, 'a');

// Page 3 holds annotations 6..; each annotation is followed by its stream.
fs::path makeMediaPdf(const FixtureFolder& folder, const std::string& name)
{
    // Both prefixes are left open. Sound needs a stream reference and one closing bracket pair,
    // media needs a names array and three, for the assets, the content and the annotation.
    const std::string sound = "<< /Type /Annot /Subtype /Sound /Rect [0 0 20 20] /Sound ";
    const std::string media = "<< /Type /Annot /Subtype /RichMedia /Rect [0 0 20 20] /RichMediaContent << /Assets << /Names ";
    // Object numbers follow from the place in this list, so inserting a body shifts every later
    // reference. The /Annots order gives the indexes used in the tests: 0 to 3 are the sounds 4,
    // 6, 8 and 10, then 4 is object 12, 5 is 14, 6 is 17 and 7 is the movie, 19.
    return makeRawPdf(folder, name, {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 6 0 R 8 0 R 10 0 R 12 0 R 14 0 R 17 0 R 19 0 R] >>",
        sound + "5 0 R >>",                                                      // 4: 16-bit stereo
        streamObject("/Type /Sound /B 16 /C 2 /R 44100 /E /Signed", kSamples),   // 5
        sound + "7 0 R >>",                                                      // 6: no /B: bare data
        streamObject("/Type /Sound /R 8000", kSamples),                          // 7
        sound + "9 0 R >>",                                                      // 8: mu-law
        streamObject("/Type /Sound /B 8 /C 1 /R 8000 /E /muLaw", kSamples),      // 9
        sound + "11 0 R >>",                                                     // 10: filter array
        streamObject("/Type /Sound /B 8 /Filter [/FlateDecode]", kSamples),      // 11
        // 12: the first key differs in case only, a trailing key has no value
        media + "[(intro.MP4) 16 0 R (intro.mp4) 13 0 R (late.mov)] >> >> >>",
        "<< /Type /Filespec /F (intro.mp4) /EF << /F 15 0 R >> >>",               // 13
        // 14: an asset at an address, with embedded data all the same
        media + "[/clip.mov 16 0 R] >> >> >>",
        streamObject("/Type /EmbeddedFile", kSamples),                           // 15
        "<< /Type /Filespec /FS /URL /F (http://example.com/clip.mov) /EF << /F 15 0 R >> >>",  // 16
        // 17: a key that tries to leave the folder
        media + "[(../../escape.mov) 18 0 R] >> >> >>",
        "<< /Type /Filespec /EF << /F 15 0 R >> >>",                             // 18
        "<< /Type /Annot /Subtype /Movie /Rect [0 0 20 20] >>",                  // 19
    });
}

class EngineAnnotationMedia : public ::testing::Test {
protected:
    void open(const fs::path& path)
    {
        ASSERT_EQ(doc.LoadDocument(path.c_str(), nullptr), 0);
        page = std::make_unique<VTQPDFPage>(&doc, 0);
    }
    // The raw pointer from LoadAnnotation belongs to the caller, so it is wrapped at once. The
    // index counts from 0 in the page's /Annots, and each call loads the annotation anew.
    std::unique_ptr<VTQPDFAnnotation> at(int index)
    {
        return std::unique_ptr<VTQPDFAnnotation>(VTQPDFAnnotation::LoadAnnotation(page.get(), index));
    }
    std::string out() const { return (folder.path() / "out").string(); }
    // The folder must exist beforehand: saving into a missing one is expected to fail, as the last
    // check of the rich media test shows.
    void SetUp() override { fs::create_directory(folder.path() / "out"); }

    // The order matters for teardown. Members are destroyed in reverse, so the page goes before
    // the document it points to, and the folder goes last.
    FixtureFolder folder;
    VTQPDFDocument doc;
    std::unique_ptr<VTQPDFPage> page;
};

TEST_F(EngineAnnotationMedia, SoundsAreWrittenAsWaveFiles)
{
    open(makeMediaPdf(folder, "media.pdf"));
    EXPECT_EQ(at(0)->HasSoundSource(), 1);
    EXPECT_EQ(at(4)->HasSoundSource(), 0);
    EXPECT_EQ(at(0)->GetMediaSrcType(), 2);
    EXPECT_EQ(at(0)->GetRichMediaUrl(), nullptr);

    const std::string path = at(0)->LoadSoundSource(out().c_str(), "s16");
    // The caller passes a bare name and the engine adds the extension.
    ASSERT_EQ(path, out() + "/s16.wav");
    const std::string wav = readAll(path);
    // 44 bytes is the plain wave header: 12 for RIFF and WAVE, 24 for the format chunk and 8 for
    // the data chunk's head.
    ASSERT_EQ(wav.size(), 44 + kSamples.size());
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    // Offset, width and expected value of the header's numbers. The size at 4 leaves out the first
    // 8 bytes, so 312 sample bytes give 348. Two channels of 2 bytes make a 4-byte frame, hence
    // 44100 * 4 bytes per second at offset 28.
    const struct {
        size_t offset;
        int size;
        uint32_t value;
    } fields[] = {
        {4, 4, uint32_t(kSamples.size() + 36)}, {16, 4, 16}, {20, 2, 1}, {22, 2, 2}, {24, 4, 44100},
        {28, 4, 44100 * 4}, {32, 2, 4}, {34, 2, 16}, {40, 4, uint32_t(kSamples.size())},
    };
    for (const auto& f : fields)
        EXPECT_EQ(le(wav, f.offset, f.size), f.value) << "offset " << f.offset;
    EXPECT_EQ(wav.substr(44), kSamples);

    // Without /B no wave header is written, so the file equals the samples from its first byte.
    EXPECT_EQ(readAll(at(1)->LoadSoundSource(out().c_str(), "bare")), kSamples);
    const std::string mulaw = readAll(at(2)->LoadSoundSource(out().c_str(), "mulaw"));
    ASSERT_EQ(mulaw.size(), 44 + kSamples.size());
    // 7 is the wave format tag for mu-law, where plain PCM has 1. A frame is one channel of one
    // byte.
    EXPECT_EQ(le(mulaw, 20, 2), 7u);
    EXPECT_EQ(le(mulaw, 32, 2), 1u);

    EXPECT_EQ(at(3)->LoadSoundSource(out().c_str(), "array"), "");
    EXPECT_EQ(at(4)->LoadSoundSource(out().c_str(), "media"), "");
    EXPECT_FALSE(fs::exists(out() + "/array.wav"));
}

// The fixture's streams are written uncompressed, so mutool deflates them first. Objects are then
// looked up by their old numbers, which relies on this mutool call leaving the numbering alone.
TEST_F(EngineAnnotationMedia, CompressedStreamsAreInflatedAsAnotherReaderDecodesThem)
{
    const fs::path raw = makeMediaPdf(folder, "raw.pdf");
    const fs::path packed = folder.file("packed.pdf");
    const ToolResult r = runTool({"mutool", "clean", "-z", raw.string(), packed.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Makes sure the asset really was compressed. Otherwise the test could pass without inflating
    // anything.
    ASSERT_NE(runTool({"qpdf", "--show-object=15", packed.string()}).output.find("/FlateDecode"), std::string::npos);
    open(packed);

    const std::string asset = at(4)->LoadRichMediaSource(out().c_str(), "movie");
    ASSERT_EQ(asset, out() + "/movie.mp4");
    EXPECT_EQ(readAll(asset), qpdfStreamData(packed, 15));
    EXPECT_EQ(readAll(asset), kSamples);
    EXPECT_EQ(readAll(at(1)->LoadSoundSource(out().c_str(), "bare")), qpdfStreamData(packed, 7));
}

TEST_F(EngineAnnotationMedia, RichMediaAssetsAndRefusedNames)
{
    open(makeMediaPdf(folder, "media.pdf"));
    // The case-sensitive match picks the second pair.
    EXPECT_EQ(readAll(at(4)->LoadRichMediaSource(out().c_str(), "m")), kSamples);
    EXPECT_TRUE(fs::exists(out() + "/m.mp4"));
    EXPECT_EQ(at(5)->LoadRichMediaSource(out().c_str(), "url"), "");
    EXPECT_EQ(at(7)->LoadRichMediaSource(out().c_str(), "movie"), "");  // a Movie, not rich media
    EXPECT_EQ(at(0)->LoadRichMediaSource(out().c_str(), "sound"), "");

    // The asset's own name never reaches the path: only its extension, from our list, does.
    EXPECT_EQ(at(6)->LoadRichMediaSource(out().c_str(), "named"), out() + "/named.mov");
    EXPECT_FALSE(fs::exists(folder.path() / "escape.mov"));
    // This is where the key's ../../escape.mov would land when resolved from the output folder;
    // the check before it covers one level up.
    EXPECT_FALSE(fs::exists(folder.path().parent_path() / "escape.mov"));

    // The caller's name has to be a single plain path component. Joined to the output folder,
    // "../up" would land beside it as up.mp4 or up.wav, which is looked for below.
    for (const char* name : {"", ".", "..", "../up", "a/b", "/abs"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(at(4)->LoadRichMediaSource(out().c_str(), name), "");
        EXPECT_EQ(at(0)->LoadSoundSource(out().c_str(), name), "");
    }
    EXPECT_EQ(at(0)->LoadSoundSource(nullptr, "x"), "");
    EXPECT_FALSE(fs::exists(folder.path() / "up.mp4"));
    EXPECT_FALSE(fs::exists(folder.path() / "up.wav"));

    // A link planted at the target is not followed.
    const fs::path victim = folder.file("victim");
    std::ofstream(victim) << "keep";
    // The link must carry the .wav ending, since that is the path the engine builds from
    // "planted". The victim was written by a temporary stream, so its content is already on disk
    // here.
    fs::create_symlink(victim, out() + "/planted.wav");
    EXPECT_EQ(at(0)->LoadSoundSource(out().c_str(), "planted"), "");
    EXPECT_EQ(readAll(victim), "keep");

    // An unwritable folder writes nothing and says so.
    EXPECT_EQ(at(0)->LoadSoundSource((out() + "/missing").c_str(), "x"), "");
}

}  // namespace
