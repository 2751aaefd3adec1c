#pragma once

#include "core/annots/VTQPDFDictEngine.h"

#include <string>

typedef struct fz_context fz_context;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// The member name stored for position `index` of a field: its /Opt entry there, else its first
// normal-appearance state other than Off; "Off" for none.
std::string GetOptItem(pdf_obj* field, int index);
// /AS and /V of one check box or radio button dictionary (its on state, or Off), nothing else.
void setchecked(pdf_obj* widget, int on);
// The position (0..31) of the one set bit; -1 for 0 and for several bits.
int checkPositionOf1(int value);

// The dictionary engine over MuPDF's objects: one dictionary (kept) of one document (borrowed).
// Every MuPDF call runs inside the engine's guard; nothing is cached between calls.
class VTQPDFDictEngineFX : public VTQPDFDictEngine {
public:
    VTQPDFDictEngineFX(pdf_obj* dict, pdf_document* doc);
    ~VTQPDFDictEngineFX() override;
    VTQPDFDictEngineFX(const VTQPDFDictEngineFX&) = delete;
    VTQPDFDictEngineFX& operator=(const VTQPDFDictEngineFX&) = delete;

    pdf_obj* GetDict() const { return m_dict; }
    pdf_document* GetDocument() const { return m_doc; }

    // The widget kind of a field type name and flags.
    static vtq_widget_type WidgetType(const char* fieldType, int flags);

