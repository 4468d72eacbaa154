/*
 * Builds and shrinks the run list that describes highlighted text. Runs come either piece by piece
 * through append or in bulk from style bytes, after which mergeBlankRuns may shorten the list in
 * place. On both ways neighbours of equal look are joined, and the run lengths keep adding up to
 * the text.
 */
#include "styled_text.h"

#include <vector>

namespace zv {

void TStyledText::append(const QByteArray &bytes, const TExportLook &look)
{
    if (bytes.isEmpty())
        return;
    text.append(bytes);
    appendRun(bytes.size(), lookIndex(look));
}

void TStyledText::appendRun(qsizetype length, int look)
{
    if (length <= 0)
        return;
    if (!runs.isEmpty() && runs.last().look == look)
        runs.last().length += length;
    else
        runs.append({length, look});
}

// Looks are only added at the end, so an index handed out earlier stays valid.
int TStyledText::lookIndex(const TExportLook &look)
{
    const qsizetype at = looks.indexOf(look);
    if (at >= 0)
        return int(at);
    looks.append(look);
    return int(looks.size() - 1);
}

// Both passes below write through raw pointers: millions of runs are
// normal for a big highlighted file, and per-element list calls cost more
// than the work itself.
QList<TStyledRun> runsFromStyleBytes(const QByteArray &styles, const QList<int> &lookOfStyle)
{
    const auto *s = reinterpret_cast<const uchar *>(styles.constData());
    const qsizetype n = styles.size();
    int looks[256];
    for (int style = 0; style < 256; ++style)
        looks[style] = style < lookOfStyle.size() ? lookOfStyle[style] : 0;

    // Counting first allows one allocation of the exact size. Looks are compared, not style
    // numbers: styles 1 1 2 3 with looks 0 1 1 for 1 to 3 give two runs, {2, 0} and {2, 1}.
    qsizetype count = n > 0 ? 1 : 0;
    for (qsizetype i = 1; i < n; ++i)
        count += looks[s[i]] != looks[s[i - 1]];
    QList<TStyledRun> runs(count);
    TStyledRun *out = runs.data();
    qsizetype start = 0;
    // The extra step at i == n closes the last run; it is tested first so that s[n] is not read.
    for (qsizetype i = 1; i <= n; ++i) {
        if (i == n || looks[s[i]] != looks[s[start]]) {
            *out++ = {i - start, looks[s[start]]};
            start = i;
        }
    }
    return runs;
}

void mergeBlankRuns(TStyledText &text)
{
    const qsizetype count = text.runs.size();
    if (count < 2)
        return;
    std::vector<bool> underlined(size_t(text.looks.size()));
    for (qsizetype i = 0; i < text.looks.size(); ++i)
        underlined[size_t(i)] = text.looks[i].underline;
    const char *data = text.text.constData();
    TStyledRun *runs = text.runs.data();
    qsizetype kept = 0; // runs[0..kept] are the merged runs so far
    qsizetype at = runs[0].length;
    for (qsizetype r = 1; r < count; ++r) {
        const TStyledRun run = runs[r];
        bool join = run.look == runs[kept].look;
        // An underline shows beneath blanks, so neither side may have one.
        if (!join && !underlined[size_t(run.look)] && !underlined[size_t(runs[kept].look)]) {
            join = true;
            for (qsizetype i = at; join && i < at + run.length; ++i) {
                const char c = data[i];
                join = c == ' ' || c == '\t' || c == '\r' || c == '\n';
            }
        }
        at += run.length;
        // Joining a blank can bring equal looks together: bold "a", plain " ", bold "b" end as one
        // run of 3. kept stays below r, so no unread run is overwritten.
        if (join)
            runs[kept].length += run.length;
        else
            runs[++kept] = run;
    }
    text.runs.resize(kept + 1);
}

} // namespace zv
