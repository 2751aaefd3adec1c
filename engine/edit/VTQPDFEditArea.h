#pragma once

#include "core/page/VTQPDFTypes.h"

class VTQPDFEditPage;
class VTQPDFEditTextArea;
class VTQPDFEditImageArea;
class VTQPDFEditPathArea;
class VTQPDFEditShadingArea;
class VTQPDFEditFormArea;

// One editable piece of a page in content editing, wrapping one block of the edit page's text
// data. The neutral defaults here serve kinds that do not override them.
class VTQPDFEditArea {
public:
    explicit VTQPDFEditArea(VTQPDFEditPage* page) : m_editPage(page) {}
    virtual ~VTQPDFEditArea() = default;
    VTQPDFEditArea(const VTQPDFEditArea&) = delete;
    VTQPDFEditArea& operator=(const VTQPDFEditArea&) = delete;

    virtual bool IsTextArea() const { return false; }
    virtual bool IsImageArea() const { return false; }
    virtual bool IsPathArea() const { return false; }
    virtual bool IsShadingArea() const { return false; }
    virtual bool IsFormArea() const { return false; }
    virtual VTQPDFEditTextArea* AsTextArea() { return nullptr; }
    virtual VTQPDFEditImageArea* AsImageArea() { return nullptr; }
    virtual VTQPDFEditPathArea* AsPathArea() { return nullptr; }
    virtual VTQPDFEditShadingArea* AsShadingArea() { return nullptr; }
    virtual VTQPDFEditFormArea* AsFormArea() { return nullptr; }

    virtual _VTQ_RECT GetFrame() { return {}; }
    virtual void SetFrame(_VTQ_RECT rect, int record)
    {
        (void)rect;
        (void)record;
    }
    // Every stacking move drops the edit page's cached render.
    virtual void MoveToTheTop(int record);
    virtual void MoveToTheBottom(int record);
    virtual void MoveForward(int record);
    virtual void MoveBackward(int record);
    virtual int GetLevel() { return -1; }
    virtual void InsertTo(int level) { (void)level; }

    void ResetEditPageBitmap();
    VTQPDFEditPage* GetEditPage() const { return m_editPage; }

protected:
    VTQPDFEditPage* m_editPage;  // not owned; may be null
};
