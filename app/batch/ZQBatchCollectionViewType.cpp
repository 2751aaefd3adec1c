/*
 * Maps batch tools between enum case, raw text and ordinal, and builds the entries of the tool
 * column. All the lookups scan or index one constant table, so a new tool needs a row there before
 * any of them can find it. The presenter turns a second table into fresh model objects, resolving
 * each type through the title lookup, and passes the list to its delegate before initPresenter
 * returns.
 */
#include "batch/ZQBatchCollectionViewType.h"

#include <array>

namespace {

struct ToolText {
    ZQBatchCollectionViewType type;
    const char* rawValue;
};

// Row order must follow the enum's values, because zqBatchTypeFromOrdinal uses the ordinal as an
// index: 8 gives batesNumber only while that row is the ninth.
constexpr std::array<ToolText, 11> kTools{{
    {ZQBatchCollectionViewType::unknow, "unknow"},
    {ZQBatchCollectionViewType::convertPDF, "Convert"},
    {ZQBatchCollectionViewType::OCR, "OCR"},
    {ZQBatchCollectionViewType::compress, "Compress"},
    {ZQBatchCollectionViewType::security, "Security"},
    {ZQBatchCollectionViewType::watermark, "Watermark"},
    {ZQBatchCollectionViewType::background, "Background"},
    {ZQBatchCollectionViewType::headerAndFooter, "Header & Footer"},
    {ZQBatchCollectionViewType::batesNumber, "Bates Numbers"},
    {ZQBatchCollectionViewType::batchRemove, "Batch Remove"},
    {ZQBatchCollectionViewType::imageToPDF, "imageToPDF"},
}};

struct ToolEntry {
    const char* title;  // the key stored in the entry
    // Must equal a raw value in kTools. "Batch Security" is not one and would resolve to
    // convertPDF, so that entry carries "Security" here beside its longer title.
    const char* typeTitle;
    const char* image;
};

// The order here is the order of the rows in the column and so of the indexes its delegate
// receives.
constexpr std::array<ToolEntry, 9> kEntries{{
    {"Convert", "Convert", "icon_batchtool_convertPDF_false"},
    {"OCR", "OCR", "icon_batchtool_OCR"},
    {"Compress", "Compress", "icon_batchtool_compress_false"},
    {"Batch Security", "Security", "icon_batchtool_security_false"},
    {"Watermark", "Watermark", "icon_batchtool_watermark_false"},
    {"Background", "Background", "icon_batchtool_background_false"},
    {"Header & Footer", "Header & Footer", "icon_batchtool_headerAndFooter_false"},
    {"Bates Numbers", "Bates Numbers", "icon_batchtool_bates_false"},
    {"Batch Remove", "Batch Remove", "icon_batchtool_remove_false"},
}};

}  // namespace

QString zqBatchTypeRawValue(ZQBatchCollectionViewType type)
{
    for (const ToolText& tool : kTools)
        if (tool.type == type)
            return QString::fromUtf8(tool.rawValue);
    return QStringLiteral("unknow");
}

std::optional<ZQBatchCollectionViewType> zqBatchTypeFromRawValue(const QString& rawValue)
{
    // The match is exact and case-sensitive: "Convert" is found, "convert" is not.
    for (const ToolText& tool : kTools)
        if (rawValue == QLatin1String(tool.rawValue))
            return tool.type;
    return std::nullopt;
}

ZQBatchCollectionViewType zqBatchTypeFromTitle(const QString& title)
{
    const auto type = zqBatchTypeFromRawValue(title);
    return type && *type != ZQBatchCollectionViewType::unknow ? *type : ZQBatchCollectionViewType::convertPDF;
}

ZQBatchCollectionViewType zqBatchTypeFromOrdinal(int ordinal)
{
    // Checked before the cast to size_t, which would turn -1 into a huge index.
    if (ordinal < 0 || ordinal >= int(kTools.size()))
        return ZQBatchCollectionViewType::unknow;
    return kTools[size_t(ordinal)].type;
}

const QList<ZQBatchCollectionViewType>& zqBatchTypeAllCases()
{
    // Built once on first use, so the returned reference stays valid for later callers.
    static const QList<ZQBatchCollectionViewType> cases = [] {
        QList<ZQBatchCollectionViewType> list;
        for (const ToolText& tool : kTools)
            list << tool.type;
        return list;
    }();
    return cases;
}

void ZQBatchCollectionViewPrensenter::initPresenter(ZQBatchCollectionViewPrensenterDelegate* view)
{
    delegate = view;
    // Calling again replaces the models with new, unselected ones; holders of the old pointers
    // keep objects that are no longer in the list.
    modelData.clear();
    for (const ToolEntry& entry : kEntries) {
        auto model = std::make_shared<ZQBatchCollectionViewModel>();
        model->imageString = QString::fromUtf8(entry.image);
        // Both states use the same picture, so selection shows through the row's fill and text
        // colour alone.
        model->selectImageString = model->imageString;
        model->title = QString::fromUtf8(entry.title);
        model->isSelect = false;
        model->type = zqBatchTypeFromTitle(QString::fromUtf8(entry.typeTitle));
        modelData << model;
    }
    if (delegate)
        delegate->showDataWithPresenter(this, modelData);
}
