#pragma once

// The record of one text-recognition job: which pages, in which languages, and what is
// written. The windows fill it and the runner reads it; it has no behaviour of its own.

#include "tools/ZQAlertTool.h"  // ZQPageRange: 5 and 6 are read like custom
#include "tools/ZQBatchSettingItemViewModel.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFSignature;

enum class ZQOCRShowType : int64_t { page = 0, area = 1 };
enum class ZQOCRSaveType : int64_t { pdf = 0, txt = 1 };

class ZQOCRModel : public ZQBatchSettingItemViewModel {
public:
    ZQOCRShowType showType = ZQOCRShowType::page;
    int64_t ocrType = 1;  // the plan: 0 the first (online), any other the second
    bool isOpenAuto = false;
    QString language;
    QString languageStringKey = QStringLiteral("English");
    int64_t languageType = 3;
    QList<int64_t> languages;  // model families, each once
    bool imageEnhancement = false;
    bool imageCorrection = false;
    bool saveAsPDF = false;
    ZQOCRSaveType saveType = ZQOCRSaveType::pdf;
    bool needTxT = false;
    QList<int64_t> pageRange;
    QString pageRangeString;
    ZQPageRange pageRangeType = ZQPageRange::allPages;
    QString text;
    bool onlyScanedPage = true;
    std::optional<QUrl> fileUrl;
    std::optional<QUrl> outputFileUrl;
    std::optional<std::vector<std::shared_ptr<TPDFSignature>>> signatures = std::vector<std::shared_ptr<TPDFSignature>>{};

    // Adds a model family unless it is there already.
    void addLanguageFamily(int64_t family)
    {
        if (!languages.contains(family))
            languages.append(family);
    }
};
