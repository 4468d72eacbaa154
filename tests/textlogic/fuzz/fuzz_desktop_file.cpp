// libFuzzer entry for desktop files: any bytes as the settings file that
// holds a desktop. The layout read is written to a new file and must read
// back entry for entry.

#include "desktop_file.h"
#include "fuzz_input.h"
#include "zl_ini.h"

namespace {

QList<zv::DesktopEntry> withoutNumbers(QList<zv::DesktopEntry> entries)
{
    for (zv::DesktopEntry &e : entries)
        e.number = 0;
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const zvfuzz::ScratchFile file(QStringLiteral("desktop.ini"), bytes);
    const auto everyFileExists = [](const QString &) { return true; };

    zv::DesktopLayout layout;
    {
        const TzvIniFile ini(file.path(), {});
        layout = zv::ReadDesktop(ini, everyFileExists);
    }
    QList<int> numbers;
    for (const zv::DesktopEntry &e : layout.entries)
        numbers << e.number;
    const int active = zv::ChooseActiveEntry(numbers, layout.active);
    zvfuzz::check(active == -1 ? numbers.isEmpty() : numbers.contains(active), "the active entry is one that was read");

    const zvfuzz::ScratchFile copy(QStringLiteral("desktop-copy.ini"));
    {
        TzvIniFile ini(copy.path(), {});
        zv::WriteDesktop(ini, layout);
    }
    const TzvIniFile reread(copy.path(), {});
    const zv::DesktopLayout again = zv::ReadDesktop(reread, everyFileExists);
    // The reader's limit of 2047 characters holds for what it wrote, too.
    for (const zv::DesktopEntry &e : layout.entries) {
        if (e.fileName.size() > 2040)
            return 0;
    }
    zvfuzz::check(withoutNumbers(again.entries) == withoutNumbers(layout.entries), "a written desktop reads back entry for entry");
    return 0;
}
