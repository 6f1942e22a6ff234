/*
 * Writes the closing line of a recording, "# end " and the retrace count, straight to a file
 * descriptor. The text is built by hand in a stack buffer, with no heap or stdio. A descriptor
 * stored ahead of time lets the crash path write the same line.
 */
#include "port/runtime/RecordingEnd.h"

#include <atomic>
#include <cerrno>

#include <unistd.h>

namespace {

std::atomic<int> sCrashDescriptor{-1};

} // namespace

extern "C" {

// The buffer needs up to 28 bytes: 6 for the prefix, 20 digits, the line end and the terminator.
// The returned length leaves out the terminator: count 120 gives 10.
size_t Port_FormatRecordingEnd(char* buffer, uint64_t retraceCount) {
    static constexpr char kPrefix[] = "# end ";
    std::size_t length = 0;
    for (const char* p = kPrefix; *p != '\0'; ++p) {
        buffer[length++] = *p;
    }
    // Digits backwards into a scratch area, then forwards: 20 digits hold any 64-bit count.
    char digits[20];
    std::size_t count = 0;
    // The body runs once even for 0, which gives the digit 0.
    do {
        digits[count++] = static_cast<char>('0' + retraceCount % 10);
        retraceCount /= 10;
    } while (retraceCount != 0);
    while (count > 0) {
        buffer[length++] = digits[--count];
    }
    buffer[length++] = '\n';
    buffer[length] = '\0';
    return length;
}

int32_t Port_WriteRecordingEnd(int descriptor, uint64_t retraceCount) {
    if (descriptor < 0) {
        return -1;
    }
    char line[32];
    const std::size_t length = Port_FormatRecordingEnd(line, retraceCount);
    std::size_t written = 0;
    while (written < length) {
        // A write may take only part of the line, so the next one starts after the bytes already
        // written.
        const ssize_t n = ::write(descriptor, line + written, length - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

void Port_SetRecordingCrashDescriptor(int descriptor) {
    sCrashDescriptor.store(descriptor);
}

int Port_GetRecordingCrashDescriptor(void) {
    return sCrashDescriptor.load();
}

int32_t Port_RecordingEndOnCrash(uint64_t retraceCount) {
    // Taken, so a second crash (or the normal end after it) does not add another line.
    const int descriptor = sCrashDescriptor.exchange(-1);
    return Port_WriteRecordingEnd(descriptor, retraceCount);
}

} // extern "C"
