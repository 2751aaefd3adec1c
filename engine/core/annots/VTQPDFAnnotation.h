#pragma once

#include "core/annots/VTQPDFDictEngine.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"

#include <memory>

#include <string>
#include <utility>
#include <vector>

typedef struct pdf_obj pdf_obj;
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
// /Annots array itself (links and pop-ups included); their entries are read and written through
// the dictionary engine, shared with whoever draws the annotation. An annotation built from a
// page, or added to one, is on that page (its context); destroying the handle never removes a
// PDF object.
class VTQPDFAnnotation {
public:
    // The annotation at `index` of the page's /Annots; empty when there is none.
    VTQPDFAnnotation(VTQPDFPage* page, int index);
    // A new annotation dictionary of `type` in the document, on no page yet: /Type /Annot,
    // /Subtype and /F 4 (printable).
    VTQPDFAnnotation(VTQPDFDocument* document, VTQ_ANNOTATION_TYPE type);
    // A handle over an existing dictionary of the document, on no page; no pop-up is loaded.
    VTQPDFAnnotation(VTQPDFDocument* document, pdf_obj* dict);
    // A deep copy in the source's document, or in `target` (the source's when null): a new
    // dictionary with copies of the objects it refers to (appearances, pop-up), on no page. The
    // copy's pop-up points back at the copy.
    VTQPDFAnnotation(const VTQPDFAnnotation& source);
    VTQPDFAnnotation(const VTQPDFAnnotation& source, VTQPDFDocument* target);
    virtual ~VTQPDFAnnotation();
    VTQPDFAnnotation& operator=(const VTQPDFAnnotation&) = delete;

    // The annotation at `index` of the page's /Annots as a new object owned by the caller: a
    // widget of a known field kind as its typed widget class, anything else as this class; null
    // for an index outside the array or an element that is not a dictionary.
    static VTQPDFAnnotation* LoadAnnotation(VTQPDFPage* page, int index);
    // A copy of this annotation into a new document of its own; release it with ReleaseCopyAnnot,
    // which also closes that document. Null when no document could be made.
    VTQPDFAnnotation* CopyAnnot() const;
    static void ReleaseCopyAnnot(VTQPDFAnnotation* copy);

    // Appends the annotation to the page's /Annots (a second call lists it twice) and points its
    // /P at the page. The WithPopup form then adds the pop-up after it.
    virtual int AddToPage(VTQPDFPage* page);
    int AddToPageWithPopup(VTQPDFPage* page);
    // Takes every reference to the annotation out of its page's /Annots and the form's field
    // lists; the dictionary and the context stay, so it can be added again. A widget leaves its
    // field too (see LeaveForm of the dictionary engine); `leftForm`, when given, gets where it
    // stood there, for ReturnToForm.
    int RemoveFromPage(VTQFormPlaces* leftForm = nullptr);
    int ReturnToForm(const VTQFormPlaces& places);
    // A redaction annotation burnt into its page (the mark's colour left over the area) or erased
    // (no mark); either removes the annotation. 1 on success; 0, the page unchanged, when this is
    // no redaction on a page or what lies under it cannot be removed.
    int ApplyRedaction();
    int EraseInfoRedaction();
    // The colour of the text in a redaction's overlay appearance, components 0 to 1: 1 with the
    // three written; 0, nothing written, when the overlay has no coloured text.
    int GetROTextColor(float* r, float* g, float* b);
    // Draws a redaction's mark and overlay appearances, turned by quarter turns.
    int UpdateRedactionAp(int rotation);

    bool IsValid() const { return m_dict != nullptr; }
    pdf_obj* GetDict() const { return m_dict; }
    VTQPDFPage* GetPage() const { return m_page; }
    VTQPDFDocument* GetDocument() const { return m_document; }
    VTQ_ANNOTATION_TYPE GetType() const { return m_type; }
    bool IsWidget() const { return m_type == VTQ_ANNOTATION_WIDGET; }
    // On a page: built from one, or added to one since.
    bool HasContext() const { return m_page != nullptr && m_dict != nullptr; }
    const std::shared_ptr<VTQPDFDictEngine>& GetDictEngine() const { return m_engine; }

