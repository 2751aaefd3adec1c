#pragma once

// Typed access to one annotation or widget dictionary. Results: 1 (or true) for success, 0 for
// failure; an engine over no dictionary fails every call and writes nothing. Raw text getters
// return the stored bytes; UTF-8 in, text strings out (PDFDocEncoding when every character
// fits, else UTF-16BE with its byte-order mark). UTF16LE getters take a capacity in 16-bit units
// and return the byte size of the text with its two-byte terminator, copying only when it fits.

#include "core/appearance/VTQRichText.h"
#include "core/forms/VTQFormPlaces.h"
#include "core/navigation/VTQPDFAction.h"
#include "core/navigation/VTQPDFDestination.h"
#include "core/page/VTQPDFTypes.h"

#include <string>
#include <vector>

// The kind of form field a widget belongs to; the kit stores and compares these numbers.
enum vtq_widget_type : int {
    VTQ_WIDGET_PUSHBUTTON = 0,
    VTQ_WIDGET_CHECKBOX = 1,
    VTQ_WIDGET_RADIOBUTTON = 2,
    VTQ_WIDGET_TEXTFIELD = 3,
    VTQ_WIDGET_COMBOBOX = 4,
    VTQ_WIDGET_LISTBOX = 5,
    VTQ_WIDGET_SIGNATURE = 6,
    VTQ_WIDGET_UNKNOWN = 255,
};

// Line endings, one per PDF line-ending name.
enum VTQ_LINETYPE : int {
    VTQ_LINETYPE_UNKNOWN = -1,
    VTQ_LINETYPE_NONE = 0,
    VTQ_LINETYPE_OPENARROW = 1,
    VTQ_LINETYPE_CLOSEDARROW = 2,
    VTQ_LINETYPE_SQUARE = 3,
    VTQ_LINETYPE_CIRCLE = 4,
    VTQ_LINETYPE_DIAMOND = 5,
    VTQ_LINETYPE_BUTT = 6,
    VTQ_LINETYPE_ROPENARROW = 7,
    VTQ_LINETYPE_RCLOSEDARROW = 8,
    VTQ_LINETYPE_SLASH = 9,
};

// The value of a line-ending name (-1 for null, empty or unknown) and the name of a value ("" outside 0..9).
int GetLineTypeByString(const char* name);
std::string GetEndingStyleString(VTQ_LINETYPE type);

// The kit's kind of ink stroke, stored unchanged.
typedef int VTQ_INK_TYPE;

enum vtq_border_style : int {
    VTQ_BORDER_SOLID = 0,
    VTQ_BORDER_DASHED = 1,
    VTQ_BORDER_BEVELED = 2,
    VTQ_BORDER_INSET = 3,
    VTQ_BORDER_UNDERLINE = 4,
};

struct VTQBorderStyle {
    int style = VTQ_BORDER_SOLID;
    float width = 1;
    std::vector<float> dashes;
};

struct VTQBorderEffect {
    int intensity = 0;
    char style = 'S';  // 'C' cloudy, 'S' none
};

struct VTQ_FREETEXT_DA {
    std::string fontName;  // without the slash
    float fontSize = 0;
    float color[4] = {0, 0, 0, 0};
    int colorComponents = 0;  // 0 none, 1 grey, 3 RGB, 4 CMYK
};

enum VTQFreetextIntention : int {
    VTQ_FREETEXT_INTENT_FREETEXT = 0,
    VTQ_FREETEXT_INTENT_CALLOUT = 1,
    VTQ_FREETEXT_INTENT_TYPEWRITER = 2,
};

// Stored in /Q as the same integer: 0 left, 1 centred, 2 right.
enum VTQ_ALIGNMENT : int {
    VTQ_ALIGNMENT_LEFT = 0,
    VTQ_ALIGNMENT_CENTER = 1,
    VTQ_ALIGNMENT_RIGHT = 2,
};

