// Ends by an unhandled exception while another thread keeps writing to
// standard error without line ends, as a test program does whose glog record
// is cut short by a crash. The runner under Wine must report every such run
// as a failure, whatever Wine's own exit status.
//
//   CrashingProgram throw    an uncaught C++ exception
//   CrashingProgram raise    an unhandled structured exception
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "throw") != 0 && std::strcmp(argv[1], "raise") != 0)) {
        std::fputs("usage: CrashingProgram throw|raise\n", stderr);
        return 2;
    }
    std::atomic<bool> writing{false};
    std::thread writer([&writing] {
        for (;;) {
            std::fputs("partial record ", stderr);
            std::fflush(stderr);
            writing.store(true);
        }
    });
    writer.detach();
    while (!writing.load()) {
        std::this_thread::yield();
    }
    if (std::strcmp(argv[1], "raise") == 0) {
        RaiseException(0xE0000001u, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    }
    throw std::runtime_error("not caught");
}
