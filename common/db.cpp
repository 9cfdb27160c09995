#include "db.h"

#include "client_handle.h"
#include "schema_migrations.h"
#include "unit_of_work.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>
#include <mutex>
#include <optional>

namespace {

QString sentenceOf(DbFailure failure, const QString &serverText, UnitAction action = UnitAction::Save,
                   const QString &nativeCode = {})
{
    switch (failure) {
    case DbFailure::ConnectionLost:
        return QStringLiteral("A conexão com o servidor de banco de dados foi perdida. "
                              "Verifique o servidor e tente novamente.");
    case DbFailure::CannotConnect:
        return QStringLiteral("Não foi possível conectar ao servidor de banco de dados. "
                              "Verifique se o servidor está ligado e acessível e tente novamente.");
    case DbFailure::AccessDenied:
        return QStringLiteral("O servidor de banco de dados recusou o acesso. "
                              "Verifique o usuário e a senha da conexão.");
    case DbFailure::UnknownDatabase:
        return QStringLiteral("O banco de dados configurado não existe no servidor. Verifique a configuração.");
    case DbFailure::DuplicateKey:
        return QStringLiteral("Já existe um registro com a mesma chave. Verifique os dados e tente novamente.");
    case DbFailure::Busy:
        return QStringLiteral("Outra estação está gravando os mesmos dados. "
                              "Aguarde um instante e tente novamente.");
    case DbFailure::Referenced:
        return QStringLiteral("O registro é usado por outros registros e não pode ser excluído ou alterado.");
    case DbFailure::MissingReference:
        return QStringLiteral("O registro se refere a um código que não está cadastrado. Verifique os dados.");
    case DbFailure::BadValue:
        return QStringLiteral("O servidor de banco de dados recusou um dos valores informados. "
                              "Verifique os dados e tente novamente.");
    case DbFailure::NotSaved:
        return QStringLiteral("A conexão com o servidor de banco de dados foi perdida durante a gravação, "
                              "e nada foi gravado. Verifique o servidor e grave novamente.");
    case DbFailure::SaveUnconfirmed:
        switch (action) {
        case UnitAction::Deletion:
            return QStringLiteral("A conexão com o servidor de banco de dados foi perdida ao concluir a exclusão, "
                                  "e não foi possível saber se ela foi concluída. "
                                  "Confira o registro antes de excluir novamente.");
        case UnitAction::SettlementUndo:
            return QStringLiteral("A conexão com o servidor de banco de dados foi perdida ao desfazer a baixa, "
                                  "e não foi possível saber se ela foi desfeita. "
                                  "Confira o registro antes de desfazer novamente.");
        case UnitAction::Save:
            break;
        }
        return QStringLiteral("A conexão com o servidor de banco de dados foi perdida ao concluir a gravação, "
                              "e não foi possível saber se ela foi concluída. "
                              "Confira o registro antes de gravar novamente.");
    case DbFailure::SimultaneousSave:
        return QStringLiteral("Outra estação gravou ao mesmo tempo. Pressione \"Gravar\" novamente.");
    case DbFailure::EncryptionRequired:
        return QStringLiteral("O servidor de banco de dados aceita somente conexões criptografadas, e a conexão "
                              "desta estação não está configurada para criptografia. Verifique a configuração (SSL_CA).");
    case DbFailure::EncryptionFailed:
        return QStringLiteral("Não foi possível estabelecer a conexão criptografada com o servidor de banco de dados. "
                              "Verifique o certificado configurado (SSL_CA) e o certificado do servidor.");
    case DbFailure::SchemaBehind:
        return SchemaBehindSentence(serverText, nativeCode);
    case DbFailure::Refused:
        break;
    }
    return QStringLiteral("O servidor de banco de dados recusou a operação. "
                          "Se o problema continuar, informe ao suporte o texto abaixo.");
}

// The server's own text; the driver's when the server said nothing.
QString errorText(const QSqlError &e)
{
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

// The refusal of a statement run on `db`. An unknown column carries no
// database in the server's text: on another database than the program's (an
// import's source, the postal-code database) it is nothing the program's
// migrations bring, and advising them would send the administrator to update
// the wrong database.
DbError StatementError(const QSqlError &error, const QString &statement, const QSqlDatabase &db)
{
    DbError e = DbError::From(error, statement);
    if (e.nativeCode() == QLatin1String("1054") && !OnProgramsDatabase(db))
        return DbError(DbFailure::Refused, e.serverText(), e.nativeCode(), statement);
    // A value the column cannot hold on a database behind the program: a
    // migration that widens the column may be what is missing.
    if (e.failure() == DbFailure::BadValue && ValueRefusedForMissingMigrations(db))
        return DbError(DbFailure::SchemaBehind, e.serverText(), e.nativeCode(), statement);
    return e;
}

// Whether `q`, whose statement (or later result of a trip) the driver calls
// done, has an answer the client library did not take in whole. A result
// set the client library failed to read (the session ended while its rows
// travelled) comes back from the driver as a statement without a result set
// and without an error; only the client handle keeps its error number. A
// true empty answer is a result set of no rows, with its columns, and the
// handle's error cleared by the statement's own command.
std::optional<DbError> CutAnswer(const QSqlQuery &q, const QSqlDatabase &db, const QString &statement)
{
    if (q.isSelect() || !q.record().isEmpty())
        return std::nullopt;
    unsigned code = StatementErrorNumber(q);
    QString text = StatementErrorText(q);
    if (code == 0) {
        code = ClientErrorNumber(db);
        text = ClientErrorText(db);
    }
    if (code == 0)
        return std::nullopt;
    // Whatever the number, an answer the server did not finish leaves the
    // session in a state no statement can follow: it is taken for lost.
    return DbError(DbFailure::ConnectionLost, text, QString::number(code), statement);
}

// What the program keeps of each connection it opened.
struct ConnectionRecord {
    ConnectionSettings settings;
    QStringList lines;
    qint64 sessionId = 0;
    bool lost = false; // went away, not reopened yet
    int held = 0;      // HeldToSession marks alive
};

// Standard mutexes, which the thread sanitizer sees (scripts/sanitize.sh).
std::mutex &recordsMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, ConnectionRecord> &records()
{
    static QHash<QString, ConnectionRecord> map;
    return map;
}

std::optional<ConnectionRecord> recordOf(const QString &name)
{
    std::lock_guard lock(recordsMutex());
    const auto it = records().constFind(name);
    if (it == records().constEnd())
        return std::nullopt;
    return *it;
}

void setLost(const QString &name, bool lost)
{
    std::lock_guard lock(recordsMutex());
    const auto it = records().find(name);
    if (it != records().end()) {
        it->lost = lost;
        if (lost)
            it->sessionId = 0;
    }
}

} // namespace

DbError::DbError(const QString &serverText, const QString &nativeCode, const QString &statement)
    : DbError(FailureOf(nativeCode), serverText, nativeCode, statement)
{
}

DbError::DbError(DbFailure failure, const QString &serverText, const QString &nativeCode, const QString &statement)
    : std::runtime_error((sentenceOf(failure, serverText, UnitAction::Save, nativeCode) + QLatin1Char(' ')
                          + serverText).toStdString())
    , m_failure(failure)
    , m_serverText(serverText.trimmed())
    , m_nativeCode(nativeCode)
    , m_statement(statement)
{
}

DbError DbError::From(const QSqlError &error, const QString &statement)
{
    return DbError(errorText(error), error.nativeErrorCode().trimmed(), statement);
}

QString DbError::sentence() const
{
    return sentenceOf(m_failure, m_serverText, m_action, m_nativeCode);
}

void DbError::setAction(UnitAction action)
{
    m_action = action;
    // what() names the action as the sentence does.
    static_cast<std::runtime_error &>(*this) =
        std::runtime_error((sentence() + QLatin1Char(' ') + m_serverText).toStdString());
}

QString DbError::message() const
{
    if (m_serverText.isEmpty())
        return sentence();
    return sentence() + QStringLiteral("\n\n") + m_serverText;
}

DbFailure DbError::FailureOf(const QString &nativeCode)
{
    bool ok = false;
    const int code = nativeCode.trimmed().toInt(&ok);
    if (!ok)
        return DbFailure::Refused;
    switch (code) {
    case 2006: // server has gone away
    case 2013: // lost connection during query
    case 2055: // lost connection, system error
    case 1927: // the session was killed
    case 1053: // the server is shutting down
    case 4031: // disconnected for inactivity
        return DbFailure::ConnectionLost;
    case 2002: case 2003: case 2005: case 1040: case 1129:
        return DbFailure::CannotConnect;
    case 2026: // a TLS error; see OpenConnection for the one of an opening
        // On a session that was open, the client library tells a dropped
        // encrypted connection (the server restarted, the network or an
        // administrator ended the session) by this number alone ("unexpected
        // eof while reading"): it is lost as a plain one would be.
        return DbFailure::ConnectionLost;
    case 1044: case 1045: case 1130: case 1142: case 1143: case 1227: case 1698:
        return DbFailure::AccessDenied;
    case 1049:
        return DbFailure::UnknownDatabase;
    case 1062: case 1586:
        return DbFailure::DuplicateKey;
    case 1205: case 1213:
        return DbFailure::Busy;
    case 1451:
        return DbFailure::Referenced;
    case 1452:
        return DbFailure::MissingReference;
    // A table or column the program names and the database lacks: a
    // database whose migrations were not applied, never a fault of the row.
    case 1146: case 1054:
        return DbFailure::SchemaBehind;
    case 1048: case 1101: case 1264: case 1265: case 1292: case 1364: case 1366: case 1406: case 1690:
        return DbFailure::BadValue;
    default:
        return DbFailure::Refused;
    }
}

QSqlDatabase MainDb()
{
    return QSqlDatabase::database(kMainConnection, false);
}

QSqlDatabase CepDb()
{
    return QSqlDatabase::database(kCepConnection, false);
}

bool CepAvailable()
{
    // A postal-code connection that went away is still there to be reopened
    // by its next search.
    return QSqlDatabase::contains(kCepConnection) && (CepDb().isOpen() || ConnectionLost(kCepConnection));
}

QStringList ConnectionParameterLines(const ConnectionSettings &s)
{
    return {
        QStringLiteral("DriverName=MYSQL"),
        QStringLiteral("BlobSize="),
        QStringLiteral("Database=") + s.database,
        QStringLiteral("ErrorResourceFile=-1"),
        QStringLiteral("HostName=") + s.host,
        QStringLiteral("LocaleCode=0000"),
        QStringLiteral("Password=") + s.password,
        QStringLiteral("User_name=") + s.user,
    };
}

QString SessionSqlMode()
{
    // Strict, so the server never silently truncates or converts a value; no
    // ONLY_FULL_GROUP_BY (report statements group with plain columns) and no
    // NO_BACKSLASH_ESCAPES (the literal helper escapes with backslashes).
    return QStringLiteral("STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION");
}

namespace {

// Taken while a connection is added or removed: the driver counts its
// connections in a plain number, and threads open and close theirs at once.
std::mutex &connectionsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Forgets connection `name` (closed), as QSqlDatabase::removeDatabase.
void RemoveConnection(const QString &name)
{
    std::lock_guard lock(connectionsMutex());
    QSqlDatabase::removeDatabase(name);
}

// The driver's options for `s`. A server that does not answer is reported
// within seconds, not minutes. Naming the authority's certificate turns on
// the encryption and has the client library check the server's certificate
// against it.
QString connectOptions(const ConnectionSettings &s)
{
    QStringList options{QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10")};
    if (!s.sslCa.isEmpty())
        options << QStringLiteral("SSL_CA=") + s.sslCa;
    if (!s.sslCert.isEmpty())
        options << QStringLiteral("SSL_CERT=") + s.sslCert;
    if (!s.sslKey.isEmpty())
        options << QStringLiteral("SSL_KEY=") + s.sslKey;
    return options.join(QLatin1Char(';'));
}

} // namespace

QSqlDatabase OpenConnection(const QString &name, const ConnectionSettings &s)
{
    QSqlDatabase db;
    {
        std::lock_guard lock(connectionsMutex());
        db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                          : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    }
    if (!db.isValid())
        throw DbError(DbFailure::CannotConnect, QStringLiteral("Driver MySQL não disponível (libqt6sql6-mysql)."));
    if (db.isOpen())
        db.close();
    {
        std::lock_guard lock(recordsMutex());
        ConnectionRecord &record = records()[name];
        record.settings = s;
        record.lines = ConnectionParameterLines(s);
        record.sessionId = 0;
        record.lost = false;
    }
    // The database is chosen by a statement of ours once the session is
    // open, not by the driver: when the server ends a new session before the
    // driver has chosen its database (a server going down again at once, an
    // administrator's kill), the driver frees its client handle but keeps
    // pointing at it, and a query of the connection still alive then cleans
    // itself up through freed memory.
    db.setDatabaseName(QString());
    db.setHostName(s.host);
    db.setPassword(s.password);
    db.setUserName(s.user);
    db.setPort(s.port > 0 ? s.port : -1);
    db.setConnectOptions(connectOptions(s));
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        DbError refused = DbError::From(db.lastError());
        // A TLS error while the connection opens is its handshake's: the
        // server's certificate refused, or a server that does not encrypt.
        if (refused.nativeCode() == QLatin1String("2026"))
            refused = DbError(DbFailure::EncryptionFailed, refused.serverText(), refused.nativeCode());
        // The server answers a connection it refuses for being unencrypted
        // (require_secure_transport) as it answers a wrong password. The
        // same login over an encrypted connection tells them apart; it is
        // closed at once, its server unchecked, and this one stays refused.
        if (refused.failure() == DbFailure::AccessDenied && !s.encrypted()
            && LogsInEncrypted(s.host, s.port, s.user, s.password))
            throw DbError(DbFailure::EncryptionRequired, refused.serverText(), refused.nativeCode());
        throw refused;
    }
    // Read by those who open another connection like this one.
    db.setDatabaseName(s.database);
    // The database and the session settings: applied on every opening, the
    // reopening after a lost connection included.
    std::optional<DbError> failure;
    {
        QSqlQuery q(db);
        const auto run = [&](const QString &statement) {
            if (!failure && !q.exec(statement))
                failure = DbError::From(q.lastError());
        };
        if (!s.database.isEmpty())
            run(QStringLiteral("USE `") + QString(s.database).replace(QLatin1Char('`'), QStringLiteral("``"))
                + QLatin1Char('`'));
        run(QStringLiteral("SET SESSION sql_mode = '") + SessionSqlMode() + QLatin1Char('\''));
        if (!failure)
            q.exec(QStringLiteral("SET NAMES utf8mb4"));
        if (s.implicitTransactions)
            run(QStringLiteral("SET SESSION autocommit = 0"));
        run(QStringLiteral("SELECT CONNECTION_ID()"));
        // Its answer cut: the session is gone before it began.
        if (!failure)
            failure = CutAnswer(q, db, QString());
        if (!failure && q.next()) {
            std::lock_guard lock(recordsMutex());
            records()[name].sessionId = q.value(0).toLongLong();
        }
    }
    if (failure) {
        // Not left open on no database, or with settings other than every
        // session's; the query is gone before the connection closes.
        db.close();
        throw *failure;
    }
    return db;
}

ConnectionSettings ConnectionSettingsOf(const QString &name)
{
    const std::optional<ConnectionRecord> record = recordOf(name);
    return record ? record->settings : ConnectionSettings{};
}

void CloseConnection(const QString &name)
{
    {
        std::lock_guard lock(recordsMutex());
        records().remove(name);
    }
    if (QSqlDatabase::contains(name))
        QSqlDatabase::database(name, false).close();
}

void ReopenConnection(const QString &name)
{
    const std::optional<ConnectionRecord> record = recordOf(name);
    if (!record)
        throw DbError(DbFailure::CannotConnect, QStringLiteral("Conexão com o banco de dados não está aberta."));
    try {
        OpenConnection(name, record->settings);
    } catch (const DbError &e) {
        QSqlDatabase::database(name, false).close();
        setLost(name, true);
        throw DbError(DbFailure::ConnectionLost, e.serverText(), e.nativeCode());
    }
}

bool ConnectionLost(const QString &name)
{
    const std::optional<ConnectionRecord> record = recordOf(name);
    return record && record->lost;
}

HeldToSession::HeldToSession(const QString &name)
    : m_name(name)
{
    std::lock_guard lock(recordsMutex());
    const auto it = records().find(name);
    if (it != records().end())
        ++it->held;
}

HeldToSession::~HeldToSession()
{
    std::lock_guard lock(recordsMutex());
    const auto it = records().find(m_name);
    if (it != records().end() && it->held > 0)
        --it->held;
}

bool IsHeldToSession(const QString &name)
{
    const std::optional<ConnectionRecord> record = recordOf(name);
    return record && record->held > 0;
}

qint64 ServerSessionId(const QString &name)
{
    const std::optional<ConnectionRecord> record = recordOf(name);
    return record ? record->sessionId : 0;
}

QStringList ConnectionParameters(const QString &name)
{
    const std::optional<ConnectionRecord> record = recordOf(name);
    return record ? record->lines : QStringList();
}

bool ImplicitTransactions(const QString &name)
{
    const std::optional<ConnectionRecord> record = recordOf(name);
    return record && record->settings.implicitTransactions;
}

BatchConnection::BatchConnection(const QSqlDatabase &of, bool implicitTransactions)
    : m_name(of.connectionName() + QStringLiteral("/lote"))
{
    {
        // Threads open their batches at once (a print reading ahead beside a
        // pass over a list's sums): each name is taken by one of them.
        std::lock_guard lock(connectionsMutex());
        // A second batch on the same connection at once (another window's)
        // gets a name of its own rather than reopening the first one's.
        for (int k = 2; QSqlDatabase::contains(m_name); ++k)
            m_name = of.connectionName() + QStringLiteral("/lote") + QString::number(k);
        QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
    }
    const std::optional<ConnectionRecord> record = recordOf(of.connectionName());
    try {
        if (!record)
            throw DbError(DbFailure::CannotConnect, QStringLiteral("Conexão com o banco de dados não está aberta."));
        ConnectionSettings settings = record->settings;
        settings.implicitTransactions = implicitTransactions;
        OpenConnection(m_name, settings);
    } catch (...) {
        CloseConnection(m_name);
        RemoveConnection(m_name);
        throw;
    }
}

BatchConnection::~BatchConnection()
{
    CloseConnection(m_name);
    RemoveConnection(m_name);
}

QSqlDatabase BatchConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery ExecOnConnection(const QString &name, const std::function<bool(QSqlQuery &)> &exec,
                           const QString &statement)
{
    for (int attempt = 0;; ++attempt) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!db.isOpen()) {
            // Closed by a reopening that failed: the server may be back.
            if (attempt > 0 || !ConnectionLost(name))
                throw DbError(DbFailure::CannotConnect, QStringLiteral("Conexão com o banco de dados não está aberta."),
                              {}, statement);
            if (InUnitOfWork(name) || IsHeldToSession(name))
                throw DbError(DbFailure::ConnectionLost, QString(), {}, statement);
            ReopenConnection(name);
            continue;
        }
        std::optional<DbError> failure;
        {
            QSqlQuery q(db);
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (exec(q)) {
                failure = CutAnswer(q, db, statement);
                if (!failure)
                    return q;
            } else {
                failure = StatementError(q.lastError(), statement, db);
            }
            // The failed query goes before its connection is opened again
            // below: a query cleans itself up through whatever client handle
            // its connection has by then, a new session's or, after an
            // opening the server cut short, freed memory.
        }
        // Within a unit of work, or a transaction its owner began itself, the
        // statements before this one went with the old session: running this
        // one alone on a new session would write half a unit. The unit
        // undoes itself instead.
        if (!failure->isConnectionLost() || attempt > 0 || InUnitOfWork(name) || IsHeldToSession(name)
            || !recordOf(name))
            throw *failure;
        try {
            ReopenConnection(name);
        } catch (const DbError &reopening) {
            throw DbError(DbFailure::ConnectionLost,
                          failure->serverText() + QLatin1Char('\n') + reopening.serverText(), failure->nativeCode(),
                          statement);
        }
    }
}