    // 1 when both are on a page and hold the same dictionary; the second form compares with a
    // dictionary of the same document.
    int IsEqual(const VTQPDFAnnotation* other) const;
    int IsSameAnnotDict(pdf_obj* dict) const;
    // The dictionary's object number (0 for a direct one): the same annotation in a complete copy
    // of the document has the same.
    int GetObjectNumber() const;
    // The Locked flag (128) of /F.
    int IsLocked() const;
    int SetLock(int lock);
    // A /Measure dictionary; the caption types of /MeasurementTypes. 0 without a context.
    int IsMeasured() const;
    int GetCaptionTypes() const;

    // Only free texts, squares, circles, polygons, stamps, ink and widgets turn; 0 for others.
    int SetRotation(int degrees);
    int SetRect(_VTQ_RECT rect);
    // A free text's appearance is brought up to date before its text box is measured.
    _VTQ_RECT GetFreetextTextRect();
    // Keeps the image path for the stamp appearance and marks the stamp as an image stamp.
    int SetImageStamp(const char* path);
    void SetStampUpsideDown(int flag) { m_upsideDown = flag; }
    const std::string& GetImagePath() const { return m_imagePath; }
    int GetImageScaleType() const { return m_imageScaleType; }
    int GetStampUpsideDown() const { return m_upsideDown; }

