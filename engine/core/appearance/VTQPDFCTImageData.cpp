/*
 * Deep-copies and frees the two path strings of an image record, while the bitmaps travel as plain
 * handles that are not freed here. Every path change goes through one helper, so each field holds
 * null or its own heap string.
 */
#include "core/appearance/VTQPDFCTImageData.h"

#include <cstdlib>
#include <cstring>

namespace {

void replace(char*& field, const char* value)
{
    // Copying before freeing keeps the value readable when it points into the field's own string.
    char* copy = value ? strdup(value) : nullptr;
    std::free(field);
    field = copy;
}

}  // namespace

VTQPDFCTImageData::VTQPDFCTImageData(const VTQPDFCTImageData& other)
    : m_width(other.m_width), m_height(other.m_height), m_image(other.m_image), m_smask(other.m_smask)
{
    replace(m_imagePath, other.m_imagePath);
    replace(m_smaskPath, other.m_smaskPath);
}

VTQPDFCTImageData& VTQPDFCTImageData::operator=(const VTQPDFCTImageData& other)
{
    if (this == &other)
        return *this;
    replace(m_imagePath, other.m_imagePath);
    replace(m_smaskPath, other.m_smaskPath);
    m_width = other.m_width;
    m_height = other.m_height;
    m_image = other.m_image;
    m_smask = other.m_smask;
    return *this;
}

VTQPDFCTImageData::~VTQPDFCTImageData()
{
    std::free(m_imagePath);
    std::free(m_smaskPath);
}

void VTQPDFCTImageData::SetImagePath(const char* path)
{
    replace(m_imagePath, path);
}

void VTQPDFCTImageData::SetSmaskPath(const char* path)
{
    replace(m_smaskPath, path);
}
