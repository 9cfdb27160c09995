#pragma once
// A relay between the program and the test server that can lose a COMMIT on
// its way: before the server sees it (the server undoes the transaction), or
// its answer after the server committed. A COMMIT that closes a trip of
// writes sent together counts too: the whole trip is lost, or all its
// answers. A connection opened on port() goes through it; the mode set
// applies to the next COMMIT only.
#include <QByteArray>

#include <atomic>
#include <functional>
#include <thread>

class CommitRelay {
public:
    // LoseCommitRefuseOnce and LoseCommitAnswerRefuseOnce also turn the
    // next connection away, as a server that is not back yet when the
    // program looks; LoseCommitAnswerServerAway turns every connection away
    // until serverBack().
    enum class Mode {
        Pass,
        LoseCommit,
        LoseCommitAnswer,
        LoseCommitAnswerRefuseOnce,
        LoseCommitAnswerServerAway,
        LoseCommitRefuseOnce,
    };

    explicit CommitRelay(int serverPort);
    ~CommitRelay();
    CommitRelay(const CommitRelay &) = delete;
    CommitRelay &operator=(const CommitRelay &) = delete;

    int port() const { return m_port; }
    // Set before the mode it goes with.
    void setMode(Mode mode) { m_mode = mode; }
    // Runs in the relay's thread at the next loss, once the server was left
    // (a lost commit: its connection closed, so the server undoes the unit;
    // a lost answer: the commit done) and before the program sees its
    // connection go: what another station does at that moment.
    void setAtLoss(std::function<void()> work) { m_atLoss = std::move(work); }
    // New connections reach the server again.
    void serverBack() { m_refuse = 0; }

private:
    struct Link;
    static void shut(Link &link);
    void lose(Link &link);
    int connectServer() const;
    void fromClient(Link &link);
    void loop();

    int m_serverPort;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<Mode> m_mode{Mode::Pass};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_refuse{0};
    std::function<void()> m_atLoss;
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
    void setAtLoss(std::function<void()> work) { m_relay.setAtLoss(std::move(work)); }
    void serverBack() { m_relay.serverBack(); }

private:
    CommitRelay m_relay;
};
