// pimox loaded as the router loads it: refusals at loading, the key exchange
// between a client and a server plug-in, the payload cipher and the handling
// of bad handshakes.
#include <gtest/gtest.h>
#include <openssl/asn1.h>
#include <openssl/bn.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstring>

#include "harness.h"
#include "mox/mox.h"
#include "plinth/shmem.h"

namespace {

using plugtest::Host;
using plugtest::HostInfo;
using plugtest::Message;
using plugtest::Packet;
using plugtest::Plugin;
using plugtest::ScratchDir;

// Number of connections the server is given. Its shared memory holds one 104-byte slot per
// connection, so it spans kConnections * 104 bytes, and the valid indices are 0 to 3.
constexpr int kConnections = 4;

// Builds the plug-in's ini text. An empty shmkey writes the numeric key instead, so Config(5, 1)
// gives "[pimox]\nmandatory=1\nshmkey=5\n", while Config(0, 0, "0x4d2") writes the text as given.
std::string Config(int key, int mandatory, const std::string& shmkey = "")
{
    return "[pimox]\nmandatory=" + std::to_string(mandatory)
        + "\nshmkey=" + (shmkey.empty() ? std::to_string(key) : shmkey) + "\n";
}

class PimoxTest : public ::testing::Test {
protected:
    // MOXInit has to succeed before any test body calls init on a plug-in; TearDown pairs it with
    // MOXCleanup for each test.
    void SetUp() override { ASSERT_EQ(MOXInit(), 0); }
    void TearDown() override { MOXCleanup(); }

    // Initialises the server with kConnections connections and the client with one, both from the
    // same ini file, so both read the same mandatory setting. The view is opened only after the
    // server's init, and the test expects the memory under key_ to exist by then.
    void start(int mandatory = 0)
    {
        const std::string file = dir_.write("router.ini", Config(key_, mandatory));
        HostInfo si(file, "pimox", VORL_ROLE_SERVER, kConnections, 0);
        ASSERT_EQ(server_.init(si.get(), serverHost_), 0);
        HostInfo ci(file, "pimox", VORL_ROLE_CLIENT, 1, 1);
        ASSERT_EQ(client_.init(ci.get(), clientHost_), 0);
        view_ = ShmemOpen(key_);
        ASSERT_NE(view_, nullptr);
    }
    // Runs after TearDown, so the view is closed after MOXCleanup. view_ stays null in tests that
    // never call start.
    ~PimoxTest() override
    {
        if (view_ != nullptr)
            ShmemClose(view_);
    }
    // Slot i begins i * 104 bytes into the server's shared memory, so slot(3) starts at byte 312.
    const uint8_t* slot(int i) const
    {
        return static_cast<const uint8_t*>(ShmemGetPointer(view_)) + static_cast<std::size_t>(i) * 104;
    }
    // Reads the slot's first four bytes as an int through memcpy, which needs no alignment. The
    // tests expect 1 once a connection has exchanged keys and 0 otherwise.
    int flag(int i) const
    {
        int v;
        std::memcpy(&v, slot(i), 4);
        return v;
    }
    // The client's first plug-in packet; the server's answer on `connection`.
    int clientHello(Message* hello)
    {
        // Cleared first so that the size check counts only what this connect sent. hello is
        // written only when exactly one message went out.
        clientHost_.sent.clear();
        const int rc = client_.connect(clientHost_);
        if (rc == 0 && clientHost_.sent.size() == 1)
            *hello = clientHost_.sent[0];
        return rc;
    }
    // Delivers a packet of messages to the server as if it arrived on `connection`. sent is
    // cleared so the caller sees only the server's replies to this packet.
    int serverReceives(std::vector<Message> messages, int connection, int round = VORL_PLUGIN_ROUND_FIRST)
    {
        serverHost_.sent.clear();
        Packet p { std::move(messages) };
        auto rec = plugtest::PluginPacket(serverHost_, p, round, connection);
        return server_.pluginPacket(rec);
    }
    // The client has a single connection, so no index is passed.
    int clientReceives(std::vector<Message> messages, int round = VORL_PLUGIN_ROUND_FIRST)
    {
        Packet p { std::move(messages) };
        auto rec = plugtest::PluginPacket(clientHost_, p, round);
        return client_.pluginPacket(rec);
    }
    // Runs the whole exchange for one server connection: the client's hello goes to the server,
    // and the server's single reply goes back to the client. Stderr is captured across both steps,
    // so banners_ holds the server's banner followed by the client's.
    void handshake(int connection)
    {
        Message hello;
        ASSERT_EQ(clientHello(&hello), 0);
        testing::internal::CaptureStderr();
        ASSERT_EQ(serverReceives({ hello }, connection), 0);
        ASSERT_EQ(serverHost_.sent.size(), 1u);
        ASSERT_EQ(clientReceives(serverHost_.sent), 0);
        banners_ = testing::internal::GetCapturedStderr();
    }
    // Runs the plug-in's outbound transform on `connection` with 4096 bytes of output room. rc
    // carries the result, and the returned bytes are what would go on the wire.
    std::vector<uint8_t> send(Plugin& p, Host& h, int connection, const std::vector<uint8_t>& in, int* rc)
    {
        auto pkt = plugtest::PacketRecord(h, connection);
        std::vector<uint8_t> out;
        *rc = p.send(pkt, in, out, 4096);
        return out;
    }
    // The inbound counterpart of send, with the same 4096-byte room.
    std::vector<uint8_t> recv(Plugin& p, Host& h, int connection, const std::vector<uint8_t>& in, int* rc)
    {
        auto pkt = plugtest::PacketRecord(h, connection);
        std::vector<uint8_t> out;
        *rc = p.recv(pkt, in, out, 4096);
        return out;
    }

