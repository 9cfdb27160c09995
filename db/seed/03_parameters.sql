-- The parameters row. The program only ever updates it, so it must come with the
-- database. These are the values the parameters form shows for a new
-- installation: logo and card images stretched, A4 receipt, card model "Mod 1",
-- dates on weekends and holidays kept as they are, no record limit, every kind
-- of counterparty allowed in the general register with its finance boxes, and
-- no default folder, billing type, document type, account or cash composition
-- yet (the form asks for the folder and the billing type before it saves).
INSERT INTO PAR (
  COD, RODAPE, STRETCH, ID_PMV, LIMITE,
  CG1, CG1_C, CG1_D, CG2, CG2_C, CG2_D, CG3, CG3_C, CG3_D,
  CG4, CG4_C, CG4_D, CG5, CG5_C, CG5_D,
  ID_TIP_COB, GID_TIP_COB, GID_TIP_DOC, GID_PLC,
  EID_TIP_COB, EID_TIP_DOC, EID_PLC,
  AID_TIP_COB, AID_TIP_DOC, AID_PLC,
  STRETCH1, STRETCH2, STRETCH3,
  SIN1, SIN2, SIN3, SIN_ABREV, ENDTEL1, ENDTEL2,
  MSG1, MSG2, MSG3, MSG_TIT,
  TIP_REC, TIP_CART, ID_CCX, IMPREC, DIA_UTIL
) VALUES (
  '000', '', 'Sim', '', 0,
  '1', '1', '1', '1', '1', '1', '1', '1', '1',
  '1', '1', '1', '1', '1', '1',
  '', '', '', '',
  '', '', '',
  '', '', '',
  'Sim', 'Sim', 'Sim',
  '', '', '', '', '', '',
  '', '', '', '',
  '0', '0', '', '', '1'
);
