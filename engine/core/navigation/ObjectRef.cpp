#include "core/navigation/ObjectRef.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <utility>

namespace vtq::nav {

ObjectRef::ObjectRef(pdf_obj* obj)
{
    if (obj) {
        if (fz_context* ctx = vtq::ctx())
            m_obj = pdf_keep_obj(ctx, obj);
    }
}

ObjectRef ObjectRef::adopt(pdf_obj* obj)
{
    ObjectRef ref;
    ref.m_obj = obj;
    return ref;
}

ObjectRef::ObjectRef(const ObjectRef& other) : ObjectRef(other.m_obj) {}

ObjectRef::ObjectRef(ObjectRef&& other) noexcept : m_obj(other.m_obj)
{
    other.m_obj = nullptr;
}

ObjectRef& ObjectRef::operator=(ObjectRef other) noexcept
{
    std::swap(m_obj, other.m_obj);
    return *this;
}

ObjectRef::~ObjectRef()
{
    if (m_obj) {
        // After the engine stops there is no context to drop with; the object is left behind.
        if (fz_context* ctx = vtq::ctx())
            pdf_drop_obj(ctx, m_obj);
    }
}

}  // namespace vtq::nav
