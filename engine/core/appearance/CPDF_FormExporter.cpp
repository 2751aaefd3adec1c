#include "core/appearance/CPDF_FormExporter.h"

bool vtqCopyFormEntries(fz_context* ctx, VTQPDFCopyDictOrganizer& organizer, pdf_obj* source, pdf_obj* destination);

bool CPDF_FormExporter::CopyFormDict(pdf_obj* source, pdf_obj* destination)
{
    return vtqCopyFormEntries(m_ctx, *this, source, destination);
}
