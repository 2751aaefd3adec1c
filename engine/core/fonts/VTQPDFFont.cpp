#include "core/fonts/VTQPDFFont.h"

VTQPDFFont::VTQPDFFont() : m_platform(3) {}

VTQPDFFont::~VTQPDFFont() = default;
