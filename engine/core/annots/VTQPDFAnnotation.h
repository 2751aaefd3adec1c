#pragma once

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"

#include <string>
#include <utility>
#include <vector>

typedef struct pdf_obj pdf_obj;
class VTQPDFAction;
class VTQPDFDestination;
class VTQPDFDocument;
class VTQPDFPage;

enum VTQ_ANNOTATION_TYPE : int {
    VTQ_ANNOTATION_UNKNOWN = 0,
    VTQ_ANNOTATION_TEXT = 1,
    VTQ_ANNOTATION_LINK = 2,
    VTQ_ANNOTATION_FREETEXT = 3,
    VTQ_ANNOTATION_LINE = 4,
    VTQ_ANNOTATION_SQUARE = 5,
    VTQ_ANNOTATION_CIRCLE = 6,
    VTQ_ANNOTATION_POLYGON = 7,
    VTQ_ANNOTATION_POLYLINE = 8,
    VTQ_ANNOTATION_HIGHLIGHT = 9,
    VTQ_ANNOTATION_UNDERLINE = 10,
    VTQ_ANNOTATION_SQUIGGLY = 11,
    VTQ_ANNOTATION_STRIKEOUT = 12,
    VTQ_ANNOTATION_STAMP = 13,
    VTQ_ANNOTATION_CARET = 14,
    VTQ_ANNOTATION_INK = 15,
    VTQ_ANNOTATION_POPUP = 16,
    VTQ_ANNOTATION_FILEATTACHMENT = 17,
    VTQ_ANNOTATION_SOUND = 18,
    VTQ_ANNOTATION_MOVIE = 19,
    VTQ_ANNOTATION_WIDGET = 20,
    VTQ_ANNOTATION_SCREEN = 21,
    VTQ_ANNOTATION_PRINTERMARK = 22,
    VTQ_ANNOTATION_TRAPNET = 23,
    VTQ_ANNOTATION_WATERMARK = 24,
    VTQ_ANNOTATION_3D = 25,
    VTQ_ANNOTATION_RICHMEDIA = 26,
    VTQ_ANNOTATION_REDACT = 27,
    VTQ_ANNOTATION_INTERCHANGE = 28,
};

// The subtype name of a kind ("" outside 1..28) and the kind of a name (0 for any other).
const char* VTQAnnotationSubtypeName(int type);
VTQ_ANNOTATION_TYPE VTQAnnotationTypeFromName(const char* name);

// The engine's handle on one annotation dictionary. Annotations are indexed from the page's
// /Annots array itself (links and pop-ups included) and read and written through their
// dictionaries. Destroying the handle never removes a PDF object.
class VTQPDFAnnotation {
public:
    // The annotation at `index` of the page's /Annots; empty when there is none.
    VTQPDFAnnotation(VTQPDFPage* page, int index);
    // A new annotation dictionary of `type` in the document, on no page yet: /Type /Annot,
    // /Subtype and /F 4 (printable).
    VTQPDFAnnotation(VTQPDFDocument* document, VTQ_ANNOTATION_TYPE type);
    virtual ~VTQPDFAnnotation();
    VTQPDFAnnotation(const VTQPDFAnnotation&) = delete;
    VTQPDFAnnotation& operator=(const VTQPDFAnnotation&) = delete;

    // The annotation at `index` of the page's /Annots as a new object owned by the caller: a
    // widget of a known field kind as its typed widget class, anything else as this class; null
    // for an index outside the array or an element that is not a dictionary.
    static VTQPDFAnnotation* LoadAnnotation(VTQPDFPage* page, int index);

    virtual int AddToPage(VTQPDFPage* page);
    int RemoveFromPage();

    bool IsValid() const { return m_dict != nullptr; }
    pdf_obj* GetDict() const { return m_dict; }
    VTQPDFPage* GetPage() const { return m_page; }
    VTQ_ANNOTATION_TYPE GetType() const { return m_type; }
    bool IsWidget() const { return m_type == VTQ_ANNOTATION_WIDGET; }

    // --- link targets (VTQPDFAnnotationLinks.cpp) ---
    // The /Dest array, a named destination resolved through the document; an empty handle when
    // the entry is absent or names nothing.
    VTQPDFDestination GetLinkDest() const;
    // /A as an action handle; an empty handle when absent or not a dictionary.
    VTQPDFAction GetLinkAction() const;

    // --- sound and rich-media files (VTQPDFAnnotationMedia.cpp) ---
    // 1 for a sound annotation whose /Sound is a stream.
    int HasSoundSource() const;
    // Always 2: media embedded in the document.
    int GetMediaSrcType() const;
    // Write the sound (as a wave file) or the first playable rich-media asset into `folder` under
    // the plain file name `name` plus the engine's extension; the path written, or "" when
    // nothing was. A name with a slash, "." or ".." writes nothing.
    std::string LoadSoundSource(const char* folder, const char* name) const;
    std::string LoadRichMediaSource(const char* folder, const char* name) const;
    // Always null: media at an address is not played.
    const char* GetRichMediaUrl() const;

