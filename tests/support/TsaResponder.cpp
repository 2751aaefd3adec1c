/*
 * Serves time-stamp replies over loopback HTTP from one background thread. The constructor opens
 * the listener and starts the thread, which takes one client at a time, runs openssl on the posted
 * query and writes the result back. The stop flag and the answer counter are atomic because both
 * threads touch them; the listener and port are set before the thread starts and stay fixed until
 * it is joined.
 */
#include "support/TsaResponder.h"

#include "support/FixtureFolder.h"
#include "support/TestPki.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orlo::test {

namespace {

bool sendBytes(int fd, const std::string& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        // send may take only part of the bytes, so each round goes on from done. MSG_NOSIGNAL
        // turns a client that hung up into a false return instead of a SIGPIPE.
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

TsaResponder::TsaResponder()
{
    testPki();  // made before the first request needs it
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The zeroed port lets the kernel pick a free one, which getsockname reads back. On failure
    // m_listener stays -1, so running() is false and no thread starts.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0)
            close(fd);
        return;
    }
    m_listener = fd;
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { serve(); });
}

TsaResponder::~TsaResponder()
{
    m_stop = true;
    // Join before closing: serve() may still be polling m_listener.
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        close(m_listener);
}

void TsaResponder::serve()
{
    while (!m_stop) {
        pollfd waiting {m_listener, POLLIN, 0};
        // The 100 ms timeout bounds how long an idle loop takes to notice m_stop.
        if (poll(&waiting, 1, 100) <= 0)
            continue;
        const int client = accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        timeval limit {10, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        answer(client);
        close(client);
    }
}

void TsaResponder::answer(int client)
{
    std::string request;
    size_t headerEnd = std::string::npos;
    size_t bodyLength = 0;
    char buf[4096];
    for (ssize_t n; (n = recv(client, buf, sizeof buf, 0)) > 0;) {
        request.append(buf, static_cast<size_t>(n));
        if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
            const size_t at = request.find("Content-Length: ");
            // 16 is the length of "Content-Length: ". Without that header, at is npos, which is
            // not below headerEnd, so the body counts as empty.
            bodyLength = at < headerEnd ? std::strtoul(request.c_str() + at + 16, nullptr, 10) : 0;
        }
        // With headerEnd 100 and a 50-byte body, reading stops at 154 bytes, the blank line's 4
        // included.
        if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + bodyLength)
            break;
    }
    if (headerEnd == std::string::npos)
        return;
    const std::filesystem::path folder = testPki();
    // The port keeps responders that share the folder from overwriting each other's files.
    const std::string tag = std::to_string(m_port) + "-" + std::to_string(m_answered.load());
    const std::filesystem::path query = folder / ("query-" + tag + ".tsq");
    const std::filesystem::path reply = folder / ("reply-" + tag + ".tsr");
    std::ofstream(query, std::ios::binary) << request.substr(headerEnd + 4, bodyLength);
    const ToolResult made = runTool({"openssl", "ts", "-reply", "-config", (folder / "tsa.cnf").string(), "-queryfile",
                                     query.string(), "-out", reply.string()});
    std::stringstream body;
    body << std::ifstream(reply, std::ios::binary).rdbuf();
    const std::string bytes = made.exitCode == 0 ? body.str() : std::string();
    // A test that finds no token then says why the server had none to give.
    if (bytes.empty())
        std::fprintf(stderr, "TsaResponder: openssl ts -reply gave %d: %s\n", made.exitCode, made.output.c_str());
    std::error_code ignored;
    std::filesystem::remove(query, ignored);
    std::filesystem::remove(reply, ignored);
    const std::string head = bytes.empty() ? "HTTP/1.0 500 Failed\r\n\r\n"
                                           : "HTTP/1.0 200 OK\r\nContent-Type: application/timestamp-reply\r\n"
                                             "Content-Length: " + std::to_string(bytes.size()) + "\r\n\r\n";
    if (sendBytes(client, head + bytes))
        ++m_answered;
}

}  // namespace orlo::test
