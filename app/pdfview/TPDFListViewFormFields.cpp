// New form fields made by the form tools: the field of the tool's type, named for its page,
// added with undo and selected.

#include "pdfview/TPDFListView.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/extensions/TPDFSquareAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "annotations/widgets/ButtonWidgetTools.h"
#include "annotations/widgets/ChoiceWidgetTools.h"
#include "annotations/widgets/SignatureWidgetTools.h"
#include "annotations/widgets/TextWidgetTools.h"
#include "page/TPDFPage.h"
#include "annotations/drawing/TPDFListViewUtilities.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <algorithm>

// Makes a form field from a tool's type number and puts it on the page, or returns null when the
// page, the document, the type or the field itself is not there. A bare click is first given a
// usable size, then the tools for the type build the field. It joins the page before it gets its
// final name, as the naming helpers work on the page. Last, the field becomes the selection and
// its corner is remembered in m_lastAddAnnotationPoint.
std::shared_ptr<TPDFWidgetAnnotation> TPDFListView::addFormAnnotationWithType(int64_t type,
                                                                              const std::shared_ptr<TPDFSelection>& selection,
                                                                              const std::shared_ptr<TPDFPage>& page,
                                                                              QRectF bounds)
{
    const auto document = this->document();
    if (!page || !document)
        return nullptr;
    // No size and no selection means a click without a drag. The point becomes the centre of the
    // smallest field: with a minimum of 100 by 20, a click at (200,300) gives a field from
    // (150,290) to (250,310). A drag with extent in either direction keeps its bounds.
    if (!selection && bounds.width() == 0 && bounds.height() == 0) {
        const QSizeF least = fetchFormMinSizeValueViaFormType(type);
        bounds = QRectF(bounds.x() - least.width() / 2, bounds.y() - least.height() / 2, least.width(), least.height());
    }
    std::shared_ptr<TPDFWidgetAnnotation> field;
    switch (type) {
    case 100:
    case 101:
    case 105:
        // The tool's number is translated into the button kind the helper takes: 100 to 1, 101 to
        // 2 and 105 to 0.
        field = ButtonWidgetTools::initWithPDFListViewNoteWith(document, bounds, type == 100 ? 1 : type == 101 ? 2 : 0);
        break;
    case 102: field = TextWidgetTools::initWithZQNoteBounds(bounds, document); break;
    case 103:
    case 104: field = ChoiceWidgetTools::initWithPDFListViewNoteWith(document, bounds, type == 104); break;
    case 106:
    case 209:
        if (auto signature = TPDFSquareAnnotationExtension::initSignatureField(document)) {
            signature->setBounds(bounds);
            // A provisional name, replaced below once the field is on the page.
            signature->setFieldName(QStringLiteral("signature"));
            signature->updateAppearanceStream();
            field = signature;
        }
        break;
    default: return nullptr;
    }
    // Nothing has been added yet, so giving up here leaves the document's pages as they were.
    if (!field)
        return nullptr;
    TPDFAnnotationExtension::registerUserName(*field);
    addAnnotation(field, page);
    if (auto* button = dynamic_cast<TPDFButtonWidgetAnnotation*>(field.get())) {
        if (type == 100) {
            // Radio buttons of one group share the field name, and the state string tells them
            // apart. The unique name therefore goes into the state here, whereas other buttons get
            // it as their field name.
            button->setFieldName(QStringLiteral("Group%1").arg(radioButtonGroupIndex()));
            button->setButtonWidgetStateString(ButtonWidgetTools::getValidNameInPage(*button, page, radioButtonGroupIndex()));
        } else {
            button->setFieldName(ButtonWidgetTools::getValidNameInPage(*button, page, radioButtonGroupIndex()));
        }
    } else if (auto* choice = dynamic_cast<TPDFChoiceWidgetAnnotation*>(field.get())) {
        choice->setFieldName(ChoiceWidgetTools::getValidNameInPage(*choice, page));
    } else if (dynamic_cast<TPDFTextWidgetAnnotation*>(field.get())) {
        field->setFieldName(TextWidgetTools::getValidNameInPage(page));
    } else if (type == 106 || type == 209) {
        field->setFieldName(SignatureWidgetTools::getValidNameInPage(page));
        // Marked, so that signing into another file can take it off this document again.
        if (type == 209)
            TPDFSignatureWidgetAnnotationExtension::setIsSignSignatureAdd(field, true);
    }
    // Set after addAnnotation, so that the name applies to the undo step for the new field.
    undoManager().setActionName(appLocalizedString(kAddNoteActionName, QStringLiteral("Undo action name")));
    updateActiveAnnotations({field});
    m_lastAddAnnotationPoint = field->bounds().topLeft();
    return field;
}

// True as soon as one annotation is a stamp, a signature or a signature field; an empty list gives
// false. A null entry matches nothing, since dynamic_cast passes null through.
bool TPDFListView::isContainStampAnnotation(const AnnotationList& annotations)
{
    return std::any_of(annotations.begin(), annotations.end(), [](const auto& a) {
        return dynamic_cast<const TPDFStampAnnotation*>(a.get()) || dynamic_cast<const TPDFSignatureAnnotation*>(a.get()) ||
               dynamic_cast<const TPDFSignatureWidgetAnnotation*>(a.get());
    });
}
