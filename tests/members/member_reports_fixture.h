#pragma once
// The members the member report suites list: four registered in May 2024
// (the fixed clock's month), one in April, one whose company does not exist;
// two of them with dependants. A stub picker stands in for the member and
// company forms, answering what the test sets.
#include "common/app_state.h"
#include "app/form_registry.h"
#include "support/test_database.h"

#include <QDialog>

namespace MemberReportsFixture {

inline void Insert()
{
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG')"));
    TestDatabase::Exec(QStringLiteral("Insert Into ATI (ID_ATI, NOM) Values ('00001', 'COMERCIO'), ('00002', 'INDUSTRIA')"));
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, ID_ATI) Values ('00001', 'ACME', '00001'), "
                                      "('00002', 'BETA', '00002')"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into ASS (ID_ASS, MAT, NOM, DAT_C, DAT_N, ID_EMP, TEL, CEL, CEP, ID_CID, LOGR, NUM, CMP, BAI, IM, IE, "
        "ASS_SIN, ASS_CLU, ASS_APO) Values "
        "('00001', '00011', 'ANA SOUZA', '2024-05-03', '1980-03-15', '00001', '31987654321', '31912345678', "
        "'30110000', '00001', 'RUA A', '10', 'AP 1', 'CENTRO', 'X1', 'MG123', 'Sim', 'Sim', 'Não'), "
        "('00002', '00005', 'BRUNO LIMA', '2024-05-20', '1975-03-25', '00002', '3133334444', '', '', '', '', '', '', "
        "'', 'X2', '', 'Sim', 'Não', 'Sim'), "
        "('00012', '00003', 'MARCOS', '2024-05-10', '1990-04-12', '00001', '', '', '', '', '', '', '', '', '', '', "
        "'Não', 'Não', 'Não'), "
        "('00020', '00001', 'CARLA', '2024-04-10', '1985-03-12', '00001', '', '', '', '', '', '', '', '', '', '', "
        "'Sim', 'Não', 'Não'), "
        "('00030', '00030', 'DIEGO', '2024-05-05', '1985-03-13', '00009', '', '', '', '', '', '', '', '', '', '', "
        "'Sim', 'Não', 'Não')"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into ASS_DEP (ID_ASS, ID_DEP, NOM, CI, DAT_N, GPAR, ODOC) Values "
        "('00001', '01', 'PEDRO', 'CI1', '2005-06-07', 'Filho', 'D1'), "
        "('00001', '02', 'BIA', 'CI2', '2008-01-02', 'Filha', ''), "
        "('00012', '03', 'ZECA', '', '2010-01-02', 'Filho', '')"));
}

// A picker that hands back PickerResult = `answer` (empty: cancelled).
class StubPicker : public QDialog {
public:
    explicit StubPicker(QString answer, QWidget *parent) : QDialog(parent), m_answer(std::move(answer)) {}
    int exec() override
    {
        AppState().PickerResult = m_answer;
        return m_answer.isEmpty() ? Rejected : Accepted;
    }

private:
    QString m_answer;
};

inline void StubPickerFor(const QString &formClass, const QString &answer)
{
    RegisterForm(formClass, [answer](QWidget *parent) -> QDialog * { return new StubPicker(answer, parent); });
}

} // namespace MemberReportsFixture
