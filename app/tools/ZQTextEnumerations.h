#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>

namespace orlo {
class ObserverToken;
}

// Enumerations whose cases carry a text (an image name, a title or an identifier). A value is
// made from its text only when the text equals one of the case texts exactly.
template <class E, size_t N>
struct ZQTextEnumeration {
    std::array<const char*, N> texts;

    QString text(E value) const { return QString::fromUtf8(texts[size_t(value)]); }
    std::optional<E> fromText(const QString& text) const
    {
        for (size_t i = 0; i < N; ++i)
            if (text == QString::fromUtf8(texts[i]))
                return E(i);
        return std::nullopt;
    }
};

// A batch row's run state; the raw value is the name of its status icon.
enum class ZQBatchProcessingTableFileState : int {
    None = 0,
    warning = 1,
    info = 2,
    error = 3,
    success = 4,
    clock = 5,
    loading = 6,
    loading70 = 7,
};
inline constexpr ZQTextEnumeration<ZQBatchProcessingTableFileState, 8> kBatchProcessingTableFileState{
    {"none", "icon_tip_warning_small", "icon_tip_info_small", "icon_tip_error_small", "icon_tip_success_small",
     "icon_tip_clock_small", "icon_tip_loading_small", "progress-circle-mini"}};

enum class ZQEditPDFTextFontType { commonly, customize, h1Headline, h2Title, h3Subtitle, b1Text, b2SmallText, b3Description };
inline constexpr ZQTextEnumeration<ZQEditPDFTextFontType, 8> kEditPDFTextFontType{
    {"Commonly", "Customize", "H1 Headline", "H2 Title", "H3 Subtitle", "B1 Text", "B2 Small Text", "B3 Description"}};

enum class ZQMergeFilePageRange { all, oddPages, evenPages, custom };
inline constexpr ZQTextEnumeration<ZQMergeFilePageRange, 4> kMergeFilePageRange{
    {"All Page", "Odd pages Only", "Even pages Only", ""}};

enum class ZQPreferenceGroup { general, display, markup, infomation, other };
inline constexpr ZQTextEnumeration<ZQPreferenceGroup, 5> kPreferenceGroup{
    {"general", "display", "markup", "infomation", "other"}};

namespace ZQPrintPageRange {
enum class PageRangeType { allPage, currentPage, oddPage, evenPage, custom };
inline constexpr ZQTextEnumeration<PageRangeType, 5> kPageRangeType{
    {"All Pages", "Current Page", "Odd Pages Only", "Even Pages Only", "e.g. 1,3-5,10"}};
}  // namespace ZQPrintPageRange

enum class ZQBookmarkType { bookmark, folder, session, setup, separator, file };
inline constexpr ZQTextEnumeration<ZQBookmarkType, 6> kBookmarkType{
    {"bookmark", "folder", "session", "setup", "separator", "file"}};

// The names of the paper sizes in the app's language. Each is looked up when first read; once the
// shared tool exists, a change of the app's language looks all of them up again. GUI thread.
class ZQNPageSizeTool {
public:
    static ZQNPageSizeTool& defaultManager();

    static QString a3Name();
    static QString a4Name();
    static QString a5Name();
    static QString b5Name();
    static QString envelope10Name();
    static QString envelopeChoukei3Name();
    static QString envelopeDLName();
    static QString jisB5Name();
    static QString roc16KName();
    static QString superBA3Name();
    static QString tabloidName();
    static QString tabloidOversizeName();
    static QString usLegalName();
    static QString usLetterName();

    // The fourteen names in table order.
    static QStringList paperSize();
    // Looks every name up again, in table order.
    void appLanguageChangedNoti();

    // The millimetre size by current display name (0 × 0 for none) and the length texts; the
    // table and the rules are in pages/ZQPaperSizes.h.
    static QSizeF getPaperSizeWithPaperName(const QString& name);
    static QString conversionWithUnit(const QString& unit, double millimetres);
    static QString conversionWith(const QString& to, const QString& from, double value);

    // The table's keys, in order.
    static const std::array<const char*, 14>& paperNameKeys();

private:
    ZQNPageSizeTool();
    ~ZQNPageSizeTool();
    struct Observation;
    Observation* m_observation;
};