    int GetRect(_VTQ_RECT* rect) const;
    int SetRect(_VTQ_RECT rect);
    int GetFlag(int* flags) const;
    int SetFlag(int flags);
    int SetBorderWidth(float width);
    int SetRGBColor(float r, float g, float b);
    int SetFilledRGBColor(float r, float g, float b);
    // 1 when the stamp carries the engine's signature-stamp mark (/VTQ_STAMP_SIGNATURE).
    int IsStampSignature() const;
    // The form field kind of a widget: 0 push button, 1 check box, 2 radio button, 3 text
    // field, 4 combo box, 5 list box, 6 signature, 255 other. /FT and /Ff are inherited
    // through /Parent.
    int GetWidgetType() const;

    // --- rotation, line and pop-up entries (VTQPDFAnnotationEntries.cpp) ---
    VTQPDFDocument* GetDocument() const { return m_document; }
    // /Rotate in degrees; 0 when absent.
    int GetRotation() const;
    int SetRotation(int degrees);
    // A private entry of the engine holding text (a string, or a name); 0 when absent.
    int GetAnnotDictName(const char* key, std::string* value) const;
    int SetAnnotDictName(const char* key, const char* value);
    // /Vertices as points; empty when absent or odd.
    std::vector<_VTQ_POINT> GetVertices() const;
    int SetVertices(const std::vector<_VTQ_POINT>& points);
    // /SRect: the unturned rectangle of a turned annotation; 0 when absent.
    int GetSourceRect(_VTQ_RECT* rect) const;
    int SetSourceRect(_VTQ_RECT rect);
    // /L of a line; 0 when it has none.
    int GetLinePoint(_VTQ_POINT* start, _VTQ_POINT* end) const;
    // The pop-up annotation of /Popup, owned by this object; null when there is none.
    VTQPDFAnnotation* GetPopup() const { return m_popup; }
    // Builds the pop-up object when the annotation has a pop-up and none is loaded yet.
    void LoadPopup();
    // /Open of this annotation's own dictionary.
    int GetPopupOpen() const;
    // A reply has /IRT; a state reply also /State and a /StateModel of "Marked" or "Review".
    bool IsReplyAnnot() const;
    bool IsMarkedStateAnnot() const;
    bool IsReviewStateAnnot() const;
    // The direct replies of this annotation on `page`, in /Annots order, owned by the caller.
    std::vector<VTQPDFAnnotation*> GetReplies(VTQPDFPage* page) const;
    // Removes the replies (replies to replies first), the pop-up and then this annotation from
    // `page`; the result of removing this annotation itself, 0 for a null page.
    int RemoveFromPageIncludeReplyAnnot(VTQPDFPage* page);

    // --- appearance refresh (VTQPDFAnnotationRefresh.cpp) ---
    // Regenerates the appearance for the annotation's kind, `rotation` in quarter turns: the
    // generator's result. Kinds without a generator keep what they have and answer 0.
    int UpdateAp(int rotation);
    // Forwarded to the appearance engine with the values given.
    int UpdateAPWithInk(std::vector<std::vector<_VTQ_POINT>> paths, float width, float* rgb, float opacity);
    int UpdateAPWithSquare(_VTQ_RECT rect, float width, float* stroke, float strokeOpacity, float* fill,
                           float fillOpacity);
    int UpdateAPWithEllipse(_VTQ_RECT rect, float width, float* stroke, float strokeOpacity, float* fill,
                            float fillOpacity);
    // 1 when the dictionary has a normal appearance stream of its own.
    int HasAp() const;
    // Removes /AP; 1 whenever there is a dictionary.
    int RemoveAp();
    // The quarter turns (0 to 3) of the normal appearance's /Matrix; 0 for other angles.
    int GetAPRotation() const;
    // Moves the /BBox of the N, R and D appearances by (dx, dy).
    int RemoveBBox(float dx, float dy);

