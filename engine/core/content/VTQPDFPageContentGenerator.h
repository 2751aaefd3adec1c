#pragma once

#include "core/pageobjects/VTQPageObject.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class VTQPDFPage;
class VTQPDFCopyDictOrganizer;

// Keeps the resources' ProcSet array naming the procedure set a resource category needs.
void AddProcSetToResource(pdf_obj* resources, const char* categoryName);

// Writes the page objects of a page or a form XObject back into its content streams after they
// were edited, and registers in its resources every resource the new text names.
//
// Every object is written with the complete state the model holds for it (matrix, colours in
// their own colour spaces, line state, clip, graphics-state resources), each inside its own
// q ... Q, so a rewritten stream depends on nothing before it and leaks nothing after it. Streams
// without changed objects keep their bytes unless their neighbours' rewriting would change what
// they draw. Resource names that no content uses any more are removed.
class VTQPDFPageContentGenerator {
public:
    // On a page (parsed here when it was not yet).
    explicit VTQPDFPageContentGenerator(VTQPDFPage* page);
    // On a page dictionary and the objects that stand for its content.
    VTQPDFPageContentGenerator(pdf_document* document, pdf_obj* pageDict, VTQPageObjectList* objects);
    virtual ~VTQPDFPageContentGenerator();
    VTQPDFPageContentGenerator(const VTQPDFPageContentGenerator&) = delete;
    VTQPDFPageContentGenerator& operator=(const VTQPDFPageContentGenerator&) = delete;

    // Marks every object dirty, inside forms too: every stream with objects is written whole.
    void DirtyAllObject();
    // Marks the holder's own objects dirty: its every stream with objects is written whole, while
    // a form is written again only where objects inside it changed, so that other users of an
    // untouched form keep its bytes.
    void DirtyOwnObjects();
    // Streams that lost objects since the page was parsed: they are rewritten with what is left.
    void AddDirtyStream(int index) { m_lostStreams.insert(index); }
    // Regenerates what changed; false when the document could not be changed (it is then left
    // with every stream either rewritten or as it was).
    bool GenerateContent();
    // The new text of every stream to rewrite, by stream index (-1: a new stream for objects that
    // were never written). An empty text removes its stream.
    std::map<int, std::string> GenerateModifiedStreams();
    bool UpdateContentStreams(const std::map<int, std::string>& streams);
    // Writes the holder's objects into `buffer` (all of a form, the changed ones of a page) with
    // their marked content; true when anything was written.
    bool ProcessPageObjects(std::string& buffer);

    // Registers `object` in the resource category and returns its name ("FX" + the category's
    // first letter + a number). An object already registered under a name keeps it.
    std::string RealizeResource(pdf_obj* object, const char* category);

    // When set, device colours are written as CMYK through this conversion of one RGB colour.
    using CmykTransform = std::function<bool(const float rgb[3], float cmyk[4])>;
    void SetCmykTransform(CmykTransform transform) { m_cmykTransform = std::move(transform); }

    bool failed() const { return m_failed; }

protected:
    // A generator on a form XObject whose objects are `objects`: they were read under
    // `formObject`, whose state the form's content starts from.
    VTQPDFPageContentGenerator(pdf_document* document, VTQFormObject* formObject, int depth);

    // The body of a text object or of a clipping text: text state, matrix, font and showing.
    // `textMatrix` is the Tm to write, `renderMode` the Tr.
    virtual void ProcessClipText(std::string& buffer, const VTQTextObject& text, const fz_matrix& textMatrix,
                                 int renderMode);
    // The closing of a kerned showing array.
    virtual const char* kernedRunEnd() const { return "]TJ\n"; }
    // The resource name of a text object's font, registering it.
    virtual std::string fontResourceName(const VTQTextObject& text);

    void ProcessPageObject(std::string& buffer, VTQPageObject& object);
    void ProcessPath(std::string& buffer, VTQPathObject& object);
    void ProcessText(std::string& buffer, VTQTextObject& object);
    void ProcessImage(std::string& buffer, VTQImageObject& object);
    void ProcessShading(std::string& buffer, VTQShadingObject& object);
    void ProcessForm(std::string& buffer, VTQFormObject& object);
    void ProcessGraphics(std::string& buffer, const VTQPageObject& object);
    void ProcessClipPath(std::string& buffer, const VTQPageObject& object);
    void ProcessColor(std::string& buffer, const VTQGraphState& state);
    void ProcessPathPoints(std::string& buffer, const VTQPath& path, const fz_matrix* transform);
    const std::vector<VTQContentMark>& ProcessContentMarks(std::string& buffer, const VTQPageObject& object,
                                                           const std::vector<VTQContentMark>& previous);
    void FinishMarks(std::string& buffer, const std::vector<VTQContentMark>& marks);
    // Writes the marked-content points in their marked content; returns the marks open after them.
    std::vector<VTQContentMark> ProcessMarkPoints(std::string& buffer, const std::vector<VTQMarkPoint>& points,
                                                  const std::vector<VTQContentMark>& previous);

