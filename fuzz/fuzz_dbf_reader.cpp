// Feeds arbitrary bytes to the table reader: it must refuse them with an
// Error or read every field of every record, never crash or read outside
// the file.
#include "xbase/error.h"
#include "xbase/table.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace {

int memory_file() {
    static int fd = memfd_create("fuzz.dbf", 0);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int fd = memory_file();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) return 0;
    xbase::Environment env;
    xbase::OpenOptions options;
    options.read_only = true;
    options.lock = false;
    try {
        auto t = xbase::Table::open("/proc/self/fd/" + std::to_string(fd), env, options);
        for (std::uint32_t n = 1; n <= t->record_count(); ++n) {
            xbase::Record r = t->record(n);
            for (std::size_t f = 0; f < t->fields().size(); ++f) {
                try {
                    r.value(int(f));
                } catch (const xbase::Error&) {
                }
            }
        }
        for (const auto& f : t->fields()) {
            if (f.type != 'C' && f.type != 'N') continue;
            try {
                // The index file goes nowhere: the folder does not exist.
                t->attach_index("/nonexistent-fuzz/x.idx", f.name);
            } catch (const xbase::Error&) {
            }
            break;
        }
    } catch (const xbase::Error&) {
    }
    return 0;
}
