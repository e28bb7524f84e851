#pragma once
// The raw TCP baselines the router figures are set against: whole-buffer
// socket reads and writes, and the two measuring loops (a ping-pong and a
// stream with a fixed number of packets in flight) run over a socket that is
// connected to an echo on loopback.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_figures.h"

namespace vorlbench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

inline void setNoDelay(int fd)
{
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

inline bool writeAll(int fd, const uint8_t* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

inline bool readAll(int fd, uint8_t* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t r = recv(fd, p, n, 0);
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

// Microseconds per round trip of `bytes` bytes; -1 when the echo fails.
inline double rawPingUs(int fd, std::size_t bytes, int pings)
{
    std::vector<uint8_t> out(bytes, 'p');
    std::vector<uint8_t> in(bytes);
    const auto start = Clock::now();
    for (int i = 0; i < pings; ++i) {
        if (!writeAll(fd, out.data(), out.size()) || !readAll(fd, in.data(), in.size()))
            return -1;
    }
    return seconds(start) * 1e6 / pings;
}

// Packets of `bytes` bytes, `window` in flight, each counted as
// `messagesPerPacket` messages: messages per second; -1 when the echo fails.
inline double rawStreamRate(int fd, std::size_t bytes, int window, int packets, int messagesPerPacket)
{
    std::vector<uint8_t> out(bytes, 's');
    std::vector<uint8_t> in(bytes);
    const auto start = Clock::now();
    int sent = 0;
    for (; sent < window && sent < packets; ++sent) {
        if (!writeAll(fd, out.data(), out.size()))
            return -1;
    }
    for (int done = 0; done < packets; ++done) {
        if (!readAll(fd, in.data(), in.size()))
            return -1;
        if (sent < packets) {
            if (!writeAll(fd, out.data(), out.size()))
                return -1;
            ++sent;
        }
    }
    return static_cast<double>(packets) * messagesPerPacket / seconds(start);
}

// The work a minimal hand-written client of the router protocol does for its
// packets, without the library: each message's 20-byte header (type, length,
// address word, routing words, sequence number, handle; big-endian as on the
// wire) and data written behind the 16-byte packet header, and every received
// packet walked message by message, each length checked against the packet.
class FramedPackets {
public:
    FramedPackets(int messagesPerPacket, std::size_t messageBytes)
        : messages_(messagesPerPacket)
        , data_(messageBytes, 's')
        , out_(kHeader + static_cast<std::size_t>(messagesPerPacket) * (kMessageHeader + messageBytes))
        , in_(out_.size())
    {
    }
    std::size_t packetBytes() const { return out_.size(); }

    bool send(int fd, uint32_t seq)
    {
        uint8_t* p = out_.data();
        std::size_t at = kHeader;
        for (int m = 0; m < messages_; ++m) {
            uint8_t* h = p + at;
            put16(h, 7);
            put16(h + 2, static_cast<uint16_t>(data_.size()));
            put32(h + 4, 0);
            put16(h + 8, 0);
            put16(h + 10, 0xFFFF);
            put32(h + 12, seq);
            put32(h + 16, static_cast<uint32_t>(m));
            std::memcpy(h + kMessageHeader, data_.data(), data_.size());
            at += kMessageHeader + data_.size();
        }
        p[0] = 2;
        p[1] = 0;
        put16(p + 2, 1);
        put32(p + 4, 0);
        put32(p + 8, seq);
        put16(p + 12, static_cast<uint16_t>(messages_));
        put16(p + 14, static_cast<uint16_t>(at));
        return writeAll(fd, p, at);
    }

    // The messages of the next packet with data, or -1 when the packet is
    // not whole or its messages do not fit it. Two reads a packet: its header,
    // then the rest that the header announces.
    long receive(int fd)
    {
        if (!readAll(fd, in_.data(), kHeader))
            return -1;
        const std::size_t length = get16(in_.data() + 14);
        if (in_[0] != 2 || length < kHeader || length > in_.size()
            || !readAll(fd, in_.data() + kHeader, length - kHeader))
            return -1;
        return walk(in_.data(), length);
    }

    // As receive, through a buffered reader: each read takes whatever the socket holds (several
    // packets in flight come in one read), and a packet is walked where it lies in the buffer.
    long receiveBuffered(int fd)
    {
        if (!fill(fd, kHeader))
            return -1;
        const uint8_t* packet = buffered_.data() + begin_;
        const std::size_t length = get16(packet + 14);
        if (packet[0] != 2 || length < kHeader || length > in_.size() || !fill(fd, length))
            return -1;
        packet = buffered_.data() + begin_;
        begin_ += length;
        return walk(packet, length);
    }

private:
    // Until the buffer holds `bytes` unread bytes; false when the link fails.
    bool fill(int fd, std::size_t bytes)
    {
        if (buffered_.empty())
            buffered_.resize(kBufferedPackets * in_.size());
        if (end_ - begin_ >= bytes)
            return true;
        if (begin_ == end_)
            begin_ = end_ = 0;
        // The unread part moves to the front when the rest of its packet would not fit behind it.
        if (begin_ + bytes > buffered_.size()) {
            std::memmove(buffered_.data(), buffered_.data() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        while (end_ - begin_ < bytes) {
            const ssize_t r = recv(fd, buffered_.data() + end_, buffered_.size() - end_, 0);
            if (r <= 0)
                return false;
            end_ += static_cast<std::size_t>(r);
        }
        return true;
    }

    // The messages of a whole packet with data, or -1 when they do not fit it.
    static long walk(const uint8_t* packet, std::size_t length)
    {
        const int count = get16(packet + 12);
        long withData = 0;
        std::size_t at = kHeader;
        for (int m = 0; m < count; ++m) {
            if (at + kMessageHeader > length)
                return -1;
            const std::size_t bytes = get16(packet + at + 2);
            if (at + kMessageHeader + bytes > length)
                return -1;
            withData += bytes > 0 ? 1 : 0;
            at += kMessageHeader + bytes;
        }
        return withData;
    }

    static constexpr std::size_t kHeader = 16;
    static constexpr std::size_t kMessageHeader = 20;
    static void put16(uint8_t* p, uint16_t v)
    {
        p[0] = static_cast<uint8_t>(v >> 8);
        p[1] = static_cast<uint8_t>(v);
    }
    static void put32(uint8_t* p, uint32_t v)
    {
        put16(p, static_cast<uint16_t>(v >> 16));
        put16(p + 2, static_cast<uint16_t>(v));
    }
    static uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

    int messages_;
    std::vector<uint8_t> data_;
    // The buffered reader's room, a few packets long, and its unread bytes [begin_, end_).
    static constexpr std::size_t kBufferedPackets = 4;
    std::vector<uint8_t> out_;
    std::vector<uint8_t> in_;
    std::vector<uint8_t> buffered_;
    std::size_t begin_ = 0, end_ = 0;
};

// Packets built and read as FramedPackets does (`buffered`: through its buffered reader),
// `window` in flight: messages per second; -1 when the echo fails or a packet comes back broken.
inline double framedStreamRate(
    int fd, FramedPackets& framing, int window, int packets, int messagesPerPacket, bool buffered)
{
    const auto start = Clock::now();
    int sent = 0;
    long received = 0;
    for (; sent < window && sent < packets; ++sent) {
        if (!framing.send(fd, static_cast<uint32_t>(sent + 1)))
            return -1;
    }
    for (int done = 0; done < packets; ++done) {
        const long got = buffered ? framing.receiveBuffered(fd) : framing.receive(fd);
        if (got < 0)
            return -1;
        received += got;
        if (sent < packets) {
            if (!framing.send(fd, static_cast<uint32_t>(sent + 1)))
                return -1;
            ++sent;
        }
    }
    if (received != static_cast<long>(packets) * messagesPerPacket)
        return -1;
    return static_cast<double>(received) / seconds(start);
}

} // namespace vorlbench