    // --- text, field and appearance entries of widgets and free texts ---
    // (VTQPDFAnnotationFields.cpp.) Field entries are read through the /Parent chain and written
    // on the field that owns the value (the nearest dictionary with /T), where other readers look.
    struct DefaultAppearance {
        std::string fontName;  // without the slash
        float fontSize = 0;
        float color[4] = {0, 0, 0, 0};
        int colorComponents = 0;  // 0 none, 1 grey, 3 RGB, 4 CMYK
    };
    // /DA: the widget's own, its field's, then the form's. 0 when there is none.
    int GetDefaultAppearance(DefaultAppearance* da) const;
    // Text colour of /DA as RGB; false when /DA names none.
    bool GetDefaultAppearanceRGB(float rgb[3]) const;
    // The annotation's own /DA with this RGB text colour, keeping its font and size.
    int SetDefaultAppearanceRGB(const float rgb[3]);
    // /Contents as UTF-8; plain contents replace a rich text (/RC), which readers prefer.
    std::string GetContents() const;
    int SetContents(const std::string& utf8);
    // /Q (inherited for fields, then the form's); 0 when absent, -1 without a dictionary.
    int GetAlignment() const;
    int SetAlignment(int quadding);
    // Colours as RGB (grey and CMYK converted): "C", "IC", and the widget's "MK/BG", "MK/BC".
    // False when the entry is missing or empty.
    bool GetColorEntry(const char* which, float rgb[3]) const;
    // /CA, 1 when absent.
    float GetOpacity() const;
    // /BS /W, else /Border [2], else 1.
    float GetBorderWidthValue() const;
    // /BS /S: 0 solid, 1 dashed, 2 beveled, 3 inset, 4 underline; the dash array of /BS /D.
    int GetBorderStyle(std::vector<float>* dash) const;
    int SetBorderStyle(int style, const std::vector<float>& dash);
    // A widget's /MK /R, a free text's /Rotate: degrees from 0 below 360, 0 when absent.
    int GetAnnotationRotation() const;

    std::string GetFieldFullName() const;
    int GetFieldFlags() const;
    // /V (and /DV) as text; empty for none.
    std::string GetFieldText() const;
    std::string GetFieldDefaultText() const;
    // An empty text is written as an empty string: the field is cleared, not left as it was.
    int SetFieldText(const std::string& utf8);
    // /Opt: (export value, display text) pairs.
    std::vector<std::pair<std::string, std::string>> GetOptions() const;
    // /I, else the options whose export value equals /V; empty for none.
    std::vector<int> GetSelectedIndexes() const;
    // /V becomes the option's export value and /I [index]; 0 for an index outside the options.
    int SetSelectedIndex(int index);
    // Check boxes and radio buttons: the first normal-appearance state other than Off ("Yes"
    // without one); /AS then /V decides whether the widget is on.
    std::string GetOnStateName() const;
    int IsChecked() const;
    // /AS on the widget; the field's /V follows (turning off a widget that is not the field's
    // value leaves /V as it is).
    int SetChecked(int on);
    // /V back to /DV (removed without /DV), /I removed, check states follow.
    int ResetField();

    enum AppearanceType : int { VTQ_APPEARANCE_NORMAL = 0, VTQ_APPEARANCE_ROLLOVER = 1, VTQ_APPEARANCE_DOWN = 2 };
    // Draws one appearance over `bitmap`, the rectangle's top-left corner on its first pixel, one
    // point of page space `scale` pixels, rows downward; neither page nor annotation rotation is
    // added. A missing rollover or down appearance falls back to the normal one, any other type
    // is the normal one. Hidden and no-view annotations draw nothing unless `drawHidden`. 1 when
    // the call got that far (also when there was nothing to draw); 0 without bitmap, dictionary,
    // page or document.
    int GetAppearance(FPDF_BITMAP bitmap, AppearanceType type, float scale, int flags, bool drawHidden);
    int GetAppearance(FPDF_BITMAP bitmap, float scale, int flags, bool drawHidden);
    enum SignState : int { VTQ_SIGN_STATE_INVALID = -1, VTQ_SIGN_STATE_UNKNOWN = 0, VTQ_SIGN_STATE_VALID = 1 };
    // A signature field's appearance with the status mark of `state`, the stored rectangle's
    // (x1, y2) corner on the first pixel.
    int GetSignatureAppearance(FPDF_BITMAP bitmap, float scale, int flags, bool unused, SignState state);

private:
    int updateTextAp();
    // Makes `content` the annotation's normal appearance: a form over (x0, y0)-(x1, y1) with
    // `resources` (borrowed; none for a form without) as its resource dictionary. 1 when written.
    int setNormalAppearance(const std::string& content, float x0, float y0, float x1, float y1, pdf_obj* resources);
    bool hasStateModel(const char* model) const;

    VTQPDFDocument* m_document = nullptr;
    VTQPDFPage* m_page = nullptr;
    pdf_obj* m_dict = nullptr;  // kept
    VTQ_ANNOTATION_TYPE m_type = VTQ_ANNOTATION_UNKNOWN;
    // A pop-up's handle over its dictionary (kept), on the page of its parent.
    VTQPDFAnnotation(VTQPDFDocument* document, VTQPDFPage* page, pdf_obj* dict);
    VTQPDFAnnotation* m_popup = nullptr;  // owned
};
