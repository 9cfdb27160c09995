#pragma once
// Members by regional: one page per regional with its counts, or the voting list.
#include "members/grouped_members_config.h"

class TFASSREG_C : public GroupedMembersConfig {
    Q_OBJECT
public:
    explicit TFASSREG_C(QWidget *parent = nullptr);
    static GroupedMembersSetup Describe();

protected:
    QString MasterStatement() const override;
};
