#pragma once
// TFindFile: walks folder trees and reports every entry that passes the
// criteria, on the calling thread or on a worker thread of its own.
//
// Events always run on the thread that owns the engine (the one that
// created it, normally the UI thread). With Threaded, the worker queues
// file matches for that thread without waiting and waits only for the
// answer of OnFolderChange, so a handler may touch widgets. OnSearchBegin
// fires inside Execute; OnSearchFinish fires from the owner's event loop
// after the worker has ended, also after Abort, with Aborted() telling the
// two apart. Destroying a running engine aborts and waits for the worker;
// OnSearchFinish is then not fired. An engine must not be destroyed from
// inside one of its own handlers (use deleteLater).
#include "find_criteria.h"
#include "find_walker.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zv::findfiles {

class TFindFile : public QObject {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TFindFile &sender)>;
    using TFolderChangeEvent = std::function<void(TFindFile &sender, const QString &folder, TFolderIgnore &ignore)>;
    using TFileMatchEvent = std::function<void(TFindFile &sender, const TFileDetails &fileInfo)>;

    explicit TFindFile(QObject *owner = nullptr);
    ~TFindFile() override;

    TSearchCriteria &Criteria() { return criteria_; }
    const TSearchCriteria &Criteria() const { return criteria_; }
    void SetCriteria(const TSearchCriteria &value) { criteria_.Assign(value); }

    bool Threaded() const { return threaded_; }
    void SetThreaded(bool value) { threaded_ = value; }
    QThread::Priority ThreadPriority() const { return priority_; }
    void SetThreadPriority(QThread::Priority value) { priority_ = value; }

    TNotifyEvent OnSearchBegin;
    TNotifyEvent OnSearchFinish;
    TFolderChangeEvent OnFolderChange;
    TFileMatchEvent OnFileMatch;

    bool Busy() const { return busy_; }
    bool Aborted() const { return aborted_.load(); }
    quint16 CurrentLevel() const { return currentLevel_.load(); }
    // Why the last search on the worker ended early (empty when it did not).
    const QString &LastError() const { return lastError_; }

    // Ignored while Busy. Without Threaded returns when the search is over
    // (an exception from the walk propagates after the end step).
    void Execute();
    // While Busy: the walk stops before the next directory entry.
    void Abort();

    // Read-block size of the content test; tests shrink it.
    void SetBlockSize(std::size_t bytes) { blockSize_ = bytes; }

protected:
    virtual void NotifySearchBegin();
    virtual void NotifySearchFinish();
    virtual TFolderIgnore NotifyFolderChange(const QString &folder);
    virtual void NotifyFileMatch(const TFileDetails &details);

private:
    class DirectSink;
    class QueueSink;
    struct PendingEvent {
        bool folderChange = false;
        QString folder;
        TFileDetails details;
    };

    void BeginSearch();
    void EndSearch();
    void runWalk(WalkSink &sink);
    void workerFinished();
    void drainQueue();

    TSearchCriteria criteria_;
    bool threaded_ = false;
    QThread::Priority priority_ = QThread::NormalPriority;
    bool busy_ = false;
    bool destroying_ = false;
    std::atomic<bool> aborted_{false};
    std::atomic<quint16> currentLevel_{0};
    std::unique_ptr<TSearchCriteria> activeCriteria_;
    std::unique_ptr<QThread> searchThread_;
    std::unique_ptr<QueueSink> queueSink_;
    QString lastError_;
    std::size_t blockSize_ = 0;

    // Hand-over from the worker; guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable answered_;
    std::vector<PendingEvent> queue_;
    bool wakePosted_ = false;
    bool answerReady_ = false;
    TFolderIgnore answer_ = TFolderIgnore::fiNone;
};

} // namespace zv::findfiles
