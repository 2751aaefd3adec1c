#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class TPDFListView;
class TPDFSignature;

// Removes signatures from the page view's document: the signature value, its appearance and
// the field's form entry go; the page view redraws and the verification runs again.
class ZQNSignatureListHanddler {
public:
    QPointer<TPDFListView> listView;
    // After a removal that changed the document.
    std::function<void()> didRemove;

    // True when the field lost its signature. Nothing happens for a signature whose field
    // cannot be found or the kit keeps signed.
    bool removeSignature(const std::shared_ptr<TPDFSignature>& signature);
};
