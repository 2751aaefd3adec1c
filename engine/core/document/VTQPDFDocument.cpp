#include "core/document/VTQPDFDocument.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cerrno>
#include <sys/stat.h>

VTQPDFDocument::VTQPDFDocument() : m_crypt(std::make_unique<VTQPDFCrypt>()) {}

VTQPDFDocument::~VTQPDFDocument()
{
    if (m_document) {
        if (fz_context* ctx = vtq::ctx())
            pdf_drop_document(ctx, m_document);
    }
}

bool VTQPDFDocument::CreateNewDocument()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || m_document)
        return false;
    pdf_document* created = nullptr;
    fz_try(ctx) {
        created = pdf_create_document(ctx);
    }
    fz_catch(ctx) {
        return false;
    }
    m_document = created;
    return m_document != nullptr;
}

int VTQPDFDocument::LoadDocument(const char* path, const char* password)
{
    m_encrypted = 0;
    m_locked = 0;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !path || m_document)
        return 1;
    struct stat info {};
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return 2;

    pdf_document* volatile opened = nullptr;
    fz_try(ctx) {
        opened = pdf_open_document(ctx, path);
    }
    fz_catch(ctx) {
        return fz_caught(ctx) == FZ_ERROR_GENERIC && errno == ENOENT ? 2 : 3;
    }
    if (pdf_needs_password(ctx, opened) &&
        !pdf_authenticate_password(ctx, opened, password ? password : "")) {
        pdf_drop_document(ctx, opened);
        m_encrypted = 1;
        m_locked = 1;
        return 4;
    }
    m_document = opened;
    m_encrypted = m_document->crypt != nullptr;
    return 0;
}
// ---- interface stubs (neutral values) ----
int VTQPDFDocument::LoadDocument(FPDF_FILEACCESS*, const char*) { return 1; }
const char* VTQPDFDocument::GetPassword() const { return nullptr; }
bool VTQPDFDocument::CheckOwnerPassword(const char*) { return !m_document; }
bool VTQPDFDocument::CheckOwnerUnlocked() const { return !m_document; }
bool VTQPDFDocument::CheckPassword(const char*, bool) const { return false; }
int VTQPDFDocument::GetPermissions() const { return 0; }
_VTQPDFDocumentPermissionsInfo VTQPDFDocument::GetPermissionsInfo() const { return {}; }
int VTQPDFDocument::GetEncryptCategory() const { return 2; }
_VTQPDFDocumentEncryptAlgo VTQPDFDocument::GetEncryptAlgorithm() const { return VTQPDFDocumentEncryptAlgoNone; }
unsigned long VTQPDFDocument::GetInfo(const char*, void*, unsigned long) const { return 0; }
bool VTQPDFDocument::SetInfo(const char*, const unsigned short*, int) { return false; }
int VTQPDFDocument::GetMajorVersion() const { return 0; }
int VTQPDFDocument::GetMinorVersion() const { return 0; }
bool VTQPDFDocument::HasRepaired() const { return false; }
bool VTQPDFDocument::SaveAsCopy(const char*, _VTQPDFDocumentSaveType, int) { return false; }
bool VTQPDFDocument::SaveAsCopy(FPDF_FILEWRITE*, _VTQPDFDocumentSaveType, int) { return false; }
void VTQPDFDocument::FontSubset() {}
bool VTQPDFDocument::CanSaveIncrementally() const { return false; }
bool VTQPDFDocument::isDirty() { return false; }
void VTQPDFDocument::SetUserPassword(const char*) {}
void VTQPDFDocument::SetOwnerPassword(const char*) {}
void VTQPDFDocument::ClearPasswords() {}
void VTQPDFDocument::SetEncryptAlgorithm(_VTQPDFDocumentEncryptAlgo) {}
void VTQPDFDocument::SetEncryptType(_VTQPDFDocumentEncryptType) {}
void VTQPDFDocument::SetEncryptMetadata(bool) {}
void VTQPDFDocument::SetPermissionsInfo(const _VTQPDFDocumentPermissionsInfo&) {}
const std::string* VTQPDFDocument::SourcePath(const VTQPDFDocument*) { return nullptr; }
