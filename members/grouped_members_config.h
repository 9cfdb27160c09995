#pragma once
// What the three configurations of members grouped by company, by regional
// and by company regional share: the group order and its range, the member
// order, the period and options, the voting list with its heading, the
// master and member statements, the header counts and the sheets. Each form
// describes its variant.
#include "app/report_config_form.h"

#include "members/grouped_members_report.h"

class QCheckBox;
class QLineEdit;

struct GroupedMembersSetup {
    enum class Variant { Company, Regional, CompanyRegional };
    Variant variant = Variant::Company;
    ReportConfigDescription description;
    GroupedMembersLayout layout;
    QStringList orderColumns;     // O for each item of the group order
    QString groupTable;           // where a picked key finds its name ("EMP", "REG")
    QString groupKey;             // its key column ("ID_EMP", "ID_REG")
    QString linkField;            // the master key the members are linked on
    QString sheetTitle;
    QString heading;              // the voting list's heading; empty: "Eleições " + the year
    int headingLength = 30;
};

class GroupedMembersConfig : public ReportConfigForm {
    Q_OBJECT
public:
    explicit GroupedMembersConfig(GroupedMembersSetup setup, QWidget *parent = nullptr);

    TRadioGroup *RG_ORDEMP = nullptr; // the template's order group, under its own name
    TRadioGroup *RG_ORDASS = nullptr;
    QCheckBox *CB_LV = nullptr;
    QLineEdit *EditCABLIS = nullptr;

    // The group order's column O.
    QString OrderColumn() const;
    // "ASS.NOM" or "ASS.MAT".
    QString MemberOrder() const;
    // "Where  (ASS.DAT_C >= '...') and (ASS.DAT_C <= '...')".
    QString MemberReportPeriod() const;
    // The option filter.
    QString MemberReportFilter() const;
    // The statement of the members, as put into QAUX1 on the last run.
    QString LastMemberStatement() const { return m_lastMemberStatement; }
    QString MemberStatement() const;
    // The nine counts of a group and the voting-list count.
    QString CountsStatement(const QString &key) const;
    QString VotingCountStatement(const QString &key) const;
    // The union's name and address for the voting-list heading.
    QString UnionHeadingStatement() const;

public slots:
    void FormShow() override;
    void CB_LVClick();

protected:
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    SheetShape SpreadsheetShape(RowSource *rows) const override;
    QString SheetTitle() const override;
    void PreviewReport() override;
    QString OpenRangePicker(const QString &formClass, int tag = 2) override;
    // The statement of the groups, without its order.
    virtual QString MasterStatement() const = 0;

    // The group range R: with " and " by company, bare (or "1=1") otherwise.
    QString GroupRange() const;
    // The period piece D: " and (ASS.DAT_C >= '...') and (ASS.DAT_C <= '...') ".
    QString PeriodPiece() const;

private:
    GroupedMembersRun run() const;
    QList<GroupMember> membersOf(const QString &key) const;

    GroupedMembersSetup m_setup;
    mutable QString m_lastMemberStatement;
    // The members of the last run by group key, in the member order.
    mutable QHash<QString, QList<GroupMember>> m_members;
};
