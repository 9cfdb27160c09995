#pragma once
// Which companies a company slip or guide batch bills: a code range and
// either their status or, instead, only companies with union members.
#include "common/db.h"

#include <QString>
#include <QStringList>

struct CompanySelection {
    QString first = QStringLiteral("00000");
    QString last = QStringLiteral("99999");
    QString status = QStringLiteral("Ativo"); // "Inativo", "Ativo", "Todos"
    // Only companies of the range with a member marked as union member; the
    // status is then not applied.
    bool withUnionMembers = false;
    // The guide batch reads the status beside the key (same rows).
    bool withStatusColumn = false;

    // " and (EMP.STATUS = 'Ativo')", " and (ASS.ASS_SIN = 'Sim')" or nothing.
    QString Condition() const;
    // The list statement, companies in key order, each once.
    QString ListStatement() const;
    // Its count (column TOT_EMP), each company counted once.
    QString CountStatement() const;
};

// Throw DbError.
int CountSelectedCompanies(const CompanySelection &selection, const QSqlDatabase &db = MainDb());
QStringList SelectedCompanies(const CompanySelection &selection, const QSqlDatabase &db = MainDb());
