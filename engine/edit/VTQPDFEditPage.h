#pragma once

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"
#include "core/render/VTQSubsetRender.h"
#include "edit/VTQPDFEditAreaInfo.h"
#include "edit/VTQPDFEditCharPlace.h"
#include "edit/VTQPDFEditObjectGeometry.h"
#include "edit/VTQPDFEditTextArea.h"
#include "edit/VTQPDFEditTextSection.h"
#include "edit/VTQPDFEditUndo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <set>
#include <utility>
#include <vector>

class VTQPDFAnnotation;
class VTQPDFPage;
class VTQPDFPageStateSnapshot;
class VTQPDFTextPage;
class VTQPDFTextPageFind;
class VTQPDFEditTextData;
class VTQPageObject;
class VTQPDFEditImageArea;
class VTQPDFEditPathArea;
class VTQPDFEditShadingArea;
struct FPDF_FILEACCESS;
struct _VTQ_EDITPAGE_CALLBACK;

// One find hit mapped onto a text area.
struct VTQPDFFindSelection {
    VTQPDFEditTextArea* area = nullptr;  // not owned
    VTQPDFEditCharRange range;
    std::vector<VTQEditQuad> quads;
    _VTQ_RANGE text_page_range;
};

// Content editing of one page: BeginEdit analyses the page's text into blocks and wraps each in
// a text area, matching the page's markup annotations to its characters; edits go through the
// areas and their undo stack; EndEdit writes the page content back and may run again. Beside
// that: area lookup, removal, copy and paste, creation, find, and drawing while editing with a
// cache of everything below the edited areas. Not thread-safe: one queue calls it.
class VTQPDFEditPage {
public:
    // The kinds of block BeginEdit analyses.
    enum : int { kEditText = 1, kEditImage = 2, kEditPath = 4, kEditShading = 8, kEditForm = 16 };

    explicit VTQPDFEditPage(VTQPDFPage* page);
    ~VTQPDFEditPage();
    VTQPDFEditPage(const VTQPDFEditPage&) = delete;
    VTQPDFEditPage& operator=(const VTQPDFEditPage&) = delete;

    // Blocks come in the order images, paths, shadings, text, forms, each only under its bit;
    // the text-page form loads no shadings.
    void BeginEdit(int kinds);
    void BeginEdit(VTQPDFTextPage* textPage, int kinds);
    void EndEdit();
    void SetCallBack(_VTQ_EDITPAGE_CALLBACK* callback);
    _VTQ_EDITPAGE_CALLBACK* GetCallBack() const { return m_callback; }
    bool IsEditing() const { return m_editing != 0; }
    VTQPDFPage* GetPage() const { return m_page; }
    VTQPDFEditTextData* GetTextData() const { return m_data.get(); }
    VTQPDFEditUndo* GetUndo() const { return m_undo.get(); }

    int EditAreaCount() const { return (int)m_areas.size(); }
    VTQPDFEditArea* GetEditArea(int index) const;
    int GetAreaIndex(const VTQPDFEditArea* area) const;
    VTQPDFEditArea* GetEditAreaAtPos(float x, float y) const;
    // An area whose frame grew down from `before` to `after` moves the areas wholly below its
    // old frame in its column down by as much, each move recorded; whether any moved.
    // The lines of the page's foot (a running footer, a page number: one-line areas in the foot
    // margin, apart from the text above) stay where they are, and so do the rules that touch them.
    bool MakeRoomBelow(VTQPDFEditArea* grown, const _VTQ_RECT& before, const _VTQ_RECT& after);
    // Whether the area grown so, and what MakeRoomBelow would move for it, stay above the page's
    // foot: clear of the lines of the foot, else within a foot margin as wide as the head's. An
    // area that held no text before (a new text box being filled) stands where it was put: only
    // what it moves is judged.
    bool FitsAboveFoot(VTQPDFEditArea* grown, const _VTQ_RECT& before, const _VTQ_RECT& after, bool wasEmpty = false) const;
    // How near the page's edge a laid-out or replaced line may end.
    static constexpr float kPageMargin = 5.0f;
    // The right edge of the measure of the column a text area stands in: that of the paragraph
    // wrapped at a measure nearest above or below it whose width it shares (its own, when it has
    // one), short of the text beside it on its right (the next column), never left of the area's
    // own edge. 0 when no such paragraph shares its width, unless the area is one line with text
    // beside it: a one-line paragraph then runs up to the next column, not to the page's margin.
    float GetColumnRight(VTQPDFEditArea* area) const;
    // How the lines of a one-line paragraph go on once it wraps, as those of the nearest paragraph
    // sharing its width whose first line starts as its own does, else of the nearest paragraph
    // wrapped at the column's measure whose lines start a few ems left of it at most. Those of a
    // list item (a bullet or a number, then its text) go on as the nearest item that starts as it
    // does, else under its text.
    struct ColumnLines {
        // Where they start, when left of its start (such paragraphs indent their first line), or
        // right of it under a list item's text.
        float left = 0;
        // Their leading, that paragraph's when its face is of this one's size.
        float leading = 0;
    };
    // For the area's paragraph at that index, alone in its block or a list item among others
    // there; all 0 for any other paragraph, or when nothing says so: its lines then start where
    // its first does, at the leading it has.
    ColumnLines GetColumnLines(VTQPDFEditArea* area, int32_t sectionIndex) const;

