#pragma once
// The one place where documents call the HTML entity conversions. The
// conversion library installs its functions at start; until then text
// passes unchanged.

#include <QString>

#include <functional>

namespace zv {

struct HtmlConverterHook
{
    std::function<QString(const QString &)> htmlToText; // entities become characters
    std::function<QString(const QString &)> textToHtml; // characters become entities

    static void install(HtmlConverterHook hook);
    static const HtmlConverterHook &installed();

    QString toText(const QString &html) const { return htmlToText ? htmlToText(html) : html; }
    QString toHtml(const QString &text) const { return textToHtml ? textToHtml(text) : text; }
};

} // namespace zv
