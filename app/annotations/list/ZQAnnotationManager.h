#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TPDFAnnotation;
class TPDFDocument;
class TPDFView;
class ZQAnnotationInfoModel;
class ZQAnnotationPageModel;
class ZQAnnotationReplyIndex;
class ZQMarkupTextCache;

// The order of the annotation list.
enum class ZQAnnotSortType : uint8_t { page = 0, timeAscending = 1, timeDescending = 2 };

// The model behind the annotations page of the left sidebar: the document's annotations page by
// page, filtered by the choices stored for the file, sorted, grouped into page sections, and the
// rows that match a search text. It observes nothing: its owner rebuilds it.
class ZQAnnotationManager {
public:
    ZQAnnotationManager();
    ~ZQAnnotationManager();

    QPointer<TPDFView> pdfView;
    int64_t activeAnnotCount = 1;
    bool isSearchMode = false;
    ZQAnnotSortType noteSortType = ZQAnnotSortType::page;
    // Every listable annotation of the document, in page order, whatever the filter.
    std::vector<std::shared_ptr<TPDFAnnotation>> documentAnnotations;
    std::vector<std::shared_ptr<ZQAnnotationInfoModel>> selectedInfoModels;
    std::vector<std::shared_ptr<ZQAnnotationPageModel>> allPageModes;
    std::vector<std::shared_ptr<ZQAnnotationInfoModel>> allInfoModels;
    std::vector<std::shared_ptr<ZQAnnotationPageModel>> searchAnnotPageModels;
    std::vector<std::shared_ptr<ZQAnnotationInfoModel>> searchAnnotInfoModels;

    // The kit types that make an annotation listable.
    static const QStringList& listedTypes();

    // Rebuilds the document's lists from the view's document, the stored filter and the order.
    void reloadData();
    // Rebuilds the search lists from the full list.
    void search(const QString& text);

    // Told on the main thread when page texts under markups, read in the background for the
    // search, have come in: searching again finds them.
    std::function<void()> markupTextsChanged;

    // The rebuild over a document directly; `reloadData` passes the view's.
    void reloadData(const std::shared_ptr<TPDFDocument>& document);

private:
    // The searched text of every row, read once for the rebuild's rows.
    void readRowTexts();

    std::shared_ptr<ZQAnnotationReplyIndex> m_replyIndex;
    std::shared_ptr<ZQMarkupTextCache> m_markupTexts;
    // The searched text of each row of the current rebuild, read once.
    QHash<const ZQAnnotationInfoModel*, QString> m_rowTexts;
};
