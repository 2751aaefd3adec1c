#pragma once

#include "core/pageobjects/VTQPageObject.h"

class VTQPDFPage;
class VTQPDFEditTextData;
class VTQEditOwnForms;

// The loaders that give every image, path, shading and form placement of a page a block,
// walking the page's objects in drawing order and into forms at any depth.
class VTQPDFEditObjectLoader {
public:
    VTQPDFEditObjectLoader(VTQPDFPage* page, VTQPDFEditTextData* data, VTQEditOwnForms* forms)
        : m_page(page), m_data(data), m_forms(forms)
    {
    }

protected:
    // Hands every object of the kind to `take`, looking inside forms.
    template <class Take>
    void walk(const VTQPageObjectList& list, VTQPageObjectType kind, Take&& take, int depth = 0);

    VTQPDFPage* m_page;            // not owned
    VTQPDFEditTextData* m_data;    // not owned
    VTQEditOwnForms* m_forms;      // not owned; may be null
};

class VTQPDFEditImageLoader : public VTQPDFEditObjectLoader {
public:
    using VTQPDFEditObjectLoader::VTQPDFEditObjectLoader;
    // Images of no size (under 1e-4 either way) and without pixels get no block.
    void LoadImageBlock();
};

class VTQPDFEditPathLoader : public VTQPDFEditObjectLoader {
public:
    using VTQPDFEditObjectLoader::VTQPDFEditObjectLoader;
    void LoadPathBlock();
};

class VTQPDFEditShadingLoader : public VTQPDFEditObjectLoader {
public:
    using VTQPDFEditObjectLoader::VTQPDFEditObjectLoader;
    void LoadShadingBlock();
};

// Every form placement at every depth, a form before the forms inside it.
class VTQPDFEditFormLoader : public VTQPDFEditObjectLoader {
public:
    using VTQPDFEditObjectLoader::VTQPDFEditObjectLoader;
    void LoadFormBlock();

private:
    void ProcessFormObject(VTQFormObject* form, int depth);
};
