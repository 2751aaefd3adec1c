#pragma once

#include "PanelTestSupport.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"

#include <fstream>

namespace formtest {

// A two-page form with a field of every kind on the first page, written by `mutool clean` so that
// the file is what another tool makes of it. Field names: "Name" and "City" (text fields, City
// multi-line), "Fruit" (list box whose items export a, b, c), "Size" (combo box), "Agree" (check
// box), "Choice" (radio button), "Send" (push button with a web link).
inline std::filesystem::path makeForm(const orlo::test::FixtureFolder& folder, const std::string& name = "form.pdf")
{
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm 5 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
        "<< /Fields [6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R] /DA (/Helv 0 Tf 0 g) >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V (Ann) /Rect [50 700 250 720] /F 4 /P 3 0 R"
        " /DA (/Helv 12 Tf 0 g) /MK << /BC [1 0 0] /BG [1 1 1] >> /BS << /W 2 /S /S >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (City) /V (Oslo) /Ff 4096 /Rect [50 640 250 680] /F 4 /P 3 0 R"
        " /DA (/Helv 14 Tf 0 0 1 rg) /MK << /BC [0 0 1] >> /BS << /W 3 /S /D /D [4] >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Ch /T (Fruit) /Opt [[(a) (Apple)] [(b) (Banana)] [(c) (Cherry)]]"
        " /V (b) /Rect [50 540 250 620] /F 4 /P 3 0 R /DA (/Helv 12 Tf 0 g) >>",
        "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (Size) /Opt [(S) (M) (L)] /Rect [50 500 250 520]"
        " /F 4 /P 3 0 R /DA (/Helv 12 Tf 0 g) >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (Agree) /Rect [50 460 70 480] /F 4 /P 3 0 R"
        " /DA (/ZaDb 0 Tf 0 g) /MK << /BC [0 0 0] >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 49152 /T (Choice) /Rect [100 460 120 480] /F 4 /P 3 0 R"
        " /DA (/ZaDb 0 Tf 0 g) >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (Send) /Rect [150 450 250 480] /F 4 /P 3 0 R"
        " /DA (/Helv 12 Tf 0 g) /MK << /CA (Send) >> /A << /S /URI /URI (https://example.com) >> >>",
    };
    const auto raw = folder.file("raw-" + name);
    std::ofstream(raw, std::ios::binary) << orlo::test::pdfFromObjects(objects);
    const auto made = folder.file(name);
    orlo::test::runTool({"mutool", "clean", "-gg", raw.string(), made.string()});
    return made;
}

// The form opened in a page view, optionally with changes forbidden (owner password "owner").
struct FormFixture : paneltest::PanelFixture {
    void openForm(bool restricted = false)
    {
        const auto form = makeForm(folder);
        path = restricted ? folder.encrypt(form, "restricted.pdf", "", "owner", 256, {"--modify=none"}) : form;
        document = TPDFDocument::createWithURL(paneltest::qs(path));
        view.setDocument(document);
    }
    // The field of that name on the first page.
    template <class Kind = TPDFWidgetAnnotation>
    std::shared_ptr<Kind> field(const QString& name)
    {
        const auto page = document->pageAtIndex(0);
        if (!page || !page->annotations())
            return nullptr;
        for (const auto& annotation : *page->annotations())
            if (auto widget = std::dynamic_pointer_cast<Kind>(annotation); widget && widget->fieldName() == name)
                return widget;
        return nullptr;
    }
    // qpdf's JSON of the document once saved.
    QJsonObject savedJson(const std::string& name = "saved.pdf")
    {
        const auto file = folder.file(name);
        if (!document->writeCopyToURL(paneltest::qs(file)))
            return {};
        const auto run = orlo::test::runTool({"qpdf", "--json", file.string()});
        const size_t start = run.output.find('{');
        return start == std::string::npos
                   ? QJsonObject()
                   : QJsonDocument::fromJson(QByteArray::fromStdString(run.output.substr(start))).object();
    }
};

}  // namespace formtest
