/*
 * Turns the saved text of a keyboard macro into editor messages and then reshapes them for
 * playback. Parsing goes token by token and gives up as a whole on the first malformed action, so
 * no half macro reaches the editor. The second step takes the parsed list and splits inserted text
 * at line breaks. Neither step keeps any state between calls.
 */
#include "zp_macro_actions.h"

#include <QStringList>

namespace {
// Decodes "a\0Ab" to the three bytes 'a', 0x0A, 'b'. On failure `out` keeps what was decoded so
// far, and the caller drops it.
bool unescape(const QString &token, QByteArray &out)
{
    const QByteArray bytes = token.toLatin1();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\\') {
            out.append(bytes[i]);
            continue;
        }
        if (i + 2 >= bytes.size())
            return false;
        bool ok = false;
        const int value = bytes.mid(i + 1, 2).toInt(&ok, 16);
        if (!ok)
            return false;
        out.append(char(value));
        i += 2;
    }
    return true;
}
} // namespace

QList<TMacroAction> ParseMacroText(const QString &saved, bool *ok)
{
    if (ok)
        *ok = false;
    QList<TMacroAction> actions;
    const QStringList tokens = saved.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size();) {
        if (i + 3 > tokens.size())
            return {};
        TMacroAction action;
        bool okMsg = false, okParam = false, okLength = false;
        action.msg = tokens[i].toUInt(&okMsg);
        action.wParam = tokens[i + 1].toULong(&okParam);
        const int length = tokens[i + 2].toInt(&okLength);
        if (!okMsg || !okParam || !okLength || length < 0)
            return {};
        i += 3;
        // With length 0 there is no text token: the next token already belongs to the following
        // action.
        if (length > 0) {
            // QsciMacro writes the text's terminating NUL after the counted bytes.
            if (i >= tokens.size() || !unescape(tokens[i], action.text) || action.text.size() < length)
                return {};
            // Cuts the decoded NUL: length 1 with "a\00" gives two bytes, of which one stays.
            action.text.truncate(length);
            ++i;
        }
        actions.append(action);
    }
    if (ok)
        *ok = true;
    return actions;
}

QList<TMacroAction> ActionsForPlayback(const QList<TMacroAction> &recorded)
{
    QList<TMacroAction> result;
    for (const TMacroAction &action : recorded) {
        if (action.msg != kSciReplaceSel) {
            result.append(action);
            continue;
        }
        QByteArray pending;
        // "ab\r\ncd" becomes insert "ab", new line, insert "cd"; empty pieces between breaks send
        // nothing.
        auto flush = [&] {
            if (!pending.isEmpty())
                result.append({kSciReplaceSel, action.wParam, pending});
            pending.clear();
        };
        const QByteArray &text = action.text;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c != '\r' && c != '\n') {
                pending.append(c);
                continue;
            }
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            flush();
            result.append({kSciNewLine, 0, QByteArray()});
        }
        flush();
    }
    return result;
}
