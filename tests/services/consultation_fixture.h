/*
 * Puts the database into one known state: it empties the tables involved, then inserts rows that
 * refer to one another by code. Load is the sole entry point and needs the test database to be
 * open already. Because it deletes before it inserts, a suite may call it before each test and
 * meet the same keys again.
 */
#pragma once
// The rows the consultation suites share: two companies with addresses, three
// members (one with two dependants, two of the same name), two clinics (one
// without a complement) and four consultations of March 2024, one of them
// of a company that has no row.
#include "support/test_database.h"

#include <QString>

namespace ConsultationFixture {

inline void Load()
{
    // Rows that point at others go first: CONS and ASS_DEP name members, and the members deleted
    // next name companies.
    for (const char *t : {"CONS", "SEG_HIS", "ASS_DEP", "CLI", "SEG_USR"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(t));
    // Code 00000 survives here and in EMP below.
    TestDatabase::Exec(QStringLiteral("Delete From ASS Where ID_ASS <> '00000'"));
    TestDatabase::Exec(QStringLiteral("Delete From EMP Where ID_EMP <> '00000'"));
    TestDatabase::Exec(QStringLiteral(
        "INSERT INTO EMP (ID_EMP, TIP, NOM, FAN, DAT_C, ESTAB, STATUS, USR, TEL, LOGR, NUM, CMP, CEP) VALUES "
        "('00001', 'Jurídica', 'ACME LTDA', 'ACME', CURRENT_DATE, 'Único', 'Ativo', '', '1133334444', 'RUA A', '10', "
        "'SALA 2', '01234567'), "
        "('00002', 'Jurídica', 'DELTA SA', 'DELTA', CURRENT_DATE, 'Único', 'Ativo', '', '', 'AV B', '200', '', "
        "'76543210')"));
    // The two JOAO SOUZA differ by code and company, 00011 in 00002 and 00012 in 00001, so a name
    // alone does not settle which one is meant.
    TestDatabase::Exec(QStringLiteral(
        "INSERT INTO ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, "
        "ID_CADGER, TEL, CEL, CT, IE) VALUES "
        "('00010', '00110', 'MARIA SILVA', CURRENT_DATE, CURRENT_DATE, '00001', 'Sim', 'Não', 'Não', 'Não', 'Sim', "
        "'Feminino', '000000', '1122223333', '11988887777', 'CT-10', 'RG-10'), "
        "('00011', '00111', 'JOAO SOUZA', CURRENT_DATE, CURRENT_DATE, '00002', 'Sim', 'Não', 'Não', 'Não', 'Sim', "
        "'Masculino', '000000', '', '', 'CT-11', 'RG-11'), "
        "('00012', '00112', 'JOAO SOUZA', CURRENT_DATE, CURRENT_DATE, '00001', 'Sim', 'Não', 'Não', 'Não', 'Sim', "
        "'Masculino', '000000', '', '', 'CT-12', 'RG-12')"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into ASS_DEP (ID_ASS, ID_DEP, NOM, CI, DAT_N, STATUS) Values "
        "('00010', '01', 'PEDRO SILVA', '111', '2010-01-02', 'Ativo'), "
        "('00010', '02', 'ANA SILVA', '222', '2012-05-06', 'Ativo')"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CLI (ID_CLI, TIP, NOM, LOGR, NUM, CMP, CEP) Values "
        "('00001', 'Jurídica', 'CLINICA BOA', 'RUA C', '5', 'FUNDOS', '11122333'), "
        "('00002', 'Jurídica', 'CLINICA SAUDE', 'RUA D', '77', '', '44455666')"));
    // Without a column list the values must follow the table's own order and number. Company 00099
    // of 000003 is the one absent from EMP, and 000004 falls on 2 April, outside a March period.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CONS Values "
        "('000001', '00010', '00001', '00001', 'T', 'MARIA SILVA', '1122223333', '11988887777', 'CARDIOLOGIA', "
        "'2024-03-05', '09:30:00', 'DR HOUSE', 'CT-10', 'RG-10', 'PRIMEIRA'), "
        "('000002', '00010', '00001', '00002', 'D', 'PEDRO SILVA - 111', '1122223333', '', 'PEDIATRIA', "
        "'2024-03-20', '14:00:00', 'DRA ANA', 'CT-10', 'RG-10', ''), "
        "('000003', '00011', '00099', '00001', 'T', 'JOAO SOUZA', '', '', 'ORTOPEDIA', '2024-03-06', '10:00:00', "
        "'DR OSSO', 'CT-11', 'RG-11', ''), "
        "('000004', '00011', '00002', '00001', 'T', 'JOAO SOUZA', '', '', 'CLINICO', '2024-04-02', '08:00:00', "
        "'DR GERAL', 'CT-11', 'RG-11', '')"));
}

} // namespace ConsultationFixture
