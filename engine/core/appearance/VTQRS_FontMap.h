#pragma once

#include "core/appearance/IPVT_FontMap.h"
#include "core/fonts/VTQPDFFont.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct _VTQ_EDITPAGE_CALLBACK;

// The font map of appearance text over a document and the resource dictionary of the appearance
// being written: every font it hands out is entered in that dictionary's /Font under its alias,
// so that the text's font operators resolve. Fonts come from the resources, the standard fonts,
// the document's shared font list and, for characters none of them shows, the host's and the
// installed TrueType fonts, embedded as composite fonts. The text editor's map derives from it.
class VTQRS_FontMap : public IPVT_FontMap {
public:
    struct Data {
        pdf_font_desc* font = nullptr;  // kept
        pdf_obj* dict = nullptr;        // kept
        FX_Charset charset = kCharsetANSI;
        std::string alias;
        std::string baseFont;
        bool faceFont = false;            // one of the document's faces (VTQDocumentFaces)
        std::map<int, uint32_t> shown;    // its glyphs this map encoded, with their characters
    };

    // `resources` may be null: fonts are then still handed out, but entered nowhere.
    VTQRS_FontMap(pdf_document* document, pdf_obj* resources);
    ~VTQRS_FontMap() override;
    VTQRS_FontMap(const VTQRS_FontMap&) = delete;
    VTQRS_FontMap& operator=(const VTQRS_FontMap&) = delete;

    pdf_font_desc* GetPDFFont(int32_t index) override;
    std::string GetPDFFontAlias(int32_t index) override;
    int32_t GetWordFontIndex(uint16_t word, FX_Charset charset, int32_t hint) override;
    int32_t CharCodeFromUnicode(int32_t index, uint16_t word) override;
    FX_Charset CharSetFromUnicode(uint16_t word, FX_Charset oldCharset) override;
    std::string GetPDFFontBaseName(int32_t index) override;

    // Makes the named font the default, finding it in the map or the resources first; its index.
    virtual int32_t SetDefaultFont(const std::string& name);
    virtual int32_t SetDefaultFont(pdf_obj* fontDict, FX_Charset charset);
    // Finds or adds a font of that name; fonts added with `share` enter the document's list.
    virtual int32_t GetFontIndex(const std::string& name, FX_Charset charset, bool find, bool share = false);
    // This map's font of that alias (any when empty), else the document's of that base font.
    virtual int32_t FindFont(const std::string& name, FX_Charset charset);
    int32_t CountFonts() const { return (int32_t)m_fonts.size(); }
    // The appearance (its object number) whose text the map lays out: the document's faces keep
    // the glyphs each appearance shows, and forget an appearance's old glyphs when it is laid out
    // again. 0, the default, only adds.
    void SetOwner(int objectNumber) { m_owner = objectNumber; }
    void Clear();
    virtual bool KnowWord(int32_t index, uint16_t word);
    virtual int32_t GlyphFromCharcode(int32_t index, int32_t code);
    virtual bool CheckUnicode(int32_t index, uint16_t word, int32_t code);
    const std::string& GetLookupLog() const { return m_log; }

    // A font of the charset among the resources' fonts, with its key; null when none is. The
    // caller drops the dictionary.
    pdf_obj* FindResFontSameCharset(pdf_obj* resources, std::string& alias, FX_Charset charset);
    pdf_obj* FindFontSameCharset(std::string& alias, FX_Charset charset);
    // New references to a font dictionary of the document, or null.
    virtual pdf_obj* AddFontToDocument(const std::string& name, FX_Charset charset, bool share);
    pdf_obj* AddStandardFont(const std::string& name);
    int32_t AddFontData(pdf_obj* dict, const std::string& alias, FX_Charset charset, bool share);
    void AddFontToResourceDict(pdf_obj* dict, const std::string& alias);
    bool GetFontResourceDict(pdf_obj* dict, std::string& alias);
    void CleanFontResourceDict();

    // The installed fonts.
    std::vector<std::string> GetNativeTrueTypeFont();
    std::vector<std::string> GetFontNamelist() { return GetNativeTrueTypeFont(); }
    bool FindNativeTrueTypeFont(const std::string& name, std::string& out);
    std::string GetNativeFontName(FX_Charset charset);
    std::string GetCachedNativeFontName(FX_Charset charset);
    std::string GetSysFontNameFromPSName(const std::string& postScriptName);
    virtual pdf_obj* AnnotAddSystemFont(const std::string& name, FX_Charset charset);
    virtual pdf_obj* AddSystemFont(const std::string& name, FX_Charset charset);
    virtual pdf_obj* AddExternalFont(const std::string& name);
    // The host's fonts through the system-font service: their records, a program's size and its
    // bytes (empty, 0 and nothing without the service).
    std::vector<VTQFontName> Get_ExternalTrueTypeFont() const;
    uint32_t Get_ExternalFontSize(uint32_t program) const;
    void Get_ExternalFontData(unsigned char* buffer, uint32_t size, uint32_t program) const;
    // A host font by PostScript name, a subset tag aside; face 0 of its program.
    virtual pdf_obj* GetOutFontByName(const std::string& name);
    virtual int32_t GetDefaultFontFromUnicode(uint16_t word, FX_Charset charset);
    // Adds the three standard Latin families, and the aliases of the map's fonts, each once.
    static void GetStandardName(std::vector<std::string>& names);
    void GetDataName(std::vector<std::string>& names);
    virtual int32_t GetExternalFontFromUnicode(uint16_t word);
    // For an appearance (an owner set) in a standard font: the document's font of the installed
    // face of the same metrics and style, entered in the map; its index, -1.
    int32_t GetStockFaceFont();
    virtual int32_t GetSysFontFromUnicode(uint16_t word, FX_Charset charset);

