// Replace all of a frequent word in a large text through the one-pass
// replace of the text logic: the matches are found in the editor's UTF-8
// form and the new text of the whole stretch is built once. Then the same
// through the real command in a main window (offscreen): the replace dialog
// answered with "&Alles ersetzen", one replacement in the editor, one undo
// step; and the extended search listing every match of the word.
//
// Usage: bench_replace [size_mb=100] [matches=1000000]
// The input is written to a temporary folder, read back and deleted at the
// end. `sed` on the same file is run as a reference when it is installed.

#include "replace_all.h"
#include "search_results.h"

#include "zl_modal.h"
#include "zp_class.h"
#include "zp_filecmds.h"
#include "zp_main.h"
#include "zp_searchcmds.h"
#include "zp_syn.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTableView>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// C++-like lines; every `stride`-th line holds the word once, in changing case.
QByteArray makeText(qint64 size, qint64 matches)
{
    static const char *const kLines[] = {
        "    for (int index = 0; index < count; ++index) total += values[index];\n",
        "    // Accumulate the totals of every row before the columns are printed.\n",
        "    if (result.isEmpty()) return defaultValue; else return result.front();\n",
    };
    QByteArray text;
    text.reserve(size + 256);
    const qint64 approxLine = 72;
    const qint64 lines = size / approxLine;
    const qint64 stride = qMax<qint64>(1, lines / qMax<qint64>(1, matches));
    qint64 written = 0;
    for (qint64 i = 0; text.size() < size; ++i) {
        if (i % stride == 0 && written < matches) {
            text += (written % 2) ? "    zvMatchWord(x, y); // call\n" : "    auto y = ZVMATCHWORD + 1;\n";
            ++written;
        } else {
            text += kLines[i % 3];
        }
    }
    return text;
}

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

struct EditorFigures
{
    double replaceSeconds = -1;
    qint64 replaced = 0;
    bool undoRestores = false;
    double listSeconds = -1;
    qint64 listed = 0;
};

// The user's path: a text tab holding the text, "Erse&tzen..." answered with
// "&Alles ersetzen" from the top without asking; then one undo. Afterwards
// the extended search lists every match in the page "Suche".
EditorFigures measureEditorPath(const QByteArray &text)
{
    EditorFigures figures;
    TdmEditModule module;
    TwZevrinPadMain window;
    module.setIniFile(&window.IniFile());
    TFileCommands files(window);
    TSearchCommands search(window, files);
    window.show();
    TZevrinSynEdit *editor = files.CurrentEditor();
    editor->setTextBytes(text);
    editor->setSelectionPositions(0, 0);
    QApplication::processEvents();

    setDialogAnswerer([](QDialog &dialog) {
        auto &form = static_cast<TwZvSearchReplace &>(dialog);
        form.cbFindText->setEditText(QStringLiteral("zvMatchWord"));
        form.cbReplaceText->setEditText(QStringLiteral("replacedWord"));
        form.cbPrompt->setChecked(false);
        form.rbTop->setChecked(true);
        return int(TwZvSearchReplace::ResultReplaceAll);
    });
    QElapsedTimer timer;
    timer.start();
    window.Action(QStringLiteral("acEditReplace"))->trigger();
    QApplication::processEvents();
    figures.replaceSeconds = seconds(timer);
    const QByteArray replaced = editor->textBytes();
    figures.replaced = replaced.count("replacedWord");
    editor->undo();
    figures.undoRestores = editor->textBytes() == text && !editor->isUndoAvailable();
    setDialogAnswerer({});

    window.SetExtendedSearch(true);
    editor->setSelectionPositions(0, 0);
    // A text other than the last one searched starts a new extended search.
    search.FindText.clear();
    search.cbFindText()->setEditText(QStringLiteral("zvMatchWord"));
    timer.restart();
    window.Action(QStringLiteral("acEditFindExtendedDown"))->trigger();
    window.ShowMultipanel(window.Page(QStringLiteral("tsMessagesSearch")));
    QApplication::processEvents();
    search.stSearchResult()->scrollToBottom();
    search.stSearchResult()->grab();
    figures.listSeconds = seconds(timer);
    figures.listed = search.Results().rowCount();
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 sizeMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    const qint64 matches = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1000000;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("replace.cpp"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(makeText(sizeMb * 1024 * 1024, matches)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray text = in.readAll();
    in.close();

    // The dialog's defaults: without match case, from the top.
    const zv::TSearchOptions options = zv::ssoReplace | zv::ssoReplaceAll | zv::ssoEntireScope;
    QElapsedTimer timer;
    timer.start();
    const zv::SearchPattern pattern(QStringLiteral("zvMatchWord"), options);
    const zv::ReplaceEdit edit =
        zv::ReplaceAll(text, pattern, QByteArrayView("replacedWord"), zv::EditorSelection(), options);
    const double ours = seconds(timer);
    // Putting the edit into the editor (one replacement of the stretch) is
    // the editor's part; here the edit is applied to the bytes for the check.
    const QByteArray result = zv::ApplyReplaceEdit(text, edit);

    const qint64 expected = text.count("zvMatchWord") + text.count("ZVMATCHWORD");
    std::printf("text %lld bytes, %lld matches replaced (expected %lld), result %lld bytes\n",
                static_cast<long long>(text.size()), static_cast<long long>(edit.count),
                static_cast<long long>(expected), static_cast<long long>(result.size()));

    // The extended search lists the same matches; its list must stay cheap.
    {
        zv::SearchResultList results;
        timer.restart();
        zv::CollectSearchResults(text, pattern, zv::EditorSelection(), zv::TSearchOptions(), results);
        std::printf("list all %lld matches: %.3f s\n", static_cast<long long>(results.size()), seconds(timer));
    }
    {
        timer.restart();
        qint64 found = 0;
        qint64 from = 0;
        while (const auto m = pattern.findForward(text, from, text.size())) {
            ++found;
            from = m->end;
        }
        std::printf("find only %lld matches: %.3f s\n", static_cast<long long>(found), seconds(timer));
    }

    const QString sed = QStandardPaths::findExecutable(QStringLiteral("sed"));
    if (!sed.isEmpty()) {
        QProcess process;
        timer.restart();
        process.start(sed, {QStringLiteral("-i"), QStringLiteral("s/zvMatchWord/replacedWord/Ig"), path});
        if (process.waitForFinished(-1) && process.exitCode() == 0)
            std::printf("peer sed -i (case-insensitive) %.3f s\n", seconds(timer));
    }

    const EditorFigures editor = measureEditorPath(text);
    std::printf("editor: %lld replaced, one undo restores the text: %s; %lld matches listed\n",
                static_cast<long long>(editor.replaced), editor.undoRestores ? "yes" : "NO",
                static_cast<long long>(editor.listed));

    std::printf("RESULT bench_replace replace1m_core_s=%.3f goal=2\n", ours);
    std::printf("RESULT bench_replace replace1m_s=%.3f goal=2\n", editor.replaceSeconds);
    std::printf("RESULT bench_replace list_matches_s=%.3f goal=2\n", editor.listSeconds);
    const bool correct = edit.count == expected && !result.contains("zvMatchWord")
        && result.count("replacedWord") == expected && editor.replaced == expected && editor.undoRestores
        && editor.listed == expected;
    if (!correct)
        std::printf("wrong result\n");
    return correct ? 0 : 1;
}
