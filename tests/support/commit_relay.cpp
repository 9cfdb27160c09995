#include "commit_relay.h"

#include "common/db.h"
#include "test_database.h"
#include "test_database_tls.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <limits>
#include <utility>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

struct CommitRelay::Link {
    int client = -1;
    int server = -1;
    QByteArray fromClient;
    QByteArray fromServer; // answers held back while losing them
    bool losingAnswer = false;
    bool closed = false;
    // An answer being cut: what of it is known so far.
    bool cutting = false;
    qsizetype cutRowBytes = 0;  // rows passed before the cut
    int cutPackets = -1;        // whole packets passed before the cut (by packets)
    int phase = 0;              // 0 column count, 1 columns, 2 their end, 3 rows
    qint64 columnsLeft = 0;
    qsizetype rowsPassed = 0;
    int packetsPassed = 0;
    bool preparedToCut = false; // the answer of the prepared statement's next run is cut
    // Over TLS: the program's side (this relay its server) and the server's
    // (this relay its client); null while the link is in clear.
    SSL *clientTls = nullptr;
    SSL *serverTls = nullptr;
};

namespace {

// Whether `answers` (the server's packets to a trip of writes) hold the
// trip's last answer: an OK packet without "more results" (status flag
// 0x0008) or an error packet.
bool LastAnswerCame(const QByteArray &answers)
{
    const auto *b = reinterpret_cast<const uchar *>(answers.constData());
    const qsizetype size = answers.size();
    // A length-encoded integer at `at`: its width.
    const auto widthAt = [&](qsizetype at) -> qsizetype {
        if (at >= size)
            return 1;
        return b[at] < 0xFB ? 1 : b[at] == 0xFC ? 3 : b[at] == 0xFD ? 4 : 9;
    };
    for (qsizetype at = 0; at + 4 <= size;) {
        const qsizetype length = b[at] | (b[at + 1] << 8) | (b[at + 2] << 16);
        if (at + 4 + length > size)
            return false;
        const qsizetype payload = at + 4;
        if (length > 0 && b[payload] == 0xFF)
            return true;
        if (length > 0 && b[payload] == 0x00) {
            const qsizetype rows = payload + 1;
            const qsizetype id = rows + widthAt(rows);
            const qsizetype status = id + widthAt(id);
            if (status + 2 <= payload + length && !(b[status] & 0x08))
                return true;
        }
        at = payload + length;
    }
    return false;
}

void WriteAllToSocket(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        data += n;
        size -= n;
    }
}

// One whole packet of the protocol read from `fd` (blocking); empty when the
// peer went or said nothing in time.
QByteArray ReadPacket(int fd)
{
    QByteArray packet(4, Qt::Uninitialized);
    if (::recv(fd, packet.data(), 4, MSG_WAITALL) != 4)
        return {};
    const auto *b = reinterpret_cast<const uchar *>(packet.constData());
    const qsizetype length = b[0] | (b[1] << 8) | (b[2] << 16);
    packet.resize(4 + length);
    if (length > 0 && ::recv(fd, packet.data() + 4, size_t(length), MSG_WAITALL) != length)
        return {};
    return packet;
}

