#include "zp_scriptrun.h"

#include "text_codec.h"
#include "zp_class.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace {

// The break the editor types for Enter, which is its document's own.
zv::LineBreakFormat typedLineBreak(const QsciScintilla &editor)
{
    switch (editor.eolMode()) {
    case QsciScintilla::EolWindows:
        return zv::LineBreakFormat::Dos;
    case QsciScintilla::EolMac:
        return zv::LineBreakFormat::Mac;
    default:
        return zv::LineBreakFormat::Unix;
    }
}

// Stack of the worker: the engine stops recursion at RunLimits::maxStackBytes,
// which must stay well inside it on every platform (Windows threads get 1 MB
// by default).
constexpr uint kWorkerStackBytes = 32u << 20;

// The engine's host on the worker thread: each call waits for the GUI thread.
class TQueuedHost : public zvpascal::ScriptHost
{
public:
    explicit TQueuedHost(TScriptRun &run) : m_run(run) {}
    QString GetBuffer() override
    {
        QString result;
        QMetaObject::invokeMethod(&m_run, [&] { result = m_run.GetBuffer(); }, Qt::BlockingQueuedConnection);
        return result;
    }
    void SetBuffer(const QString &buffer) override
    {
        QMetaObject::invokeMethod(&m_run, [&] { m_run.SetBuffer(buffer); }, Qt::BlockingQueuedConnection);
    }
    void NewTab() override
    {
        QMetaObject::invokeMethod(&m_run, [&] { m_run.NewTab(); }, Qt::BlockingQueuedConnection);
    }

private:
    TScriptRun &m_run;
};

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

} // namespace

TScriptRun::TScriptRun(IScriptTarget &target, QWidget *window, QObject *parent)
    : QObject(parent), FTarget(target), FWindow(window)
{
}

TScriptRun::~TScriptRun()
{
    // Run() does not return before its worker has ended, so nothing runs here.
    qApp->removeEventFilter(this);
}

zvpascal::RunResult TScriptRun::Run(const QString &source)
{
    zvpascal::RunResult result;
    if (FRunning)
        return result;
    FRunning = true;
    FCloseAfterRun = false;
    qApp->installEventFilter(this);

    TQueuedHost host(*this);
    std::unique_ptr<QThread> worker(QThread::create([&] { result = FEngine.run(source, host); }));
    worker->setStackSize(kWorkerStackBytes);
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();

    qApp->removeEventFilter(this);
    endUndoSteps();
    FRunning = false;
    if (FCloseAfterRun && FWindow)
        QTimer::singleShot(0, FWindow.data(), &QWidget::close);
    return result;
}

void TScriptRun::Abort()
{
    FEngine.requestAbort();
}

QString TScriptRun::GetBuffer()
{
    TZevrinSynEdit *editor = FTarget.ScriptEditor();
    if (!editor)
        return QString();
    return QString::fromUtf8(editor->hasSelectedText() ? editor->selectedBytes() : editor->textBytes());
}

void TScriptRun::SetBuffer(const QString &buffer)
{
    TZevrinSynEdit *editor = FTarget.ScriptEditor();
    // A read-only compare pane keeps its text.
    if (!editor || editor->isReadOnly())
        return;
    bool open = false;
    for (const QPointer<QsciScintilla> &e : std::as_const(FUndoOpen))
        open = open || e == editor;
    if (!open) {
        editor->beginUndoAction();
        FUndoOpen.append(editor);
    }
    // Scripts build lines with CR LF (sLineBreak, TStringList.Text); the
    // document keeps one kind of break.
    const QByteArray utf8 = zv::normaliseLineBreaks(buffer.toUtf8(), typedLineBreak(*editor));
    if (editor->hasSelectedText())
        editor->replaceSelectionBytes(utf8);
    else
        editor->replaceRangeBytes(0, editor->byteLength(), utf8);
}

void TScriptRun::NewTab()
{
    FTarget.ScriptNewTab();
}

void TScriptRun::endUndoSteps()
{
    for (const QPointer<QsciScintilla> &editor : std::as_const(FUndoOpen))
        if (editor)
            editor->endUndoAction();
    FUndoOpen.clear();
}

bool TScriptRun::eventFilter(QObject *watched, QEvent *event)
{
    if (!FRunning || FAsking)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Close && watched == FWindow) {
        event->ignore();
        FAsking = true;
        const bool stop = !confirmStopForClose || confirmStopForClose();
        FAsking = false;
        if (stop) {
            FCloseAfterRun = true;
            Abort();
        }
        return true;
    }
    if (!isUserInput(event->type()))
        return QObject::eventFilter(watched, event);
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (key && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        Abort();
    // An accepted override keeps every shortcut from firing; the key press
    // that follows is swallowed here as well.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return true;
}
