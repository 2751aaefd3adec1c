#include "core/document/VTQPDFCrypt.h"

VTQPDFCrypt::~VTQPDFCrypt() = default;
pdf_obj* VTQPDFCrypt::GenerateEncryptDict(fz_context*, pdf_document*) const { return nullptr; }
int32_t VTQPDFCrypt::EffectivePermissions() const { return permissions; }
