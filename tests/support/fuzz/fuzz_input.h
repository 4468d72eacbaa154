#pragma once
// What every fuzz target needs around its reader: the input taken apart into
// choices and pieces, and a real file for readers that only read files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace zvfuzz {

// The fuzzer's bytes, consumed from the front. Running out gives zeros and
// empty pieces, never an error, so every input is a valid case.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    uint8_t byte()
    {
        return m_pos < m_size ? m_data[m_pos++] : 0;
    }
    bool flag() { return byte() & 1; }
    // A piece up to the next `separator` (not included) or the end.
    QByteArray piece(char separator = '\n')
    {
        const size_t start = m_pos;
        while (m_pos < m_size && m_data[m_pos] != uint8_t(separator))
            ++m_pos;
        const QByteArray result(reinterpret_cast<const char *>(m_data + start), qsizetype(m_pos - start));
        if (m_pos < m_size)
            ++m_pos;
        return result;
    }
    QByteArray rest()
    {
        const QByteArray result(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(m_size - m_pos));
        m_pos = m_size;
        return result;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A folder of its own in memory-backed /dev/shm when there is one, so that
// the readers' writes and syncs cost little; removed when the process ends.
inline const QString &scratchFolder()
{
    static const QString folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        QString path = base + QStringLiteral("/zvfuzz-%1").arg(::getpid());
        QDir().mkpath(path);
        static QString toRemove = path;
        std::atexit([] { QDir(toRemove).removeRecursively(); });
        return path;
    }();
    return folder;
}

// A file of the scratch folder with exactly `bytes`, removed with the object.
class ScratchFile
{
public:
    ScratchFile(const QString &name, const QByteArray &bytes) : m_path(scratchFolder() + QLatin1Char('/') + name)
    {
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(m_path));
            std::abort();
        }
    }
    explicit ScratchFile(const QString &name) : m_path(scratchFolder() + QLatin1Char('/') + name) {}
    ~ScratchFile() { QFile::remove(m_path); }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// Strict UTF-8: no overlong forms, no surrogates, nothing cut off; a
// leading U+FEFF counts as a character.
inline bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// A broken promise of the reader: printed, then the process aborts so that
// libFuzzer keeps the input as a crash.
[[noreturn]] inline void fail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, qPrintable(detail));
    std::abort();
}

inline void check(bool condition, const char *what, const QString &detail = QString())
{
    if (!condition)
        fail(what, detail);
}

} // namespace zvfuzz
