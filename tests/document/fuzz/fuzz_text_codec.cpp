// libFuzzer entry for loading and saving text: any bytes as a file, read
// through ANSI or OEM with or without UTF-8 detection. The one-pass scan and
// the block decoder must agree with the whole-file decoding at any block
// size, and saving what was loaded must give the file's bytes back (mixed
// line breaks come back as the one detected format).
// Input: a byte of options, two block sizes, then the file.

#include "block_decoder.h"
#include "block_encoder.h"
#include "codepage.h"
#include "fuzz_input.h"
#include "text_codec.h"
#include "text_scan.h"

#include <cstring>

namespace {

// Loads the way the document does: a scan fed in blocks, then the decoder
// over a buffer whose unused tail is carried to the next block.
QByteArray loadInBlocks(const QByteArray &file, const zv::CodePage &table, bool detect, qsizetype scanBlock,
                        qsizetype loadBlock, zv::TextScan *scanOut)
{
    zv::TextScanner scanner(table, detect);
    for (qsizetype at = 0; at < file.size(); at += scanBlock)
        scanner.feed(QByteArrayView(file).sliced(at, qMin(scanBlock, file.size() - at)));
    const zv::TextScan scan = scanner.finish();
    *scanOut = scan;

    zv::BlockDecoder decoder(scan, table);
    QByteArray text;
    QByteArray buffer(loadBlock * 2 + 8, '\0');
    qsizetype carried = 0;
    qsizetype at = 0;
    for (;;) {
        const qsizetype n = qMin(loadBlock, file.size() - at);
        std::memcpy(buffer.data() + carried, file.constData() + at, size_t(n));
        at += n;
        const bool last = at == file.size();
        const qsizetype available = carried + n;
        QByteArrayView piece;
        const qsizetype used = decoder.decode(QByteArrayView(buffer.constData(), available), last, &piece);
        zvfuzz::check(used >= 0 && used <= available, "the decoder uses what it was given");
        zvfuzz::check(!last || used == available, "the last block is used whole");
        text.append(piece);
        carried = available - used;
        zvfuzz::check(carried <= loadBlock + 4, "the decoder carries at most one character");
        std::memmove(buffer.data(), buffer.constData() + used, size_t(carried));
        if (last)
            break;
    }
    return text;
}

bool breaksConsistent(const QByteArray &utf8, zv::LineBreakFormat format)
{
    if (format == zv::LineBreakFormat::Unicode)
        return !utf8.contains('\r');
    return zv::normaliseLineBreaks(utf8, format) == utf8;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvfuzz::Input in(data, size);
    const uint8_t options = in.byte();
    const qsizetype scanBlock = in.byte() % 61 + 1;
    const qsizetype loadBlock = in.byte() % 61 + 4;
    const QByteArray file = in.rest();
    const bool detect = options & 1;
    const zv::CodePage &table = (options & 2) ? zv::CodePage::cp850() : zv::CodePage::windows1252();

    const zv::DecodedText whole = zv::decodeText(file, table, detect);
    zvfuzz::check(zvfuzz::isValidUtf8(whole.utf8), "the editor's text is valid UTF-8");

    zv::TextScan scan;
    const QByteArray blocks = loadInBlocks(file, table, detect, scanBlock, loadBlock, &scan);
    zvfuzz::check(scan.encoding == whole.encoding && scan.lineBreak == whole.lineBreak,
                  "the scan in blocks decides as the whole file");
    zvfuzz::check(scan.decodedSize == whole.utf8.size(), "the scan counts the text's size exactly");
    zvfuzz::check(blocks == whole.utf8, "the blocks decode to the whole file's text");

    const zv::EncodedText saved = zv::encodeText(whole.utf8, whole.encoding, whole.lineBreak, table);
    zvfuzz::check(saved.ok(), "loaded text can always be saved", saved.unencodable);
    if (breaksConsistent(whole.utf8, whole.lineBreak))
        zvfuzz::check(saved.bytes == file, "saving what was loaded gives the file's bytes");
    const zv::DecodedText reloaded = zv::decodeText(saved.bytes, table, detect);
    zvfuzz::check(zv::encodeText(reloaded.utf8, reloaded.encoding, reloaded.lineBreak, table).bytes == saved.bytes,
                  "a saved file loads and saves to itself");

    const zv::ByteArrayTextSource text(whole.utf8);
    const zv::EncodedTextSource source(text, whole.encoding, whole.lineBreak, table);
    QByteArray streamed;
    source.forEach([&](QByteArrayView piece) {
        streamed.append(piece);
        return true;
    });
    zvfuzz::check(source.unencodable().isEmpty() && streamed == saved.bytes, "the block encoder writes what the whole encoder writes");
    return 0;
}