// Review and marked states; 7 reads as no (or an unknown) state.
enum VTQAnnotationState : int {
    VTQ_STATE_MARKED = 0,
    VTQ_STATE_UNMARKED = 1,
    VTQ_STATE_ACCEPTED = 2,
    VTQ_STATE_REJECTED = 3,
    VTQ_STATE_CANCELLED = 4,
    VTQ_STATE_COMPLETED = 5,
    VTQ_STATE_NONE = 6,
    VTQ_STATE_OTHER = 7,
};
// The "State" and "StateModel" names of a state; empty outside 0..6.
const char* VTQAnnotationStateName(int state);
const char* VTQAnnotationStateModel(int state);

// The outline shape of a text stamp, drawn by the stamp appearance; stored unchanged.
typedef int VTQ_TextStampShape;
// Text stamp colours 1..3 (anything else is black).
typedef int VTQ_TextStampColor;

enum VTQ_STAMP_TYPE : int {
    VTQ_STAMP_NONE = 0,
    VTQ_STAMP_STANDARD = 1,
    VTQ_STAMP_IMAGE = 2,
    VTQ_STAMP_TEXT = 3,
    VTQ_STAMP_DIGITAL = 4,
};

// The operations follow the order of the engine's entry groups; the form-field entries (names,
// values, flags, registration, scripts, signature state) come last.
class VTQPDFDictEngine {
public:
    virtual ~VTQPDFDictEngine() = default;

