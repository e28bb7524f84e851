// The persist server: one process per namespace that holds every named object
// plinth creates, so the objects outlive the processes that made them. One
// thread serves every user of the machine, so nothing in it waits on any one
// client: sockets are non-blocking, a reply that does not fit is sent as the
// client reads, a request about a name another process is deciding about is
// asked again on later rounds, and while every connection slot is taken the
// user with the most gives one up to a newcomer.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "persist_objects.h"
#include "persist_wire.h"
#include "plinth/persist.h"

namespace plinth::persist {
namespace {

using Clock = std::chrono::steady_clock;

// A client that connects and then says nothing, or does not read its reply,
// must not tie up a slot for ever.
constexpr auto kClientIdle = std::chrono::seconds(10);
// How long a request waits for a name that some process is deciding about:
// well-behaved processes take microseconds; past this the answer is "not done".
constexpr auto kBusyWait = std::chrono::seconds(2);
// The pause between rounds while a request or a removal waits.
constexpr int kRetryPauseMs = 2;
// Connections taken in one round: the others wait in the listen queue.
constexpr int kAcceptsPerRound = 64;
// How long a stop keeps looking at names some process is deciding about.
constexpr auto kStopWait = std::chrono::seconds(1);

// Whose request a hold was taken for; a peer the kernel could not name counts
// as one user of its own.
constexpr uid_t kUnknownUser = static_cast<uid_t>(-1);

struct Answer {
    std::int32_t result = 0;
    std::vector<PersistHeldObject> records;
};

struct Client {
    int fd = -1;
    // Who connected, as the kernel saw it then; a peer it could not name may
    // not stop the server.
    std::optional<ucred> peer;
    uid_t user = kUnknownUser;
    Clock::time_point since {};
    std::array<std::uint8_t, kRequestSize> frame {};
    std::size_t received = 0;
    // A request asked again each round until its name is free or kBusyWait ends.
    std::optional<Request> waiting;
    Clock::time_point waiting_until {};
    // The reply, once there is one; the client is done with when it is sent.
    std::vector<std::uint8_t> reply;
    std::size_t sent = 0;
    bool answered = false;
    bool finished = false;
};

std::optional<ucred> peer_of(int fd)
{
    ucred peer {};
    socklen_t length = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer)
        return std::nullopt;
    return peer;
}

std::vector<std::uint8_t> encode_reply(const Answer& answer)
{
    std::vector<std::uint8_t> reply(kReplyHeaderSize + answer.records.size() * kRecordSize);
    put_i32(reply.data(), answer.result);
    put_i32(reply.data() + 4, static_cast<std::int32_t>(answer.records.size()));
    for (std::size_t i = 0; i < answer.records.size(); ++i) {
        put_i32(&reply[kReplyHeaderSize + i * kRecordSize], answer.records[i].key);
        put_i32(&reply[kReplyHeaderSize + i * kRecordSize + 4], answer.records[i].kind);
    }
    return reply;
}

class Server {
public:
    Server(int listen_fd, int signal_fd, std::uint64_t descriptors)
        : listen_fd_(listen_fd)
        , signal_fd_(signal_fd)
        , objects_(descriptors)
    {
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server()
    {
        for (auto& client : clients_)
            ::close(client.fd);
        if (listen_fd_ >= 0)
            ::close(listen_fd_);
    }

    int run()
    {
        while (!stopping_) {
            std::vector<pollfd> fds;
            fds.push_back({ listen_fd_, POLLIN, 0 });
            fds.push_back({ signal_fd_, POLLIN, 0 });
            bool waiting = false;
            for (auto& client : clients_) {
                short events = client.answered ? POLLOUT : client.waiting ? 0 : POLLIN;
                fds.push_back({ client.fd, events, 0 });
                waiting = waiting || client.waiting;
            }
            waiting = objects_.tidy() || waiting;
            int ready = poll(fds.data(), fds.size(), waiting ? kRetryPauseMs : 1000);
            if (ready < 0 && errno != EINTR)
                return 1;
            if (ready > 0 && (fds[1].revents & POLLIN) != 0)
                stop_on_signal();
            // Slots line up with fds[2..] until a client is dropped below.
            for (std::size_t i = 0; i < clients_.size() && !stopping_; ++i) {
                Client& client = clients_[i];
                if (client.waiting)
                    ask_again(client);
                else if (ready > 0 && fds[i + 2].revents != 0)
                    client.answered ? send_rest(client) : receive(client);
            }
            drop_finished();
            if (!stopping_ && ready > 0 && (fds[0].revents & POLLIN) != 0)
                take_clients();
        }
        // The stop's own reply goes out before the server ends.
        for (auto& client : clients_) {
            if (client.answered)
                send_rest(client);
        }
        return 0;
    }

private:
    std::size_t connections_of(uid_t user) const
    {
        return static_cast<std::size_t>(std::count_if(
            clients_.begin(), clients_.end(), [user](const Client& c) { return c.user == user; }));
    }

    // With every slot taken, the user with the most connections gives one up
    // for a user with fewer: its oldest that has not asked anything yet, else
    // its oldest. So while others want in, each user is bounded to about its
    // part of the slots, and no user shuts the others out by connecting.
    bool make_room_for(uid_t user)
    {
        std::map<uid_t, std::size_t> counts;
        for (const auto& client : clients_)
            ++counts[client.user];
        auto most = std::max_element(
            counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        if (most == counts.end() || most->second <= connections_of(user) + 1)
            return false;
        const uid_t crowding = most->first;
        auto given_up = std::find_if(clients_.begin(), clients_.end(),
            [crowding](const Client& c) { return c.user == crowding && c.received == 0; });
        if (given_up == clients_.end()) {
            given_up = std::find_if(
                clients_.begin(), clients_.end(), [crowding](const Client& c) { return c.user == crowding; });
        }
        ::close(given_up->fd);
        clients_.erase(given_up);
        return true;
    }

    void take_clients()
    {
        for (int taken = 0; taken < kAcceptsPerRound; ++taken) {
            int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0)
                return;
            auto peer = peer_of(fd);
            const uid_t user = peer ? peer->uid : kUnknownUser;
            if (clients_.size() >= kMaxClients && !make_room_for(user)) {
                ::close(fd);
                continue;
            }
            Client client;
            client.fd = fd;
            client.peer = peer;
            client.user = user;
            client.since = Clock::now();
            clients_.push_back(std::move(client));
        }
    }

    void drop_finished()
    {
        const auto now = Clock::now();
        std::erase_if(clients_, [now](const Client& client) {
            const bool done = client.finished || now - client.since > kClientIdle;
            if (done)
                ::close(client.fd);
            return done;
        });
    }

    // The objects are open to every user of the machine, so holding and letting
    // go is served for everybody; stopping, which lets go of every user's
    // objects at once, only for the server's own user and root.
    static bool may_stop(const Client& client)
    {
        if (client.peer && (client.peer->uid == geteuid() || client.peer->uid == 0))
            return true;
        std::fprintf(stderr, "Refused to stop for user %d (process %d)\n",
            client.peer ? static_cast<int>(client.peer->uid) : -1, client.peer ? client.peer->pid : 0);
        return false;
    }

    void receive(Client& client)
    {
        ssize_t got = ::recv(client.fd, client.frame.data() + client.received,
            client.frame.size() - client.received, MSG_DONTWAIT);
        if (got < 0) {
            client.finished = errno != EINTR && errno != EAGAIN;
            return;
        }
        if (got == 0) {
            client.finished = true;
            return;
        }
        client.received += static_cast<std::size_t>(got);
        if (client.received < client.frame.size())
            return;
        auto request = decode_request(client.frame.data());
        if (!request) {
            client.finished = true;
            return;
        }
        client.waiting = *request;
        client.waiting_until = Clock::now() + kBusyWait;
        ask_again(client);
    }

    void ask_again(Client& client)
    {
        const bool last_try = Clock::now() >= client.waiting_until;
        Answer answer = answer_to(client, *client.waiting);
        if (answer.result == kBusy) {
            if (!last_try)
                return;
            answer.result = 0;
        }
        client.waiting.reset();
        client.reply = encode_reply(answer);
        client.answered = true;
        send_rest(client);
    }

    void send_rest(Client& client)
    {
        while (client.sent < client.reply.size()) {
            ssize_t sent = ::send(client.fd, client.reply.data() + client.sent,
                client.reply.size() - client.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0 && errno == EAGAIN)
                return;
            if (sent <= 0)
                break;
            client.sent += static_cast<std::size_t>(sent);
        }
        client.finished = true;
    }

    Answer answer_to(const Client& client, const Request& request)
    {
        Answer answer;
        switch (request.operation) {
        case Operation::accept:
            answer.result = objects_.accept(request.type, request.key, client.user);
            if (answer.result == kHoldsExhausted)
                answer.records.push_back(objects_.refusal(client.user));
            break;
        case Operation::release:
            answer.result = objects_.release(request.type, request.key);
            break;
        case Operation::remove_stale:
            answer.result = objects_.remove_stale(request.type, request.key);
            break;
        case Operation::query:
            answer.records = objects_.list();
            answer.result = 1;
            break;
        case Operation::quit:
            if (!may_stop(client)) {
                answer.result = kRefused;
                break;
            }
            stop();
            answer.result = 1;
            break;
        }
        return answer;
    }

    // Stops taking requests first, so that whoever asked for the stop finds no
    // server once answered; then lets go of everything, removing the names
    // nobody else holds where it may (its own user's; every user's as root or
    // with CAP_FOWNER). Those it may not remove block no later create.
    void stop()
    {
        ::close(listen_fd_);
        listen_fd_ = -1;
        objects_.release_all(Clock::now() + kStopWait);
        stopping_ = true;
    }

    // A termination signal (the machine shutting down, or somebody ending the
    // server) is a stop like a request of the server's own user.
    void stop_on_signal()
    {
        signalfd_siginfo info {};
        if (::read(signal_fd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info))
            return;
        std::fprintf(stderr, "Stopping on signal %u\n", info.ssi_signo);
        stop();
    }

    int listen_fd_;
    int signal_fd_;
    HeldObjects objects_;
    bool stopping_ = false;
    std::vector<Client> clients_;
};

} // namespace
} // namespace plinth::persist

