#pragma once
// Members by company: one page per company with its counts, or the voting
// list; optionally the companies of the range without members too.
#include "members/grouped_members_config.h"

class TFEMPASS_C : public GroupedMembersConfig {
    Q_OBJECT
public:
    explicit TFEMPASS_C(QWidget *parent = nullptr);
    static GroupedMembersSetup Describe();

    QCheckBox *CB_EXIBIR = nullptr;

protected:
    QString MasterStatement() const override;
};
