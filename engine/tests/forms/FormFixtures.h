#pragma once

#include "AnnotFixtures.h"

#include <filesystem>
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

// What MuPDF's own form code reads from a file: one line per widget, "type|name|value|checked".
std::vector<std::string> mutoolWidgets(const std::filesystem::path& file);

// The AcroForm JSON of a file as `qpdf --json --json-key=acroform` prints it.
std::string qpdfAcroForm(const std::filesystem::path& file);

}  // namespace orlo::test