    bool CanUndo() const;
    bool CanRedo() const;
    VTQPDFEditUndoResult Undo();
    VTQPDFEditUndoResult Redo();
    void AddUndoCommand(std::unique_ptr<VTQPDFEditCommand> command);
    bool DoSomethingAfterEnd() const;

    std::vector<std::string> GetNativeTrueTypeFont() const;
    void CleanUnusedFont();
    int GetPageIndexFromDoc() const;
    std::string GetSysFontNameFromPSName(const std::string& name) const;

    // Removal.
    void RemoveEditArea(VTQPDFEditArea* area, bool record);
    void RemoveEditArea(int index, bool record);
    void RemoveEditAreaFromUndo(int index, bool erase);
    std::vector<std::pair<std::unique_ptr<VTQPDFAnnotation>, int>> RemoveMarkup(VTQPDFEditMarkup* markup,
                                                                                VTQPDFEditTextArea* area, int recordLines);
    // Puts an area and its block back at an index (undo of a removal, redo of a creation); the
    // area must wrap the block. False, changing nothing, when the block is not a text block.
    bool InsertTextArea(int areaIndex, int blockIndex, std::shared_ptr<class VTQPDFEditBlock> block,
                        std::unique_ptr<VTQPDFEditArea> area);
    // The same for an image, path, shading or form area; its block's object must be back on
    // the page already.
    bool InsertObjectArea(int areaIndex, int blockIndex, std::shared_ptr<class VTQPDFEditBlock> block,
                          std::unique_ptr<VTQPDFEditArea> area);
    // Takes the area at the index out of the list, leaving the rest in order; null when none.
    std::unique_ptr<VTQPDFEditArea> TakeEditArea(int index);

    // Copy and paste.
    VTQPDFEditAreaInfo* CopyArea(VTQPDFEditArea* area);
    VTQPDFEditArea* PasteArea(VTQPDFEditAreaInfo* info, _VTQ_POINT point, int record, float margin);
    static std::string GetTextAreaContent(VTQPDFEditAreaInfo* info);
    _VTQ_RECT GetAreaRect(VTQPDFEditAreaInfo* info) const;
    static void DestroyAreaInfo(VTQPDFEditAreaInfo* info);

    // Creation.
    VTQPDFEditTextArea* CreateNewTextArea(_VTQ_RECT& rect, const char* fontName, float size, float red, float green,
                                          float blue, float transparency, int bold, int italic,
                                          VTQPDFEditTextSection::AlignType align, int record);

    // New images fill the rectangle (widened to one unit where it has no size) on top of the
    // page; null before BeginEdit or when the source gives no image.
    VTQPDFEditImageArea* CreateNewImageArea(FPDF_BITMAP bitmap, FPDF_BITMAP mask, _VTQ_RECT rect, int record);
    VTQPDFEditImageArea* CreateNewImageArea(const char* path, const char* maskPath, _VTQ_RECT rect, int record);
    VTQPDFEditImageArea* CreateNewImageArea(FPDF_FILEACCESS* access, _VTQ_RECT rect, int record);
    // A filled rectangle, or a copy of a path or shading object, on top of the page.
    VTQPDFEditPathArea* CreateNewPathArea(_VTQ_RECT& rect, int record);
    VTQPDFEditPathArea* CreateNewPathArea(VTQPageObject* path, _VTQ_RECT frame, int record);
    VTQPDFEditShadingArea* CreateNewShadingArea(VTQPageObject* shading, _VTQ_RECT frame, int record);
    // The picture of an image area replaced by another, placed in the rectangle on top of the
    // page; without a usable area it is added as a new one. Null when the new image cannot be
    // built, and the old one then stays.
    VTQPDFEditImageArea* ReplaceImageArea(VTQPDFEditArea* area, FPDF_BITMAP bitmap, FPDF_BITMAP mask, _VTQ_RECT rect,
                                          int record);
    VTQPDFEditImageArea* ReplaceImageArea(VTQPDFEditArea* area, const char* path, const char* maskPath, _VTQ_RECT rect,
                                          int record);
    VTQPDFEditImageArea* ReplaceImageArea(VTQPDFEditArea* area, FPDF_FILEACCESS* access, _VTQ_RECT rect, int record);
    VTQEditOwnForms* GetOwnForms() { return &m_ownForms; }

    // Drawing while editing.
    bool RenderEditPage(FPDF_BITMAP bitmap, int startX, int startY, int sizeX, int sizeY, int rotation, int flags,
                        int drawForms, std::vector<VTQPDFEditArea*> areas);
    bool RenderEditPageWithMatrix(FPDF_BITMAP bitmap, FS_MATRIX matrix, FS_RECTF clip, int flags, int drawForms,
                                  std::vector<VTQPDFEditArea*> areas);
    void ResetRenderCache();
    int GetCachedLevel() const { return m_cacheLevel; }
    bool HasRenderCache() const { return m_cache != nullptr; }
    // Writes edits made since the last write into the page's content, so that what is drawn is
    // what the objects say; EndEdit does the full write.
    void SyncContent();

