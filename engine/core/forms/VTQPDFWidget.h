#pragma once

#include "core/annots/VTQPDFAnnotation.h"
#include "core/forms/VTQPDFConventionCaculate.h"
#include "core/navigation/VTQPDFAction.h"

#include <memory>
#include <string>
#include <vector>

typedef struct pdf_document pdf_document;
class VTQPDFFormFormat;

// The check marks of check boxes and radio buttons, stored as the /MK /CA character.
enum vtq_check_style : int {
    VTQ_CHECK_CHECK = 0,
    VTQ_CHECK_CIRCLE = 1,
    VTQ_CHECK_CROSS = 2,
    VTQ_CHECK_DIAMOND = 3,
    VTQ_CHECK_SQUARE = 4,
    VTQ_CHECK_STAR = 5,
};

// A field's calculation read back: kind 0 none, 1 a simple calculation of a known operation over
// `fields`, 3 any other script (in `js`).
struct VTQPDFCaculateData {
    int32_t caculateKind = 0;
    ConventionCaculateType caculateType = ConventionCaculateType_None;
    std::vector<std::string> fields;
    std::string js;
    std::string reservedText;
};

// The engine object for one form-field widget annotation, the base of the typed widgets that
// VTQPDFAnnotation::LoadAnnotation chooses between.
class VTQPDFWidget : public VTQPDFAnnotation {
public:
    // A new widget annotation of the document, on no page yet; its kind is unknown (255).
    explicit VTQPDFWidget(VTQPDFDocument* document);
    // The widget at `index` of the page's /Annots, its kind read from the field (/FT and /Ff
    // through the field's parents).
    VTQPDFWidget(VTQPDFPage* page, int index);
    // A copy of the annotation and its kind; from a plain annotation the kind is unknown.
    VTQPDFWidget(const VTQPDFWidget& source);
    explicit VTQPDFWidget(const VTQPDFAnnotation& source);
    ~VTQPDFWidget() override;

    vtq_widget_type GetWidgetType() const { return m_widgetType; }

    // Also loads the widget's pop-up and makes sure the document has a form to hold the field:
    // /AcroForm with a default appearance, default resources and a field list.
    int AddToPage(VTQPDFPage* page) override;
    // Enters the field in the form: a radio button founds or joins the group of its name; any
    // other widget lists the top of its /Parent chain (itself for a field of one widget) in
    // /Fields. 1 when it was added, 0 when it was listed already or cannot be.
    virtual int AddToAcroFormFields();
    // Lists the annotation dictionary itself in /Fields; 0 when direct or listed already.
    int AddToFields();
    // Back to the field's default value; the base has none and answers 0.
    virtual int ResetForm();
    // The widget's own action (/A); an empty action when it has none.
    VTQPDFAction GetButtonAction() const;

    // --- field entries, through the dictionary engine ---
    const char* GetFieldType() const;
    void SetFieldType(const char* type);
    int GetFieldFlag() const;
    int SetFieldFlag(int flags);
    int GetFieldFlagOfOneBit(int mask) const;
    int SetFieldFlagOfOneBit(int mask, int on);
    int GetRequiredFlag() const;
    int SetRequiredFlag(int on);
    int GetFieldName(unsigned short* buffer, int capacity) const;
    int SetFieldName(unsigned short* text, int count);
    int SetFieldName(const char* utf8);
    // Names the field the widget belongs to, not the widget (see VTQPDFDictEngine::RenameField).
    int RenameField(unsigned short* text, int count);
    int GetToolTips(unsigned short* buffer, int capacity) const;
    void SetToolTips(unsigned short* text, int count);
    int GetWidgetBgRGBColor(float* r, float* g, float* b) const;
    int SetWidgetBgRGBColor(float r, float g, float b);
    int ClearWidgetBgRGBColor();
    int GetWidgetBorderRGBColor(float* r, float* g, float* b) const;
    int SetWidgetBorderRGBColor(float r, float g, float b);
    int ClearWidgetBorderRGBColor();
    int GetTabIndex() const;
    int IsExistFieldName(std::string utf8) const;

    vtq_border_style GetWidgetBorderStyle() const;
    int SetWidgetBorderStyle(vtq_border_style style);
    vtq_check_style GetWidgetCheckStyle() const;
    int SetWidgetCheckStyle(vtq_check_style style);
    // The mark's colour: the colour of /DA.
    int GetWidgetCheckColor(float* r, float* g, float* b) const;
    int SetWidgetCheckColor(float r, float g, float b);

    // One more than the number of widgets of `type` among the form's top-level fields.
    int GetWidgetCount(vtq_widget_type type) const;

    // --- scripts (VTQPDFWidgetScripts.cpp) ---
    bool SetConventionCaculate(ConventionCaculateType type, const std::vector<std::string>& fields);
    bool SetSimpleFieldCaculate(std::string script);
    std::shared_ptr<VTQPDFCaculateData> GetCaculateData() const;
    int RemoveFormCaculate();
    bool SetFormNumberFormat(int decimals, int separator, int negative, const char* currency, int currencyInFront);
    bool SetFormPercentFormat(int decimals, int separator);
    bool SetFormDateFormat(const char* format);
    bool SetFormTimeFormat(const char* pattern);
    bool SetFormSpecialFormat(int type);
    bool SetFormRandMask(const char* mask);
    bool SetFormCustomFormat(const char* script);
    int RemoveFormFormat();
    bool SetFormValidate(int checkMin, float min, int checkMax, float max);
    // 0 a range read whole, 1 another validation script, 2 a bound that is no plain number, 3 none.
    int GetFormValidate(int* checkMin, float* min, int* checkMax, float* max) const;
    const char* GetFormCustomValidate() const;
    int SetFormCustomValidate(const char* script);
    int RemoveFormValidate();
    bool SetMaxlen(int length);
    // Whether a value suits the field's format and range; a refused one sets code -1 and the message.
    bool ValidateFormFormat(char* value, int* code, std::string* message) const;
    bool ValidateFormValue(char* value, int* code, std::string* message) const;

    // --- appearance streams (VTQPDFWidgetFormAP.cpp) ---
    // The normal appearance from the field and widget dictionaries; `opacity` paints the
    // background with the annotation's fill opacity, `rotation` counts quarter turns. 1 when
    // written.
    int UpdateFormCustomAp(int opacity, int rotation, const char* fontPath, const char* fontName);
    int UpdateFormAp(int rotation, const char* fontPath, const char* fontName);
    int UpdateCheckButtonAp(int opacity, int rotation);
    // The field's display format, when it has a format or keystroke script.
    std::shared_ptr<VTQPDFFormFormat> GetFormFormat() const;
    // The opacity graphics state `name` in an appearance stream's resources.
    int CheckAndSetTranparencyDict(pdf_obj* streamDict, const char* name);

protected:
    // Reports a refused value to the document's form host.
    void reportFormMessage(int code, const std::string& message) const;
    // The document's recalculation, 1 without a host.
    int calculateForm() const;
    // Gives a copied field the name prefix followed by the count of its kind.
    void nameCopy(const char* prefix, vtq_widget_type type);

    vtq_widget_type m_widgetType = VTQ_WIDGET_UNKNOWN;
};

// Makes a TrueType font file the form's default-resource font `name` (a composite font); its
// dictionary, or null when the file cannot be read or loaded. Raises nothing.
pdf_obj* AddFont(pdf_document* document, const char* path, const char* name);
