/*
 * Runs a FolderWalker over a private copy of the criteria and hands its events to the handlers.
 * Execute encloses the walk between BeginSearch and EndSearch. Without Threaded, DirectSink calls
 * the handlers in place. With it, QueueSink fills queue_ under mutex_, and a posted drainQueue
 * empties it on the owner's thread and sends back the folder answers. The worker's last act is to
 * post workerFinished, which joins the thread and ends the search.
 */
#include "DAFindFile.h"

#include <QMetaObject>

#include <exception>

namespace zv::findfiles {

// Events straight to the handlers: the walk runs on the owner's thread.
class TFindFile::DirectSink : public WalkSink {
public:
    explicit DirectSink(TFindFile &engine) : engine_(engine) {}
    bool WantsFolderChange() const override { return true; }
    TFolderIgnore FolderChange(const QString &folder) override
    {
        return engine_.aborted_ ? TFolderIgnore::fiNone : engine_.NotifyFolderChange(folder);
    }
    bool WantsFileMatch() const override { return true; }
    void FileMatch(TFileDetails &&details) override
    {
        if (!engine_.aborted_)
            engine_.NotifyFileMatch(details);
    }

private:
    TFindFile &engine_;
};

// Events queued for the owner's thread. A match is queued without waiting;
// a folder change waits for its answer (or for Abort).
class TFindFile::QueueSink : public WalkSink {
public:
    QueueSink(TFindFile &engine, bool wantsFolders, bool wantsFiles)
        : engine_(engine), wantsFolders_(wantsFolders), wantsFiles_(wantsFiles)
    {
    }
    bool WantsFolderChange() const override { return wantsFolders_; }
    TFolderIgnore FolderChange(const QString &folder) override
    {
        std::unique_lock lock(engine_.mutex_);
        // Cleared under the same lock that queues the event, so the answer to the previous folder
        // cannot pass for this one.
        engine_.answerReady_ = false;
        enqueue(PendingEvent{true, folder, {}});
        engine_.answered_.wait(lock, [this] { return engine_.answerReady_ || engine_.aborted_.load(); });
        return engine_.answerReady_ ? engine_.answer_ : TFolderIgnore::fiNone;
    }
    bool WantsFileMatch() const override { return wantsFiles_; }
    void FileMatch(TFileDetails &&details) override
    {
        std::lock_guard lock(engine_.mutex_);
        enqueue(PendingEvent{false, QString(), std::move(details)});
    }

private:
    // Caller holds the mutex. One wake-up per batch: the owner's thread
    // takes everything queued until then.
    void enqueue(PendingEvent &&event)
    {
        engine_.queue_.push_back(std::move(event));
        // drainQueue clears the flag in the same locked step that takes the queue, so an event
        // queued after that posts a new wake-up.
        if (!engine_.wakePosted_) {
            engine_.wakePosted_ = true;
            QMetaObject::invokeMethod(&engine_, [e = &engine_] { e->drainQueue(); }, Qt::QueuedConnection);
        }
    }

    TFindFile &engine_;
    bool wantsFolders_;
    bool wantsFiles_;
};

TFindFile::TFindFile(QObject *owner)
    : QObject(owner)
{
}

TFindFile::~TFindFile()
{
    destroying_ = true;
    if (searchThread_) {
        // Wakes a worker that waits for a folder answer. This thread is about to block in wait()
        // and could not drain the queue for it.
        Abort();
        searchThread_->wait();
        searchThread_.reset();
    }
    // Queued wake-ups and the completion call die with this object.
}

void TFindFile::Execute()
{
    if (busy_)
        return;
    BeginSearch();
    if (!threaded_) {
        DirectSink sink(*this);
        try {
            runWalk(sink);
        } catch (...) {
            EndSearch();
            throw;
        }
        EndSearch();
        return;
    }
    try {
        // The sink notes now which handlers are set, so the worker need not read the handler
        // members.
        queueSink_ = std::make_unique<QueueSink>(*this, bool(OnFolderChange), bool(OnFileMatch));
        searchThread_.reset(QThread::create([this] {
            try {
                runWalk(*queueSink_);
            } catch (const std::exception &e) {
                lastError_ = QString::fromLocal8Bit(e.what());
            } catch (...) {
                lastError_ = QStringLiteral("Unbekannter Fehler bei der Dateisuche");
            }
            // Posted after the walk's own wake-ups, and after lastError_ is written.
            QMetaObject::invokeMethod(this, [this] { workerFinished(); }, Qt::QueuedConnection);
        }));
        searchThread_->start(priority_);
    } catch (...) {
        searchThread_.reset();
        EndSearch();
        throw;
    }
}

void TFindFile::Abort()
{
    if (!busy_)
        return;
    {
        // aborted_ is atomic, yet set under the mutex: otherwise it could change between the
        // waiter's test and its sleep, and the notification would be lost.
        std::lock_guard lock(mutex_);
        aborted_ = true;
    }
    answered_.notify_all();
}

void TFindFile::BeginSearch()
{
    busy_ = true;
    aborted_ = false;
    lastError_.clear();
    // A copy, so that changes a handler makes through Criteria() wait for the next search.
    activeCriteria_ = std::make_unique<TSearchCriteria>(criteria_);
    NotifySearchBegin();
}

void TFindFile::EndSearch()
{
    activeCriteria_.reset();
    queueSink_.reset();
    // Cleared before the notification, so OnSearchFinish may call Execute again.
    busy_ = false;
    if (!destroying_)
        NotifySearchFinish();
}

void TFindFile::runWalk(WalkSink &sink)
{
    FolderWalker walker(*activeCriteria_, sink, aborted_, currentLevel_);
    if (blockSize_ != 0)
        walker.SetBlockSize(blockSize_);
    walker.Run();
}

void TFindFile::workerFinished()
{
    if (searchThread_) {
        // The call can arrive while the thread is still winding down, and a QThread must not be
        // destroyed while it runs.
        searchThread_->wait();
        searchThread_.reset();
    }
    drainQueue();
    EndSearch();
}

void TFindFile::drainQueue()
{
    std::vector<PendingEvent> events;
    {
        std::lock_guard lock(mutex_);
        // Taking the batch out lets the handlers run without the mutex: the worker can go on
        // queueing, and a handler can call Abort, which locks it.
        events.swap(queue_);
        wakePosted_ = false;
    }
    for (PendingEvent &event : events) {
        if (event.folderChange) {
            const TFolderIgnore answer = aborted_ ? TFolderIgnore::fiNone : NotifyFolderChange(event.folder);
            {
                std::lock_guard lock(mutex_);
                answer_ = answer;
                answerReady_ = true;
            }
            answered_.notify_all();
        } else if (!aborted_) {
            NotifyFileMatch(event.details);
        }
    }
}

void TFindFile::NotifySearchBegin()
{
    if (OnSearchBegin)
        OnSearchBegin(*this);
}

void TFindFile::NotifySearchFinish()
{
    if (OnSearchFinish)
        OnSearchFinish(*this);
}

TFolderIgnore TFindFile::NotifyFolderChange(const QString &folder)
{
    TFolderIgnore ignore = TFolderIgnore::fiNone;
    if (OnFolderChange && !aborted_)
        OnFolderChange(*this, folder, ignore);
    return ignore;
}

void TFindFile::NotifyFileMatch(const TFileDetails &details)
{
    if (OnFileMatch && !aborted_)
        OnFileMatch(*this, details);
}

} // namespace zv::findfiles
