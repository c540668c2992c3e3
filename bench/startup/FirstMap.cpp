// Starts a program on the X display and prints how many milliseconds after its start the display mapped its
// first top-level window, and how many milliseconds of processor time the program's threads had used by then,
// then ends the program. It watches the root window for MapNotify, so it measures every program alike and
// needs nothing from the program itself. The processor time moves far less than the wall time when the
// machine is busy. Exits non-zero when the program ends, or 30 s pass, before a window is mapped.
//
//   startup_first_map program [arguments...]
//   startup_first_map --connect       # exits 0 when a client can connect to the display now, else 2
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

constexpr auto timeout = std::chrono::seconds(30);

// Time on the processor of every thread the process has, from the scheduler's figures in /proc.
double processorMs(pid_t process)
{
    double nanoseconds = 0;
    std::error_code error;
    for (const auto &task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onProcessor = 0;
        if (schedstat >> onProcessor)
            nanoseconds += onProcessor;
    }
    return nanoseconds / 1e6;
}

// Why a connection failed, in libxcb's terms.
const char *connectionError(int code)
{
    switch (code) {
    case XCB_CONN_ERROR:
        return "the socket failed or the server closed the connection";
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "DISPLAY cannot be parsed";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "the display has no such screen";
    default:
        return "libxcb refused the connection";
    }
}

void stop(pid_t child)
{
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s program [arguments...] | --connect\n", argv[0]);
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (const int code = xcb_connection_has_error(connection)) {
        const char *display = std::getenv("DISPLAY");
        std::fprintf(stderr, "startup_first_map: cannot open the display %s: %s\n",
                     display ? display : "(unset)", connectionError(code));
        return 2;
    }
    if (std::string(argv[1]) == "--connect")
        return 0;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so the watch is in place before the program starts.
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(connection,
                          xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask)),
        &std::free);
    if (error) {
        std::fprintf(stderr, "startup_first_map: cannot watch the root window\n");
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    if (child < 0) {
        std::perror("fork");
        return 2;
    }

    pollfd display{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (std::chrono::steady_clock::now() - started < timeout) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped) {
                const std::chrono::duration<double, std::milli> elapsed =
                    std::chrono::steady_clock::now() - started;
                const double processor = processorMs(child);
                stop(child);
                std::printf("%.3f %.3f\n", elapsed.count(), processor);
                return 0;
            }
        }
        if (xcb_connection_has_error(connection) || waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "startup_first_map: %s ended before it showed a window\n", argv[1]);
            return 1;
        }
        poll(&display, 1, 100);
    }
    std::fprintf(stderr, "startup_first_map: no window within %lld s\n",
                 static_cast<long long>(timeout.count()));
    stop(child);
    return 1;
}
