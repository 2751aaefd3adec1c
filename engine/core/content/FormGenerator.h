#pragma once

#include "core/content/VTQPDFPageContentGenerator.h"

#include <memory>

// The content generator on a form XObject: rewrites the form's own stream from the objects
// that were read inside it.
class FormGenerator : public VTQPDFPageContentGenerator {
public:
    // `form` is the page object that draws the form; its children are the form's objects.
    FormGenerator(pdf_document* document, VTQFormObject* form, int depth = 1);
    // Rewrites the form's stream when any of its objects is dirty or changed. Content is
    // stored without filters; a form without a stream gets nothing written.
    void GenerateStream(bool unused);

    // An appearance stream (or any form XObject) read on its own, as the content it is: its
    // objects lie in the form's own space, as if its /Matrix were taken out, and the matrix
    // stays in the form's dictionary for its users. Null when the stream cannot be read.
    static std::unique_ptr<VTQFormObject> ParseForm(pdf_document* document, pdf_obj* stream);
};

// Hands out the stream of a form that is being rewritten, retained while the manager lives.
class Form_SreamManager {
public:
    explicit Form_SreamManager(pdf_obj* form);
    ~Form_SreamManager();
    Form_SreamManager(const Form_SreamManager&) = delete;
    Form_SreamManager& operator=(const Form_SreamManager&) = delete;
    // The form's stream, or null when the form has none.
    pdf_obj* GetFormStream() const { return m_stream; }

private:
    pdf_obj* m_stream = nullptr;
};

// True when some object of the list has a clip path.
bool HasClipSize(const VTQPageObjectList& objects);
// The rectangle united, object by object, with the object's clip box when it has a clip and
// with its bounds otherwise.
fz_rect GetObjRect(const VTQPageObjectList& objects, fz_rect rect);
