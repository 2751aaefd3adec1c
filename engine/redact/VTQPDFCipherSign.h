#pragma once

// One redaction annotation in memory: its marked areas, colours and overlay text, written into
// the annotation dictionary with two appearances — the normal one (the mark while it waits) and
// the overlay form under "RO" (what takes the place of the removed content once applied).

#include "core/pageobjects/VTQPageObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class VTQPDFPage;

class VTQPDFCipherSign {
public:
    enum TextRenderingMode : int32_t {
        Fill = 0,
        Stroke = 1,
        FillStroke = 2,
        Invisible = 3,
        FillClip = 4,
        StrokeClip = 5,
        FillStrokeClip = 6,
        Clip = 7,
    };
    // Colour components 0 to 255: three for RGB, one for gray, none when never set or read.
    using Color = std::vector<int>;

    explicit VTQPDFCipherSign(VTQPDFPage* page);

    // Reads the annotation; with a null dictionary a new empty one is created on the page.
    void LoadRedact(pdf_obj* annot);
    pdf_obj* CreateRedact();
    // Writes the whole annotation and both appearances; the held areas are inset by half the
    // border width afterwards, so each object is drawn once.
    void Drawredact(int quarterTurns);
    void SetDA();
    void ReadDA(const std::string& da);
    void SetAp(int degrees);
    void SetRO(pdf_obj* stream, int degrees);
    void GetAnnotStreamN(pdf_obj* stream);
    float GetFontAutoSize(float width);
    // The fill colour of the overlay's last coloured text; a single 0 when there is none.
    Color GetROTextColor(pdf_obj* unused = nullptr);
    // Draws the annotation, takes it (and its popup) off the page and answers its overlay form,
    // its objects at the page coordinates the overlay was drawn at. Null when it cannot be read.
    // With `drawn`, the overlay DrawRO made is taken as it is.
    std::unique_ptr<VTQFormObject> GetRO(pdf_obj* annot, bool drawn = false);
    // Draws the annotation and answers its overlay stream (held by the annotation), whose
    // content is in page coordinates; null when it cannot be made.
    pdf_obj* DrawRO(pdf_obj* annot);
    // Takes every entry of the page's "Annots" that is the annotation or its popup.
    void RemoveCipherAnnot(pdf_obj* annot);

    void SetRect(fz_rect rect);
    void ResetRect(fz_rect rect);
    std::vector<fz_rect> GetRect() const { return m_areas; }
    void SetFillColor(int r, int g, int b);
    void SetSignFillColor(int r, int g, int b) { m_markFill = {r, g, b}; }
    void SetSignStrokeColor(int r, int g, int b) { m_markStroke = {r, g, b}; }
    void SetTextFillColor(int r, int g, int b);
    void SetTextStrokeColor(int r, int g, int b);
    void SetFontSize(float size);
    void SetCharSpace(float space);
    void SetWordSpace(float space);
    void SetTextMode(TextRenderingMode mode);
    void SetOverLayText(const std::string& bytes);

    // Marks every object of the page, inside forms too, to be written again.
    void UpdatePageObj();
    static void Update_form(VTQPDFPage* page, VTQFormObject* form);

    pdf_obj* GetAnnot() const { return m_annot; }
    uint32_t GetOverlayObjNum() const { return m_overlayNum; }
    const Color& GetFillColor() const { return m_fill; }
    const Color& GetSignFillColor() const { return m_markFill; }
    const Color& GetSignStrokeColor() const { return m_markStroke; }
    const Color& GetTextFillColor() const { return m_textFill; }
    const Color& GetTextStrokeColor() const { return m_textStroke; }
    const std::string& GetOverlayText() const { return m_overlayText; }
    float GetBorderWidth() const { return m_borderWidth; }
    float GetTextFontSize() const { return m_fontSize; }
    float GetTextCharSpace() const { return m_charSpace; }
    float GetTextWordSpace() const { return m_wordSpace; }
    TextRenderingMode GetTextMode() const { return m_textMode; }
    const std::string& GetFontName() const { return m_fontName; }
    bool GetAutoFontSizeWithRect() const { return m_autoSizeToArea; }
    int32_t GetAlignment() const { return m_alignment; }
    // "Repeat": the overlay text is repeated to fill the area.
    bool GetRepeat() const { return m_repeat; }

    // Taken into account by the next draw; nothing is written.
    void SetAutoFontSizeWithRect(bool on) { m_autoSizeToArea = on; }
    void SetAutoFontSize(bool on) { m_autoSize = on; }
    void SetMultiLine(bool on) { m_multiLine = on; }
    void SetAlignment(int32_t alignment) { m_alignment = alignment; }
    // Written into the annotation at once; taken into account by the next draw.
    void SetRepeat(bool on);
    void SetAutoReturn(bool on) { m_autoReturn = on; }
    void SetPasswordChar(uint16_t c) { m_passwordChar = c; }
    void SetLimitChar(int32_t limit) { m_limit = limit; }
    void SetCharArray(int32_t cells) { m_charArray = cells; }

private:
    // Every text attribute is written into "DA" at once.
    template <typename T>
    void setTextField(T& field, T value)
    {
        field = std::move(value);
        SetDA();
    }
    void writeQuadPoints();
    void writeOverlayText();
    void writeColor(const char* key, const Color& color);
    void readOverlayObjects(pdf_obj* ro);
    // The overlay text's spacing and size, as a text object of the overlay holds them.
    void takeTextState(const VTQTextObject& text);
    fz_matrix textMatrix(int degrees) const;
    // The text operators of the overlay, laid out over `resources`.
    // With `repeat`, the text is laid out again and again, a space between, until it fills `rect`.
    std::string layOutText(pdf_obj* resources, const std::string& fontName, fz_rect rect, float size, bool autoSize,
                           bool repeat = false);

    VTQPDFPage* m_page = nullptr;
    fz_context* m_ctx = nullptr;
    pdf_document* m_doc = nullptr;
    pdf_obj* m_annot = nullptr;  // borrowed: the document owns it
    uint32_t m_overlayNum = 0;
    Color m_fill, m_markFill, m_markStroke;
    std::vector<fz_rect> m_areas;
    std::string m_overlayText;
    float m_borderWidth = 1.5f;
    Color m_textFill, m_textStroke;
    float m_fontSize = 0, m_charSpace = 0, m_wordSpace = 0;
    TextRenderingMode m_textMode = Fill;
    std::string m_fontName = "Helvetica";
    bool m_autoSizeToArea = false;
    bool m_autoSize = false;    // kept for the interface; the overlay sizes itself as below
    bool m_multiLine = true;    // the overlay is always laid out on several lines
    int32_t m_alignment = 0;    // "Q": 0 left, 1 centre, 2 right
    bool m_repeat = false;      // "Repeat"
    bool m_autoReturn = true;   // the overlay always wraps
    uint16_t m_passwordChar = 0;
    int32_t m_limit = -1;
    int32_t m_charArray = -1;
};
