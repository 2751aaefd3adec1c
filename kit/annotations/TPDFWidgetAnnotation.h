#pragma once

#include "annotations/TPDFAnnotation.h"
#include "fonts/TPDFFont.h"

#include <QFont>

class VTQPDFWidget;
struct VTQ_FREETEXT_DA;

// A form field's widget. Its colours, fill opacity and text font are held by the object (read
// when it is bound, kept by each successful write); the field's name, flags, value and tool tip
// are read from the file on each call, so a form reset made elsewhere shows at once.
class TPDFWidgetAnnotation : public TPDFAnnotation {
public:
    // A new widget of no field kind yet, with Helvetica 12 as its text font.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;
    // The copy's widget is a copy of the source's of the same field kind; the style follows.
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;

    // --- style ---
    std::optional<QColor> borderColor() const { return m_borderColor; }
    // None or a colour below 1% alpha clears it; any other is written opaque.
    void setBorderColor(const std::optional<QColor>& color);
    std::optional<QColor> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const std::optional<QColor>& color);
    bool removeBackgroundColor();
    // The fill's opacity, 0 to 1; 1 when the file gives none.
    double backgroundOpacity() const { return m_backgroundOpacity; }
    void setBackgroundOpacity(double opacity);
    // The text font; Helvetica at the text size when none is held.
    QFont font() const;
    bool hasFont() const { return m_font.has_value(); }
    std::optional<TPDFFont> cFont() const { return m_cFont; }
    double fontSize() const { return m_fontSize; }
    std::optional<QColor> fontColor() const { return m_fontColor; }
    // Each writes the default appearance, keeping what it does not change.
    void setFont(const std::optional<QFont>& font);
    void setCFont(const std::optional<TPDFFont>& font);
    void setFontSize(double size);
    void setFontColor(const std::optional<QColor>& color);

    // --- the field ---
    // The widget's own field name, else its parent field's (radio buttons of a group).
    QString fieldName() const;
    // The full name of the field above the field that holds the name, which a rename of that
    // field keeps: "a" for "a.b". Empty for a field at the top of the form.
    QString parentFieldName() const;
    // A null name changes nothing. A radio button given the name of another radio field
    // becomes one of that field's buttons; given a name no field has, a field of its own.
    void setFieldName(const QString& name);
    // The rename the user gives a field: the field the widget shows is named, so that every
    // widget of a field shown more than once takes the name; a widget that is its own field and
    // a radio button are named as setFieldName names them.
    void renameField(const QString& name);
    // The field flags word, inherited from the parent fields.
    int fieldFlags() const;
    // Unbound, the field's read-only flag, or the annotation's read-only flag.
    bool isReadOnly() const override;
    // Writes the field's read-only flag only.
    void setReadOnly(bool readOnly) override;
    // "PushButton", "CheckBox", "RadioButton", "TextField", "ComboBox", "ListBox",
    // "SignatureFields"; empty for any other kind or unbound.
    QString widgetType() const;
    // The engine's field kind: 0 push button ... 6 signature, 255 other or unbound.
    int engineWidgetType() const;
    // The field must have a value before the form is submitted.
    bool requiredFlag() const;
    void setRequiredFlag(bool required);
    // The field's alternate name, shown as its tool tip; empty for none. Null is written empty.
    QString toolTips() const;
    void setToolTips(const QString& text);
    // The widget's place in its page's tab order; -1 unbound.
    int64_t widgetHopNumber() const;
    // Lists the field in the document's form; false when it is listed already or unbound.
    bool addToAcroFormFields();
    // The kit's alignment: 0 left, 1 right, 2 centre.
    int64_t alignment() const;
    // Each kind of field puts back its own default value.
    virtual void reset() {}
    using TPDFAnnotation::updateAppearanceStream;
    void updateAppearanceStream() override;
    bool restoreEditState(const std::shared_ptr<const VTQPDFFieldState>& state) override;

protected:
    VTQPDFWidget* widget() const;
    // Replaces the bound engine annotation by a typed widget (the old one is deleted).
    void bindWidget(VTQPDFAnnotation* widget);
    // Reads the held style of the bound widget anew.
    void readWidgetStyle();
    // The style of another widget, through the setters.
    void takeStyleOf(const TPDFWidgetAnnotation& source);
    // A copy of the source's engine widget of its own kind (a check box's copy is named anew),
    // made on the engine queue; null when the source is unbound.
    VTQPDFAnnotation* makeEngineCopy(const TPDFAnnotation& source) const override;
    // The common frame of a widget's own drawing: false when there is nothing (more) to draw,
    // else the context is saved for the caller to restore, the border and fill are drawn, and
    // `inner` is the rectangle inside the border. An ellipse for radio buttons.
    bool beginWidgetDrawing(int64_t box, QPainter* context, bool ellipse, QRectF& inner, DrawingFacts& facts);
    // `fontColor` with the opacity as its alpha, black without one.
    QColor textColor() const;

    std::optional<QColor> m_borderColor;
    std::optional<QColor> m_backgroundColor;
    double m_backgroundOpacity = 1;
    std::optional<TPDFFont> m_cFont;
    double m_fontSize = 0;
    std::optional<QFont> m_font;
    std::optional<QColor> m_fontColor;

private:
    // The field's name on the widget, or (`ofTheField`) where the field holds it.
    void writeFieldName(const QString& name, bool ofTheField);
    // Writes or (for none, or below 1% alpha) clears the border or background colour of /MK.
    bool writeMKColor(bool border, const std::optional<QColor>& color);
};
