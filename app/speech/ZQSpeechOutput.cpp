/*
 * Plays samples on the system's default output through a Qt audio sink in push mode: start() opens
 * a device and write() feeds it. The device pointer doubles as the open flag, so before start()
 * and after stop() the queries answer 0, and suspend() and resume() do nothing. The sink itself
 * outlives stop() and serves the next speech of the same format.
 */
#include "speech/ZQSpeechOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace {

class AudioDeviceOutput final : public ZQSpeechOutput {
public:
    bool start(const QAudioFormat& format) override
    {
        if (!m_sink || m_sink->format() != format) {
            // The old sink goes before a new one is made, so a failure below leaves none and the
            // next start() tries afresh.
            m_sink.reset();
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            if (device.isNull() || !device.isFormatSupported(format))
                return false;
            m_sink = std::make_unique<QAudioSink>(device, format);
        }
        m_device = m_sink->start();
        // A sound server that cannot be reached leaves the sink stopped with an error, and a
        // line on stderr alone.
        if (m_device && isFailure(m_sink->error()))
            stop();
        return m_device != nullptr;
    }
    bool failed() const override { return m_device && isFailure(m_sink->error()); }
    qint64 bytesFree() const override { return m_device ? m_sink->bytesFree() : 0; }
    qint64 write(const char* data, qint64 size) override { return m_device ? m_device->write(data, size) : 0; }
    qint64 playedUSecs() const override { return m_device ? m_sink->processedUSecs() : 0; }
    void suspend() override
    {
        if (m_device)
            m_sink->suspend();
    }
    void resume() override
    {
        if (m_device)
            m_sink->resume();
    }
    void stop() override
    {
        if (m_sink)
            m_sink->stop();
        // The device belongs to the sink, which invalidates it on stopping, so the pointer is
        // dropped and not deleted.
        m_device = nullptr;
    }
    ~AudioDeviceOutput() override { stop(); }

private:
    // An underrun only says that the samples ran out for a moment.
    static bool isFailure(QAudio::Error error) { return error != QAudio::NoError && error != QAudio::UnderrunError; }

    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_device = nullptr;
};

}  // namespace

std::unique_ptr<ZQSpeechOutput> ZQSpeechOutput::defaultAudioOutput()
{
    return std::make_unique<AudioDeviceOutput>();
}
