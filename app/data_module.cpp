/*
 * Wraps QSqlQuery in named, reusable queries and gathers them in one shared object reached through
 * FDados. Statements go through run(), which closes the previous result and executes the text on
 * the query's own connection. After that m_active and m_eof tell whether there is a row to read,
 * and the field readers return an empty value without one. A query holds one result at a time, so
 * a new statement ends any loop still reading it.
 */
#include "data_module.h"

#include "common/app_state.h"

#include <QSqlError>
#include <QSqlRecord>

TFDados *FDados = nullptr;

DataQuery::DataQuery(QString name, QString connection)
    : m_name(std::move(name))
    , m_connection(std::move(connection))
{
}

void DataQuery::Close()
{
    if (m_query.isActive())
        m_query.finish();
    m_query = QSqlQuery();
    m_active = false;
    m_eof = true;
}

void DataQuery::ClearSql()
{
    m_sql.clear();
}

void DataQuery::AddSql(const QString &piece)
{
    if (!m_sql.isEmpty())
        m_sql += QLatin1Char('\n');
    m_sql += piece;
}

void DataQuery::run(bool rows)
{
    // Closed first, so that a statement that throws leaves no old rows readable.
    Close();
    // A connection that went away is reopened and the statement run again,
    // unless it belongs to a unit of work (ExecOnConnection).
    m_query = ExecOnConnection(m_connection, [this](QSqlQuery &q) { return q.exec(m_sql); }, m_sql);
    // Only a result opened for rows becomes active, so after ExecSQL the query reads as empty.
    // next() steps onto the first row and is false when there is none.
    if (rows && m_query.isSelect()) {
        m_active = true;
        m_eof = !m_query.next();
    }
}

void DataQuery::Open()
{
    run(true);
}

void DataQuery::Open(const QString &statement)
{
    Close();
    m_sql = statement;
    run(true);
}

int DataQuery::ExecSQL(const QString &statement)
{
    Close();
    m_sql = statement;
    run(false);
    return m_query.numRowsAffected();
}

// Looks at the whole result, so it stays false after Next has passed the last row, where Eof is
// true.
bool DataQuery::IsEmpty() const
{
    return !m_active || m_query.size() == 0;
}

void DataQuery::First()
{
    if (m_active)
        m_eof = !m_query.first();
}

void DataQuery::Next()
{
    if (m_active && !m_eof)
        m_eof = !m_query.next();
}

int DataQuery::RecordCount() const
{
    return m_active ? m_query.size() : 0;
}

QString DataQuery::Text(const QString &field) const
{
    if (!m_active || m_eof)
        return {};
    return FieldText(m_query, field);
}

QVariant DataQuery::Value(const QString &field) const
{
    if (!m_active || m_eof)
        return {};
    return m_query.value(field);
}

bool DataQuery::IsNull(const QString &field) const
{
    return Value(field).isNull();
}

TFDados::TFDados()
    : QAUX(QStringLiteral("QAUX"), kMainConnection)
    , QAUX1(QStringLiteral("QAUX1"), kMainConnection)
    , QAUX2(QStringLiteral("QAUX2"), kMainConnection)
    , QAUX3(QStringLiteral("QAUX3"), kMainConnection)
    , QAUX4(QStringLiteral("QAUX4"), kMainConnection)
    , QAUX5(QStringLiteral("QAUX5"), kMainConnection)
    , QAUX_P(QStringLiteral("QAUX_P"), kMainConnection)
    , QPAR(QStringLiteral("QPAR"), kMainConnection)
    , QPES(QStringLiteral("QPES"), kMainConnection)
    , QSEG_FRM(QStringLiteral("QSEG_FRM"), kMainConnection)
    , QIMG(QStringLiteral("QIMG"), kMainConnection)
    , QTMP(QStringLiteral("QTMP"), kMainConnection)
    , QTMP_FIN(QStringLiteral("QTMP_FIN"), kMainConnection)
    , QCEP(QStringLiteral("QCEP"), kCepConnection)
{
    FDados = this;
}

TFDados::~TFDados()
{
    // Another instance may have taken over FDados since; only the one it points to clears it.
    if (FDados == this)
        FDados = nullptr;
}

DataQuery *TFDados::ByName(const QString &name)
{
    for (DataQuery *q : {&QAUX, &QAUX1, &QAUX2, &QAUX3, &QAUX4, &QAUX5, &QAUX_P, &QPAR, &QPES, &QSEG_FRM,
                         &QIMG, &QTMP, &QTMP_FIN, &QCEP}) {
        if (q->Name().compare(name, Qt::CaseInsensitive) == 0)
            return q;
    }
    return nullptr;
}

void TFDados::OpenParameters()
{
    QPAR.Open(QStringLiteral("Select * From PAR Where (PAR.COD = '000')"));
}

void TFDados::ReadParameterDefaults()
{
    OpenParameters();
    // Without a '000' row Text returns "", and both defaults become blank.
    AppState().DefaultFolderId = QPAR.Text(QStringLiteral("ID_PMV"));
    AppState().DefaultBillingTypeId = QPAR.Text(QStringLiteral("ID_TIP_COB"));
}