    plugtest::NamedScope named_;
    const int key_ = plugtest::NamedScope::Key(200);
    ScratchDir dir_;
    Host clientHost_, serverHost_;
    // Both plug-ins load the same library through the same entry point; only the role and
    // connection count given to init tell them apart.
    Plugin server_ { "pimox", "PIMOXInitialise" };
    Plugin client_ { "pimox", "PIMOXInitialise" };
    PlinthShmem* view_ = nullptr;
    std::string banners_;
};

TEST_F(PimoxTest, RefusesAnotherVersionAndUnknownRoles)
{
    const struct {
        int version;
        int role;
        const char* line;
        bool table;
    } cases[] = { { 258, VORL_ROLE_CLIENT, "PIMOXInitialise: Version mismatch vorl 258 plugin 259\n", true },
        { 259, 4, "PIMOXInitialise: Invalid vorlType 4\n", false } };
    // Each case uses a fresh Plugin. A version mismatch is expected to fail with the table already
    // set, while an unknown role fails before any table is handed out.
    for (const auto& c : cases) {
        Plugin p("pimox", "PIMOXInitialise");
        HostInfo info("none.ini", "pimox", c.role, 1, 1, c.version);
        testing::internal::CaptureStderr();
        EXPECT_EQ(p.init(info.get(), clientHost_), VORL_PLUGIN_FAIL);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(p.table != nullptr, c.table) << "the table is handed out before the version is checked";
    }
}

TEST_F(PimoxTest, ShmkeyFormsNameTheSameMemory)
{
    const struct {
        const char* text;
        int key;
    } cases[] = { { "1234", 1234 }, { "0x4d2", 1234 }, { "abcdef", 0x64636261 } };
    // Each case creates the memory itself under the number the text should name and fills slot 0
    // with 0xAA. The plug-in then opens memory from the text, and zeroed bytes afterwards show it
    // reached that same memory. Both the decimal and the 0x form name 1234.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PlinthShmem* owner = ShmemCreate(c.key, kConnections * 104);
        ASSERT_NE(owner, nullptr);
        auto* bytes = static_cast<uint8_t*>(ShmemGetPointer(owner));
        std::memset(bytes, 0xAA, 104);
        {
            Plugin p("pimox", "PIMOXInitialise");
            HostInfo info(
                dir_.write("k.ini", Config(0, 0, c.text)), "pimox", VORL_ROLE_SERVER, kConnections, 1);
            ASSERT_EQ(p.init(info.get(), serverHost_), 0);
            PluginClientRecord gone { 0, serverHost_.object() };
            // Disconnecting connection 0 is expected to zero slot 0, which is why bytes 0 and 52
            // are checked below.
            EXPECT_EQ(p.table->OnClientDisconnect(p.context, &gone), 0);
        }
        EXPECT_EQ(bytes[0], 0) << "the plug-in cleared slot 0 of this memory";
        EXPECT_EQ(bytes[52], 0);
        ShmemClose(ShmemCondemn(owner));
    }
    // "12ab" mixes digits and letters without a 0x prefix, and init is expected to refuse it with
    // -1001 in its message.
    Plugin p("pimox", "PIMOXInitialise");
    HostInfo info(dir_.write("k.ini", Config(0, 0, "12ab")), "pimox", VORL_ROLE_SERVER, kConnections, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(p.init(info.get(), serverHost_), VORL_PLUGIN_FAIL);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Initialise failed -1001"), std::string::npos);
}

TEST_F(PimoxTest, PublicKeyIsA512BitRsaKeyWithExponent65537)
{
    start();
    Message hello;
    ASSERT_EQ(clientHello(&hello), 0);
    // Message type 513 carries the client's public key, the first plug-in packet the server waits
    // for.
    EXPECT_EQ(hello.type, 513);
    const unsigned char* p = hello.data.data();
    // The body is a DER OCTET STRING that wraps a PKCS#1 RSAPublicKey. p has to stop exactly at
    // the body's end, so a trailing byte would fail the check.
    ASN1_OCTET_STRING* octets = d2i_ASN1_OCTET_STRING(nullptr, &p, static_cast<long>(hello.data.size()));
    ASSERT_NE(octets, nullptr);
    EXPECT_EQ(p, hello.data.data() + hello.data.size());
    const unsigned char* q = ASN1_STRING_get0_data(octets);
    RSA* rsa = d2i_RSAPublicKey(nullptr, &q, ASN1_STRING_length(octets));
    ASSERT_NE(rsa, nullptr);
    const BIGNUM* n = nullptr;
    const BIGNUM* e = nullptr;
    RSA_get0_key(rsa, &n, &e, nullptr);
    // A 512-bit modulus makes each RSA block under this key 64 bytes, the size the 514 reply is
    // checked against in the next test.
    EXPECT_EQ(BN_num_bits(n), 512);
    EXPECT_EQ(BN_get_word(e), 65537u);
    RSA_free(rsa);
    ASN1_OCTET_STRING_free(octets);
}

TEST_F(PimoxTest, KeyExchangeEncryptsTheLineBothWays)
{
    start();
    // Connection 2 is used so that connection 1, never handshaken, can be checked to stay clear.
    handshake(2);
    ASSERT_EQ(serverHost_.sent[0].type, 514);
    EXPECT_EQ(serverHost_.sent[0].data.size(), 64u);
    const std::string dashes(48, '-');
    // The server's banner comes first because the server handles the hello before the client sees
    // the reply.
    EXPECT_EQ(banners_,
        dashes + "\nPIMOX : 0 Connected to client - line encrypted \n" + dashes + "\n" + dashes
            + "\nPIMOX : 1 Connected to server - line encrypted \n" + dashes + "\n");
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(1), 0);

