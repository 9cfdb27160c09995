#pragma once
// Connections and the small query layer every form uses: run SQL text, read
// fields as the text the forms show, and raise the server's own message on a
// refused statement.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>

inline const QString kMainConnection = QStringLiteral("ORBEX");
inline const QString kCepConnection = QStringLiteral("PRAVIACEP");

// What went wrong with the database, as far as the program tells it apart.
enum class DbFailure {
    Refused,          // any other refusal of the server
    ConnectionLost,   // the server went away (restart, network, a killed session)
    CannotConnect,    // no server answers at the address
    AccessDenied,     // user, password or rights
    UnknownDatabase,  // the configured database does not exist
    DuplicateKey,     // a row with the same key exists
    Busy,             // a deadlock or a lock waited for too long: another station is writing
    Referenced,       // other rows depend on the row
    MissingReference, // the row names a code that is not registered
    BadValue,         // a value the column cannot hold
    NotSaved,         // a unit of work lost its connection and was undone as a whole
    SaveUnconfirmed,  // the answer to a commit was lost and whether it landed cannot be told
    SimultaneousSave, // another station kept taking the same new key
    EncryptionRequired, // the server takes encrypted connections only, and this one is not
    EncryptionFailed,   // the encrypted connection could not be made (a certificate refused)
    SchemaBehind,       // a table or column the program uses is not in the database: its migrations are behind
};

// What a unit of work was doing, as the sentence of its lost answer names it
// (DbFailure::SaveUnconfirmed): the clerk is told what to look at before
// doing the same again.
enum class UnitAction {
    Save,           // an insertion, an alteration, a settlement: "a gravação"
    Deletion,       // "a exclusão"
    SettlementUndo, // "desfazer a baixa"
};

// A statement the server refused, or a connection that could not be opened.
// What the user reads (message()) is a short Portuguese sentence saying what
// happened and what to do, with the server's own text below it for the
// technician.
class DbError : public std::runtime_error {
public:
    // The server's (or the driver's) text and error number; the failure
    // follows from the number.
    DbError(const QString &serverText, const QString &nativeCode = {}, const QString &statement = {});
    // A failure the program names itself, with the server's text (if any).
    DbError(DbFailure failure, const QString &serverText, const QString &nativeCode = {},
            const QString &statement = {});
    // The error of a failed driver call.
    static DbError From(const QSqlError &error, const QString &statement = {});

    QString message() const;
    // The Portuguese sentence alone.
    QString sentence() const;
    // What the unit that failed was doing (a lost answer names it).
    UnitAction action() const { return m_action; }
    QString serverText() const { return m_serverText; }
    QString nativeCode() const { return m_nativeCode; }
    QString statement() const { return m_statement; }
    DbFailure failure() const { return m_failure; }
    bool isDuplicateKey() const { return m_failure == DbFailure::DuplicateKey; }
    bool isConnectionLost() const { return m_failure == DbFailure::ConnectionLost; }
    // The server went away or could not be reached (a unit of work undone or
    // left unconfirmed by it included), rather than refusing what was sent:
    // a long run stops there and can go on once the server is back.
    bool isServerAway() const
    {
        return m_failure == DbFailure::ConnectionLost || m_failure == DbFailure::CannotConnect
               || m_failure == DbFailure::EncryptionFailed || m_failure == DbFailure::NotSaved
               || m_failure == DbFailure::SaveUnconfirmed;
    }
    // Another station's transaction held the rows this one needed (deadlock
    // or lock wait timeout): the server gave up on this statement, and the
    // unit of work is worth running again from its start.
    bool isLockConflict() const
    {
        return m_nativeCode == QLatin1String("1213") || m_nativeCode == QLatin1String("1205");
    }

    // The failure an error number of the server or of the client library means.
    static DbFailure FailureOf(const QString &nativeCode);

protected:
    void setAction(UnitAction action);

private:
    DbFailure m_failure;
    UnitAction m_action = UnitAction::Save;
    QString m_serverText;
    QString m_nativeCode;
    QString m_statement;
};

// The answer to a unit of work's commit was lost and it could not be told
// whether the work landed: the user must look before saving again. It carries
// what a later look needs (LookUpUnconfirmedSave in unit_of_work.h).
class SaveUnconfirmed : public DbError {
public:
    using DbError::DbError;

    // Names what the unit was doing in the sentence (RunUnitOfWork sets it
    // from UnitOfWorkAction).
    void SetAction(UnitAction action) { setAction(action); }

    // The connection the unit ran on and its session on the server then.
    QString connection;
    qint64 session = 0;
    // The select that finds a row exactly when the unit landed (its witness);
    // empty when the unit noted none.
    QString witness;
    // False when the connection went before the commit was sent: once the
    // old session is gone, nothing of the unit is stored.
    bool commitSent = true;
};

QSqlDatabase MainDb();
QSqlDatabase CepDb();
bool CepAvailable();

