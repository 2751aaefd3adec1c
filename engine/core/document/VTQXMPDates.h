#pragma once

#include <string>

// The XMP packet with xmp:ModifyDate and xmp:MetadataDate given `date`, as an element or as an
// attribute; a packet without xmp:ModifyDate gets it in a description of its own. Scanned by
// hand: the packet comes from the file.
std::string VTQXMPWithModifyDate(std::string packet, const std::string& date);
