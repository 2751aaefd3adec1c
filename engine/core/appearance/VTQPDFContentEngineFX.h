#pragma once

#include <string>

typedef struct pdf_obj pdf_obj;

// Places form XObjects on pages and takes them off again.
class VTQPDFContentEngineFX {
public:
    // Deletes every drawing of the XObject resource `name` ("/name Do") from the page's content
    // streams, found by reading the content as operators (a name inside a string, or a longer
    // name that begins the same, is left alone). Streams without such a drawing keep their bytes.
    static void RemoveFromPageContent(pdf_obj* page, const std::string& name);
};
