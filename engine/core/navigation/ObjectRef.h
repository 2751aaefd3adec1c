#pragma once

typedef struct pdf_obj pdf_obj;

namespace vtq::nav {

// Holds one reference on a PDF object; copies share the object. Dropping the last reference
// frees only what no document or other object still refers to.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(pdf_obj* obj);  // takes a new reference
    static ObjectRef adopt(pdf_obj* obj);  // takes over the caller's reference
    ObjectRef(const ObjectRef& other);
    ObjectRef(ObjectRef&& other) noexcept;
    ObjectRef& operator=(ObjectRef other) noexcept;
    ~ObjectRef();

    pdf_obj* get() const { return m_obj; }
    explicit operator bool() const { return m_obj != nullptr; }

private:
    pdf_obj* m_obj = nullptr;
};

}  // namespace vtq::nav
