#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A named pipe where a statement or the settings file is expected.
inline bool legeFifoAn(const QString &pfad) { return mkfifo(QFile::encodeName(pfad).constData(), 0600) == 0; }

// Keeps a test from hanging when the code under test opens a FIFO after all:
// should the guarded scope outlast a generous while, a writer comes and goes,
// so the reader sees the pipe's end and the test fails on its checks instead
// of waiting forever. A passing test never waits for it.
class FifoWaechter
{
public:
    explicit FifoWaechter(const QString &fifo)
        : m_fifo(QFile::encodeName(fifo))
        , m_faden([this] {
            std::unique_lock sperre(m_mutex);
            if (m_signal.wait_for(sperre, std::chrono::seconds(60), [this] { return m_fertig; }))
                return;
            const int fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        })
    {
    }
    ~FifoWaechter()
    {
        {
            const std::lock_guard sperre(m_mutex);
            m_fertig = true;
        }
        m_signal.notify_one();
        m_faden.join();
    }
    FifoWaechter(const FifoWaechter &) = delete;
    FifoWaechter &operator=(const FifoWaechter &) = delete;

private:
    const QByteArray m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_fertig = false;
    std::thread m_faden;
};
