/*
 * Loads a document on a worker thread and passes its text to the owner through a bounded queue.
 * LoadFile pushes blocks into QueueSink, which stores them under m_mutex and emits progressed();
 * takeBlock() removes one and wakes the worker that waits for room. The result may be read only
 * once ended() is true.
 */
#include "background_loader.h"

namespace zv {

namespace {
// Blocks read ahead of the taker: enough to keep both threads busy.
constexpr std::size_t kQueuedBlocks = 1;
} // namespace

class BackgroundLoader::QueueSink : public TextSink
{
public:
    explicit QueueSink(BackgroundLoader &owner) : m_owner(owner) {}
    bool goOn() override
    {
        const QMutexLocker lock(&m_owner.m_mutex);
        return !m_owner.m_cancelled;
    }
    bool begin(qint64 size) override
    {
        {
            const QMutexLocker lock(&m_owner.m_mutex);
            if (m_owner.m_cancelled)
                return false;
            m_owner.m_size = size;
        }
        emit m_owner.progressed();
        return true;
    }
    bool append(QByteArrayView utf8) override
    {
        QByteArray block = utf8.toByteArray();
        {
            QMutexLocker lock(&m_owner.m_mutex);
            // The wait releases m_mutex so that takeBlock() can get in. Without the cancel flag in
            // the condition, a worker facing a full queue would never leave.
            while (m_owner.m_blocks.size() >= kQueuedBlocks && !m_owner.m_cancelled)
                m_owner.m_taken.wait(&m_owner.m_mutex);
            if (m_owner.m_cancelled)
                return false;
            m_owner.m_blocks.push_back(std::move(block));
        }
        // Emitted after the lock is gone: a directly connected slot may call takeBlock(), which
        // locks the same mutex.
        emit m_owner.progressed();
        return true;
    }

private:
    BackgroundLoader &m_owner;
};

BackgroundLoader::BackgroundLoader(const DocumentSettings &settings, const QString &fileName, QObject *parent)
    : QObject(parent), m_document(settings), m_fileName(fileName)
{
}

BackgroundLoader::~BackgroundLoader()
{
    // A worker waiting for room would otherwise keep wait() from returning. m_thread is null when
    // start() was never called.
    cancel();
    if (m_thread)
        m_thread->wait();
}

void BackgroundLoader::start()
{
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->start();
}

void BackgroundLoader::run()
{
    QueueSink sink(*this);
    LoadResult result = m_document.LoadFile(m_fileName, sink);
    {
        // Result and flag change under one lock, so whoever sees the flag also sees the finished
        // result.
        const QMutexLocker lock(&m_mutex);
        m_result = std::move(result);
        m_workerDone = true;
    }
    emit progressed();
}

void BackgroundLoader::cancel()
{
    const QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    m_taken.wakeAll();
}

qint64 BackgroundLoader::textSize() const
{
    const QMutexLocker lock(&m_mutex);
    return m_size;
}

std::optional<QByteArray> BackgroundLoader::takeBlock()
{
    const QMutexLocker lock(&m_mutex);
    if (m_blocks.empty())
        return std::nullopt;
    QByteArray block = std::move(m_blocks.front());
    m_blocks.pop_front();
    m_taken.wakeAll();
    return block;
}

bool BackgroundLoader::hasBlock() const
{
    const QMutexLocker lock(&m_mutex);
    return !m_blocks.empty();
}

bool BackgroundLoader::ended() const
{
    const QMutexLocker lock(&m_mutex);
    // The worker can be done while its last block is still queued, so both are needed.
    return m_workerDone && m_blocks.empty();
}

} // namespace zv