QSqlQuery RunSql(const QString &statement, const QSqlDatabase &db)
{
    return ExecOnConnection(db.connectionName(), [&](QSqlQuery &q) { return q.exec(statement); }, statement);
}

QList<int> RunSqlInOneTrip(const QStringList &statements, const QSqlDatabase &db)
{
    QList<int> changed;
    changed.reserve(statements.size());
    if (!InUnitOfWork(db.connectionName()) || statements.size() < 2) {
        // Outside a unit a statement whose answer was lost runs again on a
        // new session: sent together, those before it would run twice.
        for (const QString &statement : statements)
            changed << RunSql(statement, db).numRowsAffected();
        return changed;
    }
    // The driver opens its sessions taking several statements at once.
    const QString together = statements.join(QStringLiteral(";\n"));
    QSqlQuery q = [&] {
        try {
            return ExecOnConnection(db.connectionName(), [&](QSqlQuery &q) { return q.exec(together); }, together);
        } catch (const DbError &e) {
            throw DbError(e.failure(), e.serverText(), e.nativeCode(), statements.first());
        }
    }();
    changed << q.numRowsAffected();
    for (qsizetype k = 1; k < statements.size(); ++k) {
        if (!q.nextResult()) {
            const QSqlError error = q.lastError();
            if (!error.nativeErrorCode().trimmed().isEmpty())
                throw StatementError(error, statements.at(k), db);
            // The answers stopped before this statement's, with no refusal
            // of the server among them: the trip's answer was cut.
            const unsigned code = ClientErrorNumber(db);
            throw DbError(DbFailure::ConnectionLost, ClientErrorText(db),
                          QString::number(code != 0 ? code : 2013), statements.at(k));
        }
        if (std::optional<DbError> cut = CutAnswer(q, db, statements.at(k)))
            throw *cut;
        changed << q.numRowsAffected();
    }
    return changed;
}

QString DisplayText(const QVariant &value, bool isDecimal)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        break;
    }
    QString text = value.toString();
    if (isDecimal)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString FieldText(const QSqlQuery &q, int index)
{
    const QSqlRecord rec = q.record();
    const QSqlField f = rec.field(index);
    const int type = f.metaType().id();
    const bool decimal = (type == QMetaType::Double || type == QMetaType::Float)
                         && q.value(index).metaType().id() == QMetaType::QString;
    return DisplayText(q.value(index), decimal);
}

QString FieldText(const QSqlQuery &q, const QString &name)
{
    const int index = q.record().indexOf(name);
    if (index < 0)
        return {};
    return FieldText(q, index);
}
