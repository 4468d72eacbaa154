/*
 * Keeps the installed pair of conversion functions in one function-local static, empty until
 * install() replaces both at once.
 */
#include "html_converter_hook.h"

namespace zv {

namespace {
HtmlConverterHook &installedHook()
{
    static HtmlConverterHook hook;
    return hook;
}
} // namespace

void HtmlConverterHook::install(HtmlConverterHook hook)
{
    installedHook() = std::move(hook);
}

const HtmlConverterHook &HtmlConverterHook::installed()
{
    return installedHook();
}

} // namespace zv
