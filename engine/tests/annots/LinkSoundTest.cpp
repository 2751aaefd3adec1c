/*
 * Checks where links lead, how annotation colours are stored, and how sound files go into a PDF
 * and come out again. The link test resolves named destinations from hand-written dictionaries,
 * then switches one link between action and destination and looks for leftover keys. The colour
 * test runs pairs of setters and getters through one loop. The sound tests embed wave files, write
 * them out again and let Python's wave module or a byte comparison judge the result, so they need
 * python3 to run.
 */
#include "AnnotFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/navigation/VTQPDFAction.h"
#include "core/navigation/VTQPDFDestination.h"

#include <mupdf/pdf.h>

#include <filesystem>
#include <fstream>

using namespace orlo::test;
namespace fs = std::filesystem;

namespace {

// The lookup gives null for a key that is absent, so this tests for presence and not for a
// particular value.
bool has(pdf_obj* dict, const char* key) { return pdf_dict_gets(vtq::ctx(), dict, key) != nullptr; }

// A wave file written by Python's wave module: `frames` frames of a rising ramp.
fs::path pythonWave(const FixtureFolder& folder, const std::string& name, int channels, int width, int rate, int frames)
{
    const fs::path path = folder.file(name);
    // The byte count is frames times channels times sample width, so the 777 stereo frames of 16
    // bits make 3108 bytes. The ramp climbs by 7 and wraps at 256, so a shift or a lost byte
    // changes the digest.
    const std::string script =
        "import sys, wave\n"
        "w = wave.open(sys.argv[1], 'wb')\n"
        "w.setnchannels(int(sys.argv[2])); w.setsampwidth(int(sys.argv[3])); w.setframerate(int(sys.argv[4]))\n"
        "n = int(sys.argv[5]) * int(sys.argv[2]) * int(sys.argv[3])\n"
        "w.writeframes(bytes((i * 7) % 256 for i in range(n)))\n"
        "w.close()\n";
    // With -c, Python puts "-c" itself in sys.argv[0], so the path is argument 1 and the numbers
    // follow from 2 to 5.
    ToolResult r = runTool({"python3", "-c", script, path.string(), std::to_string(channels), std::to_string(width),
                            std::to_string(rate), std::to_string(frames)});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return path;
}

// What Python's wave module reads from a file: channels, width, rate, frame count and a digest
// of the frames; "error ..." when it cannot read it.
std::string pythonReads(const fs::path& path)
{
    // A failure is caught and printed, so it turns up as readable text in a failed comparison.
    const std::string script =
        "import sys, wave, hashlib\n"
        "try:\n"
        "    w = wave.open(sys.argv[1], 'rb')\n"
        "    f = w.readframes(w.getnframes())\n"
        "    print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes(), hashlib.md5(f).hexdigest())\n"
        "except Exception as e:\n"
        "    print('error', e)\n";
    return runTool({"python3", "-c", script, path.string()}).output;
}

}  // namespace

TEST(LinkEntries, ActionsAndDestinationsReplaceEachOther)
{
    FixtureFolder folder;
    // Objects 5 to 8 are the links. Object 9 is the name tree, which serves destinations given as
    // strings, and object 10 is the catalog's older /Dests dictionary, which serves those given as
    // names. Object 3 is the page both of them point to.
    auto open = openPage(annotPdf(folder, "links.pdf",
                                  {"<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Dest (tree) >>",
                                   "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Dest /old >>",
                                   "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Dest (nowhere) >>",
                                   "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] >>",
                                   "<< /Dests << /Names [(tree) [3 0 R /Fit]] >> >>",
                                   "<< /old << /D [3 0 R /XYZ 0 100 0] >> >>"},
                                  "5 0 R 6 0 R 7 0 R 8 0 R", "/Names 9 0 R /Dests 10 0 R"));
    std::vector<std::unique_ptr<VTQPDFAnnotation>> links;
    for (int i = 0; i < 4; ++i)
        links.emplace_back(VTQPDFAnnotation::LoadAnnotation(open.page.get(), i));
    EXPECT_TRUE(links[0]->GetLinkDest().IsValid()) << "the name tree";
    EXPECT_EQ(links[0]->GetLinkDest().GetPageIndex(open.doc.get()), 0);
    EXPECT_TRUE(links[1]->GetLinkDest().IsValid()) << "the catalog's /Dests, through /D";
    EXPECT_FALSE(links[2]->GetLinkDest().IsValid()) << "a name the document does not define";
    EXPECT_FALSE(links[3]->GetLinkAction().IsValid());

    // The last link starts with neither an action nor a destination, so the keys found on it below
    // come from these calls.
    VTQPDFAnnotation& link = *links[3];
    VTQPDFAction uri;
    ASSERT_TRUE(uri.SetType(VTQPDFActionType_URI));
    ASSERT_TRUE(uri.SetURIPath("https://example.org/\xC3\xA9"));
    ASSERT_EQ(link.SetLinkAction(uri), 1);
    // Setting an action also adds a /Vtq entry. It has to disappear together with the action when
    // a destination takes over.
    EXPECT_TRUE(has(link.GetDict(), "Vtq"));
    EXPECT_EQ(link.GetLinkAction().GetURIPath(), "https://example.org/\xC3\xA9");
    ASSERT_EQ(link.SetLinkDest(links[0]->GetLinkDest()), 1);
    EXPECT_FALSE(link.GetLinkAction().IsValid());
    EXPECT_FALSE(has(link.GetDict(), "Vtq"));
    ASSERT_EQ(link.SetLinkAction(uri), 1);
    EXPECT_FALSE(has(link.GetDict(), "Dest"));
    // The destination is already gone at this point, since setting the action removed it. Removing
    // it once more still reports success.
    ASSERT_EQ(link.RemoveLinkDest(), 1);
    EXPECT_TRUE(has(link.GetDict(), "A")) << "removing the destination leaves the action";
    ASSERT_EQ(link.RemoveLinkAction(), 1);
    EXPECT_FALSE(has(link.GetDict(), "A"));
    // An empty action or destination is refused with 0. Clearing a link is done with the two
    // Remove calls.
    EXPECT_EQ(link.SetLinkAction(VTQPDFAction::Empty()), 0);
    EXPECT_EQ(link.SetLinkDest(VTQPDFDestination()), 0);
    saveAndJson(*open.doc, folder, "out.pdf");
}