    // The object's CTM in the holder's own space.
    fz_matrix localMatrix(const fz_matrix& ctm) const { return fz_concat(ctm, m_baseInverse); }
    pdf_obj* resources();
    pdf_obj* category(const char* name);
    // Copies an object of another document into this one; the copy is cached per run.
    pdf_obj* importForeign(pdf_obj* object);
    void removeUnusedResources();

    fz_context* m_ctx = nullptr;
    pdf_document* m_pDocument = nullptr;
    pdf_obj* m_pHolder = nullptr;  // the page dictionary or the form stream
    VTQPageObjectList* m_pObjects = nullptr;
    bool m_isPage = true;
    int m_depth = 0;
    fz_matrix m_baseInverse = fz_identity;
    std::shared_ptr<const VTQClipNode> m_outerClip;
    const VTQGraphState* m_inherited = nullptr;
    size_t m_inheritedGStates = 0;
    CmykTransform m_cmykTransform;
    std::set<int> m_lostStreams;
    bool m_failed = false;
    bool m_splicing = false;  // writing text objects between the source's own
    bool m_writeWhole = false;  // no stream keeps bytes of its own

private:
    void writeColor(std::string& buffer, const VTQColor& color, bool fill, bool force);
    void writeExtGStates(std::string& buffer, const VTQGraphState& state);
    void writeTextClip(std::string& buffer, const VTQClipNode& node);
    // A mark opened with BDC or BMC, or a point made with DP or MP.
    void writeMark(std::string& buffer, const VTQContentMark& mark, const char* withProperties = "BDC",
                   const char* without = "BMC");
    void changeMarks(std::string& buffer, const std::vector<VTQContentMark>& previous,
                     const std::vector<VTQContentMark>& next);
    // Whether the page's streams are read as one (VTQPageContentReadAsOne): they then count as
    // one stream, whose text is theirs joined.
    bool readAsOne();
    int streamCount();
    std::string streamText(int index);
    // A page stream's source with only the BT ... ET objects whose text changed written anew
    // (inside q ... Q, then the text state they leave set again), told apart by comparing the
    // objects with `read`, what the page draws now; false when its changes are not text only or
    // its text objects cannot be read apart, and it is then written whole.
    bool spliceStream(int index, const VTQPageObjectList& read, std::string& out);
    // One BT ... ET of the source (`text`, drawn under `ctm`) with the showings of `read` that
    // `objects` keeps (paired with the showing each stands for; null for changed text) as they
    // stand, and only the changed text written anew with the text state set again after it;
    // false when the object cannot be written so and must be written whole.
    bool spliceTextObject(std::string_view text, const fz_matrix& ctm, const std::vector<const VTQTextObject*>& read,
                          const std::vector<std::pair<VTQTextObject*, const VTQTextObject*>>& objects,
                          std::string& out);
    std::vector<pdf_obj*> contentStreams();
    bool subtreeChanged(const VTQPageObject& object) const;
    bool sharedStream(pdf_obj* stream);
    void adopt(const VTQObjRef& field, const char* categoryName, const std::string& name);
    void clearDirty(VTQPageObject& object);

    std::map<std::pair<std::string, pdf_obj*>, std::string> m_names;  // (category, object) -> name
    std::map<std::string, std::string> m_gstateNames;                  // generated state key -> name
    std::map<pdf_obj*, pdf_obj*> m_foreign;                            // foreign object -> copy (kept)
    std::map<pdf_document*, std::unique_ptr<VTQPDFCopyDictOrganizer>> m_organizers;
    int m_readAsOne = -1;  // unknown until asked; asked again once the streams were written
    std::set<int> m_ownRegeneratedForms;
    std::set<int>* m_regeneratedForms = &m_ownRegeneratedForms;  // shared by the generators of one run
};