    int rc = -1;
    const std::vector<uint8_t> eight { 'p', 'a', 'y', 'l', 'o', 'a', 'd', '8' };
    // Payloads grow to the next multiple of 8, always by at least one byte: 8 bytes become 16, 100
    // become 104, and an empty payload becomes 8.
    const std::vector<uint8_t> wire = send(client_, clientHost_, 0, eight, &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(wire.size(), 16u);
    EXPECT_EQ(recv(server_, serverHost_, 2, wire, &rc), eight);
    EXPECT_EQ(rc, 0);
    const std::vector<uint8_t> reply(100, 'r');
    const std::vector<uint8_t> back = send(server_, serverHost_, 2, reply, &rc);
    EXPECT_EQ(back.size(), 104u);
    EXPECT_EQ(recv(client_, clientHost_, 0, back, &rc), reply);
    const std::vector<uint8_t> empty = send(client_, clientHost_, 0, {}, &rc);
    EXPECT_EQ(empty.size(), 8u);
    EXPECT_EQ(recv(server_, serverHost_, 2, empty, &rc), std::vector<uint8_t> {});
    EXPECT_EQ(rc, 0);
    // Another connection of the server stays clear.
    EXPECT_EQ(send(server_, serverHost_, 1, eight, &rc), eight);
    // The overhead both sides declare covers what every payload grows by, so
    // the router keeps that room free in the packets it builds.
    for (Plugin* p : { &client_, &server_ }) {
        ASSERT_NE(p->table->GetPktOverhead, nullptr);
        int bytes = -1;
        EXPECT_EQ(p->table->GetPktOverhead(p->context, nullptr, &bytes), 0);
        EXPECT_EQ(bytes, 8);
    }
    // Lengths 0 to 24 cover each remainder mod 8 at least three times. The growth has to stay
    // between 1 byte and the 8 bytes both sides declare.
    for (std::size_t n = 0; n <= 24; ++n) {
        const std::vector<uint8_t> grown = send(client_, clientHost_, 0, std::vector<uint8_t>(n, 'z'), &rc);
        EXPECT_GT(grown.size(), n);
        EXPECT_LE(grown.size(), n + 8);
    }
    // Too small an output is "no room".
    auto pkt = plugtest::PacketRecord(clientHost_);
    std::vector<uint8_t> out;
    // An 8-byte payload needs 16 bytes of output, so a room of 15 is one byte short.
    EXPECT_EQ(client_.send(pkt, eight, out, 15), VORL_PLUGIN_NOROOM);
}

TEST_F(PimoxTest, PaddingIsCheckedOnReceipt)
{
    start();
    handshake(0);
    // Builds the key from the server's slot 0 at offsets 52 and 60, which after handshake(0) holds
    // the connection's session keys, so this text enciphers exactly as the line does.
    MOXKEY key {};
    ASSERT_EQ(MOXKeyInitDES(slot(0) + 52, slot(0) + 60, &key), 0);
    // Blocks are enciphered one by one, so the first two blocks of a longer
    // text are a payload whose padding is whatever its last byte says.
    const struct {
        uint8_t last;
        int result;
        std::size_t length;
    } cases[] = { { 9, VORL_PLUGIN_FAIL, 0 }, { 0, VORL_PLUGIN_OK, 16 }, { 1, VORL_PLUGIN_OK, 15 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.last));
        std::vector<uint8_t> plain(16, 'x');
        plain[15] = c.last;
        uint8_t cipher[32];
        uint32_t n = 0;
        // Only the first 16 cipher bytes are passed on, dropping any block MOXEncrypt appended, so
        // the client reads plain byte 15 as its padding count.
        ASSERT_EQ(MOXEncrypt(&key, plain.data(), 16, cipher, sizeof cipher, &n), 0);
        int rc = -1;
        testing::internal::CaptureStderr();
        const std::vector<uint8_t> got
            = recv(client_, clientHost_, 0, std::vector<uint8_t>(cipher, cipher + 16), &rc);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, c.result);
        EXPECT_EQ(got.size(), c.length);
        if (c.result != 0) {
            EXPECT_NE(err.find("PIMOXRecvFromNet : MOXDecrypt failed"), std::string::npos) << err;
        }
    }
    // After the refusals, connection 0 still enciphers and deciphers both ways with the same keys.
    int rc = -1;
    const std::vector<uint8_t> after = send(client_, clientHost_, 0, { 1, 2, 3 }, &rc);
    EXPECT_EQ(rc, 0) << "a refused payload leaves the plug-in working";
    EXPECT_EQ(recv(server_, serverHost_, 0, after, &rc), (std::vector<uint8_t> { 1, 2, 3 }));
}

