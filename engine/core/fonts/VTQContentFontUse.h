#pragma once

#include "core/pageobjects/VTQPageObject.h"  // VTQUnicode, and MuPDF's types

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The text that content streams show, read straight from their operators, and the same streams
// written again with the text of chosen fonts re-encoded for other fonts. Nothing else of the
// content is read or changed: no page objects are built, and everything but the font names of
// Tf and the operands of the showing operators is copied byte for byte.
class VTQContentFontUse {
public:
    // One character a showing operator draws, decoded as the page-object model decodes it.
    struct Char {
        uint32_t code = 0;
        int codeBytes = 1;
        int cid = 0;
        VTQUnicode unicode;
    };

    // A new font for the text of an old one: its dictionary and the codes of a character in it.
    class Encoder {
    public:
        virtual ~Encoder() = default;
        virtual pdf_obj* Dict() const = 0;
        // The advance of a new code as the file gives it, thousandths of the font size.
        virtual float Advance(uint32_t code) const = 0;
        // The new two-byte codes of a character; none when the new font cannot show it.
        virtual void Codes(const Char& ch, std::vector<uint32_t>& codes) const = 0;
    };

    // Called for the characters of a font as they are first shown, each code once: the font's
    // dictionary, its loaded form and the characters.
    using ShowVisitor = std::function<void(pdf_obj* font, pdf_font_desc* desc, const std::vector<Char>& chars)>;

    VTQContentFontUse(fz_context* ctx, pdf_document* doc);
    ~VTQContentFontUse();
    VTQContentFontUse(const VTQContentFontUse&) = delete;
    VTQContentFontUse& operator=(const VTQContentFontUse&) = delete;

    // Reads a page's content streams in order, with the forms they draw.
    void ReadPage(pdf_obj* page, const ShowVisitor& visit);
    // Reads an annotation's appearance stream; the forms it draws are not entered.
    void ReadAppearance(pdf_obj* form, const ShowVisitor& visit);

    // Font dictionaries whose text cannot be re-encoded where it is drawn: set by a graphics
    // state dictionary, or inherited by a form from whoever draws it.
    const std::set<pdf_obj*>& Unmovable() const { return m_unmovable; }

    // Writes every stream again that draws text of a font `encoderOf` answers for, with that text
    // in the new font at the positions it had; the holders' font resources lose the old fonts and
    // gain the new ones (a holder's resources that something else uses too are copied first).
    // Returns the object numbers of the old font dictionaries whose text was moved.
    std::vector<int> Rewrite(const std::function<const Encoder*(pdf_obj* font)>& encoderOf);

    // How many other objects of the document name each object, by number.
    static std::map<int, int> ReferenceCounts(fz_context* ctx, pdf_document* doc);

    struct Stream;
    struct Holder;
    struct State;
    struct Decoder;
    struct Event;
    struct EncodeCache;

private:
    void readHolder(Holder* holder, pdf_obj* contents, State& state, const ShowVisitor& visit, int depth);
    void readStream(Holder* holder, pdf_obj* stream, State& state, const ShowVisitor& visit, int depth);
    void readFormXObject(pdf_obj* form, pdf_obj* callerResources, State& state, const ShowVisitor& visit, int depth,
                         bool entersForms);
    pdf_font_desc* load(pdf_obj* font);
    Decoder& decoder(pdf_font_desc* font);
    void encodeShow(const Stream& stream, const Event& event, EncodeCache& cache, std::string& out);
    void countReferences();

    fz_context* m_ctx;
    pdf_document* m_doc;
    std::vector<std::unique_ptr<Holder>> m_holders;
    std::map<int, Holder*> m_forms;  // by object number
    std::map<pdf_obj*, pdf_font_desc*> m_fonts;  // by resolved dictionary
    std::map<pdf_obj*, int> m_fontNumbers;
    std::map<pdf_font_desc*, std::unique_ptr<Decoder>> m_decoders;
    std::set<pdf_obj*> m_unmovable;
    std::vector<Char> m_chars;
    std::vector<char> m_buffer;  // where a showing operator is written again
    std::map<int, int> m_references;  // object number -> how many objects name it
    bool m_referencesCounted = false;
};
