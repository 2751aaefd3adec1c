#pragma once

#include "AnnotFixtures.h"

#include "core/annots/VTQPDFDictEngineFX.h"
#include "core/forms/VTQPDFWidget.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orlo::test {

// A page with one field of every kind, in /Annots order:
//   0 text "name" (V "Ann", MaxLen 10)        1 check box "agree" (on state Yes, off)
//   2..4 radio group "color" kids Red, Green, Blue (V Red)
//   5 combo box "size" (S/Small, M/Medium, L/Large; V "M")
//   6 list box "fruits" (Apple, Banana, Cherry; V Banana)
//   7 push button "go" (caption "Go")          8 signature "sig1"
// Object numbers: widgets 5, 6, 8, 9, 10, 11, 12, 13, 14; the radio group 7; the form 17.
std::filesystem::path everyFieldPdf(const FixtureFolder& folder, const std::string& name);
constexpr int kRadioGroupObject = 7;

// The same nine widgets in the same order and places, made by MuPDF (`mutool run`) and filled by
// its own form code: name "Zo\xC3\xAB \xE4\xB8\xAD" (UTF-8), agree toggled, color Green, size M,
// fruits Cherry.
std::filesystem::path mupdfFilledForm(const FixtureFolder& folder, const std::string& name);

// That page opened, with its nine widgets loaded as their typed objects.
struct EveryFieldForm {
    FixtureFolder folder;
    OpenPage open;
    std::vector<std::unique_ptr<VTQPDFAnnotation>> widgets;

    explicit EveryFieldForm(const std::string& name = "form.pdf");
    VTQPDFDictEngine& engine(int i) { return *widgets.at(static_cast<size_t>(i))->GetDictEngine(); }
    VTQPDFDictEngineFX& fx(int i) { return static_cast<VTQPDFDictEngineFX&>(engine(i)); }
    VTQPDFWidget& widget(int i) { return as<VTQPDFWidget>(i); }
    template <typename T>
    T& as(int i)
    {
        auto* typed = dynamic_cast<T*>(widgets.at(static_cast<size_t>(i)).get());
        EXPECT_TRUE(typed) << i;
        return *typed;
    }
    // The form's /AcroForm and the object numbers of its /Fields.
    pdf_obj* form();
    std::vector<int> fieldNumbers();
    // Saved in full and checked by qpdf.
    std::filesystem::path save(const std::string& name);
};

// What MuPDF's own form code reads from a file: one line per widget, "type|name|value|checked".
std::vector<std::string> mutoolWidgets(const std::filesystem::path& file);

// The AcroForm JSON of a file as `qpdf --json --json-key=acroform` prints it.
std::string qpdfAcroForm(const std::filesystem::path& file);

}  // namespace orlo::test