    const char* GetSubtype() override;
    int GetRect(_VTQ_RECT* rect) override;
    int SetRect(_VTQ_RECT* rect) override;
    int GetFlag(int* flags) override;
    int SetFlag(int flags) override;
    const char* GetContents() override;
    int SetContents(const char* utf8) override;
    std::vector<_VTQ_POINT> GetFreetextCallout() override;
    int SetFreetextCallout(std::vector<_VTQ_POINT> points) override;
    int GetFreetextRectDiff(_VTQ_RECT& rect) override;
    int SetFreetextRectDiff(_VTQ_RECT& rect) override;
    VTQ_LINETYPE GetFreetextLineEnding() override;
    int SetFreetextLineEnding(VTQ_LINETYPE type) override;
    int GetContentsUTF16LE(unsigned short* buffer, int capacity) override;
    int SetContentsUTF16LE(unsigned short* text, int count) override;
    int SetFreetextRichText(VTQRichText text) override;
    int GetFreetextRichText(VTQRichText* text) override;
    int GetBorderWidth(float* width) override;
    int SetBorderWidth(float width) override;
    int GetBorderStyle(VTQBorderStyle& border) override;
    int SetBorderStyle(VTQBorderStyle& border) override;
    int GetBorderEffect(VTQBorderEffect& effect) override;
    int SetBorderEffect(VTQBorderEffect& effect) override;
    int GetRGBColor(float* r, float* g, float* b) override;
    int SetRGBColor(float r, float g, float b) override;
    int ClearRGBColor() override;
    int SetCreationDate(const char* date) override;
    const char* GetCreationDate() override;
    int SetRecentlyModifyDate(const char* date) override;
    const char* GetRecentlyModifyDate() override;
    int SetTitle(const char* utf8) override;
    const char* GetTitle() override;
    int SetTitleUTF16LE(unsigned short* text, int count) override;
    int GetTitleUTF16LE(unsigned short* buffer, int capacity) override;
    int SetName(const char* name) override;
    const char* GetName() override;
    int SetIconName(const char* name) override;
    const char* GetIconName() override;
    int SetTransparency(float opacity) override;
    int GetTransparency(float* opacity) override;
    int SetFilledRGBColor(float r, float g, float b) override;
    int GetFilledRGBColor(float* r, float* g, float* b) override;
    int ClearFilledRGBColor() override;
    int SetFilledTransparency(float opacity) override;
    int GetFilledTransparency(float* opacity) override;
    int ClearFilledTransparency() override;
    int SetLinePoint(_VTQ_POINT start, _VTQ_POINT end) override;
    int GetLinePoint(_VTQ_POINT* start, _VTQ_POINT* end) override;
    int SetLineType(VTQ_LINETYPE head, VTQ_LINETYPE tail) override;
    VTQ_LINETYPE GetLineHeadType() override;
    VTQ_LINETYPE GetLineTailType() override;
    int SetFreetextDa(VTQ_FREETEXT_DA da) override;
    int GetFreetextDa(VTQ_FREETEXT_DA* da) override;
    int SetFreetextIntention(VTQFreetextIntention intent) override;
    VTQFreetextIntention GetFreetextIntention() override;
    int SetFreetextAlignment(VTQ_ALIGNMENT alignment) override;
    VTQ_ALIGNMENT GetFreetextAlignment() override;
    int SetInkPath(std::vector<std::vector<_VTQ_POINT>> paths) override;
    int GetInkPath(std::vector<std::vector<_VTQ_POINT>>* paths) override;
    int GetInkPathCount() override;
    int GetInkPoints(int index, std::vector<_VTQ_POINT>* points) override;
    int SetInkPoints(std::vector<_VTQ_POINT> points) override;
    int SetInkType(VTQ_INK_TYPE type) override;
    VTQ_INK_TYPE GetInkType() override;
    int SetStandardStamp(const char* name, int rotation) override;
    int SetTextStamp(unsigned short* text, int textCount, unsigned short* date, int dateCount, VTQ_TextStampShape shape, VTQ_TextStampColor color, int rotation) override;
    int SetImageStamp() override;
    int SetImageCStamp() override;
    int SetDigitalStamp(std::string& first, std::string& second, std::string& third, float r, float g, float b, float opacity) override;
    int GetDigitalStamp(std::string& first, std::string& second, std::string& third, float* r, float* g, float* b, float* opacity) override;
    int GetStampType() override;
    const char* GetStandardStamp() override;
    int GetTextStamp(std::string& text, std::string& date, int* shape, int* color) override;
    int SetStampSignature(int on) override;
    int IsStampSignature() override;
    int SetOverLayText(const char* utf8) override;
    std::string GetOverLayText() override;
    int SetBordorRGBColor(float r, float g, float b) override;
    int GetBordorRGBColor(float* r, float* g, float* b) override;
    int SetBgRGBColor(float r, float g, float b) override;
    int GetBgRGBColor(float* r, float* g, float* b) override;
    int SetLinkAction(VTQPDFAction action) override;
    int RemoveLinkAction() override;
    VTQPDFAction GetLinkAction() override;
    int SetLinkDest(VTQPDFDestination dest) override;
    int RemoveLinkDest() override;
    VTQPDFDestination GetLinkDest() override;
    int SetSoundPath(const char* path) override;
    std::string LoadSoundSource(const char* folder, const char* name) override;
    int HasSoundSource() override;
    int GetMediaSrcType() override;
    std::string LoadRichMediaSource(const char* folder, const char* name) override;
    const char* GetRichMediaUrl() override;
    void SetOpen(int open) override;
    int GetOpen() override;
    int GetAFCColor(float* r, float* g, float* b) override;
    int SetAFCColor(float r, float g, float b) override;
    int ClearAFCColor() override;
    int GetOCColor(float* r, float* g, float* b) override;
    int SetOCColor(float r, float g, float b) override;
    int ClearOCColor() override;
    int SetQuadPoints(_VTQ_POINT* points, int count) override;
    int SetQuadPoints(std::vector<_VTQ_POINT> points) override;
    int GetQuadPoints(_VTQ_POINT* points) override;
    std::vector<_VTQ_POINT> GetQuadPoints() override;
    int SetMarkedText(const char* text) override;
    const char* GetMarkedText() override;
    vtq_widget_type GetwigetType() override;
    int SetEFile(std::string path, std::string name) override;
    int GetVertices(std::vector<_VTQ_POINT>& points) override;
    int SetVertices(const std::vector<_VTQ_POINT>& points) override;
    int SetPolygonTextTransparency(float opacity) override;
    int GetPolygonTextTransparency(float* opacity) override;
    int ClearPolygonTextTransparency() override;
    int SetRectDifference(_VTQ_RECT rect) override;
    int GetRectDifference(_VTQ_RECT& rect) override;
    int SetIntent(const char* intent) override;
    int SetLineCap(bool on) override;
    int SetLineCapStyle(const char* style) override;
    int SetLeaderLength(float length) override;
    int SetLeaderExtend(float length) override;
    int SetLeaderOffset(float length) override;
    int SetMeasureType(int types) override;
    int SetSourceRect(_VTQ_RECT rect) override;
    int GetSourceRect(_VTQ_RECT& rect) override;
    int SetRotation(int degrees) override;
    int GetRotation() override;
    int GetNotRotationRect(_VTQ_RECT& rect) override;
    int GetRotateRectPoint(std::vector<_VTQ_POINT>& points) override;
    int SetAlternateDescriptions(unsigned short* text, int count) override;
    int GetAlternateDescriptions(unsigned short* buffer, int capacity) override;
    std::vector<std::string> GetAnnotDictArray(std::string key) override;
    std::string GetAnnotDictName(std::string key) override;
    int SetAnnotDictArray(std::string key, std::vector<std::string> values) override;
    int SetAnnotDictName(std::string key, std::string value) override;
    int SetExtensionInfo(const char* utf8) override;
    const char* GetExtensionInfo() override;
    int SetMarkupTranslation(int on) override;
    int GetMarkupTranslation() override;
    _VTQ_RECT GetFreetextTextRect() override;
    bool SetState(VTQAnnotationState state) override;
    int SetTitleUTF8(const char* utf8) override;
    const char* GetTitleUTF8() override;

