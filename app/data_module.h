#pragma once
// The shared data module: the two connections and the general-purpose queries
// every form borrows by name, one routine at a time. Nested reading uses
// different queries (an outer loop on QAUX, look-ups on QAUX1..QAUX5, shared
// services on QPES), so a called routine never disturbs its caller's rows.
#include "common/db.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>

// One named query: close it, replace its text, open (rows) or execute (changes),
// then read fields by name. A refused statement raises DbError with the
// server's text and leaves the query closed.
class DataQuery {
public:
    DataQuery(QString name, QString connection);

    const QString &Name() const { return m_name; }

    void Close();
    // Text in pieces, as the forms assemble it.
    void ClearSql();
    void AddSql(const QString &piece);
    QString Sql() const { return m_sql; }

    // Runs the current text and positions on the first row.
    void Open();
    // Close, replace the text, run, position on the first row.
    void Open(const QString &statement);
    // Runs a statement that changes rows; returns the rows affected.
    int ExecSQL(const QString &statement);

    bool Active() const { return m_active; }
    bool IsEmpty() const;
    bool Eof() const { return !m_active || m_eof; }
    void First();
    void Next();
    int RecordCount() const;

    // The field of the current row as the forms show it ("" when Null,
    // absent or past the end).
    QString Text(const QString &field) const;
    QVariant Value(const QString &field) const;
    bool IsNull(const QString &field) const;

    QSqlQuery &Query() { return m_query; }
    const QSqlQuery &Query() const { return m_query; }

private:
    void run(bool rows);

    QString m_name;
    QString m_connection;
    QString m_sql;
    QSqlQuery m_query;
    bool m_active = false;
    bool m_eof = true;
};

class TFDados {
public:
    TFDados();
    ~TFDados();

    DataQuery QAUX;
    DataQuery QAUX1;
    DataQuery QAUX2;
    DataQuery QAUX3;
    DataQuery QAUX4;
    DataQuery QAUX5;
    DataQuery QAUX_P;
    DataQuery QPAR;
    DataQuery QPES;
    DataQuery QSEG_FRM;
    DataQuery QIMG;
    DataQuery QTMP;
    DataQuery QTMP_FIN;
    DataQuery QCEP;

    // The query named `name` ("QAUX", "QPAR"...), or null.
    DataQuery *ByName(const QString &name);

    // Reopens the parameters row into QPAR.
    void OpenParameters();
    // Reopens the parameters row and takes the default folder and billing
    // type from it into the application state: as saved now, here or at
    // another station.
    void ReadParameterDefaults();
};

// The one instance, created by start-up before the main window.
extern TFDados *FDados;
