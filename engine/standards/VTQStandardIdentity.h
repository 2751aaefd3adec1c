#pragma once

#include <string>

typedef struct pdf_document pdf_document;

// The producer every standard's conversion records in the Info dictionary and the XMP packet:
// this application's name and version.
const char* VTQStandardProducer();
// "uuid:" and a new random identifier: the instance of one conversion.
std::string VTQNewInstanceID();
// "uuid:" and the document's permanent identifier, the first string of the trailer's /ID. A
// document without one gets a new /ID first, so that the file and its packet name the same
// document.
std::string VTQStandardDocumentID(pdf_document* document);
