// The engine document's exchange with XFDF and FDF files.

#include "core/document/VTQPDFDocument.h"
#include "core/exchange/VTQXFDFExchange.h"

// Forwards the document class's XFDF and FDF calls to the free exchange functions, passing the
// document as first argument and handing their results back unchanged.
bool VTQPDFDocument::ExprotAnnotaitons(const char* path, const char* workFolder, int format)
{
    return VTQExprotAnnotaitons(this, path, workFolder, format);
}

bool VTQPDFDocument::ImportAnnotaitons(const char* path, const char* workFolder, int format)
{
    return VTQImportAnnotaitons(this, path, workFolder, format);
}

bool VTQPDFDocument::ExportWidgets(const char* path, const char* workFolder, std::wstring fileName, int format)
{
    return VTQExportWidgets(this, path, workFolder, fileName, format);
}

bool VTQPDFDocument::ImportWidgets(const char* path, const char* workFolder, int format)
{
    return VTQImportWidgets(this, path, workFolder, format);
}

bool VTQPDFDocument::ExprotCustomWidgets(const char* path, const char* workFolder, std::vector<const char*> names,
                                         int format)
{
    // An empty list goes on as a null pointer, not as an empty vector. Otherwise the pointer
    // refers to this by-value parameter, so it is valid only until the call returns.
    return VTQExportCustomWidgets(this, path, workFolder, names.empty() ? nullptr : &names, format);
}

bool VTQPDFDocument::ImportCustomWidgets(const char* path, const char* workFolder, const char* fontPath,
                                         const char* fontName, int format)
{
    return VTQImportCustomWidgets(this, path, workFolder, fontPath, fontName, format);
}