    // --- form fields: names and the field tree ---
    int SetFieldName(const char* utf8) override;
    int SetFieldName(unsigned short* text, int count) override;
    int RenameField(unsigned short* text, int count) override;
    std::string GetFieldName() override;
    int GetFieldName(unsigned short* buffer, int capacity) override;
    std::string GetFieldNameUTF8() override;
    int SetFieldNameUTF8(std::string utf8) override;
    int SetFieldFlag(int flags) override;
    int GetFieldFlag() override;
    int SetFieldType(const char* type) override;
    const char* GetFieldType() override;
    int SetGroupName(const char* utf8) override;
    int LeaveRadioGroup() override;
    VTQFormPlaces LeaveForm() override;
    int ReturnToForm(const VTQFormPlaces& places) override;
    // --- values and options ---
    int SetChecked(int on) override;
    int SetGroupChecked(int on) override;
    int GetIsChecked() override;
    int GetDefaultChecked() override;
    int GetCheckBoxStyle() override;
    int SetCheckBoxStyle(int style) override;
    const char* GetText(int rich) override;
    int SetText(const char* bytes, int rich) override;
    int GetTextUTF16LE(unsigned short* buffer, int capacity, int rich) override;
    int SetTextUTF16LE(unsigned short* text, int count, int rich) override;
    int ResetTextField(int rich) override;
    const char* GetTextFieldSpe() override;
    int SetTextFieldSpe(int date) override;
    int GetOptionCount() override;
    const char* GetOptionText(int index, int element) override;
    int GetOptionTextUTF16LE(int index, int element, unsigned short* buffer, int capacity) override;
    int AddOptionItem(int index, const char* value, const char* text) override;
    int AddOptionItemUTF16LE(int index, unsigned short* value, int valueCount, unsigned short* text,
                                     int textCount) override;
    int RemoveOptionItem(int index) override;
    const char* GetSelectedValue() override;
    int SetSelectedValue(const char* value) override;
    int GetSelectedValueUTF16LE(unsigned short* buffer, int capacity) override;
    int SetSelectedValueUTF16LE(unsigned short* value, int count) override;
    std::vector<int> GetSelectedValueUTF16LE(std::vector<unsigned short*>& buffers, std::vector<int>& lengths) override;
    int SetSelectedValueUTF16LE(std::vector<unsigned short*>& values, std::vector<int>& counts) override;
    std::u16string GetSelectedItemWideString() override;
    const char* GetDefaultValue() override;
    int GetDefaultValueUTF16LE(unsigned short* buffer, int capacity) override;
    // --- appearance characteristics and actions ---
    const char* GetButtonTitle() override;
    int SetButtonTitle(const char* bytes) override;
    int GetButtonTitleUTF16LE(unsigned short* buffer, int capacity) override;
    int SetButtonTitleUTF16LE(unsigned short* text, int count) override;
    std::u16string GetButtonTitleWideString() override;
    const char* GetCheckStyle() override;
    int SetCheckStyle(const char* bytes) override;
    int GetWidgetBgRGBColor(float* r, float* g, float* b) override;
    int SetWidgetBgRGBColor(float r, float g, float b) override;
    int ClearWidgetBgRGBColor() override;
    int GetWidgetBorderRGBColor(float* r, float* g, float* b) override;
    int SetWidgetBorderRGBColor(float r, float g, float b) override;
    int ClearWidgetBorderRGBColor() override;
    const char* GetWidgetBorderStyle() override;
    int SetWidgetBorderStyle(const char* name) override;
    VTQPDFAction GetFormAction() override;
    int SetFormAction(VTQPDFAction action) override;
    int DeleteFormAction() override;
    // --- registration and calculation order ---
    int AddFields() override;
    int AddToFieldsNormal() override;
    int AddToAcroFormFields_RadioBtn() override;
    int AddToCO() override;
    int RemoveFromCO() override;
    void DeleteObjFromAcroForm(int removeNumber, int keepNumber) override;
    int IsExistFieldName(std::string utf8) override;
    int GetTabIndex() override;
    // --- field scripts ---
    int SetFormCaculate(const char* script) override;
    const char* GetFormCaculate() override;
    int RemoveFormCaculate() override;
    int SetFormFormat(const char* script) override;
    const char* GetFormFormat() override;
    int RemoveFormFormat() override;
    int SetFormK(const char* script) override;
    const char* GetFormK() override;
    int RemoveFormK() override;
    int SetFormV(const char* script) override;
    const char* GetFormV() override;
    int RemoveFormV() override;
    // --- flag bits, export values and radio groups ---
    int GetFieldFlagOfOneBit(int mask) override;
    int SetFieldFlagOfOneBit(int mask, int on) override;
    int SetRequiredFlag(int on) override;
    int GetRequiredFlag() override;
    int SetSelcetSameNameFlag(int on) override;
    int GetSelcetSameNameFlag() override;
    int SetMultiSelcetFlag(int on) override;
    int GetMultiSelcetFlag() override;
    int SetEditFlag(int on) override;
    int GetEditFlag() override;
    int SetCommitFlag(int on) override;
    int GetCommitFlag() override;
    int SetScrollFlag(int on) override;
    int GetScrollFlag() override;
    int GetRaidoIndexOfGroup() override;
    std::string GetGroupMemberName() override;
    int SetGroupMemberName(const char* utf8) override;
    int GetExportValueUTF16LE(unsigned short* buffer, int capacity) override;
    int SetExportValueUTF16LE(unsigned short* text, int count) override;
    std::string GetExportValueUTF8() override;
    int SetExportValueUTF8(std::string utf8) override;
    void SetToolTips(unsigned short* text, int count) override;
    int GetToolTips(unsigned short* buffer, int capacity) override;
    int GetDefaultValue(unsigned short* buffer, int capacity) override;
    void SetDefaultValue(unsigned short* text, int count) override;
    int SetComboBoxValueUTF8(std::string utf8) override;
    std::string GetComboBoxValueUTF8() override;
    int SetMaxlen(int length) override;
    int GetMaxlen() override;
    int GetFieldMaxlen() override;
    void RemoveMaxlen() override;
    // --- signature fields ---
    int IsSigned() override;
    int ResetSignature() override;
    int SetSignFlags(int flags) override;
    int SetSignValue(const char* text) override;
    int IsSignAP() override;
    int SetSignAP() override;