TEST(ColourEntries, BorderBackgroundAndRedactionColours)
{
    FixtureFolder folder;
    auto open = openPage(annotPdf(folder, "c.pdf", {"<< /Type /Annot /Subtype /Redact /Rect [0 0 9 9] /BC [1 0 0 1] >>"}, "5 0 R"));
    std::unique_ptr<VTQPDFAnnotation> a(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    // The 5s show that the getter overwrites its outputs with zeros even when it returns 0.
    float r = 5, g = 5, b = 5;
    EXPECT_EQ(a->GetBordorRGBColor(&r, &g, &b), 0) << "four numbers are no triplet";
    EXPECT_EQ(r + g + b, 0);
    using Set = int (VTQPDFAnnotation::*)(float, float, float);
    using Get = int (VTQPDFAnnotation::*)(float*, float*, float*) const;
    // Pointers to member functions let one loop cover four colour entries that share the same
    // signatures. A new colour pair needs only another row.
    const std::pair<Set, Get> pairs[] = {{&VTQPDFAnnotation::SetBordorRGBColor, &VTQPDFAnnotation::GetBordorRGBColor},
                                         {&VTQPDFAnnotation::SetBgRGBColor, &VTQPDFAnnotation::GetBgRGBColor},
                                         {&VTQPDFAnnotation::SetAFCColor, &VTQPDFAnnotation::GetAFCColor},
                                         {&VTQPDFAnnotation::SetOCColor, &VTQPDFAnnotation::GetOCColor}};
    for (const auto& [set, get] : pairs) {
        // The annotation is dereferenced first because unique_ptr has no ->* operator. The three
        // components are exact in binary, so storing them loses nothing.
        ASSERT_EQ(((*a).*set)(0.25f, 0.5f, 1), 1);
        ASSERT_EQ(((*a).*get)(&r, &g, &b), 1);
        EXPECT_FLOAT_EQ(g, 0.5f);
    }
    ASSERT_EQ(a->ClearAFCColor(), 1);
    ASSERT_EQ(a->ClearOCColor(), 1);
    // After clearing, the getters report that no colour is present, which differs from reporting
    // black.
    EXPECT_EQ(a->GetAFCColor(&r, &g, &b), 0);
    EXPECT_EQ(a->GetOCColor(&r, &g, &b), 0);
    saveAndJson(*open.doc, folder, "out.pdf");
}

TEST(SoundEntries, WaveFilesAreEmbeddedAsSamplesAndWrittenOutWithOneHeader)
{
    FixtureFolder folder;
    // The target directory is made up front, so the export below has a place to write to.
    fs::create_directory(folder.file("out"));
    // A float wave (format 3) and a file that is no wave at all stay whole, without /B.
    std::string floatWave = std::string("RIFF") + std::string("\x2C\0\0\0", 4) + "WAVEfmt " + std::string("\x10\0\0\0\x03\0\x01\0", 8) +
                            std::string("\x44\xAC\0\0\x10\xB1\x02\0\x04\0\x20\0", 12) + "data" + std::string("\x08\0\0\0", 4) +
                            std::string(8, '\x11');
    // The float header has zero bytes inside, hence the explicit string lengths above. Its size
    // field 0x2C is 44: 4 for WAVE, 24 for the format chunk and 16 for the data chunk with its 8
    // sample bytes.
    folder.writeFile("float.wav", floatWave);
    folder.writeFile("noise.wav", "not a wave file");
    // A wave file stores 8-bit samples unsigned and 16-bit samples signed, which match the PDF
    // encodings Raw and Signed. For the two files that are not recognised the last three fields
    // are not looked at.
    struct Case {
        fs::path path;
        bool recognised;
        const char* encoding;
        int bits, channels;
    } cases[] = {
        {pythonWave(folder, "mono8.wav", 1, 1, 8000, 1000), true, "Raw", 8, 1},
        {pythonWave(folder, "stereo16.wav", 2, 2, 44100, 777), true, "Signed", 16, 2},
        {folder.file("float.wav"), false, nullptr, 0, 0},
        {folder.file("noise.wav"), false, nullptr, 0, 0},
    };
    auto open = openPage(blankPage(folder, "blank.pdf"));
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        VTQPDFAnnotation sound(open.doc.get(), VTQ_ANNOTATION_SOUND);
        ASSERT_EQ(sound.AddToPage(open.page.get()), 1);
        // Success is expected for the unrecognised files as well. Whether the samples were
        // understood shows in the /B entry, not in the return value.
        ASSERT_EQ(sound.SetSoundPath(c.path.c_str()), 1);
        EXPECT_EQ(sound.HasSoundSource(), 1);
        pdf_obj* stream = pdf_dict_get(vtq::ctx(), sound.GetDict(), PDF_NAME(Sound));
        EXPECT_TRUE(pdf_name_eq(vtq::ctx(), pdf_dict_get(vtq::ctx(), stream, PDF_NAME(Type)), PDF_NAME(Sound)));
        EXPECT_EQ(pdf_dict_get(vtq::ctx(), stream, PDF_NAME(B)) != nullptr, c.recognised);
        // A fresh name per case, s0 to s3, keeps one export from overwriting another. The
        // extension .wav is added by the call.
        const std::string name = "s" + std::to_string(index++);
        const std::string written = sound.LoadSoundSource(folder.file("out").c_str(), name.c_str());
        ASSERT_EQ(written, folder.file("out/" + name + ".wav").string());
        if (c.recognised) {
            EXPECT_STREQ(pdf_to_name(vtq::ctx(), pdf_dict_get(vtq::ctx(), stream, PDF_NAME(E))), c.encoding);
            EXPECT_EQ(pdf_dict_get_int(vtq::ctx(), stream, PDF_NAME(B)), c.bits);
            EXPECT_EQ(pdf_dict_get_int(vtq::ctx(), stream, PDF_NAME(C)), c.channels);
            // For recognised files the stream holds bare samples and the header is rebuilt on
            // export. If the old header had been embedded too, Python would count it as sound and
            // the frame count and digest would differ.
            EXPECT_EQ(pythonReads(written), pythonReads(c.path)) << "the same samples, one header";
            // The plain header takes 44 bytes, so the mono file is 1044 bytes long and must be so
            // again after export.
            EXPECT_EQ(fs::file_size(written), fs::file_size(c.path));
        } else {
            // Opened in binary mode and compared byte for byte, since Python's reader cannot vouch
            // for these two files.
            std::ifstream in(written, std::ios::binary);
            std::string back((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(back, folder.readFile(c.path.filename().string())) << "written out as it came";
        }
    }
    saveAndJson(*open.doc, folder, "sounds.pdf");
}

TEST(SoundEntries, OtherExtensionsAreIgnoredAndAMissingFileFails)
{
    FixtureFolder folder;
    auto open = openPage(blankPage(folder, "blank.pdf"));
    VTQPDFAnnotation sound(open.doc.get(), VTQ_ANNOTATION_SOUND);
    // The extension check is case-sensitive and comes before the file is needed: x.WAV was not
    // created here, and the call still returns 1 without storing a sound.
    EXPECT_EQ(sound.SetSoundPath(folder.file("x.WAV").c_str()), 1);
    EXPECT_EQ(sound.HasSoundSource(), 0) << "accepted and ignored";
    // The failure message goes to standard output. Capturing must begin before the call and end
    // with GetCapturedStdout, which also restores the stream.
    testing::internal::CaptureStdout();
    EXPECT_EQ(sound.SetSoundPath(folder.file("missing.wav").c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to open wave file\n");
    EXPECT_EQ(sound.HasSoundSource(), 0);
    EXPECT_EQ(sound.GetMediaSrcType(), 2);
    EXPECT_EQ(sound.GetRichMediaUrl(), nullptr);
}
