// libFuzzer entry for `.syn` colour files: any bytes as the file. The
// attributes named in it and the classic ones are read; written to a new
// file they must read back the same, and a file that fails assigns nothing.

#include "fuzz_input.h"
#include "syn_file.h"
#include "zl_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const zvfuzz::ScratchFile file(QStringLiteral("colours.syn"), bytes);

    QStringList names = {QStringLiteral("Comment"), QStringLiteral("Reserved Word"), QStringLiteral("Identifier"),
                         QStringLiteral("Symbol"), QStringLiteral("String"), QStringLiteral("Number")};
    {
        const TzvIniFile ini(file.path(), {});
        for (const QString &section : ini.ReadSections()) {
            if (!names.contains(section, Qt::CaseInsensitive))
                names << section;
        }
    }
    QList<SynAttributeStyle> defaults;
    for (const QString &name : names)
        defaults.append({name, 0x1FFFFFFF, 0x00FF00FF, SynAttributeStyle::kBold});

    QList<SynAttributeStyle> read = defaults;
    if (!readSynFile(file.path(), read)) {
        zvfuzz::check(read == defaults, "a file that fails assigns nothing");
        return 0;
    }
    for (const SynAttributeStyle &a : read)
        zvfuzz::check(a.style >= 0 && a.style <= 0xF, "a style holds only the four font bits");

    const zvfuzz::ScratchFile copy(QStringLiteral("copy.syn"));
    writeSynFile(copy.path(), read);
    QList<SynAttributeStyle> again = defaults;
    zvfuzz::check(readSynFile(copy.path(), again), "a written colour file reads");
    zvfuzz::check(again == read, "a written colour file reads back the same colours");
    return 0;
}
