#pragma once

#include "core/content/VTQPDFPageContentGenerator.h"

// The content generator on a form XObject: rewrites the form's own stream from the objects
// that were read inside it.
class FormGenerator : public VTQPDFPageContentGenerator {
public:
    // `form` is the page object that draws the form; its children are the form's objects.
    FormGenerator(pdf_document* document, VTQFormObject* form, int depth = 1);
    // Rewrites the form's stream when any of its objects is dirty or changed.
    void GenerateStream(bool unused);
};