// Settings that reach the server: host, database, user and password (and a
// port other than the client library's default, when one is set).
struct ConnectionSettings {
    QString host;
    QString database;
    QString user;
    QString password;
    int port = 0;
    // An encrypted connection (TLS), when any of these files is named: the
    // certificate of the authority that signed the server's certificate (the
    // server is refused unless its certificate was signed by it), and this
    // station's own certificate and key for a server that asks for one.
    QString sslCa{};
    QString sslCert{};
    QString sslKey{};
    bool encrypted() const { return !sslCa.isEmpty() || !sslCert.isEmpty() || !sslKey.isEmpty(); }
    // The session runs with autocommit off: the server begins a transaction
    // with the first statement after a commit or rollback, so a unit of work
    // sends no begin of its own. For a connection one batch keeps to itself
    // (BatchConnection): a statement run on it outside a unit stays
    // uncommitted until the next unit commits.
    bool implicitTransactions = false;
};

// The eight parameter lines of a connection, in their fixed order.
QStringList ConnectionParameterLines(const ConnectionSettings &s);

// Opens (or reopens) connection `name` with `s`: exact decimals, strict
// sql_mode, utf8mb4. Throws DbError with the server's text on failure.
QSqlDatabase OpenConnection(const QString &name, const ConnectionSettings &s);

// The settings connection `name` was last opened with (empty when never):
// another connection to the same server and database is opened with these.
ConnectionSettings ConnectionSettingsOf(const QString &name);

// Closes connection `name` on purpose: no statement reopens it.
void CloseConnection(const QString &name);

// Reopens connection `name` after the server went away, with the settings and
// the session settings it was opened with. Throws DbError (ConnectionLost,
// with the server's text) when the server still does not answer; the
// connection then stays closed but marked lost, so the next statement tries
// again.
void ReopenConnection(const QString &name);

// True when connection `name` went away and could not be reopened yet.
bool ConnectionLost(const QString &name);

// While it lives, connection `name` is inside a transaction its owner began
// with a statement of its own (START TRANSACTION ... COMMIT): a statement
// there whose session was lost is not run again on a new session, where it
// would go alone and in autocommit while the server undid what went before
// it; the lost connection is raised instead, as inside a unit of work. The
// owner undoes its work, then lets the mark go; the next statement after
// that may reopen the connection.
class HeldToSession {
public:
    explicit HeldToSession(const QString &name);
    ~HeldToSession();
    HeldToSession(const HeldToSession &) = delete;
    HeldToSession &operator=(const HeldToSession &) = delete;

private:
    QString m_name;
};

// True while a HeldToSession of connection `name` lives.
bool IsHeldToSession(const QString &name);

// The server's id of the session of connection `name` (CONNECTION_ID()), 0
// when it is not open.
qint64 ServerSessionId(const QString &name);

// Runs `exec` on a new query of connection `name` (exact decimals). When the
// connection turns out to be gone, it is reopened once and, unless a unit of
// work is open on it, `exec` runs again on the new session; a unit of work is
// never resumed half-way (the lost connection is raised to it). A result set
// the server cut off while its rows travelled counts as a lost connection:
// the driver calls such a statement done without a result set, and the
// client handle's error number tells it from a statement that returns none.
// Returns the executed query, whose answer is whole; throws DbError
// (`statement` names it) on failure.
QSqlQuery ExecOnConnection(const QString &name, const std::function<bool(QSqlQuery &)> &exec,
                           const QString &statement);

// The parameter lines the connection was last opened with (empty when never).
QStringList ConnectionParameters(const QString &name);

// True when connection `name` was opened with implicit transactions.
bool ImplicitTransactions(const QString &name);

// A connection of a batch's own (a billing run), on the server and database
// of `of`, with implicit transactions: the batch's units of work then pay no
// trip for their begin. Closed and forgotten when it goes; it belongs to the
// thread that made it. Throws DbError when `of` was not opened by
// OpenConnection or the server does not take a new session.
// `implicitTransactions` false: each statement outside a unit commits at
// once, as on `of` (a reading beside the caller's).
class BatchConnection {
public:
    explicit BatchConnection(const QSqlDatabase &of, bool implicitTransactions = true);
    ~BatchConnection();
    BatchConnection(const BatchConnection &) = delete;
    BatchConnection &operator=(const BatchConnection &) = delete;
    QSqlDatabase db() const;
    QString name() const { return m_name; }

private:
    QString m_name;
};

// The session settings every connection runs with.
QString SessionSqlMode();

// Runs `statement` on `db`, through ExecOnConnection; throws DbError on
// failure. Returns the positioned-before-first query.
QSqlQuery RunSql(const QString &statement, const QSqlDatabase &db = MainDb());

// Inside a unit of work: sends `statements`, none of which returns rows, to
// the server in one trip and returns how many rows each one changed. The
// server runs them in order and stops at the first it refuses: that one's
// DbError is thrown (naming it), and the unit undoes the ones before it.
// Worth it where a unit's round trips are its cost. Outside a unit they go
// one at a time, as RunSql runs them.
QList<int> RunSqlInOneTrip(const QStringList &statements, const QSqlDatabase &db = MainDb());

// A value as forms show it: dates dd/MM/yyyy, times hh:mm:ss, date-times
// "dd/MM/yyyy hh:mm:ss", Null as "". `isDecimal` marks an exact amount read
// as text ("1234.50"), shown with a comma ("1234,50").
QString DisplayText(const QVariant &value, bool isDecimal = false);

// Field `name` of the current row of `q`, as forms show it.
QString FieldText(const QSqlQuery &q, const QString &name);
QString FieldText(const QSqlQuery &q, int index);
