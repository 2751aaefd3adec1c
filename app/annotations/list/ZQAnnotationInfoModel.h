#pragma once

#include <QString>

#include <memory>
#include <vector>

class TPDFAnnotation;
class ZQAnnotationReplyIndex;
class ZQAnnotationReplyModel;

// The model of one row of the annotation list: its annotation and view state, its reply rows
// and the height the row needs for that state.
class ZQAnnotationInfoModel {
public:
    bool isExpand = false;
    bool isAddReplyEditing = false;
    bool isContentEditing = false;
    double editingContentHeight = 0;
    bool isSelected = false;
    std::shared_ptr<TPDFAnnotation> annotation;
    std::vector<std::shared_ptr<ZQAnnotationReplyModel>> replyAnnotationModels;
    double contentStringHeight = 0;
    double addReplyViewHeight = 0;
    double addReplyContentHeight = 44;
    double viewWidth = 232;
    int64_t listSelectedCount = 0;
    // The replies as the list's rebuild read them; without one the kit is asked each time.
    std::shared_ptr<ZQAnnotationReplyIndex> replyIndex;

    // One reply row per plain reply, in reply order, each with its height.
    void reloadReplyAnnotationModels();
    // Takes the view state of the row this one replaces, made for the same annotation: open or
    // closed, selected, the reply field and the note's editor with their heights.
    void keepViewStateOf(const ZQAnnotationInfoModel& earlier);
    // The row's height; also measures `contentStringHeight`. The editor's height is used as the
    // row view set it, never lowered here: the editor would shrink at every layout.
    double calculateItemHeight();
    // The same for the text the row shows, read by the caller: a layout pass over a long list
    // reads every row's text in one engine task.
    double calculateItemHeight(const QString& shownText);

private:
    bool hasReviewState() const;
    // The last text measured and the width it was measured at: a layout pass over a long list
    // measures only the rows whose text or width changed.
    QString m_measuredText;
    double m_measuredWidth = -1;
};