    // Find in edit mode.
    void FindStart(const unsigned short* text, int options);
    void FindAll(int unused);
    int FindNextSelection(VTQPDFFindSelection& selection);
    int FindPrevSelection(VTQPDFFindSelection& selection);
    std::vector<VTQPDFFindSelection> GetFindSelections() const { return m_findSelections; }
    void FindClose();
    bool TextPageRangeToSelection(_VTQ_RANGE range, VTQPDFFindSelection& selection);
    bool CheckRange(VTQPDFEditTextArea* area, VTQPDFEditCharPlace& a, VTQPDFEditCharPlace& b, const unsigned short* text,
                    unsigned long length);
    bool UpdateCharPlace(VTQPDFEditTextArea* area, VTQPDFEditCharPlace& a, VTQPDFEditCharPlace& b,
                         const unsigned short* text, unsigned long length);
    static bool CotainSpace(const std::u16string& a, const std::u16string& b);

    // Matching markup annotations to characters; run by BeginEdit.
    void AnalyzeTextMarkUpElement();

private:
    void AnalyzePageElement(int kinds, VTQPDFTextPage* textPage);
    void CreateEditAreas();
    void LoadObjectBlocks(int kinds, bool shadings, bool forms);
    VTQPDFEditImageArea* addImageArea(VTQImageObject* object, _VTQ_RECT rect, int record);
    template <class Build>
    VTQPDFEditImageArea* replaceImage(VTQPDFEditArea* area, _VTQ_RECT rect, int record, Build&& build);
    // Takes an object area off the page, holding it in a command when recording.
    bool removeObjectArea(int index, bool record);
    VTQPDFEditAreaInfo* copyObjectArea(VTQPDFEditArea* area);
    VTQPDFEditArea* pasteObjectArea(VTQPDFEditAreaInfo* info, _VTQ_POINT point, float margin);
    int renderLevel(const std::vector<VTQPDFEditArea*>& areas) const;
    // Brings the cache of objects below `level` up to date for a geometry; false when it cannot.
    struct CacheKey {
        int width = 0, height = 0, startX = 0, startY = 0, rotation = 0;
        FS_MATRIX matrix;
        bool withMatrix = false;
        bool operator==(const CacheKey& o) const;
    };
    bool extendCache(const CacheKey& key, int level, int flags, const FS_MATRIX* matrix, const FS_RECTF* clip);

    int m_editing = 0;
    VTQPDFPage* m_page;  // not owned
    std::unique_ptr<VTQPDFEditTextData> m_data;
    std::unique_ptr<VTQPDFEditUndo> m_undo;
    _VTQ_EDITPAGE_CALLBACK* m_callback = nullptr;  // not owned
    std::vector<std::unique_ptr<VTQPDFEditArea>> m_areas;
    bool m_findReuse = false;
    std::unique_ptr<VTQPDFTextPage> m_findTextPage;
    std::unique_ptr<VTQPDFTextPageFind> m_finder;
    std::vector<VTQPDFFindSelection> m_findSelections;
    FPDF_BITMAP m_cache = nullptr;  // owned
    int m_cacheLevel = -1;
    CacheKey m_cacheKey;
    // Whether the page was edited, an object changed or their count did since the content was
    // read or last written.
    bool objectsChanged() const;
    // Writes the objects into the page's content when they changed. Back at the start of the
    // history, every edit taken back, the page gets its drawing as it was read instead of the
    // generator's form of it, and the content as written is kept to go on from at the next edit.
    // `whole` writes every object again, not only those that changed.
    void writeContent(bool whole);
    // Takes the page's drawing as it stands for the drawing as read, unless it was taken before:
    // at the first write, or before the first change that comes ahead of it.
    void keepAsRead();
    std::set<const VTQPageObject*> m_readDirty;  // marked by the analysis, drawing as read
    int m_syncedCount = -1;  // the page's object count when its content was read or last written
    VTQEditOwnForms m_ownForms;
    // The page's drawing before this editor first wrote it; null until then.
    std::unique_ptr<VTQPDFPageStateSnapshot> m_asRead;
    // While the drawing as read is put back: the content as the editor last wrote it.
    std::unique_ptr<VTQPDFPageStateSnapshot> m_written;
};

// Free helpers of the edit page.
bool PointInRect(const _VTQ_RECT& rect, _VTQ_POINT point);
void FontIndexContain(std::vector<int>& list, int value);
bool InFontArray(const std::vector<int>& list, int value);
void ContainFontIndex(std::vector<int>& list, const std::vector<int>& values);
_VTQ_RECT ContainPageRect(const _VTQ_RECT& page, _VTQ_RECT rect);
int InFontNum(const std::vector<int>& list, int value);
int VTQ_Point2Rect(std::vector<_VTQ_RECT>& rects, const std::vector<_VTQ_POINT>& points);