TEST_F(PimoxTest, FirstPacketWithoutPublicKey)
{
    // Each pass builds its own host, server and key, so the mandatory and optional runs do not
    // share state.
    for (int mandatory : { 0, 1 }) {
        SCOPED_TRACE(mandatory);
        Host sh;
        Plugin server("pimox", "PIMOXInitialise");
        const int key = plugtest::NamedScope::Key(300 + mandatory);
        HostInfo si(dir_.write("m.ini", Config(key, mandatory)), "pimox", VORL_ROLE_SERVER, kConnections, 0);
        ASSERT_EQ(server.init(si.get(), sh), 0);
        // The first packet holds a type 512 message instead of the 513 public key the server waits
        // for.
        Packet p { { plugtest::text(512, "USE") } };
        auto rec = plugtest::PluginPacket(sh, p, VORL_PLUGIN_ROUND_FIRST, 1);
        testing::internal::CaptureStderr();
        const int rc = server.pluginPacket(rec);
        const std::string err = testing::internal::GetCapturedStderr();
        if (mandatory != 0) {
            EXPECT_EQ(rc, VORL_PLUGIN_FAIL);
            EXPECT_EQ(
                err, "PIMOXOnRecvPluginPkt: Did not recv public key from client - aborting connection\n");
        } else {
            EXPECT_EQ(rc, 0);
            EXPECT_NE(
                err.find("PIMOX : 0 Did not recv public key from client - line clear "), std::string::npos);
            int r = -1;
            // With the line clear, send returns the payload unchanged, and the host's copy routine
            // is expected to run exactly once for it.
            EXPECT_EQ(send(server, sh, 1, { 7, 7 }, &r), (std::vector<uint8_t> { 7, 7 }));
            EXPECT_EQ(sh.copyCalls, 1);
        }
        // Later packets among replies do not decide anything.
        auto later = plugtest::PluginPacket(sh, p, VORL_PLUGIN_ROUND_AMONG_REPLIES, 1);
        EXPECT_EQ(server.pluginPacket(later), 0);
    }
}