PLINTH_API int SysRunPersistServer(void)
{
    using namespace plinth::persist;
    sockaddr_un address {};
    socklen_t length = 0;
    if (!server_address(address, length))
        return 1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return 1;
    // The bind is the single-instance check: an abstract name has one owner.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        int error = errno;
        ::close(fd);
        return error == EADDRINUSE ? kAlreadyRunning : 1;
    }
    if (::listen(fd, 64) != 0) {
        ::close(fd);
        return 1;
    }
    // Each hold keeps a descriptor: take all the system allows, and bound the
    // users' holds by that.
    rlimit descriptors {};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur < descriptors.rlim_max) {
        descriptors.rlim_cur = descriptors.rlim_max;
        setrlimit(RLIMIT_NOFILE, &descriptors);
    }
    if (getrlimit(RLIMIT_NOFILE, &descriptors) != 0)
        descriptors.rlim_cur = 1024;
    // The termination signals are taken in turn with the requests, in the
    // calling thread, and their old disposition comes back when the server ends.
    sigset_t stopping_signals;
    sigemptyset(&stopping_signals);
    for (int signal : { SIGTERM, SIGINT, SIGHUP })
        sigaddset(&stopping_signals, signal);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &stopping_signals, &before);
    const int signal_fd = signalfd(-1, &stopping_signals, SFD_CLOEXEC | SFD_NONBLOCK);
    int result = 1;
    {
        Server server(fd, signal_fd, descriptors.rlim_cur);
        result = server.run();
    }
    if (signal_fd >= 0)
        ::close(signal_fd);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return result;
}