    // --- entries, through the dictionary engine ---
    const char* GetSubtype() const;
    int GetRect(_VTQ_RECT* rect) const;
    int GetFlag(int* flags) const;
    int SetFlag(int flags);
    const char* GetContents() const;
    int SetContents(const char* utf8);
    std::vector<_VTQ_POINT> GetFreetextCallout() const;
    int SetFreetextCallout(std::vector<_VTQ_POINT> points);
    int GetFreetextRectDiff(_VTQ_RECT& rect) const;
    int SetFreetextRectDiff(_VTQ_RECT& rect);
    VTQ_LINETYPE GetFreetextLineEnding() const;
    int SetFreetextLineEnding(VTQ_LINETYPE type);
    int GetContentsUTF16LE(unsigned short* buffer, int capacity) const;
    int SetContentsUTF16LE(unsigned short* text, int count);
    int SetFreetextRichText(VTQRichText text);
    int GetFreetextRichText(VTQRichText* text) const;
    int GetBorderWidth(float* width) const;
    int SetBorderWidth(float width);
    int GetBorderStyle(VTQBorderStyle& border) const;
    int SetBorderStyle(VTQBorderStyle& border);
    int GetBorderEffect(VTQBorderEffect& effect) const;
    int SetBorderEffect(VTQBorderEffect& effect);
    int GetRGBColor(float* r, float* g, float* b) const;
    int SetRGBColor(float r, float g, float b);
    int ClearRGBColor();
    int SetCreationDate(const char* date);
    const char* GetCreationDate() const;
    int SetRecentlyModifyDate(const char* date);
    const char* GetRecentlyModifyDate() const;
    int SetTitle(const char* utf8);
    const char* GetTitle() const;
    int SetTitleUTF16LE(unsigned short* text, int count);
    int GetTitleUTF16LE(unsigned short* buffer, int capacity) const;
    int SetName(const char* name);
    const char* GetName() const;
    int SetIconName(const char* name);
    const char* GetIconName() const;
    int SetTransparency(float opacity);
    int GetTransparency(float* opacity) const;
    int SetFilledRGBColor(float r, float g, float b);
    int GetFilledRGBColor(float* r, float* g, float* b) const;
    int ClearFilledRGBColor();
    int SetFilledTransparency(float opacity);
    int GetFilledTransparency(float* opacity) const;
    int ClearFilledTransparency();
    int SetLinePoint(_VTQ_POINT start, _VTQ_POINT end);
    int GetLinePoint(_VTQ_POINT* start, _VTQ_POINT* end) const;
    int SetLineType(VTQ_LINETYPE head, VTQ_LINETYPE tail);
    VTQ_LINETYPE GetLineHeadType() const;
    VTQ_LINETYPE GetLineTailType() const;
    int SetFreetextDa(VTQ_FREETEXT_DA da);
    int GetFreetextDa(VTQ_FREETEXT_DA* da) const;
    int SetFreetextIntention(VTQFreetextIntention intent);
    VTQFreetextIntention GetFreetextIntention() const;
    int SetFreetextAlignment(VTQ_ALIGNMENT alignment);
    VTQ_ALIGNMENT GetFreetextAlignment() const;
    int SetInkPath(std::vector<std::vector<_VTQ_POINT>> paths);
    int GetInkPath(std::vector<std::vector<_VTQ_POINT>>* paths) const;
    int GetInkPathCount() const;
    int GetInkPoints(int index, std::vector<_VTQ_POINT>* points) const;
    int SetInkPoints(std::vector<_VTQ_POINT> points);
    int SetInkType(VTQ_INK_TYPE type);
    VTQ_INK_TYPE GetInkType() const;
    int SetStandardStamp(const char* name, int rotation);
    int SetTextStamp(unsigned short* text, int textCount, unsigned short* date, int dateCount, VTQ_TextStampShape shape, VTQ_TextStampColor color, int rotation);
    int SetImageCStamp();
    int SetDigitalStamp(std::string& first, std::string& second, std::string& third, float r, float g, float b, float opacity);
    int GetDigitalStamp(std::string& first, std::string& second, std::string& third, float* r, float* g, float* b, float* opacity) const;
    int GetStampType() const;
    const char* GetStandardStamp() const;
    int GetTextStamp(std::string& text, std::string& date, int* shape, int* color) const;
    int SetStampSignature(int on);
    int IsStampSignature() const;
    int SetOverLayText(const char* utf8);
    std::string GetOverLayText() const;
    int SetBordorRGBColor(float r, float g, float b);
    int GetBordorRGBColor(float* r, float* g, float* b) const;
    int SetBgRGBColor(float r, float g, float b);
    int GetBgRGBColor(float* r, float* g, float* b) const;
    int SetLinkAction(VTQPDFAction action);
    int RemoveLinkAction();
    VTQPDFAction GetLinkAction() const;
    int SetLinkDest(VTQPDFDestination dest);
    int RemoveLinkDest();
    VTQPDFDestination GetLinkDest() const;
    int SetSoundPath(const char* path);
    std::string LoadSoundSource(const char* folder, const char* name) const;
    int HasSoundSource() const;
    int GetMediaSrcType() const;
    std::string LoadRichMediaSource(const char* folder, const char* name) const;
    const char* GetRichMediaUrl() const;
    int GetAFCColor(float* r, float* g, float* b) const;
    int SetAFCColor(float r, float g, float b);
    int ClearAFCColor();
    int GetOCColor(float* r, float* g, float* b) const;
    int SetOCColor(float r, float g, float b);
    int ClearOCColor();
    int SetQuadPoints(_VTQ_POINT* points, int count);
    int SetQuadPoints(std::vector<_VTQ_POINT> points);
    int GetQuadPoints(_VTQ_POINT* points) const;
    std::vector<_VTQ_POINT> GetQuadPoints() const;
    int SetMarkedText(const char* text);
    const char* GetMarkedText() const;
    int SetEFile(std::string path, std::string name);
    int GetVertices(std::vector<_VTQ_POINT>& points) const;
    int SetVertices(const std::vector<_VTQ_POINT>& points);
    int SetPolygonTextTransparency(float opacity);
    int GetPolygonTextTransparency(float* opacity) const;
    int ClearPolygonTextTransparency();
    int SetRectDifference(_VTQ_RECT rect);
    int GetRectDifference(_VTQ_RECT& rect) const;
    int SetIntent(const char* intent);
    int SetLineCap(bool on);
    int SetLineCapStyle(const char* style);
    int SetLeaderLength(float length);
    int SetLeaderExtend(float length);
    int SetLeaderOffset(float length);
    int SetMeasureType(int types);
    int SetSourceRect(_VTQ_RECT rect);
    int GetSourceRect(_VTQ_RECT& rect) const;
    int GetRotation() const;
    int GetNotRotationRect(_VTQ_RECT& rect) const;
    int GetRotateRectPoint(std::vector<_VTQ_POINT>& points) const;
    int SetAlternateDescriptions(unsigned short* text, int count);
    int GetAlternateDescriptions(unsigned short* buffer, int capacity) const;
    std::vector<std::string> GetAnnotDictArray(std::string key) const;
    std::string GetAnnotDictName(std::string key) const;
    int SetAnnotDictArray(std::string key, std::vector<std::string> values);
    int SetAnnotDictName(std::string key, std::string value);
    int SetExtensionInfo(const char* utf8);
    const char* GetExtensionInfo() const;
    int SetMarkupTranslation(int on);
    int GetMarkupTranslation() const;
    bool SetState(VTQAnnotationState state);
    int SetTitleUTF8(const char* utf8);
    const char* GetTitleUTF8() const;

