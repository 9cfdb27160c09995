-- Finance postings: credits and debits, their settlements, contracts and fixed costs, cheques.
-- Rows are written positionally, so the column order below is the row format.
-- Dates are nullable: the database import writes Null for a date the source leaves empty.

-- Credit ("C") and debit ("D") postings.
-- SLD = VLR + MUL + JUR - DES - TXC - VLR_BX is kept by every writer; nothing here enforces it.
-- HIS is a memo; the monthly contract run appends " - MM / YYYY" to a 100-character description.
CREATE TABLE IF NOT EXISTS LAN (
  ID_LAN     CHAR(6)       NOT NULL,
  TIP        CHAR(1)       NOT NULL DEFAULT '',
  ID_PMV     CHAR(3)       NOT NULL DEFAULT '',
  ID_CADGER  CHAR(6)       NOT NULL DEFAULT '',
  ID_PLC     CHAR(5)       NOT NULL DEFAULT '',
  ID_TIP_DOC CHAR(3)       NOT NULL DEFAULT '',
  DOC        VARCHAR(20)   NOT NULL DEFAULT '',
  DAT_E      DATE          NULL DEFAULT NULL,
  DAT_V      DATE          NULL DEFAULT NULL,
  HIS        TEXT          NULL DEFAULT NULL,
  CTB        VARCHAR(3)    NOT NULL DEFAULT 'Não',
  VLR        DECIMAL(15,2) NOT NULL DEFAULT 0,
  MUL        DECIMAL(15,2) NOT NULL DEFAULT 0,
  JUR        DECIMAL(15,2) NOT NULL DEFAULT 0,
  DES        DECIMAL(15,2) NOT NULL DEFAULT 0,
  TXC        DECIMAL(15,2) NOT NULL DEFAULT 0,
  SLD        DECIMAL(15,2) NOT NULL DEFAULT 0,
  VLR_BX     DECIMAL(15,2) NOT NULL DEFAULT 0,
  REF        VARCHAR(20)   NOT NULL DEFAULT '',
  LOT        VARCHAR(20)   NOT NULL DEFAULT '',
  ID_TIP_COB CHAR(3)       NOT NULL DEFAULT '',
  NN         VARCHAR(20)   NOT NULL DEFAULT '',
  CB         VARCHAR(60)   NOT NULL DEFAULT '',
  BAR        VARCHAR(40)   NOT NULL DEFAULT '',
  PRIMARY KEY (ID_LAN),
  -- the lists filter by type and due-date period and order by due date
  KEY IX_LAN_TIP_DAT_V (TIP, DAT_V),
  KEY IX_LAN_DAT_V (DAT_V),
  KEY IX_LAN_DAT_E (DAT_E),
  KEY IX_LAN_DOC (DOC),
  -- delete guards of the registers and the report joins
  KEY IX_LAN_PMV (ID_PMV),
  KEY IX_LAN_CADGER (ID_CADGER),
  KEY IX_LAN_PLC (ID_PLC),
  KEY IX_LAN_TIP_DOC (ID_TIP_DOC),
  KEY IX_LAN_TIP_COB (ID_TIP_COB)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Settlements of postings. VLR_S = VLR_B + VLR_BM + VLR_BJ - VLR_BD - VLR_BT.
-- Holder balances sum VLR_S by holder up to a date, hence (ID_POR, DAT_B).
CREATE TABLE IF NOT EXISTS LAN_BX (
  ID_LAN_BX CHAR(6)       NOT NULL,
  ID_LAN    CHAR(6)       NOT NULL DEFAULT '',
  ID_POR    CHAR(5)       NOT NULL DEFAULT '',
  ID_CCX    CHAR(3)       NOT NULL DEFAULT '',
  DOC_B     VARCHAR(20)   NOT NULL DEFAULT '',
  REF_BX    VARCHAR(20)   NOT NULL DEFAULT '',
  DAT_B     DATE          NULL DEFAULT NULL,
  VLR_B     DECIMAL(15,2) NOT NULL DEFAULT 0,
  VLR_BM    DECIMAL(15,2) NOT NULL DEFAULT 0,
  VLR_BJ    DECIMAL(15,2) NOT NULL DEFAULT 0,
  VLR_BD    DECIMAL(15,2) NOT NULL DEFAULT 0,
  VLR_BT    DECIMAL(15,2) NOT NULL DEFAULT 0,
  VLR_S     DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (ID_LAN_BX),
  KEY IX_LAN_BX_LAN (ID_LAN),
  KEY IX_LAN_BX_POR_DAT_B (ID_POR, DAT_B),
  KEY IX_LAN_BX_DAT_B (DAT_B),
  KEY IX_LAN_BX_CCX (ID_CCX)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Contracts ("C") and fixed costs ("D"); each listed row becomes one posting per generated month.
-- REF: month of the generated posting, "0" previous, "1" current, "2" next. STATUS: "0" active, "1" inactive.
CREATE TABLE IF NOT EXISTS CONFIX (
  ID_CONFIX  CHAR(6)       NOT NULL,
  TIP        CHAR(1)       NOT NULL DEFAULT '',
  ID_PMV     CHAR(3)       NOT NULL DEFAULT '',
  ID_CADGER  CHAR(6)       NOT NULL DEFAULT '',
  ID_PLC     CHAR(5)       NOT NULL DEFAULT '',
  ID_TIP_DOC CHAR(3)       NOT NULL DEFAULT '',
  DOC        VARCHAR(20)   NOT NULL DEFAULT '',
  DAT_I      DATE          NULL DEFAULT NULL,
  DAT_V      DATE          NULL DEFAULT NULL,
  HIS        VARCHAR(100)  NOT NULL DEFAULT '',
  CTB        VARCHAR(3)    NOT NULL DEFAULT 'Não',
  VLR        DECIMAL(15,2) NOT NULL DEFAULT 0,
  ID_TIP_COB CHAR(3)       NOT NULL DEFAULT '',
  DIA_V      CHAR(2)       NOT NULL DEFAULT '',
  REF        CHAR(1)       NOT NULL DEFAULT '1',
  STATUS     CHAR(1)       NOT NULL DEFAULT '0',
  OBS        TEXT          NULL DEFAULT NULL,
  PRIMARY KEY (ID_CONFIX),
  KEY IX_CONFIX_TIP_STATUS (TIP, STATUS),
  KEY IX_CONFIX_DAT_V (DAT_V),
  KEY IX_CONFIX_PMV (ID_PMV),
  KEY IX_CONFIX_CADGER (ID_CADGER),
  KEY IX_CONFIX_PLC (ID_PLC),
  KEY IX_CONFIX_TIP_DOC (ID_TIP_DOC),
  KEY IX_CONFIX_TIP_COB (ID_TIP_COB)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Cheques received ("C") and issued ("D"); stands alone, nothing refers to it.
-- Bank, branch, account and number identify a cheque: the form refuses a second one.
CREATE TABLE IF NOT EXISTS CHQ (
  ID_CHQ CHAR(6)       NOT NULL,
  DAT    DATE          NULL DEFAULT NULL,
  TIP    CHAR(1)       NOT NULL DEFAULT '',
  DAT_V  DATE          NULL DEFAULT NULL,
  VLR    DECIMAL(15,2) NOT NULL DEFAULT 0,
  TIT    VARCHAR(50)   NOT NULL DEFAULT '',
  CPF    VARCHAR(15)   NOT NULL DEFAULT '',
  BAN    VARCHAR(3)    NOT NULL DEFAULT '',
  AGE    VARCHAR(6)    NOT NULL DEFAULT '',
  CON    VARCHAR(10)   NOT NULL DEFAULT '',
  NUM    VARCHAR(10)   NOT NULL DEFAULT '',
  ORIG   VARCHAR(30)   NOT NULL DEFAULT '',
  DEST   VARCHAR(30)   NOT NULL DEFAULT '',
  OBS    VARCHAR(100)  NOT NULL DEFAULT '',
  PRIMARY KEY (ID_CHQ),
  KEY IX_CHQ_CHEQUE (BAN, AGE, CON, NUM),
  KEY IX_CHQ_DAT_V (DAT_V),
  KEY IX_CHQ_TIT (TIT),
  KEY IX_CHQ_CPF (CPF)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
