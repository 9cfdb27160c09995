#pragma once
// A second station inside one test: its own connection on the suite's
// database, whose statements commit at once, as another clerk's would while
// the form under test holds what it loaded.
#include "common/db.h"
#include "support/test_database.h"

#include <QSqlDatabase>
#include <QString>

class OtherStation {
public:
    explicit OtherStation(QString name = QStringLiteral("other_station"))
        : m_name(std::move(name))
    {
        OpenConnection(m_name, TestDatabase::Settings(TestDatabase::SuiteName()));
    }
    ~OtherStation() { CloseConnection(m_name); }
    OtherStation(const OtherStation &) = delete;
    OtherStation &operator=(const OtherStation &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};
