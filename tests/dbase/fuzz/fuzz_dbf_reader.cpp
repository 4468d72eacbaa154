// libFuzzer entry for the dBase reader: any bytes as a table (every cell of
// the first records read through both code pages) and as each kind of memo
// file. A crash, a sanitizer report or a huge allocation is a fault.

#include "codepage.h"
#include "dbf_memo.h"
#include "dbf_table.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    zv::dbase::DbfTable table;
    if (table.openBytes(bytes)) {
        const qint64 records = qMin<qint64>(table.recordCount(), 64);
        for (qint64 r = 0; r < records; ++r) {
            table.isDeleted(r);
            for (int f = 0; f < table.fields().size(); ++f) {
                table.displayText(r, f, zv::CodePage::cp850());
                table.displayText(r, f, zv::CodePage::windows1252());
                table.rawField(r, f);
            }
        }
        table.displayText(table.recordCount(), 0, zv::CodePage::cp850());
    }

    for (auto kind : {zv::dbase::MemoKind::Dbt3, zv::dbase::MemoKind::Dbt4, zv::dbase::MemoKind::Fpt}) {
        zv::dbase::DbfMemoFile memo;
        memo.openBytes(bytes, kind);
        for (quint64 block : {quint64(1), quint64(2), quint64(8), quint64(9), quint64(0xFFFFFFFFu)})
            memo.read(block, 4096);
    }
    return 0;
}
