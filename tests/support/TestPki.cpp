#include "support/TestPki.h"

#include "support/FixtureFolder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace orlo::test {

namespace {

struct PkiFolder {
    std::filesystem::path path;
    PkiFolder()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "orlo-pki-XXXXXX").string();
        if (mkdtemp(templ.data()) == nullptr)
            throw std::runtime_error("cannot make the PKI folder");
        path = templ;
        const ToolResult made = runTool({"sh", ORLO_TEST_SUPPORT_DIR "/make-test-pki.sh", path.string()});
        if (made.exitCode != 0)
            throw std::runtime_error("make-test-pki.sh failed: " + made.output);
    }
    ~PkiFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

int g_exchanges = 0;

int connectLoopback(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A test waits ten seconds at most for an answer.
    timeval limit {10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const std::string& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

const std::filesystem::path& testPki()
{
    static PkiFolder folder;
    return folder.path;
}

std::filesystem::path pkiFile(const std::string& name) { return testPki() / name; }

std::string nssDatabaseWithSigner(const std::filesystem::path& folder)
{
    const std::string p12 = (folder / "nss-id.p12").string();
    const ToolResult exported = runTool({"openssl", "pkcs12", "-export", "-inkey", pkiFile("good.key").string(), "-in",
                                         pkiFile("good.pem").string(), "-certfile", pkiFile("chain.pem").string(),
                                         "-name", "signer", "-passout", "pass:pw", "-out", p12});
    std::error_code ignored;
    std::filesystem::create_directory(folder / "nss", ignored);
    const std::string db = "sql:" + (folder / "nss").string();
    if (exported.exitCode != 0 || runTool({"certutil", "-N", "-d", db, "--empty-password"}).exitCode != 0 ||
        runTool({"pk12util", "-i", p12, "-d", db, "-W", "pw"}).exitCode != 0)
        return {};
    return db;
}

int freeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

OcspResponder::OcspResponder(const std::vector<std::string>& options, int requests)
{
    m_port = freeLoopbackPort();
    std::vector<std::string> argv = {"openssl", "ocsp", "-port", std::to_string(m_port),
                                     "-nrequest", std::to_string(requests)};
    argv.insert(argv.end(), options.begin(), options.end());
    int out[2];
    if (pipe(out) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        if (chdir(testPki().c_str()) != 0)
            _exit(127);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    m_output = out[0];
    // The responder says when it listens; a probing connection would upset its request loop.
    std::string said;
    char buf[256];
    for (ssize_t n; m_pid > 0 && (n = read(m_output, buf, sizeof buf)) > 0;) {
        said.append(buf, static_cast<size_t>(n));
        if (said.find("waiting for OCSP client connections") != std::string::npos) {
            m_ready = true;
            break;
        }
    }
}

OcspResponder::~OcspResponder()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_output >= 0)
        close(m_output);
}

unsigned char* loopbackHttpSend(const unsigned char* body, const char* contentType, int method, long bodyLength,
                                long* responseLength, const char* url)
{
    if (responseLength != nullptr)
        *responseLength = 0;
    if (url == nullptr)
        return nullptr;
    static const char prefix[] = "http://127.0.0.1:";
    if (std::strncmp(url, prefix, sizeof prefix - 1) != 0)
        return nullptr;
    const char* portText = url + sizeof prefix - 1;
    char* end = nullptr;
    const long port = std::strtol(portText, &end, 10);
    if (port <= 0 || port > 65535)
        return nullptr;
    const std::string path = (*end == '/') ? std::string(end) : std::string("/");
    ++g_exchanges;
    const int fd = connectLoopback(static_cast<int>(port));
    if (fd < 0) {
        std::fprintf(stderr, "loopbackHttpSend: no connection to %s: %s\n", url, std::strerror(errno));
        return nullptr;
    }
    std::string request = (method == 0 ? "POST " : "GET ") + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n";
    if (method == 0) {
        request += "Content-Type: " + std::string(contentType != nullptr ? contentType : "application/octet-stream") +
                   "\r\nContent-Length: " + std::to_string(bodyLength) + "\r\n\r\n";
        request.append(reinterpret_cast<const char*>(body), static_cast<size_t>(bodyLength));
    } else {
        request += "\r\n";
    }
    std::string answer;
    if (sendAll(fd, request)) {
        char buf[4096];
        for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;)
            answer.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    const size_t headerEnd = answer.find("\r\n\r\n");
    if (headerEnd == std::string::npos || (answer.compare(0, 12, "HTTP/1.0 200") != 0 &&
                                               answer.compare(0, 12, "HTTP/1.1 200") != 0)) {
        std::fprintf(stderr, "loopbackHttpSend: %s answered %zu bytes: %.40s\n", url, answer.size(), answer.c_str());
        return nullptr;
    }
    const std::string bodyBytes = answer.substr(headerEnd + 4);
    auto* out = static_cast<unsigned char*>(std::malloc(bodyBytes.size() + 1));
    if (out == nullptr)
        return nullptr;
    std::memcpy(out, bodyBytes.data(), bodyBytes.size());
    if (responseLength != nullptr)
        *responseLength = static_cast<long>(bodyBytes.size());
    return out;
}

int loopbackHttpExchanges() { return g_exchanges; }

}  // namespace orlo::test
