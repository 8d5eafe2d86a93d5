#include "platform/platform.h"

#include <csignal>
#include <cstdio>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#else
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#endif

#if defined(__linux__)
#include <sys/mman.h>

#include <cstdint>
#endif

#ifdef _WIN32

// The performance counter is steady and 64 bits wide; the tick count of
// GetTickCount would wrap after 49.7 days. Whole seconds and the remainder are
// scaled apart, so the product cannot overflow.
long long platform_clock_ms() {
    static const long long frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<long long>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const long long ticks = now.QuadPart;
    return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}

// Standard input is a pipe that cannot be peeked at (Wine gives the pipes of
// Linux programs no peek): a thread of its own reads it as it comes, into
// `pending`, so that its end is seen while the engine searches. The lines are
// still handed out one by one, only when the engine asks for them.
namespace {

struct PipeReader {
    std::mutex mutex;
    std::condition_variable arrived;
    std::string pending;
    bool ended = false;
};
PipeReader* pipe_reader = nullptr;

// At the input's end the thread stays, asleep, until the process ends: a
// thread that ends while the process is ending can hang the ending under Wine.
void read_pipe(PipeReader* reader) {
    char bytes[4096];
    for (;;) {
        const int n = _read(0, bytes, sizeof bytes);
        const std::lock_guard<std::mutex> lock(reader->mutex);
        if (n <= 0)
            reader->ended = true;
        else
            reader->pending.append(bytes, static_cast<std::size_t>(n));
        reader->arrived.notify_one();
        if (n <= 0) break;
    }
    for (;;) Sleep(INFINITE);
}

enum class PipePeek { NOT_A_PIPE, OPEN, ENDED, UNSUPPORTED };

// A pipe whose writer has closed it, with nothing left in it, fails to peek
// with a broken pipe; a console or a file has no writer to go.
PipePeek peek_standard_input() {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(0));
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_PIPE)
        return PipePeek::NOT_A_PIPE;
    DWORD unread = 0;
    if (PeekNamedPipe(handle, nullptr, 0, nullptr, &unread, nullptr)) return PipePeek::OPEN;
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE) return PipePeek::ENDED;
    return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ? PipePeek::UNSUPPORTED
                                                                           : PipePeek::OPEN;
}

}  // namespace

void platform_prepare_console() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // In text mode the C library would end input at a Ctrl-Z byte; the reader
    // below folds CR LF itself and keeps every other byte.
    _setmode(_fileno(stdin), _O_BINARY);
    if (peek_standard_input() == PipePeek::UNSUPPORTED) {
        pipe_reader = new PipeReader;  // lives as long as the program
        std::thread(read_pipe, pipe_reader).detach();
    }
}

// Reads what standard input has, at most `size` bytes, waiting for at least
// one; 0 at its end, below 0 on an error.
static int read_system_input(char* bytes, int size) {
    if (pipe_reader == nullptr) return _read(0, bytes, static_cast<unsigned>(size));
    std::unique_lock<std::mutex> lock(pipe_reader->mutex);
    pipe_reader->arrived.wait(lock,
                              [] { return !pipe_reader->pending.empty() || pipe_reader->ended; });
    const int n = static_cast<int>(std::min<std::size_t>(pipe_reader->pending.size(), size));
    pipe_reader->pending.copy(bytes, static_cast<std::size_t>(n));
    pipe_reader->pending.erase(0, static_cast<std::size_t>(n));
    return n;
}

static bool system_input_ended() {
    if (pipe_reader != nullptr) {
        const std::lock_guard<std::mutex> lock(pipe_reader->mutex);
        return pipe_reader->ended && pipe_reader->pending.empty();
    }
    return peek_standard_input() == PipePeek::ENDED;
}

static constexpr bool FOLD_CR_LF = true;

#else

long long platform_clock_ms() {
    const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count();
}

void platform_prepare_console() { std::setvbuf(stdout, nullptr, _IONBF, 0); }

static int read_system_input(char* bytes, int size) {
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, bytes, static_cast<std::size_t>(size));
        if (n >= 0 || errno != EINTR) return static_cast<int>(n);
    }
}

// A pipe or a socket whose writer has gone reports a hang-up, or reads as
// ready with nothing in it; a terminal or a file has no writer to go.
static bool system_input_ended() {
    static const bool has_writer = [] {
        struct stat status;
        return fstat(STDIN_FILENO, &status) == 0 &&
               (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
    }();
    if (!has_writer) return false;
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0) return false;
    int unread = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &unread) != 0 || unread > 0) return false;
    return (input.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

static constexpr bool FOLD_CR_LF = false;

#endif

// Standard input is read in blocks into a buffer of its own, not through the
// C library's, so that whether any of it is still unread is known here.
namespace {

struct InputBuffer {
    char bytes[4096];
    int next = 0;
    int end = 0;
    bool ended = false;
};
InputBuffer input;

// The next byte of standard input, or EOF once it has ended.
int next_input_byte() {
    if (input.next == input.end) {
        if (input.ended) return EOF;
        const int n = read_system_input(input.bytes, static_cast<int>(sizeof input.bytes));
        if (n <= 0) {
            input.ended = true;
            return EOF;
        }
        input.next = 0;
        input.end = n;
    }
    return static_cast<unsigned char>(input.bytes[input.next++]);
}

}  // namespace

bool platform_read_line(char* buffer, int size) {
    int n = 0;
    while (n < size - 1) {
        int c = next_input_byte();
        if (c == EOF) break;
        if (FOLD_CR_LF && c == '\r') {
            // The byte after the CR was just taken from the buffer: it can go back.
            const int next = next_input_byte();
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                --input.next;
        }
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    return n > 0;
}

bool platform_input_ended() {
    if (input.next < input.end) return false;
    return input.ended || system_input_ended();
}

void platform_ignore_interrupt() { std::signal(SIGINT, SIG_IGN); }

#if defined(__linux__)

// madvise takes whole pages: the part of the block from its first page
// boundary to its last.
void platform_advise_large_pages(void* memory, std::size_t bytes) {
    const std::uintptr_t page = 4096;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t start = (first + page - 1) & ~(page - 1);
    const std::uintptr_t end = (first + bytes) & ~(page - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

#else

void platform_advise_large_pages(void*, std::size_t) {}

#endif
