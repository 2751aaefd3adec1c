#pragma once

#include <mupdf/fitz.h>

#include <string>

// Numbers as content streams and dictionaries must hold them: plain decimals, never exponents,
// with as many digits as a float needs to come back unchanged.
namespace vtq {

void appendNumber(std::string& out, double value);
void appendMatrix(std::string& out, const fz_matrix& m);
void appendPoint(std::string& out, fz_point p);
// A PDF name with the bytes that may not stand in a name written as #xx.
void appendName(std::string& out, const std::string& name);
void appendHexString(std::string& out, const std::string& bytes);

}  // namespace vtq
