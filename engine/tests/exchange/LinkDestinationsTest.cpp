#include "ExchangeFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/exchange/VTQFDFExchange.h"
#include "core/exchange/VTQXFDFExchange.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

using namespace orlo::test;

namespace {

fz_context* C() { return vtq::ctx(); }

// Every destination form a link carries: its own /Dest (explicit of each fit type, or named by
// a string of the name tree or a name of the old catalogue dictionary), a go-to action to an
// explicit or named destination, and remote go-tos to another file's page or name. The page
// (object 3) is the same in the document exported and the one imported into.
const std::vector<std::pair<std::string, std::string>> kLinks = {
    {"xyz", "/Dest [3 0 R /XYZ 72 700.5 2]"},
    {"xyz keeping the place", "/Dest [3 0 R /XYZ null null 2]"},
    {"fith keeping the place", "/Dest [3 0 R /FitH null]"},
    {"fit", "/Dest [3 0 R /Fit]"},
    {"fith", "/Dest [3 0 R /FitH 250]"},
    {"fitv", "/Dest [3 0 R /FitV 30]"},
    {"fitr", "/Dest [3 0 R /FitR 10 20 110 220]"},
    {"fitb", "/Dest [3 0 R /FitB]"},
    {"fitbh", "/Dest [3 0 R /FitBH 40]"},
    {"fitbv", "/Dest [3 0 R /FitBV 50]"},
    {"named string", "/Dest (chapter.2)"},
    {"named name", "/Dest /intro"},
    {"goto explicit", "/A << /S /GoTo /D [3 0 R /FitH 120] >>"},
    {"goto named", "/A << /S /GoTo /D (chapter.2) >>"},
    {"remote page", "/A << /S /GoToR /F (manual.pdf) /D [4 /XYZ 0 500 1] /NewWindow true >>"},
    {"remote named", "/A << /S /GoToR /F (manual.pdf) /D (section.3.1) >>"},
};
const char kNames[] = "/Names << /Dests << /Names [(chapter.2) [3 0 R /Fit]] >> >> /Dests << /intro [3 0 R /Fit] >>";

std::filesystem::path linksPdf(const FixtureFolder& folder, const std::string& name, bool withLinks)
{
    std::vector<std::string> annots;
    std::string listed;
    for (size_t i = 0; withLinks && i < kLinks.size(); ++i) {
        annots.push_back("<< /Type /Annot /Subtype /Link /Rect [0 " + std::to_string(10 * i) + " 10 " +
                         std::to_string(10 * i + 10) + "] /NM (" + kLinks[i].first + ") " + kLinks[i].second + " >>");
        listed += std::to_string(5 + i) + " 0 R ";
    }
    return annotPdf(folder, name, annots, listed, kNames);
}

// Where a link leads: its /Dest, or the action's type, destination, file and window.
std::string targetOf(pdf_obj* link)
{
    if (pdf_obj* dest = pdf_dict_get(C(), link, PDF_NAME(Dest)))
        return "Dest " + printed(pdf_resolve_indirect(C(), dest));
    pdf_obj* action = pdf_resolve_indirect(C(), pdf_dict_get(C(), link, PDF_NAME(A)));
    std::string text = "A";
    for (pdf_obj* key : {PDF_NAME(S), PDF_NAME(D), PDF_NAME(F), PDF_NAME(NewWindow)})
        text += std::string(" ") + pdf_to_name(C(), key) + "=" + printed(pdf_resolve_indirect(C(), pdf_dict_get(C(), action, key)));
    return text;
}

TEST(LinkDestinations, EveryFormSurvivesARoundTripThroughXFDFAndFDF)
{
    struct Format {
        const char* name;
        std::string (*exportText)(VTQPDFDocument*, int*, int);
        bool (*importText)(VTQPDFDocument*, const char*, int, int*);
    };
    const Format formats[] = {
        {"XFDF", VTQExprotAnnotaitonsToXFDF, VTQImportAnnotaitonsToXFDF},
        {"FDF", VTQExportAnnotaitonsToFDF, VTQImportAnnotaitonsToFDF},
    };
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        FixtureFolder folder;
        auto source = open(linksPdf(folder, "links.pdf", true));
        int length = 0;
        // Links leave only when all annotations are asked for.
        const std::string text = format.exportText(source.get(), &length, VTQ_EXCHANGE_ALL);
        auto target = open(linksPdf(folder, "target.pdf", false));
        ASSERT_TRUE(format.importText(target.get(), text.data(), int(text.size()), nullptr));
        auto before = byName(*source);
        auto after = byName(*target);
        for (const auto& [name, entry] : kLinks) {
            SCOPED_TRACE(name);
            ASSERT_EQ(after.count(name), 1u);
            EXPECT_EQ(targetOf(after[name]), targetOf(before[name]));
        }
        // What was read in is a sound file, its targets as qpdf reads them.
        const auto saved = folder.file("imported.pdf");
        ASSERT_TRUE(target->SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(saved));
        const std::string json = runTool({"qpdf", "--json", "--json-key=qpdf", saved.string()}).output;
        for (const char* expected : {"\"/D\": \"u:section.3.1\"", "\"/Dest\": \"u:chapter.2\"", "\"/Dest\": \"/intro\"",
                                     "\"/F\": \"u:manual.pdf\"", "\"/FitBV\""})
            EXPECT_NE(json.find(expected), std::string::npos) << expected;
    }
}

TEST(LinkDestinations, XFDFDestinationsThatLeadNowhereAreLeftOut)
{
    struct Case {
        const char* dest;
        const char* expected;  // the link's target after the import
    };
    const Case cases[] = {
        {"<Dest><XYZ Page=\"0\" Left=\"5\" Top=\"6\"/></Dest>", "Dest [3 0 R/XYZ 5 6 null]"},
        {"<Dest><Fit Page=\"7\"/></Dest>", "A S=(none) D=(none) F=(none) NewWindow=(none)"},
        {"<Dest><Fit/></Dest>", "A S=(none) D=(none) F=(none) NewWindow=(none)"},
        {"<Dest><Named Name=\"\"/></Dest>", "A S=(none) D=(none) F=(none) NewWindow=(none)"},
        {"<Dest><Wrong Page=\"0\"/></Dest>", "A S=(none) D=(none) F=(none) NewWindow=(none)"},
        // The older writers' go-to of a page by number.
        {"<Dest><Named Page=\"0\"/></Dest>", "A S=/GoTo D=[3 0 R/XYZ 0 0 1] F=(none) NewWindow=(none)"},
        {"<OnActivation><Action><GoToR><Dest><Fit Page=\"12\"/></Dest><File OriginalName=\"b.pdf\"/></GoToR></Action>"
         "</OnActivation>",
         "A S=/GoToR D=[12/Fit] F=(b.pdf) NewWindow=(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dest);
        FixtureFolder folder;
        auto doc = open(annotPdf(folder, "blank.pdf", {}, ""));
        const std::string text = std::string("<?xml version=\"1.0\"?><xfdf><annots><link page=\"0\" rect=\"0,0,10,10\">") +
                                 c.dest + "</link></annots></xfdf>";
        ASSERT_TRUE(VTQImportAnnotaitonsToXFDF(doc.get(), text.data(), int(text.size())));
        pdf_obj* annots = pdf_dict_get(C(), pdf_lookup_page_obj(C(), doc->GetDocument(), 0), PDF_NAME(Annots));
        ASSERT_EQ(pdf_array_len(C(), annots), 1);
        EXPECT_EQ(targetOf(pdf_array_get(C(), annots, 0)), c.expected);
    }
}

}  // namespace