    // The form field kind of a widget (vtq_widget_type); /FT and /Ff are inherited.
    int GetWidgetType() const;
    // Forms the kit reads: the vertices as a vector, the source rectangle into a pointer, a
    // private text entry with whether it is there, the border style code with its dashes.
    std::vector<_VTQ_POINT> GetVertices() const;
    int GetSourceRect(_VTQ_RECT* rect) const;
    int GetAnnotDictName(const char* key, std::string* value) const;
    int GetBorderStyle(std::vector<float>* dash) const;
    int SetBorderStyle(int style, const std::vector<float>& dash);
    // /CA, 1 when absent, within 0..1; /BS /W, else /Border [2], else 1, within 0..1000.
    float GetOpacity() const;
    float GetBorderWidthValue() const;

    // --- replies, review states and pop-ups (VTQPDFAnnotationReplies.cpp) ---
    // /IRT of this annotation pointing at `main`; false unless both are on a page.
    bool SetReplyAnnotation(VTQPDFAnnotation& main);
    // A new reply (or state reply) over this annotation on `page`, owned by the caller.
    VTQPDFAnnotation* CreateReplyAnnotation(VTQPDFPage* page, VTQ_ANNOTATION_TYPE type);
    VTQPDFAnnotation* CreateReplyStateAnnotation(VTQPDFPage* page, VTQAnnotationState state, VTQ_ANNOTATION_TYPE type);
    // The direct replies of this annotation on `page`, in /Annots order, owned by the caller.
    std::vector<VTQPDFAnnotation*> GetReplies(VTQPDFPage* page) const;
    // A reply has /IRT; a state reply also /State and a /StateModel of "Marked" or "Review".
    bool IsReplyAnnot() const;
    bool IsMarkedStateAnnot() const;
    bool IsReviewStateAnnot() const;
    // Whether this reply's main annotation is on `page`, and its /NM.
    bool IsExitMainAnnot(VTQPDFPage* page) const;
    std::string GetMainAnnotNM(VTQPDFPage* page) const;
    // Removes the replies (replies to replies first), the pop-up and then this annotation from
    // `page`; the result of removing this annotation itself, 0 for a null page.
    int RemoveFromPageIncludeReplyAnnot(VTQPDFPage* page, VTQFormPlaces* leftForm = nullptr);
    // The same removal, answering where what left /Annots stood: the index each entry had and
    // the object number it referred to, lowest index first; empty when nothing was removed.
    using AnnotPlaces = std::vector<std::pair<int, int>>;
    AnnotPlaces RemoveFromPageKeepingPlaces(VTQPDFPage* page, VTQFormPlaces* leftForm = nullptr);
    // Puts what such a removal took back into `page`'s /Annots, each entry at the index it had
    // (lowest first, so that the array is the one before the removal again), and this
    // annotation on that page (at the end when the places do not name it). No dictionary is
    // touched; an entry /Annots holds already is not added twice. 1 on success.
    int ReturnToPage(VTQPDFPage* page, const AnnotPlaces& places);
    VTQAnnotationState GetState() const;
    // The marked (0, 1) or review (2..6) state through this annotation's state replies: each one
    // of the model changes; without one a state reply by `title` is made. 0 for the other model.
    int SetMarkedAnnotState(VTQPDFPage* page, VTQAnnotationState state, const char* title);
    int SetReviewAnnotState(VTQPDFPage* page, VTQAnnotationState state, const char* title);
    // The pop-up annotation of /Popup, owned by this object; null when there is none.
    VTQPDFAnnotation* GetPopup() const { return m_popup; }
    // Builds the pop-up object when the annotation is on a page and has a pop-up.
    void LoadPopup();
    // The pop-up of `dict` (a copy), its /Parent pointed at `dict`.
    void LoadPopup(pdf_obj* dict);
    // The pop-up object, made (closed, without a rectangle) when there is none; null off a page.
    VTQPDFAnnotation* CreatePopup();
    // Takes the pop-up off its page and out of /Popup; 0 when there is none or it cannot be
    // removed, and then everything stays.
    int RemovePopup();
    void SetPopupOpen(int open);
    int GetPopupOpen() const;

