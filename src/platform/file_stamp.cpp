#include "file_stamp.h"

#include <QFile>

#include <chrono>
#include <filesystem>

namespace zv {

FileStamp fileStamp(const QString &path)
{
    namespace fs = std::filesystem;
    const fs::path p(QFile::encodeName(path).toStdString());
    std::error_code ec;
    FileStamp stamp;
    const fs::file_status status = fs::status(p, ec);
    if (ec || !fs::exists(status))
        return stamp;
    stamp.exists = true;
    if (fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(p, ec);
        stamp.size = ec ? -1 : std::int64_t(size);
    }
    const fs::file_time_type time = fs::last_write_time(p, ec);
    if (!ec)
        stamp.mtimeNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::file_clock::to_sys(time).time_since_epoch())
                            .count();
    return stamp;
}

} // namespace zv
