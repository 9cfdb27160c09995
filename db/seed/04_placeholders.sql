-- Rows that the program reads as existing before anyone has typed them. Their
-- keys lie outside the ranges the forms hand out ("00000", "000000", "000") or
-- are the one code a form proposes ("004"), so they never collide with user rows.

-- Company "00000": the empty slots of the appointment agenda and the
-- non-member CATs name it, and those lists join companies with inner joins.
INSERT INTO EMP (ID_EMP, TIP, NOM, FAN, DAT_C, ESTAB, STATUS, USR)
VALUES ('00000', 'Jurídica', 'NÃO INFORMADA', '', CURRENT_DATE, 'Único', 'Ativo', '');

-- General-register row "000000": the referrer a new member starts with.
INSERT INTO CADGER (ID_CADGER, REF, TIP, NOM, FAN, DAT, ISS, ISS_R, DAT_N, MESDIA)
VALUES ('000000', '5', 'Jurídica', 'NÃO INFORMADO', '', CURRENT_DATE, 0, 'Não', NULL, '');

-- Member "00000": a worker who is not a member (CATs keep his name apart and
-- take this name when none was typed) and the employee of an empty agenda slot.
INSERT INTO ASS (ID_ASS, MAT, NOM, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO,
                 STRETCH, SEX, ID_CADGER)
VALUES ('00000', '00000', 'NÃO ASSOCIADO', CURRENT_DATE, CURRENT_DATE, '00000', 'Não', 'Não', 'Não', 'Não',
        'Sim', 'Masculino', '000000');

-- Account "00000": the extra charge lines of a billing document or a
-- pre-billing template that are not in use; the slip layouts join both extra
-- accounts with inner joins.
INSERT INTO PLC (ID_PLC, DES, RES, CNT, REF)
VALUES ('00000', 'NENHUMA CONTA', 'D', '00000000000', '');

-- Document type "004": proposed for a member slip entered as a receipt.
INSERT INTO TIP_DOC (ID_TIP_DOC, DES) VALUES ('004', 'RECIBO');

-- Billing type "000": proposed for a member slip entered as a receipt. Layout
-- "Nenhum" (no bank slip) with that layout's defaults; its creditor folder and
-- receiving holder are left for the installation to fill in.
INSERT INTO TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, ID_POR, CODCED, CODCED_DIG, BAN, AGE,
                     ID_COB_MOE, ID_COB_MOD, EMI_BOL, TAM_NN, ESPECIE, ACEITE, CARTEIRA,
                     MULTA, JUROS, LOCPAG, MSG_COB, MSG_SAC, ID_SICOB, ID_SITCS, ID_TIPENT, STRETCH)
VALUES ('000', 'RECIBO', '0', '0', '', '', '', '', '', '',
        '', '2', '', 0, '', 'Não', '',
        2.00, 3.00, '', '', '', '', '', '', 'Sim');
