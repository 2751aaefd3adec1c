#pragma once

#include <string>
#include <vector>

class VTQPDFDocument;

// Font subsetting on save: the fonts of text on changed pages and in annotation appearances are
// replaced by embedded subsets of the matching installed or host-supplied TrueType programs.
class VTQPDFFontSubset {
public:
    // Changes the open document in place and returns the font keys (/BaseFont without a subset
    // tag) whose text was left as it was. With `data` and `size`, only the font of that program
    // is treated and nothing is reported. The caller keeps `data`.
    static std::vector<std::string> SubsetPDFFont(VTQPDFDocument* doc, unsigned char* data, unsigned int size);
};
