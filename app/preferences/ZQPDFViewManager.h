#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The tool tab of the main toolbar.
enum class ZQPDFToolsMode : int64_t {
    none = 0,
    markup = 1,
    pageEdit = 2,
    edit = 3,
    form = 4,
    fill = 5,
    convert = 6,
    protect = 7,
    tools = 8,
    scan = 9,
};

// The tool chosen inside a tab. 1 to 15 are the markup tools, 20 to 26 the form tools and 27 to
// 33 the fill-and-sign marks; compare is set while a compare view is open and has no item.
enum class ZQPDFSubToolMode : int64_t {
    none = 0,
    highlight = 1,
    underline = 2,
    waveline = 3,
    strikethrough = 4,
    text = 5,
    note = 6,
    pen = 7,
    eraser = 8,
    rectangle = 9,
    circle = 10,
    arrow = 11,
    line = 12,
    measure = 13,
    stamp = 14,
    sign = 15,
    editText = 16,
    editImage = 17,
    editLink = 18,
    editCrop = 19,
    formText = 20,
    formCheckbox = 21,
    formRadio = 22,
    formList = 23,
    formDropdown = 24,
    formOK = 25,
    formDigitalSign = 26,
    fillTick = 27,
    fillFork = 28,
    fillRectangle = 29,
    fillLine = 30,
    fillDot = 31,
    fillDate = 32,
    fillSign = 33,
    protectRedact = 34,
    protectDigitalSign = 35,
    toolsOCR = 36,
    toolsExtractText = 37,
    scanExtractText = 38,
    scanImageCorrection = 39,
    scanOCR = 40,
    compare = 41,
};

enum class ZQPDFViewToolsType : int64_t { select = 0, scroll = 1, contentSelection = 2, magnify = 3, areaZoom = 4 };

enum class ZQPDFSidebarType : int64_t {
    none = 0,
    search = 1,
    thumbnail = 2,
    outline = 3,
    bookmark = 4,
    annotation = 5,
    signature = 6,
    aiTools = 7,
};

enum class ZQPDFEditModeType : int64_t { none = 0, watermark = 1, background = 2, headerFooter = 3, bates = 4 };

// The toolbar item identifier of a sub-tool and back, and the page view's annotation type that a
// sub-tool makes.
namespace ZQPDFSubTool {
// The sub-tool whose identifier is exactly the text; none for every other text.
ZQPDFSubToolMode fromIdentifier(const QString& identifier);
// The empty text for none, compare and any value outside 1 to 40.
QString identifier(ZQPDFSubToolMode mode);
// 0 for no sub-tool and for every value outside 1 to 12.
int64_t annotationType(std::optional<ZQPDFSubToolMode> mode);
}  // namespace ZQPDFSubTool

// The view state of one document tab. It only holds values: whoever changes one asks the
// toolbars and panels that show it to refresh.
class ZQPDFViewManager {
public:
    static inline const QString kSidebarTypeKey = QStringLiteral("ZQPDFSidebarTypeKey");
    static inline const QString kMarkupIsContinueKey = QStringLiteral("markup_isContinue_key");

    ZQPDFViewManager();
    virtual ~ZQPDFViewManager() = default;

    // Continuous adding as last stored, on when nothing (or no Boolean) is stored; the value is
    // written back and the store synchronised, so the key exists afterwards.
    virtual void loadMarkupContinueState();

    ZQPDFViewToolsType viewToolsType() const { return m_viewToolsType; }
    void setViewToolsType(ZQPDFViewToolsType value) { m_viewToolsType = value; }
    ZQPDFToolsMode toolMode() const { return m_toolMode; }
    void setToolMode(ZQPDFToolsMode value) { m_toolMode = value; }
    ZQPDFSubToolMode subToolMode() const { return m_subToolMode; }
    void setSubToolMode(ZQPDFSubToolMode value) { m_subToolMode = value; }
    bool markup_ContinueEnable() const { return m_markupContinueEnable; }
    void setMarkup_ContinueEnable(bool value) { m_markupContinueEnable = value; }
    bool markup_isContinue() const { return m_markupIsContinue; }
    void setMarkup_isContinue(bool value) { m_markupIsContinue = value; }
    ZQPDFSidebarType pdfSideBarType() const { return m_pdfSideBarType; }
    // Also stored under "ZQPDFSidebarTypeKey", where the next document reads it.
    void setPdfSideBarType(ZQPDFSidebarType value);
    bool showDisplayView() const { return m_showDisplayView; }
    void setShowDisplayView(bool value) { m_showDisplayView = value; }
    bool showRightSide() const { return m_showRightSide; }
    void setShowRightSide(bool value) { m_showRightSide = value; }
    bool isPageEditMode() const { return m_isPageEditMode; }
    void setIsPageEditMode(bool value) { m_isPageEditMode = value; }
    bool isPDFReadMode() const { return m_isPDFReadMode; }
    void setIsPDFReadMode(bool value) { m_isPDFReadMode = value; }
    ZQPDFEditModeType editType() const { return m_editType; }
    void setEditType(ZQPDFEditModeType value) { m_editType = value; }
    const std::optional<QString>& splitPDFFileURL() const { return m_splitPDFFileURL; }
    void setSplitPDFFileURL(std::optional<QString> value) { m_splitPDFFileURL = std::move(value); }
    const std::optional<QString>& splitPDFFilePassword() const { return m_splitPDFFilePassword; }
    void setSplitPDFFilePassword(std::optional<QString> value) { m_splitPDFFilePassword = std::move(value); }
    bool splitSyncScroll() const { return m_splitSyncScroll; }
    void setSplitSyncScroll(bool value) { m_splitSyncScroll = value; }
    bool splitShowBottomBar() const { return m_splitShowBottomBar; }
    void setSplitShowBottomBar(bool value) { m_splitShowBottomBar = value; }
    bool eventThemeRecord() const { return m_eventThemeRecord; }
    void setEventThemeRecord(bool value) { m_eventThemeRecord = value; }

private:
    ZQPDFViewToolsType m_viewToolsType = ZQPDFViewToolsType::select;
    ZQPDFToolsMode m_toolMode = ZQPDFToolsMode::none;
    ZQPDFSubToolMode m_subToolMode = ZQPDFSubToolMode::none;
    bool m_markupContinueEnable = false;
    bool m_markupIsContinue = false;
    ZQPDFSidebarType m_pdfSideBarType = ZQPDFSidebarType::none;
    bool m_showDisplayView = false;
    bool m_showRightSide = false;
    bool m_isPageEditMode = false;
    bool m_isPDFReadMode = false;
    ZQPDFEditModeType m_editType = ZQPDFEditModeType::none;
    std::optional<QString> m_splitPDFFileURL;
    std::optional<QString> m_splitPDFFilePassword;
    bool m_splitSyncScroll = true;
    bool m_splitShowBottomBar = true;
    bool m_eventThemeRecord = false;
};
