#pragma once

#include "annotations/extensions/TPDFAnnotationExtension.h"

class TPDFLinkAnnotation;
class TPDFPage;

// Links drawn with the link tool: the stored target kind, colour and border, the undo keys of
// their target, a frame only while the link tool is on, and the appearance panel's flag.
class TPDFLinkAnnotationExtension : public TPDFAnnotationExtension {
public:
    // A page link to the top left of the page ("CLinkNoteTypeKey" 0, also for unknown values), or
    // an address link with an empty address (1 web, 2 e-mail); the stored colour and border, or
    // an invisible border of the stored style and dash when "CLinkNoteOpenKey" is off.
    static std::shared_ptr<TPDFLinkAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document,
                                                                           const std::shared_ptr<TPDFPage>& page);
    static TPDFBorder defaultBorder();

    // "1" once the panel showed the rectangle, "0" once hidden; "0" until then. Memory only.
    static QString originalOpen(const TPDFAnnotation& annotation);
    static void setOriginalOpen(TPDFAnnotation& annotation, const QString& flag);

    // Empty with a destination; else the address, or empty.
    static QString toolTipsString(const TPDFAnnotation& annotation);

    bool isResizable(const TPDFAnnotation&) const override { return true; }
    bool isMovable(const TPDFAnnotation&) const override { return true; }
    bool isLink(const TPDFAnnotation&) const override { return true; }
    bool isSkimNote(const TPDFAnnotation&) const { return true; }
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation&) const override;
    void drawSelectionHighlightForView(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection,
                                       QPainter* context, bool isHover) const override;
};
