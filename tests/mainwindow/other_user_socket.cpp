// The other end of a local socket, for tests that run it as another user:
//   other_user_socket listen PATH   binds PATH, writes "ready" and then each
//                                   client's bytes, until its input closes
//   other_user_socket send PATH TEXT
//                                   connects to PATH, sends TEXT (as much as
//                                   the other end takes) and waits until it
//                                   has closed; exit 0 when it connected

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

namespace {

bool Address(const char* path, sockaddr_un& address) {
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, path);
    return true;
}

bool WriteAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int Listen(const char* path) {
    sockaddr_un address{};
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    if (server < 0 || !Address(path, address) ||
        bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(server, 8) != 0)
        return 1;
    // Anyone may connect: whether they talk is the question.
    chmod(path, 0777);
    if (!WriteAll(1, "ready\n")) return 1;
    for (;;) {
        pollfd watched[] = {{0, POLLIN, 0}, {server, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) return 1;
        if (watched[0].revents != 0) {
            char ignored[64];
            if (read(0, ignored, sizeof ignored) <= 0) break;
        }
        if ((watched[1].revents & POLLIN) == 0) continue;
        const int client = accept(server, nullptr, nullptr);
        if (client < 0) continue;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(client, buffer, sizeof buffer)) > 0)
            WriteAll(1, std::string(buffer, std::size_t(got)));
        close(client);
    }
    unlink(path);
    return 0;
}

int Send(const char* path, const std::string& text) {
    sockaddr_un address{};
    const int client = socket(AF_UNIX, SOCK_STREAM, 0);
    if (client < 0 || !Address(path, address) ||
        connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return 1;
    // An end that hangs up at once is an answer, not a failure.
    signal(SIGPIPE, SIG_IGN);
    if (WriteAll(client, text)) shutdown(client, SHUT_WR);
    char ignored[64];
    while (read(client, ignored, sizeof ignored) > 0) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 2 ? argv[1] : "";
    if (command == "listen" && argc == 3) return Listen(argv[2]);
    if (command == "send" && argc == 4) return Send(argv[2], argv[3]);
    return 2;
}
