// libFuzzer entry for the decoding of a downloaded text: a Content-Type
// header line, then the body. The text is valid UTF-8, and saving it in the
// encoding it was decoded with gives the body back (a UTF-16 body without a
// mark gains only the mark; mixed line breaks become the detected one).

#include "codepage.h"
#include "fuzz_input.h"
#include "text_codec.h"
#include "zp_url_fetch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvfuzz::Input in(data, size);
    const QByteArray contentType = in.piece('\n');
    const QByteArray body = in.rest();

    const zv::DecodedText text = zv::decodeDownloadedText(body, contentType);
    zvfuzz::check(zvfuzz::isValidUtf8(text.utf8), "the text is valid UTF-8");

    const bool breaksConsistent = text.lineBreak == zv::LineBreakFormat::Unicode
                                      ? !text.utf8.contains('\r')
                                      : zv::normaliseLineBreaks(text.utf8, text.lineBreak) == text.utf8;
    const zv::EncodedText saved = zv::encodeText(text.utf8, text.encoding, text.lineBreak, zv::CodePage::windows1252());
    zvfuzz::check(saved.ok(), "a downloaded text can be saved as it was decoded", saved.unencodable);
    if (!breaksConsistent)
        return 0;
    const QByteArray mark = zv::byteOrderMark(text.encoding);
    const bool same = saved.bytes == body || (!body.startsWith(mark) && saved.bytes == mark + body);
    zvfuzz::check(same, "saving the downloaded text gives the body back", QString::fromLatin1(contentType));
    return 0;
}
