#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class TPDFListView;
class TPDFSignature;
class TPDFSignatureWidgetAnnotation;

// Removes signatures from the page view's document: the signature value, its appearance and
// the field's form entry go, with an undo step that puts them back; the page view redraws and
// the verification runs again.
class ZQNSignatureListHanddler {
public:
    ZQNSignatureListHanddler() = default;
    ~ZQNSignatureListHanddler();
    ZQNSignatureListHanddler(const ZQNSignatureListHanddler&) = delete;
    ZQNSignatureListHanddler& operator=(const ZQNSignatureListHanddler&) = delete;

    QPointer<TPDFListView> listView;
    // After a removal or its undo changed the document.
    std::function<void()> didRemove;

    // True when the field lost its signature. Nothing happens, and no undo step is registered,
    // for a signature whose field cannot be found or the kit keeps signed.
    bool removeSignature(const std::shared_ptr<TPDFSignature>& signature);

private:
    bool removeFromField(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& field);
    void restoreField(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& field, const std::shared_ptr<void>& removed);
    // The signature list read again, the trust-change notice posted, the pages redrawn.
    void documentChanged();
};
