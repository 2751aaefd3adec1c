#pragma once

// Lengths between points, twentieths of a point (twips), inches, centimetres, millimetres and
// English Metric Units, the one border writer, and the small XML helpers every WordprocessingML
// writer of the library shares. Integer results are truncated toward zero, never rounded: the
// order of the operations in each formula fixes the last bit and so the truncation.

#include <pugixml.hpp>

#include <iosfwd>
#include <string>

namespace nimdocx {

double Cm2Pt(double x);
double Pt2Cm(double x);
int Pt2Twip(double x);
double Twip2Pt(int a);
double Inch2Pt(double x);
double Pt2Inch(double x);
double MM2Inch(int a);
int Inch2MM(double x);
double CM2Inch(double x);
double Inch2CM(double x);
int Inch2Twip(double x);
double Twip2Inch(int a);
int MM2Twip(int a);
int Twip2MM(int a);
int CM2Twip(double x);
double Twip2CM(int a);
int Pt2Emu(double x);
double Emu2Pt(int a);
double Inch2Emu(double x);
double Emu2Inch(int a);

// Scopes the border styles of paragraphs, tables and cells.
class Box {
public:
    enum BorderStyle : int { Single = 0, Dotted = 1, Dashed = 2, DotDash = 3, Double = 4, Wave = 5, None = 6 };
};

// Gets or appends the side element `name` under `container` and writes its style, its width in
// eighths of a point and its colour.
void SetBorders(pugi::xml_node& container, const char* name, Box::BorderStyle style, double width,
                const char* color);

// The last child element of `node` named `name`, or an empty node.
pugi::xml_node GetLastChild(pugi::xml_node node, const char* name);

// Drawing ids for wp:docPr while the document is built, unique in the process; saving numbers
// them again per document.
int GetDocPrId();

class xml_string_writer : public pugi::xml_writer {
public:
    ~xml_string_writer() override = default;
    void write(const void* data, size_t size) override;
    std::string result;
};

// A double as WordprocessingML accepts it: 17 significant digits, trailing zeros dropped, and
// always plain decimal (Word rejects exponent forms such as 1e-05).
std::string FormatDouble(double value);
// The same with at most `digits` significant digits.
std::string FormatDouble(double value, int digits);

class Document;
class Paragraph;
class Run;
class Section;
std::ostream& operator<<(std::ostream& out, const Document& document);
std::ostream& operator<<(std::ostream& out, const Paragraph& paragraph);
std::ostream& operator<<(std::ostream& out, const Run& run);
std::ostream& operator<<(std::ostream& out, const Section& section);

}  // namespace nimdocx