    // Field-tree steps that are no part of the interface.
    int GetGroupNameType(const char* utf8);
    int handleFieldWithOneKids();
    // The radio group at `i` of /Fields, when it has one member left, gives way to that member.
    void dissolveGroupOfOne(pdf_obj* fields, int i);
    std::string GetGroupMemberName(pdf_obj* widget);
    // A radio button's new export value becomes the name of its on state, where that is free.
    void takeMemberNameAsOnState(const std::string& name);

private:
    // Shared by the entry groups (each in a source file of its own). A key is MuPDF's static
    // name of a standard key (PDF_NAME), found by identity, or the text of any other key.
    fz_context* context() const;
    template <typename Key>
    const char* rawText(Key key);
    template <typename Key>
    std::u16string decodedText(Key key, bool* present);
    template <typename Key>
    std::string decodedUTF8(Key key, bool* present);
    template <typename Key>
    int putText(Key key, const std::u16string& text);
    template <typename Key>
    int putRawString(Key key, const char* bytes, size_t length);
    template <typename Key>
    int putName(Key key, const char* name);
    template <typename Key>
    int putInt(Key key, int value);
    template <typename Key>
    int putReal(Key key, float value);
    template <typename Key>
    int putBool(Key key, bool value);
    template <typename Key>
    int removeKey(Key key);
    template <typename Key>
    int getNumber(Key key, float* value);
    template <typename Key>
    int getColor(Key key, float* r, float* g, float* b);
    template <typename Key>
    int setColor(Key key, float r, float g, float b);
    template <typename Key>
    int putNumbers(Key key, const float* values, size_t count, bool refill);
    template <typename Key>
    int getRectEntry(Key key, _VTQ_RECT* rect);
    template <typename Key>
    int getUTF16LE(Key key, unsigned short* buffer, int capacity);
    template <typename Key>
    int setUTF16LE(Key key, const unsigned short* text, int count);
    const char* keepText(std::string text);
    // The script of one /AA event: its bytes, a stream's text as UTF-8, "" for none, null for
    // another kind of object.
    const char* scriptText(const char* key);
    // A new unfiltered stream of the document holding the bytes, with `dict` (borrowed) as its
    // dictionary; the caller owns the reference. Raises MuPDF errors: call it inside fz_try.
    pdf_obj* addStream(fz_context* ctx, const void* data, size_t size, pdf_obj* dict);

    pdf_obj* m_dict = nullptr;  // kept
    pdf_document* m_doc = nullptr;
    // Text converted during a call, valid until the next call that converts.
    std::string m_text;
};