TEST_F(PimoxTest, CraftedPublicKeysFailOnlyTheirConnection)
{
    start();
    // Connection 1 gets real keys first, so the later checks can show that bad keys on connection
    // 2 leave it untouched.
    handshake(1);
    Message hello;
    ASSERT_EQ(clientHello(&hello), 0);
    std::vector<uint8_t> longer = hello.data;
    longer.push_back(0);
    std::vector<uint8_t> lying = hello.data;
    lying[1] = 0x7F; // content length beyond the message
    // The cases are: an empty body, the OCTET STRING tag with no length, the long-form length byte
    // 0x81 without its length, a four-byte length of all 0xFF, the real key three bytes short, the
    // real key with one extra byte, and the real key with a length byte that runs past the
    // message.
    const std::vector<uint8_t> cases[]
        = { {}, { 0x04 }, { 0x04, 0x81 }, { 0x04, 0x84, 0xFF, 0xFF, 0xFF, 0xFF },
              std::vector<uint8_t>(hello.data.begin(), hello.data.end() - 3), longer, lying };
    for (const auto& body : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(serverReceives({ Message { 513, body } }, 2), VORL_PLUGIN_FAIL);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("AwaitRsaPublicKey failed"), std::string::npos) << err;
        // A refused key gets no reply and leaves slot 2's flag at 0.
        EXPECT_TRUE(serverHost_.sent.empty());
        EXPECT_EQ(flag(2), 0);
    }
    // Connection 1 still talks with its keys.
    int rc = -1;
    std::vector<uint8_t> msg { 'o', 'k' };
    auto fresh = plugtest::PacketRecord(serverHost_, 1);
    std::vector<uint8_t> wire;
    ASSERT_EQ(server_.send(fresh, msg, wire, 64), 0);
    // Two bytes become 8 on the wire, so connection 1 still enciphers.
    EXPECT_EQ(wire.size(), 8u);
    EXPECT_EQ(flag(1), 1);
    // And an index outside the table is refused, not followed.
    testing::internal::CaptureStderr();
    // kConnections is one past the last valid index, and -1 below lies on the other side of the
    // table. The captured stderr is read only to end the capture.
    EXPECT_EQ(serverReceives({ hello }, kConnections), VORL_PLUGIN_FAIL);
    send(server_, serverHost_, -1, msg, &rc);
    EXPECT_EQ(rc, VORL_PLUGIN_FAIL);
    testing::internal::GetCapturedStderr();
}

