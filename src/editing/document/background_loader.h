#pragma once
// Loading a big file on a worker thread: reading, the encoding pass and
// decoding run there; the text comes out in blocks that the owner's thread
// takes and puts into its editor when it has time between other events.
//
// Invariants:
// - The worker touches no widget and no editor; it only fills a short queue
//   (so a slow taker holds at most a few blocks in memory) and reports.
// - Once cancel() has returned, the worker stops at the next block and the
//   result is a cancelled load; the destructor cancels and waits for it.
// - progressed() comes on the owner's thread; a block is taken there.

#include "document_file.h"

#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <memory>
#include <optional>

namespace zv {

class BackgroundLoader : public QObject
{
    Q_OBJECT
public:
    BackgroundLoader(const DocumentSettings &settings, const QString &fileName, QObject *parent = nullptr);
    ~BackgroundLoader() override;

    void start();
    void cancel();

    // The text's whole size once the first pass knows it, else -1.
    qint64 textSize() const;
    // The next block of text, when one is ready.
    std::optional<QByteArray> takeBlock();
    bool hasBlock() const;
    // The worker has ended and every block has been taken.
    bool ended() const;
    // After ended(): how the load went, and the document bound to the file.
    const LoadResult &result() const { return m_result; }
    DocumentFile &document() { return m_document; }

signals:
    // A block is ready, the size is known, or the worker has ended.
    void progressed();

private:
    class QueueSink;
    void run();

    DocumentFile m_document;
    QString m_fileName;
    LoadResult m_result;
    std::unique_ptr<QThread> m_thread;

    mutable QMutex m_mutex;
    QWaitCondition m_taken;
    std::deque<QByteArray> m_blocks;
    qint64 m_size = -1;
    bool m_cancelled = false;
    bool m_workerDone = false;
};

} // namespace zv
