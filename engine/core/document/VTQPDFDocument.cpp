#include "core/document/VTQPDFDocument.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cerrno>
#include <sys/stat.h>

VTQPDFDocument::VTQPDFDocument() = default;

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
