#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace orlo::test {

// A time-stamp server on 127.0.0.1 for as long as the object lives: each HTTP POST body is
// answered by `openssl ts -reply` with the test authority's TSA key (tsa.pem under testPki()).
class TsaResponder {
public:
    TsaResponder();
    ~TsaResponder();
    TsaResponder(const TsaResponder&) = delete;
    TsaResponder& operator=(const TsaResponder&) = delete;

    bool running() const { return m_listener >= 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/tsa"; }
    int answered() const { return m_answered; }

private:
    void serve();
    void answer(int client);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop {false};
    std::atomic<int> m_answered {0};
    std::thread m_thread;
};

}  // namespace orlo::test
