#pragma once

#include <QtGlobal>

#include <memory>

class QAudioFormat;

// Where a speech is heard: it takes the rendered samples as fast as it plays them and says how
// much of them has been played, which is what the words reported follow.
class ZQSpeechOutput {
public:
    // The system's default audio output.
    static std::unique_ptr<ZQSpeechOutput> defaultAudioOutput();

    virtual ~ZQSpeechOutput() = default;
    // Opens the output for samples of `format`, from nothing played; false when nothing would be
    // heard (no output, or one that cannot play the format).
    virtual bool start(const QAudioFormat& format) = 0;
    // How many bytes the output takes now.
    virtual qint64 bytesFree() const = 0;
    // Takes up to `size` bytes; answers how many it took.
    virtual qint64 write(const char* data, qint64 size) = 0;
    // How long the samples played since start() last, pauses left out, would take to hear.
    virtual qint64 playedUSecs() const = 0;
    // The output stopped by itself while open (its device went away or refused the samples):
    // nothing more is heard, and no more is played.
    virtual bool failed() const { return false; }
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
};
