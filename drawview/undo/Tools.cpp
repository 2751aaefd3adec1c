#include "undo/Tools.h"

#include <QDateTime>

#include <cstdlib>
#include <cstring>

namespace zqdraw {

namespace {
QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}
}  // namespace

QString Tools::dateString()
{
    // "hh" with "AP" absent is the 24-hour clock in Qt; the names only need to be distinct and
    // ordered within a session.
    const QString first = stamp();
    while (stamp() == first) {
    }
    return stamp();
}

long Tools::randInteger()
{
    return std::rand();
}

long Tools::randValueBegin(long begin, long end)
{
    if (begin == end)
        return end;
    const long span = end > begin ? end - begin : begin - end;
    return begin + std::rand() % span;
}

int Tools::compareStrings(const QString& a, const QString& b)
{
    return std::strcmp(a.toUtf8().constData(), b.toUtf8().constData());
}

}  // namespace zqdraw