// Waits until `fd` can go on with what `tls` wants (read or write).
void WaitFor(SSL *tls, int fd, int result)
{
    const int error = SSL_get_error(tls, result);
    pollfd p{fd, short(error == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
    ::poll(&p, 1, 1000);
}

void WriteAll(SSL *tls, int fd, const char *data, qsizetype size)
{
    if (!tls) {
        WriteAllToSocket(fd, data, size);
        return;
    }
    for (int tries = 0; size > 0 && tries < 100; ++tries) {
        const int n = SSL_write(tls, data, int(size));
        if (n > 0) {
            data += n;
            size -= n;
            continue;
        }
        const int error = SSL_get_error(tls, n);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
            return;
        WaitFor(tls, fd, n);
    }
}

// What `fd` (through `tls`, when set) has for the relay now, appended to
// `into`: its size, 0 once the peer went (or failed), -1 when nothing came
// yet (what woke the relay was TLS records of no data). Everything TLS
// holds is taken, so a poll of the socket tells when more comes.
qsizetype Receive(SSL *tls, int fd, QByteArray &into)
{
    char buffer[65536];
    if (!tls) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return 0;
        into.append(buffer, n);
        return n;
    }
    qsizetype taken = 0;
    for (;;) {
        const int n = SSL_read(tls, buffer, int(sizeof buffer));
        if (n > 0) {
            into.append(buffer, n);
            taken += n;
            continue;
        }
        ERR_clear_error();
        if (SSL_get_error(tls, n) == SSL_ERROR_WANT_READ)
            return taken > 0 ? taken : -1;
        // Gone: what came before it is passed first, the next poll says so.
        return taken;
    }
}

void SetBlocking(int fd, bool blocking)
{
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

// A wait of at most `seconds` on each read and write of `fd`.
void SetTimeouts(int fd, int seconds)
{
    const timeval t{seconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
}

} // namespace

CommitRelay::CommitRelay(int serverPort)
    : CommitRelay(serverPort,
                  TestDatabase::OverTls() ? TestDatabase::TlsFile(QStringLiteral("server-cert.pem")) : QString(),
                  TestDatabase::OverTls() ? TestDatabase::TlsFile(QStringLiteral("server-key.pem")) : QString())
{
}

CommitRelay::CommitRelay(int serverPort, const QString &certificate, const QString &key) : m_serverPort(serverPort)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(m_listen, 8);
    socklen_t length = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &length);
    m_port = ntohs(a.sin_port);
    if (!certificate.isEmpty()) {
        // In a suite over TLS the program is shown the test server's own
        // certificate: what the program checks of the server holds of the
        // relay.
        m_serverTls = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_chain_file(m_serverTls, certificate.toLocal8Bit().constData());
        SSL_CTX_use_PrivateKey_file(m_serverTls, key.toLocal8Bit().constData(), SSL_FILETYPE_PEM);
        m_clientTls = SSL_CTX_new(TLS_client_method());
        // Records of no data (a session ticket) leave a read with nothing
        // rather than waiting for data: the relay's one thread serves every
        // link.
        SSL_CTX_clear_mode(m_serverTls, SSL_MODE_AUTO_RETRY);
        SSL_CTX_clear_mode(m_clientTls, SSL_MODE_AUTO_RETRY);
    }
    m_thread = std::thread([this] { loop(); });
}

CommitRelay::~CommitRelay()
{
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
    SSL_CTX_free(m_serverTls);
    SSL_CTX_free(m_clientTls);
}

bool CommitRelay::startTls(Link &link)
{
    // The server's greeting and the client's first packet pass in clear;
    // when that packet asks for TLS, each side speaks TLS with the relay.
    // Blocking, and bounded: a peer that stops midway ends its link.
    SetTimeouts(link.client, 10);
    SetTimeouts(link.server, 10);
    const QByteArray greeting = ReadPacket(link.server);
    if (greeting.isEmpty())
        return false;
    WriteAllToSocket(link.client, greeting.constData(), greeting.size());
    if (greeting.size() > 4 && uchar(greeting.at(4)) == 0xFF)
        return true; // turned away by the server: its refusal passed on
    const QByteArray request = ReadPacket(link.client);
    if (request.isEmpty())
        return false;
    WriteAllToSocket(link.server, request.constData(), request.size());
    const auto *b = reinterpret_cast<const uchar *>(request.constData());
    const bool asksTls = request.size() == 4 + 32 && (b[5] & 0x08); // capability CLIENT_SSL (0x800)
    if (asksTls) {
        link.serverTls = SSL_new(m_clientTls);
        SSL_set_fd(link.serverTls, link.server);
        link.clientTls = SSL_new(m_serverTls);
        SSL_set_fd(link.clientTls, link.client);
        if (SSL_connect(link.serverTls) != 1 || SSL_accept(link.clientTls) != 1) {
            ERR_clear_error();
            return false;
        }
        // A read takes all TLS holds (Receive), and a poll tells the rest.
        SetBlocking(link.client, false);
        SetBlocking(link.server, false);
    }
    return true;
}

int CommitRelay::connectServer() const
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(m_serverPort));
    ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    return fd;
}

void CommitRelay::cutNextSelect(qsizetype rowBytes, QByteArray containing, int times, bool serverAway)
{
    std::lock_guard lock(m_cutMutex);
    m_armed.push_back(Cut{times, containing.toUpper(), rowBytes, -1, serverAway});
}

void CommitRelay::cutNextAnswerAfterPackets(int packets, QByteArray containing)
{
    std::lock_guard lock(m_cutMutex);
    m_armed.push_back(Cut{1, containing.toUpper(), 0, packets, false});
}

