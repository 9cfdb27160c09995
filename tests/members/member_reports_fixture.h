#pragma once
// What the member report suites share: the members the member lists list
// (four registered in May 2024, the fixed clock's month, one in April, one
// whose company does not exist; two of them with dependants), a stub picker
// standing in for a register's form, the watched run of a report form and
// readers of its statements, log rows and printed counts.
#include "app/form_registry.h"
#include "app/report_config_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "common/report/spreadsheet_export.h"
#include "support/test_database.h"

#include <QDialog>
#include <QTemporaryDir>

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

// A run of a report form as the suites watch it: the previewed document
// caught instead of shown, the sheets written into a folder of the suite's
// and recorded instead of opened, the clock on 12/05/2024 and the access log
// emptied before each case.
class ReportRun {
public:
    // In initTestCase.
    void Start()
    {
        ReportConfigForm::SetSpreadsheetFolder(m_sheets.path());
        SetFileOpener([this](const QString &path) {
            opened << path;
            return true;
        });
    }
    // In init.
    void Begin()
    {
        Clock::Fix(QDateTime(QDate(2024, 5, 12), QTime(10, 0)));
        TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
        previewed = ReportDocument();
        m_previous = ReportPreview::SetInterceptor([this](const ReportDocument &doc) { previewed = doc; });
        opened.clear();
        ReportConfigForm::SetSpreadsheetFolder(m_sheets.path());
    }
    // In cleanup.
    void End() { ReportPreview::SetInterceptor(m_previous); }

    ReportDocument previewed;
    QStringList opened;

private:
    QTemporaryDir m_sheets;
    ReportPreview::Interceptor m_previous;
};

// Whether `text` prints once, on the card of member `owner`: of the cards'
// member names `members`, his is the nearest on the same page. Cards follow
// one another down the page, the dependant's lines above or below the name.
inline bool OnCardOf(const ReportDocument &cards, const QString &text, const QString &owner,
                     const QStringList &members)
{
    const QList<PageText> found = cards.find(text);
    if (found.size() != 1)
        return false;
    QString nearest;
    double distance = 1e9;
    for (const QString &member : members)
        for (const PageText &name : cards.find(member))
            if (name.page == found.first().page && qAbs(name.rect.top() - found.first().rect.top()) < distance) {
                distance = qAbs(name.rect.top() - found.first().rect.top());
                nearest = member;
            }
    return nearest == owner;
}

// The access-log rows: form|record|operation|text, joined by ";".
inline QString LogRows()
{
    return TestDatabase::Rows(QStringLiteral("Select ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS")).join(';');
}

// One column of the rows `statement` returns.
inline QStringList FirstColumn(const QString &statement, int column = 0)
{
    QStringList values;
    for (const QString &row : TestDatabase::Rows(statement))
        values << row.section(QLatin1Char('|'), column, column);
    return values;
}

// The text printed nearest to the right of `label` on its line of `page`.
inline QString CountBeside(const ReportDocument &doc, const QString &label, int page = 1)
{
    for (const PageText &t : doc.find(label)) {
        if (t.page != page)
            continue;
        const PageText *nearest = nullptr;
        const QList<PageText> texts = doc.textsOnPage(page);
        for (const PageText &v : texts)
            if (qAbs(v.rect.top() - t.rect.top()) < 0.05 && v.rect.left() >= t.rect.right() - 0.01
                && (!nearest || v.rect.left() < nearest->rect.left()))
                nearest = &v;
        if (nearest)
            return nearest->text;
    }
    return QStringLiteral("none");
}

} // namespace MemberReportsFixture
