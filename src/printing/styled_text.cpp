#include "styled_text.h"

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

int TStyledText::lookIndex(const TExportLook &look)
{
    const qsizetype at = looks.indexOf(look);
    if (at >= 0)
        return int(at);
    looks.append(look);
    return int(looks.size() - 1);
}

QList<TStyledRun> runsFromStyleBytes(const QByteArray &styles, const QList<int> &lookOfStyle)
{
    QList<TStyledRun> runs;
    const auto *s = reinterpret_cast<const uchar *>(styles.constData());
    const qsizetype n = styles.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar style = s[i];
        qsizetype j = i + 1;
        while (j < n && s[j] == style)
            ++j;
        const int look = style < lookOfStyle.size() ? lookOfStyle[style] : 0;
        if (!runs.isEmpty() && runs.last().look == look)
            runs.last().length += j - i;
        else
            runs.append({j - i, look});
        i = j;
    }
    return runs;
}

} // namespace zv