TEST_F(PimoxTest, SessionKeyMustBeSixteenBytesUnderOurKey)
{
    start();
    Message hello;
    // A fresh hello each pass gives the client a new key pair, since a refused 514 drops the
    // private key, as the check after the loop shows. 15, 17 and 32 straddle the 16 the client
    // accepts.
    for (uint32_t size : { 15u, 17u, 32u }) {
        SCOPED_TRACE(size);
        ASSERT_EQ(clientHello(&hello), 0);
        MOXKEY pub {};
        ASSERT_EQ(MOXKeyInitRSABuffer(hello.data.data(), hello.data.size(), &pub), 0);
        uint8_t cipher[1024];
        uint32_t n = 0;
        const uint8_t keys[32] = { 1 };
        // Only the first `size` bytes of keys, a 1 followed by zeros, are enciphered under the
        // client's public key, so the length is the only thing wrong.
        ASSERT_EQ(MOXRSAEncrypt(&pub, keys, size, cipher, sizeof cipher, &n), 0);
        MOXKeyCleanup(&pub);
        testing::internal::CaptureStderr();
        EXPECT_EQ(
            clientReceives({ Message { 514, std::vector<uint8_t>(cipher, cipher + n) } }), VORL_PLUGIN_FAIL);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(
                      "session key of " + std::to_string(size) + " bytes refused"),
            std::string::npos);
        EXPECT_EQ(flag(0), 0) << "the client's slot is its own memory; the server's slot 0 was never set";
    }

    // Without a private key (it went with the refused key) a 514 is refused.
    testing::internal::CaptureStderr();
    EXPECT_EQ(clientReceives({ Message { 514, std::vector<uint8_t>(64, 1) } }), VORL_PLUGIN_FAIL);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("AwaitDesKey: MOXKeyInitRSAFile failed -1012"),
        std::string::npos);
    // A server that sends no key leaves the client clear.
    ASSERT_EQ(clientHello(&hello), 0);
    testing::internal::CaptureStderr();
    // An empty reply packet after a new hello leaves the client clear, so its send then returns
    // payloads unchanged.
    EXPECT_EQ(clientReceives({}), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "PIMOX : 1 Did not recv des key from server - line clear "),
        std::string::npos);
    int rc = -1;
    EXPECT_EQ(send(client_, clientHost_, 0, { 5 }, &rc), std::vector<uint8_t> { 5 });
}

TEST_F(PimoxTest, OwningBroadcastServerServesOneConnection)
{
    Plugin p("pimox", "PIMOXInitialise");
    HostInfo info(
        dir_.write("b.ini", Config(plugtest::NamedScope::Key(400), 0)), "pimox", VORL_ROLE_BCSERVER, 2, 0);
    testing::internal::CaptureStderr();
    // A broadcast server given 2 connections is refused at init, with both the count message and
    // the -1006 failure on stderr.
    EXPECT_EQ(p.init(info.get(), serverHost_), VORL_PLUGIN_FAIL);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Initialise: Broadcast server max connections 2 should be 1 only"), std::string::npos);
    EXPECT_NE(err.find("PIMOXInitialise: Initialise failed -1006"), std::string::npos);
}

TEST_F(PimoxTest, DisconnectForgetsTheSessionKeys)
{
    start();
    handshake(3);
    ASSERT_EQ(flag(3), 1);
    // The record names connection 3 and the server's host object. Afterwards the flag and the 100
    // bytes after it, the whole 104-byte slot, must read zero.
    PluginClientRecord gone { 3, serverHost_.object() };
    EXPECT_EQ(server_.table->OnClientDisconnect(server_.context, &gone), 0);
    EXPECT_EQ(flag(3), 0);
    const std::vector<uint8_t> zeros(100, 0);
    EXPECT_EQ(std::memcmp(slot(3) + 4, zeros.data(), 100), 0);
}

TEST_F(PimoxTest, UnreadableMessageFailsOnlyThatPacket)
{
    start();
    handshake(1);
    // Makes the host's message read fail with 3, so the server must report that code and fail only
    // this packet.
    serverHost_.getMsgResult = 3;
    testing::internal::CaptureStderr();
    EXPECT_EQ(serverReceives({ plugtest::text(513, "x") }, 2), VORL_PLUGIN_FAIL);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "PIMOXOnRecvPluginPkt: getMsgFromPkt failed 3\n");
    // Reset before further use, since serverHost_ serves the rest of the test; connection 1 must
    // still carry enciphered data to the client.
    serverHost_.getMsgResult = 0;
    int rc = -1;
    const std::vector<uint8_t> wire = send(server_, serverHost_, 1, { 'k', 'e', 'p', 't' }, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(recv(client_, clientHost_, 0, wire, &rc), (std::vector<uint8_t> { 'k', 'e', 'p', 't' }));
}

} // namespace
