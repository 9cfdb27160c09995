-- Billing: billing documents of every kind, their settlements, billing types with their two code
-- tables, and the pre-billing templates of members.
-- Rows are written by position ("Insert Into T Values (...)"), so the column order below is the
-- row format itself: never reorder, never add a column in the middle.
-- Keys are zero-padded digit texts made by the program (greatest key + 1); there are no foreign
-- keys because an unused account is "00000" and an empty optional code is ''.

-- Billing documents: member slips ("A"), company slips ("E") and union-contribution guides ("G").
CREATE TABLE IF NOT EXISTS COB_CB (
  ID_COB_CB  CHAR(6)       NOT NULL DEFAULT '',
  TIP        VARCHAR(1)    NOT NULL DEFAULT '',
  ID_PMV     CHAR(3)       NOT NULL DEFAULT '',
  ID_EMPASS  CHAR(5)       NOT NULL DEFAULT '',   -- member key for "A", company key for "E" and "G"
  ID_PLC     CHAR(5)       NOT NULL DEFAULT '',
  ID_TIP_DOC CHAR(3)       NOT NULL DEFAULT '',
  DOC        VARCHAR(20)   NOT NULL DEFAULT '',
  DAT_E      DATE          NULL DEFAULT NULL,
  DAT_V      DATE          NULL DEFAULT NULL,
  VLR        DECIMAL(15,2) NOT NULL DEFAULT 0,
  MUL        DECIMAL(15,2) NOT NULL DEFAULT 0,
  JUR        DECIMAL(15,2) NOT NULL DEFAULT 0,
  DES        DECIMAL(15,2) NOT NULL DEFAULT 0,
  TXC        DECIMAL(15,2) NOT NULL DEFAULT 0,
  SLD        DECIMAL(15,2) NOT NULL DEFAULT 0,
  VLR_BX     DECIMAL(15,2) NOT NULL DEFAULT 0,
  REF        VARCHAR(20)   NOT NULL DEFAULT '',   -- pre-billing template key, or a guide's exercise year
  LOT        VARCHAR(20)   NOT NULL DEFAULT '',   -- batch text; batch deletes match its first 6 characters
  ID_TIP_COB CHAR(3)       NOT NULL DEFAULT '',
  NN         VARCHAR(20)   NOT NULL DEFAULT '',   -- our number, digits only (up to 18)
  CB         VARCHAR(47)   NOT NULL DEFAULT '',   -- typeable line, digits only
  BAR        VARCHAR(44)   NOT NULL DEFAULT '',
  MSG_COB    TEXT          NULL     DEFAULT NULL,
  MSG_SAC    TEXT          NULL     DEFAULT NULL,
  MSG_MULTA  VARCHAR(100)  NOT NULL DEFAULT '',
  MSG_JUROS  VARCHAR(100)  NOT NULL DEFAULT '',
  CATEGORIA  VARCHAR(2)    NOT NULL DEFAULT '-1', -- guide category "0".."3"; "-1" on slips
  VLR_1      DECIMAL(15,2) NOT NULL DEFAULT 0,
  ID_PLC_1   CHAR(5)       NOT NULL DEFAULT '00000',
  VLR_2      DECIMAL(15,2) NOT NULL DEFAULT 0,
  ID_PLC_2   CHAR(5)       NOT NULL DEFAULT '00000',
  PRIMARY KEY (ID_COB_CB),
  KEY COB_CB_PAYER (TIP, ID_EMPASS),
  KEY COB_CB_ID_EMPASS (ID_EMPASS),
  KEY COB_CB_DAT_V (DAT_V),
  KEY COB_CB_DAT_E (DAT_E),
  KEY COB_CB_REF (REF),
  KEY COB_CB_LOT (LOT),
  KEY COB_CB_NN (NN),
  KEY COB_CB_ID_TIP_COB (ID_TIP_COB),
  KEY COB_CB_ID_TIP_DOC (ID_TIP_DOC),
  KEY COB_CB_ID_PMV (ID_PMV),
  KEY COB_CB_ID_PLC (ID_PLC),
  KEY COB_CB_ID_PLC_1 (ID_PLC_1),
  KEY COB_CB_ID_PLC_2 (ID_PLC_2)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Settlements of billing documents of every kind; same shape as the posting settlements, since
-- the bank statement unites the two column by column.
CREATE TABLE IF NOT EXISTS COB_CB_BX (
  ID_COB_CB_BX CHAR(6)       NOT NULL DEFAULT '',
  ID_COB_CB    CHAR(6)       NOT NULL DEFAULT '',
  ID_POR       CHAR(5)       NOT NULL DEFAULT '',
  ID_CCX       CHAR(3)       NOT NULL DEFAULT '',
  DOC_B        VARCHAR(20)   NOT NULL DEFAULT '',
  REF_BX       VARCHAR(20)   NOT NULL DEFAULT '',
  DAT_B        DATE          NULL DEFAULT NULL,
  VLR_B        DECIMAL(15,2) NOT NULL DEFAULT 0,
  VLR_BM       DECIMAL(15,2) NOT NULL DEFAULT 0,
  VLR_BJ       DECIMAL(15,2) NOT NULL DEFAULT 0,
  VLR_BD       DECIMAL(15,2) NOT NULL DEFAULT 0,
  VLR_BT       DECIMAL(15,2) NOT NULL DEFAULT 0,
  VLR_S        DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (ID_COB_CB_BX),
  KEY COB_CB_BX_ID_COB_CB (ID_COB_CB),
  KEY COB_CB_BX_HOLDER (ID_POR, DAT_B),   -- holder balances sum settlements up to a date
  KEY COB_CB_BX_ID_CCX (ID_CCX),
  KEY COB_CB_BX_DAT_B (DAT_B)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Billing types: creditor, receiving holder, bank agreement and slip layout.
CREATE TABLE IF NOT EXISTS TIP_COB (
  ID_TIP_COB CHAR(3)      NOT NULL DEFAULT '',
  DES        VARCHAR(100) NOT NULL DEFAULT '',
  TIPO       VARCHAR(1)   NOT NULL DEFAULT '0',   -- layout: 0 none, 1 SITCS, 2 SICOB, 3 SIGCB / BB, 4 SICOOB
  SIT        VARCHAR(1)   NOT NULL DEFAULT '0',   -- 0 active, 1 inactive
  ID_PMV     CHAR(3)      NOT NULL DEFAULT '',
  ID_POR     CHAR(5)      NOT NULL DEFAULT '',
  CODCED     VARCHAR(11)  NOT NULL DEFAULT '',
  CODCED_DIG VARCHAR(1)   NOT NULL DEFAULT '',
  BAN        VARCHAR(4)   NOT NULL DEFAULT '',    -- bank code followed by its check digit
  AGE        VARCHAR(4)   NOT NULL DEFAULT '',
  ID_COB_MOE VARCHAR(1)   NOT NULL DEFAULT '',
  ID_COB_MOD VARCHAR(1)   NOT NULL DEFAULT '2',
  EMI_BOL    VARCHAR(2)   NOT NULL DEFAULT '',    -- one digit, or "82" in one SICOB case
  TAM_NN     INT          NOT NULL DEFAULT 0,
  ESPECIE    VARCHAR(10)  NOT NULL DEFAULT '',
  ACEITE     VARCHAR(3)   NOT NULL DEFAULT 'Não',
  CARTEIRA   VARCHAR(10)  NOT NULL DEFAULT '',
  MULTA      DECIMAL(9,2) NOT NULL DEFAULT 0,     -- percent of the amount
  JUROS      DECIMAL(9,2) NOT NULL DEFAULT 0,     -- percent per month
  LOCPAG     VARCHAR(100) NOT NULL DEFAULT '',
  MSG_COB    TEXT         NULL     DEFAULT NULL,
  MSG_SAC    TEXT         NULL     DEFAULT NULL,
  ID_SICOB   VARCHAR(2)   NOT NULL DEFAULT '',
  ID_SITCS   VARCHAR(2)   NOT NULL DEFAULT '',
  ID_TIPENT  VARCHAR(1)   NOT NULL DEFAULT '',
  STRETCH    VARCHAR(3)   NOT NULL DEFAULT 'Sim', -- "Sim" or "Nao", without the tilde
  PRIMARY KEY (ID_TIP_COB),
  KEY TIP_COB_DES (DES),
  KEY TIP_COB_ID_PMV (ID_PMV),
  KEY TIP_COB_ID_POR (ID_POR)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Code tables that come filled with the database; the program never writes them.
CREATE TABLE IF NOT EXISTS COB_MOD (
  ID_COB_MOD CHAR(1)     NOT NULL DEFAULT '',
  DES        VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_COB_MOD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Slip queries join billing types to currencies on equality: every code in use needs its row.
CREATE TABLE IF NOT EXISTS COB_MOE (
  ID_COB_MOE CHAR(1)     NOT NULL DEFAULT '',
  DES        VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_COB_MOE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Pre-billing templates: recurring member charges that the monthly billing run turns into slips.
CREATE TABLE IF NOT EXISTS COB_PRE (
  ID_COB_PRE CHAR(6)       NOT NULL DEFAULT '',
  TIP        VARCHAR(1)    NOT NULL DEFAULT 'A',
  ID_PMV     CHAR(3)       NOT NULL DEFAULT '',
  ID_EMPASS  CHAR(5)       NOT NULL DEFAULT '',   -- the member
  ID_PLC     CHAR(5)       NOT NULL DEFAULT '',
  ID_TIP_DOC CHAR(3)       NOT NULL DEFAULT '',
  DOC        VARCHAR(20)   NOT NULL DEFAULT '',
  DAT_I      DATE          NULL DEFAULT NULL,
  DAT_V      DATE          NULL DEFAULT NULL,
  VLR        DECIMAL(15,2) NOT NULL DEFAULT 0,
  SLD        DECIMAL(15,2) NOT NULL DEFAULT 0,
  ID_TIP_COB CHAR(3)       NOT NULL DEFAULT '',
  DIA_V      CHAR(2)       NOT NULL DEFAULT '15', -- due day "01".."31"
  REF        VARCHAR(1)    NOT NULL DEFAULT '1',  -- reference month: 0 previous, 1 current, 2 next
  STATUS     VARCHAR(10)   NOT NULL DEFAULT 'Ativo',
  MSG_COB    TEXT          NULL     DEFAULT NULL,
  MSG_SAC    TEXT          NULL     DEFAULT NULL,
  MSG_MULTA  VARCHAR(100)  NOT NULL DEFAULT '',   -- ends in a due date that the billing run replaces
  MSG_JUROS  VARCHAR(100)  NOT NULL DEFAULT '',
  CATEGORIA  VARCHAR(2)    NOT NULL DEFAULT '-1',
  VLR_1      DECIMAL(15,2) NOT NULL DEFAULT 0,
  ID_PLC_1   CHAR(5)       NOT NULL DEFAULT '00000',
  VLR_2      DECIMAL(15,2) NOT NULL DEFAULT 0,
  ID_PLC_2   CHAR(5)       NOT NULL DEFAULT '00000',
  -- Plan and ward of each charge line drive the repricing by agreement price tables; the
  -- database import does not carry them.
  PLANO      VARCHAR(20)   NOT NULL DEFAULT '',
  INTERN     VARCHAR(20)   NOT NULL DEFAULT '',
  PLANO1     VARCHAR(20)   NOT NULL DEFAULT '',
  INTERN1    VARCHAR(20)   NOT NULL DEFAULT '',
  PLANO2     VARCHAR(20)   NOT NULL DEFAULT '',
  INTERN2    VARCHAR(20)   NOT NULL DEFAULT '',
  PRIMARY KEY (ID_COB_PRE),
  KEY COB_PRE_ID_EMPASS (ID_EMPASS),
  KEY COB_PRE_STATUS (STATUS),
  KEY COB_PRE_ID_TIP_COB (ID_TIP_COB),
  KEY COB_PRE_ID_TIP_DOC (ID_TIP_DOC),
  KEY COB_PRE_ID_PMV (ID_PMV),
  KEY COB_PRE_ID_PLC (ID_PLC),
  KEY COB_PRE_ID_PLC_1 (ID_PLC_1),
  KEY COB_PRE_ID_PLC_2 (ID_PLC_2)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