bool CommitRelay::armCut(Link &link, const QByteArray &packet)
{
    // A statement (0x03), or the execution (0x17) of a prepared one (0x16).
    const uchar command = packet.size() < 5 ? 0 : uchar(packet.at(4));
    if (command != 0x03 && command != 0x16 && command != 0x17)
        return false;
    std::lock_guard lock(m_cutMutex);
    if (command == 0x17 && !link.preparedToCut)
        return false;
    const QByteArray text = command == 0x17 ? QByteArray() : packet.mid(5).trimmed().toUpper();
    const bool reads = text.startsWith("SELECT") || text.startsWith("WITH") || text.startsWith("SHOW")
                       || text.startsWith("(SELECT");
    for (auto cut = m_armed.begin(); cut != m_armed.end(); ++cut) {
        if (command != 0x17) {
            if (!cut->containing.isEmpty() && !text.contains(cut->containing))
                continue;
            if (cut->packets < 0 && !reads)
                continue;
            if (command == 0x16) {
                // Its answer is cut when it runs.
                link.preparedToCut = true;
                return false;
            }
        }
        link.preparedToCut = false;
        link.cutting = true;
        link.cutRowBytes = cut->rowBytes;
        link.cutPackets = cut->packets;
        link.phase = 0;
        link.columnsLeft = 0;
        link.rowsPassed = 0;
        link.packetsPassed = 0;
        link.fromServer.clear();
        const bool away = cut->serverAway;
        if (--cut->times == 0) {
            m_armed.erase(cut);
            if (away)
                m_refuse = std::numeric_limits<int>::max();
        }
        return true;
    }
    return false;
}

bool CommitRelay::passCutAnswer(Link &link)
{
    const auto cut = [&](qsizetype bytes) {
        toClient(link, link.fromServer.constData(), bytes);
        link.fromServer.clear();
        link.cutting = false;
        ++m_cuts;
        lose(link);
        return true;
    };
    for (;;) {
        const auto *b = reinterpret_cast<const uchar *>(link.fromServer.constData());
        if (link.fromServer.size() < 4)
            return false;
        const qsizetype length = b[0] | (b[1] << 8) | (b[2] << 16);
        if (link.fromServer.size() < 4 + length)
            return false;
        const uchar first = length > 0 ? b[4] : 0;
        const qsizetype size = 4 + length;
        if (link.cutPackets >= 0) {
            if (link.packetsPassed >= link.cutPackets)
                return cut(0);
        } else if (link.phase == 0) {
            if (first == 0x00 || first == 0xFF) {
                // No result set (or a refusal): nothing to cut here.
                link.cutting = false;
                return false;
            }
            const int width = first < 0xFB ? 1 : 3;
            link.columnsLeft = first < 0xFB ? first : b[5] | (b[6] << 8);
            // A prepared statement's columns the client keeps from before
            // are not sent again: a flag after the count says so.
            link.phase = length > width && b[4 + width] == 0 ? 3 : 1;
        } else if (link.phase == 1) {
            if (--link.columnsLeft == 0)
                link.phase = 2;
        } else {
            const bool end = (first == 0xFE && length < 9) || first == 0xFF;
            if (link.phase == 2) {
                link.phase = 3;
                if (first == 0xFE && length < 9) {
                    // The end of the column definitions.
                    toClient(link, link.fromServer.constData(), size);
                    link.fromServer.remove(0, size);
                    ++link.packetsPassed;
                    continue;
                }
            }
            if (end)
                return cut(0);
            if (link.rowsPassed + size > link.cutRowBytes)
                return cut(link.cutRowBytes - link.rowsPassed);
            link.rowsPassed += size;
        }
        toClient(link, link.fromServer.constData(), size);
        link.fromServer.remove(0, size);
        ++link.packetsPassed;
    }
}

// No TLS goodbye on either side: the peer sees its connection drop.
void CommitRelay::shut(Link &link)
{
    SSL_free(std::exchange(link.clientTls, nullptr));
    SSL_free(std::exchange(link.serverTls, nullptr));
    ::close(link.client);
    if (link.server >= 0)
        ::close(link.server);
    link.closed = true;
}

void CommitRelay::toClient(Link &link, const char *data, qsizetype size)
{
    WriteAll(link.clientTls, link.client, data, size);
}

void CommitRelay::toServer(Link &link, const char *data, qsizetype size)
{
    WriteAll(link.serverTls, link.server, data, size);
}

void CommitRelay::lose(Link &link)
{
    SSL_free(std::exchange(link.serverTls, nullptr));
    ::close(link.server);
    link.server = -1;
    if (auto work = std::exchange(m_atLoss, {}))
        work();
    shut(link);
}

