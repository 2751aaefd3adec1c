#pragma once

// The batch tools. Tools are told apart by their raw-value texts; the ordinal is the value the
// openers of the batch window pass.

#include <QList>
#include <QString>

#include <memory>
#include <optional>

enum class ZQBatchCollectionViewType : int {
    unknow = 0,
    convertPDF = 1,
    OCR = 2,
    compress = 3,
    security = 4,
    watermark = 5,
    background = 6,
    headerAndFooter = 7,
    batesNumber = 8,
    batchRemove = 9,
    imageToPDF = 10,
};

QString zqBatchTypeRawValue(ZQBatchCollectionViewType type);
// The case whose raw value is exactly the text; none for any other text.
std::optional<ZQBatchCollectionViewType> zqBatchTypeFromRawValue(const QString& rawValue);
// The case of a tool title of the tool list; any other text (also "unknow") is Convert.
ZQBatchCollectionViewType zqBatchTypeFromTitle(const QString& title);
// The case of an ordinal; any ordinal outside 0 to 10 is `unknow`.
ZQBatchCollectionViewType zqBatchTypeFromOrdinal(int ordinal);
// Every case in declaration order.
const QList<ZQBatchCollectionViewType>& zqBatchTypeAllCases();

// One entry of the tool column.
class ZQBatchCollectionViewModel {
public:
    QString imageString;
    QString selectImageString;
    QString title;  // the key of the title, translated when drawn
    bool isSelect = false;
    ZQBatchCollectionViewType type = ZQBatchCollectionViewType::convertPDF;
    bool isDisable = false;
};

class ZQBatchCollectionViewPrensenter;

class ZQBatchCollectionViewPrensenterDelegate {
public:
    virtual ~ZQBatchCollectionViewPrensenterDelegate() = default;
    virtual void showDataWithPresenter(ZQBatchCollectionViewPrensenter* presenter,
                                       const QList<std::shared_ptr<ZQBatchCollectionViewModel>>& data) = 0;
};

// Builds the list of tools of the tool column: nine tools, image to PDF not among them.
class ZQBatchCollectionViewPrensenter {
public:
    QList<std::shared_ptr<ZQBatchCollectionViewModel>> modelData;
    ZQBatchCollectionViewPrensenterDelegate* delegate = nullptr;

    void initPresenter(ZQBatchCollectionViewPrensenterDelegate* view);
};