    virtual const char* GetSubtype() = 0;
    virtual int GetRect(_VTQ_RECT* rect) = 0;
    virtual int SetRect(_VTQ_RECT* rect) = 0;
    virtual int GetFlag(int* flags) = 0;
    virtual int SetFlag(int flags) = 0;
    virtual const char* GetContents() = 0;
    virtual int SetContents(const char* utf8) = 0;
    virtual std::vector<_VTQ_POINT> GetFreetextCallout() = 0;
    virtual int SetFreetextCallout(std::vector<_VTQ_POINT> points) = 0;
    virtual int GetFreetextRectDiff(_VTQ_RECT& rect) = 0;
    virtual int SetFreetextRectDiff(_VTQ_RECT& rect) = 0;
    virtual VTQ_LINETYPE GetFreetextLineEnding() = 0;
    virtual int SetFreetextLineEnding(VTQ_LINETYPE type) = 0;
    virtual int GetContentsUTF16LE(unsigned short* buffer, int capacity) = 0;
    virtual int SetContentsUTF16LE(unsigned short* text, int count) = 0;
    virtual int SetFreetextRichText(VTQRichText text) = 0;
    virtual int GetFreetextRichText(VTQRichText* text) = 0;
    virtual int GetBorderWidth(float* width) = 0;
    virtual int SetBorderWidth(float width) = 0;
    virtual int GetBorderStyle(VTQBorderStyle& border) = 0;
    virtual int SetBorderStyle(VTQBorderStyle& border) = 0;
    virtual int GetBorderEffect(VTQBorderEffect& effect) = 0;
    virtual int SetBorderEffect(VTQBorderEffect& effect) = 0;
    virtual int GetRGBColor(float* r, float* g, float* b) = 0;
    virtual int SetRGBColor(float r, float g, float b) = 0;
    virtual int ClearRGBColor() = 0;
    virtual int SetCreationDate(const char* date) = 0;
    virtual const char* GetCreationDate() = 0;
    virtual int SetRecentlyModifyDate(const char* date) = 0;
    virtual const char* GetRecentlyModifyDate() = 0;
    virtual int SetTitle(const char* utf8) = 0;
    virtual const char* GetTitle() = 0;
    virtual int SetTitleUTF16LE(unsigned short* text, int count) = 0;
    virtual int GetTitleUTF16LE(unsigned short* buffer, int capacity) = 0;
    virtual int SetName(const char* name) = 0;
    virtual const char* GetName() = 0;
    virtual int SetIconName(const char* name) = 0;
    virtual const char* GetIconName() = 0;
    virtual int SetTransparency(float opacity) = 0;
    virtual int GetTransparency(float* opacity) = 0;
    virtual int SetFilledRGBColor(float r, float g, float b) = 0;
    virtual int GetFilledRGBColor(float* r, float* g, float* b) = 0;
    virtual int ClearFilledRGBColor() = 0;
    virtual int SetFilledTransparency(float opacity) = 0;
    virtual int GetFilledTransparency(float* opacity) = 0;
    virtual int ClearFilledTransparency() = 0;
    virtual int SetLinePoint(_VTQ_POINT start, _VTQ_POINT end) = 0;
    virtual int GetLinePoint(_VTQ_POINT* start, _VTQ_POINT* end) = 0;
    virtual int SetLineType(VTQ_LINETYPE head, VTQ_LINETYPE tail) = 0;
    virtual VTQ_LINETYPE GetLineHeadType() = 0;
    virtual VTQ_LINETYPE GetLineTailType() = 0;
    virtual int SetFreetextDa(VTQ_FREETEXT_DA da) = 0;
    virtual int GetFreetextDa(VTQ_FREETEXT_DA* da) = 0;
    virtual int SetFreetextIntention(VTQFreetextIntention intent) = 0;
    virtual VTQFreetextIntention GetFreetextIntention() = 0;
    virtual int SetFreetextAlignment(VTQ_ALIGNMENT alignment) = 0;
    virtual VTQ_ALIGNMENT GetFreetextAlignment() = 0;
    virtual int SetInkPath(std::vector<std::vector<_VTQ_POINT>> paths) = 0;
    virtual int GetInkPath(std::vector<std::vector<_VTQ_POINT>>* paths) = 0;
    virtual int GetInkPathCount() = 0;
    virtual int GetInkPoints(int index, std::vector<_VTQ_POINT>* points) = 0;
    virtual int SetInkPoints(std::vector<_VTQ_POINT> points) = 0;
    virtual int SetInkType(VTQ_INK_TYPE type) = 0;
    virtual VTQ_INK_TYPE GetInkType() = 0;
    virtual int SetStandardStamp(const char* name, int rotation) = 0;
    virtual int SetTextStamp(unsigned short* text, int textCount, unsigned short* date, int dateCount,
                             VTQ_TextStampShape shape, VTQ_TextStampColor color, int rotation) = 0;
    virtual int SetImageStamp() = 0;
    virtual int SetImageCStamp() = 0;
    virtual int SetDigitalStamp(std::string& first, std::string& second, std::string& third, float r, float g, float b,
                                float opacity) = 0;
    virtual int GetDigitalStamp(std::string& first, std::string& second, std::string& third, float* r, float* g,
                                float* b, float* opacity) = 0;
    virtual int GetStampType() = 0;
    virtual const char* GetStandardStamp() = 0;
    virtual int GetTextStamp(std::string& text, std::string& date, int* shape, int* color) = 0;
    virtual int SetStampSignature(int on) = 0;
    virtual int IsStampSignature() = 0;
    virtual int SetOverLayText(const char* utf8) = 0;
    virtual std::string GetOverLayText() = 0;
    virtual int SetBordorRGBColor(float r, float g, float b) = 0;
    virtual int GetBordorRGBColor(float* r, float* g, float* b) = 0;
    virtual int SetBgRGBColor(float r, float g, float b) = 0;
    virtual int GetBgRGBColor(float* r, float* g, float* b) = 0;
    virtual int SetLinkAction(VTQPDFAction action) = 0;
    virtual int RemoveLinkAction() = 0;
    virtual VTQPDFAction GetLinkAction() = 0;
    virtual int SetLinkDest(VTQPDFDestination dest) = 0;
    virtual int RemoveLinkDest() = 0;
    virtual VTQPDFDestination GetLinkDest() = 0;
    virtual int SetSoundPath(const char* path) = 0;
    virtual std::string LoadSoundSource(const char* folder, const char* name) = 0;
    virtual int HasSoundSource() = 0;
    virtual int GetMediaSrcType() = 0;
    virtual std::string LoadRichMediaSource(const char* folder, const char* name) = 0;
    virtual const char* GetRichMediaUrl() = 0;
    virtual void SetOpen(int open) = 0;
    virtual int GetOpen() = 0;
    virtual int GetAFCColor(float* r, float* g, float* b) = 0;
    virtual int SetAFCColor(float r, float g, float b) = 0;
    virtual int ClearAFCColor() = 0;
    virtual int GetOCColor(float* r, float* g, float* b) = 0;
    virtual int SetOCColor(float r, float g, float b) = 0;
    virtual int ClearOCColor() = 0;
    virtual int SetQuadPoints(_VTQ_POINT* points, int count) = 0;
    virtual int SetQuadPoints(std::vector<_VTQ_POINT> points) = 0;
    virtual int GetQuadPoints(_VTQ_POINT* points) = 0;
    virtual std::vector<_VTQ_POINT> GetQuadPoints() = 0;
    virtual int SetMarkedText(const char* text) = 0;
    virtual const char* GetMarkedText() = 0;
    virtual vtq_widget_type GetwigetType() = 0;
    virtual int SetEFile(std::string path, std::string name) = 0;
    virtual int GetVertices(std::vector<_VTQ_POINT>& points) = 0;
    virtual int SetVertices(const std::vector<_VTQ_POINT>& points) = 0;
    virtual int SetPolygonTextTransparency(float opacity) = 0;
    virtual int GetPolygonTextTransparency(float* opacity) = 0;
    virtual int ClearPolygonTextTransparency() = 0;
    virtual int SetRectDifference(_VTQ_RECT rect) = 0;
    virtual int GetRectDifference(_VTQ_RECT& rect) = 0;
    virtual int SetIntent(const char* intent) = 0;
    virtual int SetLineCap(bool on) = 0;
    virtual int SetLineCapStyle(const char* style) = 0;
    virtual int SetLeaderLength(float length) = 0;
    virtual int SetLeaderExtend(float length) = 0;
    virtual int SetLeaderOffset(float length) = 0;
    virtual int SetMeasureType(int types) = 0;
    virtual int SetSourceRect(_VTQ_RECT rect) = 0;
    virtual int GetSourceRect(_VTQ_RECT& rect) = 0;
    virtual int SetRotation(int degrees) = 0;
    virtual int GetRotation() = 0;
    virtual int GetNotRotationRect(_VTQ_RECT& rect) = 0;
    virtual int GetRotateRectPoint(std::vector<_VTQ_POINT>& points) = 0;
    virtual int SetAlternateDescriptions(unsigned short* text, int count) = 0;
    virtual int GetAlternateDescriptions(unsigned short* buffer, int capacity) = 0;
    virtual std::vector<std::string> GetAnnotDictArray(std::string key) = 0;
    virtual std::string GetAnnotDictName(std::string key) = 0;
    virtual int SetAnnotDictArray(std::string key, std::vector<std::string> values) = 0;
    virtual int SetAnnotDictName(std::string key, std::string value) = 0;

