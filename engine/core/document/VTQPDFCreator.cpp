#include "core/document/VTQPDFCreator.h"
#include "core/document/VTQFileAccess.h"
class VTQPDFCreator::Archive {};
VTQPDFCreator::VTQPDFCreator(pdf_document* document, FPDF_FILEWRITE*) : m_document(document) {}
VTQPDFCreator::~VTQPDFCreator() = default;
void VTQPDFCreator::RemoveSecurity() { m_securityRemoved = true; }
bool VTQPDFCreator::SetFileVersion(int version) { if (version < 10 || version > 17) return false; m_fileVersion = version; return true; }
void VTQPDFCreator::SetIncrementalBase(int64_t, int64_t, bool) {}
bool VTQPDFCreator::Create(uint32_t) { return false; }
int64_t VTQPDFCreator::BytesWritten() const { return 0; }
bool VTQPDFCreator::ObjectIsDirty(pdf_obj*) { return false; }
bool VTQPDFCreator::ObjectChanged(pdf_document*, int) { return false; }
bool VTQFormatXrefEntry(int64_t, int, char, char out[21]) { out[0] = 0; return false; }
int WriteBlock(FPDF_FILEWRITE*, const void*, unsigned long) { return 0; }
unsigned long GetBlock(void*, unsigned long, unsigned char*, unsigned long) { return 0; }
