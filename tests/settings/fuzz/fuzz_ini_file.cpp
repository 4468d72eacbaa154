// libFuzzer entry for the settings file: any bytes as a file. Every value it
// reads is written back through the exact writer (the plain one drops a
// value's edge blanks, as the profile format does), and a fresh reader must
// then see the same values; a file that could not be read must refuse the
// write and stay as it was.

#include "fuzz_input.h"
#include "zl_ini.h"

#include <QFile>
#include <QHash>

namespace {

using Values = QList<std::pair<QString, QStringList>>; // section, key=value lines

Values readAll(const TzvIniFile &ini)
{
    Values values;
    for (const QString &section : ini.ReadSections()) {
        QStringList lines;
        for (const QString &key : ini.ReadSection(section))
            lines << key + QLatin1Char('=') + ini.ReadString(section, key, QStringLiteral("\u0001"));
        values.append({section, lines});
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const zvfuzz::ScratchFile file(QStringLiteral("settings.ini"), bytes);

    Values before;
    bool refused = false;
    {
        TzvIniFile ini(file.path(), {});
        before = readAll(ini);
        // The typed readers on every key, as the options read them.
        for (const auto &[section, lines] : before) {
            for (const QString &line : lines) {
                const QString key = line.section(QLatin1Char('='), 0, 0);
                ini.ReadInteger(section, key, 7);
                ini.ReadBool(section, key, true);
            }
        }
        try {
            TzvIniFile::Batch batch(ini);
            for (const auto &[section, lines] : before) {
                for (const QString &line : lines) {
                    const qsizetype eq = line.indexOf(QLatin1Char('='));
                    ini.WriteExactString(section, line.left(eq), line.mid(eq + 1));
                }
            }
            ini.WriteString(QStringLiteral("Fuzz"), QStringLiteral("Added"), QStringLiteral("\"zitiert ä\""));
        } catch (const EIniFileError &) {
            refused = true;
        }
        zvfuzz::check(refused == !ini.LoadError().isEmpty(), "a write is refused exactly when the file could not be read");
    }

    QFile written(file.path());
    written.open(QIODevice::ReadOnly);
    const QByteArray after = written.readAll();
    if (refused) {
        zvfuzz::check(after == bytes, "a refused file stays byte for byte");
        return 0;
    }
    const TzvIniFile again(file.path(), {});
    zvfuzz::check(again.LoadError().isEmpty(), "the written file reads again", again.LoadError());
    Values reread = readAll(again);
    const bool addedOk = again.ReadString(QStringLiteral("Fuzz"), QStringLiteral("Added"), QString())
                         == QStringLiteral("\"zitiert ä\"");
    zvfuzz::check(addedOk, "a new value in quotes reads back");
    // The added key may have gone into a section "Fuzz" the file already had.
    for (auto &[section, lines] : reread) {
        if (section.compare(QStringLiteral("Fuzz"), Qt::CaseInsensitive) == 0)
            lines.removeOne(QStringLiteral("Added=\"zitiert ä\""));
    }
    reread.removeIf([](const auto &s) { return s.first == QStringLiteral("Fuzz") && s.second.isEmpty(); });
    before.removeIf([](const auto &s) { return s.first == QStringLiteral("Fuzz") && s.second.isEmpty(); });
    zvfuzz::check(reread == before, "every value reads back as it was written");
    return 0;
}
