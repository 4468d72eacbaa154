// libFuzzer entry for the XML property files: any bytes as a favourites file
// and as a project file. What loads must write out, load again and write out
// to the very same bytes; what does not load is refused with a reason.

#include "fuzz_input.h"
#include "zl_xmlprops.h"
#include "zp_favfiles.h"
#include "zp_project.h"

namespace {

template <class T>
void roundTrip(const QByteArray &bytes)
{
    T object;
    const zv::xmlprops::TXmlLoadResult result = zv::xmlprops::ReadObject(object, bytes);
    if (!result.ok()) {
        zvfuzz::check(!result.error.isEmpty(), "a refused file has a reason");
        return;
    }
    const QByteArray written = zv::xmlprops::WriteObject(object);
    T again;
    const zv::xmlprops::TXmlLoadResult reread = zv::xmlprops::ReadObject(again, written);
    zvfuzz::check(reread.ok(), "what was written loads again", reread.error);
    zvfuzz::check(zv::xmlprops::WriteObject(again) == written, "a loaded file writes the same bytes twice",
                  QString::fromUtf8(written));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    roundTrip<TFavFiles>(bytes);
    roundTrip<TProject>(bytes);
    return 0;
}
