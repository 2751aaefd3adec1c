/*
 * Fills and copies the option record of an optimisation run. The setters store values without
 * checking them. SetQuality also overwrites the quality of all three image settings, so a
 * Set...ImageOpt call made after it wins for its own class.
 */
#include "core/optimize/OPT_OPTIMIZE.h"

IMAGE_OPT::IMAGE_OPT(unsigned above, unsigned target, unsigned char type, unsigned q, unsigned tile)
    : above_ppi(above), target_ppi(target), compress_type(type), quality(q), tile_size(tile)
{
    if (above_ppi < target_ppi)
        above_ppi = target_ppi + 100;
}

OPT_OPTIMIZE::OPT_OPTIMIZE(const OPT_OPTIMIZE& other)
{
    *this = other;
}

OPT_OPTIMIZE& OPT_OPTIMIZE::operator=(const OPT_OPTIMIZE& other)
{
    if (this == &other)
        return *this;
    progress = other.progress;
    // std::atomic has no copy assignment, so the record is copied field by field, and a new field
    // has to be added here.
    canceled.store(other.canceled.load());
    special_attrs = other.special_attrs;
    special_attr_count = other.special_attr_count;
    quality = other.quality;
    col_image_opt = other.col_image_opt;
    gra_image_opt = other.gra_image_opt;
    mon_image_opt = other.mon_image_opt;
    flag = other.flag;
    return *this;
}

bool OPT_OPTIMIZE::Setflag(int value)
{
    flag = static_cast<uint32_t>(value);
    return true;
}

void OPT_OPTIMIZE::SetQuality(float q)
{
    quality = q;
    // The fraction is cut off: 40.7 is stored as 40.
    const auto whole = static_cast<uint32_t>(static_cast<int64_t>(q));
    col_image_opt.quality = whole;
    gra_image_opt.quality = whole;
    mon_image_opt.quality = whole;
}

bool OPT_OPTIMIZE::SetColImageOpt(IMAGE_OPT opt)
{
    col_image_opt = opt;
    return true;
}

bool OPT_OPTIMIZE::SetGraImageOpt(IMAGE_OPT opt)
{
    gra_image_opt = opt;
    return true;
}

bool OPT_OPTIMIZE::SetMonImageOpt(IMAGE_OPT opt)
{
    mon_image_opt = opt;
    return true;
}
