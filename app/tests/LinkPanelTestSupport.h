#pragma once

#include "PanelTestSupport.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "page/TPDFPage.h"

#include <QJsonObject>

#include <vector>

namespace linktest {

const QStringList kLinkKeys = {"CLinkNoteTypeKey",      "CLinkNoteColorKey",     "CLinkNoteOpenKey",
                               "CLinkNoteLineWidthKey", "CLinkNoteLineStyleKey", "CLinkNoteDashPatternKey",
                               "ZQ_LinkAppearance_ColorsKey"};

// The links of the fixture's first page, in the order the script adds them.
enum Link { pageLink, webLink, mailLink, emptyLink, bothLink, linkCount };

// Three pages made by `mutool create` (A4, 600 x 400, 500 x 500), and on the first one five
// links added by a `mutool run` script: to page 2, to a web address, to a mailto: address, to
// nothing, and with both a destination (page 3) and a web address.
inline std::filesystem::path makeLinkFixture(const orlo::test::FixtureFolder& folder, const std::string& name)
{
    const auto base = folder.makePdfFromPages("base-" + name, {"%%MediaBox 0 0 595 842\n", "%%MediaBox 0 0 600 400\n",
                                                               "%%MediaBox 0 0 500 500\n"});
    folder.writeFile("links.js", R"JS(
var doc = new PDFDocument(scriptArgs[0]);
var annots = doc.newArray();
function link(x, extra) {
  var d = doc.newDictionary();
  d.put("Type", doc.newName("Annot"));
  d.put("Subtype", doc.newName("Link"));
  var r = doc.newArray(); r.push(x); r.push(100); r.push(x + 40); r.push(120);
  d.put("Rect", r);
  var b = doc.newArray(); b.push(0); b.push(0); b.push(1);
  d.put("Border", b);
  extra(d);
  annots.push(doc.addObject(d));
}
function uri(s) { return function (d) { var a = doc.newDictionary(); a.put("S", doc.newName("URI")); a.put("URI", doc.newString(s)); d.put("A", a); }; }
function dest(p) { return function (d) { var a = doc.newArray(); a.push(doc.findPage(p)); a.push(doc.newName("XYZ")); a.push(0); a.push(300); a.push(null); d.put("Dest", a); }; }
link(50, dest(1));
link(100, uri("https://example.org/a"));
link(150, uri("mailto:someone@example.org"));
link(200, function (d) {});
link(250, function (d) { dest(2)(d); uri("https://both.example")(d); });
doc.findPage(0).put("Annots", annots);
doc.save(scriptArgs[1], "");
)JS");
    const auto out = folder.file(name);
    orlo::test::runTool({"mutool", "run", folder.file("links.js").string(), base.string(), out.string()});
    return out;
}

// The fixture open in a page view, its links at hand, the link settings cleared around each test.
class LinkFixture : public paneltest::PanelFixture {
public:
    std::vector<std::shared_ptr<TPDFLinkAnnotation>> links;

    void openLinks(bool restricted = false)
    {
        annotest::clearKeys(kLinkKeys);
        path = makeLinkFixture(folder, "links.pdf");
        if (restricted)
            path = folder.encrypt(path, "restricted.pdf", "", "owner", 256, {"--annotate=n", "--modify=none"});
        document = TPDFDocument::createWithURL(paneltest::qs(path));
        view.resize(600, 800);
        view.setDocument(document);
        links.clear();
        const auto page = document->pageAtIndex(0);
        if (!page->annotations())
            page->reloadAnnotations();
        for (const auto& annotation : page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
            if (auto link = std::dynamic_pointer_cast<TPDFLinkAnnotation>(annotation))
                links.push_back(link);
    }
    std::shared_ptr<TPDFLinkAnnotation> link(Link which) const { return links.at(size_t(which)); }
    static void clearSettings() { annotest::clearKeys(kLinkKeys); }
};

// The saved link dictionaries of the first page, as `qpdf --json` reads them, in page order.
inline QList<QJsonObject> savedLinks(TPDFDocument& document, const orlo::test::FixtureFolder& folder)
{
    QList<QJsonObject> found;
    for (const QJsonObject& annotation : paneltest::savedAnnotations(document, folder))
        if (annotation["/Subtype"].toString() == "/Link")
            found.append(annotation);
    return found;
}

}  // namespace linktest

#include "DocumentTestSupport.h"
#include "view/TPDFView.h"

namespace linktest {

// Answers the page view's question before an address of another scheme opens.
struct OpenQuestion : TPDFViewDelegate {
    bool allow = false;
    QList<QUrl> asked;
    std::optional<bool> PDFViewShouldOpenURL(TPDFView*, const QUrl& url) override
    {
        asked.append(url);
        return allow;
    }
};

}  // namespace linktest
