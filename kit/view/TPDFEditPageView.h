#pragma once

#include "view/TPDFScrollView.h"

#include "editing/model/TPDFEditingConfig.h"
#include "fonts/TPDFFont.h"

#include <QColor>
#include <QImage>
#include <QVariantMap>

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class CEditAttributes;
class QAction;
class TPDFEditArea;
class TPDFPage;
class TPDFView;

// What the view needs of the text view inside a content-editing cell: the view forwards its
// editing calls here. Each operation answers its neutral value (and does nothing) unless the
// text view does the work. Paste points are in page space.
class TPDFEditPageTextView {
public:
    using Area = std::shared_ptr<TPDFEditArea>;
    virtual ~TPDFEditPageTextView() = default;
    virtual void setNeedsDisplayPage() = 0;

    // Areas, by call.
    virtual void moveEditArea(const Area&, const QPointF&) {}
    virtual void setBoundsEditArea(const Area&, const QRectF&) {}
    virtual void removeWithEditArea(const Area&) {}
    virtual void setOpacityEditArea(const Area&, double) {}
    virtual double opacityForEditArea(const Area&) { return -1; }
    virtual double opacityByRangeForEditArea(const Area&) { return -1; }
    virtual void moveToplevelWitheEditingArea(const Area&) {}
    // Drops the first selected area when it was left without content.
    virtual void endEditIsRemoveBlock() {}

    // State of the first selected area.
    virtual bool isEditable() const { return false; }
    virtual bool isSelecteditAreaNotEdit() const { return false; }
    virtual bool isSelectEditCharRange() const { return false; }
    virtual bool isSelecteditAreaWithPoint(const QPointF&) const { return false; }
    virtual QString editingSelectionString() const { return {}; }
    virtual void clearSelectCharItem() {}
    virtual void clearSelectCharRange() {}

    // New text areas (page space) and the caret moves by location code.
    virtual bool createEmptyStringBounds(const QRectF&) { return false; }
    virtual bool createEmptyStringBounds(const QRectF&, const QVariantMap&) { return false; }
    virtual bool createStringBounds(const QRectF&, const CEditAttributes&) { return false; }
    virtual void jumpLoction(int64_t, bool) {}

    // Text attributes of the selected characters, the caret or the whole text of an area.
    virtual double currentSelectionFontSizeWithTextArea(const Area&) { return -1; }
    virtual double currentSelectionFontSizeByRangeEditArea(const Area&) { return -1; }
    virtual void setCurrentSelectionFontSize(double, const Area&, bool) {}
    virtual std::optional<QColor> currentSelectionFontColorWithTextArea(const Area&) { return std::nullopt; }
    virtual std::optional<QColor> currentSelectionFontColorByRangeEditArea(const Area&) { return std::nullopt; }
    virtual void setCurrentSelectionFontColor(const std::optional<QColor>&, const Area&) {}
    virtual std::optional<QString> currentSelectionFontNameWithTextArea(const Area&) { return std::nullopt; }
    virtual std::optional<QString> currentSelectionFontNameByRangeEditArea(const Area&) { return std::nullopt; }
    virtual void setCurrentSelectionFontName(const std::optional<QString>&, const Area&) {}
    virtual bool setEditSelectionCFont(const std::optional<TPDFFont>&, const Area&) { return false; }
    virtual bool setCurrentSelectionIsItalic(bool, const Area&) { return false; }
    virtual bool isItalicCurrentSelectionWithTextArea(const Area&) { return false; }
    virtual bool isItalicCurrentSelectionByRangeArea(const Area&) { return false; }
    virtual bool isItalicCurrentSelectionByRangeEditArea(const Area&) { return false; }
    virtual bool setCurrentSelectionIsBold(bool, const Area&) { return false; }
    virtual bool isBoldCurrentSelectionWithTextArea(const Area&) { return false; }
    virtual bool isBoldCurrentSelectionByRangeTextArea(const Area&) { return false; }
    virtual bool setCurrentSelectionShowUnderline(bool, const Area&) { return false; }
    virtual bool isUnderlineCurrentSelectionByRangeEditArea(const Area&) { return false; }
    virtual bool setCurrentSelectionIsShowStrikeout(bool, const Area&) { return false; }
    virtual bool isStrikeoutCurrentSelectionByRangeEditArea(const Area&) { return false; }
    virtual int64_t currentSelectionAlignmentWithTextArea(const Area&) { return 0; }
    virtual int64_t currentSelectionAlignmentByRangeEditArea(const Area&) { return 0; }
    virtual void setCurrentSelectionAlignment(int64_t, const Area&) {}

    // Pictures: insertion from a file or an image, replacement, crop, extraction and
    // transforms. Rectangles are in page space; a rotation that cannot be read is 2^63.
    virtual bool createImagePath(const QString&, const QRectF&) { return false; }
    virtual bool createImage(const QImage&, const QRectF&) { return false; }
    virtual bool replaceEditImageArea(const Area&, const QString&) { return false; }
    virtual bool replaceEditImageArea(const Area&, const QString&, const QRectF&) { return false; }
    virtual bool replaceEditImageArea(const Area&, const QImage&, const QRectF&) { return false; }
    virtual void enterCropWithEditImageArea(const Area&) {}
    virtual void exitCropWithEditImageArea(const Area&) {}
    virtual bool resetCropWithEditImageArea(const Area&) { return false; }
    virtual void cropEditImageArea(const Area&, const QRectF&) {}
    virtual bool extractImageWithEditImageArea(const Area&, const QString&) { return false; }
    virtual bool horizontalMirrorWithEditImageArea(const Area&) { return false; }
    virtual bool verticalMirrorWithEditImageArea(const Area&) { return false; }
    virtual bool rotateWithEditImageArea(const Area&, double) { return false; }
    virtual double getRotateWithEditImageArea(const Area&) { return 9223372036854775808.0; }
    virtual void scaleWithEditImageArea(const Area&, double, double) {}

    // History, clipboard and select all.
    virtual void undo() {}
    virtual void redo() {}
    virtual void cutEditTextItemAction() {}
    virtual void copy() {}
    virtual void deleteEditTextItemAction() {}
    virtual void paste(const std::optional<QPointF>&) {}
    virtual void pasteMatchStyle(const std::optional<QPointF>&) {}
    virtual void pasteNoMatchStyle(const std::optional<QPointF>&) {}
    virtual void selectAll() {}
    virtual void selectAllWithEditingArea(const Area&) {}
    virtual QList<QAction*> menuItemsEditingAtPoint(const QPointF&) { return {}; }
};

// A scroll-view cell in content editing. The view only sends these requests; the cells
// themselves come with the content-editing subsystem.
class TPDFEditPageView : public TPDFScrollViewCell {
    Q_OBJECT
public:
    using TPDFScrollViewCell::TPDFScrollViewCell;
    virtual std::shared_ptr<TPDFPage> page() const = 0;
    virtual void setPage(const std::shared_ptr<TPDFPage>& page) = 0;
    virtual void setPdfView(TPDFView* view) = 0;
    virtual TPDFEditPageTextView* pageTextView() const = 0;
    virtual void setNeedsDisplayPageLayer() = 0;
    virtual void setNeedsDisplayTextLayer() = 0;
    virtual void setNeedsDisplayPageTileLayer() = 0;
    virtual void setContentScaleFactor(double scale) = 0;
    virtual void setPageLayerContentsScale(double scale) = 0;
    virtual void updateHighlightAnnotationLayer() = 0;
    virtual bool isLayerFinshedDisplay() const = 0;
    virtual QRectF convertRectFromPage(const QRectF& rect) const = 0;
};
