#pragma once

#include "preferences/ZQPDFViewManager.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPDFAnnotation;
class TPDFListView;

// The property panels the right-side host chooses between.
enum class ZQRightPanelKind {
    markup, note, pen, eraser, shape, line, textBox, stampList, stamp, signatureList, measure,
    editText, editImage, link, crop, alignment,
    formText, formCheckBox, formRadio, formList, formButton, formDigitalSign,
    fillTick, fillDate, extractText,
};

// What the host needs of every property panel. The panels belong to the annotation, form,
// stamp, signature, measure, content-editing, crop and OCR tools, each a subclass of this one;
// the class itself gives the host's choice, title, header and empty state, and stands in as a
// plain panel for a kind that no factory makes.
class ZQRightSidePanel : public QWidget {
    Q_OBJECT
public:
    explicit ZQRightSidePanel(ZQRightPanelKind kind, QWidget* parent = nullptr);

    ZQRightPanelKind kind() const { return m_kind; }
    QPointer<TPDFListView> pdfView;
    std::shared_ptr<ZQPDFViewManager> viewManager;
    // The annotations the markup and line panels show, for the header's mixed-type rule.
    std::vector<std::shared_ptr<TPDFAnnotation>> annotations;
    std::function<void()> updatePDFViewCallback;
    std::function<void(const std::vector<std::shared_ptr<TPDFAnnotation>>&)> updateBotaPDFViewCallback;
    // The stamp chooser's tab: true while it shows the dynamic stamps.
    bool isDynamicStampType = false;
    // The crop panel's page rectangle, compared with the page view's selection.
    QRectF pageBounds;
    // The left inset of the alignment panel's content.
    qreal contendLeftConst = 0;

    virtual void reloadData() { ++reloadCount; }
    // The list panel clears its add-item inputs when shown.
    virtual void resetItemInputs() { ++resetInputsCount; }
    // The signature list deselects and reloads, and opens signature creation when there are
    // no saved signatures.
    virtual void reloadCollection() { ++reloadCollectionCount; }
    virtual void showCreateSignatureLater() { ++createSignatureCount; }
    virtual void setMultipleSelection(bool multiple) { isMultipleSelection = multiple; }

    int reloadCount = 0;
    int resetInputsCount = 0;
    int reloadCollectionCount = 0;
    int createSignatureCount = 0;
    bool isMultipleSelection = false;

    // The panel's name, for the placeholder's text and for tests.
    static QString kindName(ZQRightPanelKind kind);

private:
    ZQRightPanelKind m_kind;
};
