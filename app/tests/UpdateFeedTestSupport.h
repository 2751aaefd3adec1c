#pragma once

// An update feed served from the loopback address, for the tests of the update check.

#include "support/LoopbackHttpServer.h"

#include <QByteArray>

namespace updatetest {

inline QByteArray feedWith(const QByteArray& items)
{
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><title>OrloPDF</title>" +
           items + "</channel></rss>";
}

// The feed as the update server sends it.
inline orlotest::HttpAnswer feedAnswer(const QByteArray& body)
{
    return {200, "application/xml", body};
}

}  // namespace updatetest