    // --- attachments (VTQPDFAnnotationFiles.cpp) ---
    // The decoded embedded file: its size in `*outLength`, copied when `length` holds it.
    int GetEFile(void* buffer, unsigned long length, unsigned long* outLength) const;
    // Writes the embedded file to `path` through a temporary file renamed over it; 0, with any
    // earlier file kept, when it cannot be read or written.
    int SaveEFile(std::string path) const;
    // Takes the annotation off its page and deletes its embedded file, unless the document's
    // /EmbeddedFiles or another annotation still refers to the filespec or the file.
    int RemoveAttachment();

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
    // An appearance holding an image fitted in the rectangle, turned by `rotation` quarter
    // turns, at the annotation's opacity: from a bitmap with its alpha mask, or read from an image
    // file (the mask file is not used). A stamp is first marked as an image stamp.
    int UpdateAPWithBitmap(FPDF_BITMAP image, FPDF_BITMAP mask, int rotation);
    int UpdateAPWithImage(const char* path, const char* maskPath, int rotation);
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
    using DefaultAppearance = VTQ_FREETEXT_DA;
    // /DA: the widget's own, its field's, then the form's. 0 when there is none.
    int GetDefaultAppearance(DefaultAppearance* da) const;
    // Text colour of /DA as RGB; false when /DA names none.
    bool GetDefaultAppearanceRGB(float rgb[3]) const;
    // The annotation's own /DA with this RGB text colour, keeping its font and size.
    int SetDefaultAppearanceRGB(const float rgb[3]);
    // /Contents decoded, as UTF-8; plain contents replace a rich text (/RC), which readers prefer.
    std::string GetContentsUTF8() const;
    int SetContents(const std::string& utf8);
    // /Q (inherited for fields, then the form's); 0 when absent, -1 without a dictionary.
    int GetAlignment() const;
    int SetAlignment(int quadding);
    // Colours as RGB (grey and CMYK converted): "C", "IC", and the widget's "MK/BG", "MK/BC",
    // which the kit shows whatever colour space they were written in.
    // False when the entry is missing or empty.
    bool GetColorEntry(const char* which, float rgb[3]) const;
    // A widget's /MK /R, a free text's /Rotate: degrees from 0 below 360, 0 when absent.
    int GetAnnotationRotation() const;

    std::string GetFieldFullName() const;
    // The full name of the field above the one holding the widget's name (the nearest with /T):
    // what a rename of that field keeps before its own name. Empty at the top of the form.
    std::string GetFieldParentFullName() const;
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
    void bind(pdf_obj* dict);
    void copyFrom(const VTQPDFAnnotation& source, VTQPDFDocument* target);
    // A pop-up's handle over its dictionary (kept), on the page of its parent.
    VTQPDFAnnotation(VTQPDFDocument* document, VTQPDFPage* page, pdf_obj* dict);

    VTQPDFDocument* m_document = nullptr;
    VTQPDFPage* m_page = nullptr;
    pdf_obj* m_dict = nullptr;  // kept
    VTQ_ANNOTATION_TYPE m_type = VTQ_ANNOTATION_UNKNOWN;
    std::shared_ptr<VTQPDFDictEngine> m_engine;
    VTQPDFAnnotation* m_popup = nullptr;  // owned
    std::string m_imagePath;
    int m_imageScaleType = 0;
    int m_upsideDown = 0;
};
