#pragma once

#include "tools/ZQNFileAttribute.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>

// The kind of comparison: page by page content, or both documents drawn over each other.
enum class ZQCompareFilesType : int { content = 0, coverting = 1 };

// The pair of files of the comparison being set up, one for the whole app, and the stored
// compare settings with the values used when nothing is stored.
class ZQCompareFilesConfig {
public:
    static ZQCompareFilesConfig& shared();

    std::shared_ptr<ZQNFileAttribute> fileNewAttribute = std::make_shared<ZQNFileAttribute>();
    std::shared_ptr<ZQNFileAttribute> fileOldAttribute = std::make_shared<ZQNFileAttribute>();

    // A colour stored by setStoredColor, or one written as an array of 3 or 4 numbers from 0 to
    // 1; `fallback` for anything else.
    static QColor storedColor(const QString& key, const QColor& fallback);
    static void setStoredColor(const QString& key, const QColor& color);

    static double replaceOpacity();
    static double insertOpacity();
    static double deleteOpacity();
    static double oldStrokeOpacity();
    static double newStrokeOpacity();
    static double oldFillOpacity();
    static double newFillOpacity();
    static int blendMode();
    static bool isNoFill();
    static bool isCompareText();
    static bool isCompareImage();
    // The content type handed to the comparer: text 0, images 1, both 2 (also when neither).
    static unsigned contentCompareType();

    static QColor defaultReplaceColor();
    static QColor defaultInsertColor();
    static QColor defaultDeleteColor();
    static QColor defaultOldStrokeColor();
    static QColor defaultNewStrokeColor();
    static QColor replaceColor() { return storedColor(kReplaceColorKey, defaultReplaceColor()); }
    static QColor insertColor() { return storedColor(kInsertColorKey, defaultInsertColor()); }
    static QColor deleteColor() { return storedColor(kDeleteColorKey, defaultDeleteColor()); }
    static QColor oldStrokeColor() { return storedColor(kOldStrokeColorKey, defaultOldStrokeColor()); }
    static QColor newStrokeColor() { return storedColor(kNewStrokeColorKey, defaultNewStrokeColor()); }

    static inline const QString kReplaceColorKey = QStringLiteral("PDFCompareReplaceColorFiles");
    static inline const QString kInsertColorKey = QStringLiteral("PDFCompareInsertColorFiles");
    static inline const QString kDeleteColorKey = QStringLiteral("PDFCompareDeleteColorFiles");
    static inline const QString kReplaceOpacityKey = QStringLiteral("PDFCompareReplaceOpacityFiles");
    static inline const QString kInsertOpacityKey = QStringLiteral("PDFCompareInsertOpacityFiles");
    static inline const QString kDeleteOpacityKey = QStringLiteral("PDFCompareDeleteOpacityFiles");
    static inline const QString kOldStrokeColorKey = QStringLiteral("PDFCompareOldStrokeColorFiles");
    static inline const QString kNewStrokeColorKey = QStringLiteral("PDFCompareNewStrokeColorFiles");
    static inline const QString kOldStrokeOpacityKey = QStringLiteral("PDFCompareOldStrokeOpacityFiles");
    static inline const QString kNewStrokeOpacityKey = QStringLiteral("PDFCompareNewStrokeOpacityFiles");
    static inline const QString kOldFillOpacityKey = QStringLiteral("PDFCompareOldFillOpacityFiles");
    static inline const QString kNewFillOpacityKey = QStringLiteral("PDFCompareNewFillOpacityFiles");
    static inline const QString kBlendModeKey = QStringLiteral("PDFComparePDFBlendModeFiles");
    static inline const QString kNoFillKey = QStringLiteral("PDFCompareIsNOFillFiles");
    static inline const QString kCompareTextKey = QStringLiteral("PDFCompareISCompareTextFiles1");
    static inline const QString kCompareImageKey = QStringLiteral("PDFCompareISCompareImageFiles1");
    static inline const QString kOldRecentKey = QStringLiteral("TPDFOldFileQKSelectedPathsKey");
    static inline const QString kNewRecentKey = QStringLiteral("TPDFNewFileQKSelectedPathsKey");

    // The side's recent files, newest first, without files that no longer exist.
    static QStringList recentPaths(bool isNew);
    // Puts the path at the front of the side's list unless the list holds it already.
    static void addRecentPath(const QString& path, bool isNew);
};

// The working copy a settings sheet edits, for one kind of comparison. save() writes every value
// of that kind back; reset() puts the fixed values in and saves.
class ZQNCompareFilesTempConfig {
public:
    explicit ZQNCompareFilesTempConfig(ZQCompareFilesType type);

    ZQCompareFilesType type() const { return m_type; }

    QColor replaceColor, insertColor, deleteColor;
    double replaceOpacity = 0.4, insertOpacity = 0.4, deleteOpacity = 0.4;
    QColor oldStrokeColor, newStrokeColor;
    double oldStrokeOpacity = 0.4, newStrokeOpacity = 0.4, oldFillOpacity = 0.4, newFillOpacity = 1;
    int blendMode = 4;
    bool isNoFill = false;
    // The page ranges of the shared entries.
    QString oldPagesString, newPagesString;
    bool oldAllPages = true, newAllPages = true;
    // ZQNFileAttribute::PageType values; the string is kept whichever kind is chosen.
    int64_t oldPagesType = ZQNFileAttribute::allPage, newPagesType = ZQNFileAttribute::allPage;

    void load();
    void save() const;
    void reset();

private:
    ZQCompareFilesType m_type;
};
