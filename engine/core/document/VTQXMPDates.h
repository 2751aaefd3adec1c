#pragma once

#include <string>

// The XMP packet with xmp:ModifyDate and xmp:MetadataDate given `date`, as an element or as an
// attribute; a packet without xmp:ModifyDate gets it in a description of its own. Scanned by
// hand: the packet comes from the file.
std::string VTQXMPWithModifyDate(std::string packet, const std::string& date);

// Text as XML element text or attribute value: & < > as entities, and both quotation marks
// unless `quotes` is false (element text, which may keep them).
std::string VTQXMLEscaped(const std::string& text, bool quotes = true);

// The XMP packet with the property that the information entry `key` is also kept under given
// `value` (UTF-8): Title as dc:title, Subject as dc:description (one x-default entry each),
// Author as dc:creator (one entry), Keywords as pdf:Keywords, Creator as xmp:CreatorTool and
// Producer as pdf:Producer, replaced where the packet has it and added in a description of its
// own where it has not. Any other key leaves the packet as it is.
std::string VTQXMPWithInfo(std::string packet, const std::string& key, const std::string& value);
