#pragma once

#include "annotations/TPDFAnnotation.h"

#include <QImage>

enum TPDFTextAnnotationIconType : int64_t {
    TPDFTextAnnotationIconComment = 0,
    TPDFTextAnnotationIconKey = 1,
    TPDFTextAnnotationIconNote = 2,
    TPDFTextAnnotationIconHelp = 3,
    TPDFTextAnnotationIconNewParagraph = 4,
    TPDFTextAnnotationIconParagraph = 5,
    TPDFTextAnnotationIconInsert = 6,
};

// A text note: an icon on the page, tinted with the note's colour, upright however the page is
// turned. Replies are notes too; they are drawn by the annotation they answer, not here.
class TPDFTextAnnotation : public TPDFAnnotation {
public:
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document) { return TPDFAnnotation::initWithDocument(document); }

    // The kind of /Name, compared exactly; any other name is a comment.
    int64_t iconType() const;
    // Writes the /Name of a kind from 0 to 6 (nothing for others) and rebuilds the appearance.
    void setIconType(int64_t type);
    // Beside the base's keys: "iconType".
    QVariant value(const QString& key) const override;
    bool setValue(const QString& key, const QVariant& value) override;
    // The icon body (the background's shape) in the colour, the background and the frame
    // multiplied over it; four times the background's pixel size. Null without a background.
    static QImage colorWithImage(const QImage& background, const QImage& frame, const QColor& color);
    // The background and frame images of a kind from the kit's resources; kinds past Paragraph
    // use the Insert pair.
    virtual QImage iconBackground(int64_t type) const;
    virtual QImage iconFrame(int64_t type) const;

    using TPDFAnnotation::updateAppearanceStream;
    // The composed icon becomes the appearance, turned with the page when the note keeps
    // upright; without icon images the appearance stays as it was.
    void updateAppearanceStream() override;

    // The composed icon in the note's rectangle, or a speech bubble when there is no icon.
    void drawWithBox(int64_t box, QPainter* context) override;
};