    // The text editor's callback record, whose host fonts the map asks after those of the
    // system-font service; not owned, null for none.
    void SetCallBack(_VTQ_EDITPAGE_CALLBACK* record) { m_callback = record; }
    _VTQ_EDITPAGE_CALLBACK* GetCallBack() const { return m_callback; }
    // A font the record's host offers under that name (a subset tag aside), face 0 of its
    // program, built once per document and shared by its maps; a new reference, null.
    virtual pdf_obj* AddCallbackFont(const std::string& name);
    // A font the record's host offers that shows the character, shared with the document's other
    // maps; its index, -1. Each program's coverage is read once per document.
    virtual int32_t GetCallbackFontFromUnicode(uint16_t word, FX_Charset charset);

    // Called before the map changes an object of the document (the resources it enters a font
    // in, a subset it gives a glyph), so that the caller can keep them as they were.
    void SetBeforeChange(std::function<void()> hook) { m_beforeChange = std::move(hook); }
    // Asked, after that, for the resources a font is entered in: a page that shares its
    // resources with other pages answers a copy of its own. Null keeps the map's resources.
    void SetOwnResources(std::function<pdf_obj*()> hook) { m_ownResources = std::move(hook); }

    static bool IsStandardFont(const std::string& name);
    static std::string EncodeFontAlias(const std::string& name, FX_Charset charset);
    static std::string EncodeFontAlias(const std::string& name);
    // The standard name a base font name stands for (subset tags and spaces aside), else the name.
    static std::string CleanBaseFontName(const std::string& name);
    static FX_Charset GetNativeCharset() { return kCharsetDefault; }

    // The object numbers of the document's composite fonts built whole for page content (see
    // SetBuildsWholeFaces): the writer cuts what it puts out of them.
    static std::vector<int> WholeFaceFonts(pdf_document* document);
    // Releases what the maps of a document share; the document's closing calls it.
    static void ForgetDocument(pdf_document* document);

protected:
    void beforeChange()
    {
        if (m_beforeChange)
            m_beforeChange();
    }
    // The resources the map reads fonts with; borrowed.
    pdf_obj* resources() const { return m_resources; }
    // beforeChange, then the resources to enter a font in, which the map reads with from then
    // on; borrowed.
    pdf_obj* resourcesForChange();
    // A map whose text goes into page content, which subsets its fonts itself, builds the faces
    // it finds whole; an appearance's map builds the document's faces, cut on save to what the
    // appearances show.
    void SetBuildsWholeFaces() { m_wholeFaces = true; }
    // A font built whole before under that key, found again (a new reference); null when none is.
    pdf_obj* FindWholeFace(const std::string& key) const;
    // Remembers a font built whole for page content under the key: the document's maps share
    // it, and the writer cuts it (WholeFaceFonts).
    void RememberWholeFace(const std::string& key, pdf_obj* dict);
    // The entry at the index, for a map that replaces the font inside it; null out of range.
    Data* GetFontData(int32_t index) { return index >= 0 && index < (int32_t)m_fonts.size() ? m_fonts[(size_t)index].get() : nullptr; }

private:
    // Adds a composite font built from an installed or host font file to the map.
    int32_t addBuiltFont(pdf_obj* dict, const std::string& name, FX_Charset charset, bool share);

    pdf_document* m_doc = nullptr;
    pdf_obj* m_resources = nullptr;  // kept
    std::function<void()> m_beforeChange;
    std::function<pdf_obj*()> m_ownResources;
    bool m_wholeFaces = false;
    std::vector<std::unique_ptr<Data>> m_fonts;
    struct NativeFont {
        FX_Charset charset;
        std::string name;
    };
    std::vector<NativeFont> m_nativeFonts;
    std::string m_defaultName;
    std::string m_log;
    _VTQ_EDITPAGE_CALLBACK* m_callback = nullptr;  // not owned
    int m_owner = 0;
};

// Name utilities of the font lookups.
// The text after the first "+", then before the first "-".
std::string stripString(const std::string& text);
void removeSpaces(std::string& text);
bool areFirstSixCharactersEqual(const std::string& a, const std::string& b);
// The text before the first "-"; all of it without one.
std::string cropStringAfterDash(const std::string& text);
std::string GetSourcesName(const std::string& text);
// True when the list holds the text; otherwise appends it.
bool ContainFont(std::vector<std::string>& list, const std::string& text);
void ComtainFontname(std::vector<std::string>& list, const std::string& text);
// Records a font once in three lists: its first name whole, its second name before the first
// "-", and the family: the second name's words without the trailing style words.
void CotainFontMap(std::vector<std::string>& firstNames, std::vector<std::string>& secondNames,
                   std::vector<std::string>& families, const std::string& first, const std::string& second);
// The names of the fonts the host offers through the text editor's callback record, in its
// order; empty without a record or its name list.
std::vector<std::string> Get_ExternalTrueTypeFonts(_VTQ_EDITPAGE_CALLBACK* record);
// A copy of the program of the host's font at that index (a negative index asks by name only),
// taken from the record's size-and-copy pair, else its program by index, else its program by
// name; its size goes to `size`. The caller frees it with free(); null when the host has none.
unsigned char* Get_ExternalTrueTypeFontDatas(_VTQ_EDITPAGE_CALLBACK* record, int fontIndex, const std::string& name,
                                            unsigned long* size);
// Whether a font file (a collection too) maps the character; for a collection faceIndex
// becomes the first face that does.
bool OTFContaintext(const unsigned char* data, size_t size, uint16_t word, int& faceIndex);
