#pragma once

#include <QString>

// One font of a document as its information window lists it. The subsets of one font come as one
// record: the name is given without its subset prefix.
struct TPDFFontSubsetInfo {
    QString fontName;
    bool isEmmbeded = false;
    QString fontType;
    QString fontEncoding;
    // The installed font drawn in place of one that is not embedded; empty otherwise.
    QString fontTrueName;
};
