#include "annotations/TPDFLineAnnotation.h"

#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"

void TPDFLineAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    TPDFAnnotation::initWithAnnotation(annotation);
    m_startPoint = QPointF();
    m_endPoint = QPointF();
    if (!annotation)
        return;
    _VTQ_POINT start, end;
    int found = 0;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] { found = annotation->GetLinePoint(&start, &end); });
    if (!found)
        return;
    m_startPoint = QPointF(start.x, start.y);
    m_endPoint = QPointF(end.x, end.y);
}
