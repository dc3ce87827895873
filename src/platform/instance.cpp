// instance: the lock file and the local socket of one data folder. See instance.h.
#include "platform/instance.h"

#include "platform/runtime.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr const char *Lock_file_name = ".skyrell.lock";
constexpr const char *Show_request = "show\n";
constexpr int Connect_attempts = 50;        // the owner may still be between lock and listen
constexpr auto Connect_pause = std::chrono::milliseconds(100);

struct Instance_state {
    int lock_fd = -1;
    QLocalServer *server = nullptr;
    void (*on_show)() = nullptr;
};

Instance_state &State()
{
    static Instance_state state;
    return state;
}

// A socket name of the folder and the user: the folder's whole path would not fit the
// 108 bytes of a socket address, so it is hashed.
QString Socket_name(const char *data_dir)
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::weakly_canonical(data_dir, error);
    if (error)
        folder = data_dir;
    char name[80];
    std::snprintf(name, sizeof name, "skyrell-%u-%zx", static_cast<unsigned>(getuid()),
                  std::hash<std::string>{}(folder.string()));
    return QString::fromLatin1(name);
}

void Answer_show_request(QLocalSocket *client)
{
    QObject::connect(client, &QLocalSocket::readyRead, client, [client] {
        if (!client->readAll().contains("show"))
            return;
        if (State().on_show)
            Runtime_Post_to_ui([] { State().on_show(); });
        client->write("ok\n");
        client->flush();
        client->disconnectFromServer();
    });
    QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
}

bool Listen(const QString &name)
{
    Instance_state &state = State();
    // This copy holds the lock, so a socket of that name is a leftover of a killed copy.
    QLocalServer::removeServer(name);
    state.server = new QLocalServer(Runtime_Application());
    state.server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!state.server->listen(name))
        return false;
    QObject::connect(state.server, &QLocalServer::newConnection, [] {
        while (QLocalSocket *client = State().server->nextPendingConnection())
            Answer_show_request(client);
    });
    return true;
}

void Ask_owner_to_show(const QString &name)
{
    for (int attempt = 0; attempt < Connect_attempts; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(1000)) {
            socket.write(Show_request);
            socket.waitForBytesWritten(1000);
            socket.waitForReadyRead(3000);
            return;
        }
        std::this_thread::sleep_for(Connect_pause);
    }
}

}  // namespace

int Instance_Claim(const char *data_dir, void (*on_show)())
{
    Instance_state &state = State();
    if (state.lock_fd >= 0)
        return Instance_first;
    if (!data_dir || !data_dir[0])
        return Instance_unavailable;
    Runtime_Application();
    std::string lock_path = (std::filesystem::path(data_dir) / Lock_file_name).string();
    int fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Instance_unavailable;
    QString name = Socket_name(data_dir);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool taken = errno == EWOULDBLOCK;
        close(fd);
        if (!taken)
            return Instance_unavailable;    // a file system without locks
        Ask_owner_to_show(name);
        return Instance_handed_over;
    }
    state.lock_fd = fd;     // held until the process ends
    state.on_show = on_show;
    // Without the socket the folder is still owned: a later start waits for an answer in
    // vain and then ends, rather than running beside this copy.
    Listen(name);
    return Instance_first;
}
