/*
 * Keeps a text run's two strings as private heap copies, so the caller's buffers may go away once
 * a setter returns. Construction, assignment and the setters all copy through one helper that
 * passes null on, and the destructor frees what is left.
 */
#include "core/appearance/VTQPDFCTTextData.h"

#include <cstdlib>
#include <cstring>

namespace {

char* duplicate(const char* text)
{
    return text ? strdup(text) : nullptr;
}

}  // namespace

VTQPDFCTTextData::VTQPDFCTTextData() : m_fontName(duplicate("Helvetica")) {}

VTQPDFCTTextData::VTQPDFCTTextData(const VTQPDFCTTextData& other)
    : m_text(duplicate(other.m_text)), m_fontName(duplicate(other.m_fontName)), m_fontSize(other.m_fontSize),
      m_red(other.m_red), m_green(other.m_green), m_blue(other.m_blue)
{
}

VTQPDFCTTextData& VTQPDFCTTextData::operator=(const VTQPDFCTTextData& other)
{
    if (this == &other)
        return *this;
    SetText(other.m_text);
    SetFontName(other.m_fontName);
    m_fontSize = other.m_fontSize;
    m_red = other.m_red;
    m_green = other.m_green;
    m_blue = other.m_blue;
    return *this;
}

VTQPDFCTTextData::~VTQPDFCTTextData()
{
    std::free(m_text);
    std::free(m_fontName);
}

bool VTQPDFCTTextData::SetText(const char* text)
{
    // The copy comes first because the argument may be this record's own string, as returned by
    // the getter.
    char* copy = duplicate(text);
    std::free(m_text);
    m_text = copy;
    return true;
}

bool VTQPDFCTTextData::SetFontName(const char* name)
{
    char* copy = duplicate(name);
    std::free(m_fontName);
    m_fontName = copy;
    return true;
}

void VTQPDFCTTextData::SetTextRGBColor(float r, float g, float b)
{
    m_red = r;
    m_green = g;
    m_blue = b;
}

void VTQPDFCTTextData::TextRGBColor(float* r, float* g, float* b) const
{
    // A null pointer skips that component, so a caller can ask for one alone.
    if (r)
        *r = m_red;
    if (g)
        *g = m_green;
    if (b)
        *b = m_blue;
}
