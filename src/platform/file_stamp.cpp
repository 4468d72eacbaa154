/*
 * Gathers a file's existence, size, modification time and inode in one FileStamp, so that
 * comparing two stamps shows a change. What cannot be read keeps its default: a missing path
 * yields exists false, and the branch without stat leaves inode at 0.
 */
#include "file_stamp.h"

#include "native_path.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#else
#include <chrono>
#include <filesystem>
#endif

namespace zv {

FileStamp fileStamp(const QString &path)
{
    FileStamp stamp;
#ifdef Q_OS_UNIX
    // One system call: the settings cache asks before every read.
    struct stat st;
    if (::stat(encodePath(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = S_ISREG(st.st_mode) ? std::int64_t(st.st_size) : -1;
    // The seconds are widened to 64 bits before multiplying; 2 s and 500 ns give 2000000500.
    stamp.mtimeNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = std::uint64_t(st.st_ino);
#else
    namespace fs = std::filesystem;
    const fs::path p(path.toStdWString());
    std::error_code ec;
    const fs::file_status status = fs::status(p, ec);
    if (ec || !fs::exists(status))
        return stamp;
    stamp.exists = true;
    if (fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(p, ec);
        stamp.size = ec ? -1 : std::int64_t(size);
    }
    // A time that cannot be read stays 0, while exists and size still hold.
    const fs::file_time_type time = fs::last_write_time(p, ec);
    if (!ec)
        stamp.mtimeNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::file_clock::to_sys(time).time_since_epoch())
                            .count();
#endif
    return stamp;
}

} // namespace zv
