#pragma once
// The report forms of the members grouped by company, by regional and by
// company regional: one group per page, its header with the group's counts
// repeated on every page it runs onto, and the voting lists with a signature
// column under an election heading.
#include "common/report/report_document.h"
#include "common/report/row_source.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// One member of a group, as the lists print him.
using GroupMember = QHash<QString, QVariant>;

// The nine counts of a group's header.
struct GroupCounts {
    qlonglong unionYes = 0, unionNo = 0, clubYes = 0, clubNo = 0, selfYes = 0, selfNo = 0, retiredYes = 0,
              retiredNo = 0, total = 0;
};

// What differs between the three holders' layouts.
struct GroupedMembersLayout {
    QString caption;        // the preview's caption: the holder's
    QString codeField;      // the group code printed ("ID_EMP", "ID_REG")
    QString groupCaption;   // over the group's name: "Empresa", "Regional", "Regional Empresa"
    QString addressField;   // "ENDERECO" by company, "EMPE" by company regional; empty: none
    // The voting list of the company regional: "Controle" and "Empresa" over
    // the company, the union's name and address lines on top, 25 mm left margin.
    bool companyRegionalVoting = false;
};

// What a run hands the layouts.
struct GroupedMembersRun {
    QString rodape;
    QImage logo;
    bool stretch = false;
    QString heading;        // `EditCABLIS`: the voting list's heading
    QString unionName;      // `SIN_LV`
    QString unionAddress;   // `END_LV`
    // The group's members, in the chosen member order.
    std::function<QList<GroupMember>(const RowSource &group)> members;
    // The nine counts of the group's header.
    std::function<GroupCounts(const RowSource &group)> counts;
    // The count of the voting list's header.
    std::function<qlonglong(const RowSource &group)> votingCount;
};

// The normal list: `REMPASS` / `RASSREG`.
ReportDocument GroupedMembersList(RowSource &groups, const GroupedMembersLayout &layout, const GroupedMembersRun &run);
// The voting list: `REMPASS_LV` / `RASSREG_LV`.
ReportDocument GroupedMembersVotingList(RowSource &groups, const GroupedMembersLayout &layout,
                                        const GroupedMembersRun &run);

class TFEMPASS_I {
public:
    static inline const QString Name = QStringLiteral("FEMPASS_I");
    static inline const QString Caption = QStringLiteral("Relatório de Associados por Empresa");
    static GroupedMembersLayout Layout();
};

class TFASSREG_I {
public:
    static inline const QString Name = QStringLiteral("FASSREG_I");
    static inline const QString Caption = QStringLiteral("Relatório de Associados por Regional");
    static GroupedMembersLayout Layout();
};

class TFASSREG_E_I {
public:
    static inline const QString Name = QStringLiteral("FASSREG_E_I");
    static inline const QString Caption = QStringLiteral("Relatório de Associados por Regional Empresa");
    static GroupedMembersLayout Layout();
};
