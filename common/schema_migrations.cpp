#include "common/schema_migrations.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <mutex>

namespace {

// Whoever reads either message learns the same way out. The command runs
// from the folder of the program's code, which holds scripts/ (the README's
// "A newer version"), not from a station's build folder with its executable.
QString HowToUpdate(const QString &database)
{
    return QStringLiteral("Peça ao administrador do sistema que execute, na pasta do código do programa (a que "
                          "contém a pasta scripts, não a pasta build do executável e do ORBEX.INI de uma estação; "
                          "passo 5 de \"Several stations on one office server\" no README):\n\n")
           + MigrateCommand(database)
           + QStringLiteral("\n\n(No servidor próprio de uma estação, \"bash scripts/run.sh\" aplica as atualizações.)");
}

// "falta 1 atualização do esquema" and the first few names.
QString MissingCountAndNames(const QStringList &missing)
{
    // A very old database lacks them all: the first few name the gap well enough.
    constexpr int kNamed = 5;
    QString names = missing.mid(0, kNamed).join(QStringLiteral(", "));
    if (missing.size() > kNamed)
        names += QStringLiteral(" e mais %1").arg(missing.size() - kNamed);
    const QString count = missing.size() == 1
                              ? QStringLiteral("falta 1 atualização do esquema")
                              : QStringLiteral("faltam %1 atualizações do esquema").arg(missing.size());
    return count + QStringLiteral(" (") + names + QLatin1Char(')');
}

// What MissingMigrations last found on the program's database, for the
// sentence of a value refused there (read on whichever thread tells it).
std::mutex g_lastMissingMutex;
QStringList g_lastMissing;

// The database the main connection is on, as the station's settings spell it.
QString ProgramsDatabase()
{
    const QString main = ConnectionSettingsOf(kMainConnection).database;
    return main.isEmpty() ? QStringLiteral("ORBEX") : main;
}

// The database a refusal is about: the one a missing table's name carries
// ("Table 'orbex.orbex_numeracao' doesn't exist", lower case on a server that
// folds names), spelt as the station's settings spell it when it is theirs.
QString DatabaseOf(const QString &serverText)
{
    const QString main = ProgramsDatabase();
    static const QRegularExpression table(QStringLiteral("^Table '([^'.]+)\\."));
    const QRegularExpressionMatch m = table.match(serverText.trimmed());
    if (!m.hasMatch() || m.captured(1).compare(main, Qt::CaseInsensitive) == 0)
        return main;
    return m.captured(1);
}

} // namespace

bool OnProgramsDatabase(const QSqlDatabase &db)
{
    return db.databaseName().compare(ProgramsDatabase(), Qt::CaseInsensitive) == 0;
}

QStringList MissingMigrations(const QSqlDatabase &db)
{
    QStringList recorded;
    try {
        QSqlQuery q = RunSql(QStringLiteral("Select ARQ From ORBEX_MIGRACOES"), db);
        while (q.next())
            recorded << q.value(0).toString().trimmed();
    } catch (const DbError &e) {
        // No record at all: older than every migration.
        if (e.nativeCode() != QLatin1String("1146"))
            throw;
    }
    QStringList missing;
    for (const QString &name : BuiltMigrations())
        if (!recorded.contains(name, Qt::CaseInsensitive))
            missing << name;
    if (OnProgramsDatabase(db)) {
        const std::lock_guard lock(g_lastMissingMutex);
        g_lastMissing = missing;
    }
    return missing;
}

bool ValueRefusedForMissingMigrations(const QSqlDatabase &db)
{
    // The reading of the record must not land here again.
    thread_local bool asking = false;
    if (asking || !OnProgramsDatabase(db))
        return false;
    asking = true;
    bool behind = false;
    try {
        behind = !MissingMigrations(db).isEmpty();
    } catch (const DbError &) {
        // Not known: the refusal is told as the server's.
    }
    asking = false;
    return behind;
}

QString MigrateCommand(const QString &database)
{
    return QStringLiteral("bash scripts/db.sh migrate --defaults-extra-file=orbex-admin.cnf ") + database;
}

QString MigrationsMissingMessage(const QString &database, const QString &server, const QStringList &missing)
{
    const QString where = server.isEmpty() ? QString() : QStringLiteral(" (servidor %1)").arg(server);
    return QStringLiteral("O banco de dados %1%2 precisa ser atualizado para esta versão do programa: %3.\n\n"
                          "As consultas funcionam, mas as gravações que dependem das atualizações serão recusadas "
                          "até que elas sejam aplicadas. ")
               .arg(database, where, MissingCountAndNames(missing))
           + HowToUpdate(database);
}

QString SchemaBehindSentence(const QString &serverText, const QString &nativeCode)
{
    const QString database = DatabaseOf(serverText);
    if (DbError::FailureOf(nativeCode) == DbFailure::BadValue) {
        // A column the database has narrower than the program's (a phone
        // column before it was widened): the missing migrations are named.
        QStringList missing;
        {
            const std::lock_guard lock(g_lastMissingMutex);
            missing = g_lastMissing;
        }
        return QStringLiteral("O banco de dados %1 recusou um dos valores informados porque precisa ser atualizado "
                              "para esta versão do programa%2, e nada foi gravado. ")
                   .arg(database, missing.isEmpty() ? QString() : QStringLiteral(": ") + MissingCountAndNames(missing))
               + HowToUpdate(database);
    }
    return QStringLiteral("Falta no banco de dados %1 uma tabela ou coluna que esta versão do programa usa: "
                          "o banco de dados precisa ser atualizado, e nada foi gravado. ")
               .arg(database)
           + HowToUpdate(database);
}
