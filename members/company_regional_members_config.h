#pragma once
// Members by company with the counts of the company's regional, or the
// voting list under the union's heading.
#include "members/grouped_members_config.h"

class TFASSREG_E_C : public GroupedMembersConfig {
    Q_OBJECT
public:
    explicit TFASSREG_E_C(QWidget *parent = nullptr);
    static GroupedMembersSetup Describe();

protected:
    QString MasterStatement() const override;
};
