#pragma once
// A relay between the program and the test server that can lose a COMMIT on
// its way: before the server sees it (the server undoes the transaction), or
// its answer after the server committed. A COMMIT that closes a trip of
// writes sent together counts too: the whole trip is lost, or all its
// answers. A connection opened on port() goes through it; the mode set
// applies to the next COMMIT only.
//
// It can also cut an answer short (cutNextSelect): the next statement that
// reads rows gets part of its answer, then the connection drops, as when the
// server ends a session while a result set travels.
//
// In a suite that runs over TLS (TestDatabase::OverTls) the relay ends TLS
// on both sides: the program speaks TLS with it as with the server (it shows
// the test server's certificate), and it speaks TLS with the server, so it
// reads in clear what it passes, loses and cuts.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct ssl_ctx_st;

class CommitRelay {
public:
    // LoseCommitRefuseOnce and LoseCommitAnswerRefuseOnce also turn the
    // next connection away, as a server that is not back yet when the
    // program looks; LoseCommitAnswerServerAway and LoseCommitServerAway
    // turn every connection away until serverBack().
    enum class Mode {
        Pass,
        LoseCommit,
        LoseCommitAnswer,
        LoseCommitAnswerRefuseOnce,
        LoseCommitAnswerServerAway,
        LoseCommitRefuseOnce,
        LoseCommitServerAway,
    };

    explicit CommitRelay(int serverPort);
    // Over TLS whatever the suite, showing the program `certificate` (and
    // using `key`) as the server's own.
    CommitRelay(int serverPort, const QString &certificate, const QString &key);
    ~CommitRelay();
    CommitRelay(const CommitRelay &) = delete;
    CommitRelay &operator=(const CommitRelay &) = delete;

    int port() const { return m_port; }
    // Set before the mode it goes with.
    void setMode(Mode mode) { m_mode = mode; }
    // Set before the mode, with the relay still idle: only a COMMIT after a
    // statement holding `containing` (upper case) is lost, so the loss meets
    // the unit that wrote it and not a short one committed before.
    void loseOnlyAfter(QByteArray containing) { m_lossAfter = std::move(containing); }
    // Runs in the relay's thread at the next loss, once the server was left
    // (a lost commit: its connection closed, so the server undoes the unit;
    // a lost answer: the commit done) and before the program sees its
    // connection go: what another station does at that moment.
    void setAtLoss(std::function<void()> work) { m_atLoss = std::move(work); }
    // New connections reach the server again.
    void serverBack() { m_refuse = 0; }

    // Each call arms a cut of its own, beside those armed before.
    // The next `times` statements that read rows (Select, With, Show) and
    // whose text holds `containing` get their answer up to the first
    // `rowBytes` bytes of their rows, then the connection drops. An answer
    // whose rows end before that loses its last packet (the end of the
    // rows) alone: the client has every row and no word that they were all.
    // With `serverAway`, every connection is turned away after the cut
    // until serverBack().
    void cutNextSelect(qsizetype rowBytes, QByteArray containing = {}, int times = 1, bool serverAway = false);
    // The answers of the next statement holding `containing` (a trip of
    // several, say) up to its first `packets` whole packets, then the
    // connection drops.
    void cutNextAnswerAfterPackets(int packets, QByteArray containing);
    // Answers cut so far.
    int cuts() const { return m_cuts.load(); }

private:
    struct Link;
    struct Cut {
        int times = 0;
        QByteArray containing;
        qsizetype rowBytes = 0;
        int packets = -1; // whole packets passed, when cutting by packets
        bool serverAway = false;
    };
    // Whether the client packet `packet` starts an answer to cut; arms the link.
    bool armCut(Link &link, const QByteArray &packet);
    // Passes what of the answer came before the cut; true once cut.
    bool passCutAnswer(Link &link);

    // Over TLS: the greeting and the request for TLS passed, then the
    // handshakes with the server and the program; false when either failed.
    bool startTls(Link &link);
    static void toClient(Link &link, const char *data, qsizetype size);
    static void toServer(Link &link, const char *data, qsizetype size);
    static void shut(Link &link);
    void lose(Link &link);
    int connectServer() const;
    void fromClient(Link &link);
    void loop();

    int m_serverPort;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<Mode> m_mode{Mode::Pass};
    QByteArray m_lossAfter;
    bool m_lossAfterSeen = false; // the relay's thread's alone
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_refuse{0};
    std::function<void()> m_atLoss;
    std::mutex m_cutMutex;
    std::vector<Cut> m_armed; // armed, the first that matches cuts
    std::atomic<int> m_cuts{0};
    // Over TLS: the relay as the program's server, and as the server's client.
    ssl_ctx_st *m_serverTls = nullptr;
    ssl_ctx_st *m_clientTls = nullptr;
    std::thread m_thread;
};

// For as long as it lives, the program's main connection runs through a
// relay of its own (the forms' statements, as a station's would); the
// destructor opens the main connection directly again.
class MainConnectionThroughRelay {
public:
    MainConnectionThroughRelay();
    ~MainConnectionThroughRelay();
    MainConnectionThroughRelay(const MainConnectionThroughRelay &) = delete;
    MainConnectionThroughRelay &operator=(const MainConnectionThroughRelay &) = delete;

    void setMode(CommitRelay::Mode mode) { m_relay.setMode(mode); }
    void loseOnlyAfter(QByteArray containing) { m_relay.loseOnlyAfter(std::move(containing)); }
    void setAtLoss(std::function<void()> work) { m_relay.setAtLoss(std::move(work)); }
    void serverBack() { m_relay.serverBack(); }
    void cutNextSelect(qsizetype rowBytes, QByteArray containing = {}, int times = 1, bool serverAway = false)
    {
        m_relay.cutNextSelect(rowBytes, std::move(containing), times, serverAway);
    }
    void cutNextAnswerAfterPackets(int packets, QByteArray containing)
    {
        m_relay.cutNextAnswerAfterPackets(packets, std::move(containing));
    }
    int cuts() const { return m_relay.cuts(); }
    int port() const { return m_relay.port(); }

private:
    CommitRelay m_relay;
};