    // Entries of the engine's own (private keys) and of review states.
    virtual int SetExtensionInfo(const char* utf8) = 0;
    virtual const char* GetExtensionInfo() = 0;
    virtual int SetMarkupTranslation(int on) = 0;
    virtual int GetMarkupTranslation() = 0;
    virtual _VTQ_RECT GetFreetextTextRect() = 0;
    virtual bool SetState(VTQAnnotationState state) = 0;
    virtual int SetTitleUTF8(const char* utf8) = 0;
    virtual const char* GetTitleUTF8() = 0;
    // --- form fields: names and the field tree ---
    virtual int SetFieldName(const char* utf8) = 0;
    virtual int SetFieldName(unsigned short* text, int count) = 0;
    // The name of the field the widget shows: /T of the nearest dictionary up the /Parent chain
    // that has one (the field holding the widgets of a field shown more than once), of the widget
    // when none has, so that every widget of the field takes the name. 1 on success.
    virtual int RenameField(unsigned short* text, int count) = 0;
    virtual std::string GetFieldName() = 0;
    virtual int GetFieldName(unsigned short* buffer, int capacity) = 0;
    virtual std::string GetFieldNameUTF8() = 0;
    virtual int SetFieldNameUTF8(std::string utf8) = 0;
    virtual int SetFieldFlag(int flags) = 0;
    virtual int GetFieldFlag() = 0;
    virtual int SetFieldType(const char* type) = 0;
    virtual const char* GetFieldType() = 0;
    // A radio button's name: one that another radio field carries makes it a member of that
    // field's group (the group is made when that field stands alone), a name no field carries
    // takes it out of its group into a field of its own. Members keep on states of their own.
    virtual int SetGroupName(const char* utf8) = 0;
    // A radio button taken off its page leaves its group for a field of its own of the group's
    // name, listed nowhere; the group's last member left stands alone, an empty group goes.
    virtual int LeaveRadioGroup() = 0;
    // Any other widget taken off its page leaves the form: its entries in /Fields, /CO and its
    // field's /Kids (and a check box's export value in /Opt) go, and so does a field left with
    // no widget, up the tree. The widget keeps its /Parent. Answers what was taken, empty for a
    // radio button or when nothing was listed.
    virtual VTQFormPlaces LeaveForm() = 0;
    // Puts back what LeaveForm took, each entry where it stood; an entry listed again already is
    // not added twice. 1 on success.
    virtual int ReturnToForm(const VTQFormPlaces& places) = 0;
    // --- values and options ---
    virtual int SetChecked(int on) = 0;
    virtual int SetGroupChecked(int on) = 0;
    virtual int GetIsChecked() = 0;
    virtual int GetDefaultChecked() = 0;
    virtual int GetCheckBoxStyle() = 0;
    virtual int SetCheckBoxStyle(int style) = 0;
    virtual const char* GetText(int rich) = 0;
    virtual int SetText(const char* bytes, int rich) = 0;
    virtual int GetTextUTF16LE(unsigned short* buffer, int capacity, int rich) = 0;
    virtual int SetTextUTF16LE(unsigned short* text, int count, int rich) = 0;
    virtual int ResetTextField(int rich) = 0;
    virtual const char* GetTextFieldSpe() = 0;
    virtual int SetTextFieldSpe(int date) = 0;
    virtual int GetOptionCount() = 0;
    virtual const char* GetOptionText(int index, int element) = 0;
    virtual int GetOptionTextUTF16LE(int index, int element, unsigned short* buffer, int capacity) = 0;
    virtual int AddOptionItem(int index, const char* value, const char* text) = 0;
    virtual int AddOptionItemUTF16LE(int index, unsigned short* value, int valueCount, unsigned short* text,
                                     int textCount) = 0;
    virtual int RemoveOptionItem(int index) = 0;
    virtual const char* GetSelectedValue() = 0;
    virtual int SetSelectedValue(const char* value) = 0;
    virtual int GetSelectedValueUTF16LE(unsigned short* buffer, int capacity) = 0;
    virtual int SetSelectedValueUTF16LE(unsigned short* value, int count) = 0;
    virtual std::vector<int> GetSelectedValueUTF16LE(std::vector<unsigned short*>& buffers, std::vector<int>& lengths) = 0;
    virtual int SetSelectedValueUTF16LE(std::vector<unsigned short*>& values, std::vector<int>& counts) = 0;
    virtual std::u16string GetSelectedItemWideString() = 0;
    virtual const char* GetDefaultValue() = 0;
    virtual int GetDefaultValueUTF16LE(unsigned short* buffer, int capacity) = 0;
    // --- appearance characteristics and actions ---
    virtual const char* GetButtonTitle() = 0;
    virtual int SetButtonTitle(const char* bytes) = 0;
    virtual int GetButtonTitleUTF16LE(unsigned short* buffer, int capacity) = 0;
    virtual int SetButtonTitleUTF16LE(unsigned short* text, int count) = 0;
    virtual std::u16string GetButtonTitleWideString() = 0;
    virtual const char* GetCheckStyle() = 0;
    virtual int SetCheckStyle(const char* bytes) = 0;
    virtual int GetWidgetBgRGBColor(float* r, float* g, float* b) = 0;
    virtual int SetWidgetBgRGBColor(float r, float g, float b) = 0;
    virtual int ClearWidgetBgRGBColor() = 0;
    virtual int GetWidgetBorderRGBColor(float* r, float* g, float* b) = 0;
    virtual int SetWidgetBorderRGBColor(float r, float g, float b) = 0;
    virtual int ClearWidgetBorderRGBColor() = 0;
    virtual const char* GetWidgetBorderStyle() = 0;
    virtual int SetWidgetBorderStyle(const char* name) = 0;
    virtual VTQPDFAction GetFormAction() = 0;
    virtual int SetFormAction(VTQPDFAction action) = 0;
    virtual int DeleteFormAction() = 0;
    // --- registration and calculation order ---
    virtual int AddFields() = 0;
    virtual int AddToFieldsNormal() = 0;
    virtual int AddToAcroFormFields_RadioBtn() = 0;
    virtual int AddToCO() = 0;
    virtual int RemoveFromCO() = 0;
    virtual void DeleteObjFromAcroForm(int removeNumber, int keepNumber) = 0;
    virtual int IsExistFieldName(std::string utf8) = 0;
    virtual int GetTabIndex() = 0;
    // --- field scripts ---
    virtual int SetFormCaculate(const char* script) = 0;
    virtual const char* GetFormCaculate() = 0;
    virtual int RemoveFormCaculate() = 0;
    virtual int SetFormFormat(const char* script) = 0;
    virtual const char* GetFormFormat() = 0;
    virtual int RemoveFormFormat() = 0;
    virtual int SetFormK(const char* script) = 0;
    virtual const char* GetFormK() = 0;
    virtual int RemoveFormK() = 0;
    virtual int SetFormV(const char* script) = 0;
    virtual const char* GetFormV() = 0;
    virtual int RemoveFormV() = 0;
    // --- flag bits, export values and radio groups ---
    virtual int GetFieldFlagOfOneBit(int mask) = 0;
    virtual int SetFieldFlagOfOneBit(int mask, int on) = 0;
    virtual int SetRequiredFlag(int on) = 0;
    virtual int GetRequiredFlag() = 0;
    virtual int SetSelcetSameNameFlag(int on) = 0;
    virtual int GetSelcetSameNameFlag() = 0;
    virtual int SetMultiSelcetFlag(int on) = 0;
    virtual int GetMultiSelcetFlag() = 0;
    virtual int SetEditFlag(int on) = 0;
    virtual int GetEditFlag() = 0;
    virtual int SetCommitFlag(int on) = 0;
    virtual int GetCommitFlag() = 0;
    virtual int SetScrollFlag(int on) = 0;
    virtual int GetScrollFlag() = 0;
    virtual int GetRaidoIndexOfGroup() = 0;
    virtual std::string GetGroupMemberName() = 0;
    virtual int SetGroupMemberName(const char* utf8) = 0;
    virtual int GetExportValueUTF16LE(unsigned short* buffer, int capacity) = 0;
    virtual int SetExportValueUTF16LE(unsigned short* text, int count) = 0;
    virtual std::string GetExportValueUTF8() = 0;
    virtual int SetExportValueUTF8(std::string utf8) = 0;
    virtual void SetToolTips(unsigned short* text, int count) = 0;
    virtual int GetToolTips(unsigned short* buffer, int capacity) = 0;
    virtual int GetDefaultValue(unsigned short* buffer, int capacity) = 0;
    virtual void SetDefaultValue(unsigned short* text, int count) = 0;
    virtual int SetComboBoxValueUTF8(std::string utf8) = 0;
    virtual std::string GetComboBoxValueUTF8() = 0;
    virtual int SetMaxlen(int length) = 0;
    virtual int GetMaxlen() = 0;
    // The limit the field's value obeys: W's own "MaxLen" or the one it inherits (0 for none).
    virtual int GetFieldMaxlen() = 0;
    virtual void RemoveMaxlen() = 0;
    // --- signature fields ---
    virtual int IsSigned() = 0;
    virtual int ResetSignature() = 0;
    virtual int SetSignFlags(int flags) = 0;
    virtual int SetSignValue(const char* text) = 0;
    virtual int IsSignAP() = 0;
    virtual int SetSignAP() = 0;
};
