#pragma once

#include "core/pageobjects/VTQPageObject.h"

#include <cstdint>
#include <vector>

// A reference made from one that the caller hands over (`obj` may be null).
VTQObjRef VTQAdoptObj(pdf_obj* obj);

// The PDF/A-1 conversion's records of the fonts in use.
class ToPDFA1 {
public:
    // One font dictionary in use during a conversion, keyed by its object number (0 for a direct
    // dictionary). Copies share both font references and copy the code list.
    struct FontRange {
        VTQObjRef font;
        int32_t objNum = 0;
        int32_t maxCID = 0;                 // the largest CID used with a composite font
        std::vector<int32_t> charCodes;     // distinct codes used with a composite font, first use first
        VTQObjRef embeddedFont;             // the embedded replacement, when one was made
    };
};