// Passes the client's whole packets on, watching for a COMMIT.
void CommitRelay::fromClient(Link &link)
{
    while (link.fromClient.size() >= 4) {
        const auto *b = reinterpret_cast<const uchar *>(link.fromClient.constData());
        const qsizetype length = b[0] | (b[1] << 8) | (b[2] << 16);
        if (link.fromClient.size() < 4 + length)
            return;
        const QByteArray packet = link.fromClient.left(4 + length);
        link.fromClient.remove(0, 4 + length);
        // A COMMIT alone, or closing a trip of statements sent together.
        const QByteArray text = packet.mid(5).trimmed().toUpper();
        const bool query = length > 1 && uchar(packet.at(4)) == 0x03;
        if (query && !m_lossAfter.isEmpty() && text.contains(m_lossAfter))
            m_lossAfterSeen = true;
        const bool commit = query
                            && (text == QByteArrayLiteral("COMMIT")
                                || (text.endsWith("COMMIT") && text.chopped(6).trimmed().endsWith(';')))
                            && (m_lossAfter.isEmpty() || m_lossAfterSeen);
        if (commit
            && (m_mode == Mode::LoseCommit || m_mode == Mode::LoseCommitRefuseOnce
                || m_mode == Mode::LoseCommitServerAway)) {
            if (m_mode == Mode::LoseCommitRefuseOnce)
                m_refuse = 1;
            else if (m_mode == Mode::LoseCommitServerAway)
                m_refuse = std::numeric_limits<int>::max();
            m_mode = Mode::Pass;
            lose(link);
            return;
        }
        armCut(link, packet);
        if (commit
            && (m_mode == Mode::LoseCommitAnswer || m_mode == Mode::LoseCommitAnswerRefuseOnce
                || m_mode == Mode::LoseCommitAnswerServerAway)) {
            if (m_mode == Mode::LoseCommitAnswerRefuseOnce)
                m_refuse = 1;
            else if (m_mode == Mode::LoseCommitAnswerServerAway)
                m_refuse = std::numeric_limits<int>::max();
            m_mode = Mode::Pass;
            link.losingAnswer = true;
        }
        toServer(link, packet.constData(), packet.size());
    }
}

void CommitRelay::loop()
{
    std::vector<Link> links;
    QByteArray received;
    while (!m_stop) {
        std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
        for (const Link &l : links) {
            fds.push_back({l.client, POLLIN, 0});
            fds.push_back({l.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), 50) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            Link link;
            link.client = ::accept(m_listen, nullptr, nullptr);
            if (m_refuse > 0) {
                --m_refuse;
                ::close(link.client);
            } else {
                link.server = connectServer();
                if (m_serverTls && !startTls(link))
                    shut(link);
                else
                    links.push_back(link);
            }
        }
        for (size_t i = 0; i + 1 < fds.size(); i += 2) {
            Link &link = links[i / 2];
            if (link.closed)
                continue;
            if (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) {
                const qsizetype n = Receive(link.clientTls, link.client, link.fromClient);
                if (n == 0) {
                    shut(link);
                    continue;
                }
                fromClient(link);
                if (link.closed)
                    continue;
            }
            if (fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR)) {
                received.clear();
                const qsizetype n = Receive(link.serverTls, link.server, received);
                if (n < 0)
                    continue;
                if (n > 0 && link.losingAnswer) {
                    // The server has done the whole trip once its last answer
                    // came: the COMMIT's, or a refusal that stopped it.
                    link.fromServer.append(received);
                    if (LastAnswerCame(link.fromServer))
                        lose(link);
                    continue;
                }
                if (n > 0 && link.cutting) {
                    link.fromServer.append(received);
                    if (passCutAnswer(link))
                        continue;
                    if (!link.cutting) {
                        // Not a result set after all: passed as it came.
                        toClient(link, link.fromServer.constData(), link.fromServer.size());
                        link.fromServer.clear();
                    }
                    continue;
                }
                if (n == 0) {
                    shut(link);
                    continue;
                }
                toClient(link, received.constData(), received.size());
            }
        }
        std::erase_if(links, [](const Link &l) { return l.closed; });
    }
    for (Link &l : links)
        shut(l);
}

MainConnectionThroughRelay::MainConnectionThroughRelay()
    : m_relay(qEnvironmentVariableIntValue("ORBEX_TEST_PORT"))
{
    ConnectionSettings s = TestDatabase::Settings(TestDatabase::SuiteName());
    s.port = m_relay.port();
    OpenConnection(kMainConnection, s);
}

MainConnectionThroughRelay::~MainConnectionThroughRelay()
{
    // Before the relay goes: the main connection must not be left on it.
    OpenConnection(kMainConnection, TestDatabase::Settings(TestDatabase::SuiteName()));
}
